// Shape paths. A path is one block: the header, the command bytes (the end byte among them) in
// room rounded up to four bytes, then the points. Paths handed in from outside (the printing and
// the graphic's stored polygons) are checked command by command, since the drawing context walks
// the points the commands claim.
#include "stack/drawing/path.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/values/memory.h"
#include "stack/drawing/arc_math.h"

namespace
{

// Points each command takes; 0xFF marks a byte that is no command.
uint32_t PointsOf(uint8_t command)
{
    // The walkers add these counts up to find how many points belong to the commands, so a new
    // command needs its case here as well as in the enum.
    switch (command)
    {
    case kRyPathEnd:
    case kRyPathClose:
        return 0;
    case kRyPathMoveTo:
    case kRyPathLineTo:
        return 1;
    case kRyPathCubicTo:
        return 3;
    case kRyPathQuadraticTo:
        return 2;
    default:
        return 0xFF;
    }
}

// A 16-bit coordinate in 24.8 fixed point, on the pixel centre with half.
int32_t Fixed(int16_t v, bool half)
{
    // Doubling first keeps the half pixel in whole numbers: 3 with half gives (6 + 1) * 128 = 896,
    // which is 3.5 * 256.
    return (2 * int32_t(v) + (half ? 1 : 0)) * 128;
}

// Writes commands and points in half-pixel units.
struct PathWriter
{
    // Both pointers advance as they write and nothing checks the room, so the sizes given to
    // Shared must cover the longest shape its caller can write.
    uint8_t *commands;
    RyPathPoint *points;

    // One half pixel is 128 units of 1/256, so 21 is stored as 2688, or 10.5 pixels.
    void Point(int64_t x, int64_t y) { *points++ = {int32_t(x * 128), int32_t(y * 128)}; }
    void Move(int64_t x, int64_t y)
    {
        *commands++ = kRyPathMoveTo;
        Point(x, y);
    }
    void Line(int64_t x, int64_t y)
    {
        *commands++ = kRyPathLineTo;
        Point(x, y);
    }
    void Cubic(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3)
    {
        *commands++ = kRyPathCubicTo;
        Point(x1, y1);
        Point(x2, y2);
        Point(x3, y3);
    }
    void Close() { *commands++ = kRyPathClose; }
    // Does not advance: the end byte is the last thing written.
    void End() { *commands = kRyPathEnd; }
};

// One block per shape kind. Each non-null pointer owns a reference, which Shared counts on when it
// tests for other holders.
RyPath *s_line = nullptr, *s_rectangle = nullptr, *s_round_rect = nullptr, *s_arc = nullptr,
       *s_segment = nullptr;

} // namespace

// The new path carries one reference, which belongs to the caller. Commands and points are left
// unwritten, so the caller must fill them and put in the end byte.
RyPath *RyPath::Allocate(uint32_t commands, uint32_t points)
{
    // Rounding up keeps the 32-bit points aligned behind the bytes: 5 commands take 8 bytes of
    // room.
    uint32_t room = (commands + 3) & ~3u;
    void *block;
    if (!RyMemoryAllocate(sizeof(RyPath) + room + size_t(points) * sizeof(RyPathPoint), block))
        return nullptr;
    RyPath *path = new (block) RyPath;
    path->m_command_room = room;
    return path;
}

const RyPathPoint *RyPath::GetPoints() const
{
    // The points start after the room reserved, not after the end byte, so a shape that uses fewer
    // commands than its block allows still finds them.
    return reinterpret_cast<const RyPathPoint *>(GetCommands() + m_command_room);
}

RyPathPoint *RyPath::Points()
{
    return reinterpret_cast<RyPathPoint *>(Commands() + m_command_room);
}

RyPath *RyPath::Retain(RyPath *path)
{
    if (path != nullptr) path->m_references++;
    return path;
}

void RyPath::Release(RyPath *path)
{
    if (path == nullptr || --path->m_references != 0) return;
    // The object was built by placement new in raw memory, so it is destroyed by hand before the
    // block goes back.
    path->~RyPath();
    RyMemoryDeallocate(path);
}

