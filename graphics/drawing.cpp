// The reader of compiled drawings. The data is a header, an array of float arguments and a
// stream of byte opcodes; opcodes and enumerated operands come from the stream, every
// coordinate, colour component and length is the next argument. The data comes from stack
// files, so every read is checked against what is left, and the first fault ends the drawing
// with what was drawn before it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "graphics/context_internal.h"
#include "graphics/drawing.h"
#include "graphics/paint_internal.h"

namespace
{

struct Reader
{
    const uint8_t *ops;
    uint32_t op_count;
    uint32_t op_position = 0;
    const uint8_t *args;
    uint32_t arg_count;
    uint32_t arg_position = 0;
    bool fault = false;

    bool Fail()
    {
        fault = true;
        return false;
    }
    bool Byte(uint8_t &r_byte)
    {
        if (fault || op_position >= op_count) return Fail();
        r_byte = ops[op_position++];
        return true;
    }
    // An operand that must not exceed its largest value.
    bool Enum(uint8_t largest, uint8_t &r_value)
    {
        return Byte(r_value) && (r_value <= largest || Fail());
    }
    uint32_t ArgsLeft() const { return arg_count - arg_position; }
    bool Arg(float &r_value)
    {
        if (fault || arg_position >= arg_count) return Fail();
        std::memcpy(&r_value, args + size_t{arg_position++} * 4, 4);
        return std::isfinite(r_value) || Fail();
    }
    template <typename... T> bool Args(T &...values) { return (Arg(values) && ...); }
    // A count: seven bits a byte, high first, read on while bit 6 is set. It may not ask for
    // more arguments than are left.
    bool Count(uint32_t per_item, uint32_t &r_count)
    {
        uint64_t value = 0;
        uint8_t byte;
        do
        {
            if (!Byte(byte)) return false;
            value = value * 256 + (byte & 0x7F);
            if (value * per_item > ArgsLeft()) return Fail();
        } while ((byte & 0x40) != 0);
        r_count = static_cast<uint32_t>(value);
        return true;
    }
    bool Floats(uint32_t count, std::vector<float> &r_values)
    {
        r_values.resize(count);
        for (float &value : r_values)
            if (!Arg(value)) return false;
        return true;
    }
    bool Transform(RyGAffineTransform &r_transform)
    {
        uint8_t kind;
        if (!Enum(1, kind)) return false;
        r_transform = RyGAffineTransformMakeIdentity();
        return kind == 0 || Args(r_transform.a, r_transform.b, r_transform.c, r_transform.d,
                                 r_transform.tx, r_transform.ty);
    }
};

bool ReadU32(const uint8_t *bytes, uint32_t &r_value)
{
    r_value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
              uint32_t(bytes[3]) << 24;
    return true;
}

bool Open(const uint8_t *data, size_t length, Reader &r_reader, float &r_width, float &r_height)
{
    if (data == nullptr || length < 20 || std::memcmp(data, "VND", 3) != 0 || data[3] != 0)
        return false;
    std::memcpy(&r_width, data + 4, 4);
    std::memcpy(&r_height, data + 8, 4);
    if (!(r_width >= 0) || !(r_height >= 0)) return false;
    uint32_t args, ops;
    ReadU32(data + 12, args);
    const uint64_t ops_at = 16 + uint64_t{args} * 4;
    if (ops_at + 4 > length) return false;
    ReadU32(data + ops_at, ops);
    if (ops_at + 4 + ops != length) return false;
    r_reader.args = data + 16;
    r_reader.arg_count = args;
    r_reader.ops = data + ops_at + 4;
    r_reader.op_count = ops;
    return true;
}

// Lengths that a stroke can dash with: none (solid), or none negative and a finite, positive
// total. Others would make every later stroke of the context fail.
bool DashesAreUsable(const std::vector<float> &lengths)
{
    double total = 0;
    for (float length : lengths)
    {
        if (length < 0) return false;
        total += length;
    }
    return lengths.empty() || (total > 0 && std::isfinite(total));
}

// The back end draws a linear or radial gradient through the matrix from device pixels to the
// gradient's own space, held in 16.16 fixed point; it moves whole pixels of the offset out of
// the matrix, which can leave a remainder as large as the scale times the offset. One whose matrix
// would not fit (one far smaller than a pixel or far beyond the origin in its own units, or a
// transform all but singular) fails every draw and leaves the context unusable, so such a
// gradient, or a transform that would make the current one so, is a fault.
constexpr double kLargestGradientEntry = 32767;

bool GradientFits(RyGAffineTransform gradient, RyGAffineTransform total)
{
    cairo_matrix_t own = RyGAffineTransformToCairoMatrix(gradient);
    cairo_matrix_t to_device = RyGAffineTransformToCairoMatrix(total);
    cairo_matrix_multiply(&to_device, &own, &to_device);
    if (cairo_matrix_invert(&to_device) != CAIRO_STATUS_SUCCESS) return false;
    const cairo_matrix_t &m = to_device;
    double scale = std::max({std::fabs(m.xx), std::fabs(m.yx), std::fabs(m.xy), std::fabs(m.yy)});
    double offset = std::max(std::fabs(m.x0), std::fabs(m.y0));
    return scale <= kLargestGradientEntry &&
           (2 * scale + 1) * offset + 2 * scale <= kLargestGradientEntry;
}

// Paints of other kinds draw through matrices of their own.
bool PaintFits(RyGPaintRef paint, RyGAffineTransform total)
{
    bool through_matrix = dynamic_cast<RyGLinearGradientPaint *>(paint) != nullptr ||
                          dynamic_cast<RyGRadialGradientPaint *>(paint) != nullptr ||
                          dynamic_cast<RyGTwoPointGradientPaint *>(paint) != nullptr;
    return !through_matrix ||
           GradientFits(static_cast<RyGGradientPaint *>(paint)->transform, total);
}

enum class Side
{
    Fill,
    Stroke
};

void SetPaint(RyGContextRef context, Side side, RyGPaintRef paint)
{
    if (side == Side::Fill)
        RyGContextSetFillPaint(context, paint);
    else
        RyGContextSetStrokePaint(context, paint);
}

bool ReadGradient(Reader &reader, RyGContextRef context, uint8_t kind, RyGPaintRef &r_paint)
{
    uint8_t spread;
    RyGAffineTransform transform;
    uint32_t stops;
    std::vector<float> colours, offsets;
    if (!reader.Enum(2, spread) || !reader.Transform(transform) || !reader.Count(5, stops) ||
        !reader.Floats(stops * 4, colours) || !reader.Floats(stops, offsets))
        return false;
    float fx = 0, fy = 0, fr = 0;
    if (kind == 4 && !reader.Args(fx, fy, fr)) return false;
    // Negative radii would make the paint fail at every draw.
    if (fr < 0 || !GradientFits(transform, RyGContextGetTotalTransform(context)))
        return reader.Fail();
    r_paint = nullptr;
    // A ramp without stops makes no paint that could draw.
    RyGGradientRampRef ramp;
    if (stops == 0 ||
        !RyGGradientRampCreateWithComponents(offsets.data(), colours.data(), stops, ramp))
        return true;
    auto tile = static_cast<RyGGradientTileMode>(spread);
    bool made =
        kind == 2   ? RyGLinearGradientPaintCreate({0, 0}, {1, 0}, ramp, tile, transform, r_paint)
        : kind == 3 ? RyGRadialGradientPaintCreate({0, 0}, 1, ramp, tile, transform, r_paint)
                    : RyGTwoPointGradientPaintCreate({0, 0}, 1, {fx, fy}, fr, ramp, tile, transform,
                                                     r_paint);
    if (!made) r_paint = nullptr;
    RyGGradientRampRelease(ramp);
    return true;
}

bool ReadPaint(Reader &reader, RyGContextRef context, Side side, RyGPaintRef current_colour)
{
    uint8_t kind;
    if (!reader.Enum(5, kind)) return false;
    switch (kind)
    {
    case 0:
        SetPaint(context, side, nullptr);
        return true;
    case 1:
    {
        float r, g, b, a;
        if (!reader.Args(r, g, b, a)) return false;
        if (side == Side::Fill)
            RyGContextSetFillRGBAColor(context, r, g, b, a);
        else
            RyGContextSetStrokeRGBAColor(context, r, g, b, a);
        return true;
    }
    case 5:
        if (current_colour != nullptr &&
            !PaintFits(current_colour, RyGContextGetTotalTransform(context)))
            return reader.Fail();
        SetPaint(context, side, current_colour);
        return true;
    default:
    {
        RyGPaintRef paint;
        if (!ReadGradient(reader, context, kind, paint)) return false;
        // A ramp or paint that cannot be made leaves the paint as it was.
        if (paint != nullptr) SetPaint(context, side, paint);
        RyGPaintRelease(paint);
        return true;
    }
    }
}

bool ReadPoints(Reader &reader, std::vector<RyGPoint> &r_points)
{
    uint32_t count;
    std::vector<float> values;
    if (!reader.Count(1, count) || (count % 2 != 0 && reader.Fail()) ||
        !reader.Floats(count, values))
        return false;
    r_points.resize(count / 2);
    for (uint32_t i = 0; i < count / 2; i++)
        r_points[i] = RyGPoint{values[2 * i], values[2 * i + 1]};
    return true;
}

enum class Segment
{
    None,
    Cubic,
    Quadratic
};

RyGPoint Reflect(RyGPoint about, RyGPoint point)
{
    return RyGPoint{2 * about.x - point.x, 2 * about.y - point.y};
}

// Reads path opcodes until the end, which fills and strokes the path.
bool ReadPath(Reader &reader, RyGContextRef context)
{
    RyGContextBeginPath(context);
    RyGPoint start{0, 0}, current{0, 0}, control{0, 0};
    Segment last = Segment::None;
    for (;;)
    {
        uint8_t op;
        if (!reader.Enum(13, op)) return false;
        float x1, y1, x2, y2, x, y, rx, ry, rotation;
        switch (op)
        {
        case 0:
            RyGContextFillAndStroke(context);
            return true;
        case 1:
            if (!reader.Args(x, y)) return false;
            RyGContextMoveTo(context, {x, y});
            start = current = {x, y};
            last = Segment::None;
            break;
        case 2:
        case 3:
        case 4:
            x = current.x, y = current.y;
            if ((op == 2 && !reader.Args(x, y)) || (op == 3 && !reader.Arg(x)) ||
                (op == 4 && !reader.Arg(y)))
                return false;
            RyGContextLineTo(context, {x, y});
            current = {x, y};
            last = Segment::None;
            break;
        case 5:
        case 6:
            if (op == 5 && !reader.Args(x1, y1)) return false;
            if (!reader.Args(x2, y2, x, y)) return false;
            if (op == 6)
            {
                RyGPoint first = last == Segment::Cubic ? Reflect(current, control) : current;
                x1 = first.x, y1 = first.y;
            }
            RyGContextCubicTo(context, {x1, y1}, {x2, y2}, {x, y});
            control = {x2, y2};
            current = {x, y};
            last = Segment::Cubic;
            break;
        case 7:
        case 8:
        {
            RyGPoint c;
            if (op == 7)
            {
                if (!reader.Args(x1, y1)) return false;
                c = {x1, y1};
            }
            else
                c = last == Segment::Quadratic ? Reflect(current, control) : current;
            if (!reader.Args(x, y)) return false;
            RyGContextQuadraticTo(context, c, {x, y});
            control = c;
            current = {x, y};
            last = Segment::Quadratic;
            break;
        }
        case 13:
            RyGContextCloseSubpath(context);
            current = start;
            break;
        default:
            if (!reader.Args(rx, ry, rotation, x, y)) return false;
            RyGContextArcTo(context, {rx, ry}, rotation, op == 10 || op == 12, op == 11 || op == 12,
                            {x, y});
            current = {x, y};
            last = Segment::None;
            break;
        }
    }
}

// Reads a shape's arguments, adds it and fills and strokes it.
template <typename Add, typename... T>
bool Shape(Reader &reader, RyGContextRef context, Add add, T &...values)
{
    if (!reader.Args(values...)) return false;
    add();
    RyGContextFillAndStroke(context);
    return true;
}

bool ReadOp(Reader &reader, RyGContextRef context, RyGPaintRef current_colour, bool &r_end)
{
    uint8_t op, value;
    if (!reader.Enum(20, op)) return false;
    float a, b, c, d, e, f;
    RyGAffineTransform transform;
    std::vector<float> lengths;
    std::vector<RyGPoint> points;
    uint32_t count;
    r_end = op == 0;
    switch (op)
    {
    case 0:
        return true;
    case 1:
    {
        if (!reader.Transform(transform)) return false;
        RyGAffineTransform total =
            RyGAffineTransformConcat(context->state->base_transform, transform);
        if (!PaintFits(context->state->fill_paint, total) ||
            !PaintFits(context->state->stroke_paint, total))
            return reader.Fail();
        RyGContextSetTransform(context, transform);
        return true;
    }
    case 2:
    case 5:
        return ReadPaint(reader, context, op == 2 ? Side::Fill : Side::Stroke, current_colour);
    case 3:
    case 6:
    case 7:
    case 11:
    case 12:
    {
        if (!reader.Arg(a)) return false;
        auto set = op == 3    ? RyGContextSetFillOpacity
                   : op == 6  ? RyGContextSetStrokeOpacity
                   : op == 7  ? RyGContextSetStrokeWidth
                   : op == 11 ? RyGContextSetStrokeDashPhase
                              : RyGContextSetStrokeMiterLimit;
        set(context, a);
        return true;
    }
    case 4:
        if (!reader.Enum(1, value)) return false;
        RyGContextSetFillRule(context, value == 0 ? kRyGFillRuleNonZero : kRyGFillRuleEvenOdd);
        return true;
    case 8:
    case 9:
        if (!reader.Enum(2, value)) return false;
        if (op == 8)
            RyGContextSetStrokeJoinStyle(context, static_cast<RyGJoinStyle>(value));
        else
            RyGContextSetStrokeCapStyle(context, static_cast<RyGCapStyle>(value));
        return true;
    case 10:
        if (!reader.Count(1, count) || !reader.Floats(count, lengths)) return false;
        if (!DashesAreUsable(lengths)) return reader.Fail();
        RyGContextSetStrokeDashLengths(context, lengths.data(), count);
        return true;
    case 13:
        return Shape(
            reader, context,
            [&] {
                RyGContextAddRectangle(context, {a, b, c, d});
            },
            a, b, c, d);
    case 14:
        return Shape(
            reader, context,
            [&] {
                RyGContextAddRoundedRectangle(context, {a, b, c, d}, {e, f});
            },
            a, b, c, d, e, f);
    case 15:
        return Shape(
            reader, context,
            [&] {
                RyGContextAddEllipse(context, {a, b}, {c, c}, 0);
            },
            a, b, c);
    case 16:
        return Shape(
            reader, context,
            [&] {
                RyGContextAddEllipse(context, {a, b}, {c, d}, 0);
            },
            a, b, c, d);
    case 17:
        return Shape(
            reader, context,
            [&] {
                RyGContextAddLine(context, {a, b}, {c, d});
            },
            a, b, c, d);
    case 18:
    case 19:
        if (!ReadPoints(reader, points)) return false;
        if (op == 18)
            RyGContextAddPolyline(context, points.data(), uint32_t(points.size()));
        else
            RyGContextAddPolygon(context, points.data(), uint32_t(points.size()));
        RyGContextFillAndStroke(context);
        return true;
    default:
        return ReadPath(reader, context);
    }
}

void Play(Reader &reader, RyGContextRef context, RyGPaintRef current_colour)
{
    bool end = false;
    while (!end && ReadOp(reader, context, current_colour, end))
    {
    }
}

} // namespace

void RyGContextDrawDrawing(RyGContextRef context, const void *data, size_t length,
                           RyGRectangle source, RyGRectangle destination,
                           RyGPaintRef current_colour)
{
    if (!RyGContextIsValid(context)) return;
    Reader reader{};
    float width, height;
    if (!Open(static_cast<const uint8_t *>(data), length, reader, width, height)) return;
    if (width == 0 || height == 0) return;
    RyGContextSave(context);
    RyGContextTranslateCTM(context, destination.x, destination.y);
    RyGContextScaleCTM(context, destination.width / source.width,
                       destination.height / source.height);
    RyGContextTranslateCTM(context, -source.x, -source.y);
    RyGContextSetShouldAntialias(context, true);
    RyGContextSave(context);
    try
    {
        Play(reader, context, current_colour);
    }
    catch (const std::bad_alloc &)
    {
    }
    // A path that a fault cut short is dropped, so that later drawing starts from none.
    if (RyGContextIsValid(context) && context->path != nullptr) RyGContextDropPath(context);
    RyGContextRestore(context);
    RyGContextRestore(context);
}
