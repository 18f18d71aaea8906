// The property node's forms, parsed as the expression parser hands them over (after "the"),
// and the global property table's look-up.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "script/diagnostic_list.h"
#include "script/keyword_tables.h"
#include "script/tests/exec_test_support.h"
#include "script/tests/script_test_support.h"
#include "statements/chunks/global_properties.h"
#include "statements/chunks/property.h"

namespace
{

// Checks property nodes at three levels: what a parse stores in the node or records as an error,
// what Eval and Set do with the parsed node, and what the global property table answers. The parse
// tests run a text through the fixture's scanner and node and read RyParseErrors. The evaluation
// tests parse first, then run the node against a context, whose status and separate error list
// must be reset between failing steps. The table tests turn words into ids with PropertyId and
// need no parser.
uint32_t PropertyId(const char *word)
{
    const RyKeywordRow *row =
        RyKeywordTableLookup(kRyKeywordTableFactors, word, uint32_t(std::strlen(word)));
    // An EXPECT rather than an ASSERT, because the fatal form can only be used in functions that
    // return void. The code below therefore has to cope with a null row.
    EXPECT_NE(row, nullptr) << word;
    EXPECT_EQ(row != nullptr ? row->type : kRyKeywordTypePlain, kRyKeywordTypeProperty) << word;
    return row != nullptr ? row->id : 0;
}

struct FormRow
{
    const char *name;
    const char16_t *text;
    uint32_t which;
    // The id of the function that the adjective applies to, such as 50 in the date rows, or 0 when
    // the node is a property and no function.
    uint16_t function;
};

// The words after "the", as the expression parser leaves them.
class PropertyNodeTest : public testing::Test
{
  protected:
    void SetUp() override { RyParseErrors->Clear(); }
    void TearDown() override { RyParseErrors->Clear(); }

    RyParseStatus Parse(const char16_t *text)
    {
        StartScanner(m_scanner, text);
        // The flag tells the node that "the" was already read, which is why the texts in the rows
        // leave it out.
        return m_node.Parse(m_scanner, true);
    }

    std::string Errors()
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(RyParseErrors->CopyText(text.out()));
        return Utf8(text);
    }

    // Keeps its place after Parse, so a test can read the token at which the node stopped.
    RyTokenScanner m_scanner;
    RyProperty m_node;
};

class PropertyFormTest : public PropertyNodeTest, public testing::WithParamInterface<FormRow>
{
};

// The two spellings of the item delimiter give the same property. Neither "effective" nor a key in
// brackets changes which property is stored.
TEST_P(PropertyFormTest, ReadsItsForm)
{
    const FormRow &row = GetParam();
    ASSERT_EQ(Parse(row.text), kRyParseStatusNormal) << Errors();
    EXPECT_EQ(m_node.GetWhich(), row.which);
    EXPECT_EQ(m_node.GetFunction(), row.function);
    EXPECT_FALSE(m_node.HasTarget());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PropertyFormTest,
    testing::Values(
        FormRow{"LongDate", u"long date", kRyPropertyLong, 50},
        FormRow{"LongSystemDate", u"long system date", 2003, 50},
        FormRow{"SystemDate", u"system date", 2007, 50},
        FormRow{"EnglishDate", u"english date", 1006, 50},
        FormRow{"InternetDate", u"internet date", kRyPropertyInternet, 50},
        FormRow{"AbbreviatedTime", u"abbr time", kRyPropertyAbbreviated, 238},
        FormRow{"LongSeconds", u"long seconds", kRyPropertyLong, 192},
        FormRow{"WorkingScreenRects", u"working screenrects", 1003, 187},
        FormRow{"TemporaryFolder", u"temporary folder", kRyPropertyTemporary, 0},
        FormRow{"ItemDelimiter", u"itemdelimiter", kRyPropertyItemDelimiter, 0},
        FormRow{"ItemDel", u"itemdel", kRyPropertyItemDelimiter, 0},
        FormRow{"GlobalTextFont", u"textfont", kRyPropertyTextFont, 0},
        FormRow{"KeyedClipboardData", u"clipboarddata[\"text\"]", kRyPropertyClipboardData, 0},
        FormRow{"EffectiveStackLimit", u"effective stacklimit", kRyPropertyStackLimit, 0}),
    [](const testing::TestParamInfo<FormRow> &info) { return std::string(info.param.name); });

