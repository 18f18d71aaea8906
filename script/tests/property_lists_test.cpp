// Delimited list text of property values: empty pieces, trailing delimiters, pieces that are not
// numbers or points, and text that reads back as it was stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/values/memory.h"
#include "script/property_lists.h"
#include "script/tests/exec_test_support.h"

namespace
{

std::vector<std::string> StringsOf(const char *text, char delimiter, bool &r_parsed)
{
    uint32_t count = 0;
    RyStringRef *elements = nullptr;
    std::vector<std::string> result;
    r_parsed = RyPropertyParseStringList(TestString(text), delimiter, count, elements);
    if (!r_parsed) return result;
    for (uint32_t i = 0; i < count; i++)
        result.push_back(Utf8(elements[i]));
    RyPropertyFreeStringList(elements, count);
    return result;
}

} // namespace

TEST(PropertyLists, StringListsKeepEveryPiece)
{
    struct Row
    {
        const char *what;
        const char *text;
        char delimiter;
        std::vector<std::string> elements;
    };
    const Row rows[] = {
        {"a trailing line feed", "a\nb\n", '\n', {"a", "b", ""}},
        {"an empty piece inside", "a,,b", ',', {"a", "", "b"}},
        {"the empty text", "", '\n', {}},
        {"a lone delimiter", ",", ',', {"", ""}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        bool parsed;
        EXPECT_EQ(StringsOf(row.text, row.delimiter, parsed), row.elements);
        EXPECT_TRUE(parsed);
    }
}

TEST(PropertyLists, ItemsOfStringsReadBackAsStored)
{
    uint32_t count = 0;
    RyStringRef *elements = nullptr;
    ASSERT_TRUE(RyPropertyParseStringList(TestString("x,,y z,"), ',', count, elements));
    RyOwned<RyString> text;
    ASSERT_TRUE(RyPropertyFormatStringList(elements, count, ',', text.out()));
    RyPropertyFreeStringList(elements, count);
    EXPECT_EQ(Utf8(text), "x,,y z,");
}

TEST(PropertyLists, NumberLists)
{
    struct Row
    {
        const char *what;
        const char *text;
        bool parsed;
        std::vector<uint32_t> elements;
    };
    const Row rows[] = {
        {"a trailing line feed gives nothing more", "1\n2\n", true, {1, 2}},
        {"an empty piece is zero", "1\n\n3", true, {1, 0, 3}},
        {"the largest unsigned number", "4294967295", true, {4294967295u}},
        {"a piece that is not a number", "1\nx", false, {}},
        {"a negative number", "-1", false, {}},
        {"beyond 32 bits", "4294967296", false, {}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        uint32_t count = 0;
        uint32_t *elements = nullptr;
        ASSERT_EQ(RyPropertyParseUIntList(TestString(row.text), '\n', count, elements), row.parsed);
        if (!row.parsed) continue;
        EXPECT_EQ(std::vector<uint32_t>(elements, elements + count), row.elements);
        RyMemoryDeleteArray(elements);
    }

    const uint32_t numbers[] = {7, 0, 42};
    RyOwned<RyString> text;
    ASSERT_TRUE(RyPropertyFormatUIntList(numbers, 3, ',', text.out()));
    EXPECT_EQ(Utf8(text), "7,0,42");
    // Reals read as numbers read elsewhere: trailing zeros cut, six decimals at most.
    const double reals[] = {1.5, -2, 0.1234567};
    ASSERT_TRUE(RyPropertyFormatRealList(reals, 3, '\n', text.out()));
    EXPECT_EQ(Utf8(text), "1.5\n-2\n0.123457");
    ASSERT_TRUE(RyPropertyFormatUIntList(numbers, 0, ',', text.out()));
    EXPECT_EQ(Utf8(text), "");
}

TEST(PropertyLists, PointLists)
{
    struct Row
    {
        const char *what;
        const char *text;
        bool loose;
        bool parsed;
        std::vector<std::pair<int, int>> points;
    };
    const Row rows[] = {
        {"two points", "1,2\n3,4\n", false, true, {{1, 2}, {3, 4}}},
        {"an empty piece is the separator",
         "1,2\n\n3,4",
         false,
         true,
         {{1, 2}, {-32768, -32768}, {3, 4}}},
        {"a piece that is not a point", "1,2\nx", false, false, {}},
        {"loosely, a piece that is not a point is the separator",
         "1,2\nx\n5",
         true,
         true,
         {{1, 2}, {-32768, -32768}, {-32768, -32768}}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        uint32_t count = 0;
        RyPoint *elements = nullptr;
        ASSERT_EQ(RyPropertyParsePointList(TestString(row.text), '\n', row.loose, count, elements),
                  row.parsed);
        if (!row.parsed) continue;
        std::vector<std::pair<int, int>> points;
        for (uint32_t i = 0; i < count; i++)
            points.emplace_back(elements[i].x, elements[i].y);
        RyMemoryDeleteArray(elements);
        EXPECT_EQ(points, row.points);
    }

    const RyPoint points[] = {{1, 2}, kRyPropertySeparatorPoint, {-3, 4}};
    RyOwned<RyString> text;
    ASSERT_TRUE(RyPropertyFormatPointList(points, 3, '\n', text.out()));
    EXPECT_EQ(Utf8(text), "1,2\n\n-3,4");
}
