#include "platform/host/host_memory.h"

#include <cerrno>
#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>

namespace
{

// The size of the pages the kernel backs anonymous memory with when asked, on this machine's
// architecture.
constexpr uintptr_t kHugePageSize = uintptr_t(2) << 20;

} // namespace

void HostMemoryPreferHugePages(void *block, size_t size)
{
    if (block == nullptr || size < kHostMemoryHugePageThreshold) return;
    uintptr_t start =
        (reinterpret_cast<uintptr_t>(block) + kHugePageSize - 1) & ~(kHugePageSize - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~(kHugePageSize - 1);
    if (end <= start) return;
    // The advice is optional: a kernel without huge pages refuses it and nothing changes, so the
    // caller's last error is kept as it was.
    int saved = errno;
    (void)madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
    errno = saved;
}

void HostMemoryFixMappingThreshold(void)
{
    // Advice too: an allocator that does not take it keeps its own rule.
    (void)mallopt(M_MMAP_THRESHOLD, int(kHostMemoryHugePageThreshold));
    (void)mallopt(M_TRIM_THRESHOLD, int(kHostMemoryKeptFreeSpace));
}