// The parse ends normally in front of "of" and leaves it unread, as the token taken from the
// scanner below shows.
TEST_F(PropertyNodeTest, ItemDelimiterOfAFieldIsTheGlobalProperty)
{
    ASSERT_EQ(Parse(u"itemdelimiter of field 1"), kRyParseStatusNormal);
    EXPECT_FALSE(m_node.HasTarget());
    RyTokenClass token_class;
    ASSERT_EQ(m_scanner.Next(token_class), kRyParseStatusNormal);
    EXPECT_EQ(TokenText(m_scanner), "of");
}

TEST_F(PropertyNodeTest, Errors)
{
    struct Row
    {
        const char *name;
        const char16_t *text;
        const char *code;
    };
    // The word after the adjective decides the code: "long xyz" gives 145 for a plain word, "long
    // abs" 144 for a function of its own and "long rect" 292 for another property.
    const Row rows[] = {
        {"internet time", u"internet time", "122,"},
        {"long screenrect", u"long screenrect", "122,"},
        {"temporary alone", u"temporary", "146,"},
        {"temporary and another word", u"temporary file", "145,"},
        {"long and a plain word", u"long xyz", "145,"},
        {"an adjective before a function of its own", u"long abs", "144,"},
        {"an adjective before another property", u"long rect", "292,"},
        {"the number of lines alone", u"number of lines", "293,"},
        {"the number of lines and a word", u"number of lines xyz", "298,"},
        {"nothing at all", u"", "295,"},
        {"a keyword that is no property", u"abs", "296,"},
        {"a key without its bracket", u"clipboarddata[1", "443,"},
        {"tool with an open parenthesis", u"tool(", "125,"},
    };
    for (const Row &row : rows)
    {
        RyParseErrors->Clear();
        // A new node for the row, so nothing a failed parse left in one can affect the next.
        RyProperty node;
        StartScanner(m_scanner, row.text);
        EXPECT_EQ(node.Parse(m_scanner, true), kRyParseStatusError) << row.name;
        // Four characters are the three digits of the code and its comma, so only the first
        // recorded error is compared.
        EXPECT_EQ(Errors().substr(0, 4), row.code) << row.name << ": " << Errors();
    }
}

TEST_F(PropertyNodeTest, AnObjectTargetThatDoesNotParseRecordsItsOwnErrorThenThePropertys)
{
    RyParseErrors->Clear();
    RyProperty node;
    StartScanner(m_scanner, u"rect of )");
    EXPECT_EQ(node.Parse(m_scanner, true), kRyParseStatusError);
    const std::string errors = Errors();
    EXPECT_EQ(errors.substr(0, 4), "114,") << errors;
    // The leading line break makes this match a code at the start of a later line, not a number
    // inside the first error.
    EXPECT_NE(errors.find("\n290,"), std::string::npos) << errors;
}

// An unknown word followed by "into" is refused by the status alone.
TEST_F(PropertyNodeTest, CustomWordWithoutOfIsNoPropertyAndRecordsNothing)
{
    EXPECT_EQ(Parse(u"xyzzy into x"), kRyParseStatusError);
    EXPECT_EQ(Errors(), "");
}

class GlobalPropertyEvalTest : public ExecTest
{
};

TEST_F(GlobalPropertyEvalTest, RowsWithoutAccessorsFailWith456And448)
{
    RyTokenScanner scanner;
    StartScanner(scanner, u"serialcontrolstring");
    RyProperty node;
    ASSERT_EQ(node.Parse(scanner, true), kRyParseStatusNormal);
    RyExecContext context;
    RyExecValue value = RyExecValueEmpty();
    node.Eval(context, value);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    EXPECT_EQ(ExecErrorText().substr(0, 4), "456,");
    RyExecErrors->Clear();
    // Both the list and the status go back to their starting state. Otherwise the checks after Set
    // would see the error that Eval left.
    context.SetStatus(kRyExecStatusNormal);
    node.Set(context, value);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    EXPECT_EQ(ExecErrorText().substr(0, 4), "448,");
    RyExecErrors->Clear();
}

