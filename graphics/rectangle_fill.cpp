#include "graphics/rectangle_fill.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "graphics/path_internal.h"
#include "graphics/pixel_target_internal.h"

namespace
{

// In user space, whose pixels lie a whole number of pixels from the device's.
struct Box
{
    double left, top, right, bottom;
};

// Whether the edge falls where both ways of drawing take the same pixels: a pixel is covered
// when its centre lies on or after the leading edge and before the trailing one, which for a
// smoothed edge holds only on whole pixels.
bool IsSharpEdge(double edge, bool smooth)
{
    return smooth ? RyGIsWholePixel(edge) : RyGIsWholePixel(edge * 4);
}

bool IsSharpBox(const Box &box, bool smooth)
{
    return IsSharpEdge(box.left, smooth) && IsSharpEdge(box.top, smooth) &&
           IsSharpEdge(box.right, smooth) && IsSharpEdge(box.bottom, smooth);
}

// The first pixel whose centre lies on or after the edge.
int64_t FirstPixel(double edge)
{
    double from = edge - 0.5;
    // The conversion cuts toward zero.
    auto pixel = int64_t(from);
    return double(pixel) < from ? pixel + 1 : pixel;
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

// The columns, in user space, that a clip of one rectangle leaves on the surface.
struct Columns
{
    double left, right;
};

// Fills the boxes that for_each(take) hands over twice, the first time to check them all: false,
// with nothing drawn, when one is not sharp or the target is not one the pixels can be written
// to, or when fits declines the columns left to draw in (none when the clip is several
// rectangles).
template <typename ForEach, typename Fits>
bool FillBoxes(cairo_t *cr, uint32_t colour, bool smooth, const RyGIntegerBounds *known,
               ForEach for_each, Fits fits)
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
    RyGPixelTarget on;
    if (!RyGGetPixelTarget(cr, on)) return false;
    cairo_surface_t *target = on.surface;
    const int64_t shift_x = on.shift_x, shift_y = on.shift_y;
    const int64_t width = on.width, height = on.height;
    // A known clip, cut to the surface, as cairo would list it: in user space.
    cairo_rectangle_t known_extent{};
    if (known != nullptr)
    {
        const int64_t device_x = on.device_x, device_y = on.device_y;
        int64_t left = std::max<int64_t>(known->left, -device_x);
        int64_t top = std::max<int64_t>(known->top, -device_y);
        int64_t right = std::min<int64_t>(known->right, width - device_x);
        int64_t bottom = std::min<int64_t>(known->bottom, height - device_y);
        known_extent = {double(left) - on.move_x, double(top) - on.move_y,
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
    bool whole_clip = RyGClipIsWholePixels(*clip);
    std::optional<Columns> columns;
    if (whole_clip && clip->num_rectangles == 1)
        columns = Columns{
            std::max(clip->rectangles[0].x, double(-shift_x)),
            std::min(clip->rectangles[0].x + clip->rectangles[0].width, double(width - shift_x))};
    if (!whole_clip || !fits(columns))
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

// Borders and bevels are outlines of a few corners; longer ones are left to Cairo.
constexpr int kMostEdges = 32;

// An edge of an outline that is not along a row: along a column, or at 45 degrees, its x moving
// by slope (1 or -1) for each pixel down. Downwards when direction is 1.
struct Edge
{
    double x, top, bottom;
    int slope, direction;

    double XAt(double y) const { return x + slope * (y - top); }
};

// The value in quarter pixels, when it is a whole number of them within reach.
bool ToQuarters(double value, int64_t &r_quarters)
{
    double quarters = value * 4;
    if (!(std::fabs(quarters) < kRyGFarPixel)) return false;
    r_quarters = int64_t(quarters);
    return double(r_quarters) == quarters;
}

// Whether Cairo scans the edge as TakeRuns does: its ends on quarter pixels, which Cairo's
// fixed point holds exactly, not level with a row of pixel centres, and, along a column, not
// through them, where which side wins would be Cairo's own choice.
bool IsClearOfCentres(const Edge &edge)
{
    int64_t x, top, bottom;
    if (!ToQuarters(edge.x, x) || !ToQuarters(edge.top, top) || !ToQuarters(edge.bottom, bottom))
        return false;
    auto quarter_of_pixel = [](int64_t quarters) { return (quarters % 4 + 4) % 4; };
    return (edge.slope != 0 || quarter_of_pixel(x) != 2) && quarter_of_pixel(top) != 2 &&
           quarter_of_pixel(bottom) != 2;
}

// The edges of the path's outlines, each closed as a fill closes it: false when a segment is a
// curve or slants at another angle than 45 degrees, or when there are too many. Edges along rows
// need not be kept: each joins the ends of two others. Outlines that slant are taken only
// without smoothing (their pixels would be partly covered) and clear of pixel centres.
bool CollectEdges(RyGPathRef path, bool smooth, Edge *edges, int &r_count, bool &r_slanted)
{
    int count = 0;
    bool slanted = false;
    auto add = [&](RyGPoint a, RyGPoint b)
    {
        if (a.y == b.y) return true;
        double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        int slope = dx == 0 ? 0 : dx == dy ? 1 : dx == -dy ? -1 : 2;
        if (slope == 2 || count == kMostEdges) return false;
        const RyGPoint &upper = a.y < b.y ? a : b, &lower = a.y < b.y ? b : a;
        edges[count++] = {upper.x, upper.y, lower.y, slope, a.y < b.y ? 1 : -1};
        slanted = slanted || slope != 0;
        return true;
    };
    RyGPoint start{0, 0}, last{0, 0};
    bool open = false;
    uint32_t point = 0;
    for (uint32_t i = 0; i < path->command_count; i++)
        switch (path->commands[i])
        {
        case kRyGPathCommandMoveTo:
            if (open && !add(last, start)) return false;
            start = last = path->points[point++];
            open = true;
            break;
        case kRyGPathCommandLineTo:
            if (!open || !add(last, path->points[point])) return false;
            last = path->points[point++];
            break;
        case kRyGPathCommandClose:
            if (open && !add(last, start)) return false;
            open = false;
            break;
        default:
            return false;
        }
    if (open && !add(last, start)) return false;
    if (slanted && (smooth || !std::all_of(edges, edges + count, IsClearOfCentres))) return false;
    r_count = count;
    r_slanted = slanted;
    return true;
}

// The boxes an outline is cut into, as many as a bevel of a wide border needs. A box just below
// the last one, as wide, joins it.
class Boxes
{
  public:
    bool Add(const Box &box)
    {
        if (m_count != 0)
        {
            Box &last = m_boxes[m_count - 1];
            if (last.left == box.left && last.right == box.right && last.bottom == box.top)
            {
                last.bottom = box.bottom;
                return true;
            }
        }
        if (m_count == kMostBoxes) return false;
        m_boxes[m_count++] = box;
        return true;
    }
    const Box *begin() const { return m_boxes; }
    const Box *end() const { return m_boxes + m_count; }

  private:
    static constexpr int kMostBoxes = 96;
    Box m_boxes[kMostBoxes];
    int m_count = 0;
};

// Adds the runs the rule fills between the edges crossing the row y, left to right, as boxes
// from top to bottom. Edges are counted together where they cross at one place, so that
// a run is never split where nothing ends.
//
// Outlines that slant Cairo draws a row of pixels at a time, the edges met just above the row's
// centre, and it carries a run on over a gap of one pixel or less to the next edge: those, as
// scanned, give the runs in whole pixels. Meeting the edges just above the centre puts a centre
// that lies on a slanted edge after it when the edge runs down to the right, before it when it
// runs down to the left: an eighth of a pixel added to the latter's crossings (which lie on
// quarter pixels) puts them in that order and on those pixels.
bool TakeRuns(const Edge *edges, const int *crossing, int crossing_count, double y, double top,
              double bottom, cairo_fill_rule_t rule, bool scanned, Boxes &boxes)
{
    // Where each edge crosses, in order: a border's band has two to four.
    struct At
    {
        double x;
        int direction;
    } at[kMostEdges];
    for (int k = 0; k < crossing_count; k++)
    {
        const Edge &edge = edges[crossing[k]];
        At next = {edge.XAt(y) + (scanned && edge.slope < 0 ? 0.125 : 0), edge.direction};
        int j = k;
        for (; j > 0 && at[j - 1].x > next.x; j--)
            at[j] = at[j - 1];
        at[j] = next;
    }
    auto is_inside = [rule](int winding)
    { return rule == CAIRO_FILL_RULE_WINDING ? winding != 0 : (winding & 1) != 0; };
    int winding = 0;
    if (scanned)
    {
        int64_t left = 0;
        bool open = false;
        for (int k = 0; k < crossing_count; k++)
        {
            int64_t x = FirstPixel(at[k].x);
            winding += at[k].direction;
            if (is_inside(winding))
            {
                if (!open) left = x, open = true;
                continue;
            }
            if (k + 1 < crossing_count && FirstPixel(at[k + 1].x) <= x + 1) continue;
            if (open && !boxes.Add(Box{double(left), top, double(x), bottom})) return false;
            open = false;
        }
        return true;
    }
    bool inside = false;
    double left = 0;
    for (int k = 0; k < crossing_count;)
    {
        double x = at[k].x;
        for (; k < crossing_count && at[k].x == x; k++)
            winding += at[k].direction;
        bool now = is_inside(winding);
        if (now == inside) continue;
        inside = now;
        if (inside)
            left = x;
        else if (!boxes.Add(Box{left, top, x, bottom}))
            return false;
    }
    return true;
}

// Adds the boxes the rule fills inside the edges, band by band between the rows where
// edges end: a band crossed only by edges along columns as its runs, one crossed by a slanted
// edge row of pixels by row of pixels, each row's runs as its centre meets the edges.
bool SweepEdges(const Edge *edges, int count, cairo_fill_rule_t rule, bool slanted, Boxes &boxes)
{
    // The rows where edges end, in order, each once.
    double rows[2 * kMostEdges];
    int row_count = 0;
    auto add_row = [&](double y)
    {
        int j = row_count;
        while (j > 0 && rows[j - 1] > y)
            j--;
        if (j > 0 && rows[j - 1] == y) return;
        std::copy_backward(rows + j, rows + row_count, rows + row_count + 1);
        rows[j] = y;
        row_count++;
    };
    for (int i = 0; i < count; i++)
    {
        add_row(edges[i].top);
        add_row(edges[i].bottom);
    }
    for (int band = 0; band + 1 < row_count; band++)
    {
        double top = rows[band], bottom = rows[band + 1];
        int crossing[kMostEdges];
        int crossing_count = 0;
        bool slants = false;
        for (int i = 0; i < count; i++)
            if (edges[i].top <= top && edges[i].bottom >= bottom)
            {
                crossing[crossing_count++] = i;
                slants = slants || edges[i].slope != 0;
            }
        if (!slants)
        {
            if (!TakeRuns(edges, crossing, crossing_count, top, top, bottom, rule, slanted, boxes))
                return false;
            continue;
        }
        for (int64_t y = FirstPixel(top); y < FirstPixel(bottom); y++)
            if (!TakeRuns(edges, crossing, crossing_count, double(y) + 0.5, double(y),
                          double(y + 1), rule, true, boxes))
                return false;
    }
    return true;
}

} // namespace

bool RyGFillRectanglesDirectly(cairo_t *cr, RyGPathRef path, cairo_fill_rule_t rule,
                               uint32_t colour, bool smooth, const RyGIntegerBounds *clip)
{
    if (!RyGPathIsValid(path)) return false;
    // Rectangles all turning the same way fill their union under the nonzero rule; under
    // even-odd only a single rectangle is sure to be its own union. Any other outline along
    // rows, columns and diagonals is cut into the boxes the rule fills.
    bool rectangles =
        path->command_count % 5 == 0 && path->point_count == path->command_count / 5 * 4;
    if (rectangles &&
        FillBoxes(
            cr, colour, smooth, clip,
            [&](auto take)
            {
                int direction = 0, count = 0;
                for (uint32_t i = 0; rectangles && i < path->command_count / 5; i++)
                {
                    const uint8_t *c = path->commands + 5 * i;
                    Box box;
                    int turn = 0;
                    rectangles = c[0] == kRyGPathCommandMoveTo && c[1] == kRyGPathCommandLineTo &&
                                 c[2] == kRyGPathCommandLineTo && c[3] == kRyGPathCommandLineTo &&
                                 c[4] == kRyGPathCommandClose &&
                                 CornersToBox(path->points + 4 * i, box, turn) &&
                                 (turn == 0 || direction == 0 || turn == direction) &&
                                 (turn == 0 || rule == CAIRO_FILL_RULE_WINDING || ++count == 1);
                    if (!rectangles) return false;
                    if (turn == 0) continue;
                    direction = turn;
                    if (!take(box)) return false;
                }
                return true;
            },
            [](const std::optional<Columns> &) { return true; }))
        return true;
    // Declined for what it drew on, not for its shape: the boxes would be declined the same way.
    if (rectangles) return false;
    Edge edges[kMostEdges];
    int count = 0;
    bool slanted = false;
    Boxes boxes;
    if (!CollectEdges(path, smooth, edges, count, slanted) ||
        !SweepEdges(edges, count, rule, slanted, boxes))
        return false;
    // Cairo scans a slanted outline's edges moved inside the columns it draws, which can carry
    // a run on where the outline would not: such outlines must lie within them.
    auto fits = [&](const std::optional<Columns> &columns)
    {
        if (!slanted) return true;
        if (!columns) return false;
        return std::all_of(edges, edges + count,
                           [&](const Edge &e)
                           {
                               double low = std::min(e.x, e.XAt(e.bottom));
                               double high = std::max(e.x, e.XAt(e.bottom));
                               return low >= columns->left && high <= columns->right;
                           });
    };
    return FillBoxes(
        cr, colour, smooth, clip,
        [&](auto take) { return std::all_of(boxes.begin(), boxes.end(), take); }, fits);
}

bool RyGStrokeLinesDirectly(cairo_t *cr, RyGPathRef path, double width, cairo_line_cap_t cap,
                            uint32_t colour, bool smooth, const RyGIntegerBounds *clip)
{
    if (!RyGPathIsValid(path) || path->command_count % 2 != 0 ||
        path->point_count != path->command_count || !(width > 0) ||
        (cap != CAIRO_LINE_CAP_BUTT && cap != CAIRO_LINE_CAP_SQUARE))
        return false;
    double half = width / 2, end = cap == CAIRO_LINE_CAP_SQUARE ? half : 0;
    return FillBoxes(
        cr, colour, smooth, clip,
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
                    box = {std::min(a.x, b.x) - end, a.y - half, std::max(a.x, b.x) + end,
                           a.y + half};
                else if (a.x == b.x)
                    box = {a.x - half, std::min(a.y, b.y) - end, a.x + half,
                           std::max(a.y, b.y) + end};
                else
                    return false;
                if (!take(box)) return false;
            }
            return true;
        },
        [](const std::optional<Columns> &) { return true; });
}
