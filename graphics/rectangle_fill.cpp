#include "graphics/rectangle_fill.h"

#include <algorithm>
#include <cmath>

#include "graphics/path_internal.h"

namespace
{

// In user space, whose pixels lie a whole number of pixels from the device's.
struct Box
{
    double left, top, right, bottom;
};

// Beyond this a float no longer holds every quarter, nor does a surface reach it.
constexpr double kFar = 4194304.0;

bool IsWhole(double value)
{
    return std::floor(value) == value && std::fabs(value) < kFar;
}

// Whether the edge falls where both ways of drawing take the same pixels: a pixel is covered
// when its centre lies on or after the leading edge and before the trailing one, which for a
// smoothed edge holds only on whole pixels.
bool IsSharpEdge(double edge, bool smooth)
{
    return smooth ? IsWhole(edge) : IsWhole(edge * 4);
}

bool IsSharpBox(const Box &box, bool smooth)
{
    return IsSharpEdge(box.left, smooth) && IsSharpEdge(box.top, smooth) &&
           IsSharpEdge(box.right, smooth) && IsSharpEdge(box.bottom, smooth);
}

// The first pixel whose centre lies on or after the edge.
int64_t FirstPixel(double edge)
{
    return int64_t(std::ceil(edge - 0.5));
}

// The rectangle of the subpath of four corners, or false when it is not one: each side must run
// along a row or a column, in either order of turning. The sign of its area is its direction.
bool CornersToBox(const RyGPoint *p, Box &r_box, int &r_direction)
{
    bool rows_first = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    bool columns_first =
        p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!rows_first && !columns_first) return false;
    r_box = {std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y), std::max(p[0].x, p[2].x),
             std::max(p[0].y, p[2].y)};
    // Turning from p0 through p1 to p2: the cross product's sign.
    double cross = (double(p[1].x) - p[0].x) * (double(p[2].y) - p[1].y) -
                   (double(p[1].y) - p[0].y) * (double(p[2].x) - p[1].x);
    r_direction = cross > 0 ? 1 : cross < 0 ? -1 : 0;
    return true;
}

// Sets the pixels of columns x0 to x1 in rows y0 to y1. Kept out of its caller, whose many
// values would otherwise push the colour and the stride out of registers: each row then read
// them back from the stack just after its stores, which cost a fill a fifth of its time.
[[gnu::noinline]] void SetPixels(unsigned char *pixels, int64_t stride, int64_t x0, int64_t y0,
                                 int64_t x1, int64_t y1, uint32_t pixel)
{
    for (int64_t y = y0; y < y1 && x0 < x1; y++)
        std::fill_n(reinterpret_cast<uint32_t *>(pixels + y * stride) + x0, x1 - x0, pixel);
}

// Fills the boxes that for_each(take) hands over twice, the first time to check them all: false,
// with nothing drawn, when one is not sharp or the target is not one the pixels can be written to.
template <typename ForEach>
bool FillBoxes(cairo_t *cr, uint32_t colour, bool smooth, const RyGIntegerBounds *known,
               ForEach for_each)
{
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return false;
    bool any = false;
    if (!for_each(
            [&](const Box &box)
            {
                any = true;
                return IsSharpBox(box, smooth);
            }))
        return false;
    if (!any) return true;
    cairo_surface_t *target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_surface_status(target) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xx != 1 || m.yx != 0 || m.xy != 0 || m.yy != 1 || !IsWhole(m.x0) || !IsWhole(m.y0))
        return false;
    // The clip's rectangles are in user space; pixels lie at the transform's move plus the
    // surface's device offset from it.
    double offset_x, offset_y;
    cairo_surface_get_device_offset(target, &offset_x, &offset_y);
    if (!IsWhole(offset_x) || !IsWhole(offset_y)) return false;
    auto shift_x = int64_t(m.x0 + offset_x), shift_y = int64_t(m.y0 + offset_y);
    int64_t width = cairo_image_surface_get_width(target);
    int64_t height = cairo_image_surface_get_height(target);
    // A known clip, cut to the surface, as cairo would list it: in user space.
    cairo_rectangle_t known_extent{};
    if (known != nullptr)
    {
        auto device_x = int64_t(offset_x), device_y = int64_t(offset_y);
        int64_t left = std::max<int64_t>(known->left, -device_x);
        int64_t top = std::max<int64_t>(known->top, -device_y);
        int64_t right = std::min<int64_t>(known->right, width - device_x);
        int64_t bottom = std::min<int64_t>(known->bottom, height - device_y);
        known_extent = {double(left) - m.x0, double(top) - m.y0,
                        double(std::max<int64_t>(right - left, 0)),
                        double(std::max<int64_t>(bottom - top, 0))};
    }
    cairo_rectangle_list_t known_list = {CAIRO_STATUS_SUCCESS, &known_extent, 1};
    cairo_rectangle_list_t *clip =
        known != nullptr ? &known_list : cairo_copy_clip_rectangle_list(cr);
    auto drop_clip = [&]
    {
        if (clip != &known_list) cairo_rectangle_list_destroy(clip);
    };
    bool whole_clip = clip->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; whole_clip && i < clip->num_rectangles; i++)
    {
        const cairo_rectangle_t &c = clip->rectangles[i];
        whole_clip = IsWhole(c.x) && IsWhole(c.y) && IsWhole(c.width) && IsWhole(c.height);
    }
    if (!whole_clip)
    {
        drop_clip();
        return false;
    }
    cairo_surface_flush(target);
    auto *pixels = cairo_image_surface_get_data(target);
    int64_t stride = cairo_image_surface_get_stride(target);
    uint32_t pixel = colour | 0xFF000000u;
    for_each(
        [&](const Box &box)
        {
            int64_t left = FirstPixel(box.left), right = FirstPixel(box.right);
            int64_t top = FirstPixel(box.top), bottom = FirstPixel(box.bottom);
            for (int i = 0; i < clip->num_rectangles; i++)
            {
                const cairo_rectangle_t &c = clip->rectangles[i];
                auto cx = int64_t(c.x), cy = int64_t(c.y);
                int64_t x0 = std::max(left, cx) + shift_x;
                int64_t y0 = std::max(top, cy) + shift_y;
                int64_t x1 = std::min(right, cx + int64_t(c.width)) + shift_x;
                int64_t y1 = std::min(bottom, cy + int64_t(c.height)) + shift_y;
                x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
                x1 = std::min(x1, width), y1 = std::min(y1, height);
                SetPixels(pixels, stride, x0, y0, x1, y1, pixel);
            }
            return true;
        });
    drop_clip();
    cairo_surface_mark_dirty(target);
    return true;
}

} // namespace

