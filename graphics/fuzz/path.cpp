// Path commands and arcs. The input is a program of path operations with small coordinates
// (sixteenths in ±2048, so that the points, their bounds and their scaled copies stay finite)
// and angles of any size, since an arc of any sweep must end after a bounded number of pieces;
// the program's length bounds the run. Checks: the walk gives well-formed commands (each drawing
// command after a start, the right number of points), a path rebuilt from its own walk walks
// the same, a copy equals the path, scaling by a power of two scales every point exactly, and
// the bounds hold every point that lies on the path.
#include <cmath>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "graphics/fuzz/graphics_fuzz_support.h"
#include "graphics/library.h"
#include "graphics/path.h"

namespace
{

constexpr uint32_t kLongestProgram = 64;

struct Command
{
    RyGPathCommand command;
    std::vector<RyGPoint> points;
};

class Program
{
  public:
    explicit Program(RyFuzzInput &input) : m_input(input) {}

    float Coordinate() { return float(int16_t(m_input.UInt16())) / 16.0f; }
    RyGPoint Point() { return {Coordinate(), Coordinate()}; }
    RyGSize Size() { return {Coordinate(), Coordinate()}; }
    RyGRectangle Rectangle() { return {Coordinate(), Coordinate(), Coordinate(), Coordinate()}; }
    // Any angle whose sums and conversions stay finite, so that sweeps of every size are
    // tried; an infinite or undefined angle would only make points that are not numbers.
    float Angle()
    {
        float angle = m_input.Float();
        return std::fabs(angle) <= 1e18f ? angle : 0;
    }
    float Degrees() { return Angle(); }
    float Radians() { return Angle(); }
    uint32_t Choice(uint32_t count) { return m_input.Below(count); }
    bool Flag() { return m_input.Flag(); }
    bool More() const { return m_input.RestSize() > 0; }

