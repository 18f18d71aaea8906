// Rectangles, point lists and outlines. Sums that could pass 16 bits are taken in 32 bits and
// stored back wrapped; the crossing test of the polygon takes its products in 64 bits, since a
// coordinate difference times another reaches 32 bits at once.
#include "objects/appearance/geometry.h"

#include <algorithm>

#include "foundation/values/memory.h"
#include "objects/utilities/utilities.h"

// Answers layout and hit-testing questions about rectangles and point lists. The rectangle
// functions take edges through Right and Bottom, work on 32-bit values and build their result with
// Make; clipping, intersecting and the box test share OverlapOf. The point-list functions walk
// neighbouring pairs of points, and RyComputeArcPoints allocates a list and hands it to its
// caller. Only RySnapToGrid reads the two variables here.
bool RyGrid = true;
uint16_t RyGridSize = 4;

namespace
{

bool IsEmpty(const RyRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

int32_t Right(const RyRectangle &rect)
{
    return int32_t(rect.x) + rect.width;
}

int32_t Bottom(const RyRectangle &rect)
{
    return int32_t(rect.y) + rect.height;
}

// Narrows each value modulo 65536, so callers clamp whatever must not wrap: a width of −1 would be
// stored as 65535.
RyRectangle Make(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return {int16_t(x), int16_t(y), uint16_t(width), uint16_t(height)};
}

// The overlap of two spans on one axis: its start, and its length or 0.
void Overlap(int32_t a, int32_t a_end, int32_t b, int32_t b_end, int32_t &r_start,
             int32_t &r_length)
{
    r_start = std::max(a, b);
    int32_t end = std::min(a_end, b_end);
    r_length = end > r_start ? end - r_start : 0;
}

// Takes the second rectangle as edges, so a caller can pass a widened box that has no 16-bit form.
// When the two miss each other on one axis, only that axis gets length 0, so a miss is recognised
// with IsEmpty and not by an all-zero result.
RyRectangle OverlapOf(const RyRectangle &a, int32_t bx, int32_t by, int32_t b_right,
                      int32_t b_bottom)
{
    int32_t x, y, width, height;
    Overlap(a.x, Right(a), bx, b_right, x, width);
    Overlap(a.y, Bottom(a), by, b_bottom, y, height);
    return Make(x, y, width, height);
}

// Two coordinates can differ by 65535, whose square already passes 32 bits, so the arguments are
// widened before they are subtracted.
int64_t SquaredDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

} // namespace

void RyRectangleSet(RyRectangle &r_rect, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    r_rect = {x, y, width, height};
}

bool RyRectangleContainsPoint(const RyRectangle &rect, int32_t x, int32_t y)
{
    return x >= rect.x && x < Right(rect) && y >= rect.y && y < Bottom(rect);
}

// The inner rectangle comes first. Emptiness is not tested: a zero-width inner rectangle on the
// outer one's right edge still counts as contained.
bool RyRectangleContainsRect(const RyRectangle &inner, const RyRectangle &outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && Right(inner) <= Right(outer) &&
           Bottom(inner) <= Bottom(outer);
}

bool RyRectangleMeetsBox(const RyRectangle &rect, const RyRectangle &box)
{
    // The copies are 32-bit so the box can be widened without changing the argument. With a
    // rectangle at x 10 of width 5, a zero-width box at 14 meets it and one at 15 does not.
    int32_t x = box.x, y = box.y, width = box.width, height = box.height;
    if (width == 0)
    {
        width = 1;
        if (x < rect.x) x--;
    }
    if (height == 0)
    {
        height = 1;
        if (y < rect.y) y--;
    }
    RyRectangle overlap = OverlapOf(rect, x, y, x + width, y + height);
    return !IsEmpty(overlap);
}

RyRectangle RyRectangleFromPoints(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    // Both corner pixels belong to the rectangle, hence the + 1: x values 7 and 3 give x 3 and
    // width 5, and two equal points give a 1 by 1 rectangle.
    return Make(std::min(x1, x2), std::min(y1, y2), std::abs(int32_t(x2) - x1) + 1,
                std::abs(int32_t(y2) - y1) + 1);
}

RyRectangle RyRectangleCenter(const RyRectangle &rect, uint16_t width, uint16_t height)
{
    // The shift rounds down where a division would round towards zero. Width 13 centred on width
    // 10 gives −3 >> 1 = −2, so the odd pixel of overhang falls on the left.
    return Make(rect.x + ((int32_t(rect.width) - width) >> 1),
                rect.y + ((int32_t(rect.height) - height) >> 1), width, height);
}

RyRectangle RyRectangleMoveInside(const RyRectangle &rect, int16_t bx, int16_t by, uint16_t bw,
                                  uint16_t bh)
{
    int32_t x = rect.x, y = rect.y;
    // The far edges come first so that the near ones win when the rectangle is too large. Width
    // 150 at x 20 in bounds from 0 to 100 first moves to −50, then back to 0, and sticks out on
    // the right only.
    if (x + rect.width > bx + bw) x = bx + bw - rect.width;
    if (y + rect.height > by + bh) y = by + bh - rect.height;
    if (x < bx) x = bx;
    if (y < by) y = by;
    return Make(x, y, rect.width, rect.height);
}

RyRectangle RyRectangleClip(const RyRectangle &rect, int16_t bx, int16_t by, uint16_t bw,
                            uint16_t bh)
{
    return OverlapOf(rect, bx, by, int32_t(bx) + bw, int32_t(by) + bh);
}

RyRectangle RyRectangleIntersect(const RyRectangle &a, const RyRectangle &b)
{
    // An empty operand is returned as it is, with its own position, whereas RyRectangleClip
    // computes a position even for empty input.
    if (IsEmpty(a)) return a;
    if (IsEmpty(b)) return b;
    return OverlapOf(a, b.x, b.y, Right(b), Bottom(b));
}

RyRectangle RyRectangleUnion(const RyRectangle &a, const RyRectangle &b)
{
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    int32_t x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return Make(x, y, std::max(Right(a), Right(b)) - x, std::max(Bottom(a), Bottom(b)) - y);
}

RyRectangle RyRectangleInset(const RyRectangle &rect, int16_t n)
{
    // A negative n grows the rectangle. When it shrinks past nothing the size stops at 0 but the
    // origin still moves by n: width 5 with n 3 gives width 0 at x + 3.
    int32_t width = int32_t(rect.width) - 2 * n, height = int32_t(rect.height) - 2 * n;
    return Make(rect.x + n, rect.y + n, std::max(width, 0), std::max(height, 0));
}

RyRectangle RyRectangleScale(const RyRectangle &rect, int16_t n)
{
    if (n < 0)
    {
        // Negated in 32 bits, since 32768 has no 16-bit signed form. The divisions round towards
        // zero and treat each field alone, so edges can shift: x 3 and width 3 halved give 1 and
        // 1, a right edge of 2 and not 3.
        int32_t d = -int32_t(n);
        return Make(rect.x / d, rect.y / d, rect.width / d, rect.height / d);
    }
    return Make(int32_t(rect.x) * n, int32_t(rect.y) * n, int32_t(rect.width) * n,
                int32_t(rect.height) * n);
}

RyRectangle RyRectangleOffset(const RyRectangle &rect, int16_t dx, int16_t dy)
{
    return Make(rect.x + dx, rect.y + dy, rect.width, rect.height);
}

void RyMaskToShiftAndWidth(uint32_t mask, uint32_t &r_shift, uint32_t &r_width)
{
    uint32_t shift = 0;
    // The bounds keep the shift count below 32, past which a shift is undefined. A mask of 0 gives
    // shift 32 and width 0, 0xFF00 gives 8 and 8, and ones above the first run are ignored.
    while (shift < 32 && (mask >> shift & 1) == 0)
        shift++;
    uint32_t width = 0;
    while (shift + width < 32 && (mask >> (shift + width) & 1) != 0)
        width++;
    r_shift = shift;
    r_width = width;
}

void RySnapToGrid(int16_t &x_coordinate)
{
    // A grid size of 0 would divide by zero: there is then no grid to snap to.
    if (!RyGrid || RyGridSize == 0) return;
    int32_t g = RyGridSize;
    x_coordinate = int16_t(g * ((x_coordinate + g / 2) / g));
}

void RyOffsetPoints(RyPoint *points, uint32_t count, int16_t dx, int16_t dy)
{
    // Adding dx to a separator would make it an ordinary point and join the polylines on either
    // side of it.
    for (uint32_t i = 0; i < count; i++)
        if (points[i].x != kRyPointSeparator)
        {
            points[i].x = int16_t(points[i].x + dx);
            points[i].y = int16_t(points[i].y + dy);
        }
}

bool RyPolygonContainsPoint(const RyPoint *points, uint32_t count, int16_t x, int16_t y)
{
    if (count < 2) return false;
    // Relative to the test point; separators keep their stored coordinates.
    auto at = [&](uint32_t i, int64_t &r_x, int64_t &r_y)
    {
        bool separator = points[i].x == kRyPointSeparator;
        r_x = separator ? points[i].x : int64_t(points[i].x) - x;
        r_y = separator ? points[i].y : int64_t(points[i].y) - y;
    };
    uint32_t crossings = 0;
    for (uint32_t i = 0; i + 1 < count; i++)
    {
        int64_t ax, ay, bx, by;
        at(i, ax, ay);
        at(i + 1, bx, by);
        // Counts edges that cross the horizontal line through the test point to its right. A y of
        // 0 belongs with the positive side, so a line through a shared vertex is not counted
        // twice, and level edges are skipped, which keeps by - ay from being 0 below.
        if ((ay < 0) == (by < 0)) continue;
        if (ax <= 0 && bx < 0) continue;
        if (ax >= 1 && bx > 0)
        {
            crossings++;
            continue;
        }
        // ax - l is the x at which the edge meets the line. From (−2, −2) to (6, 2), l is 8 * −2 /
        // 4 = −4, so the edge crosses at 2, right of the point.
        int64_t l = (bx - ax) * ay / (by - ay);
        if (ax - l > 0) crossings++;
    }
    return (crossings & 1) != 0;
}

bool RyPolylineHitTest(const RyPoint *points, uint32_t count, int16_t x, int16_t y,
                       uint16_t line_width)
{
    uint16_t half = line_width / 2;
    // Distances are compared squared, which saves a root. Line width 6 gives 3 * 3 + 16 = 25, so a
    // hit lies less than 5 pixels away; the 16 keeps thin lines within reach.
    int64_t tolerance = int64_t(uint16_t(half * half)) + 16;
    for (uint32_t i = 0; i + 1 < count; i++)
    {
        int64_t x1 = points[i].x, y1 = points[i].y;
        int64_t x2 = points[i + 1].x, y2 = points[i + 1].y;
        int64_t dx = x2 - x1, dy = y2 - y1;
        int64_t distance;
        // A segment of no length would divide by zero in t.
        if (dx == 0 && dy == 0)
            distance = SquaredDistance(x, y, x1, y1);
        else
        {
            // t is where the nearest point falls along the segment, 0 at its start and 1 at its
            // end; outside that range the nearer end counts. For (0, 0) to (10, 0) and the point
            // (4, 3), t is 0.4 and the squared distance 9.
            double t = double((x - x1) * dx + (y - y1) * dy) / double(dx * dx + dy * dy);
            if (t <= 0)
                distance = SquaredDistance(x, y, x1, y1);
            else if (t >= 1)
                distance = SquaredDistance(x, y, x2, y2);
            else
                distance = SquaredDistance(x, y, x1 + int64_t(t * double(dx)),
                                           y1 + int64_t(t * double(dy)));
        }
        if (distance < tolerance) return true;
    }
    return false;
}

bool RyComputeArcPoints(RyPoint *&r_points, uint16_t &r_count, const RyRectangle &rect,
                        uint16_t radius, int32_t start, int32_t arc, uint32_t flags)
{
    constexpr uint32_t kCapacity = 361;
    RyPoint *points;
    // On failure neither output is written.
    if (!RyMemoryNewArray(kCapacity, points)) return false;
    int32_t X = rect.x, Y = rect.y, W = rect.width, H = rect.height;
    // The limit keeps opposite corners apart: width 10 allows a radius of 4, so the corners take
    // columns 0 to 4 and 5 to 9. Width 0 gives −1 / 2 = 0, not a negative radius.
    int32_t rx = std::min<int32_t>(radius, (W - 1) / 2);
    int32_t ry = std::min<int32_t>(radius, (H - 1) / 2);
    // Above 0, the arc runs on past east: start 300 and arc 120 give 60, so degrees 61 to 299 are
    // outside.
    int32_t wrap = start + arc - 360;
    uint32_t count = 0;
    auto add = [&](int32_t px, int32_t py)
    {
        RyPoint point = {int16_t(px), int16_t(py)};
        if (count > 0 && points[count - 1].x == point.x && points[count - 1].y == point.y) return;
        points[count++] = point;
    };
    for (int32_t j = 0; j < 360; j++)
    {
        bool outside = arc != 0 && (wrap > 0 ? wrap < j && j < start
                                             : wrap < 0 && (j < start || j > start + arc));
        if (outside)
        {
            // Each degree outside adds the centre and add drops the repeats, so a run of them
            // leaves one point: start 30 and arc 60 give the centre, degrees 30 to 90, and the
            // centre again.
            if ((flags & kRyArcFlagClosed) != 0) add(X + rx, Y + ry);
            continue;
        }
        // One quarter's table serves all four by running down, up, down and up: degrees 0, 89, 90
        // and 179 use rows 90, 1, 1 and 90. Row 0 is not read.
        int32_t k = j < 90 ? 90 - j : j < 180 ? j - 89 : j < 270 ? 270 - j : j - 269;
        int32_t sx = rx * RyQuarterCircle[k][0] / 32767;
        int32_t cy = ry * RyQuarterCircle[k][1] / 32767;
        // Each quarter is placed from its own corner, so the straight sides need no points of
        // their own: they are the steps between the last point of one quarter and the first of the
        // next.
        if (j < 90)
            add(X + W - 1 - rx + sx, Y + cy);
        else if (j < 180)
            add(X + rx - sx, Y + cy);
        else if (j < 270)
            add(X + rx - sx, Y + H - 1 - cy);
        else
            add(X + W - 1 - rx + sx, Y + H - 1 - cy);
    }
    // The buffer keeps its room for a whole circle: shrinking would only save memory and could
    // fail.
    r_points = points;
    r_count = uint16_t(count);
    return true;
}
