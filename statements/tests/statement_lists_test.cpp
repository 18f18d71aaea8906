// The list parsers commands share: modifier keys, time clauses, parameter and target lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "script/diagnostic_list.h"
#include "script/node_parts.h"
#include "script/syntax_node_factories.h"
#include "script/tests/script_test_support.h"
#include "statements/chunks/chunk.h"

namespace
{

// Hands short texts straight to the statement parsers for modifier keys, time clauses, parameters
// and targets, and checks the returned status, the parsed value and the codes recorded. One
// scanner serves a whole test and is started again for each text. Errors gather in the shared
// RyParseErrors, so the fixture empties it around each test, and the table tests that compare
// codes empty it again before each row. The last test stands apart and follows one function from
// its keyword row to its node.
class StatementListsTest : public testing::Test
{
  protected:
    void SetUp() override { RyParseErrors->Clear(); }
    void TearDown() override { RyParseErrors->Clear(); }

    // The recorded text begins with the first error's code and a comma, so "393,..." gives "393".
    // With nothing recorded, find answers npos and the whole empty text comes back, which is how a
    // row asks for no error.
    std::string FirstCode()
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(RyParseErrors->CopyText(text.out()));
        std::string errors = Utf8(text);
        return errors.substr(0, errors.find(','));
    }

    RyTokenScanner m_scanner;
};

TEST_F(StatementListsTest, ModifierKeys)
{
    struct Row
    {
        const char *name;
        const char16_t *text;
        RyParseStatus status;
        uint16_t mask;
        const char *code;
    };
    // shiftkey is bit 1, cmdkey bit 2 and altkey bit 4, so shift and command make 3. The six words
    // of the second row make just 7, because spellings share bits. A failing list keeps the bits
    // read before the fault: "shiftkey, tab" still answers 1.
    const Row rows[] = {
        {"shift and command", u"shiftkey, cmdkey", kRyParseStatusNormal, 3, ""},
        {"every key word", u"shiftkey,commandkey,controlkey,ctrlkey,optionkey,altkey",
         kRyParseStatusNormal, 7, ""},
        {"else ends the list", u"altkey else", kRyParseStatusNormal, 4, ""},
        {"a word that is no key", u"shiftkey, tab", kRyParseStatusError, 1, "393"},
        {"no key word at all", u"", kRyParseStatusError, 0, "397"},
        {"two keys without a comma", u"shiftkey altkey", kRyParseStatusError, 1, "396"},
    };
    for (const Row &row : rows)
    {
        RyParseErrors->Clear();
        StartScanner(m_scanner, row.text);
        uint16_t mask = 0;
        EXPECT_EQ(RyStatement::ParseModifierKeys(m_scanner, mask), row.status) << row.name;
        EXPECT_EQ(mask, row.mask) << row.name;
        EXPECT_EQ(FirstCode(), row.code) << row.name;
    }
}

TEST_F(StatementListsTest, TimeClause)
{
    struct Row
    {
        const char *name;
        const char16_t *text;
        bool expression;
        uint16_t unit;
    };
    // A missing clause is no error: the parser answers normal, leaves the expression null and
    // still sets the unit to ticks.
    const Row rows[] = {
        {"ticks without a unit word", u"in 5", true, RyStatement::kTimeUnitTicks},
        {"ticks", u"in 5 ticks", true, RyStatement::kTimeUnitTicks},
        {"seconds", u"in 5 seconds", true, RyStatement::kTimeUnitSeconds},
        {"second", u"in 1 second", true, RyStatement::kTimeUnitSeconds},
        {"milliseconds", u"in 5 millisecs", true, RyStatement::kTimeUnitMilliseconds},
        {"no clause", u"", false, RyStatement::kTimeUnitTicks},
        {"another word", u"to 5", false, RyStatement::kTimeUnitTicks},
    };
    for (const Row &row : rows)
    {
        StartScanner(m_scanner, row.text);
        RyExpression *expression = nullptr;
        uint16_t unit = 0;
        EXPECT_EQ(RyStatement::ParseTimeClause(m_scanner, expression, unit), kRyParseStatusNormal)
            << row.name;
        // The parser hands out a raw pointer that the caller must delete; owning it here frees
        // each row's expression.
        std::unique_ptr<RyExpression> owned(expression);
        EXPECT_EQ(owned != nullptr, row.expression) << row.name;
        EXPECT_EQ(unit, row.unit) << row.name;
    }
    // Once "in" has been read an expression must follow, so this text is an error and not a
    // missing clause.
    StartScanner(m_scanner, u"in )");
    RyExpression *expression = nullptr;
    uint16_t unit = 0;
    EXPECT_EQ(RyStatement::ParseTimeClause(m_scanner, expression, unit), kRyParseStatusError);
    delete expression;
    EXPECT_NE(FirstCode(), "");
}

