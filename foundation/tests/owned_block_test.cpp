#include <cstring>
#include <utility>

#include "foundation/values/owned_block.h"
#include "test_support.h"

namespace
{

// A record with a destroy function of its own, counting what the holders free.
struct Tally
{
    int destroyed = 0;
};

void DestroyTally(Tally *tally)
{
    if (tally != nullptr) tally->destroyed++;
}

using HeldTally = RyOwnedBlock<Tally, DestroyTally>;

} // namespace

TEST(OwnedBlock, EveryWayOutDestroysWhatIsHeldOnce)
{
    Tally first, second;
    {
        HeldTally held(&first);
        EXPECT_EQ(held.get(), &first);
    }
    EXPECT_EQ(first.destroyed, 1);

    HeldTally slot(&first);
    // Filling the slot again frees what it held first.
    slot.out() = &second;
    EXPECT_EQ(first.destroyed, 2);
    HeldTally moved(std::move(slot));
    EXPECT_EQ(slot.get(), nullptr);
    EXPECT_EQ(second.destroyed, 0);
    moved.reset(&first);
    EXPECT_EQ(second.destroyed, 1);
    HeldTally assigned;
    assigned = std::move(moved);
    EXPECT_EQ(moved.get(), nullptr);
    EXPECT_EQ(first.destroyed, 2);
    assigned.reset();
    EXPECT_EQ(first.destroyed, 3);
    EXPECT_EQ(second.destroyed, 1);
}

TEST(OwnedBlock, TakeHandsTheBlockOverUnfreed)
{
    Tally tally;
    HeldTally held(&tally);
    Tally *taken = held.take();
    EXPECT_EQ(taken, &tally);
    EXPECT_EQ(held.get(), nullptr);
    held.reset();
    EXPECT_EQ(tally.destroyed, 0);
}

TEST(OwnedBuffer, HoldsAnAllocatorBlockFilledThroughOut)
{
    RyOwnedBuffer<char> buffer;
    ASSERT_TRUE(RyMemoryAllocateUnits(6, buffer.out()));
    std::memcpy(buffer, "hello", 6);
    EXPECT_STREQ(buffer.get(), "hello");
    EXPECT_EQ(buffer[1], 'e');
    // A second fill frees the first block; the sanitizer sees a leak or a double free otherwise.
    ASSERT_TRUE(RyMemoryAllocateUnits(4, buffer.out()));
    std::memcpy(buffer, "bye", 4);
    EXPECT_STREQ(buffer.get(), "bye");
    char *kept = buffer.take();
    EXPECT_EQ(buffer.get(), nullptr);
    RyMemoryDeallocate(kept);
}
