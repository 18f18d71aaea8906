// Encoding names as scripts write them, and textEncode/textDecode over them.
#include <gtest/gtest.h>

#include <string>

#include "exec/text_encodings.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "testing/test_text.h"

namespace
{

RyStringRef Make(const std::u16string &text)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string));
    return string;
}

TEST(TextEncodings, NameLookup)
{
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
        RyStringEncoding encoding = kRyStringEncodingASCII;
        bool found = RyExecStrings::LookupTextEncoding(name, encoding);
        EXPECT_EQ(found ? int(encoding) : -1, row.encoding) << row.name;
    }
}

TEST(TextEncodings, EncodeAndDecodeRecordTheirErrors)
{
    RyExecErrors->Clear();
    RyExecContext context;
    RyOwned<RyString> utf8(Make(u"utf-8")), latin1(Make(u"Latin1")), text(Make(u"h\u00e9"));
    RyOwned<RyData> bytes;
    RyExecStrings::EvalTextEncode(context, utf8, text, bytes.out());
    ASSERT_TRUE(context.Succeeded());
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(RyDataGetBytePtr(bytes)),
                          RyDataGetLength(bytes)),
              "h\xc3\xa9");
    RyOwned<RyString> back;
    RyExecStrings::EvalTextDecode(context, utf8, bytes, back.out());
    ASSERT_TRUE(context.Succeeded());
    EXPECT_EQ(TextOf(back), u"h\u00e9");

    RyOwned<RyData> none;
    RyExecStrings::EvalTextEncode(context, latin1, text, none.out());
    EXPECT_TRUE(context.HasError());
    RyOwned<RyString> errors;
    ASSERT_TRUE(RyExecErrors->CopyText(errors.out()));
    EXPECT_EQ(Utf8(errors).substr(0, 3), "836");
    RyExecErrors->Clear();
}

} // namespace
