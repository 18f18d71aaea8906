/*
 * Runs tables of texts through the number parsers and checks the answer, the integer or real kind,
 * the value and, where it is reported, how many characters were consumed. Table rows are built in
 * native and in UTF-16 storage, handed to the parser under test, and end in ExpectNumber, which
 * takes over the number that was made. Refused text must answer false without a pending error. The
 * last test changes the numeric locale of the whole process, so a scope object puts it back.
 */
#include <clocale>
#include <string>
#include <vector>

#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "test_support.h"

namespace
{

enum Outcome
{
    kNotANumber,
    kInteger,
    kReal,
};

struct ParseCase
{
    std::string text;
    Outcome outcome;
    // Not looked at when the outcome is kNotANumber; such rows carry 0.
    double value;
};

// The text in UTF-16 storage, whatever its characters.
RyOwned<RyString> MakeUnicode(const std::string &text)
{
    // Each char is widened on its own with no decoding, so the text has to be ASCII. The iterator
    // range keeps an embedded NUL, which one row of the first table depends on.
    std::u16string units(text.begin(), text.end());
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateUnicodeWithChars(units.data(), uint32_t(units.size()), string.out()));
    return string;
}

void ExpectNumber(bool parsed, RyNumberRef number, Outcome outcome, double value)
{
    // Takes over the caller's reference, so the number is released on every way out, including the
    // early return of a failed ASSERT. After a refusal the reference is ignored.
    RyOwned<RyNumber> held(parsed ? number : nullptr);
    EXPECT_FALSE(RyErrorIsPending());
    ASSERT_EQ(parsed, outcome != kNotANumber);
    if (!parsed) return;
    EXPECT_EQ(RyNumberIsInteger(number), outcome == kInteger);
    // An integer can be fetched as a real too, so one double column serves both kinds.
    EXPECT_EQ(RyNumberFetchAsReal(number), value);
}

// The text in both storage forms.
std::vector<RyOwned<RyString>> BothForms(const std::string &text)
{
    std::vector<RyOwned<RyString>> forms;
    forms.push_back(MakeNative(text));
    forms.push_back(MakeUnicode(text));
    return forms;
}

template <typename Parse> void ExpectInBothForms(const ParseCase &c, Parse parse)
{
    // The returned vector lives until the loop ends, which keeps both strings alive during the
    // parse.
    for (const RyOwned<RyString> &string : BothForms(c.text))
    {
        SCOPED_TRACE(RyStringIsNative(string) ? "native" : "UTF-16");
        RyNumberRef number = nullptr;
        bool parsed = parse(string.get(), number);
        ExpectNumber(parsed, number, c.outcome, c.value);
    }
}

} // namespace

TEST(NumberParse, WholeTextAsIntegerOrReal)
{
    // Blanks may lead but not trail. Decimal digits outside the signed 32-bit range turn into a
    // real, so 2147483647 is an integer and 2147483648 is not. 1e400 is beyond a double and is
    // refused rather than read as infinity. The row with a NUL passes its length, since a plain
    // literal would end at the NUL and become a valid 12.
    const ParseCase cases[] = {
        {"42", kInteger, 42},
        {"-7", kInteger, -7},
        {"+7", kInteger, 7},
        {" 42", kInteger, 42},
        {"42 ", kNotANumber, 0},
        {"0x1F", kInteger, 31},
        {"0X1f", kInteger, 31},
        {"0x7FFFFFFF", kInteger, 2147483647},
        // Hexadecimal is integer syntax only: too large is no number, never a wrapped one.
        {"0xFFFFFFFF", kNotANumber, 0},
        {"0x", kNotANumber, 0},
        {"0xg", kNotANumber, 0},
        {"2147483647", kInteger, 2147483647},
        {"-2147483648", kInteger, -2147483648.0},
        {"2147483648", kReal, 2147483648.0},
        {"-2147483649", kReal, -2147483649.0},
        {"99999999999999999999", kReal, 1e20},
        {"1e3", kReal, 1000},
        {"1.5", kReal, 1.5},
        {"-.5", kReal, -0.5},
        {"12.", kReal, 12},
        {"12abc", kNotANumber, 0},
        {"1e400", kNotANumber, 0},
        {"", kNotANumber, 0},
        {"   ", kNotANumber, 0},
        {"-", kNotANumber, 0},
        {std::string("12\0", 3), kNotANumber, 0},
        // Long enough that the parse reads from a copy on the heap.
        {std::string(200, ' ') + "5", kInteger, 5},
        {"1" + std::string(200, '0'), kReal, 1e200},
    };
    for (const ParseCase &c : cases)
    {
        SCOPED_TRACE(c.text);
        ExpectInBothForms(c, [](RyStringRef s, RyNumberRef &n) { return RyNumberParse(s, n); });
    }
}

TEST(NumberParse, IntegerOnlyTakesDecimalIntegers)
{
    // There is no falling back to a real here: 2147483648, which RyNumberParse accepts as one, is
    // refused.
    const ParseCase cases[] = {
        {"12", kInteger, 12},    {" -12", kInteger, -12}, {"0x1F", kNotANumber, 0},
        {"1.5", kNotANumber, 0}, {"1e3", kNotANumber, 0}, {"2147483648", kNotANumber, 0},
    };
    for (const ParseCase &c : cases)
    {
        SCOPED_TRACE(c.text);
        ExpectInBothForms(c,
                          [](RyStringRef s, RyNumberRef &n) { return RyNumberParseInteger(s, n); });
    }
}

