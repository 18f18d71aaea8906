/*
 * Keeps a dash pattern as a reference-counted object with its own copy of the lengths, and turns
 * it into cairo's dash setting. Creation takes the numbers as given; they are checked when
 * applied, where false means cr keeps the dash it had.
 */
#include <cmath>

#include "graphics/paint_internal.h"

RyGDashes::~RyGDashes()
{
    RyMemoryDeallocate(lengths);
}

bool RyGDashesCreate(float phase, const float *lengths, uint32_t count, RyGDashesRef &r_dashes)
{
    void *copy;
    if (!RyMemoryAllocateCopy(lengths, sizeof(float) * count, copy)) return false;
    RyGDashesRef dashes;
    if (!RyGObjectCreate(dashes))
    {
        // No object owns the copy yet, so it is freed here.
        RyMemoryDeallocate(copy);
        return false;
    }
    dashes->phase = phase;
    dashes->lengths = static_cast<float *>(copy);
    dashes->count = count;
    r_dashes = dashes;
    return true;
}

RyGDashesRef RyGDashesRetain(RyGDashesRef dashes)
{
    return RyGObjectRetain(dashes);
}

void RyGDashesRelease(RyGDashesRef dashes)
{
    RyGObjectRelease(dashes);
}

bool RyGDashesApply(RyGDashesRef dashes, cairo_t *cr)
{
    if (dashes == nullptr || dashes->count == 0)
    {
        // Clears any earlier dash, so the line is solid.
        cairo_set_dash(cr, nullptr, 0, 0);
        return true;
    }
    // An odd pattern is repeated once so that on and off alternate through it.
    uint32_t n = dashes->count % 2 == 1 ? dashes->count * 2 : dashes->count;
    double intervals_on_stack[16];
    double *intervals = intervals_on_stack;
    void *block = nullptr;
    if (n > 16)
    {
        if (!RyMemoryNewArray(n, sizeof(double), block)) return false;
        intervals = static_cast<double *>(block);
    }
    double length = 0;
    bool usable = std::isfinite(dashes->phase);
    for (uint32_t i = 0; i < n; i++)
    {
        intervals[i] = dashes->lengths[i % dashes->count];
        // NaN fails this comparison too; an infinite length shows up in the sum.
        usable = usable && intervals[i] >= 0;
        length += intervals[i];
    }
    // A negative or all-zero pattern would put cr in cairo's lasting error state.
    usable = usable && length > 0 && std::isfinite(length);
    if (usable)
    {
        // The offset into the pattern, brought into one period so that a negative phase
        // counts back from the pattern's end.
        double phase = std::fmod(static_cast<double>(dashes->phase), length);
        // Lengths 3, 1, 2 double to a period of 12, so phase -1 becomes 11.
        if (phase < 0) phase += length;
        cairo_set_dash(cr, intervals, static_cast<int>(n), phase);
    }
    // cairo_set_dash copied the intervals, so the block need not outlive it.
    RyMemoryDeleteArray(block);
    return usable;
}
