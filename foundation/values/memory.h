// Memory blocks. Every failure leaves the out-of-memory error pending and answers false.
#pragma once

#include "foundation/api.h"

// Offers raw blocks, zeroed blocks and arrays, with typed templates that compute the byte size and
// cast the result. The Allocate and Reallocate forms leave new bytes uninitialised, while the New
// forms and the tail grown by RyMemoryResizeArray are zeroed. The caller owns each block and frees
// it with one of the three release functions.
RY_API [[nodiscard]] bool RyMemoryAllocate(size_t size, void *&r_block);
RY_API [[nodiscard]] bool RyMemoryAllocateCopy(const void *source, size_t size, void *&r_block);
// On success the old pointer must no longer be used, since the block may have moved; on failure it
// stays valid.
RY_API [[nodiscard]] bool RyMemoryReallocate(void *block, size_t new_size, void *&r_block);
RY_API void RyMemoryDeallocate(void *block);
RY_API [[nodiscard]] bool RyMemoryNew(size_t size, void *&r_block);
RY_API void RyMemoryDelete(void *block);
RY_API void RyMemoryClearSecure(void *block, size_t size);
RY_API [[nodiscard]] bool RyMemoryNewArray(size_t count, size_t element_size, void *&r_block);
RY_API [[nodiscard]] bool RyMemoryNewArrayWithCount(size_t count, size_t element_size,
                                                    void *&r_block, size_t &r_count);
RY_API [[nodiscard]] bool RyMemoryResizeArray(size_t new_count, size_t element_size, void *&x_block,
                                              size_t &x_count);
RY_API void RyMemoryDeleteArray(void *block);
RY_API [[nodiscard]] bool RyMemoryNewUInt32Array(size_t count, uint32_t *&r_block);
RY_API [[nodiscard]] bool RyMemoryReallocateTo(void *block, size_t new_size, void *&r_block);

// Typed conveniences for the foundation's own C++ code.
template <typename T> [[nodiscard]] inline bool RyMemoryNew(T *&r_block)
{
    void *t_block;
    if (!RyMemoryNew(sizeof(T), t_block)) return false;
    // No constructor runs, so T must be a type for which zeroed bytes are a valid start.
    r_block = static_cast<T *>(t_block);
    return true;
}

template <typename T> [[nodiscard]] inline bool RyMemoryNewArray(size_t count, T *&r_block)
{
    void *t_block;
    if (!RyMemoryNewArray(count, sizeof(T), t_block)) return false;
    r_block = static_cast<T *>(t_block);
    return true;
}

template <typename T> [[nodiscard]] inline bool RyMemoryAllocateUnits(size_t count, T *&r_block)
{
    // An overflowing size is pinned to SIZE_MAX, a request the heap cannot meet, so it ends in the
    // usual out-of-memory error. With a 64-bit size_t, 2^61 + 1 units of 8 bytes would otherwise
    // wrap to just 8 bytes.
    if (count > SIZE_MAX / sizeof(T))
        count = SIZE_MAX;
    else
        count *= sizeof(T);
    void *t_block;
    if (!RyMemoryAllocate(count, t_block)) return false;
    r_block = static_cast<T *>(t_block);
    return true;
}

template <typename T>
[[nodiscard]] inline bool RyMemoryReallocateUnits(T *block, size_t count, T *&r_block)
{
    // Pinned as in RyMemoryAllocateUnits; the failure leaves the old block with the caller.
    if (count > SIZE_MAX / sizeof(T))
        count = SIZE_MAX;
    else
        count *= sizeof(T);
    void *t_block;
    if (!RyMemoryReallocate(block, count, t_block)) return false;
    r_block = static_cast<T *>(t_block);
    return true;
}
