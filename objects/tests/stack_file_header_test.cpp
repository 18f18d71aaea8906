// Version tags, rounding and the legacy header byte for byte.
#include <gtest/gtest.h>

#include <cstring>

#include "objects/io/stack_file_format.h"
#include "objects/tests/stream_bytes.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "testing/test_text.h"

namespace
{

// Checks the stack file header both ways: version numbers to header bytes, and header bytes back
// to a version, a status and a message in the result. Reading is driven by tables of rows, each
// given to RyReadStackFileHeader through a ReadHandle. The result is shared by the whole process,
// so it is cleared before each row, or one row's message could be taken for the next one's.
// ResultText turns a result that is not a string into empty text, which is how a row says that no
// message is expected.
std::u16string ResultText()
{
    RyValueRef value = RyTheResult->GetValueRef();
    if (RyValueGetTypeCode(value) != kRyValueTypeCodeString) return u"";
    return TextOf(RyValueAs<RyString>(value));
}

struct TagRow
{
    const char *name;
    const char *tag;
    bool valid;
    uint32_t version;
};

TEST(StackFileHeaderTest, VersionTags)
{
    // Each of the four characters is a digit worth 0 to 61, weighted by thousands, hundreds, tens
    // and ones: A000 is 10 * 1000 = 10000, and 000z is 61.
    const TagRow rows[] = {
        {"current", "VURA8100", true, 8100},
        {"upper-case A is ten", "VURAA000", true, 10000},
        {"lower-case z is 61", "VURA000z", true, 61},
        {"a character outside 0-9, A-Z, a-z", "VURA81-0", false, 0},
        {"another signature", "VURB8100", false, 0},
    };
    for (const TagRow &row : rows)
    {
        uint32_t version = 0;
        EXPECT_EQ(RyParseVersionTag(row.tag, version), row.valid) << row.name;
        if (row.valid)
        {
            EXPECT_EQ(version, row.version) << row.name;
        }
    }
}

TEST(StackFileHeaderTest, RoundingToTheFormatsWritten)
{
    // Each boundary is tried on the version itself and on the one below it: 5500 stays, 5499 drops
    // to 2700. Below 2700 nothing is rounded.
    const std::pair<uint32_t, uint32_t> rows[] = {
        {9000, 8100}, {8100, 8100}, {8099, 8000}, {8000, 8000}, {7999, 7000}, {7000, 7000},
        {6999, 5500}, {5500, 5500}, {5499, 2700}, {2700, 2700}, {2699, 2699}, {2400, 2400},
    };
    for (const auto &[version, format] : rows)
        EXPECT_EQ(RyRoundFileVersion(version), format) << version;
}

TEST(StackFileHeaderTest, TheLegacyHeaderByteForByte)
{
    const char *bytes = nullptr;
    uint32_t length = 0;
    RyVersionHeader(2400, bytes, length);
    ASSERT_EQ(length, 255u);
    std::string header(bytes, length);
    // Five lines, the fourth ended by a form feed as well, then zero bytes up to 255.
    std::string text = "#!/bin/sh\n# Quorvant 2.4 stack\n# The following is not ASCII text,\n"
                       "# so now would be a good time to q out of more\f\nexec ry $0 \"$@\"\n";
    // Checks the literal above, not the header: 130 bytes of text and 125 zero bytes make up the
    // 255.
    EXPECT_EQ(text.size(), 130u);
    EXPECT_EQ(header.substr(0, 130), text);
    EXPECT_EQ(header.substr(130), std::string(125, '\0'));
    // 7500 is rounded down to 7000 before the tag is made.
    RyVersionHeader(7500, bytes, length);
    EXPECT_EQ(std::string(bytes, length), "VURA7000");
}

// The expected version counts only where the status is normal.
struct HeaderRow
{
    const char *name;
    std::string bytes;
    RyIOStatus status;
    uint32_t version;
    const char16_t *result;
};

std::string Legacy(const std::string &text)
{
    std::string header = text;
    // Zero bytes fill the header up to 255, as in a written one; longer text would be cut there.
    header.resize(255, '\0');
    return header;
}

TEST(StackFileHeaderTest, ReadingTheHeader)
{
    const char *tag = nullptr;
    uint32_t length = 0;
    RyVersionHeader(2400, tag, length);
    // In the row "digits past the header", 243 spaces and the 12 characters of the marker fill all
    // 255 bytes, so the digits would start just past the end.
    const HeaderRow rows[] = {
        {"tag", "VURA5500", kRyIOStatusNormal, 5500, u""},
        {"legacy", std::string(tag, length), kRyIOStatusNormal, 2400, u""},
        {"line end changed to CR LF", Legacy("#!/bin/sh\r\n# Quorvant 2.4 stack\r\n"),
         kRyIOStatusError, 0, u"stack was corrupted by a non-binary file transfer"},
        // The marker at offset 0 has no line before it; at offset 1 the character before
        // is not a line feed.
        {"marker at the start", Legacy("# Quorvant 2.4 stack\n"), kRyIOStatusError, 0,
         u"stack was corrupted by a non-binary file transfer"},
        {"marker at offset 1", Legacy("x# Quorvant 2.4 stack\n"), kRyIOStatusError, 0,
         u"stack was corrupted by a non-binary file transfer"},
        {"digits that are not digits", Legacy("\n# Quorvant x.y stack\n"), kRyIOStatusError, 0,
         u""},
        {"digits past the header", std::string(243, ' ') + "\n# Quorvant ", kRyIOStatusError, 0,
         u""},
        {"no marker", Legacy("#!/bin/sh\n"), kRyIOStatusError, 0, u""},
        {"too short", "VUR", kRyIOStatusError, 0, u""},
    };
    for (const HeaderRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyStackFileSetResult(nullptr);
        // The handle keeps its own copy of the bytes, so a temporary string may be passed as well.
        ReadHandle handle(row.bytes);
        uint32_t version = 0;
        EXPECT_EQ(RyReadStackFileHeader(handle, version), row.status);
        if (row.status == kRyIOStatusNormal)
        {
            EXPECT_EQ(version, row.version);
        }
        EXPECT_EQ(ResultText(), std::u16string(row.result));
    }
}

// A tag names the version of the body's layout, below 2700 too, as a legacy header naming
// that version does.
TEST(StackFileHeaderTest, ATagBelowTheFirstTaggedFormatNamesItsVersion)
{
    // 2699 and 2700 lie on either side of the first tagged format. The result column is not
    // compared here.
    const HeaderRow rows[] = {
        {"1200", "VURA1200", kRyIOStatusNormal, 1200, u""},
        {"2699", "VURA2699", kRyIOStatusNormal, 2699, u""},
        {"lower-case z is 61", "VURA000z", kRyIOStatusNormal, 61, u""},
        {"2700", "VURA2700", kRyIOStatusNormal, 2700, u""},
    };
    for (const HeaderRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyStackFileSetResult(nullptr);
        // Padded to the legacy header's length: a tag is read from its own 8 bytes whatever
        // follows.
        ReadHandle handle(Legacy(row.bytes));
        uint32_t version = 0;
        EXPECT_EQ(RyReadStackFileHeader(handle, version), row.status);
        EXPECT_EQ(version, row.version);
    }
}

} // namespace
