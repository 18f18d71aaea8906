/*
 * Checks the UTF-16 encoder and decoder against each other and against fixed rows. The decoder
 * takes the units, their count and an index that it moves past what it read, so calling it until
 * the index reaches the count walks a whole string. Surrogates without a partner come out as their
 * own value instead of failing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/strings/utf16.h"

namespace
{

struct DecodeRow
{
    const char *name;
    std::u16string units;
    std::vector<uint32_t> codepoints;
};

const DecodeRow kDecodeRows[] = {
    {"letter", u"a", {'a'}},
    {"last unit of the first plane", u"\uFFFF", {0xFFFF}},
    {"first pair", u"\U00010000", {0x10000}},
    {"last pair", u"\U0010FFFF", {0x10FFFF}},
    {"lone high surrogate at the end", {u'a', char16_t(0xD800)}, {'a', 0xD800}},
    {"high surrogate before a letter", {char16_t(0xDBFF), u'b'}, {0xDBFF, 'b'}},
    {"lone low surrogate", {char16_t(0xDC00), u'c'}, {0xDC00, 'c'}},
    {"low surrogate before a high one", {char16_t(0xDFFF), char16_t(0xD800)}, {0xDFFF, 0xD800}},
    {"two pairs", u"\U0001D11E\U0001F600", {0x1D11E, 0x1F600}},
};

TEST(Utf16, DecodesPairsAndLetsLoneSurrogatesStandForThemselves)
{
    for (const DecodeRow &row : kDecodeRows)
    {
        SCOPED_TRACE(row.name);
        std::vector<uint32_t> codepoints;
        // The loop has no step of its own: RyUtf16Decode advances i by one unit, or by two for a
        // pair.
        for (uint32_t i = 0; i < row.units.size();)
            codepoints.push_back(RyUtf16Decode(row.units.data(), uint32_t(row.units.size()), i));
        EXPECT_EQ(codepoints, row.codepoints);
    }
}

// Every scalar value goes to units and back unchanged, in as many units as it needs.
TEST(Utf16, EveryScalarValueRoundTrips)
{
    for (uint32_t codepoint = 0; codepoint <= 0x10FFFF; codepoint++)
    {
        // Surrogates are code points but not scalar values, so the round trip leaves them out.
        if (RyUtf16IsSurrogate(codepoint)) continue;
        char16_t units[2];
        uint32_t count = RyUtf16Encode(codepoint, units);
        // For example 0xFFFF takes one unit, while 0x10000 takes the pair 0xD800 0xDC00.
        ASSERT_EQ(count, codepoint >= 0x10000 ? 2u : 1u) << codepoint;
        if (count == 2)
        {
            ASSERT_TRUE(RyUtf16IsHighSurrogate(units[0])) << codepoint;
            ASSERT_TRUE(RyUtf16IsLowSurrogate(units[1])) << codepoint;
        }
        uint32_t index = 0;
        ASSERT_EQ(RyUtf16Decode(units, count, index), codepoint);
        ASSERT_EQ(index, count);
    }
}

} // namespace
