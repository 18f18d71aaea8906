/*
 * Decides whether drawing through a cairo context maps one to one onto the pixels of an ARGB32
 * image surface, and if so reports where user space lies on it. The clip is tested separately,
 * from a rectangle list that the caller supplies and still owns.
 */
#include "graphics/pixel_target_internal.h"

bool RyGGetPixelTarget(cairo_t *cr, RyGPixelTarget &r_target)
{
    // Inside a pushed group this is the group's surface, where drawing currently lands.
    cairo_surface_t *target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_surface_status(target) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xx != 1 || m.yx != 0 || m.xy != 0 || m.yy != 1 || !RyGIsWholePixel(m.x0) ||
        !RyGIsWholePixel(m.y0))
        return false;
    // The clip's rectangles are in user space; pixels lie at the transform's move plus the
    // surface's device offset from it.
    double offset_x, offset_y, scale_x, scale_y;
    cairo_surface_get_device_offset(target, &offset_x, &offset_y);
    cairo_surface_get_device_scale(target, &scale_x, &scale_y);
    if (!RyGIsWholePixel(offset_x) || !RyGIsWholePixel(offset_y) || scale_x != 1 || scale_y != 1)
        return false;
    // Filled only on success. A move of 10 with a device offset of -4 puts the user origin at
    // pixel 6.
    r_target = {target,
                m.x0,
                m.y0,
                int64_t(offset_x),
                int64_t(offset_y),
                int64_t(m.x0 + offset_x),
                int64_t(m.y0 + offset_y),
                cairo_image_surface_get_width(target),
                cairo_image_surface_get_height(target)};
    return true;
}

bool RyGClipIsWholePixels(const cairo_rectangle_list_t &clip)
{
    // Cairo reports a clip that rectangles cannot express through this status; an empty list with
    // success passes.
    if (clip.status != CAIRO_STATUS_SUCCESS) return false;
    for (int i = 0; i < clip.num_rectangles; i++)
    {
        const cairo_rectangle_t &c = clip.rectangles[i];
        if (!RyGIsWholePixel(c.x) || !RyGIsWholePixel(c.y) || !RyGIsWholePixel(c.width) ||
            !RyGIsWholePixel(c.height))
            return false;
    }
    return true;
}