RyPath *RyPath::CreateEmpty()
{
    // Made on first use and held for the program's life by the reference it is made with.
    static RyPath *s_empty = []
    {
        RyPath *path = Allocate(1, 0);
        if (path != nullptr) path->Commands()[0] = kRyPathEnd;
        return path;
    }();
    // The static keeps its own reference, so balanced releases by callers never free the shared
    // path.
    return Retain(s_empty);
}

RyPath *RyPath::CreatePoints(const RyPoint *points, uint16_t count, bool half, bool closed)
{
    if (count == 0) return CreateEmpty();
    // The extra bytes are the end byte and, when closed, the close before it; neither takes a
    // point.
    RyPath *path = Allocate(uint32_t(count) + (closed ? 2 : 1), count);
    if (path == nullptr) return nullptr;
    uint8_t *commands = path->Commands();
    RyPathPoint *stored = path->Points();
    for (uint16_t i = 0; i < count; i++)
    {
        commands[i] = i == 0 ? kRyPathMoveTo : kRyPathLineTo;
        stored[i] = {Fixed(points[i].x, half), Fixed(points[i].y, half)};
    }
    // Wider than count, because 65535 points and a close would carry a 16-bit index past its
    // range.
    uint32_t n = count;
    if (closed) commands[n++] = kRyPathClose;
    commands[n] = kRyPathEnd;
    return path;
}

RyPath *RyPath::CreatePolyline(const RyPoint *points, uint16_t count, bool half)
{
    return CreatePoints(points, count, half, false);
}

RyPath *RyPath::CreatePolygon(const RyPoint *points, uint16_t count, bool half)
{
    return CreatePoints(points, count, half, true);
}

RyPath *RyPath::CreatePolygonWithGaps(const RyPoint *points, uint16_t count, bool half)
{
    constexpr int16_t kGap = -32768;
    uint32_t stored = 0;
    // A first pass sizes the block exactly. The first point is stored even when its x equals the
    // gap value, and the writing loop below must use the same test.
    for (uint16_t i = 0; i < count; i++)
        if (i == 0 || points[i].x != kGap) stored++;
    if (stored == 0) return CreateEmpty();
    RyPath *path = Allocate(stored + 2, stored);
    if (path == nullptr) return nullptr;
    uint8_t *commands = path->Commands();
    RyPathPoint *out = path->Points();
    // Starts a new part at the next stored point. A, B, gap, C, D becomes move, line, move, line,
    // close, end: 4 points and 6 commands, matching stored + 2.
    bool move = true;
    for (uint16_t i = 0; i < count; i++)
    {
        if (i != 0 && points[i].x == kGap)
        {
            move = true;
            continue;
        }
        *commands++ = move ? kRyPathMoveTo : kRyPathLineTo;
        *out++ = {Fixed(points[i].x, half), Fixed(points[i].y, half)};
        move = false;
    }
    *commands++ = kRyPathClose;
    *commands = kRyPathEnd;
    return path;
}

RyPath *RyPath::CreateFromArrays(const uint8_t *commands, uint32_t n, const RyPathPoint *points,
                                 uint32_t count)
{
    if (commands == nullptr || (count != 0 && points == nullptr)) return nullptr;
    uint32_t used = 0, needed = 0;
    for (;; used++)
    {
        // Tested before the byte is read, so the scan stays within n even when no end byte is
        // there.
        if (used == n) return nullptr;
        uint32_t takes = PointsOf(commands[used]);
        if (takes == 0xFF) return nullptr;
        needed += takes;
        if (commands[used] == kRyPathEnd) break;
    }
    // The total must match exactly, since a reader takes as many points as the commands claim.
    if (needed != count) return nullptr;
    // The index of the end byte is used, hence one more byte; whatever follows it within n is not
    // copied.
    RyPath *path = Allocate(used + 1, count);
    if (path == nullptr) return nullptr;
    for (uint32_t i = 0; i <= used; i++)
        path->Commands()[i] = commands[i];
    for (uint32_t i = 0; i < count; i++)
        path->Points()[i] = points[i];
    return path;
}

