// The brush records, the points buffer, the paints and the tool cursors.
#include <vector>

#include "controls/image/bitmap.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/interface_settings.h"
#include "controls/image/paint_tools.h"
#include "foundation/values/memory.h"
#include "objects/dispatch/dispatch.h"
#include "platform/interface/screen_context.h"
#include "stack/window/engine_view.h"

// Holds what the paint tools share between strokes: a brush record and a cursor for each of brush,
// eraser and spray, and the patterns locked for drawing. RyPaintToolsInitialize fills the records
// through RyPaintSetBrushImage, which copies an image's frame and takes its coverage, and the
// tools then read them through RyPaintGetBrush. For shapes, the set-paint calls put a colour or a
// locked pattern into a context, and RyPaintUnlockPaints must follow once that context is done
// with. RyPaintToolsFinalize gives everything back except those pattern locks.
RyPaintPoints RyPaintPointsBuffer;

namespace
{

// Indexed by RyPaintBrushKind, as s_cursors is.
RyPaintBrush s_brushes[3];
RyCursor *s_cursors[3] = {};
// The empty record RyPaintGetBrush returns for a tool without a brush, so that it can return a
// reference in every case.
const RyPaintBrush s_none;

// The pattern images locked for the context being drawn into, given back when it goes.
struct LockedPattern
{
    RyPatternRef pattern;
    RyGImageRef image;
};
// Slot 0 is the fill's pattern and slot 1 the stroke's, so a context can use both at once.
LockedPattern s_locked[2] = {};

void ReleaseBrush(RyPaintBrush &brush)
{
    if (brush.image != nullptr) RyGImageRelease(brush.image);
    RyMemoryDeleteArray(brush.coverage);
    RyMemoryDeleteArray(brush.rows);
    // Resetting the record drops the freed pointers, so a brush can be released again before it is
    // refilled.
    brush = RyPaintBrush{};
}

// The coverage of each pixel of the brush's frame, taken once so that a stamp reads bytes in
// one way whatever the frame's format: an opaque frame covers every pixel.
bool TakeCoverage(RyPaintBrush &brush)
{
    RyGRaster raster;
    if (!RyGImageGetRaster(brush.image, raster)) return false;
    size_t count = size_t{raster.width} * raster.height;
    // If the second array can't be made, the first stays in the record; the caller must release
    // the brush when this fails.
    if (count != 0 &&
        (!RyMemoryNewArray(count, brush.coverage) || !RyMemoryNewArray(raster.height, brush.rows)))
        return false;
    brush.width = raster.width;
    brush.height = raster.height;
    for (uint32_t y = 0; y < raster.height; y++)
    {
        const uint8_t *row =
            static_cast<const uint8_t *>(raster.pixels) + size_t(y) * raster.stride;
        uint8_t *target = brush.coverage + size_t(y) * raster.width;
        for (uint32_t x = 0; x < raster.width; x++)
            if (raster.format == kRyGRasterFormatA8)
                target[x] = row[x];
            else if (raster.format == kRyGRasterFormatXRGB)
                target[x] = 255;
            else
                target[x] = uint8_t(reinterpret_cast<const uint32_t *>(row)[x] >> 24);
        RyPaintBrushRow &span = brush.rows[y];
        // The span runs from first up to but not including end, and solid says whether each pixel
        // in it is fully covered. Coverage 0, 255, 128, 255, 0 gives first 1, end 4, not solid. A
        // blank row stays 0 to 0.
        span = {0, 0, true};
        for (uint32_t x = 0; x < raster.width; x++)
            if (target[x] != 0)
            {
                // A covered pixel makes end at least 1, so an end of 0 means that none has been
                // met in this row.
                if (span.end == 0) span.first = x;
                span.end = x + 1;
            }
        for (uint32_t x = span.first; x < span.end; x++)
            span.solid = span.solid && target[x] == 255;
    }
    return true;
}

// The paint of a colour or, when set, a pattern locked for the context's device transform.
void SetPaint(RyGContextRef context, bool fill, RyPatternRef pattern, const RyColor &color)
{
    // Erasing clears what the shape covers, as the right button's brushes do.
    if (RyPaintEraseMode)
    {
        RyGContextSetBlendMode(context, kRyGBlendModeClear);
        if (fill)
            RyGContextSetFillRGBAColor(context, 1, 1, 1, 1);
        else
            RyGContextSetStrokeRGBAColor(context, 1, 1, 1, 1);
        return;
    }
    RyGImageRef image = nullptr;
    RyGAffineTransform transform;
    // Without a pattern, or when it can't be locked, the plain colour below is used.
    if (pattern != nullptr && RyPatternLockForContextTransform(
                                  pattern, RyGContextGetDeviceTransform(context), image, transform))
    {
        if (fill)
            RyGContextSetFillPattern(context, image, transform, kRyGImageFilterNone);
        else
            RyGContextSetStrokePattern(context, image, transform, kRyGImageFilterNone);
        // The context has the new pattern by now, so the one this slot held before can be
        // unlocked; otherwise its lock would be lost when the slot is overwritten.
        LockedPattern &slot = s_locked[fill ? 0 : 1];
        if (slot.image != nullptr) RyPatternUnlockImage(slot.pattern, slot.image);
        slot = {pattern, image};
        return;
    }
    // Colour components are 16-bit: 65535 becomes 1.0 and 32768 about 0.5.
    float r = color.red / 65535.0f, g = color.green / 65535.0f, b = color.blue / 65535.0f;
    if (fill)
        RyGContextSetFillRGBAColor(context, r, g, b, 1.0f);
    else
        RyGContextSetStrokeRGBAColor(context, r, g, b, 1.0f);
}

} // namespace

