// The language core alone, with no statements installed: every factory takes its fallback, the
// parser makes what it can itself (literals, variables, the comma) and
// reports the words whose nodes it cannot make, and the node hooks answer as if there were no
// such nodes. A creator or hook put in place is what the parser and the hooks' callers then run.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <typeinfo>

#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "script/handler_list.h"
#include "script/keyword_tables.h"
#include "script/statement_node_hooks.h"
#include "script/syntax_node_factories.h"
#include "script/tests/exec_test_support.h"
#include "script/tests/lent_creator.h"
#include "script/tests/script_test_support.h"

namespace
{

uint16_t IdOf(RyKeywordTableIndex table, const char *word)
{
    const RyKeywordRow *row = RyKeywordTableLookup(table, word, uint32_t(std::strlen(word)));
    EXPECT_NE(row, nullptr) << word;
    return row != nullptr ? row->id : 0;
}

class NodeFactoryHooksTest : public ExecTest
{
  protected:
    // The expression parsed from the text, its status and the parse errors it recorded.
    std::unique_ptr<RyExpression> Parse(const char16_t *text, RyParseStatus &r_status,
                                        bool commas_join = false)
    {
        RyTokenScanner scanner;
        StartScanner(scanner, text);
        RyExpression *root = nullptr;
        r_status = scanner.ParseExpression(false, commas_join, root);
        return std::unique_ptr<RyExpression>(root);
    }

    static std::string ParseErrors()
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(RyParseErrors->CopyText(text.out()));
        return Utf8(text);
    }
};

TEST_F(NodeFactoryHooksTest, FactoriesTakeTheirFallbacks)
{
    std::unique_ptr<RyStatement> put(RyNewStatement(IdOf(kRyKeywordTableCommands, "put")));
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(typeid(*put), typeid(RyStatement));
    EXPECT_EQ(RyNewFunction(IdOf(kRyKeywordTableFactors, "abs")), nullptr);
    std::unique_ptr<RyExpression> plus(RyNewOperator(IdOf(kRyKeywordTableFactors, "+")));
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(typeid(*plus), typeid(RyExpression));
    EXPECT_EQ(plus->GetPrecedence(), kRyPrecedenceFactor);
    EXPECT_EQ(RyNewChunk(), nullptr);
    EXPECT_EQ(RyNewProperty(), nullptr);
}

struct WordRow
{
    const char *name;
    const char16_t *text;
    const char *errors;
};

// The parse errors of words whose nodes only the statements make.
const WordRow kWordRows[] = {
    {"Chunk", u"line 1 of x", "109,1,1,"},
    {"Function", u"abs(1)", "110,1,1,abs"},
    {"PropertyAfterThe", u"the itemdelimiter", "297,1,5,itemdelimiter"},
    {"HandlerCall", u"handlerOfMine(1, 2)", "117,1,1,handlerOfMine"},
};

class NodeFactoryWordTest : public NodeFactoryHooksTest, public testing::WithParamInterface<WordRow>
{
};

TEST_P(NodeFactoryWordTest, IsReportedAsANodeThatFailed)
{
    const WordRow &row = GetParam();
    RyParseStatus status;
    std::unique_ptr<RyExpression> root = Parse(row.text, status);
    EXPECT_EQ(status, kRyParseStatusError);
    EXPECT_EQ(ParseErrors(), row.errors);
}