void RyPath::Count(const RyPath *path, uint32_t &r_commands, uint32_t &r_points)
{
    uint32_t commands = 0, points = 0;
    const uint8_t *command = path->GetCommands();
    // Only the end byte stops this walk, so the path must be complete. A rectangle counts 6
    // commands and 4 points.
    for (; *command != kRyPathEnd; command++, commands++)
        points += PointsOf(*command);
    r_commands = commands + 1;
    r_points = points;
}

RyPath *RyPath::Shared(RyPath *&x_cache, uint32_t commands, uint32_t points)
{
    // A count of 1 means only the cache holds the block, so it may be overwritten. Its size is not
    // compared, so every call for one cache must ask for the same room.
    if (x_cache == nullptr || x_cache->m_references != 1)
    {
        // The old block lives on with its other holders.
        Release(x_cache);
        // The callers' command counts leave out the end byte, which is added here.
        x_cache = Allocate(commands + 1, points);
        if (x_cache == nullptr) return nullptr;
    }
    return Retain(x_cache);
}

RyPath *RyPath::CreateLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool half)
{
    RyPath *path = Shared(s_line, 2, 2);
    if (path == nullptr) return nullptr;
    PathWriter out = {path->Commands(), path->Points()};
    int64_t f = half ? 1 : 0;
    out.Move(2 * x1 + f, 2 * y1 + f);
    out.Line(2 * x2 + f, 2 * y2 + f);
    out.End();
    return path;
}

RyPath *RyPath::CreateRectangle(const RyRectangle &rect, bool half)
{
    if (rect.width == 0 || rect.height == 0) return CreateEmpty();
    RyPath *path = Shared(s_rectangle, 5, 4);
    if (path == nullptr) return nullptr;
    PathWriter out = {path->Commands(), path->Points()};
    int64_t f = half ? 1 : 0;
    int64_t l = 2 * int64_t(rect.x) + f, t = 2 * int64_t(rect.y) + f;
    // With half, the right and bottom edges move inwards while left and top move forwards. For x
    // 10 and width 5, l is 21 and r is 29, so the edges run from 10.5 to 14.5, the centres of the
    // first and last pixels.
    int64_t r = 2 * (int64_t(rect.x) + rect.width) - f, b = 2 * (int64_t(rect.y) + rect.height) - f;
    out.Move(l, t);
    out.Line(r, t);
    out.Line(r, b);
    out.Line(l, b);
    out.Close();
    out.End();
    return path;
}

RyPath *RyPath::CreateRoundRect(const RyRectangle &rect, uint16_t radius, bool half)
{
    // With half, a side of 1 would shrink to nothing here, as w or h comes to 0.
    if (rect.width == 0 || rect.height == 0 || (half && (rect.width == 1 || rect.height == 1)))
        return CreateEmpty();
    if (radius == 0) return CreateRectangle(rect, half);
    int64_t f = half ? 1 : 0;
    int64_t x = 2 * int64_t(rect.x) + f, y = 2 * int64_t(rect.y) + f;
    int64_t w = 2 * int64_t(rect.width) - 2 * f, h = 2 * int64_t(rect.height) - 2 * f;
    // Radii are in half pixels and stop at half the side, so opposite corners cannot overlap.
    // Width 20 with half gives w 38, and a radius of 15 is cut from 30 to 19.
    int64_t rx = std::min<int64_t>(2 * radius, w / 2), ry = std::min<int64_t>(2 * radius, h / 2);
    int64_t kx = RyArcQuarterHandle(int32_t(rx)), ky = RyArcQuarterHandle(int32_t(ry));
    if (kx == 0 && ky == 0) return CreateRectangle(rect, half);
    RyPath *path = Shared(s_round_rect, 9, 16);
    if (path == nullptr) return nullptr;
    PathWriter out = {path->Commands(), path->Points()};
    int64_t r = x + w, b = y + h;
    // Runs clockwise on screen from the right end of the top edge; the close draws the top edge
    // itself. One move, four cubics, three lines and the close make the 9 commands and 16 points
    // asked for.
    out.Move(r - rx, y);
    out.Cubic(r - rx + kx, y, r, y + ry - ky, r, y + ry);
    out.Line(r, b - ry);
    out.Cubic(r, b - ry + ky, r - rx + kx, b, r - rx, b);
    out.Line(x + rx, b);
    out.Cubic(x + rx - kx, b, x, b - ry + ky, x, b - ry);
    out.Line(x, y + ry);
    out.Cubic(x, y + ry - ky, x + rx - kx, y, x + rx, y);
    out.Close();
    out.End();
    return path;
}

