// Encoding names as scripts write them, and textEncode/textDecode over them.
#include <gtest/gtest.h>

#include <string>

#include "exec/text/text_encodings.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "testing/test_text.h"

namespace
{

// The caller owns the string that comes back; the tests here put it straight into an RyOwned,
// which releases it.
RyStringRef Make(const std::u16string &text)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string));
    return string;
}

TEST(TextEncodings, NameLookup)
{
    // An encoding of -1 means the name must not be found. Case and separators do not count, so
    // "utf_8" and "UTF-8" are the same name. A zero is skipped where a number follows letters
    // directly, as in "UTF08", but not after a separator, as in "ISO-8859-01". In the non-ASCII
    // row the escape takes exactly four digits, so the text is "utf", e acute and "8".
    const struct
    {
        const char *name;
        std::u16string text;
        int encoding;
    } rows[] = {
        {"UTF-8", u"UTF-8", kRyStringEncodingUTF8},
        {"underscore", u"utf_8", kRyStringEncodingUTF8},
        {"leading zero", u"UTF08", kRyStringEncodingUTF8},
        {"ISO-8859-1", u"ISO-8859-1", kRyStringEncodingISO8859_1},
        {"zero after a separator", u"ISO-8859-01", -1},
        {"Windows", u"Windows", -1},
        {"Latin1", u"Latin1", -1},
        {"cp1252 is native", u"CP-1252", kRyStringEncodingNative},
        {"Mac Roman", u"Mac Roman", kRyStringEncodingMacRoman},
        {"UTF-16 big-endian", u"UTF-16BE", kRyStringEncodingUTF16BE},
        {"UTF-32 in host order", u"utf32", kRyStringEncodingUTF32},
        {"non-ASCII is dropped", u"utf\u00e98", kRyStringEncodingUTF8},
        {"too long", u"utf8utf8utf8", -1},
        {"empty", u"", -1},
    };
    for (const auto &row : rows)
    {
        RyOwned<RyString> name(Make(row.text));
        // No row expects ASCII, so a lookup that answers true without setting the encoding is
        // caught.
        RyStringEncoding encoding = kRyStringEncodingASCII;
        bool found = RyExecStrings::LookupTextEncoding(name, encoding);
        EXPECT_EQ(found ? int(encoding) : -1, row.encoding) << row.name;
    }
}

TEST(TextEncodings, EncodeAndDecodeRecordTheirErrors)
{
    RyExecErrors->Clear();
    RyExecContext context;
    // Latin1 is a name the lookup refuses, as the table above shows, which makes it the failing
    // case further down.
    RyOwned<RyString> utf8(Make(u"utf-8")), latin1(Make(u"Latin1")), text(Make(u"h\u00e9"));
    RyOwned<RyData> bytes;
    RyExecStrings::EvalTextEncode(context, utf8, text, bytes.out());
    ASSERT_TRUE(context.Succeeded());
    // The data carries a length and no terminator, so the string is built from both. U+00E9
    // becomes two bytes in UTF-8: its upper bits 00011 give C3 and its lower six, 101001, give A9.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(RyDataGetBytePtr(bytes)),
                          RyDataGetLength(bytes)),
              "h\xc3\xa9");
    RyOwned<RyString> back;
    RyExecStrings::EvalTextDecode(context, utf8, bytes, back.out());
    ASSERT_TRUE(context.Succeeded());
    EXPECT_EQ(TextOf(back), u"h\u00e9");

    RyOwned<RyData> none;
    // The same context serves all three calls, so the failing one has to come last: the earlier
    // checks need it to be free of errors.
    RyExecStrings::EvalTextEncode(context, latin1, text, none.out());
    EXPECT_TRUE(context.HasError());
    RyOwned<RyString> errors;
    ASSERT_TRUE(RyExecErrors->CopyText(errors.out()));
    // The error text goes on after the code, so just the first three characters are compared.
    EXPECT_EQ(Utf8(errors).substr(0, 3), "836");
    RyExecErrors->Clear();
}