TEST(NumberParse, OffsetReadsExactlyTheClampedRange)
{
    struct OffsetCase
    {
        uint32_t start;
        uint32_t length;
        Outcome outcome;
        double value;
    };
    // A range may end inside the digits: what follows it is no part of the number.
    const OffsetCase cases[] = {
        {0, 4, kInteger, 1234},          {1, 2, kInteger, 23},   {2, 5, kReal, 34.25},
        {2, 0xFFFFFFFF, kNotANumber, 0}, {8, 5, kNotANumber, 0}, {20, 5, kNotANumber, 0},
    };
    // In 1234.25x, start 1 and length 2 give 23. Start 2 with the largest length is cut at the end
    // of the text, giving 34.25x, which the x spoils; added in 32 bits, that start and length
    // would wrap to 1. Starts 8 and 20 leave an empty range.
    for (const OffsetCase &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start << "," << c.length);
        ExpectInBothForms({"1234.25x", c.outcome, c.value}, [&c](RyStringRef s, RyNumberRef &n)
                          { return RyNumberParseOffset(s, c.start, c.length, n); });
    }
}

TEST(NumberParse, PartialReadsTheNumberAtTheStart)
{
    struct PartialCase
    {
        std::string text;
        uint32_t start;
        Outcome outcome;
        double value;
        // Counted from start and including leading blanks: the 7 after one blank consumes 2.
        uint32_t consumed;
    };
    const PartialCase cases[] = {
        {"12abc", 0, kInteger, 12, 2},
        {" 7, 8", 0, kInteger, 7, 2},
        {"0x1Fz", 0, kInteger, 31, 4},
        {"0x!", 0, kNotANumber, 0, 0},
        // The longest number wins: 1.5e3 is one number, not the integer 1 and a rest.
        {"x1.5e3z", 1, kReal, 1500, 5},
        {"2147483648,", 0, kReal, 2147483648.0, 10},
        {"1e400", 0, kNotANumber, 0, 0},
        {"abc", 0, kNotANumber, 0, 0},
        {"12", 7, kNotANumber, 0, 0},
        {"5" + std::string(100000, ';'), 0, kInteger, 5, 1},
    };
    for (const PartialCase &c : cases)
    {
        // Cut short because the last row is 100001 characters long.
        SCOPED_TRACE(c.text.substr(0, 16));
        for (const RyOwned<RyString> &string : BothForms(c.text))
        {
            RyNumberRef number = nullptr;
            uint32_t consumed = 0;
            bool parsed = RyNumberParseOffsetPartial(string, c.start, consumed, number);
            ExpectNumber(parsed, number, c.outcome, c.value);
            EXPECT_EQ(consumed, parsed ? c.consumed : 0u);
        }
    }
}

TEST(NumberParse, CharacterArraysAreReadWithinTheirCount)
{
    // Neither array is terminated after the count.
    const char native[] = {'1', '2', '3', '4'};
    RyNumberRef number = nullptr;
    uint32_t consumed = 0;
    // Reading past the count of 2 would give 123 or 1234 instead of 12.
    ASSERT_TRUE(RyNumberParseNativeChars(native, 2, true, false, consumed, number));
    ExpectNumber(true, number, kInteger, 12);
    EXPECT_EQ(consumed, 2u);

    const char16_t units[] = {u'2', u'.', u'5', u'5'};
    ASSERT_TRUE(RyNumberParseUnicodeChars(units, 3, number));
    ExpectNumber(true, number, kReal, 2.5);
    // Characters with no native form, and digits of other scripts, are not numbers.
    for (std::u16string text : {u"1\u20AC", u"\u0661\u0662", u"\uFF11"})
    {
        EXPECT_FALSE(RyNumberParseUnicodeChars(text.data(), uint32_t(text.size()), number));
        EXPECT_FALSE(RyErrorIsPending());
    }
}

// Restores the process's numeric locale at the end of the scope.
class NumericLocale
{
  public:
    // A null name only asks for the current locale. The answer is copied because a later setlocale
    // call may overwrite the text it points to.
    NumericLocale() : m_saved(std::setlocale(LC_NUMERIC, nullptr)) {}
    ~NumericLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }
    bool Switch(const char *name) { return std::setlocale(LC_NUMERIC, name) != nullptr; }

  private:
    std::string m_saved;
};

TEST(NumberParse, ThePointIsTheDecimalSeparatorInEveryLocale)
{
    NumericLocale locale;
    bool switched = false;
    // Locale names differ between systems. A name that is not installed makes setlocale answer
    // null and change nothing, so the next one can be tried.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if ((switched = locale.Switch(name))) break;
    if (!switched) GTEST_SKIP() << "no locale with a comma decimal separator is installed";
    ExpectInBothForms({"1.5", kReal, 1.5},
                      [](RyStringRef s, RyNumberRef &n) { return RyNumberParse(s, n); });
    ExpectInBothForms({"1,5", kNotANumber, 0},
                      [](RyStringRef s, RyNumberRef &n) { return RyNumberParse(s, n); });
}