INSTANTIATE_TEST_SUITE_P(Rows, NodeFactoryWordTest, testing::ValuesIn(kWordRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NodeFactoryHooksTest, TheCoreMakesItsOwnNodes)
{
    RyParseStatus status;
    std::unique_ptr<RyExpression> literal = Parse(u"\"a b\"", status);
    ASSERT_EQ(status, kRyParseStatusNormal) << ParseErrors();
    EXPECT_NE(dynamic_cast<RyLiteral *>(literal.get()), nullptr);
    std::unique_ptr<RyExpression> comma = Parse(u"1,2", status, true);
    ASSERT_EQ(status, kRyParseStatusNormal) << ParseErrors();
    EXPECT_EQ(typeid(*comma), typeid(RyCommaOperator));
    EXPECT_EQ(ParseErrors(), "");
}

TEST_F(NodeFactoryHooksTest, NodeHooksAnswerAsIfThereWereNoNodes)
{
    RyExpression node;
    RyExecContext context;
    RyObjectPart found;
    EXPECT_EQ(RyChunkNodeEvalObjectReference(node, context, found, true), kRyExecStatusNormal);
    EXPECT_EQ(found.object, nullptr);
    EXPECT_FALSE(RyChunkNodeGetObjectPtr(node, context, found));
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    context.SetStatus(kRyExecStatusNormal);
    // The value handed over is let go; the leak checker sees it.
    RyExecValue value = RyExecValueEmpty();
    RyExecValueSetWithValueRef(value, RyValueOf(TestString("x").take()));
    RyPropertyNodeSet(node, context, value);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    context.SetStatus(kRyExecStatusNormal);
    RyOwned<RyString> kept = TestString("y");
    RyExecValue constant = RyExecValueEmpty();
    RyExecValueSetWithValueRef(constant, RyValueOf(kept.get()));
    RyPropertyNodeSetConstant(node, context, constant);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
}

// Test nodes: an addition of its operator's precedence, and a chunk or property that takes the
// one word it starts at.
class TestAddition : public RyExpression
{
  public:
    TestAddition() { SetPrecedence(kRyPrecedenceAddition); }
    static RyExpression *Create() { return new TestAddition; }
};

class TestWordNode : public RyExpression
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool) override
    {
        RyTokenClass token_class;
        return scanner.Next(token_class);
    }
    static RyExpression *Create() { return new TestWordNode; }
};

// The creators lent for as long as a test lives, none again afterwards.
class LentCreatorsTest : public NodeFactoryHooksTest
{
  protected:
    void SetUp() override
    {
        NodeFactoryHooksTest::SetUp();
        RyChunkCreator = TestWordNode::Create;
        RyPropertyCreator = TestWordNode::Create;
    }
    void TearDown() override
    {
        RyChunkCreator = nullptr;
        RyPropertyCreator = nullptr;
        NodeFactoryHooksTest::TearDown();
    }

    LentCreator<RyExpressionCreator, kRyOperatorCreatorCount> m_plus{
        RyOperatorCreators, IdOf(kRyKeywordTableFactors, "+"), &TestAddition::Create};
};

TEST_F(LentCreatorsTest, TheParserMakesTheLentNodes)
{
    RyParseStatus status;
    std::unique_ptr<RyExpression> sum = Parse(u"1 + 2", status);
    ASSERT_EQ(status, kRyParseStatusNormal) << ParseErrors();
    EXPECT_EQ(typeid(*sum), typeid(TestAddition));
    EXPECT_NE(dynamic_cast<RyLiteral *>(sum->GetLeft()), nullptr);
    EXPECT_NE(dynamic_cast<RyLiteral *>(sum->GetRight()), nullptr);
    std::unique_ptr<RyExpression> chunk = Parse(u"line", status);
    ASSERT_EQ(status, kRyParseStatusNormal) << ParseErrors();
    EXPECT_EQ(typeid(*chunk), typeid(TestWordNode));
    std::unique_ptr<RyExpression> property = Parse(u"the itemdelimiter", status);
    ASSERT_EQ(status, kRyParseStatusNormal) << ParseErrors();
    EXPECT_EQ(typeid(*property), typeid(TestWordNode));
}

TEST_F(NodeFactoryHooksTest, InstalledNodeHooksAreWhatRuns)
{
    RyStatementNodeHooks saved = RyStatementNodes;
    static RyExpression *s_asked = nullptr;
    RyStatementNodes.get_object_ptr = [](RyExpression &chunk, RyExecContext &, RyObjectPart &)
    {
        s_asked = &chunk;
        return true;
    };
    RyExpression node;
    RyExecContext context;
    RyObjectPart found;
    EXPECT_TRUE(RyChunkNodeGetObjectPtr(node, context, found));
    EXPECT_EQ(s_asked, &node);
    RyStatementNodes = saved;
}

} // namespace
