// What the canvas module's value families share: the payload records, the making of an interned
// value from a payload, the reading of number lists, and the replacing of an in-out variable.
#pragma once

#include <cstring>
#include <optional>

#include "foundation/values/custom.h"
#include "graphics/geometry.h"
#include "graphics/paint.h"
#include "graphics/path.h"
#include "modules/canvas/canvas_module.h"

struct RyCanvasColorPayload
{
    float red;
    float green;
    float blue;
    float alpha;
};

struct RyCanvasSolidPaintPayload
{
    RyCustomValueRef color;
    // The graphics paint of the colour, made the first time a canvas draws with it. A solid
    // paint is immutable and interned, so every canvas drawing with it shares this one.
    RyGPaintRef graphics;
};

struct RyCanvasPatternPayload
{
    RyCustomValueRef image;
    RyCustomValueRef transform;
};

struct RyCanvasGradientStopPayload
{
    float offset;
    RyCustomValueRef color;
};

enum RyCanvasGradientFlags : uint8_t
{
    kRyCanvasGradientFlagMirror = 1 << 0,
    kRyCanvasGradientFlagWrap = 1 << 1,
};

struct RyCanvasGradientPayload
{
    uint32_t function;
    RyProperListRef ramp;
    uint8_t flags;
    uint32_t repeat;
    RyCustomValueRef transform;
    uint32_t filter;
};

struct RyCanvasPathPayload
{
    // None for the outline of the rectangle below until something asks for the graphics path
    // itself (RyCanvasPathGetGPath): drawing, comparing and changing the path use the outline as
    // RyCanvasPathOutline holds it, so a rectangle filled once makes no graphics path.
    RyGPathRef path;
    // The path's hash, made once: interning asks for it as the value is made and again as it
    // goes.
    uint32_t hash;
    RyGRectangle rect;
};

// The graphics path of a path value for the length of one operation, never to be kept.
class RyCanvasPathOutline
{
  public:
    explicit RyCanvasPathOutline(RyCustomValueRef path);
    RyGPathRef Get() const { return m_path; }

  private:
    std::optional<RyGRectanglePath> m_outline;
    RyGPathRef m_path;
};

struct RyCanvasRectanglePayload
{
    // What the value is: its equality and hash read these bytes alone.
    RyGRectangle rect;
    // The path of the rectangle, made the first time a path is asked of it. A rectangle is
    // immutable and interned, so every path of an equal rectangle made while this one lives is
    // that path, and a widget drawing the same rectangles makes no path again.
    RyCustomValueRef path;
};

template <typename P> P &RyCanvasPayload(RyValueRef value)
{
    return *static_cast<P *>(RyCustomValueGetPayload(reinterpret_cast<RyCustomValueRef>(value)));
}

// A new value of the type over a copy of the payload, replaced by its unique form. The payload's
// references pass to the value, also when it cannot be made (its destroy releases them then).
template <typename P>
[[nodiscard]] bool RyCanvasValueCreate(RyTypeInfoRef type, const P &payload,
                                       RyCustomValueRef &r_value)
{
    RyCustomValueRef value;
    if (!RyValueCreateCustom(type, sizeof(P), value)) return false;
    std::memcpy(RyCustomValueGetPayload(value), &payload, sizeof(P));
    RyValueRef unique;
    if (!RyValueInterAndRelease(RyValueOf(value), unique))
    {
        RyValueRelease(value);
        return false;
    }
    r_value = reinterpret_cast<RyCustomValueRef>(unique);
    return true;
}

// Puts a newly made value in place of the variable's old one.
inline void RyCanvasReplace(RyCustomValueRef &x_variable, RyCustomValueRef value)
{
    RyValueRelease(x_variable);
    x_variable = value;
}

// A number, or a foreign value of a C type whose values convert to numbers, read as a double.
[[nodiscard]] bool RyCanvasReadNumber(RyValueRef value, double &r_number);
// A proper list of between `least` and `most` numbers (each read as above) into floats; false,
// with nothing pending, for any other list.
[[nodiscard]] bool RyCanvasReadFloats(RyProperListRef list, uint32_t least, uint32_t most,
                                      float *r_values, uint32_t &r_count);
// A list of exactly `count` numbers, else the given list format error.
[[nodiscard]] bool RyCanvasReadFloatList(RyProperListRef list, uint32_t count, RyCanvasError error,
                                         float *r_values);
// A scale list: one number scales both ways, two each way.
[[nodiscard]] bool RyCanvasReadScaleList(RyProperListRef list, float &r_x, float &r_y);
// A proper list of the floats.
[[nodiscard]] bool RyCanvasFloatListCreate(const float *values, uint32_t count,
                                           RyProperListRef &r_list);

// The callback tables of the value types, each beside its family's operations.
extern const RyValueCustomCallbacks kRyCanvasRectangleCallbacks;
extern const RyValueCustomCallbacks kRyCanvasPointCallbacks;
extern const RyValueCustomCallbacks kRyCanvasTransformCallbacks;
extern const RyValueCustomCallbacks kRyCanvasColorCallbacks;
extern const RyValueCustomCallbacks kRyCanvasSolidPaintCallbacks;
extern const RyValueCustomCallbacks kRyCanvasPatternCallbacks;
extern const RyValueCustomCallbacks kRyCanvasGradientStopCallbacks;
extern const RyValueCustomCallbacks kRyCanvasGradientCallbacks;
extern const RyValueCustomCallbacks kRyCanvasPathCallbacks;
extern const RyValueCustomCallbacks kRyCanvasEffectCallbacks;
extern const RyValueCustomCallbacks kRyCanvasCanvasCallbacks;
extern const RyValueCustomCallbacks kRyCanvasFontCallbacks;
extern const RyValueCustomCallbacks kRyCanvasImageCallbacks;

// Lets go of the canvas's default font, made on first use.
void RyCanvasFontFinalize(void);
// Lets go of the rectangle kept from the last one made.
void RyCanvasGeometryFinalize(void);