RyPath *RyPath::CreateArcOrSegment(RyPath *&x_cache, const RyRectangle &rect, int32_t start,
                                   uint32_t extent, bool half, bool segment)
{
    if (rect.width == 0 || rect.height == 0 || extent == 0) return CreateEmpty();
    // An arc that starts between quarters can need five pieces: start 45 and extent 360 give spans
    // of 45, 90, 90, 90 and 45. With the move that is 16 points; a segment adds one for the
    // centre.
    RyPath *path = segment ? Shared(x_cache, 8, 17) : Shared(x_cache, 7, 16);
    if (path == nullptr) return nullptr;
    PathWriter out = {path->Commands(), path->Points()};
    int64_t f = half ? 1 : 0;
    // In half pixels the centre is 2 * x + width and the radius is the width itself, so odd sizes
    // need no fractions.
    int64_t cx = 2 * int64_t(rect.x) + rect.width, cy = 2 * int64_t(rect.y) + rect.height;
    double rx = double(rect.width - f), ry = double(rect.height - f);
    // A negative start turns the other way round to the same angle, so every piece still ends
    // on a quarter.
    int32_t a = ((start % 360) + 360) % 360;
    uint32_t remaining = std::min<uint32_t>(extent, 360);
    bool first = true;
    while (remaining > 0)
    {
        // Stops at the next quarter or at the end of the extent: start 30 and extent 100 give 60,
        // then 40.
        int32_t span = int32_t(std::min<uint32_t>(remaining, uint32_t(90 - a % 90)));
        int32_t a2 = a + span;
        double kx, ky;
        if (span == 90)
            kx = RyArcQuarterHandle(int32_t(rx)), ky = RyArcQuarterHandle(int32_t(ry));
        else
        {
            // The usual cubic handle for an arc, 4/3 of the tangent of a quarter of its angle;
            // dividing by 720 turns degrees into radians and takes that quarter.
            double t = 4 * std::tan(span * M_PI / 720) / 3;
            kx = rx * t, ky = ry * t;
            kx = std::trunc(kx), ky = std::trunc(ky);
        }
        double c1, s1, c2, s2;
        RyArcCosSin(a, c1, s1);
        RyArcCosSin(a2, c2, s2);
        auto v = [](double value) { return int64_t(std::trunc(value)); };
        if (first) out.Move(v(cx + rx * c1), v(cy - ry * s1));
        first = false;
        // Each control point lies along the tangent at its end of the piece. The sine is
        // subtracted for y because y grows downwards while angles run counter-clockwise.
        out.Cubic(v(cx + rx * c1 - kx * s1), v(cy - ry * s1 - ky * c1), v(cx + rx * c2 + kx * s2),
                  v(cy - ry * s2 + ky * c2), v(cx + rx * c2), v(cy - ry * s2));
        remaining -= uint32_t(span);
        // An end at 360 becomes 0 for the next piece, keeping a in the range the span is worked
        // out from.
        a = a2 % 360;
    }
    if (segment)
    {
        out.Line(cx, cy);
        out.Close();
    }
    else if (extent > 359)
        out.Close();
    out.End();
    return path;
}

RyPath *RyPath::CreateArc(const RyRectangle &rect, int32_t start, uint32_t extent, bool half)
{
    return CreateArcOrSegment(s_arc, rect, start, extent, half, false);
}

RyPath *RyPath::CreateSegment(const RyRectangle &rect, int32_t start, uint32_t extent, bool half)
{
    return CreateArcOrSegment(s_segment, rect, start, extent, half, true);
}
