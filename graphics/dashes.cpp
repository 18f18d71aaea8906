#include <cmath>

#include "graphics/paint_internal.h"

bool RyGDashesCreate(float phase, const float *lengths, uint32_t count, RyGDashesRef &r_dashes)
{
    RyGDashesRef dashes;
    if (!RyMemoryNew(dashes)) return false;
    void *copy;
    if (!RyMemoryAllocateCopy(lengths, sizeof(float) * count, copy))
    {
        RyMemoryDelete(dashes);
        return false;
    }
    dashes->phase = phase;
    dashes->lengths = static_cast<float *>(copy);
    dashes->count = count;
    dashes->references = 1;
    r_dashes = dashes;
    return true;
}

RyGDashesRef RyGDashesRetain(RyGDashesRef dashes)
{
    if (dashes != nullptr) dashes->references++;
    return dashes;
}

void RyGDashesRelease(RyGDashesRef dashes)
{
    if (dashes == nullptr || --dashes->references != 0) return;
    RyMemoryDeallocate(dashes->lengths);
    RyMemoryDelete(dashes);
}

bool RyGDashesApply(RyGDashesRef dashes, cairo_t *cr)
{
    if (dashes == nullptr || dashes->count == 0)
    {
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
        usable = usable && intervals[i] >= 0;
        length += intervals[i];
    }
    usable = usable && length > 0 && std::isfinite(length);
    if (usable)
    {
        // The offset into the pattern, brought into one period so that a negative phase
        // counts back from the pattern's end.
        double phase = std::fmod(static_cast<double>(dashes->phase), length);
        if (phase < 0) phase += length;
        cairo_set_dash(cr, intervals, static_cast<int>(n), phase);
    }
    RyMemoryDeleteArray(block);
    return usable;
}