TEST_F(GlobalPropertyEvalTest, TheItemDelimiterIsReadAndSetInTheContext)
{
    RyTokenScanner scanner;
    StartScanner(scanner, u"itemdelimiter");
    RyProperty node;
    ASSERT_EQ(node.Parse(scanner, true), kRyParseStatusNormal);
    RyExecContext context;
    RyExecValue value = RyExecValueEmpty();
    node.Eval(context, value);
    ASSERT_EQ(context.GetStatus(), kRyExecStatusNormal) << ExecErrorText();
    RyOwned<RyString> text;
    // Only a value of a reference type may be read through value.value, so the type is checked
    // before the conversion.
    ASSERT_TRUE(RyExecValueIsValueRef(value.type));
    ASSERT_TRUE(context.ConvertToString(value.value, text.out()));
    EXPECT_EQ(Utf8(text), ",");
    // Lets go of the text that Eval delivered before value is filled again.
    RyExecValueRelease(value);

    RyExecValueSetWithValueRef(value, RyValueOf(TestString(";").take()));
    node.Set(context, value);
    ASSERT_EQ(context.GetStatus(), kRyExecStatusNormal) << ExecErrorText();
    EXPECT_EQ(Utf8(context.GetItemDelimiter()), ";");
}

TEST(GlobalProperties, LookUp)
{
    uint32_t clipboard = PropertyId("clipboarddata");
    // The flags after the id ask for the effective form and for the form with a key.
    const RyPropertyInfo *plain = RyPropertyFindInfo(clipboard, false, false);
    const RyPropertyInfo *keyed = RyPropertyFindInfo(clipboard, false, true);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(keyed, nullptr);
    EXPECT_FALSE(plain->array);
    EXPECT_TRUE(keyed->array);
    // Rows without separate effective forms answer either request.
    EXPECT_EQ(RyPropertyFindInfo(clipboard, true, false), plain);

    uint32_t limit = PropertyId("stacklimit");
    const RyPropertyInfo *stack_limit = RyPropertyFindInfo(limit, false, false);
    const RyPropertyInfo *effective = RyPropertyFindInfo(limit, true, false);
    ASSERT_NE(stack_limit, nullptr);
    ASSERT_NE(effective, nullptr);
    // This property has a row for either form, and the effective one has no setter.
    EXPECT_NE(stack_limit, effective);
    EXPECT_TRUE(effective->effective);
    EXPECT_EQ(effective->setter, nullptr);

    EXPECT_EQ(RyPropertyFindInfo(PropertyId("itemdelimiter"), false, false),
              RyPropertyFindInfo(PropertyId("itemdel"), false, false));
    // A request with a key is not answered by a row without one.
    EXPECT_EQ(RyPropertyFindInfo(PropertyId("itemdel"), false, true), nullptr);
    // A property word, but one that has no row among the global properties.
    EXPECT_EQ(RyPropertyFindInfo(PropertyId("rect"), false, false), nullptr);
}

TEST(GlobalProperties, EveryRowIsAPropertyWordAndAnswersOneRequest)
{
    std::set<uint32_t> property_ids;
    const RyKeywordTable &factors = kRyKeywordTables[kRyKeywordTableFactors];
    for (uint16_t i = 0; i < factors.count; i++)
        if (factors.rows[i].type == kRyKeywordTypeProperty) property_ids.insert(factors.rows[i].id);
    std::set<std::tuple<uint32_t, bool, bool>> requests;
    for (size_t i = 0; i < kRyGlobalPropertyCount; i++)
    {
        const RyPropertyInfo &row = kRyGlobalProperties[i];
        EXPECT_EQ(property_ids.count(row.property_id), 1u) << row.property_id;
        // insert reports false when the same id and flags came before, meaning two rows for one
        // request. The plain and keyed clipboarddata rows differ in a flag, so both go in.
        EXPECT_TRUE(requests.insert({row.property_id, row.effective, row.array}).second)
            << row.property_id;
        EXPECT_EQ(row.mode, kRyPropertyModeObject);
    }
    // Adding or removing a row means changing this number too.
    EXPECT_EQ(kRyGlobalPropertyCount, 266u);
}

} // namespace