bool RyGFillRectanglesDirectly(cairo_t *cr, RyGPathRef path, cairo_fill_rule_t rule,
                               uint32_t colour, bool smooth, const RyGIntegerBounds *clip)
{
    if (!RyGPathIsValid(path) || path->command_count % 5 != 0 ||
        path->point_count != path->command_count / 5 * 4)
        return false;
    // The union is what the rule fills when the rectangles all turn the same way under the
    // nonzero rule; under even-odd only a single rectangle is sure to be its own union.
    return FillBoxes(cr, colour, smooth, clip,
                     [&](auto take)
                     {
                         int direction = 0, count = 0;
                         for (uint32_t i = 0; i < path->command_count / 5; i++)
                         {
                             const uint8_t *c = path->commands + 5 * i;
                             if (c[0] != kRyGPathCommandMoveTo || c[1] != kRyGPathCommandLineTo ||
                                 c[2] != kRyGPathCommandLineTo || c[3] != kRyGPathCommandLineTo ||
                                 c[4] != kRyGPathCommandClose)
                                 return false;
                             Box box;
                             int turn;
                             if (!CornersToBox(path->points + 4 * i, box, turn)) return false;
                             if (turn == 0) continue;
                             if (direction != 0 && turn != direction) return false;
                             direction = turn;
                             if (rule != CAIRO_FILL_RULE_WINDING && ++count > 1) return false;
                             if (!take(box)) return false;
                         }
                         return true;
                     });
}

bool RyGStrokeLinesDirectly(cairo_t *cr, RyGPathRef path, double width, cairo_line_cap_t cap,
                            uint32_t colour, bool smooth, const RyGIntegerBounds *clip)
{
    if (!RyGPathIsValid(path) || path->command_count % 2 != 0 ||
        path->point_count != path->command_count || !(width > 0) ||
        (cap != CAIRO_LINE_CAP_BUTT && cap != CAIRO_LINE_CAP_SQUARE))
        return false;
    double half = width / 2, end = cap == CAIRO_LINE_CAP_SQUARE ? half : 0;
    return FillBoxes(cr, colour, smooth, clip,
                     [&](auto take)
                     {
                         for (uint32_t i = 0; i < path->command_count; i += 2)
                         {
                             if (path->commands[i] != kRyGPathCommandMoveTo ||
                                 path->commands[i + 1] != kRyGPathCommandLineTo)
                                 return false;
                             const RyGPoint &a = path->points[i], &b = path->points[i + 1];
                             // A line of no length has no direction for its caps.
                             if (a.x == b.x && a.y == b.y)
                             {
                                 if (cap != CAIRO_LINE_CAP_BUTT) return false;
                                 continue;
                             }
                             Box box;
                             if (a.y == b.y)
                                 box = {std::min(a.x, b.x) - end, a.y - half,
                                        std::max(a.x, b.x) + end, a.y + half};
                             else if (a.x == b.x)
                                 box = {a.x - half, std::min(a.y, b.y) - end, a.x + half,
                                        std::max(a.y, b.y) + end};
                             else
                                 return false;
                             if (!take(box)) return false;
                         }
                         return true;
                     });
}
