// Who frees what among the statements' nodes: deleting a node frees exactly the parts it owns,
// chunk chains are freed link by link, and deep trees are freed without a deep stack. Under the
// leak checker every test here also shows that nothing is left behind. The language core's
// statement chains have their own tests in script/tests/node_ownership_test.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/strings/string_internal.h"
#include "foundation/strings/strings.h"
#include "script/diagnostic_list.h"
#include "script/syntax_node_factories.h"
#include "script/tests/lent_creator.h"
#include "script/tests/script_test_support.h"
#include "statements/syntax_node_shells.h"

namespace
{

// Nodes that count their own destruction.
int g_destroyed = 0;

class CountedExpression : public RyExpression
{
  public:
    ~CountedExpression() override { g_destroyed++; }
};

class CountedChunk : public RyChunk
{
  public:
    CountedChunk() : RyChunk(false) {}
    ~CountedChunk() override { g_destroyed++; }
};

class CountedStatement : public RyStatement
{
  public:
    ~CountedStatement() override { g_destroyed++; }
};

class NodeOwnershipTest : public testing::Test
{
  protected:
    void SetUp() override { g_destroyed = 0; }
};

TEST_F(NodeOwnershipTest, DeleteChunkChain)
{
    RyChunk *slot = nullptr;
    RyStatement::DeleteChunkChain(slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(g_destroyed, 0);
    for (int i = 0; i < 3; i++)
    {
        RyChunk *chunk = new CountedChunk;
        chunk->SetNext(slot);
        slot = chunk;
    }
    RyStatement::DeleteChunkChain(slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(g_destroyed, 3);
}

TEST_F(NodeOwnershipTest, StatisticsFunctionFreesItsParameters)
{
    RyOwned<RyString> value(RySTR("x"));
    (void)RyValueRetain(value.get());
    uint32_t before = RyValueGetRetainCount(value);
    std::unique_ptr<RyExpression> node(RyNewFunction(6));
    auto *average = dynamic_cast<RyAverageFunction *>(node.get());
    ASSERT_NE(average, nullptr);
    RyTokenScanner scanner;
    StartScanner(scanner, u"(1, 2, 3, 4, 5)");
    ASSERT_EQ(average->ParseParameterList(scanner, average->parameters.Slot()),
              kRyParseStatusNormal);
    int count = 0;
    for (RyParameter *parameter = average->parameters.GetFirst(); parameter != nullptr;
         parameter = parameter->GetNext(), count++)
        parameter->SetExecValue({{RyValueRetain(value.get())}, kRyExecValueTypeStringRef});
    EXPECT_EQ(count, 5);
    EXPECT_EQ(RyValueGetRetainCount(value), before + 5);
    node.reset();
    EXPECT_EQ(RyValueGetRetainCount(value), before);
}

TEST_F(NodeOwnershipTest, SwitchFreesItsCasesAndItsBody)
{
    std::unique_ptr<RyStatement> node(RyNewStatement(120));
    auto *switch_node = dynamic_cast<RySwitchStatement *>(node.get());
    ASSERT_NE(switch_node, nullptr);
    switch_node->condition.reset(new CountedExpression);
    for (int i = 0; i < 3; i++)
    {
        ASSERT_TRUE(switch_node->cases.Append(new CountedExpression));
        ASSERT_TRUE(switch_node->case_starts.Append(uint16_t(i)));
    }
    // The bodies of the three cases and the default in one chain.
    for (int i = 0; i < 4; i++)
        switch_node->bodies.Append(new CountedStatement);
    node.reset();
    EXPECT_EQ(g_destroyed, 1 + 3 + 4);
}

TEST_F(NodeOwnershipTest, AnswerFreesWhatItsDialogKindHolds)
{
    std::unique_ptr<RyStatement> buttons(RyNewStatement(3));
    auto *with_buttons = dynamic_cast<RyAnswerStatement *>(buttons.get());
    ASSERT_NE(with_buttons, nullptr);
    with_buttons->title.reset(new CountedExpression);
    with_buttons->prompt.reset(new CountedExpression);
    for (int i = 0; i < 3; i++)
        ASSERT_TRUE(with_buttons->buttons.Append(new CountedExpression));
    buttons.reset();
    EXPECT_EQ(g_destroyed, 5);

    std::unique_ptr<RyStatement> color(RyNewStatement(3));
    dynamic_cast<RyAnswerStatement &>(*color).color.reset(new CountedExpression);
    color.reset();
    EXPECT_EQ(g_destroyed, 6);
}

TEST_F(NodeOwnershipTest, NestedVisualEffectIsFreedWithItsOwner)
{
    // The effect clause with a sound and parameters, parsed into the hide node and freed with
    // it; the leak checker sees anything left.
    std::unique_ptr<RyStatement> hide(RyNewStatement(50));
    ASSERT_NE(dynamic_cast<RyHideStatement *>(hide.get()), nullptr);
    RyTokenScanner scanner;
    StartScanner(scanner, u"button 1 with visual effect wipe left with sound \"s\" and angle 5 "
                          u"and image id 3");
    EXPECT_EQ(hide->Parse(scanner), kRyParseStatusNormal);
    hide.reset();
}

TEST_F(NodeOwnershipTest, OperandsAreFreedWithTheirOperator)
{
    std::unique_ptr<RyExpression> node(RyNewOperator(12));
    node->SetLeft(new CountedExpression);
    node->SetRight(new CountedExpression);
    node->GetRight()->SetRight(new CountedExpression);
    node.reset();
    EXPECT_EQ(g_destroyed, 3);
}

// Text that only a machine would write: a long line, deep parentheses, deep nesting.
class DeepInputTest : public testing::Test
{
  protected:
    void SetUp() override { RyParseErrors->Clear(); }
    void TearDown() override { RyParseErrors->Clear(); }

    RyParseStatus Parse(const std::u16string &text)
    {
        RyTokenScanner scanner;
        StartScanner(scanner, text);
        RyExpression *root;
        RyParseStatus status = scanner.ParseExpression(false, true, root);
        delete root;
        return status;
    }

    static std::u16string Repeat(const std::u16string &piece, int count)
    {
        std::u16string text;
        for (int i = 0; i < count; i++)
            text += piece;
        return text;
    }
};

TEST_F(DeepInputTest, LongLineIsFreedOnASmallStack)
{
    EXPECT_EQ(Parse(u"x" + Repeat(u" & x", 99999)), kRyParseStatusNormal);
    EXPECT_EQ(Parse(u"2" + Repeat(u" ^ 2", 99999)), kRyParseStatusNormal);
}

TEST_F(DeepInputTest, DeepParenthesesAreFreedOnASmallStack)
{
    EXPECT_EQ(Parse(Repeat(u"(", 100000) + u"1" + Repeat(u")", 100000)), kRyParseStatusNormal);
    EXPECT_EQ(Parse(Repeat(u"(-", 100000) + u"1"), kRyParseStatusError);
}

// Functions that read their own parameters nest through the parser; past the bound the parse
// fails at the call where the bound was hit, and every level frees what it read.
TEST_F(DeepInputTest, NestedCallsAreBounded)
{
    LentCreator lent(RyFunctionCreators, 1, &ParameterFunction::Create);
    uint32_t bound = RyTokenScanner::kMaxExpressionDepth;
    EXPECT_EQ(Parse(Repeat(u"abs(", int(bound) - 1) + u"1" + Repeat(u")", int(bound) - 1)),
              kRyParseStatusNormal);
    EXPECT_EQ(Parse(Repeat(u"abs(", 100000) + u"1" + Repeat(u")", 100000)), kRyParseStatusError);
    RyOwned<RyString> errors;
    ASSERT_TRUE(RyParseErrors->CopyText(errors.out()));
    std::string text = Utf8(errors);
    EXPECT_EQ(text.substr(0, text.find('\n')), "117,1," + std::to_string(4 * bound + 1) + ",abs");
}

} // namespace
