/*
 * Tests two text builders of RyExecStrings: formatting with percent conversions and backslash
 * escapes, and merging, which replaces the [[ ]] and <? ?> blocks of a text. Format and Merge wrap
 * the calls so that rows set an input beside its expected UTF-8 outcome. Number conversions are
 * also compared with snprintf over random flags, widths and precisions. The block scanner is then
 * tested alone, through a callback that marks what it was given instead of evaluating it.
 */
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "exec/tests/runtime_values.h"
#include "exec/text/strings.h"
#include "objects/engine/globals.h"
#include "script/variable.h"

namespace
{

using S = RyExecStrings;

class ExecFormat : public ExecTest
{
};

// The formatted text, or "<218>" and the like when an error was recorded.
std::string Format(std::u16string_view format, std::vector<RyValueRef> arguments)
{
    RyExecContext context;
    RyStringRef result = nullptr;
    S::EvalFormat(context, Text(format), arguments.data(), uint32_t(arguments.size()), result);
    if (result == nullptr)
    {
        std::string errors = ExecErrorText();
        // The error log outlives the context. Left in place, this record would turn up in the
        // outcome of the next failing row.
        RyExecErrors->Clear();
        return "<" + errors + ">";
    }
    RyOwned<RyString> held(result);
    EXPECT_TRUE(context.Succeeded());
    return Utf8(held);
}

TEST_F(ExecFormat, Table)
{
    // The rows hold bare references, so these owners have to live until the loop over the rows has
    // ended.
    RyOwned<RyString> ab = TestString("ab"), word = TestString("word");
    RyOwned<RyNumber> five = Integer(5), four = Integer(4), seven = Integer(7),
                      big = Integer(70000), two = Integer(2);
    RyOwned<RyString> accented = Text(u"e\u0301");
    RyValueRef s = RyValueOf(ab.get()), n5 = RyValueOf(five.get());
    struct Row
    {
        const char *name;
        std::u16string_view format;
        std::vector<RyValueRef> arguments;
        std::string result;
    };
    // Some rows rest on arithmetic: h keeps sixteen bits, so 70000 becomes 70000 - 65536 = 4464,
    // and \18 is read as 1 * 8 + 8 = 16 although 8 is no octal digit. A width counts an e and its
    // accent as one character, so %3s adds two spaces. Results with a null character give their
    // length, as the literal alone would end there.
    const Row rows[] = {
        {"width pads with spaces", u"%5s", {s}, "   ab"},
        {"left flag pads after", u"%-5s", {s}, "ab   "},
        {"zero flag pads with zeros", u"%05s", {s}, "000ab"},
        {"width counts characters", u"%3s|", {RyValueOf(accented.get())}, "  e\xCC\x81|"},
        {"text longer than the width", u"%1s", {s}, "ab"},
        {"text without a width", u"[%.1s]", {s}, "[ab]"},
        {"missing argument", u"%d", {}, "<218,0,0>"},
        {"percent sign", u"%d%%", {n5}, "5%"},
        {"octal escape", u"\\101", {}, "A"},
        {"octal escape of eights", u"\\18", {}, "\x10"},
        {"unknown escape", u"a\\qb", {}, std::string("a\0b", 3)},
        {"named escapes", u"\\t\\n\\\\\\\"", {}, "\t\n\\\""},
        {"hexadecimal escape", u"\\x41\\x4", {}, "A\x04"},
        {"one hexadecimal digit", u"\\x4g", {}, "\x04g"},
        {"x without digits", u"\\xg", {}, std::string("\0g", 2)},
        {"backslash at the end", u"a\\", {}, "a"},
        {"star width", u"%*d", {RyValueOf(four.get()), RyValueOf(seven.get())}, "   7"},
        {"star precision", u"%.*f", {RyValueOf(two.get()), n5}, "5.00"},
        {"i reads as d", u"%i", {n5}, "5"},
        {"h is sixteen bits", u"%hd", {RyValueOf(big.get())}, "4464"},
        {"l is dropped", u"%ld", {n5}, "5"},
        {"not a number", u"%d", {RyValueOf(word.get())}, "<218,0,0,word>"},
        {"unknown conversion", u"%q", {n5}, "<218,0,0>"},
        {"percent at the end", u"abc%", {}, "<218,0,0>"},
        {"extra arguments ignored", u"x", {n5}, "x"},
        {"units above 255 copied",
         u"\u4E2D%d\u6587",
         {n5},
         "\xE4\xB8\xAD"
         "5\xE6\x96\x87"},
        {"conversion stops at a wide unit", u"%\u4E2D", {n5}, "<218,0,0>"},
        {"width beyond 32 bits", u"%99999999999d", {n5}, "<218,0,0>"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Format(row.format, row.arguments), row.result) << row.name;
}

TEST_F(ExecFormat, NumbersAgreeWithTheCLibrary)
{
    std::mt19937 random(138);
    const char flags[] = "0 #+-";
    const char integers[] = "diouxXc";
    const char reals[] = "efgEG";
    for (int i = 0; i < 4000; i += 1)
    {
        std::string conversion = "%";
        // Up to two flags are drawn, possibly the same one twice. Widths and precisions start at
        // 1, so a zero for either is not covered here.
        for (int j = 0, n = int(random() % 3); j < n; j += 1)
            conversion += flags[random() % 5];
        if (random() % 2) conversion += std::to_string(1 + random() % 20);
        if (random() % 2) conversion += "." + std::to_string(1 + random() % 12);
        bool real = random() % 2 == 0;
        char letter = real ? reals[random() % 5] : integers[random() % 7];
        // C leaves a precision on c undefined, so snprintf could not serve as the reference.
        if (letter == 'c' && conversion.find('.') != std::string::npos) continue;
        conversion += letter;
        char expected[512];
        std::u16string format(conversion.begin(), conversion.end());
        if (real)
        {
            double value = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
            // A quarter of the reals are whole numbers, which brings out the trailing zeros that g
            // drops and the # flag keeps.
            if (random() % 4 == 0) value = double(int(value));
            snprintf(expected, sizeof expected, conversion.c_str(), value);
            // The temporary number lives until the end of the full expression, so the bare
            // reference stays valid throughout the Format call.
            EXPECT_EQ(Format(format, {RyValueOf(Real(value).get())}), expected) << conversion;
        }
        else
        {
            int32_t value = int32_t(random());
            // 32 to 126 are the printable ASCII characters. A null would end the expected C string
            // early, and a byte above 127 would not be UTF-8 by itself.
            if (letter == 'c') value = int32_t(32 + random() % 95);
            snprintf(expected, sizeof expected,
                     (conversion.substr(0, conversion.size() - 1) + (letter == 'i' ? 'd' : letter))
                         .c_str(),
                     value);
            EXPECT_EQ(Format(format, {RyValueOf(Integer(value).get())}), expected) << conversion;
        }
    }
}

class ExecMerge : public ExecTest
{
};

std::string Merge(const char *text)
{
    RyExecContext context;
    RyStringRef result = nullptr;
    S::EvalMerge(context, TestString(text), result);
    if (result == nullptr) return "<failed>";
    RyOwned<RyString> held(result);
    return Utf8(held);
}

TEST_F(ExecMerge, ExpressionBlocks)
{
    struct Row
    {
        const char *name, *text, *merged;
    };
    const Row rows[] = {
        {"expression", "a [[1+1]] b", "a 2 b"},
        {"empty block removed", "a[[]]b", "ab"},
        {"failing block stays", "x [[1 +]] y", "x [[1 +]] y"},
        {"nested brackets", "[[ (2*(3)) ]]", "6"},
        {"two blocks", "[[1]][[2]]", "12"},
        {"unclosed", "[[1+1", "[[1+1"},
        {"one unit", "[", "["},
        {"empty", "", ""},
        {"replacement not scanned again", "[[\"[[1+1]]\"]]", "[[1+1]]"},
        {"empty statements block",
         "a<?"
         "?>b",
         "ab"},
        {"statements that do not parse stay", "a<? this is not a statement ?>b",
         "a<? this is not a statement ?>b"},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(Merge(row.text), row.merged) << row.name;
        EXPECT_EQ(ExecErrorText(), "") << row.name;
    }
}

// The scanner alone, with each block's inner text turned inside out by the harness.
bool Bracketed(void *, RyStringRef inner, bool statements, RyStringRef &r_replacement, bool &)
{
    std::string text = (statements ? "S(" : "E(") + Utf8(inner) + ")";
    // Returning false tells the scanner to leave the block as it stood, so "[[keep]] [[x]]"
    // becomes "[[keep]] E(x)".
    if (Utf8(inner) == "keep") return false;
    return RyStringCreateWithCString(text.c_str(), r_replacement);
}

TEST_F(ExecMerge, ScannerFindsBlocksOnce)
{
    struct Row
    {
        const char *text, *merged;
    };
    // Inner brackets are paired before a block may close: "[[[a]]]" hands over "[a]", while
    // "[[a]]]" closes at the first two and leaves one ] as text. A single ] does not close a
    // block, and an opening or closing mark without its partner is plain text.
    const Row rows[] = {
        {"<?a?>[[b]]", "S(a)E(b)"},
        {"[[a]b]]", "E(a]b)"},
        {"[[[a]]]", "E([a])"},
        {"[[keep]] [[x]]", "[[keep]] E(x)"},
        {"<?a", "<?a"},
        {"x]]", "x]]"},
        {"[[a]]]", "E(a)]"},
    };
    for (const Row &row : rows)
    {
        RyStringRef merged;
        // The assertion also guards the owner below, since merged has no value until MergeWith has
        // succeeded.
        ASSERT_TRUE(S::MergeWith(TestString(row.text), Bracketed, nullptr, merged)) << row.text;
        RyOwned<RyString> held(merged);
        EXPECT_EQ(Utf8(held), row.merged) << row.text;
    }
}

} // namespace