TEST_F(StatementListsTest, ParameterList)
{
    struct Row
    {
        const char *name;
        const char16_t *text;
        RyParseStatus status;
        int count;
        const char *code;
    };
    // Parameters parsed before a fault stay in the chain: "1," fails with 394 and "1 2" with 396,
    // yet both leave one parameter. "x & y" counts as one, since the whole expression is the
    // parameter.
    const Row rows[] = {
        {"three parameters", u"1, x & y, 3", kRyParseStatusNormal, 3, ""},
        {"none", u"", kRyParseStatusNormal, 0, ""},
        {"else ends the list", u"1 else 2", kRyParseStatusNormal, 1, ""},
        {"a comma before the end", u"1,", kRyParseStatusError, 1, "394"},
        {"two parameters without a comma", u"1 2", kRyParseStatusError, 1, "396"},
    };
    for (const Row &row : rows)
    {
        RyParseErrors->Clear();
        StartScanner(m_scanner, row.text);
        RyParameterChain chain;
        EXPECT_EQ(RyStatement::ParseParameterList(m_scanner, chain.Slot()), row.status) << row.name;
        int count = 0;
        for (RyParameter *parameter = chain.GetFirst(); parameter != nullptr;
             parameter = parameter->GetNext())
            count++;
        EXPECT_EQ(count, row.count) << row.name;
        EXPECT_EQ(FirstCode(), row.code) << row.name;
    }
}

TEST_F(StatementListsTest, TargetListStopsBeforeElseAndReportsItsFirstTarget)
{
    RyChunkChain chain;
    StartScanner(m_scanner, u"else");
    EXPECT_EQ(RyStatement::ParseTargetList(m_scanner, chain.Slot(), true), kRyParseStatusNormal);
    // An else at the start is an empty list, not a fault, so the slot must stay untouched.
    EXPECT_EQ(chain.Slot(), nullptr);
    StartScanner(m_scanner, u"");
    EXPECT_EQ(RyStatement::ParseTargetList(m_scanner, chain.Slot(), true), kRyParseStatusNormal);
    // The target's own error comes first, then the list's.
    StartScanner(m_scanner, u"field )");
    EXPECT_EQ(RyStatement::ParseTargetList(m_scanner, chain.Slot(), true), kRyParseStatusError);
    EXPECT_EQ(FirstCode(), "114");
    RyOwned<RyString> text;
    ASSERT_TRUE(RyParseErrors->CopyText(text.out()));
    // The newline in the search ties 391 to the start of a later line, so digits inside another
    // error cannot match.
    EXPECT_NE(Utf8(text).find("\n391,"), std::string::npos) << Utf8(text);
}

TEST(FunctionTable, ScriptLimitsHasItsRow)
{
    // 12 is the length of "scriptlimits", passed beside the text.
    const RyKeywordRow *row = RyKeywordTableLookup(kRyKeywordTableFactors, "scriptlimits", 12);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->type, kRyKeywordTypeFunction);
    EXPECT_EQ(row->id, 191);
    std::unique_ptr<RyExpression> node(RyNewFunction(191));
    ASSERT_NE(node, nullptr);
    // The name typeid gives is up to the compiler and may be decorated, hence a search inside it
    // and no comparison of the whole.
    EXPECT_EQ(std::string(typeid(*node).name()).find("RyScriptLimitsFunction") != std::string::npos,
              true);
}

} // namespace
