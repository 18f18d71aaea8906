// Numbers live in slabs of small cells: many at once keep their own values whatever the order
// they come and go in, and the slabs a burst of numbers took go back once the burst is over.
#include <set>
#include <vector>

#include "foundation/values/number_internal.h"
#include "test_support.h"

namespace
{

// More numbers than several slabs hold.
constexpr int kMany = 20000;

std::vector<RyOwned<RyNumber>> MakeNumbers(int first, int count)
{
    std::vector<RyOwned<RyNumber>> numbers;
    for (int i = 0; i < count; i++)
    {
        RyOwned<RyNumber> number;
        EXPECT_TRUE(RyNumberCreateWithInteger(first + i, number.out()));
        numbers.push_back(std::move(number));
    }
    return numbers;
}

TEST(NumberCells, NumbersMadeWhileOthersGoKeepTheirOwnCellsAndValues)
{
    std::vector<RyOwned<RyNumber>> numbers = MakeNumbers(0, kMany);
    // Every other one goes, and as many new ones take the freed cells.
    for (int i = 1; i < kMany; i += 2)
        numbers[size_t(i)].reset();
    std::vector<RyOwned<RyNumber>> later = MakeNumbers(kMany, kMany / 2);
    std::set<RyNumberRef> cells;
    for (int i = 0; i < kMany; i += 2)
    {
        EXPECT_EQ(RyNumberFetchAsInteger(numbers[size_t(i)]), i);
        cells.insert(numbers[size_t(i)].get());
    }
    for (int i = 0; i < kMany / 2; i++)
    {
        EXPECT_EQ(RyNumberFetchAsInteger(later[size_t(i)]), kMany + i);
        cells.insert(later[size_t(i)].get());
    }
    EXPECT_EQ(cells.size(), size_t(kMany));
}

// Cells come back from the value pool and from the slabs holding what a real left in them: a
// number made there is what it was made as, equal to and hashed as one made fresh.
TEST(NumberCells, ANumberMadeWhereARealWasIsWhatItIsMadeAs)
{
    // More than the pool keeps, so that freed slab cells are taken again too.
    constexpr int kCount = 100;
    {
        std::vector<RyOwned<RyNumber>> reals;
        for (int i = 0; i < kCount; i++)
        {
            RyOwned<RyNumber> number;
            ASSERT_TRUE(RyNumberCreateWithReal(-1.5e300 - i, number.out()));
            reals.push_back(std::move(number));
        }
    }
    std::vector<RyOwned<RyNumber>> integers = MakeNumbers(-kCount / 2, kCount);
    for (int i = 0; i < kCount; i++)
    {
        RyNumberRef number = integers[size_t(i)];
        RyOwned<RyNumber> fresh_real;
        ASSERT_TRUE(RyNumberCreateWithReal(double(i - kCount / 2), fresh_real.out()));
        EXPECT_TRUE(RyNumberIsInteger(number)) << i;
        EXPECT_EQ(RyNumberFetchAsInteger(number), i - kCount / 2);
        EXPECT_EQ(RyNumberFetchAsReal(number), double(i - kCount / 2));
        EXPECT_TRUE(RyValueIsEqualTo(RyValueOf(number), RyValueOf(fresh_real.get())));
        EXPECT_EQ(RyValueHash(RyValueOf(number)), RyValueHash(RyValueOf(fresh_real.get())));
        EXPECT_EQ(RyValueGetRetainCount(RyValueOf(number)), 1u);
    }
}

TEST(NumberCells, SlabsOfABurstGoBackOnceItsNumbersAreReleased)
{
    uint32_t before = RySmallCellSlabCount();
    {
        std::vector<RyOwned<RyNumber>> numbers = MakeNumbers(0, kMany);
        // A slab of 64 KiB holds fewer than 4,096 cells.
        EXPECT_GE(RySmallCellSlabCount(), uint32_t(kMany / 4096 + 1));
    }
    // One empty slab is kept for the next burst, and the cells the value pool keeps for reuse
    // (the first released) may hold one more.
    EXPECT_LE(RySmallCellSlabCount(), before + 2);
    // The next burst runs in the slabs it finds and those it takes again, and gives them back.
    {
        std::vector<RyOwned<RyNumber>> numbers = MakeNumbers(0, kMany);
        for (int i = kMany - 1; i >= 0; i--)
            numbers[size_t(i)].reset();
    }
    EXPECT_LE(RySmallCellSlabCount(), before + 2);
}

} // namespace
