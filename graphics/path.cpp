/*
 * Builds, copies, compares and walks paths held as two growing arrays, one of command bytes and
 * one of points; the command tells how many points belong to it. The public functions that add
 * outlines pass through RyGPathBeginChange and then the Append helpers, which grow the arrays and
 * mark the path invalid when memory runs out. That mark stays until RyGPathEmpty, so a caller can
 * add a whole outline and test validity once at the end. The helpers share last_move_index, which
 * tells whether a subpath is open and where the last one began. Reading goes through
 * RyGPathIterate, whose walker leaves out commands that draw nothing.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "foundation/values/memory.h"
#include "graphics/geometry_internal.h"
#include "graphics/path_internal.h"

namespace
{

// Ties the two arrays together: a reader steps its point index by this count after each command,
// so a wrong count here would shift the points of everything that follows. Close takes the default
// and owns no points.
uint32_t PointCountOf(uint8_t command)
{
    switch (command)
    {
    case kRyGPathCommandMoveTo:
    case kRyGPathCommandLineTo:
        return 1;
    case kRyGPathCommandQuadraticTo:
        return 2;
    case kRyGPathCommandCubicTo:
        return 3;
    default:
        return 0;
    }
}

// A rectangle's corners in the order its outline runs: from its origin along its width first.
void RectangleCorners(RyGRectangle rect, RyGPoint *r_corners)
{
    // The size is not normalised, so a negative width or height gives an outline that runs the
    // other way round. For x 10 and width -10 the first edge goes from 10 to 0.
    float right = rect.x + rect.width;
    float bottom = rect.y + rect.height;
    r_corners[0] = {rect.x, rect.y};
    r_corners[1] = {right, rect.y};
    r_corners[2] = {right, bottom};
    r_corners[3] = {rect.x, bottom};
}

// Makes room for needed items in total, not for that many more. Capacity at least doubles so that
// repeated appends stay cheap: a first request for 5 gives 16, a request for 17 then gives 32, and
// one for 100 gives exactly 100. On failure the pointer and capacity stay as they were, so the old
// items are still owned and readable.
template <typename T> bool Reserve(T *&x_items, uint32_t &x_capacity, uint32_t needed)
{
    if (needed <= x_capacity) return true;
    uint32_t capacity = std::max<uint32_t>(needed, x_capacity < 8 ? 16 : x_capacity * 2);
    void *block = x_items;
    if (!RyMemoryReallocate(block, sizeof(T) * capacity, block)) return false;
    x_items = static_cast<T *>(block);
    x_capacity = capacity;
    return true;
}

// Appends one command with its points; a path that cannot grow becomes invalid.
void Append(RyGPathRef path, RyGPathCommand command, const RyGPoint *points)
{
    // Room in both arrays is secured before either is written, so a failure cannot leave a command
    // without its points.
    uint32_t count = PointCountOf(command);
    if (!Reserve(path->commands, path->command_capacity, path->command_count + 1) ||
        !Reserve(path->points, path->point_capacity, path->point_count + count))
    {
        path->valid = false;
        return;
    }
    path->commands[path->command_count++] = static_cast<uint8_t>(command);
    for (uint32_t i = 0; i < count; i++)
        path->points[path->point_count++] = points[i];
}

void AppendMove(RyGPathRef path, RyGPoint point)
{
    // The index is that of the point about to be written, so it must be taken before Append raises
    // point_count. A value of zero or more means that a subpath is open.
    path->last_move_index = static_cast<int32_t>(path->point_count);
    Append(path, kRyGPathCommandMoveTo, &point);
}

// A line or curve after a close, or on an empty path, starts a subpath of its own: at the
// closed subpath's start, or at (0, 0).
void StartSubpathIfNeeded(RyGPathRef path)
{
    // A closed subpath keeps the complement of its move's index. With the move at point 4, closing
    // stores ~4, which is -5, and the complement here gives 4 again. An empty path holds -1, which
    // would also read as index 0, hence the test of command_count before the points are touched.
    if (path->last_move_index >= 0) return;
    RyGPoint start{0, 0};
    if (path->command_count != 0) start = path->points[~path->last_move_index];
    AppendMove(path, start);
}

void AppendSegment(RyGPathRef path, RyGPathCommand command, const RyGPoint *points)
{
    // The inserted move may itself fail to find room, so validity is tested again before the
    // segment is added.
    StartSubpathIfNeeded(path);
    if (path->valid) Append(path, command, points);
}

void AppendClose(RyGPathRef path)
{
    // A close needs something to close and is never repeated.
    if (path->command_count != 0 && path->commands[path->command_count - 1] != kRyGPathCommandClose)
        Append(path, kRyGPathCommandClose, nullptr);
    // Flipping just a non-negative index keeps a second close from turning the value back into
    // that of an open subpath.
    if (path->last_move_index >= 0) path->last_move_index = ~path->last_move_index;
}

// Adds an outline as a new subpath with one growth of each array. No points leaves the path as it
// was, and a single point gives a move, plus a close if asked for.
void AppendPolygon(RyGPathRef path, const RyGPoint *points, uint32_t count, bool close)
{
    if (!RyGPathBeginChange(path) || count == 0) return;
    // The room for the whole outline at once: a move, the lines and the close.
    if (!Reserve(path->commands, path->command_capacity, path->command_count + count + 1) ||
        !Reserve(path->points, path->point_capacity, path->point_count + count))
    {
        path->valid = false;
        return;
    }
    // As AppendMove, the lines and AppendClose would write them, without asking for room again.
    path->last_move_index = static_cast<int32_t>(path->point_count);
    path->commands[path->command_count++] = kRyGPathCommandMoveTo;
    path->points[path->point_count++] = points[0];
    for (uint32_t i = 1; i < count; i++)
    {
        path->commands[path->command_count++] = kRyGPathCommandLineTo;
        path->points[path->point_count++] = points[i];
    }
    // An open outline leaves last_move_index non-negative, so a later line goes on from its last
    // point.
    if (!close) return;
    path->commands[path->command_count++] = kRyGPathCommandClose;
    path->last_move_index = ~path->last_move_index;
}

// Appends other's commands; other may be the path itself, so it is read by index.
void AppendPath(RyGPathRef path, RyGPathRef other)
{
    // The count is taken before anything is added; when a path is appended to itself, a live count
    // would grow with the loop and the end would not be reached.
    uint32_t command_count = other->command_count;
    uint32_t point_index = 0;
    for (uint32_t i = 0; i < command_count && path->valid; i++)
    {
        auto command = static_cast<RyGPathCommand>(other->commands[i]);
        RyGPoint points[3];
        uint32_t count = PointCountOf(command);
        // The points are copied out first because adding to the path may move its array, which
        // would leave a pointer into other dangling when both are the same path.
        std::copy(other->points + point_index, other->points + point_index + count, points);
        point_index += count;
        switch (command)
        {
        case kRyGPathCommandMoveTo:
            AppendMove(path, points[0]);
            break;
        case kRyGPathCommandClose:
            AppendClose(path);
            break;
        default:
            AppendSegment(path, command, points);
            break;
        }
    }
}

// Replays the source into a fresh path, so the copy shares no storage with it. On failure the
// partial copy is destroyed and r_copy is null.
bool CreateCopy(RyGPathRef path, bool is_mutable, RyGPathRef &r_copy)
{
    RyGPathRef copy;
    if (!RyGPathCreateMutable(copy))
    {
        r_copy = nullptr;
        return false;
    }
    AppendPath(copy, path);
    if (!copy->valid)
    {
        RyGPathDestroy(copy);
        r_copy = nullptr;
        return false;
    }
    copy->is_mutable = is_mutable;
    r_copy = copy;
    return true;
}

// A walk over the commands that steps over whatever does not move the pen: moves followed by
// another move or by nothing, segments that end where they start, and closes of subpaths
// that hold no segment.
class Walker
{
  public:
    explicit Walker(RyGPathRef path) : m_path(path) {}

    // Answers false at the end of the path.
    bool Next(RyGPathCommand &r_command, const RyGPoint *&r_points)
    {
        // Skipping comes before the end test, since what is left of the path may be nothing but
        // commands that draw nothing.
        SkipDegenerates();
        if (m_command >= m_path->command_count) return false;
        auto command = static_cast<RyGPathCommand>(m_path->commands[m_command++]);
        // The pointer leads into the path's own array, so it holds good until the path is changed
        // or freed.
        const RyGPoint *points = m_path->points + m_point;
        m_point += PointCountOf(command);
        switch (command)
        {
        case kRyGPathCommandMoveTo:
            m_move = points[0];
            m_last = m_move;
            m_state = kAfterMove;
            break;
        case kRyGPathCommandClose:
            // Closing returns the pen to the subpath's start, and later segments are compared with
            // that point.
            m_last = m_move;
            m_state = kEmpty;
            break;
        default:
            m_last = points[PointCountOf(command) - 1];
            m_state = kAfterSegment;
            break;
        }
        r_command = command;
        r_points = points;
        return true;
    }

  private:
    enum State
    {
        kEmpty,
        kAfterMove,
        kAfterSegment,
    };

    // Control points count too: a curve that leaves the point and comes back to it is kept, and
    // just one whose points all equal the pen position is dropped. The comparison is exact, so a
    // tiny segment stays and a NaN coordinate is never degenerate.
    bool IsDegenerate(uint8_t command, const RyGPoint *points, RyGPoint last) const
    {
        for (uint32_t i = 0; i < PointCountOf(command); i++)
            if (points[i].x != last.x || points[i].y != last.y) return false;
        return true;
    }

    // Moves the read position to the next command worth reporting. A move cannot be judged until
    // what follows it is known, so its place is remembered while the scan runs ahead.
    void SkipDegenerates()
    {
        bool seen_move = false;
        uint32_t move_command = 0, move_point = 0;
        RyGPoint last = m_last;
        while (m_command < m_path->command_count)
        {
            uint8_t command = m_path->commands[m_command];
            const RyGPoint *points = m_path->points + m_point;
            switch (command)
            {
            case kRyGPathCommandMoveTo:
                seen_move = true;
                move_command = m_command;
                move_point = m_point;
                // Segments after this move are measured from its point, while m_last stays
                // untouched until Next reports the move.
                last = points[0];
                break;
            case kRyGPathCommandClose:
                // A close is reported just when it directly ends a subpath with a reported
                // segment. After a pending move it belongs to a subpath that drew nothing.
                if (m_state == kAfterSegment && !seen_move) return;
                break;
            default:
                if (!IsDegenerate(command, points, last))
                {
                    // A drawing segment makes the pending move matter, so the walk goes back to
                    // report the move first. For move A, move B, line to B, line to C, the scan
                    // stops at the line to C and returns to move B; the next call skips the line
                    // to B again and reports the line to C.
                    if (seen_move)
                    {
                        m_command = move_command;
                        m_point = move_point;
                    }
                    return;
                }
                break;
            }
            m_command++;
            m_point += PointCountOf(command);
        }
    }

    RyGPathRef m_path;
    uint32_t m_command = 0;
    uint32_t m_point = 0;
    RyGPoint m_move{0, 0};
    RyGPoint m_last{0, 0};
    State m_state = kEmpty;
};

// State for copying subpaths first to last, both included. The index is signed and 64 bits wide so
// that it can start at -1, before the first move, and still compare correctly with the unsigned
// limits.
struct SubpathCopy
{
    RyGPathRef target;
    uint32_t first;
    uint32_t last;
    int64_t subpath;
    bool done;
};

// Subpaths are numbered by the moves the walker reports, so those that draw nothing have no
// number. With first and last both 1, subpath 0 passes by, subpath 1 is copied, and the move of
// subpath 2 ends the walk.
bool CopySubpathCommand(void *context, RyGPathCommand command, const RyGPoint *points, uint32_t)
{
    auto *copy = static_cast<SubpathCopy *>(context);
    if (command == kRyGPathCommandMoveTo) copy->subpath++;
    if (copy->subpath < copy->first) return true;
    if (copy->subpath > copy->last)
    {
        // Stopping early makes RyGPathIterate answer false, just as a failure does; done is what
        // lets the caller tell the two apart.
        copy->done = true;
        return false;
    }
    switch (command)
    {
    case kRyGPathCommandMoveTo:
        RyGPathMoveTo(copy->target, points[0]);
        break;
    case kRyGPathCommandLineTo:
        RyGPathLineTo(copy->target, points[0]);
        break;
    case kRyGPathCommandCubicTo:
        RyGPathCubicTo(copy->target, points[0], points[1], points[2]);
        break;
    case kRyGPathCommandQuadraticTo:
        RyGPathQuadraticTo(copy->target, points[0], points[1]);
        break;
    case kRyGPathCommandClose:
        RyGPathCloseSubpath(copy->target);
        break;
    case kRyGPathCommandEnd:
        copy->done = true;
        break;
    }
    return copy->target->valid;
}

} // namespace

// Keeps the arrays and their capacity for reuse. It also makes an invalid or immutable path usable
// again, so it must not be called on a path that other holders expect to stay fixed.
void RyGPathEmpty(RyGPathRef path)
{
    path->command_count = 0;
    path->point_count = 0;
    path->last_move_index = -1;
    path->valid = true;
    path->is_mutable = true;
}

// Gate for the functions that add to a path. Trying to change an immutable path is not just
// refused but makes it invalid, which its other holders will see as well.
bool RyGPathBeginChange(RyGPathRef path)
{
    if (path == nullptr || !path->valid) return false;
    if (!path->is_mutable)
    {
        path->valid = false;
        return false;
    }
    return true;
}

// Gives the last stored point, even after a close. For the closed triangle (0, 0), (4, 0), (4, 3)
// that is (4, 3), not the start where the pen would be. The path must not be null.
RyGPoint RyGPathGetCurrentPoint(RyGPathRef path)
{
    if (path->point_count == 0) return RyGPoint{0, 0};
    return path->points[path->point_count - 1];
}

RyGPath::~RyGPath()
{
    RyMemoryDeallocate(commands);
    RyMemoryDeallocate(points);
}

bool RyGPathCreateMutable(RyGPathRef &r_path)
{
    if (RyGObjectCreate(r_path)) return true;
    r_path = nullptr;
    return false;
}

RyGPathRef RyGPathRetain(RyGPathRef path)
{
    return RyGObjectRetain(path);
}

void RyGPathRelease(RyGPathRef path)
{
    RyGObjectRelease(path);
}

// Calls Destroy directly instead of releasing a reference; CreateCopy uses it for a failed copy
// that nobody else holds.
void RyGPathDestroy(RyGPathRef path)
{
    if (path != nullptr) path->Destroy();
}

bool RyGPathIsValid(RyGPathRef path)
{
    return path != nullptr && path->valid;
}

bool RyGPathIsMutable(RyGPathRef path)
{
    return path != nullptr && path->is_mutable;
}

// Counts commands and not visible marks, so a path with a lone move is not empty, though
// RyGPathIterate reports just the end for it.
bool RyGPathIsEmpty(RyGPathRef path)
{
    return path == nullptr || path->command_count == 0;
}

// Compares what is stored and ignores mutability and validity, so a mutable copy equals its
// source. Two paths that draw the same but differ by a redundant move are unequal, and a path with
// a NaN coordinate equals itself but not its copy.
bool RyGPathIsEqual(RyGPathRef path1, RyGPathRef path2)
{
    if (path1 == path2) return true;
    if (path1 == nullptr || path2 == nullptr) return false;
    if (path1->command_count != path2->command_count || path1->point_count != path2->point_count)
        return false;
    if (!std::equal(path1->commands, path1->commands + path1->command_count, path2->commands))
        return false;
    return std::equal(path1->points, path1->points + path1->point_count, path2->points,
                      [](RyGPoint p, RyGPoint q) { return p.x == q.x && p.y == q.y; });
}

// Equal paths must hash alike, so this reads the same commands and points that RyGPathIsEqual
// compares and leaves the flags out.
uint32_t RyGPathHash(RyGPathRef path)
{
    if (path == nullptr) return 0;
    // FNV-1a over the command bytes, then over each coordinate's bits.
    uint32_t hash = 2166136261u;
    for (uint32_t i = 0; i < path->command_count; i++)
        hash = (hash ^ path->commands[i]) * 16777619u;
    for (uint32_t i = 0; i < path->point_count; i++)
        for (float coordinate : {path->points[i].x, path->points[i].y})
        {
            // Zero and negative zero are equal coordinates.
            if (coordinate == 0) coordinate = 0;
            // The whole 32-bit pattern is mixed in one step instead of byte by byte, so the result
            // is not a standard FNV-1a of the same memory.
            uint32_t bits = 0;
            std::memcpy(&bits, &coordinate, sizeof bits);
            hash = (hash ^ bits) * 16777619u;
        }
    // Multiplication carries changes upward, so the high half is folded into the low bits for
    // tables that index by them.
    return hash ^ (hash >> 16);
}

// Gives an immutable path. One that is already immutable is shared by taking a reference, and a
// mutable one is duplicated so that later changes to it do not show in the copy.
bool RyGPathCopy(RyGPathRef path, RyGPathRef &r_copy)
{
    if (!RyGPathIsValid(path))
    {
        r_copy = nullptr;
        return false;
    }
    if (!path->is_mutable)
    {
        r_copy = RyGPathRetain(path);
        return true;
    }
    return CreateCopy(path, false, r_copy);
}

// On success the caller's reference to path is used up; on failure the caller still owns it.
bool RyGPathCopyAndRelease(RyGPathRef path, RyGPathRef &r_copy)
{
    if (!RyGPathIsValid(path))
    {
        r_copy = nullptr;
        return false;
    }
    // An immutable path can be handed on as it is, and a mutable one with a single reference can
    // be frozen in place, since nobody else could go on changing it. The reference passes to
    // r_copy, hence no release.
    if (!path->is_mutable || path->GetReferences() == 1)
    {
        path->is_mutable = false;
        r_copy = path;
        return true;
    }
    if (!RyGPathCopy(path, r_copy)) return false;
    RyGPathRelease(path);
    return true;
}

// Duplicates even an immutable path, as sharing it would give the caller something that cannot be
// changed.
bool RyGPathMutableCopy(RyGPathRef path, RyGPathRef &r_copy)
{
    if (!RyGPathIsValid(path))
    {
        r_copy = nullptr;
        return false;
    }
    return CreateCopy(path, true, r_copy);
}

bool RyGPathMutableCopyAndRelease(RyGPathRef path, RyGPathRef &r_copy)
{
    // The source is released after the copy has succeeded, so a failure leaves the caller's
    // reference intact.
    if (!RyGPathMutableCopy(path, r_copy)) return false;
    RyGPathRelease(path);
    return true;
}

// A range beyond the last subpath gives an empty path and true. On failure r_subpaths is left as
// it was, unlike in the copy functions, which set it to null.
bool RyGPathCopySubpaths(RyGPathRef path, uint32_t first, uint32_t last, RyGPathRef &r_subpaths)
{
    if (!RyGPathIsValid(path)) return false;
    SubpathCopy copy{nullptr, first, last, -1, false};
    if (!RyGPathCreateMutable(copy.target)) return false;
    if (!RyGPathIterate(path, CopySubpathCommand, &copy) && !copy.done)
    {
        RyGPathRelease(copy.target);
        return false;
    }
    r_subpaths = copy.target;
    return true;
}

void RyGPathAddRectangle(RyGPathRef path, RyGRectangle rect)
{
    if (!RyGPathBeginChange(path)) return;
    RyGPoint corners[4];
    RectangleCorners(rect, corners);
    AppendPolygon(path, corners, 4, true);
}

// Builds a closed rectangle without allocating: the path object, its commands and its points all
// lie inside this object. The path must therefore not outlive it, and since RyGPathCopy merely
// retains an immutable path, RyGPathMutableCopy is the way to keep the outline longer.
RyGRectanglePath::RyGRectanglePath(RyGRectangle rect)
{
    static_assert(sizeof(RyGPath) <= sizeof m_object && alignof(RyGPath) <= 8);
    // As AppendPolygon writes a closed outline into an empty path.
    m_path = new (m_object) RyGPath;
    RectangleCorners(rect, m_points);
    m_commands[0] = kRyGPathCommandMoveTo;
    m_commands[1] = m_commands[2] = m_commands[3] = kRyGPathCommandLineTo;
    m_commands[4] = kRyGPathCommandClose;
    m_path->commands = m_commands;
    m_path->command_count = m_path->command_capacity = 5;
    m_path->points = m_points;
    m_path->point_count = m_path->point_capacity = 4;
    // The state of a subpath closed at point 0. It has the same value as in an empty path, and
    // command_count tells them apart.
    m_path->last_move_index = ~0;
    // Keeps the Append helpers away from the arrays, which the memory functions did not allocate
    // and must not reallocate.
    m_path->is_mutable = false;
}

// The path's own destructor is not run: all it would do is free the commands and points, which
// are this object's storage, not the memory functions'.
RyGRectanglePath::~RyGRectanglePath() = default;

void RyGPathAddRectangles(RyGPathRef path, const RyGRectangle *rects, uint32_t count)
{
    // The limits are checked by division because 5 * count or the sum could wrap round in 32 bits
    // and pass as a small request. With the room secured first, either all the rectangles are
    // added or none is.
    if (!RyGPathBeginChange(path) || count == 0) return;
    // The room for all of them at once: a move, three lines and a close each.
    if (count > (UINT32_MAX - path->command_count) / 5 ||
        count > (UINT32_MAX - path->point_count) / 4 ||
        !Reserve(path->commands, path->command_capacity, path->command_count + 5 * count) ||
        !Reserve(path->points, path->point_capacity, path->point_count + 4 * count))
    {
        path->valid = false;
        return;
    }
    for (uint32_t i = 0; i < count; i++)
        RyGPathAddRectangle(path, rects[i]);
}

void RyGPathAddRoundedRectangle(RyGPathRef path, RyGRectangle rect, RyGSize radii)
{
    if (!RyGPathBeginChange(path)) return;
    // Negative sizes are normalised here, unlike in RyGPathAddRectangle, because the corner
    // offsets below assume that left is below right and top below bottom.
    float left = std::min(rect.x, rect.x + rect.width);
    float right = std::max(rect.x, rect.x + rect.width);
    float top = std::min(rect.y, rect.y + rect.height);
    float bottom = std::max(rect.y, rect.y + rect.height);
    float width = right - left, height = bottom - top;
    float rx = radii.width, ry = radii.height;
    // Radii that do not fit are scaled down together, keeping the corners' shape.
    if (width < rx + rx || height < ry + ry)
    {
        // The tighter side sets the scale. For 100 by 40 with radii of 30 it is min(100 / 60, 40 /
        // 60), about 0.667, and both radii become 20.
        float scale = std::min(width / (rx + rx), height / (ry + ry));
        rx *= scale;
        ry *= scale;
    }
    // Written as a negation so that a NaN radius, as well as a zero or negative one, gives the
    // plain rectangle.
    if (!(rx > 0 && ry > 0))
    {
        RyGPathAddRectangle(path, RyGRectangle{left, top, width, height});
        return;
    }
    // Clockwise from the end of the top-left corner, each corner a quarter of an oval.
    const float kx = rx * kRyGQuarterArcKappa, ky = ry * kRyGQuarterArcKappa;
    // Each row holds a start point, two control points and an end point. The last row ends where
    // the move below starts, so the final close adds no visible edge.
    const RyGPoint corners[4][4] = {
        {{right - rx, top}, {right - rx + kx, top}, {right, top + ry - ky}, {right, top + ry}},
        {{right, bottom - ry},
         {right, bottom - ry + ky},
         {right - rx + kx, bottom},
         {right - rx, bottom}},
        {{left + rx, bottom},
         {left + rx - kx, bottom},
         {left, bottom - ry + ky},
         {left, bottom - ry}},
        {{left, top + ry}, {left, top + ry - ky}, {left + rx - kx, top}, {left + rx, top}},
    };
    AppendMove(path, RyGPoint{left + rx, top});
    for (const auto &corner : corners)
    {
        RyGPoint current = RyGPathGetCurrentPoint(path);
        // The straight edge is left out when two corners meet. In the 100 by 40 case with radii of
        // 20, the right side has no length and its corners join directly.
        if (path->valid && (corner[0].x != current.x || corner[0].y != current.y))
            AppendSegment(path, kRyGPathCommandLineTo, &corner[0]);
        if (path->valid) AppendSegment(path, kRyGPathCommandCubicTo, &corner[1]);
    }
    if (path->valid) AppendClose(path);
}

void RyGPathAddEllipse(RyGPathRef path, RyGPoint centre, RyGSize radii, float rotation)
{
    if (!RyGPathBeginChange(path)) return;
    if (rotation == 0)
    {
        RyGPathAppendOval(path, centre, radii);
        return;
    }
    // The rotation arrives in degrees while the elliptic arc works in radians, so a full turn is
    // passed as 2 pi.
    RyGPathAddEllipticArc(path, 1, centre, radii, 0, 6.2831855f, RyGDegreesToRadians(rotation));
}

void RyGPathAddArc(RyGPathRef path, RyGPoint centre, RyGSize radii, float rotation, float start,
                   float end)
{
    if (!RyGPathBeginChange(path)) return;
    // Angles are in degrees and the sweep keeps its sign: from 350 to 10 is -340, the long way
    // back, and not a step of 20. Pass 370 as the end for the short arc.
    float sweep = end - start;
    if (rotation != 0)
    {
        RyGPathAddEllipticArc(path, 1, centre, radii, RyGDegreesToRadians(start),
                              RyGDegreesToRadians(sweep), RyGDegreesToRadians(rotation));
        return;
    }
    // An unrotated arc is a new subpath; a whole turn or more is the closed oval.
    if (sweep == 0 || !(radii.width > 0 && radii.height > 0)) return;
    bool full = sweep >= 360 || sweep <= -360;
    RyGPathAppendOvalArc(path, centre, radii, start, sweep, true);
    if (full && path->valid) AppendClose(path);
}

// The outline begins at the centre, runs out to the arc and is closed back to the centre, giving a
// pie slice.
void RyGPathAddSector(RyGPathRef path, RyGPoint centre, RyGSize radii, float rotation, float start,
                      float end)
{
    if (!RyGPathBeginChange(path)) return;
    AppendMove(path, centre);
    if (!path->valid) return;
    // The final false lets the arc go on from the centre instead of opening a subpath of its own,
    // as true does in RyGPathAddArc.
    if (rotation == 0)
        RyGPathAppendOvalArc(path, centre, radii, start, end - start, false);
    else
        RyGPathAddEllipticArc(path, 2, centre, radii, RyGDegreesToRadians(start),
                              RyGDegreesToRadians(end - start), RyGDegreesToRadians(rotation));
    if (path->valid) AppendClose(path);
}

// The centre is not part of this outline: the close joins the ends of the arc with a straight
// chord.
void RyGPathAddSegment(RyGPathRef path, RyGPoint centre, RyGSize radii, float rotation, float start,
                       float end)
{
    if (!RyGPathBeginChange(path)) return;
    if (rotation == 0)
        RyGPathAppendOvalArc(path, centre, radii, start, end - start, true);
    else
        RyGPathAddEllipticArc(path, 1, centre, radii, RyGDegreesToRadians(start),
                              RyGDegreesToRadians(end - start), RyGDegreesToRadians(rotation));
    if (path->valid) AppendClose(path);
}

// Starts a new subpath even when from is the current point, so the line is not joined to what came
// before.
void RyGPathAddLine(RyGPathRef path, RyGPoint from, RyGPoint to)
{
    if (!RyGPathBeginChange(path)) return;
    AppendMove(path, from);
    if (path->valid) AppendSegment(path, kRyGPathCommandLineTo, &to);
}

void RyGPathAddPolygon(RyGPathRef path, const RyGPoint *points, uint32_t count)
{
    AppendPolygon(path, points, count, true);
}

// Left open, so a following RyGPathLineTo extends it, whereas after RyGPathAddPolygon it would
// begin a new subpath at the polygon's first point.
void RyGPathAddPolyline(RyGPathRef path, const RyGPoint *points, uint32_t count)
{
    AppendPolygon(path, points, count, false);
}

// A null or invalid source makes the target invalid too, so the loss shows up in the final
// validity check. Adding a path to itself is allowed.
void RyGPathAddPath(RyGPathRef path, RyGPathRef other)
{
    if (!RyGPathBeginChange(path)) return;
    if (!RyGPathIsValid(other))
    {
        path->valid = false;
        return;
    }
    AppendPath(path, other);
}

// Successive moves are all stored; the walker later reports just the last of them.
void RyGPathMoveTo(RyGPathRef path, RyGPoint point)
{
    if (RyGPathBeginChange(path)) AppendMove(path, point);
}

void RyGPathLineTo(RyGPathRef path, RyGPoint point)
{
    if (RyGPathBeginChange(path)) AppendSegment(path, kRyGPathCommandLineTo, &point);
}

void RyGPathQuadraticTo(RyGPathRef path, RyGPoint control, RyGPoint end)
{
    RyGPoint points[2] = {control, end};
    if (RyGPathBeginChange(path)) AppendSegment(path, kRyGPathCommandQuadraticTo, points);
}

void RyGPathCubicTo(RyGPathRef path, RyGPoint control1, RyGPoint control2, RyGPoint end)
{
    RyGPoint points[3] = {control1, control2, end};
    if (RyGPathBeginChange(path)) AppendSegment(path, kRyGPathCommandCubicTo, points);
}

void RyGPathCloseSubpath(RyGPathRef path)
{
    if (RyGPathBeginChange(path)) AppendClose(path);
}

// Refuses an immutable path without making it invalid, unlike the functions that add to a path.
// Mapping the control points is enough, because an affine map of a Bezier curve is the curve of
// its mapped points. last_move_index is an index and needs no change.
bool RyGPathTransform(RyGPathRef path, RyGAffineTransform transform)
{
    if (!RyGPathIsValid(path) || !path->is_mutable) return false;
    for (uint32_t i = 0; i < path->point_count; i++)
        path->points[i] = RyGPointApplyAffineTransform(path->points[i], transform);
    return true;
}

bool RyGPathGetLastPoint(RyGPathRef path, RyGPoint &r_point)
{
    if (path == nullptr || path->point_count == 0) return false;
    r_point = path->points[path->point_count - 1];
    return true;
}

// Goes by stored points, not by segments: after a cubic it gives the second control point, not the
// place where the curve began.
bool RyGPathGetPreviousPoint(RyGPathRef path, RyGPoint &r_point)
{
    if (path == nullptr || path->point_count < 2) return false;
    r_point = path->points[path->point_count - 2];
    return true;
}

// Boxes the stored points, control points and stray moves included, so the result can be larger
// than the drawn shape. A quadratic from (0, 0) by (5, 10) to (10, 0) peaks at y 5 but gets a
// height of 10. An empty path gives a zero rectangle and true.
bool RyGPathGetBounds(RyGPathRef path, RyGRectangle &r_bounds)
{
    if (!RyGPathIsValid(path)) return false;
    if (path->point_count == 0)
    {
        r_bounds = RyGRectangle{0, 0, 0, 0};
        return true;
    }
    float left = path->points[0].x, right = left;
    float top = path->points[0].y, bottom = top;
    for (uint32_t i = 1; i < path->point_count; i++)
    {
        left = std::min(left, path->points[i].x);
        right = std::max(right, path->points[i].x);
        top = std::min(top, path->points[i].y);
        bottom = std::max(bottom, path->points[i].y);
    }
    r_bounds = RyGRectangle{left, top, right - left, bottom - top};
    return true;
}

// A callback that answers false stops the walk and makes the result false. After a full walk the
// callback gets a closing End command with no points, even for an empty path, and its answer
// becomes the result. The callback must not change the path, since the points it receives lie in
// the path's own array.
bool RyGPathIterate(RyGPathRef path, RyGPathIterateCallback callback, void *context)
{
    if (!RyGPathIsValid(path)) return false;
    Walker walker(path);
    RyGPathCommand command;
    const RyGPoint *points;
    while (walker.Next(command, points))
        if (!callback(context, command, points, PointCountOf(command))) return false;
    return callback(context, kRyGPathCommandEnd, nullptr, 0);
}
