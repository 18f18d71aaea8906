// The paint tools' engine-wide parts: the brush, eraser and spray records made from images,
// the curve and polygon points, the paints the tools fill and stroke with, and cursors made
// from images. What each tool does on press, drag and release is the editable
// representation's (paint_tools.cpp, paint_shapes.cpp, paint_select.cpp).
#pragma once

#include <cstdint>

#include "graphics/context.h"
#include "platform/interface/screen_types.h"

class RyImage;
struct RyCursor;

// Modifier bits of the current event.
enum : uint16_t
{
    kRyModifierShift = 1,
    kRyModifierControl = 2,
    kRyModifierOption = 4,
};

// A row of a brush's coverage: the columns [first, end) hold every pixel it covers at all,
// and solid when it covers each of them wholly.
struct RyPaintBrushRow
{
    uint32_t first;
    uint32_t end;
    bool solid;
};

// The first frame of an image, premultiplied, and its hot spot; with the frame's coverage, a
// byte a pixel row after row, and its rows' spans, which is what a stamp lays into the stroke
// mask.
struct RyPaintBrush
{
    RyGImageRef image = nullptr;
    int32_t x_hot = 0;
    int32_t y_hot = 0;
    uint8_t *coverage = nullptr;
    RyPaintBrushRow *rows = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
};

enum RyPaintBrushKind : uint32_t
{
    kRyPaintBrushBrush = 0,
    kRyPaintBrushEraser = 1,
    kRyPaintBrushSpray = 2,
};

// The curve's and polygon's points in card coordinates; one buffer for the engine. A point is
// appended only while count < capacity - 1, so a closing press always has room.
struct RyPaintPoints
{
    RyPoint *points = nullptr;
    uint16_t capacity = 0;
    uint16_t count = 0;
};
extern RyPaintPoints RyPaintPointsBuffer;

// The built-in shapes, image ids 101 to 136: a picture the paint tools keep (made on first
// use), or null for any other id.
constexpr uint32_t kRyPaintBuiltInBrushCount = 36;
RyImage *RyPaintGetBuiltInBrush(uint32_t id);
void RyPaintFreeBuiltInBrushes();
// The image a brush setting names: one of a loaded stack with the id, else the built-in
// shape; null when neither has it.
RyImage *RyPaintFindBrushImage(uint32_t id);

// The brush records from the engine's images 108, 102 and 134 (the built-in shapes when no
// loaded stack has them), and their release with the points at shut-down.
void RyPaintToolsInitialize();
void RyPaintToolsFinalize();
// The record becomes the image's first frame and hot spot, and its tool cursor is made from
// the image; an image without a frame leaves the record empty and the cursor as it was.
void RyPaintSetBrushImage(RyImage *image, RyPaintBrushKind which);
// The brush for the brush tool, the eraser for the eraser, the spray for the spray; an empty
// record for any other tool.
const RyPaintBrush &RyPaintGetBrush(uint32_t tool);
// The tool cursors made from the brush images (entries 2, 3 and 4 of the cursor table).
RyCursor *RyPaintGetToolCursor(RyPaintBrushKind which);

// Paints of a drawing context over the working bitmap: the brush or pen colour or pattern,
// transparent black in erase mode; Option strokes with the brush's.
void RyPaintSetStrokeStyle(RyGContextRef context);
void RyPaintSetFillPaint(RyGContextRef context);
void RyPaintSetStrokePaint(RyGContextRef context);
// Undoes what a pattern paint locked; nothing for a colour.
void RyPaintUnlockPaints();
