// Parameter lists of function nodes: the counts they take, the errors they record, what they
// free, and how the expression parser reads a function whose parameters do not parse.
#include <gtest/gtest.h>

#include <memory>

#include "script/diagnostic_list.h"
#include "script/keyword_tables.h"
#include "script/parameter.h"
#include "script/tests/lent_creator.h"
#include "script/tests/script_test_support.h"
#include "statements/tests/syntax_tree_printer.h"

namespace
{

// Feeds short source texts to the parameter readers of a plain node and compares the returned
// status, the printed trees and the recorded errors with expected rows. Start points the fixture's
// scanner at a text, a Parse call on m_node reads from it, and PrintTree turns the nodes into text
// before they are deleted. Errors go to the shared list RyParseErrors, which the fixture clears
// around a test and ParseErrors reads as one string. The later tests lend "abs" another creator
// and go through the scanner's ParseExpression, so the expression parser itself meets a function
// whose parameters succeed or fail.
std::string ParseErrors()
{
    RyOwned<RyString> text;
    EXPECT_TRUE(RyParseErrors->CopyText(text.out()));
    return Utf8(text);
}

// Any node can read parameter lists; a plain one stands for the function reading them.
class ParameterListTest : public testing::Test
{
  protected:
    // The error list is global and the tests compare its whole text, so an entry left by another
    // test would make them fail.
    void SetUp() override { RyParseErrors->Clear(); }
    void TearDown() override { RyParseErrors->Clear(); }

    void Start(const std::u16string &text) { StartScanner(m_scanner, text); }
    // Takes one more token to show where the parse stopped. An empty answer means that no further
    // token could be read.
    std::string Rest()
    {
        RyTokenClass token_class;
        return m_scanner.Next(token_class) == kRyParseStatusNormal ? TokenText(m_scanner) : "";
    }

