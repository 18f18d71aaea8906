// Huge-page advice is advice only: whatever the system makes of it, a block keeps what was
// written into it and the caller's last error is left alone.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/host/host_memory.h"

TEST(HostMemory, AdviceKeepsTheBlockAndTheLastError)
{
    struct Row
    {
        const char *name;
        size_t size;
        size_t offset;
    };
    const Row rows[] = {
        {"below the threshold", kHostMemoryHugePageThreshold / 2, 0},
        {"large, not page aligned", 3 * kHostMemoryHugePageThreshold, 24},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> storage(row.size + row.offset);
        uint8_t *block = storage.data() + row.offset;
        for (size_t i = 0; i < row.size; i++)
            block[i] = uint8_t(i * 31 + 7);
        errno = EINTR;
        HostMemoryPreferHugePages(block, row.size);
        EXPECT_EQ(errno, EINTR);
        size_t changed = 0;
        for (size_t i = 0; i < row.size; i++)
            changed += block[i] != uint8_t(i * 31 + 7) ? 1 : 0;
        EXPECT_EQ(changed, 0u);
    }
    HostMemoryPreferHugePages(nullptr, kHostMemoryHugePageThreshold);
}
