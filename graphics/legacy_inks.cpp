/*
 * Combines a drawn group into the surface beneath it with a per-ink combiner, working directly on
 * premultiplied 32-bit pixels. A caller first asks whether the mode applies, then pushes a group,
 * draws, and hands the group over for compositing. Compositing pops the group, aligns it with the
 * target through their device offsets, clips to the overlap and combines row by row.
 */
#include "graphics/legacy_inks.h"

#include <algorithm>
#include <cmath>

#include "graphics/combiners.h"

namespace
{

// Modes 29 to 43 carry inks 1 to 15, 44 to 51 inks 18 to 25, and 52 and 53 inks 27 and 28.
int32_t InkOfMode(int32_t mode)
{
    if (mode < kRyGLegacyBlendModeFirst || mode > kRyGLegacyBlendModeLast) return -1;
    // The offset shrinks where ink numbers are skipped: mode 43 gives 15, mode 44 gives 18 and
    // mode 52 gives 27.
    if (mode <= 43) return mode - 28;
    if (mode <= 51) return mode - 26;
    return mode - 25;
}

bool IsPremultipliedImage(cairo_surface_t *surface)
{
    return cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
}

uint32_t *PixelAt(cairo_surface_t *surface, int32_t x, int32_t y)
{
    uint8_t *row = cairo_image_surface_get_data(surface) +
                   ptrdiff_t(y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<uint32_t *>(row) + x;
}

// Combines each run of drawn (not transparent) source pixels of one row.
void CombineRow(RyCombiner combiner, uint32_t *destination, int32_t destination_stride,
                const uint32_t *source, int32_t source_stride, int32_t width, uint32_t opacity)
{
    // For source pixels 0, A, B, 0, C the combiner runs twice: from index 1 for two pixels, then
    // from index 4 for one.
    int32_t x = 0;
    while (x < width)
    {
        while (x < width && source[x] == 0)
            x++;
        int32_t start = x;
        while (x < width && source[x] != 0)
            x++;
        if (x > start)
            combiner(destination + start, destination_stride, source + start,
                     uint32_t(source_stride), uint32_t(x - start), 1, opacity);
    }
}

} // namespace

int32_t RyGLegacyBlendModeInk(RyGBlendMode mode)
{
    return InkOfMode(mode);
}

bool RyGLegacyInkApplies(cairo_t *cr, RyGBlendMode mode)
{
    // This must be asked before the group is pushed, since afterwards the group target is the new
    // group and not the surface to be combined into.
    return InkOfMode(mode) >= 0 && IsPremultipliedImage(cairo_get_group_target(cr));
}

void RyGLegacyInkCompositeGroup(cairo_t *cr, RyGBlendMode mode, uint32_t opacity)
{
    // Popping comes before the checks, so the caller's push is balanced even on the early return.
    // The pattern owns the source surface and must outlive the combining.
    cairo_pattern_t *group = cairo_pop_group(cr);
    cairo_surface_t *source = nullptr;
    cairo_surface_t *target = cairo_get_group_target(cr);
    if (cairo_pattern_get_surface(group, &source) != CAIRO_STATUS_SUCCESS ||
        !IsPremultipliedImage(source) || cairo_status(cr) != CAIRO_STATUS_SUCCESS)
    {
        cairo_pattern_destroy(group);
        return;
    }
    cairo_surface_flush(source);
    cairo_surface_flush(target);
    // A group's device offset places its first pixel; the target may have one too when it is
    // itself a group.
    double group_dx, group_dy, target_dx, target_dy;
    cairo_surface_get_device_offset(source, &group_dx, &group_dy);
    cairo_surface_get_device_offset(target, &target_dx, &target_dy);
    // The shift takes a group pixel to its target pixel. With a group offset of -10 and a target
    // offset of 0 it is 10, so group column 0 lands in column 10, and a target 50 wide takes at
    // most 40 columns. A negative shift of -3 starts at group column 3.
    const int32_t shift_x = int32_t(std::lround(target_dx - group_dx));
    const int32_t shift_y = int32_t(std::lround(target_dy - group_dy));
    const int32_t left = std::max(0, -shift_x), top = std::max(0, -shift_y);
    const int32_t right = std::min(cairo_image_surface_get_width(source),
                                   cairo_image_surface_get_width(target) - shift_x);
    const int32_t bottom = std::min(cairo_image_surface_get_height(source),
                                    cairo_image_surface_get_height(target) - shift_y);
    if (right > left && bottom > top)
    {
        // The mode must be a legacy one here, because the -1 for other modes would turn into a
        // huge ink number.
        RyCombiner combiner = RyCombinerForInk(uint32_t(InkOfMode(mode)));
        for (int32_t y = top; y < bottom; y++)
            CombineRow(combiner, PixelAt(target, left + shift_x, y + shift_y),
                       cairo_image_surface_get_stride(target), PixelAt(source, left, y),
                       cairo_image_surface_get_stride(source), right - left, opacity);
        // Cairo has to be told that its pixels were changed behind its back.
        cairo_surface_mark_dirty(target);
    }
    cairo_pattern_destroy(group);
}