// Bytes either decode whole or record 834 and give no text: the foundation's decoders would
// drop what they cannot read. The UTF-8 rows agree with Python's strict decoder.
TEST(TextEncodings, DecodeRefusesBytesThatAreNotText)
{
    // Rows with zero bytes give their length, as a plain literal would end at the first zero. The
    // stray continuation row is split in two because "b" is a hexadecimal digit and would be taken
    // into the escape before it. As an example of the surrogate rows, D834 followed by DD1E would
    // join in UTF-16 text as U+1D11E and encode back as one four-byte unit instead of the two that
    // were read, so the pair is refused.
    const struct
    {
        const char *name;
        const char16_t *encoding;
        std::string bytes;
        bool decodes;
    } rows[] = {
        {"UTF-8 e acute", u"UTF-8", "h\xc3\xa9", true},
        {"UTF-8 four bytes", u"utf8", "\xf0\x9d\x84\x9e", true},
        {"UTF-8 last code point", u"utf8", "\xf4\x8f\xbf\xbf", true},
        {"UTF-8 stray continuation", u"utf8",
         "a\x80"
         "b",
         false},
        {"UTF-8 cut short", u"utf8", "a\xe4\xb8", false},
        {"UTF-8 overlong slash", u"utf8", "\xc0\xaf", false},
        {"UTF-8 overlong three bytes", u"utf8", "\xe0\x80\xaf", false},
        {"UTF-8 surrogate", u"utf8", "\xed\xa0\x80", false},
        {"UTF-8 past U+10FFFF", u"utf8", "\xf4\x90\x80\x80", false},
        {"UTF-8 invalid lead", u"utf8", "\xff", false},
        {"ASCII seven bits", u"ascii", "abc", true},
        {"ASCII high byte", u"ascii", "ab\xe9", false},
        {"UTF-16 even", u"UTF-16LE", std::string("a\0b\0", 4), true},
        {"UTF-16 odd length", u"UTF-16LE", std::string("a\0b", 3), false},
        {"UTF-32 in range", u"UTF-32BE", std::string("\0\x10\xff\xff", 4), true},
        {"UTF-32 past U+10FFFF", u"UTF-32BE", std::string("\0\x11\0\0", 4), false},
        {"UTF-32 odd length", u"UTF-32LE", std::string("a\0\0\0b", 5), false},
        // Text that decodes must encode back: a high surrogate stands for itself only last.
        {"UTF-32 high surrogate last", u"UTF-32LE", std::string("a\0\0\0\x34\xd8\0\0", 8), true},
        {"UTF-32 high surrogate before a letter", u"UTF-32LE",
         std::string("\x34\xd8\0\0a\0\0\0", 8), false},
        {"UTF-32 high surrogate before a low one", u"UTF-32BE",
         std::string("\0\0\xd8\x34\0\0\xdd\x1e", 8), false},
        {"UTF-32 lone low surrogate", u"UTF-32BE", std::string("\0\0\xdc\0", 4), true},
        {"native every byte", u"native", "\x81\x8d\xff", true},
        {"Mac Roman has no decoder", u"macroman", "abc", false},
    };
    for (const auto &row : rows)
    {
        // Errors gather in a global list and the context remembers a failure, so both start fresh
        // for each row; otherwise one refused row would spoil those after it.
        RyExecErrors->Clear();
        RyExecContext context;
        RyOwned<RyString> encoding(Make(row.encoding)), text;
        RyOwned<RyData> bytes;
        ASSERT_TRUE(RyDataCreateWithBytes(reinterpret_cast<const uint8_t *>(row.bytes.data()),
                                          uint32_t(row.bytes.size()), bytes.out()));
        RyExecStrings::EvalTextDecode(context, encoding, bytes, text.out());
        EXPECT_EQ(context.Succeeded(), row.decodes) << row.name;
        // A refusal must leave the result null, not an empty or shortened text that a caller could
        // take for the contents.
        EXPECT_EQ(text.get() != nullptr, row.decodes) << row.name;
        if (!row.decodes)
        {
            RyOwned<RyString> errors;
            ASSERT_TRUE(RyExecErrors->CopyText(errors.out()));
            EXPECT_EQ(Utf8(errors).substr(0, 3), "834") << row.name;
        }
    }
    RyExecErrors->Clear();
}

// No bytes are the empty text in every encoding a script can name, Mac Roman included though it
// decodes nothing else here, and the empty text encodes back to no bytes.
TEST(TextEncodings, NoBytesAndTheEmptyTextRoundTripInEveryNamedEncoding)
{
    // The loop runs over the table of names itself, so an encoding added there is tested without a
    // change here.
    for (const auto &row : RyExecStrings::kTextEncodingNames)
    {
        RyExecErrors->Clear();
        RyExecContext context;
        RyOwned<RyString> name, text;
        RyOwned<RyData> none, encoded;
        ASSERT_TRUE(RyStringCreateWithCString(row.name, name.out()));
        // A null pointer is passed along with a length of zero, so this also relies on empty data
        // needing no buffer.
        ASSERT_TRUE(RyDataCreateWithBytes(nullptr, 0, none.out()));
        RyExecStrings::EvalTextDecode(context, name, none, text.out());
        ASSERT_TRUE(context.Succeeded()) << row.name;
        EXPECT_EQ(RyStringGetLength(text), 0u) << row.name;
        RyExecStrings::EvalTextEncode(context, name, text, encoded.out());
        ASSERT_TRUE(context.Succeeded()) << row.name;
        // No bytes must still be a data value of length zero. The null check comes first and ends
        // the test, because the length is read from that value next.
        ASSERT_NE(encoded.get(), nullptr) << row.name;
        EXPECT_EQ(RyDataGetLength(encoded), 0u) << row.name;
    }
    RyExecErrors->Clear();
}

} // namespace
