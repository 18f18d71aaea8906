// The canvas payload, shared by the canvas's property and drawing halves.
#pragma once

#include "graphics/context.h"
#include "modules/canvas/canvas_values_internal.h"

enum RyCanvasDirty : uint16_t
{
    kRyCanvasDirtyPaint = 1 << 0,
    kRyCanvasDirtyFillRule = 1 << 1,
    kRyCanvasDirtyAntialias = 1 << 2,
    kRyCanvasDirtyOpacity = 1 << 3,
    kRyCanvasDirtyBlendMode = 1 << 4,
    kRyCanvasDirtyStrokeWidth = 1 << 5,
    kRyCanvasDirtyJoinStyle = 1 << 6,
    kRyCanvasDirtyCapStyle = 1 << 7,
    kRyCanvasDirtyMiterLimit = 1 << 8,
    kRyCanvasDirtyDashes = 1 << 9,
    kRyCanvasDirtyAll = (1 << 10) - 1,
};

// One saved state of the canvas's own properties.
struct RyCanvasRecord
{
    RyCustomValueRef paint;
    uint32_t fill_rule;
    bool antialias;
    float opacity;
    uint32_t blend_mode;
    bool stippled;
    uint32_t image_resize_quality;
    // None until text first needs it: then the default font, Helvetica 12.
    RyCustomValueRef font;
    float stroke_width;
    uint32_t join_style;
    uint32_t cap_style;
    float miter_limit;
    RyProperListRef dashes;
    float dash_phase;
};

struct RyCanvasState
{
    uint16_t dirty;
    RyCanvasRecord *records;
    uint32_t capacity;
    uint32_t current;
    RyGContextRef context;
    RyGPaintRef paint;
};

inline RyCanvasState &RyCanvasOf(RyCustomValueRef canvas)
{
    return RyCanvasPayload<RyCanvasState>(RyValueOf(canvas));
}

inline RyCanvasRecord &RyCanvasCurrentRecord(RyCustomValueRef canvas)
{
    RyCanvasState &state = RyCanvasOf(canvas);
    return state.records[state.current];
}

// Hands every flagged property to the context, clearing the flags.
void RyCanvasApplyProperties(RyCustomValueRef canvas);
// Pushes a copy of the current record; false when no room could be made.
[[nodiscard]] bool RyCanvasPushRecord(RyCustomValueRef canvas);
// Pops the current record when it is not the first; false when nothing was popped.
[[nodiscard]] bool RyCanvasPopRecord(RyCustomValueRef canvas);