    RyTokenScanner m_scanner;
    RyExpression m_node;
};

struct ListRow
{
    const char *name;
    const char16_t *text;
    RyParseStatus status;
    // The parameters read, printed and separated by "|".
    const char *parameters;
    // The whole list, one error per line as code, line, column and token. In "(1,2,3,4,5,6,7,8)"
    // the comma after the 7 stands at column 15, which gives "125,1,15,,": the last comma is the
    // token itself. At a line end the token is empty.
    const char *errors;
};

const ListRow kListRows[] = {
    {"Empty", u"()", kRyParseStatusNormal, "", ""},
    {"One", u"(1 + 2)", kRyParseStatusNormal, "(1 + 2)", ""},
    {"Seven", u"(1,2,3,4,5,6,7)", kRyParseStatusNormal, "1|2|3|4|5|6|7", ""},
    {"Eighth", u"(1,2,3,4,5,6,7,8)", kRyParseStatusError, "1|2|3|4|5|6|7", "125,1,15,,"},
    {"LineEnd", u"(1, 2\nx", kRyParseStatusError, "1|2", "125,1,6,"},
    {"NoSeparator", u"(1 2)", kRyParseStatusError, "1", "126,1,4,2"},
    {"NoOpenParenthesis", u"1)", kRyParseStatusError, "", "124,1,1,"},
    {"BadExpression", u"(1 +)", kRyParseStatusError, "", "114,1,5,)\n122,1,5,)"},
};

class ParametersTest : public ParameterListTest, public testing::WithParamInterface<ListRow>
{
};

// A failed parse still reports in count what it read, and those nodes belong to the caller. The
// row Eighth fails at the comma after the seventh parameter, yet seven trees are printed and
// deleted here. In BadExpression the broken parameter is not counted.
TEST_P(ParametersTest, ReadsUpToSeven)
{
    const ListRow &row = GetParam();
    Start(row.text);
    // Left unset on purpose of the count: only the first count entries may be read or deleted.
    RyExpression *parameters[RyExpression::kMaxParameters];
    uint32_t count = 0;
    EXPECT_EQ(m_node.ParseParameters(m_scanner, parameters, count), row.status);
    std::string printed;
    for (uint32_t i = 0; i < count; i++)
        printed += (i == 0 ? "" : "|") + PrintTree(parameters[i]);
    RyExpression::DeleteParameters(parameters, count);
    EXPECT_EQ(printed, row.parameters);
    EXPECT_EQ(ParseErrors(), row.errors);
}

INSTANTIATE_TEST_SUITE_P(Rows, ParametersTest, testing::ValuesIn(kListRows),
                         [](const auto &info) { return std::string(info.param.name); });

// A wrong count deletes what was parsed (the leak checker sees the rest) and records nothing.
TEST_F(ParameterListTest, CountedFormsFailSilentlyOnAWrongCount)
{
    RyExpression *first = nullptr, *second = nullptr, *third = nullptr;
    Start(u"(1)");
    EXPECT_EQ(m_node.ParseTwoParams(m_scanner, first, second), kRyParseStatusError);
    EXPECT_EQ(first, nullptr);
    Start(u"(1)");
    EXPECT_EQ(m_node.ParseNoParams(m_scanner), kRyParseStatusError);
    Start(u"(1,2,3,4)");
    EXPECT_EQ(m_node.ParseThreeParams(m_scanner, first, second, third), kRyParseStatusError);
    Start(u"(1,2)");
    EXPECT_EQ(m_node.ParseOptionalParam(m_scanner, false, first), kRyParseStatusError);
    // The list is not cleared between the four calls, so this one check covers them all.
    EXPECT_EQ(ParseErrors(), "");
}

TEST_F(ParameterListTest, RangeLeavesTheMissingOnesEmpty)
{
    Start(u"(1, 2)");
    // The slots start out null, so the check on the third holds whether the call clears it or
    // leaves it alone.
    RyExpression *outputs[3] = {};
    ASSERT_EQ(m_node.ParseTwoOrThreeParams(m_scanner, outputs[0], outputs[1], outputs[2]),
              kRyParseStatusNormal);
    EXPECT_EQ(PrintTree(outputs[0]), "1");
    EXPECT_EQ(PrintTree(outputs[1]), "2");
    EXPECT_EQ(outputs[2], nullptr);
    // All three slots are passed, the null one included.
    RyExpression::DeleteParameters(outputs, 3);
}

struct OfRow
{
    const char *name;
    const char16_t *text;
    // Chooses between two grammars. When true, "of" must be there and one factor is taken, so "of
    // x & y" gives x and leaves "& y". When false, the whole expression is taken, and a missing
    // "of" is a normal result without a node.
    bool required;
    RyParseStatus status;
    const char *expression;
    // The single token that follows, compared only after a normal parse.
    const char *rest;
    const char *errors;
};

const OfRow kOfRows[] = {
    {"RequiredTakesOneFactor", u"of x & y", true, kRyParseStatusNormal, "x", "&", ""},
    {"OptionalTakesTheWholeExpression", u"of x & y", false, kRyParseStatusNormal, "(x & y)", "",
     ""},
    {"OptionalWithoutOf", u"x", false, kRyParseStatusNormal, "<none>", "x", ""},
    {"RequiredWithoutOf", u"x", true, kRyParseStatusError, "<none>", "x", "123,1,1,"},
    {"BadFactor", u"of *", true, kRyParseStatusError, "<none>", "", "112,1,4,*\n122,1,4,*"},
};

class OfFormTest : public ParameterListTest, public testing::WithParamInterface<OfRow>
{
};

TEST_P(OfFormTest, ReadsOfAndItsOperand)
{
    const OfRow &row = GetParam();
    Start(row.text);
    RyExpression *expression = nullptr;
    EXPECT_EQ(m_node.ParseOfForm(m_scanner, row.required, expression), row.status);
    // Takes over the node whatever the status was; after a failure the pointer is expected to be
    // null.
    std::unique_ptr<RyExpression> owned(expression);
    EXPECT_EQ(PrintTree(expression), row.expression);
    EXPECT_EQ(ParseErrors(), row.errors);
    if (row.status == kRyParseStatusNormal)
    {
        EXPECT_EQ(Rest(), row.rest);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, OfFormTest, testing::ValuesIn(kOfRows),
                         [](const auto &info) { return std::string(info.param.name); });

// The same "of x & y" is read by two forms: ParseOneParam stops after the factor x, while
// ParseOptionalOneOrTwoParams takes the whole expression as its first operand and leaves the
// second null.
TEST_F(ParameterListTest, TheFormsReadOf)
{
    RyExpression *first = nullptr, *second = nullptr;
    Start(u"of x & y");
    ASSERT_EQ(m_node.ParseOneParam(m_scanner, true, first), kRyParseStatusNormal);
    EXPECT_EQ(PrintTree(first), "x");
    delete first;
    Start(u"of x & y");
    ASSERT_EQ(m_node.ParseOptionalOneOrTwoParams(m_scanner, true, first, second),
              kRyParseStatusNormal);
    EXPECT_EQ(PrintTree(first), "(x & y)");
    EXPECT_EQ(second, nullptr);
    delete first;
    Start(u"");
    // Here first still holds the address of the node just deleted, so the null check below shows
    // that the call writes the output itself when there is no parameter.
    ASSERT_EQ(m_node.ParseOptionalParam(m_scanner, true, first), kRyParseStatusNormal);
    EXPECT_EQ(first, nullptr);
}

// Unlike the array form, the chain has no limit of seven. A link exists even when its expression
// does not: "(1,)" parses normally to "1|-", and "(*)" fails but leaves one empty link for the
// caller to free.
struct ChainRow
{
    const char *name;
    const char16_t *text;
    RyParseStatus status;
    // The parameters of the chain, "-" for an empty one.
    const char *parameters;
    const char *errors;
};

const ChainRow kChainRows[] = {
    {"Empty", u"()", kRyParseStatusNormal, "", ""},
    {"Two", u"(1, a & b)", kRyParseStatusNormal, "1|(a & b)", ""},
    {"Nine", u"(1,2,3,4,5,6,7,8,9)", kRyParseStatusNormal, "1|2|3|4|5|6|7|8|9", ""},
    {"CloseAfterComma", u"(1,)", kRyParseStatusNormal, "1|-", ""},
    {"NoSeparator", u"(1 2)", kRyParseStatusError, "1", "126,1,4,2"},
    {"LineEnd", u"(1\n", kRyParseStatusError, "1", "125,1,3,"},
    {"NoOpenParenthesis", u"x", kRyParseStatusError, "", "124,1,1,"},
    {"BadParameter", u"(*)", kRyParseStatusError, "-", "112,1,2,*\n265,1,2\n122,1,2,*"},
};

class ParameterChainTest : public ParameterListTest, public testing::WithParamInterface<ChainRow>
{
};

TEST_P(ParameterChainTest, ReadsAnyNumber)
{
    const ChainRow &row = GetParam();
    Start(row.text);
    RyParameter *first = nullptr;
    EXPECT_EQ(m_node.ParseParameterList(m_scanner, first), row.status);
    std::string printed;
    for (RyParameter *parameter = first; parameter != nullptr; parameter = parameter->GetNext())
        printed +=
            std::string(parameter == first ? "" : "|") +
            (parameter->GetExpression() == nullptr ? "-" : PrintTree(parameter->GetExpression()));
    // DeleteChain also nulls the caller's pointer, so printing has to come first.
    RyParameter::DeleteChain(first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(printed, row.parameters);
    EXPECT_EQ(ParseErrors(), row.errors);
}

INSTANTIATE_TEST_SUITE_P(Rows, ParameterChainTest, testing::ValuesIn(kChainRows),
                         [](const auto &info) { return std::string(info.param.name); });

// Finds the slot of "abs" in the keyword table, so the tests do not depend on its number. The 3 is
// the length of the word.
uint16_t AbsId()
{
    const RyKeywordRow *row = RyKeywordTableLookup(kRyKeywordTableFactors, "abs", 3);
    return row != nullptr ? row->id : 0;
}

struct FunctionRow
{
    const char *name;
    const char16_t *text;
    RyParseStatus status;
    const char *tree;
    const char *errors;
};

const FunctionRow kSilentRows[] = {
    {"ReadAsAName", u"abs & 1", kRyParseStatusNormal, "(abs & 1)", ""},
    {"AfterTheFails", u"the abs", kRyParseStatusError, "<none>", "110,1,5,abs"},
};

class SilentFunctionTest : public ParameterListTest, public testing::WithParamInterface<FunctionRow>
{
};

TEST_P(SilentFunctionTest, IsReadAsANameUnlessTheCameFirst)
{
    const FunctionRow &row = GetParam();
    // Has to stand before the parse, which creates the node for "abs" through this slot.
    LentCreator lent(RyFunctionCreators, AbsId(), &SilentlyFailingFunction::Create);
    Start(row.text);
    RyExpression *root;
    EXPECT_EQ(m_scanner.ParseExpression(false, false, root), row.status);
    std::unique_ptr<RyExpression> owned(root);
    EXPECT_EQ(PrintTree(root), row.tree);
    EXPECT_EQ(ParseErrors(), row.errors);
}

INSTANTIATE_TEST_SUITE_P(Rows, SilentFunctionTest, testing::ValuesIn(kSilentRows),
                         [](const auto &info) { return std::string(info.param.name); });

// A function whose parameters fail records its own failure after theirs, and what it parsed
// is freed with it.
TEST_F(ParameterListTest, FunctionWithBadParametersFails)
{
    LentCreator lent(RyFunctionCreators, AbsId(), &ParameterFunction::Create);
    Start(u"abs(1, 2 3)");
    // Starts unset, so ParseExpression must write it even when it fails; the delete below relies
    // on that.
    RyExpression *root;
    EXPECT_EQ(m_scanner.ParseExpression(false, false, root), kRyParseStatusError);
    delete root;
    // The 3 at column 10 stands where a separator was due. The list reader records 126 there
    // first, then the expression parser adds 110 at the same token.
    EXPECT_EQ(ParseErrors(), "126,1,10,3\n110,1,10,3");
}

TEST_F(ParameterListTest, FunctionWithParametersIsAFactor)
{
    LentCreator lent(RyFunctionCreators, AbsId(), &ParameterFunction::Create);
    Start(u"abs(1, 2) * 3");
    RyExpression *root;
    ASSERT_EQ(m_scanner.ParseExpression(false, false, root), kRyParseStatusNormal);
    std::unique_ptr<RyExpression> owned(root);
    // The root is the multiplication: after the closing parenthesis the parser goes on with
    // operators, so the function node is its left operand and 3 its right.
    ASSERT_NE(dynamic_cast<ParameterFunction *>(root->GetLeft()), nullptr);
    EXPECT_EQ(PrintTree(root->GetRight()), "3");
}

} // namespace
