// Shape paths. A path is one block: the header, the command bytes (the end byte among them) in
// room rounded up to four bytes, then the points. Paths handed in from outside (the printing and
// the graphic's stored polygons) are checked command by command, since the drawing context walks
// the points the commands claim.
#include "stack/drawing/path.h"

#include <new>

#include "foundation/values/memory.h"

namespace
{

// Points each command takes; 0xFF marks a byte that is no command.
uint32_t PointsOf(uint8_t command)
{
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
    return (2 * int32_t(v) + (half ? 1 : 0)) * 128;
}

} // namespace

RyPath *RyPath::Allocate(uint32_t commands, uint32_t points)
{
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
    return Retain(s_empty);
}

RyPath *RyPath::CreatePoints(const RyPoint *points, uint16_t count, bool half, bool closed)
{
    if (count == 0) return CreateEmpty();
    RyPath *path = Allocate(uint32_t(count) + (closed ? 2 : 1), count);
    if (path == nullptr) return nullptr;
    uint8_t *commands = path->Commands();
    RyPathPoint *stored = path->Points();
    for (uint16_t i = 0; i < count; i++)
    {
        commands[i] = i == 0 ? kRyPathMoveTo : kRyPathLineTo;
        stored[i] = {Fixed(points[i].x, half), Fixed(points[i].y, half)};
    }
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

RyPath *RyPath::CreateFromArrays(const uint8_t *commands, uint32_t n, const RyPathPoint *points,
                                 uint32_t count)
{
    if (commands == nullptr || (count != 0 && points == nullptr)) return nullptr;
    uint32_t used = 0, needed = 0;
    for (;; used++)
    {
        if (used == n) return nullptr;
        uint32_t takes = PointsOf(commands[used]);
        if (takes == 0xFF) return nullptr;
        needed += takes;
        if (commands[used] == kRyPathEnd) break;
    }
    if (needed != count) return nullptr;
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
    for (; *command != kRyPathEnd; command++, commands++)
        points += PointsOf(*command);
    r_commands = commands + 1;
    r_points = points;
}