// Looks among the loaded stacks' images first and falls back to the built-in shapes; the result is
// null when the id is in neither.
RyImage *RyPaintFindBrushImage(uint32_t id)
{
    if (RyDispatcher != nullptr)
        if (auto *image = dynamic_cast<RyImage *>(RyDispatcher->FindObjectById(kRyTypeImage, id)))
            return image;
    return RyPaintGetBuiltInBrush(id);
}

// The old brush goes first, so a null image or a failure on the way leaves an empty record. The
// cursor is replaced only when a new one has been made; until then the former one stays.
void RyPaintSetBrushImage(RyImage *image, RyPaintBrushKind which)
{
    RyPaintBrush &brush = s_brushes[which];
    ReleaseBrush(brush);
    if (image == nullptr || image->GetRep() == nullptr) return;
    // A copy of its own: the brush outlives the image's frames (an edited image's frame is
    // its working pixels).
    RyBitmap *frame = nullptr;
    if (!RyImageRepLockBitmapFrame(image->GetRep(), 0, 1.0f, frame)) return;
    bool copied = RyBitmapCopyAsGImage(frame, false, brush.image);
    // Unlocked whether or not the copy worked, as the frame is not needed after it.
    RyImageRepUnlockBitmapFrame(image->GetRep(), 0, frame);
    if (!copied)
    {
        brush.image = nullptr;
        return;
    }
    if (!TakeCoverage(brush))
    {
        ReleaseBrush(brush);
        return;
    }
    // Taken over as the image has them, counting from 1: a built-in shape of size 8 has its hot
    // spot at 5, 5.
    brush.x_hot = image->GetXHot();
    brush.y_hot = image->GetYHot();
    RyCursor *cursor = image->CreateCursor();
    if (cursor == nullptr) return;
    RyScreenContextGet().FreeCursor(s_cursors[which]);
    s_cursors[which] = cursor;
}

const RyPaintBrush &RyPaintGetBrush(uint32_t tool)
{
    switch (tool)
    {
    case kRyToolBrush:
        return s_brushes[kRyPaintBrushBrush];
    case kRyToolEraser:
        return s_brushes[kRyPaintBrushEraser];
    case kRyToolSpray:
        return s_brushes[kRyPaintBrushSpray];
    default:
        return s_none;
    }
}

RyCursor *RyPaintGetToolCursor(RyPaintBrushKind which)
{
    return s_cursors[which];
}

// Can be called again to pick up changed brush ids, since each record is released before it is
// filled.
void RyPaintToolsInitialize()
{
    for (RyPaintBrush &brush : s_brushes)
        ReleaseBrush(brush);
    RyPaintSetBrushImage(RyPaintFindBrushImage(RyPaint.brush), kRyPaintBrushBrush);
    RyPaintSetBrushImage(RyPaintFindBrushImage(RyPaint.eraser), kRyPaintBrushEraser);
    RyPaintSetBrushImage(RyPaintFindBrushImage(RyPaint.spray), kRyPaintBrushSpray);
}

void RyPaintToolsFinalize()
{
    for (uint32_t i = 0; i < 3; i++)
    {
        ReleaseBrush(s_brushes[i]);
        RyScreenContextGet().FreeCursor(s_cursors[i]);
        s_cursors[i] = nullptr;
    }
    RyMemoryDeleteArray(RyPaintPointsBuffer.points);
    RyPaintPointsBuffer = RyPaintPoints{};
    RyPaintFreeBuiltInBrushes();
}

void RyPaintSetStrokeStyle(RyGContextRef context)
{
    if (RyPaint.dash_count != 0)
    {
        // The context takes floats, so the dash lengths are converted into a temporary array that
        // lives through the call.
        std::vector<float> lengths(RyPaint.dashes, RyPaint.dashes + RyPaint.dash_count);
        RyGContextSetStrokeDashes(context, 0, lengths.data(), RyPaint.dash_count);
    }
    if (RyPaint.round_ends)
        RyGContextSetStrokeCapStyle(context, kRyGCapStyleRound);
    else
    {
        RyGContextSetStrokeCapStyle(context, kRyGCapStyleSquare);
        RyGContextSetStrokeJoinStyle(context, kRyGJoinStyleMiter);
        RyGContextSetStrokeMiterLimit(context, 1.0f);
    }
    // A line size of 0 still draws, one unit wide.
    RyGContextSetStrokeWidth(context, RyPaint.line_size != 0 ? RyPaint.line_size : 1);
}

void RyPaintSetFillPaint(RyGContextRef context)
{
    SetPaint(context, true, RyPaint.brush_pattern, RyPaint.brush_color);
}

void RyPaintSetStrokePaint(RyGContextRef context)
{
    // With the Option key down at this moment, the outline takes the brush's pattern and colour in
    // place of the pen's.
    bool option = (RyScreenContextGet().GetModifierState() & kRyModifierOption) != 0;
    if (option)
        SetPaint(context, false, RyPaint.brush_pattern, RyPaint.brush_color);
    else
        SetPaint(context, false, RyPaint.pen_pattern, RyPaint.pen_color);
}

// Call this after drawing, when the context no longer needs the patterns. Emptied slots make a
// second call do nothing.
void RyPaintUnlockPaints()
{
    for (LockedPattern &slot : s_locked)
    {
        if (slot.image != nullptr) RyPatternUnlockImage(slot.pattern, slot.image);
        slot = {};
    }
}
