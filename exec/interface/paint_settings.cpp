// The tool and the paint settings as global properties: what the paint tools of the image
// control and the graphic-creation tools read when they draw. The values live in the image
// code's one settings record; the pattern ids and the names the colours were given live here,
// since only scripts ask for them back.
#include <algorithm>
#include <cstring>
#include <string>

#include "controls/image/image.h"
#include "controls/image/interface_settings.h"
#include "controls/image/paint_tools.h"
#include "exec/interface/interface.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "stack/core/image_lookup.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

// Pattern ids: 136 is none, 137 to 300 the built-in patterns 1 to 164.
constexpr uint32_t kNoPattern = 136;
constexpr uint32_t kBuiltInPatternCount = 164;
// Image ids of the built-in brush shapes 0 to 36 are 100 more.
constexpr uint32_t kBuiltInBrushBase = 100;
constexpr uint32_t kBuiltInBrushLast = 36;

uint32_t s_brush_pattern = kNoPattern;
uint32_t s_pen_pattern = kNoPattern;
RyStringRef s_brush_color_name = nullptr;
RyStringRef s_pen_color_name = nullptr;

uint32_t ShapeAnswer(uint32_t stored)
{
    return stored > kBuiltInBrushBase && stored <= kBuiltInBrushBase + kBuiltInBrushLast
               ? stored - kBuiltInBrushBase
               : stored;
}

// The image a shape setting names: as the running object sees it, else a built-in shape.
void SetShape(RyExecContext &context, uint32_t value, uint32_t &x_stored, RyPaintBrushKind which)
{
    uint32_t id = value <= kBuiltInBrushLast ? value + kBuiltInBrushBase : value;
    RyImage *image = dynamic_cast<RyImage *>(RyStackResolveImage(context.GetObject(), id, nullptr));
    if (image == nullptr) image = RyPaintGetBuiltInBrush(id);
    if (image == nullptr)
    {
        context.Throw(kRyExecErrorPaintBrushImage);
        return;
    }
    x_stored = id;
    RyPaintSetBrushImage(image, which);
    if (RyStack *stack = RyStackOf(context.GetObject())) RyStackResetCursor(stack, true);
}

void GetPattern(uint32_t stored, uint16_t *&r_value)
{
    if (stored == kNoPattern)
    {
        r_value = nullptr;
        return;
    }
    *r_value = uint16_t(stored > kNoPattern && stored <= kNoPattern + kBuiltInPatternCount
                            ? stored - kNoPattern
                            : stored);
}

// Empty or 0 is none; otherwise the pattern must be one the running object can paint with.
void SetPattern(RyExecContext &context, const uint16_t *value, uint32_t &x_stored,
                RyPatternRef &x_pattern, uint16_t error)
{
    if (value == nullptr || *value == 0)
    {
        x_stored = kNoPattern;
        RyPatternRelease(x_pattern);
        x_pattern = nullptr;
        return;
    }
    uint32_t id = *value <= kBuiltInPatternCount ? *value + kNoPattern : *value;
    RyPatternRef acquired = RyPatternCacheAcquire(id, context.GetObject());
    if (acquired == nullptr)
    {
        context.Throw(error);
        return;
    }
    x_stored = id;
    RyPatternRelease(x_pattern);
    // The record holds a reference of its own; the cache's use is given back at once.
    x_pattern = RyPatternRetain(acquired);
    RyPatternCacheRelease(acquired);
}

// A colour replaces the pattern object it was painting with; the pattern id stays.
void SetColor(const RyInterfaceNamedColor &value, RyColor &x_color, RyStringRef &x_name,
              RyPatternRef &x_pattern)
{
    RyPatternRelease(x_pattern);
    x_pattern = nullptr;
    RyExecInterface::NamedColorStore(x_color, x_name, value);
}

void ClearColorName(RyStringRef &x_name)
{
    if (x_name != nullptr) RyValueRelease(x_name);
    x_name = nullptr;
}

} // namespace

