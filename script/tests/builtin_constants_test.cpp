/*
 * Checks how a scanned word is recognised as a built-in constant and which value it gives. Most
 * tests start a scanner on one word, advance it to its first token and then question the scanner,
 * which answers for that current token. The last test bypasses the scanner and calls the hashed
 * lookup on the constant table directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "foundation/values/number.h"
#include "script/builtin_constants.h"
#include "script_test_support.h"

namespace
{

// The first token of a text, read by a new scanner.
void ScanFirst(RyTokenScanner &scanner, const std::u16string &text)
{
    // The scanner comes from the caller because it has to outlive this call and keep its current
    // token.
    StartScanner(scanner, text);
    RyTokenClass token_class;
    // ASSERT macros need a function that returns void, and a failure leaves only this helper, not
    // the calling test.
    ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
}

TEST(ScannerConstants, ConstantsGiveTheirValues)
{
    struct Case
    {
        std::u16string word;
        RyValueTypeCode type;
        // The text of a name or string, or the number as text.
        std::u16string value;
    };
    // Mixed spellings such as Quote and CR show that case is ignored. The type matters as much as
    // the text: empty gives a string, the other text constants here give names, and arrow gives
    // the number 29.
    const Case cases[] = {
        {u"empty", kRyValueTypeCodeString, u""},
        {u"Quote", kRyValueTypeCodeName, u"\""},
        {u"CR", kRyValueTypeCodeName, u"\n"},
        {u"return", kRyValueTypeCodeName, u"\n"},
        {u"crlf", kRyValueTypeCodeName, u"\r\n"},
        {u"eof", kRyValueTypeCodeName, u"\x04"},
        {u"formfeed", kRyValueTypeCodeName, u"\x0C"},
        {u"backslash", kRyValueTypeCodeName, u"\\"},
        {u"null", kRyValueTypeCodeName, std::u16string(1, u'\0')},
        {u"up", kRyValueTypeCodeName, u"up"},
        {u"arrow", kRyValueTypeCodeNumber, u"29"},
        {u"scrollbarfactor", kRyValueTypeCodeNumber, u"65535"},
        {u"zero", kRyValueTypeCodeNumber, u"0"},
    };
    for (const Case &entry : cases)
    {
        RyTokenScanner scanner;
        ScanFirst(scanner, entry.word);
        // The lookup hands over a reference through out(), which the owner releases at the end of
        // each round.
        RyOwned<RyValue> value;
        ASSERT_EQ(scanner.LookupBuiltinConstant(value.out()), kRyParseStatusNormal)
            << Utf8(entry.word);
        EXPECT_TRUE(RyValueIsUnique(value)) << Utf8(entry.word);
        ASSERT_EQ(RyValueGetTypeCode(value), entry.type) << Utf8(entry.word);
        if (entry.type == kRyValueTypeCodeNumber)
        {
            RyNumberRef number = RyValueAs<RyNumber>(value.get());
            EXPECT_TRUE(RyNumberIsInteger(number));
            EXPECT_EQ(std::to_string(RyNumberFetchAsInteger(number)), Utf8(entry.value));
            // A number has no string to compare, so it is checked as decimal text and the rest of
            // the round is skipped.
            continue;
        }
        // A name is compared through its string, because TextOf works on strings.
        RyStringRef text = entry.type == kRyValueTypeCodeName
                               ? RyNameGetString(RyValueAs<RyName>(value.get()))
                               : RyValueAs<RyString>(value.get());
        EXPECT_EQ(TextOf(text), entry.value) << Utf8(entry.word);
    }
}

TEST(ScannerConstants, BooleansPiAndInfinity)
{
    struct Case
    {
        std::u16string word;
        RyValueRef value;
    };
    const Case cases[] = {{u"TRUE", kRyTrue}, {u"false", kRyFalse}};
    for (const Case &entry : cases)
    {
        RyTokenScanner scanner;
        ScanFirst(scanner, entry.word);
        RyOwned<RyValue> value;
        ASSERT_EQ(scanner.LookupBuiltinConstant(value.out()), kRyParseStatusNormal);
        // Compared by identity: the lookup must give the shared boolean itself, not an equal
        // value.
        EXPECT_EQ(value.get(), entry.value);
    }

    const struct
    {
        std::u16string word;
        double number;
    } reals[] = {{u"pi", std::numbers::pi}, {u"Infinity", INFINITY}};
    for (const auto &entry : reals)
    {
        RyTokenScanner scanner;
        ScanFirst(scanner, entry.word);
        RyOwned<RyValue> value;
        ASSERT_EQ(scanner.LookupBuiltinConstant(value.out()), kRyParseStatusNormal);
        ASSERT_EQ(RyValueGetTypeCode(value), kRyValueTypeCodeNumber);
        // The comparison is exact, without a tolerance, so pi must be the nearest double, and
        // infinity equals itself.
        EXPECT_EQ(RyNumberFetchAsReal(RyValueAs<RyNumber>(value.get())), entry.number);
    }
}

TEST(ScannerConstants, OtherWordsAndLiteralsAreNotConstants)
{
    // The quoted forms are literals even though one spells a constant. The words emptyx and emp
    // are one letter too long and two too short, so a prefix match does not count. The answer is
    // no match rather than an error.
    for (const char16_t *text : {u"\"empty\"", u"emptyx", u"emp", u"put", u"(", u"\"\""})
    {
        RyTokenScanner scanner;
        ScanFirst(scanner, text);
        RyOwned<RyValue> value;
        EXPECT_EQ(scanner.LookupBuiltinConstant(value.out()), kRyParseStatusNoMatch) << Utf8(text);
    }
}

TEST(ScannerConstants, SelfNamedConstantsMatchInExactCase)
{
    struct Case
    {
        std::u16string word;
        bool self_named;
    };
    // A word passes when the constant's own text is exactly the word: up gives up, but UP differs
    // in case and cr gives a line feed. The booleans and infinity pass too, although their values
    // are not text.
    const Case cases[] = {
        {u"true", true},  {u"false", true}, {u"infinity", true}, {u"done", true},
        {u"down", true},  {u"left", true},  {u"right", true},    {u"up", true},
        {u"True", false}, {u"UP", false},   {u"empty", false},   {u"quote", false},
        {u"pi", false},   {u"cr", false},   {u"one", false},     {u"upx", false},
    };
    for (const Case &entry : cases)
    {
        RyTokenScanner scanner;
        ScanFirst(scanner, entry.word);
        EXPECT_EQ(scanner.IsSelfNamedConstant(), entry.self_named) << Utf8(entry.word);
    }
}

// The hashed lookup finds every constant in any case of its letters, and nothing for a word
// one letter longer or shorter.
TEST(ScannerConstants, LookupFindsEveryConstantCaselessly)
{
    for (const RyBuiltinConstant &constant : kRyBuiltinConstants)
    {
        std::string name = constant.name;
        std::string upper = name;
        // Only the letters a to z are raised, so the upper-case form keeps its length.
        for (char &c : upper)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        // Comparing addresses demands the entry of the table itself, not a copy with the same
        // name.
        EXPECT_EQ(RyBuiltinConstantLookup(name.data(), uint32_t(name.size())), &constant) << name;
        EXPECT_EQ(RyBuiltinConstantLookup(upper.data(), uint32_t(upper.size())), &constant) << name;
        std::string longer = name + "x";
        const RyBuiltinConstant *found =
            RyBuiltinConstantLookup(longer.data(), uint32_t(longer.size()));
        // The longer word might itself be a constant, so either nothing or an entry of exactly
        // that name is accepted.
        EXPECT_TRUE(found == nullptr || found->name == longer) << name;
        // The same buffer is passed with a smaller length, so the lookup must go by the length and
        // not by the terminator.
        found = RyBuiltinConstantLookup(name.data(), uint32_t(name.size()) - 1);
        EXPECT_TRUE(found == nullptr || found->name == name.substr(0, name.size() - 1)) << name;
    }
}

} // namespace
