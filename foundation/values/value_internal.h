// What the value core shares with the kind implementations and the start-up sequence: the
// layout of the value header, allocation, and the uniquing table.
#pragma once

#include "foundation/values/value.h"

// Every value begins with these two words. The top four bits of the flags hold the type code,
// bit 27 marks a member of the uniquing table (except for names, which keep hash bits there),
// and the low bits belong to the kind.
struct RyValue
{
    uint32_t references;
    uint32_t flags;
};

constexpr uint32_t kRyValueTypeCodeShift = 28;
constexpr uint32_t kRyValueFlagUniqued = 0x08000000;
constexpr uint32_t kRyValueKindFlagsMask = 0x07FFFFFF;

inline uint32_t RyValueTypeCodeOf(const RyValue *value)
{
    return value->flags >> kRyValueTypeCodeShift;
}

// Operations of the kind implementations.
RY_API [[nodiscard]] bool RyValueAllocate(RyValueTypeCode code, size_t size, RyValueRef &r_value);
RY_API void RyValueDestroy(RyValueRef value);
// A number's cell, its header set and its payload left for the caller to write whole.
[[nodiscard]] bool RyValueAllocateNumber(RyValueRef &r_value);

// Allocation that yields the kind's record.
template <typename T> [[nodiscard]] inline bool RyValueAllocate(RyValueTypeCode code, T *&r_value)
{
    RyValueRef t_value;
    if (!RyValueAllocate(code, sizeof(T), t_value)) return false;
    r_value = static_cast<T *>(t_value);
    return true;
}

// The uniquing table behind RyValueInter.
bool RyUniqueTableGrow(uint32_t extra);
void RyUniqueTableRemove(RyValueRef value);
uint32_t RyUniqueTableGetCapacity(void);
uint32_t RyUniqueTableGetCount(void);
void RyUniqueTableFinalize(void);

// The pool of free cells for the codes 0 to 7.
uint32_t RyValuePoolGetCount(RyValueTypeCode code);

// Cells of a number's size from slabs of their own (small_cells.cpp): numbers take their cells
// there, and a slab whose cells are all free again goes back, but one kept for the next.
constexpr size_t kRySmallCellSize = 16;
[[nodiscard]] bool RySmallCellAllocate(void *&r_cell);
void RySmallCellFree(void *cell);
RY_API uint32_t RySmallCellSlabCount(void);
void RySmallCellsFinalize(void);

bool RyValueInitialize(void);
void RyValueFinalize(void);