void RyExecInterface::GetTool(RyExecContext &context, RyStringRef &r_value)
{
    if (!RyStringFormat(r_value, "%s tool", RyToolName(RyCurrentTool)))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void RyExecInterface::SetTool(RyExecContext &context, RyStringRef value)
{
    std::string name(RyStringGetLength(value), '\0');
    (void)RyStringGetNativeChars(value, {0, RyStringGetLength(value)}, name.data());
    // A name holding a NUL ends there, as the comparison of its first characters would.
    RyChooseTool(context, name.c_str(), 0);
}

void RyExecInterface::GetBrush(RyExecContext &, uint32_t &r_value)
{
    r_value = ShapeAnswer(RyPaint.brush);
}

void RyExecInterface::SetBrush(RyExecContext &context, uint32_t value)
{
    SetShape(context, value, RyPaint.brush, kRyPaintBrushBrush);
}

void RyExecInterface::GetEraser(RyExecContext &, uint32_t &r_value)
{
    r_value = ShapeAnswer(RyPaint.eraser);
}

void RyExecInterface::SetEraser(RyExecContext &context, uint32_t value)
{
    SetShape(context, value, RyPaint.eraser, kRyPaintBrushEraser);
}

void RyExecInterface::GetSpray(RyExecContext &, uint32_t &r_value)
{
    r_value = ShapeAnswer(RyPaint.spray);
}

void RyExecInterface::SetSpray(RyExecContext &context, uint32_t value)
{
    SetShape(context, value, RyPaint.spray, kRyPaintBrushSpray);
}

void RyExecInterface::GetBrushColor(RyExecContext &, RyInterfaceNamedColor &r_value)
{
    NamedColorFromColor(s_brush_color_name, RyPaint.brush_color, r_value);
}

void RyExecInterface::SetBrushColor(RyExecContext &, const RyInterfaceNamedColor &value)
{
    SetColor(value, RyPaint.brush_color, s_brush_color_name, RyPaint.brush_pattern);
}

void RyExecInterface::GetPenColor(RyExecContext &, RyInterfaceNamedColor &r_value)
{
    NamedColorFromColor(s_pen_color_name, RyPaint.pen_color, r_value);
}

void RyExecInterface::SetPenColor(RyExecContext &, const RyInterfaceNamedColor &value)
{
    SetColor(value, RyPaint.pen_color, s_pen_color_name, RyPaint.pen_pattern);
}

void RyExecInterface::GetBrushPattern(RyExecContext &, uint16_t *&r_value)
{
    GetPattern(s_brush_pattern, r_value);
}

void RyExecInterface::SetBrushPattern(RyExecContext &context, const uint16_t *value)
{
    SetPattern(context, value, s_brush_pattern, RyPaint.brush_pattern, kRyExecErrorBrushPattern);
}

void RyExecInterface::GetPenPattern(RyExecContext &, uint16_t *&r_value)
{
    GetPattern(s_pen_pattern, r_value);
}

void RyExecInterface::SetPenPattern(RyExecContext &context, const uint16_t *value)
{
    SetPattern(context, value, s_pen_pattern, RyPaint.pen_pattern, kRyExecErrorPenPattern);
}

void RyExecInterface::GetPaintBack(RyExecContext &, RyValueRef &r_value)
{
    r_value = RyValueRetain(RyValueOf(kRyEmptyString));
}

void RyExecInterface::SetPaintBack(RyExecContext &, RyValueRef) {}

void RyExecInterface::GetFilled(RyExecContext &, bool &r_value)
{
    r_value = RyPaint.filled;
}

void RyExecInterface::SetFilled(RyExecContext &, bool value)
{
    RyPaint.filled = value;
}

void RyExecInterface::GetLineSize(RyExecContext &, uint16_t &r_value)
{
    r_value = RyPaint.line_size;
}

void RyExecInterface::SetLineSize(RyExecContext &, uint16_t value)
{
    RyPaint.line_size = value;
}

void RyExecInterface::GetPolySides(RyExecContext &, uint16_t &r_value)
{
    r_value = RyPaint.poly_sides;
}

// No fewer than a triangle, no more points than the screen draws in one polygon.
void RyExecInterface::SetPolySides(RyExecContext &, uint16_t value)
{
    RyPaint.poly_sides =
        std::max<uint16_t>(3, std::min<uint16_t>(value, RyScreenContextGet().GetMaxPoints()));
}

void RyExecInterface::GetRoundRadius(RyExecContext &, uint16_t &r_value)
{
    r_value = RyPaint.round_radius;
}

void RyExecInterface::SetRoundRadius(RyExecContext &, uint16_t value)
{
    RyPaint.round_radius = value;
}

void RyExecInterface::GetStartAngle(RyExecContext &, uint16_t &r_value)
{
    r_value = RyPaint.start_angle;
}

void RyExecInterface::SetStartAngle(RyExecContext &, uint16_t value)
{
    RyPaint.start_angle = value % 360;
}

// 360 is the whole oval, so the angle runs to 360 inclusive.
void RyExecInterface::GetArcAngle(RyExecContext &, uint16_t &r_value)
{
    r_value = RyPaint.arc_angle;
}

void RyExecInterface::SetArcAngle(RyExecContext &, uint16_t value)
{
    RyPaint.arc_angle = value % 361;
}

void RyExecInterface::GetRoundEnds(RyExecContext &, bool &r_value)
{
    r_value = RyPaint.round_ends;
}

void RyExecInterface::SetRoundEnds(RyExecContext &, bool value)
{
    RyPaint.round_ends = value;
}

void RyExecInterface::GetDashes(RyExecContext &context, uint32_t &r_count, uint32_t *&r_lengths)
{
    r_count = 0;
    r_lengths = nullptr;
    if (RyPaint.dash_count == 0) return;
    if (!RyMemoryNewArray(RyPaint.dash_count, r_lengths))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    std::copy(RyPaint.dashes, RyPaint.dashes + RyPaint.dash_count, r_lengths);
    r_count = RyPaint.dash_count;
}

// Lengths are bytes, and no more of them than the record counts: anything else changes
// nothing. Lengths that are all 0 are no dashes at all.
void RyExecInterface::SetDashes(RyExecContext &context, uint32_t count, const uint32_t *lengths)
{
    if (count > sizeof(RyPaint.dashes) ||
        std::any_of(lengths, lengths + count, [](uint32_t length) { return length > 255; }))
    {
        context.Throw(kRyExecErrorGraphicDashLength);
        return;
    }
    bool all_zero =
        std::all_of(lengths, lengths + count, [](uint32_t length) { return length == 0; });
    RyPaint.dash_count = all_zero ? 0 : uint16_t(count);
    for (uint32_t i = 0; i < RyPaint.dash_count; i++)
        RyPaint.dashes[i] = uint8_t(lengths[i]);
}

void RyExecInterface::GetGrid(RyExecContext &, bool &r_value)
{
    r_value = RyGrid;
}

void RyExecInterface::SetGrid(RyExecContext &, bool value)
{
    RyGrid = value;
}

void RyExecInterface::GetGridSize(RyExecContext &, uint16_t &r_value)
{
    r_value = RyGridSize;
}

void RyExecInterface::SetGridSize(RyExecContext &, uint16_t value)
{
    RyGridSize = std::max<uint16_t>(value, 1);
}

void RyExecInterface::GetSlices(RyExecContext &, uint16_t &r_value)
{
    r_value = RyPaint.slices;
}

void RyExecInterface::SetSlices(RyExecContext &, uint16_t value)
{
    RyPaint.slices = std::max<uint16_t>(value, 2);
}

void RyExecInterface::GetMultiple(RyExecContext &, bool &r_value)
{
    r_value = RyPaint.multiple;
}

void RyExecInterface::SetMultiple(RyExecContext &, bool value)
{
    RyPaint.multiple = value;
}

void RyExecInterface::GetMultiSpace(RyExecContext &, uint16_t &r_value)
{
    r_value = RyPaint.multi_space;
}

void RyExecInterface::SetMultiSpace(RyExecContext &, uint16_t value)
{
    RyPaint.multi_space = value;
}

// The reset values, the brushes remade from their built-in shapes; the pattern ids, the dashes,
// the corner radius and the angles are kept.
void RyExecInterface::ExecResetPaint(RyExecContext &context)
{
    RyPaintSettingsResetPaint();
    RyCentered = false;
    ClearColorName(s_pen_color_name);
    ClearColorName(s_brush_color_name);
    SetBrush(context, 8);
    SetSpray(context, 34);
    SetEraser(context, 2);
}

void RyExecInterface::FinalizePaintSettings()
{
    ClearColorName(s_pen_color_name);
    ClearColorName(s_brush_color_name);
    s_brush_pattern = s_pen_pattern = kNoPattern;
}
