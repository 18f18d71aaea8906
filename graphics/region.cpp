#include <algorithm>
#include <cmath>

#include "foundation/values/memory.h"
#include "graphics/cairo_backend.h"
#include "graphics/geometry_internal.h"
#include "graphics/region_internal.h"

namespace
{

// The rectangle's edges, or false when it holds no pixel.
bool ToBox(RyGIntegerRectangle rect, pixman_box32_t &r_box)
{
    if (rect.width <= 0 || rect.height <= 0) return false;
    r_box.x1 = rect.x;
    r_box.y1 = rect.y;
    r_box.x2 = RyGSaturatingAdd(rect.x, rect.width);
    r_box.y2 = RyGSaturatingAdd(rect.y, rect.height);
    return r_box.x2 > r_box.x1 && r_box.y2 > r_box.y1;
}

void UnionBox(pixman_region32_t *region, const pixman_box32_t &box)
{
    pixman_region32_union_rect(region, region, box.x1, box.y1,
                               static_cast<unsigned>(box.x2 - box.x1),
                               static_cast<unsigned>(box.y2 - box.y1));
}

bool AddMappedRect(void *context, const RyGIntegerRectangle &rect)
{
    auto *mapping = static_cast<std::pair<RyGRegionRef, RyGAffineTransform> *>(context);
    return RyGRegionAddRect(mapping->first,
                            RyGIntegerRectangleApplyAffineTransform(rect, mapping->second));
}

// The pixels whose centres the transformed region covers, found by filling its rectangles
// without antialiasing over the integer bounds of the transformed outline.
bool RasteriseTransformed(RyGRegionRef source, RyGAffineTransform transform, RyGRegionRef target)
{
    int count;
    const pixman_box32_t *boxes = pixman_region32_rectangles(&source->region, &count);
    if (count == 0) return true;
    cairo_matrix_t matrix = RyGAffineTransformToCairoMatrix(transform);
    cairo_matrix_t inverse = matrix;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return true;
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (int i = 0; i < count; i++)
    {
        RyGRectangle rect{static_cast<float>(boxes[i].x1), static_cast<float>(boxes[i].y1),
                          static_cast<float>(boxes[i].x2 - boxes[i].x1),
                          static_cast<float>(boxes[i].y2 - boxes[i].y1)};
        RyGRectangle mapped = RyGRectangleApplyAffineTransform(rect, transform);
        left = std::min(left, mapped.x);
        top = std::min(top, mapped.y);
        right = std::max(right, mapped.x + mapped.width);
        bottom = std::max(bottom, mapped.y + mapped.height);
    }
    int32_t x0 = RyGSaturateToInt(std::floor(left)), y0 = RyGSaturateToInt(std::floor(top));
    double width = std::ceil(right) - x0, height = std::ceil(bottom) - y0;
    if (!(width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX))
        return width >= 0 && height >= 0;
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width),
                                                          static_cast<int>(height));
    cairo_t *cr = cairo_create(surface);
    bool done = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    if (done)
    {
        cairo_translate(cr, -x0, -y0);
        cairo_transform(cr, &matrix);
        for (int i = 0; i < count; i++)
            cairo_rectangle(cr, boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1,
                            boxes[i].y2 - boxes[i].y1);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        cairo_surface_flush(surface);
        done = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    }
    if (done)
    {
        const unsigned char *pixels = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        int w = static_cast<int>(width), h = static_cast<int>(height);
        for (int y = 0; y < h; y++)
        {
            const unsigned char *row = pixels + static_cast<ptrdiff_t>(y) * stride;
            for (int x = 0; x < w;)
            {
                if (row[x] == 0)
                {
                    x++;
                    continue;
                }
                int start = x;
                while (x < w && row[x] != 0)
                    x++;
                pixman_box32_t run{x0 + start, y0 + y, x0 + x, y0 + y + 1};
                UnionBox(&target->region, run);
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return done;
}

} // namespace

bool RyGRegionCreate(RyGRegionRef &r_region)
{
    RyGRegionRef region;
    if (!RyMemoryNew(region)) return false;
    pixman_region32_init(&region->region);
    r_region = region;
    return true;
}

void RyGRegionDestroy(RyGRegionRef region)
{
    if (region == nullptr) return;
    pixman_region32_fini(&region->region);
    RyMemoryDelete(region);
}

bool RyGRegionIsEmpty(RyGRegionRef region)
{
    return region == nullptr || !pixman_region32_not_empty(&region->region);
}

RyGIntegerRectangle RyGRegionGetBounds(RyGRegionRef region)
{
    if (RyGRegionIsEmpty(region)) return RyGIntegerRectangle{0, 0, 0, 0};
    const pixman_box32_t *box = pixman_region32_extents(&region->region);
    return RyGIntegerRectangle{box->x1, box->y1, box->x2 - box->x1, box->y2 - box->y1};
}

bool RyGRegionSetEmpty(RyGRegionRef region)
{
    if (region == nullptr) return false;
    pixman_region32_clear(&region->region);
    return true;
}

bool RyGRegionSetRect(RyGRegionRef region, RyGIntegerRectangle rect)
{
    if (!RyGRegionSetEmpty(region)) return false;
    pixman_box32_t box;
    if (ToBox(rect, box)) UnionBox(&region->region, box);
    return true;
}

bool RyGRegionSetRegion(RyGRegionRef region, RyGRegionRef other)
{
    if (region == nullptr || other == nullptr) return false;
    return pixman_region32_copy(&region->region, &other->region);
}

bool RyGRegionAddRect(RyGRegionRef region, RyGIntegerRectangle rect)
{
    if (region == nullptr) return false;
    pixman_box32_t box;
    if (ToBox(rect, box)) UnionBox(&region->region, box);
    return true;
}

bool RyGRegionAddRegion(RyGRegionRef region, RyGRegionRef other)
{
    if (region == nullptr || other == nullptr) return false;
    return pixman_region32_union(&region->region, &region->region, &other->region);
}

bool RyGRegionIntersectRect(RyGRegionRef region, RyGIntegerRectangle rect)
{
    if (region == nullptr) return false;
    pixman_box32_t box;
    if (!ToBox(rect, box))
    {
        pixman_region32_clear(&region->region);
        return true;
    }
    return pixman_region32_intersect_rect(&region->region, &region->region, box.x1, box.y1,
                                          static_cast<unsigned>(box.x2 - box.x1),
                                          static_cast<unsigned>(box.y2 - box.y1));
}

bool RyGRegionIntersectRegion(RyGRegionRef region, RyGRegionRef other)
{
    if (region == nullptr || other == nullptr) return false;
    return pixman_region32_intersect(&region->region, &region->region, &other->region);
}

bool RyGRegionOffset(RyGRegionRef region, int32_t dx, int32_t dy)
{
    if (region == nullptr) return false;
    pixman_region32_translate(&region->region, dx, dy);
    return true;
}

bool RyGRegionIterate(RyGRegionRef region, RyGRegionIterateCallback callback, void *context)
{
    if (region == nullptr) return false;
    int count;
    const pixman_box32_t *boxes = pixman_region32_rectangles(&region->region, &count);
    for (int i = 0; i < count; i++)
    {
        RyGIntegerRectangle rect{boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1,
                                 boxes[i].y2 - boxes[i].y1};
        if (!callback(context, rect)) return false;
    }
    return true;
}

bool RyGRegionCopy(RyGRegionRef region, RyGRegionRef &r_copy)
{
    if (region == nullptr) return false;
    RyGRegionRef copy;
    if (!RyGRegionCreate(copy)) return false;
    if (!RyGRegionSetRegion(copy, region))
    {
        RyGRegionDestroy(copy);
        return false;
    }
    r_copy = copy;
    return true;
}

bool RyGRegionCopyWithTransform(RyGRegionRef region, RyGAffineTransform transform,
                                RyGRegionRef &r_copy)
{
    if (region == nullptr) return false;
    RyGRegionRef copy;
    if (!RyGRegionCreate(copy)) return false;
    bool done;
    if (transform.b == 0 && transform.c == 0)
    {
        std::pair<RyGRegionRef, RyGAffineTransform> mapping{copy, transform};
        done = RyGRegionIterate(region, AddMappedRect, &mapping);
    }
    else
        done = RasteriseTransformed(region, transform, copy);
    if (!done)
    {
        RyGRegionDestroy(copy);
        return false;
    }
    r_copy = copy;
    return true;
}
