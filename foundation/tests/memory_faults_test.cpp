// The host's fault switch reaches the allocator's large blocks: the nth of them fails with the
// out-of-memory error, as a real shortage would, while small blocks are never counted.
#include <cstddef>

#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "platform/host/host_faults.h"
#include "test_support.h"

namespace
{

constexpr size_t kLarge = size_t(1) << 20;

bool Allocate(size_t size, void *&r_block)
{
    return RyMemoryAllocate(size, r_block);
}

bool New(size_t size, void *&r_block)
{
    return RyMemoryNew(size, r_block);
}

bool Grow(size_t size, void *&r_block)
{
    void *small;
    if (!RyMemoryAllocate(16, small)) return false;
    if (RyMemoryReallocate(small, size, r_block)) return true;
    RyMemoryDeallocate(small);
    return false;
}

} // namespace

TEST(MemoryFaults, TheSwitchFailsTheNthLargeBlockWithTheOutOfMemoryError)
{
    struct Row
    {
        const char *name;
        bool (*make)(size_t, void *&);
    };
    const Row rows[] = {{"allocate", Allocate}, {"new", New}, {"reallocate", Grow}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        HostFaultArm(kHostFaultAllocate, 2, kHostErrorOutOfMemory);
        void *small = nullptr, *first = nullptr, *second = nullptr;
        EXPECT_TRUE(row.make(64, small));
        EXPECT_TRUE(row.make(kLarge, first));
        EXPECT_FALSE(row.make(kLarge, second));
        EXPECT_TRUE(HostFaultHasFired());
        EXPECT_EQ(HostFaultGetCallCount(kHostFaultAllocate), 2u);
        HostFaultReset();
        RyErrorRef error = nullptr;
        ASSERT_TRUE(RyErrorCatch(error));
        RyOwned<RyError> caught(error);
        EXPECT_EQ(RyValueGetTypeInfo(RyValueOf(error)), kRyOutOfMemoryErrorTypeInfo);
        RyMemoryDeallocate(small);
        RyMemoryDeallocate(first);
    }
}
