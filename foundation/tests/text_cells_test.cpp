// Names and string records live in slabs of medium cells beside the numbers' small ones: texts and
// names made while others go keep their own cells and texts, a name the table drops takes its
// cell with it, and the slabs a burst of keys took go back once the burst is over.
#include <set>
#include <string>
#include <vector>

#include "foundation/values/name.h"
#include "foundation/values/value_internal.h"
#include "test_support.h"

namespace
{

// More keys than several slabs of each size hold.
constexpr int kMany = 20000;

std::string KeyText(int i)
{
    return "cell key " + std::to_string(i);
}

RyOwned<RyName> MakeName(int i)
{
    std::string text = KeyText(i);
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text.data(), uint32_t(text.size()), name.out()));
    return name;
}

std::vector<RyOwned<RyName>> MakeNames(int first, int count)
{
    std::vector<RyOwned<RyName>> names;
    for (int i = 0; i < count; i++)
        names.push_back(MakeName(first + i));
    return names;
}

TEST(TextCells, NamesAndStringsMadeWhileOthersGoKeepTheirOwnCellsAndTexts)
{
    std::vector<RyOwned<RyName>> names = MakeNames(0, kMany);
    std::vector<RyOwned<RyString>> strings;
    for (int i = 0; i < kMany; i++)
        strings.push_back(MakeNative(KeyText(i)));
    // Every other one of each goes, and as many new ones take the freed cells.
    for (int i = 1; i < kMany; i += 2)
    {
        names[size_t(i)].reset();
        strings[size_t(i)].reset();
    }
    std::vector<RyOwned<RyName>> later = MakeNames(kMany, kMany / 2);
    std::set<const void *> cells;
    for (int i = 0; i < kMany; i += 2)
    {
        EXPECT_EQ(NativeTextOf(RyNameGetString(names[size_t(i)])), KeyText(i));
        EXPECT_EQ(NativeTextOf(strings[size_t(i)]), KeyText(i));
        cells.insert(names[size_t(i)].get());
        cells.insert(strings[size_t(i)].get());
    }
    for (int i = 0; i < kMany / 2; i++)
    {
        EXPECT_EQ(NativeTextOf(RyNameGetString(later[size_t(i)])), KeyText(kMany + i));
        cells.insert(later[size_t(i)].get());
    }
    EXPECT_EQ(cells.size(), size_t(kMany) + size_t(kMany / 2));
    // A released name leaves the table: making its text again makes a name that reads it.
    for (int i = 1; i < kMany; i += 2)
        EXPECT_EQ(NativeTextOf(RyNameGetString(MakeName(i))), KeyText(i));
}

TEST(TextCells, SlabsOfABurstOfKeysGoBackOnceTheyAreReleased)
{
    uint32_t before = RySmallCellSlabCount();
    {
        std::vector<RyOwned<RyName>> names = MakeNames(0, kMany);
        // A slab of 64 KiB holds fewer than 2,048 medium cells; each name holds a string too.
        EXPECT_GE(RySmallCellSlabCount(), uint32_t(2 * kMany / 2048));
    }
    // One empty slab of the size is kept for the next burst, and the cells the value pool keeps
    // for reuse (the first released) may hold one more.
    EXPECT_LE(RySmallCellSlabCount(), before + 2);
    {
        std::vector<RyOwned<RyName>> names = MakeNames(0, kMany);
        for (int i = kMany - 1; i >= 0; i--)
            names[size_t(i)].reset();
    }
    EXPECT_LE(RySmallCellSlabCount(), before + 2);
}

} // namespace
