// The charsets of the utility library: their names, their Windows numbers, the charset of a
// character, and text converted to and from Unicode, which goes through the system services'
// converter.
#include <gtest/gtest.h>

#include <string>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/utilities/utilities.h"
#include "testing/test_text.h"

namespace
{

// Checks fixed pairs in the charset lookups, then takes a short text from UTF-8 to UTF-16 and on
// to charset 0. Str builds the owned strings that the name lookups take. In the conversion the
// output of one step is the input of the next, so a failed step ends the test.
RyOwned<RyString> Str(const std::string &utf8)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithBytes(utf8.data(), uint32_t(utf8.size()), kRyStringEncodingUTF8,
                                        false, string.out()));
    return string;
}

TEST(Charsets, NamesAndWindowsNumbers)
{
    EXPECT_EQ(RyCharsetFromString(Str("SimpleChinese")), 13u);
    EXPECT_EQ(RyCharsetFromString(Str("w")), 17u);
    // An unknown name gives 0, which is also the number of "ansi", so the result alone does not
    // tell the two apart.
    EXPECT_EQ(RyCharsetFromString(Str("klingon")), 0u);
    EXPECT_EQ(Utf8(RyNameGetString(RyCharsetToName(0))), "ansi");
    EXPECT_EQ(Utf8(RyNameGetString(RyCharsetToName(17))), "unicode");
    EXPECT_EQ(RyCharsetFromWindowsCharset(179), 5u);
    EXPECT_EQ(RyCharsetToWindowsCharset(6), 177u);
    EXPECT_EQ(RyCharsetToWindowsCharset(99), 0u);
    EXPECT_EQ(RyCharsetOfChar(u'A'), 0u);
    EXPECT_EQ(RyCharsetOfChar(u'\x0410'), 7u);
    EXPECT_EQ(RyCharsetOfChar(u'\xAC00'), 4u);
    EXPECT_EQ(RyCharsetOfChar(u'\x4E00'), 2u);

    RyOwned<RyData> utf8, units, back;
    // The literal is split because "\xAC" directly followed by "a" would be read as one longer hex
    // escape.
    ASSERT_TRUE(RyDataCreateWithBytes("\xE2\x82\xAC"
                                      "a",
                                      4, utf8.out()));
    ASSERT_TRUE(RyConvertToUnicode(utf8, kRyCharsetUTF8, units.out()));
    // Two UTF-16 units, the euro sign and the letter, at two bytes each.
    ASSERT_EQ(RyDataGetLength(units), 4u);
    ASSERT_TRUE(RyConvertFromUnicode(units, 0, back.out()));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(RyDataGetBytePtr(back)), 2), "\x80"
                                                                                      "a");
}

} // namespace
