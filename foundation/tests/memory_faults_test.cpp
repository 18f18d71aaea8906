// The host's fault switch reaches the memory functions: the Nth large block asked for fails as
// a real shortage would, with the out-of-memory error and the outputs untouched, while small
// blocks are never counted.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/value.h"
#include "platform/host/host_faults.h"

namespace
{

constexpr size_t kLarge = kHostFaultLargeAllocation;

// Whether the pending error is the out-of-memory error; it is dropped.
bool OutOfMemoryIsPending()
{
    RyErrorRef error = nullptr;
    if (!RyErrorCatch(error)) return false;
    bool out_of_memory = RyValueGetTypeInfo(RyValueOf(error)) == kRyOutOfMemoryErrorTypeInfo;
    RyValueRelease(error);
    return out_of_memory;
}

TEST(MemoryFaults, TheNthLargeBlockFailsAsTheSwitchSays)
{
    struct Row
    {
        const char *name;
        // Asks for a block of the size; the block is freed again.
        std::function<bool(size_t size, void *&r_block)> request;
    };
    const Row rows[] = {
        {"allocate", [](size_t size, void *&r_block) { return RyMemoryAllocate(size, r_block); }},
        {"new", [](size_t size, void *&r_block) { return RyMemoryNew(size, r_block); }},
        {"new array",
         [](size_t size, void *&r_block) { return RyMemoryNewArray(size / 4, 4, r_block); }},
        {"reallocate",
         [](size_t size, void *&r_block) { return RyMemoryReallocate(nullptr, size, r_block); }},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        HostFaultArm(kHostFaultAllocate, 2, kHostErrorOutOfMemory);
        void *small = nullptr, *first = nullptr, *untouched = &small, *third = nullptr;
        ASSERT_TRUE(row.request(kLarge - 1, small));
        ASSERT_TRUE(row.request(kLarge, first));
        void *second = untouched;
        EXPECT_FALSE(row.request(kLarge, second));
        EXPECT_EQ(second, untouched);
        EXPECT_TRUE(OutOfMemoryIsPending());
        EXPECT_TRUE(row.request(kLarge * 4, third));
        EXPECT_TRUE(HostFaultHasFired());
        EXPECT_EQ(HostFaultGetCallCount(kHostFaultAllocate), 3u);
        HostFaultReset();
        RyMemoryDeallocate(small);
        RyMemoryDeallocate(first);
        RyMemoryDeallocate(third);
    }
}

} // namespace
