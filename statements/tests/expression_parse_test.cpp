// The expression parser: the shapes it builds, and the errors and positions it reports.
#include <gtest/gtest.h>

#include <memory>

#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "script/explicit_variables.h"
#include "script/syntax_node.h"
#include "script/tests/script_test_support.h"
#include "statements/tests/syntax_tree_printer.h"

namespace
{

struct Parsed
{
    RyParseStatus status;
    std::unique_ptr<RyExpression> root;
    // What the scanner reads next: the text the parse left for its caller.
    std::string rest;
};

Parsed Parse(const std::u16string &text, bool single_factor = false, bool commas_join = false)
{
    RyTokenScanner scanner;
    StartScanner(scanner, text);
    RyExpression *root;
    Parsed parsed;
    parsed.status = scanner.ParseExpression(single_factor, commas_join, root);
    parsed.root.reset(root);
    RyTokenClass token_class;
    if (scanner.Next(token_class) == kRyParseStatusNormal) parsed.rest = TokenText(scanner);
    return parsed;
}

std::string ParseErrors()
{
    RyOwned<RyString> text;
    EXPECT_TRUE(RyParseErrors->CopyText(text.out()));
    return Utf8(text);
}

class ExpressionParseTest : public testing::Test
{
  protected:
    void SetUp() override { RyParseErrors->Clear(); }
    void TearDown() override
    {
        RyParseErrors->Clear();
        RyExplicitVariables = false;
    }
};

struct ShapeRow
{
    const char *name;
    const char16_t *text;
    bool single_factor;
    bool commas_join;
    const char *tree;
    // The token the parse leaves for its caller; empty at the end of the text.
    const char *rest;
};

const ShapeRow kShapeRows[] = {
    {"SubtractionGroupsLeft", u"a - b - c", false, false, "((a - b) - c)", ""},
    {"PowerGroupsRight", u"2 ^ 3 ^ 2", false, false, "(2 ^ (3 ^ 2))", ""},
    {"SignBindsBeforePower", u"-2 ^ 2", false, false, "((-2) ^ 2)", ""},
    {"NotBindsBeforeAnd", u"not a and b", false, false, "((not a) and b)", ""},
    {"AndBindsBeforeOr", u"a or b and c", false, false, "(a or (b and c))", ""},
    {"ProductBeforeSum", u"1 + 2 * 3", false, false, "(1 + (2 * 3))", ""},
    {"GroupIsAFactor", u"(1 + 2) * 3", false, false, "((() (1 + 2)) * 3)", ""},
    {"SingleFactorStops", u"x & y", true, false, "x", "&"},
    {"CommasJoin", u"1,2", false, true, "(1 , 2)", ""},
    {"CommaEndsWithoutJoining", u"1,2", false, false, "1", ","},
    {"SignAfterGroupOpens", u"(-1)", false, false, "(() (-1))", ""},
    {"SignAfterBinaryOperator", u"2 * -3 + 1", false, false, "((2 * (-3)) + 1)", ""},
    {"SignAfterPrefixOperator", u"not -x", false, false, "(not (-x))", ""},
    {"SignAfterSign", u"- -x", false, false, "(-(-x))", ""},
    {"EqualityBelowComparison", u"a < b = c", false, false, "((a < b) = c)", ""},
    {"ConcatenationBelowSum", u"a & b + c", false, false, "(a & (b + c))", ""},
    {"CommasJoinInsideParentheses", u"(1,2)", false, false, "(() (1 , 2))", ""},
    {"ConstantIsItsValue", u"empty & quote", false, false, "(\"\" & \")", ""},
    {"QuotedLiteral", u"\"a b\" && c", false, false, "(a b && c)", ""},
    {"ExpressionEndsAtAWord", u"x y", false, false, "x", "y"},
    {"CloseParenthesisBelongsToCaller", u"x)", false, false, "x", ")"},
    {"LeadingCommaIsAnEmptyOperand", u",x", false, false, "", ","},
    {"AWordNoFunctionNamesIsAWord", u"dragsources", false, false, "dragsources", ""},
    {"PropertyWordIsAWord", u"short", false, false, "short", ""},
};

class ExpressionShapeTest : public ExpressionParseTest, public testing::WithParamInterface<ShapeRow>
{
};

TEST_P(ExpressionShapeTest, BuildsTheTree)
{
    const ShapeRow &row = GetParam();
    Parsed parsed = Parse(row.text, row.single_factor, row.commas_join);
    ASSERT_EQ(parsed.status, kRyParseStatusNormal) << ParseErrors();
    EXPECT_EQ(PrintTree(parsed.root.get()), row.tree);
    EXPECT_EQ(parsed.rest, row.rest);
    EXPECT_EQ(ParseErrors(), "");
}

INSTANTIATE_TEST_SUITE_P(Rows, ExpressionShapeTest, testing::ValuesIn(kShapeRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ExpressionParseTest, ClosedGroupHasFactorPrecedence)
{
    Parsed parsed = Parse(u"(1 + 2) * 3");
    ASSERT_EQ(parsed.status, kRyParseStatusNormal);
    EXPECT_EQ(parsed.root->GetLeft()->GetPrecedence(), kRyPrecedenceFactor);
}

TEST_F(ExpressionParseTest, SignsHavePrefixPrecedence)
{
    Parsed parsed = Parse(u"(-1) - -2");
    ASSERT_EQ(parsed.status, kRyParseStatusNormal);
    EXPECT_EQ(parsed.root->GetPrecedence(), kRyPrecedenceAddition);
    EXPECT_EQ(parsed.root->GetLeft()->GetRight()->GetPrecedence(), kRyPrecedencePrefix);
    EXPECT_EQ(parsed.root->GetRight()->GetPrecedence(), kRyPrecedencePrefix);
}

// Every node made from a token keeps the scanner's position where it was made, for the errors
// its evaluation reports.
TEST_F(ExpressionParseTest, NodesKeepTheirPositions)
{
    // Each node stands where its own token starts.
    Parsed parsed = Parse(u"  a,   b & c", false, true);
    ASSERT_EQ(parsed.status, kRyParseStatusNormal);
    const RyExpression *comma = parsed.root->GetLeft();
    EXPECT_EQ(PrintTree(parsed.root.get()), "((a , b) & c)");
    EXPECT_EQ(comma->GetLine(), 1);
    EXPECT_EQ(comma->GetColumn(), 4);
    EXPECT_EQ(comma->GetLeft()->GetColumn(), 3);
    EXPECT_EQ(comma->GetRight()->GetColumn(), 8);
    EXPECT_EQ(parsed.root->GetColumn(), 10);
    EXPECT_EQ(parsed.root->GetRight()->GetColumn(), 12);
}

TEST_F(ExpressionParseTest, NumberTokenKeepsItsValue)
{
    Parsed parsed = Parse(u"2.5e1");
    ASSERT_EQ(parsed.status, kRyParseStatusNormal);
    auto *literal = dynamic_cast<RyLiteral *>(parsed.root.get());
    ASSERT_NE(literal, nullptr);
    double value = 0;
    ASSERT_TRUE(RyStringGetNumericValue(
        RyNameGetString(reinterpret_cast<RyNameRef>(literal->GetValue())), value));
    EXPECT_EQ(value, 25.0);
}

struct ErrorRow
{
    const char *name;
    const char16_t *text;
    bool commas_join;
    bool explicit_variables;
    // The parse-error list: "code,line,column,hint" lines, at the column the user counts from
    // 1 where the parse stopped (the current token, or the line's end where it ended early),
    // with the current token as the hint.
    const char *errors;
};

const ErrorRow kErrorRows[] = {
    {"CloseParenthesisFirst", u")", false, false, "114,1,1,)"},
    {"EmptyGroup", u"()", false, false, "114,1,2,)"},
    {"CommaWhereOperandNeeded", u",", true, false, "112,1,1,,"},
    {"OperatorWhereOperandNeeded", u"* 2", false, false, "112,1,1,*"},
    {"OpenGroupAtTheEnd", u"(1 + 2", false, false, "116,1,7,"},
    {"EndingInsideParentheses", u"(1 2", false, false, "119,1,4,2"},
    {"BadNumber", u"1x2", false, false, "118,1,1,1x2"},
    {"UnknownWordAfterThe", u"the xyzzy", false, false, "117,1,5,xyzzy"},
    {"UndeclaredWordUnderExplicitVariables", u"1 + tValue", false, true, "118,1,5,tValue"},
    {"TemplateWordAfterThe", u"the templatebutton", false, false, "110,1,5,templatebutton"},
    {"TemplateWordAlone", u"templatebutton", false, false, "110,1,1,templatebutton"},
    {"NoOperandAtTheEnd", u"1 +", false, false, "114,1,4,"},
    {"WordNotUsableAsOperand", u"of", false, false, "117,1,1,"},
    {"UnaryOperatorAfterOperand", u"x not y", false, false, "113,1,3,not"},
    {"ChunkLevelsOutOfOrder", u"line 3 of char 1 of x", false, false,
     "37,1,11,char\n109,1,11,char"},
};

class ExpressionErrorTest : public ExpressionParseTest, public testing::WithParamInterface<ErrorRow>
{
};

TEST_P(ExpressionErrorTest, RecordsTheCodeAtThePosition)
{
    const ErrorRow &row = GetParam();
    RyExplicitVariables = row.explicit_variables;
    Parsed parsed = Parse(row.text, false, row.commas_join);
    EXPECT_EQ(parsed.status, kRyParseStatusError);
    EXPECT_EQ(ParseErrors(), row.errors);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExpressionErrorTest, testing::ValuesIn(kErrorRows),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace
{

std::string Evaluate(RyExpression &node, RyExecContext &context)
{
    RyExecValue value = {{nullptr}, kRyExecValueTypeNone};
    node.Eval(context, value);
    std::string text;
    if (value.type == kRyExecValueTypeStringRef)
        text = Utf8(reinterpret_cast<RyStringRef>(value.value));
    RyExecValueRelease(value);
    return text;
}

TEST_F(ExpressionParseTest, CommaJoinsTheTextsOfItsOperands)
{
    Parsed parsed = Parse(u"\"a b\",c,1", false, true);
    ASSERT_EQ(parsed.status, kRyParseStatusNormal);
    RyExecContext context;
    EXPECT_EQ(Evaluate(*parsed.root, context), "a b,c,1");
    EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal);
}

TEST_F(ExpressionParseTest, CommaRecordsTheSideThatFailed)
{
    RyExecErrors->Clear();
    RyCommaOperator comma;
    comma.SetLeft(new RyLiteral(RyValueRetain(RyValueOf(kRyEmptyName))));
    comma.SetRight(new RyExpression);
    RyExecContext context;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Evaluate(comma, context), "");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    RyOwned<RyString> errors;
    ASSERT_TRUE(RyExecErrors->CopyText(errors.out()));
    EXPECT_EQ(Utf8(errors), "119,0,0");
    RyExecErrors->Clear();
}

} // namespace
