/*
 * Wraps the C heap so that a refused request becomes a pending error and a false answer. Array
 * requests first pass an overflow check on count times element size, then go through the plain
 * block functions, where the fault switch is consulted before the heap. Results are written only
 * on success, so a caller's variables keep their old values after a failure.
 */
#include "foundation/values/memory.h"

#include <cstdlib>
#include <cstring>

#include "foundation/values/error.h"
#include "platform/host/host_faults.h"

namespace
{

// A request for nothing still yields a block, so that a null block always means failure.
size_t NonZero(size_t size)
{
    return size == 0 ? 4 : size;
}

bool CheckedProduct(size_t count, size_t element_size, size_t &r_product)
{
    // Dividing first avoids a product that wraps: a wrapped size would yield a block far smaller
    // than the caller's count. The zero test guards the division.
    if (element_size != 0 && count > SIZE_MAX / element_size) return false;
    r_product = count * element_size;
    return true;
}

// Whether the fault switch fails this request; only large blocks are counted, as the host
// counts its own.
bool FaultRefuses(size_t size)
{
    return size >= kHostFaultLargeAllocation && HostFaultHit(kHostFaultAllocate);
}

} // namespace

bool RyMemoryAllocate(size_t size, void *&r_block)
{
    if (FaultRefuses(size)) return RyErrorThrowOutOfMemory();
    void *block = std::malloc(NonZero(size));
    if (block == nullptr) return RyErrorThrowOutOfMemory();
    r_block = block;
    return true;
}

bool RyMemoryAllocateCopy(const void *source, size_t size, void *&r_block)
{
    void *block;
    if (!RyMemoryAllocate(size, block)) return false;
    // An empty copy never reads source, which may then be null.
    if (size != 0) std::memcpy(block, source, size);
    r_block = block;
    return true;
}

bool RyMemoryReallocate(void *block, size_t new_size, void *&r_block)
{
    if (FaultRefuses(new_size)) return RyErrorThrowOutOfMemory();
    // A failed realloc leaves the old block allocated, so the caller still owns it. A size of zero
    // is raised first because realloc with zero may free the block and answer null.
    void *resized = std::realloc(block, NonZero(new_size));
    if (resized == nullptr) return RyErrorThrowOutOfMemory();
    r_block = resized;
    return true;
}

void RyMemoryDeallocate(void *block)
{
    std::free(block);
}

bool RyMemoryNew(size_t size, void *&r_block)
{
    if (FaultRefuses(size)) return RyErrorThrowOutOfMemory();
    // The block comes back zeroed, unlike that of RyMemoryAllocate.
    void *block = std::calloc(1, NonZero(size));
    if (block == nullptr) return RyErrorThrowOutOfMemory();
    r_block = block;
    return true;
}

void RyMemoryDelete(void *block)
{
    std::free(block);
}

void RyMemoryClearSecure(void *block, size_t size)
{
    // A volatile walk, so that clearing a secret about to be freed is not optimised away.
    volatile auto *bytes = static_cast<volatile uint8_t *>(block);
    for (size_t i = 0; i < size; i++)
        bytes[i] = 0;
}

bool RyMemoryNewArray(size_t count, size_t element_size, void *&r_block)
{
    size_t size;
    if (!CheckedProduct(count, element_size, size)) return RyErrorThrowOutOfMemory();
    return RyMemoryNew(size, r_block);
}

bool RyMemoryNewArrayWithCount(size_t count, size_t element_size, void *&r_block, size_t &r_count)
{
    if (!RyMemoryNewArray(count, element_size, r_block)) return false;
    r_count = count;
    return true;
}

bool RyMemoryResizeArray(size_t new_count, size_t element_size, void *&x_block, size_t &x_count)
{
    size_t size;
    if (!CheckedProduct(new_count, element_size, size)) return RyErrorThrowOutOfMemory();
    void *block;
    if (!RyMemoryReallocate(x_block, size, block)) return false;
    // Only the grown tail is cleared: going from 4 to 6 elements of 8 bytes zeroes 16 bytes from
    // offset 32. This relies on x_count still holding the true old count.
    if (new_count > x_count)
        std::memset(static_cast<uint8_t *>(block) + x_count * element_size, 0,
                    (new_count - x_count) * element_size);
    // Block and count change together, after the last step that can fail, so they always describe
    // the same array.
    x_block = block;
    x_count = new_count;
    return true;
}

void RyMemoryDeleteArray(void *block)
{
    std::free(block);
}

bool RyMemoryNewUInt32Array(size_t count, uint32_t *&r_block)
{
    void *block;
    if (!RyMemoryNewArray(count, sizeof(uint32_t), block)) return false;
    r_block = static_cast<uint32_t *>(block);
    return true;
}

bool RyMemoryReallocateTo(void *block, size_t new_size, void *&r_block)
{
    void *resized;
    if (!RyMemoryReallocate(block, new_size, resized)) return false;
    r_block = resized;
    return true;
}
