/*
 * Checks how option numbers become collator flags, how those flags change the order of two
 * strings, and that sort keys compared as bytes give the same order as the collator itself.
 * Collate covers the call that takes a locale and flags each time, while the sort key test makes
 * one collator, uses it for all pairs and destroys it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/text/locale.h"
#include "foundation/text/unicode.h"
#include "foundation/values/memory.h"

namespace
{

TEST(UnicodeCollation, FlagsForOptions)
{
    // The table is not a plain sum of option bits: option 1 adds 16 to the 15 of option 0, but
    // option 3 gives 18 where 3 and 16 would make 19.
    const uint32_t flags[] = {15, 31, 3, 18};
    for (uint32_t option = 0; option < 4; option++)
        EXPECT_EQ(RyUnicodeCollatorFlagsForOptions(option), flags[option]) << option;
}

int32_t Collate(uint32_t flags, const std::u16string &left, const std::u16string &right)
{
    return RyUnicodeCollate(kRyDefaultLocale, flags, left.data(), uint32_t(left.size()),
                            right.data(), uint32_t(right.size()));
}

TEST(UnicodeCollation, FlagsSetTheCollator)
{
    // Strengths 1 to 3 show in the rows: 1 ignores the accent, 2 sees the accent but not case, 3
    // sees case as well. Without the numeric flag "a10" sorts before "a9" because '1' is below
    // '9'; with it 10 is above 9.
    struct Row
    {
        uint32_t flags;
        std::u16string left;
        std::u16string right;
        int32_t order;
    } rows[] = {
        {15, u"a", u"b", -1},
        {15, u"b", u"a", 1},
        {15, u"\u00E9", u"e\u0301", 0},
        {3, u"a", u"A", -1},
        {2, u"a", u"A", 0},
        {1, u"\u00E9", u"e", 0},
        {2, u"\u00E9", u"e", 1},
        {3, u"a10", u"a9", -1},
        {3 | kRyUnicodeCollateNumeric, u"a10", u"a9", 1},
        {3, u"a-b", u"ab", -1},
        {3 | kRyUnicodeCollateShifted, u"a-b", u"ab", 0},
        {0, u"apple", u"Banana", -1},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Collate(row.flags, row.left, row.right), row.order)
            << row.flags << " row " << &row - rows;
}

TEST(UnicodeCollation, SortKeysCompareInCollationOrder)
{
    RyUnicodeCollatorRef collator;
    ASSERT_TRUE(RyUnicodeCreateCollator(kRyDefaultLocale, 3, collator));
    const std::u16string words[] = {u"apple", u"\u00C4rger", u"Arger", u"zebra", u"", u"Zebra"};
    // Both orders of each pair are tried, and each word against itself, where the keys must be
    // equal. The empty word must yield a key too.
    for (const std::u16string &left : words)
        for (const std::u16string &right : words)
        {
            uint8_t *left_key, *right_key;
            uint32_t left_length, right_length;
            ASSERT_TRUE(RyUnicodeCollatorCreateSortKey(collator, left.data(), uint32_t(left.size()),
                                                       left_key, left_length));
            ASSERT_TRUE(RyUnicodeCollatorCreateSortKey(
                collator, right.data(), uint32_t(right.size()), right_key, right_length));
            int bytes = std::memcmp(left_key, right_key, std::min(left_length, right_length));
            // When the shorter key is a prefix of the longer one, the shorter sorts first.
            if (bytes == 0) bytes = int(left_length) - int(right_length);
            int32_t order = RyUnicodeCollateWithCollator(
                collator, left.data(), uint32_t(left.size()), right.data(), uint32_t(right.size()));
            // memcmp promises only a sign, so the result is reduced to -1, 0 or 1 before it is
            // compared.
            EXPECT_EQ((bytes > 0) - (bytes < 0), order);
            // The keys belong to the caller and are freed on each turn, while the collator lives
            // on.
            RyMemoryDeallocate(left_key);
            RyMemoryDeallocate(right_key);
        }
    RyUnicodeDestroyCollator(collator);

    uint8_t *key;
    uint32_t length;
    ASSERT_TRUE(RyUnicodeCreateSortKey(nullptr, 15, u"abc", 3, key, length));
    EXPECT_EQ(key[length - 1], 0) << "a sort key ends with its terminating zero byte";
    RyMemoryDeallocate(key);
}

} // namespace
