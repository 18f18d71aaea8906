// Cells of sixteen bytes (a number) and of thirty-two (a name, a string's record), each size
// carved from slabs of 64 KiB of its own. Numbers come and go by the million (a list holds each
// element as a value of its own, so a list of a million numbers is a million cells), and so do
// the texts and names a loop makes as keys; the general allocator's bookkeeping for blocks this
// small costs more than the work done with them. A slab hands out its never-used cells in order
// and takes freed ones back into a list of its own; the slab being carved from is its size's
// current one, and the others with free cells wait in a list for their turn. A slab left with no
// cell in use goes back to the general allocator, except one empty slab of each size kept for the
// next burst (a spare, or the current one), so that memory a burst took is given back when it is
// over.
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
};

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

// The slabs of one cell size; the cells begin after the header, at a multiple of the cell size.
struct SlabClass
{
    size_t cell_size;
    uint32_t first_cell;
    uint32_t slab_cells;
    Slab *current;
    Slab *waiting;
    Slab *spare;
};

constexpr SlabClass ClassOf(size_t cell_size)
{
    return {cell_size,
            uint32_t((sizeof(Slab) + cell_size - 1) / cell_size),
            uint32_t(kSlabSize / cell_size),
            nullptr,
            nullptr,
            nullptr};
}

SlabClass s_classes[kRySmallCellSizeCount] = {ClassOf(kRySmallCellSize),
                                              ClassOf(kRyMediumCellSize)};
uint32_t s_slab_count = 0;

SlabClass &ClassFor(RySmallCellSize size)
{
    return s_classes[size];
}

FreeSmallCell *CellAt(const SlabClass &cells, Slab *slab, uint32_t index)
{
    return reinterpret_cast<FreeSmallCell *>(reinterpret_cast<char *>(slab) +
                                             size_t(index) * cells.cell_size);
}

// Slabs are aligned to their size, so a cell's slab is its address rounded down.
Slab *SlabOf(void *cell)
{
    return reinterpret_cast<Slab *>(reinterpret_cast<uintptr_t>(cell) & ~uintptr_t(kSlabSize - 1));
}

void Wait(SlabClass &cells, Slab *slab)
{
    slab->waiting = true;
    slab->previous = nullptr;
    slab->next = cells.waiting;
    if (cells.waiting != nullptr) cells.waiting->previous = slab;
    cells.waiting = slab;
}

void StopWaiting(SlabClass &cells, Slab *slab)
{
    if (slab->previous != nullptr)
        slab->previous->next = slab->next;
    else
        cells.waiting = slab->next;
    if (slab->next != nullptr) slab->next->previous = slab->previous;
    slab->waiting = false;
    slab->previous = slab->next = nullptr;
}

// An empty slab, carved from the start again.
void Reset(const SlabClass &cells, Slab *slab)
{
    slab->previous = slab->next = nullptr;
    slab->waiting = false;
    slab->used = 0;
    slab->carved = cells.first_cell;
    slab->free = nullptr;
    ASAN_POISON_MEMORY_REGION(CellAt(cells, slab, cells.first_cell),
                              size_t(cells.slab_cells - cells.first_cell) * cells.cell_size);
}

void Discard(Slab *slab)
{
    ASAN_UNPOISON_MEMORY_REGION(slab, kSlabSize);
    std::free(slab);
    s_slab_count--;
}

// Makes a slab with room current, the full one before it staying out of every list until a cell
// of it is freed.
bool TakeSlab(SlabClass &cells)
{
    Slab *slab = cells.waiting;
    if (slab != nullptr)
        StopWaiting(cells, slab);
    else if (cells.spare != nullptr)
    {
        slab = cells.spare;
        cells.spare = nullptr;
    }
    else
    {
        slab = static_cast<Slab *>(std::aligned_alloc(kSlabSize, kSlabSize));
        if (slab == nullptr) return RyErrorThrowOutOfMemory();
        s_slab_count++;
        Reset(cells, slab);
    }
    cells.current = slab;
    return true;
}

} // namespace

bool RySmallCellAllocate(RySmallCellSize size, void *&r_cell)
{
    SlabClass &cells = ClassFor(size);
    Slab *slab = cells.current;
    if (slab == nullptr || (slab->free == nullptr && slab->carved == cells.slab_cells))
    {
        if (!TakeSlab(cells)) return false;
        slab = cells.current;
    }
    FreeSmallCell *cell = slab->free;
    if (cell != nullptr)
    {
        ASAN_UNPOISON_MEMORY_REGION(cell, cells.cell_size);
        slab->free = cell->next;
    }
    else
    {
        cell = CellAt(cells, slab, slab->carved++);
        ASAN_UNPOISON_MEMORY_REGION(cell, cells.cell_size);
    }
    slab->used++;
    r_cell = cell;
    return true;
}

void RySmallCellFree(RySmallCellSize size, void *cell)
{
    SlabClass &cells = ClassFor(size);
    Slab *slab = SlabOf(cell);
    auto *free_cell = static_cast<FreeSmallCell *>(cell);
    free_cell->next = slab->free;
    slab->free = free_cell;
    ASAN_POISON_MEMORY_REGION(cell, cells.cell_size);
    slab->used--;
    if (slab == cells.current)
    {
        // An empty current slab is the one kept for the next burst.
        if (slab->used == 0 && cells.spare != nullptr)
        {
            Discard(cells.spare);
            cells.spare = nullptr;
        }
        return;
    }
    if (slab->used == 0)
    {
        if (slab->waiting) StopWaiting(cells, slab);
        if (cells.spare == nullptr && (cells.current == nullptr || cells.current->used != 0))
        {
            Reset(cells, slab);
            cells.spare = slab;
        }
        else
            Discard(slab);
        return;
    }
    if (!slab->waiting) Wait(cells, slab);
}

uint32_t RySmallCellSlabCount(void)
{
    return s_slab_count;
}

void RySmallCellsFinalize(void)
{
    // A slab with cells still in use holds values someone never released: it stays allocated, out
    // of every list, so that those values stay readable and a leak checker reports the slab.
    for (SlabClass &cells : s_classes)
    {
        if (cells.spare != nullptr) Discard(cells.spare);
        cells.spare = nullptr;
        if (cells.current != nullptr && cells.current->used == 0) Discard(cells.current);
        cells.current = nullptr;
        while (cells.waiting != nullptr)
            StopWaiting(cells, cells.waiting);
    }
}
