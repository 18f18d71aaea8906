// What start-up's RyStatementsInstall puts in the language core: the statements' own factory
// tables, the chunk and property nodes behind the core's creators, and those two nodes behind
// the hooks the object model and the runtime call. The environment has installed them.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "objects/object/object.h"
#include "script/handler_list.h"
#include "script/statement_node_hooks.h"
#include "script/tests/exec_test_support.h"
#include "script/tests/script_test_support.h"
#include "statements/chunks/chunk.h"
#include "statements/chunks/property.h"
#include "statements/syntax_node_tables.h"

namespace
{

// Checks the wiring between the language core and the statements' nodes from both ends. The first
// tests compare the core's creator tables entry by entry with the statements' own and look at the
// types the chunk and property creators make. The hook tests then parse real nodes, call the hooks
// on them with an execution context, and check the object found or the item delimiter stored.
// Nothing here installs anything, so the tests fail unless installation ran first.
TEST(StatementsInstall, CoreTablesAreTheStatementsOwn)
{
    for (uint32_t id = 0; id < kRyStatementCreatorCount; id++)
        EXPECT_EQ(RyStatementCreators[id], RyStatementNodeCreators[id]) << id;
    for (uint32_t id = 0; id < kRyFunctionCreatorCount; id++)
        EXPECT_EQ(RyFunctionCreators[id], RyFunctionNodeCreators[id]) << id;
    for (uint32_t id = 0; id < kRyOperatorCreatorCount; id++)
        EXPECT_EQ(RyOperatorCreators[id], RyOperatorNodeCreators[id]) << id;
}

TEST(StatementsInstall, ChunkAndPropertyCreatorsMakeTheirNodes)
{
    std::unique_ptr<RyExpression> chunk(RyNewChunk());
    std::unique_ptr<RyExpression> property(RyNewProperty());
    ASSERT_NE(chunk, nullptr);
    ASSERT_NE(property, nullptr);
    // typeid of the dereferenced pointer gives the exact dynamic type, so a node of a derived
    // class would fail here too.
    EXPECT_EQ(typeid(*chunk), typeid(RyChunk));
    EXPECT_FALSE(static_cast<RyChunk &>(*chunk).IsDestination());
    EXPECT_EQ(typeid(*property), typeid(RyProperty));
}

// An object whose script parses the chunk, so that "me" names it.
class ScriptObject : public RyObject
{
  public:
    uint32_t GetType() const override { return kRyChunkButton; }
};

using StatementNodeHooksTest = ExecTest;

TEST_F(StatementNodeHooksTest, ChunkHooksNameTheObjectTheChunkDenotes)
{
    // The scanner is given the addresses of the object and its handler list, so both are declared
    // first and outlive the scanner and the chunk.
    ScriptObject object;
    RyObjectHandlerList list;
    RyOwned<RyString> text = TestString("me");
    RyTokenScanner scanner;
    ASSERT_TRUE(scanner.InitWithObject(&object, &list, text));
    std::unique_ptr<RyExpression> chunk(RyNewChunk());
    ASSERT_EQ(chunk->Parse(scanner, false), kRyParseStatusNormal);
    RyExecContext context;
    RyObjectPart found;
    EXPECT_EQ(RyChunkNodeEvalObjectReference(*chunk, context, found, true), kRyExecStatusNormal);
    EXPECT_EQ(found.object, &object);
    // Emptied so that the second hook has to find the object itself and cannot pass on the first
    // one's answer.
    found = {};
    EXPECT_TRUE(RyChunkNodeGetObjectPtr(*chunk, context, found));
    EXPECT_EQ(found.object, &object);
    EXPECT_EQ(ExecErrorText(), "");
}

TEST_F(StatementNodeHooksTest, PropertyHooksStoreThroughTheNode)
{
    RyTokenScanner scanner;
    StartScanner(scanner, u"itemdelimiter");
    std::unique_ptr<RyExpression> property(RyNewProperty());
    ASSERT_EQ(property->Parse(scanner, true), kRyParseStatusNormal);
    RyExecContext context;
    RyExecValue value = RyExecValueEmpty();
    // take() gives the string's reference away with the value; the tab below stays owned by its
    // local and is lent through get().
    RyExecValueSetWithValueRef(value, RyValueOf(TestString(";").take()));
    RyPropertyNodeSet(*property, context, value);
    ASSERT_EQ(context.GetStatus(), kRyExecStatusNormal) << ExecErrorText();
    EXPECT_EQ(Utf8(context.GetItemDelimiter()), ";");
    RyExecValue constant = RyExecValueEmpty();
    // A delimiter other than the first, so the check at the end cannot pass on what the earlier
    // store left.
    RyOwned<RyString> tab = TestString("\t");
    RyExecValueSetWithValueRef(constant, RyValueOf(tab.get()));
    RyPropertyNodeSetConstant(*property, context, constant);
    ASSERT_EQ(context.GetStatus(), kRyExecStatusNormal) << ExecErrorText();
    EXPECT_EQ(Utf8(context.GetItemDelimiter()), "\t");
}

} // namespace
