// The byte forms of clipboard data between programs, against bytes written out by hand.
#include <gtest/gtest.h>

#include <string>

#include "objects/system/clipboard_transfer.h"

namespace
{

// A literal % must become %25 or the decoder would take it for an escape; # and ? are escaped
// because, left bare, they end the path on the way back.
TEST(ClipboardTransferTest, PathsEncodeAsFileURIsEndedByCRLF)
{
    EXPECT_EQ(RyClipboardEncodeFileList("/srv/a b\n/srv/é"),
              "file:///srv/a%20b\r\nfile:///srv/%C3%A9\r\n");
    // Relative and empty entries name no file; CR LF between paths is one line end.
    EXPECT_EQ(RyClipboardEncodeFileList("rel\n\n/x%#?\r\n/y"),
              "file:///x%25%23%3F\r\nfile:///y\r\n");
}

TEST(ClipboardTransferTest, AURIListDecodesToTheFilesOfThisMachine)
{
    struct Row
    {
        const char *name;
        std::string list;
        const char *paths;
    };
    // A refused entry is dropped on its own and its neighbours stay. Hosts are compared whole and
    // without regard to case, so LocalHost passes and localhostx does not. The decoded paths are
    // joined by line feeds, so a path holding an escaped one, as in /m%0A, would blur where it
    // ends.
    const Row rows[] = {
        {"two files", "file:///srv/a%20b\r\nfile:///srv/%C3%A9\r\n", "/srv/a b\n/srv/é"},
        {"comments", "# copied\r\nfile:///a\r\n", "/a"},
        {"other schemes", "http://host/x\r\nsmb://h/s\r\nFILE:///b", "/b"},
        {"hosts",
         "file://other/c\r\nfile://localhost/d\r\nfile://LocalHost/e\r\nfile://localhostx/f",
         "/d\n/e"},
        {"one slash", "file:/g", "/g"},
        {"bare line feeds and empty lines", "\r\n\nfile:///h\n\nfile:///i", "/h\n/i"},
        {"malformed escapes", "file:///j%2\r\nfile:///k%zz\r\nfile:///l%", ""},
        {"control characters", "file:///m%0A\r\nfile:///n%00\r\nfile:///o%7F\r\nfile:///p\tq", ""},
        {"queries and fragments end the path", "file:///r?x=1\r\nfile:///s#top", "/r\n/s"},
        {"no path", "file://\r\nfile:\r\nfile://localhost", ""},
        {"bytes that are no UTF-8 stay", "file:///%FF", "/\xFF"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RyClipboardDecodeFileList(row.list), row.paths) << row.name;
}

TEST(ClipboardTransferTest, EightBitTextIsLatin1AndOnlyForTextThatFits)
{
    std::string latin1;
    ASSERT_TRUE(RyClipboardLatin1FromUTF8("Größe", latin1));
    EXPECT_EQ(latin1, "\x47\x72\xF6\xDF\x65");
    EXPECT_EQ(RyClipboardUTF8FromLatin1(latin1), "\x47\x72\xC3\xB6\xC3\x9F\x65");
    // € and U+1F600 are well formed but above 0xFF; the others are a lead byte cut short, a lead
    // byte with no continuation after it, and a lone continuation byte.
    for (const char *refused : {"5 €", "\xC3", "\xC3(", "\x80", "\xF0\x9F\x98\x80"})
        EXPECT_FALSE(RyClipboardLatin1FromUTF8(refused, latin1)) << refused;
    // The ends of the two-byte range that fits: C2 80 is 2*64+0 = 0x80 and C3 BF is 3*64+63 =
    // 0xFF.
    ASSERT_TRUE(RyClipboardLatin1FromUTF8("\xC2\x80\xC3\xBF", latin1));
    EXPECT_EQ(latin1, "\x80\xFF");
}

TEST(ClipboardTransferTest, IllFormedUTF8GivesOneReplacementAByte)
{
    struct Row
    {
        std::string bytes;
        const char *text;
    };
    // C0 AF is an overlong form, ED A0 80 encodes the surrogate U+D800, and F4 90 80 80 is
    // U+110000, just past the last code point. The replacements go by bytes, not by sequence:
    // these give two, three and four.
    const Row rows[] = {
        {"ok é", "ok é"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(RyClipboardSanitizeUTF8(row.bytes), row.text) << row.bytes;
        // Only text that needs no replacing counts as well-formed.
        EXPECT_EQ(RyClipboardIsWellFormedUTF8(row.bytes), row.bytes == row.text) << row.bytes;
    }
}

TEST(ClipboardTransferTest, KnownTypesTravelUnderTheirTargets)
{
    EXPECT_STREQ(RyClipboardKnownTypeTarget(kRyClipboardTypeUTF8Text), "UTF8_STRING");
    EXPECT_STREQ(RyClipboardKnownTypeTarget(kRyClipboardTypeNativeText), "STRING");
    EXPECT_STREQ(RyClipboardKnownTypeTarget(kRyClipboardTypeFileList), "text/uri-list");
    EXPECT_STREQ(RyClipboardKnownTypeTarget(kRyClipboardTypeDIB),
                 RyClipboardKnownTypeTarget(kRyClipboardTypeDIBV5));
    // Null answers both for named types that have no target and for a number such as 1000, so a
    // caller has to test for it before using the string.
    for (uint32_t none : {uint32_t(kRyClipboardTypeUTF16Text), uint32_t(kRyClipboardTypeFileURL),
                          19u, 20u, 21u, 1000u})
        EXPECT_EQ(RyClipboardKnownTypeTarget(none), nullptr) << none;
}

} // namespace
