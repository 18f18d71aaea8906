// The character and code-unit modules called directly: chunks of clusters and of code units,
// searches around positions, membership, codes and reversal.
#include <gtest/gtest.h>

#include <string>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/text/char_module.h"

namespace
{

RyOwned<RyString> Make(const std::u16string &units)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithChars(units.data(), uint32_t(units.size()), string));
    return RyOwned<RyString>(string);
}

std::u16string Units(RyStringRef string)
{
    std::u16string units;
    for (uint32_t i = 0; i < RyStringGetLength(string); i++)
        units += RyStringGetCharAtIndex(string, i);
    return units;
}

TEST(CharModuleTest, ChunksOfCharactersAndCodeUnits)
{
    RyStringRef target = Make(u"abcd").take();
    ASSERT_TRUE(RyCharExecDeleteCharRangeOf(2, 3, target));
    EXPECT_EQ(Units(target), u"ad");
    RyValueRelease(target);
    target = Make(u"abcd").take();
    ASSERT_TRUE(RyCharStoreCharOf(Make(u"xyz"), 2, target));
    EXPECT_EQ(Units(target), u"axyzcd");
    EXPECT_FALSE(RyCharStoreCharOf(Make(u"xyz"), 0, target));
    RyErrorReset();
    EXPECT_EQ(Units(target), u"axyzcd");
    RyValueRelease(target);

    RyOwned<RyString> accented = Make(u"e\u0301x");
    uint32_t count = 0;
    ASSERT_TRUE(RyCharEvalNumberOfCharsIn(accented, count));
    EXPECT_EQ(count, 2u);
    ASSERT_TRUE(RyCodeunitEvalNumberOfCodeunitsIn(accented, count));
    EXPECT_EQ(count, 3u);
    RyOwned<RyString> part;
    ASSERT_TRUE(RyCodeunitFetchCodeunitOf(2, accented, part.out()));
    EXPECT_EQ(Units(part), u"\u0301");
    ASSERT_TRUE(RyCharFetchCharOf(1, accented, part.out()));
    EXPECT_EQ(Units(part), u"e\u0301");
    ASSERT_TRUE(RyCharFetchLastCharOf(accented, part.out()));
    EXPECT_EQ(Units(part), u"x");
    EXPECT_FALSE(RyCharFetchCharOf(-3, accented, part.out()));
    RyErrorReset();
}

TEST(CharModuleTest, SearchesAroundPositions)
{
    struct Row
    {
        const char *name;
        const char16_t *target;
        int kind; // 0 whole, 1 after, 2 before
        int32_t position;
        uint32_t offset;
    } rows[] = {
        {"after char 2", u"abcb", 1, 2, 4},
        {"before char 4", u"abcb", 2, 4, 2},
        {"after char 0 is the whole", u"abcb", 1, 0, 2},
        {"before the end", u"abcb", 2, 5, 4},
        {"in clusters", u"e\u0301bcb", 1, 2, 4},
        {"before in clusters", u"e\u0301bcb", 2, 4, 2},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        uint32_t offset = 99;
        RyOwned<RyString> needle = Make(u"b"), target = Make(row.target);
        ASSERT_TRUE(
            row.kind == 1
                ? RyCharEvalOffsetOfCharsAfter(false, needle, row.position, target, offset)
                : RyCharEvalOffsetOfCharsBefore(false, needle, row.position, target, offset));
        EXPECT_EQ(offset, row.offset);
    }
    uint32_t offset = 99;
    EXPECT_FALSE(RyCharEvalOffsetOfCharsBefore(false, Make(u"b"), 0, Make(u"abcb"), offset));
    RyErrorReset();
    EXPECT_FALSE(
        RyCodeunitEvalOffsetOfCodeunitsBefore(false, Make(u"b"), 0, Make(u"abcb"), offset));
    RyErrorReset();
    ASSERT_TRUE(RyCharEvalOffsetOfChars(false, Make(u""), Make(u"abcb"), offset));
    EXPECT_EQ(offset, 0u);
    ASSERT_TRUE(RyCodeunitEvalOffsetOfCodeunits(true, Make(u"b"), Make(u"abcb"), offset));
    EXPECT_EQ(offset, 4u);
}

TEST(CharModuleTest, CodesMembershipAndReversal)
{
    uint32_t code = 0;
    ASSERT_TRUE(RyStringEvalCodeOfChar(Make(u"\xD83D\xDE00"), code));
    EXPECT_EQ(code, 128512u);
    EXPECT_FALSE(RyStringEvalCodeOfChar(Make(u"ab"), code));
    RyErrorReset();
    RyOwned<RyString> character;
    ASSERT_TRUE(RyStringEvalCharWithCode(128512, character.out()));
    EXPECT_EQ(Units(character), u"\xD83D\xDE00");
    EXPECT_FALSE(RyStringEvalCharWithCode(0x110000, character.out()));
    RyErrorReset();

    bool among = false;
    ASSERT_TRUE(RyCharEvalIsAmongTheCharsOf(Make(u"e\u0301"), Make(u"ae\u0301"), among));
    EXPECT_TRUE(among);
    ASSERT_TRUE(RyCharEvalIsAmongTheCharsOf(Make(u"e"), Make(u"ae\u0301"), among));
    EXPECT_FALSE(among);
    EXPECT_FALSE(RyCharEvalIsAmongTheCharsOf(Make(u"ab"), Make(u"ab"), among));
    RyErrorReset();

    RyStringRef target = Make(u"ab").take();
    ASSERT_TRUE(RyStringExecReverseCharsOf(target));
    EXPECT_EQ(Units(target), u"ba");
    RyValueRelease(target);
}

TEST(CharModuleTest, RepeatStepsOverClusters)
{
    RyOwned<RyString> target = Make(u"e\u0301b");
    std::u16string seen;
    uint32_t iterator = 0, steps = 0;
    RyStringRef character = nullptr;
    while (RyCharRepeatForEachChar(iterator, character, target))
    {
        seen += Units(character) + u"|";
        RyValueRelease(character);
        character = nullptr;
        steps++;
    }
    EXPECT_EQ(steps, 2u);
    EXPECT_EQ(seen, u"e\u0301|b|");
    iterator = 0;
    EXPECT_FALSE(RyCharRepeatForEachChar(iterator, character, Make(u"")));
}

} // namespace
