// Cells of sixteen bytes, the size of a number, carved from slabs of 64 KiB. Numbers come and go
// by the million (a list holds each element as a value of its own, so a list of a million numbers
// is a million cells), and the general allocator's bookkeeping for blocks this small costs more
// than the work done with them. A slab hands out its never-used cells in order and takes freed
// ones back into a list of its own; the slab being carved from is the current one, and the others
// with free cells wait in a list for their turn. A slab left with no cell in use goes back to the
// general allocator, except one empty slab kept for the next burst (a spare, or the current one),
// so that memory a burst took is given back when it is over.
//
// Engine values belong to one thread, so no lock is taken. Under the address sanitizer a free cell
// is poisoned, so that a use after its release is still caught.
#include <cstdlib>
#include <sanitizer/asan_interface.h>

#include "foundation/values/error.h"
#include "foundation/values/value_internal.h"

namespace
{

constexpr size_t kSlabSize = size_t(64) * 1024;

struct FreeSmallCell
{
    FreeSmallCell *next;
    uint64_t unused;
};
static_assert(sizeof(FreeSmallCell) == kRySmallCellSize);

struct Slab
{
    // Links in the list of waiting slabs, which a slab is in only when it has free cells and is
    // not the current one.
    Slab *previous;
    Slab *next;
    bool waiting;
    // Cells in use, and the first cell never handed out.
    uint32_t used;
    uint32_t carved;
    FreeSmallCell *free;
};

// The cells begin after the header, at a multiple of the cell size.
constexpr uint32_t kFirstCell = uint32_t((sizeof(Slab) + kRySmallCellSize - 1) / kRySmallCellSize);
constexpr uint32_t kSlabCells = uint32_t(kSlabSize / kRySmallCellSize);

Slab *s_current = nullptr;
Slab *s_waiting = nullptr;
Slab *s_spare = nullptr;
uint32_t s_slab_count = 0;

FreeSmallCell *CellAt(Slab *slab, uint32_t index)
{
    return reinterpret_cast<FreeSmallCell *>(reinterpret_cast<char *>(slab) +
                                             size_t(index) * kRySmallCellSize);
}

// Slabs are aligned to their size, so a cell's slab is its address rounded down.
Slab *SlabOf(void *cell)
{
    return reinterpret_cast<Slab *>(reinterpret_cast<uintptr_t>(cell) & ~uintptr_t(kSlabSize - 1));
}

void Wait(Slab *slab)
{
    slab->waiting = true;
    slab->previous = nullptr;
    slab->next = s_waiting;
    if (s_waiting != nullptr) s_waiting->previous = slab;
    s_waiting = slab;
}

void StopWaiting(Slab *slab)
{
    if (slab->previous != nullptr)
        slab->previous->next = slab->next;
    else
        s_waiting = slab->next;
    if (slab->next != nullptr) slab->next->previous = slab->previous;
    slab->waiting = false;
    slab->previous = slab->next = nullptr;
}

// An empty slab, carved from the start again.
void Reset(Slab *slab)
{
    slab->previous = slab->next = nullptr;
    slab->waiting = false;
    slab->used = 0;
    slab->carved = kFirstCell;
    slab->free = nullptr;
    ASAN_POISON_MEMORY_REGION(CellAt(slab, kFirstCell),
                              size_t(kSlabCells - kFirstCell) * kRySmallCellSize);
}

void Discard(Slab *slab)
{
    ASAN_UNPOISON_MEMORY_REGION(slab, kSlabSize);
    std::free(slab);
    s_slab_count--;
}

// Makes a slab with room current, the full one before it staying out of every list until a cell
// of it is freed.
bool TakeSlab(void)
{
    Slab *slab = s_waiting;
    if (slab != nullptr)
        StopWaiting(slab);
    else if (s_spare != nullptr)
    {
        slab = s_spare;
        s_spare = nullptr;
    }
    else
    {
        slab = static_cast<Slab *>(std::aligned_alloc(kSlabSize, kSlabSize));
        if (slab == nullptr) return RyErrorThrowOutOfMemory();
        s_slab_count++;
        Reset(slab);
    }
    s_current = slab;
    return true;
}

} // namespace

bool RySmallCellAllocate(void *&r_cell)
{
    Slab *slab = s_current;
    if (slab == nullptr || (slab->free == nullptr && slab->carved == kSlabCells))
    {
        if (!TakeSlab()) return false;
        slab = s_current;
    }
    FreeSmallCell *cell = slab->free;
    if (cell != nullptr)
    {
        ASAN_UNPOISON_MEMORY_REGION(cell, kRySmallCellSize);
        slab->free = cell->next;
    }
    else
    {
        cell = CellAt(slab, slab->carved++);
        ASAN_UNPOISON_MEMORY_REGION(cell, kRySmallCellSize);
    }
    slab->used++;
    r_cell = cell;
    return true;
}

void RySmallCellFree(void *cell)
{
    Slab *slab = SlabOf(cell);
    auto *free_cell = static_cast<FreeSmallCell *>(cell);
    free_cell->next = slab->free;
    slab->free = free_cell;
    ASAN_POISON_MEMORY_REGION(cell, kRySmallCellSize);
    slab->used--;
    if (slab == s_current)
    {
        // An empty current slab is the one kept for the next burst.
        if (slab->used == 0 && s_spare != nullptr)
        {
            Discard(s_spare);
            s_spare = nullptr;
        }
        return;
    }
    if (slab->used == 0)
    {
        if (slab->waiting) StopWaiting(slab);
        if (s_spare == nullptr && (s_current == nullptr || s_current->used != 0))
        {
            Reset(slab);
            s_spare = slab;
        }
        else
            Discard(slab);
        return;
    }
    if (!slab->waiting) Wait(slab);
}

uint32_t RySmallCellSlabCount(void)
{
    return s_slab_count;
}

void RySmallCellsFinalize(void)
{
    // A slab with cells still in use holds values someone never released: it stays allocated, out
    // of every list, so that those values stay readable and a leak checker reports the slab.
    if (s_spare != nullptr) Discard(s_spare);
    s_spare = nullptr;
    if (s_current != nullptr && s_current->used == 0) Discard(s_current);
    s_current = nullptr;
    while (s_waiting != nullptr)
        StopWaiting(s_waiting);
}