  private:
    RyFuzzInput &m_input;
};

void Run(Program &p, RyGPathRef path)
{
    switch (p.Choice(21))
    {
    case 0:
        return RyGPathMoveTo(path, p.Point());
    case 1:
        return RyGPathLineTo(path, p.Point());
    case 2:
    {
        RyGPoint control = p.Point();
        return RyGPathQuadraticTo(path, control, p.Point());
    }
    case 3:
    {
        RyGPoint first = p.Point(), second = p.Point();
        return RyGPathCubicTo(path, first, second, p.Point());
    }
    case 4:
        return RyGPathCloseSubpath(path);
    case 5:
        return RyGPathAddRectangle(path, p.Rectangle());
    case 6:
    {
        RyGRectangle rect = p.Rectangle();
        return RyGPathAddRoundedRectangle(path, rect, p.Size());
    }
    case 7:
    {
        RyGPoint centre = p.Point();
        RyGSize radii = p.Size();
        return RyGPathAddEllipse(path, centre, radii, p.Degrees());
    }
    case 8:
    case 9:
    case 10:
    {
        RyGPoint centre = p.Point();
        RyGSize radii = p.Size();
        float rotation = p.Degrees(), start = p.Degrees(), end = p.Degrees();
        auto add = p.Choice(3);
        if (add == 0) return RyGPathAddArc(path, centre, radii, rotation, start, end);
        if (add == 1) return RyGPathAddSector(path, centre, radii, rotation, start, end);
        return RyGPathAddSegment(path, centre, radii, rotation, start, end);
    }
    case 11:
    {
        RyGPoint from = p.Point();
        return RyGPathAddLine(path, from, p.Point());
    }
    case 12:
    case 13:
    {
        std::vector<RyGPoint> points(p.Choice(6));
        for (RyGPoint &point : points)
            point = p.Point();
        if (p.Flag()) return RyGPathAddPolygon(path, points.data(), uint32_t(points.size()));
        return RyGPathAddPolyline(path, points.data(), uint32_t(points.size()));
    }
    case 14:
    {
        RyGSize radii = p.Size();
        float rotation = p.Degrees();
        bool large = p.Flag(), sweep = p.Flag();
        return RyGPathArcTo(path, radii, rotation, large, sweep, p.Point());
    }
    case 15:
    {
        RyGSize radii = p.Size();
        float rotation = p.Degrees();
        return RyGPathArcToBestFit(path, radii, rotation, p.Point());
    }
    case 16:
    {
        RyGPoint corner = p.Point(), end = p.Point();
        return RyGPathArcToTangent(path, corner, end, p.Coordinate());
    }
    case 17:
    case 18:
    {
        uint32_t mode = p.Choice(3);
        RyGPoint centre = p.Point();
        RyGSize radii = p.Size();
        float start = p.Radians(), sweep = p.Radians(), rotation = p.Radians();
        if (p.Flag())
            return RyGPathAddEllipticArc(path, mode, centre, radii, start, sweep, rotation);
        return RyGPathAddArcSegment(path, mode, centre, radii, start, sweep, rotation);
    }
    case 19:
    {
        RyGSize radii = p.Size();
        float rotation = p.Radians();
        bool large = p.Flag(), sweep = p.Flag();
        return RyGPathArcToRadians(path, radii, rotation, large, sweep, p.Point());
    }
    default:
    {
        RyGSize radii = p.Size();
        float rotation = p.Radians();
        return RyGPathArcToBestFitRadians(path, radii, rotation, p.Point());
    }
    }
}

bool Collect(void *context, RyGPathCommand command, const RyGPoint *points, uint32_t count)
{
    static_cast<std::vector<Command> *>(context)->push_back(
        {command, std::vector<RyGPoint>(points, points + count)});
    return true;
}

std::vector<Command> Walk(RyGPathRef path)
{
    std::vector<Command> commands;
    RY_FUZZ_CHECK(RyGPathIterate(path, Collect, &commands));
    return commands;
}

uint32_t PointCount(RyGPathCommand command)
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

RyGPathRef Rebuild(const std::vector<Command> &commands)
{
    RyGPathRef path;
    RY_FUZZ_CHECK(RyGPathCreateMutable(path));
    for (const Command &c : commands)
    {
        const RyGPoint *p = c.points.data();
        switch (c.command)
        {
        case kRyGPathCommandMoveTo:
            RyGPathMoveTo(path, p[0]);
            break;
        case kRyGPathCommandLineTo:
            RyGPathLineTo(path, p[0]);
            break;
        case kRyGPathCommandQuadraticTo:
            RyGPathQuadraticTo(path, p[0], p[1]);
            break;
        case kRyGPathCommandCubicTo:
            RyGPathCubicTo(path, p[0], p[1], p[2]);
            break;
        case kRyGPathCommandClose:
            RyGPathCloseSubpath(path);
            break;
        default:
            break;
        }
    }
    return path;
}

// Whether a walk is the other with every point scaled.
bool SameWalk(const std::vector<Command> &walk, const std::vector<Command> &other, float scale)
{
    if (walk.size() != other.size()) return false;
    for (size_t i = 0; i < walk.size(); i++)
    {
        if (walk[i].command != other[i].command) return false;
        if (walk[i].points.size() != other[i].points.size()) return false;
        for (size_t k = 0; k < walk[i].points.size(); k++)
            if (walk[i].points[k].x != other[i].points[k].x * scale ||
                walk[i].points[k].y != other[i].points[k].y * scale)
                return false;
    }
    return true;
}

bool Holds(const RyGRectangle &bounds, RyGPoint point)
{
    // The bounds' width and height are float differences: allow their rounding.
    float slack = 1e-3f * (1 + std::fabs(point.x) + std::fabs(point.y)) +
                  1e-6f * (std::fabs(bounds.x) + std::fabs(bounds.y) + std::fabs(bounds.width) +
                           std::fabs(bounds.height));
    return point.x >= bounds.x - slack && point.x <= bounds.x + bounds.width + slack &&
           point.y >= bounds.y - slack && point.y <= bounds.y + bounds.height + slack;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartGraphics();
    RyFuzzInput input(data, size);
    Program program(input);
    RyGPathRef path;
    RY_FUZZ_CHECK(RyGPathCreateMutable(path));
    for (uint32_t i = 0; i < kLongestProgram && program.More(); i++)
        Run(program, path);
    RyFuzzDropError();
    if (!RyGPathIsValid(path))
    {
        RyGPathRelease(path);
        return 0;
    }

    std::vector<Command> commands = Walk(path);
    bool started = false;
    for (const Command &c : commands)
    {
        RY_FUZZ_CHECK(c.points.size() == PointCount(c.command));
        for (RyGPoint point : c.points)
            RY_FUZZ_CHECK(std::isfinite(point.x) && std::isfinite(point.y));
        if (c.command == kRyGPathCommandMoveTo) started = true;
        if (c.command != kRyGPathCommandMoveTo && c.command != kRyGPathCommandEnd)
            RY_FUZZ_CHECK(started);
    }

    // The walk leaves out lines of no length and a move that nothing follows, so a path rebuilt
    // from it walks the same, though it may hold less.
    RyGPathRef rebuilt = Rebuild(commands);
    RY_FUZZ_CHECK(SameWalk(Walk(rebuilt), commands, 1));
    RyGPathRef copy;
    RY_FUZZ_CHECK(RyGPathCopy(path, copy));
    RY_FUZZ_CHECK(RyGPathIsEqual(copy, path));

    RyGRectangle bounds;
    if (!commands.empty() && RyGPathGetBounds(path, bounds))
        for (const Command &c : commands)
            if (!c.points.empty()) RY_FUZZ_CHECK(Holds(bounds, c.points.back()));

    float scale = input.Flag() ? 2 : 4;
    RY_FUZZ_CHECK(RyGPathTransform(rebuilt, {scale, 0, 0, scale, 0, 0}));
    RY_FUZZ_CHECK(SameWalk(Walk(rebuilt), commands, scale));

    RyGPathRelease(copy);
    RyGPathRelease(rebuilt);
    RyGPathRelease(path);
    return 0;
}
