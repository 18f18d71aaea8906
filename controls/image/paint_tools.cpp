// Each paint tool's start, move and end, and the brush, pencil and bucket strokes. A brush
// stroke collects the union of its stamps in one coverage mask and lays the mask over the
// part the stamps have covered at every move: a binary brush paints exactly the union of its
// stamps however the stroke's moves fall.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "controls/image/bitmap.h"
#include "controls/image/bitmap_edit.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/image/interface_settings.h"
#include "controls/image/paint_tools.h"
#include "foundation/values/memory.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/screen_context.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

// A drawing context over the bitmap's pixels that draws within the rectangle; the
// rectangle's transparency is noted in the bitmap's flags when it goes.
class BitmapContext
{
  public:
    BitmapContext(RyBitmap *bitmap, const RyRectangle &changed)
        : m_bitmap(bitmap), m_changed(changed)
    {
        if (!RyGContextCreateWithPixels(bitmap->width, bitmap->height, bitmap->stride,
                                        bitmap->pixels, true, m_context))
            m_context = nullptr;
    }
    ~BitmapContext()
    {
        if (m_context == nullptr) return;
        RyGContextRelease(m_context);
        RyPaintUnlockPaints();
        RyBitmapNoteChangedRect(m_bitmap, m_changed);
    }
    BitmapContext(const BitmapContext &) = delete;
    BitmapContext &operator=(const BitmapContext &) = delete;
    RyGContextRef Get() const { return m_context; }

  private:
    RyBitmap *m_bitmap;
    RyRectangle m_changed;
    RyGContextRef m_context = nullptr;
};

RyRectangle Grow(const RyRectangle &rect, int32_t n)
{
    return RyRectangleInset(rect, int16_t(-n));
}

} // namespace

RyRectangle RyEditableImageRep::BeginToolOperation()
{
    uint32_t tool = GetTool();
    switch (tool)
    {
    case kRyToolBrush:
    case kRyToolEraser:
    case kRyToolSpray:
        if (!CreateMask()) return {0, 0, 0, 0};
        m_flags |= kRyEditFlagOperating;
        return BrushStroke(tool);
    case kRyToolPencil:
        m_flags |= kRyEditFlagOperating;
        return PencilStroke();
    case kRyToolBucket:
        if (!RyRectangleContainsPoint(m_image_rect, m_x, m_y)) return {0, 0, 0, 0};
        BucketFill();
        return m_image_rect;
    case kRyToolLine:
        BeginShape();
        return DrawLineShape(true);
    case kRyToolRectangle:
    case kRyToolRoundRect:
        BeginShape();
        return DrawRectangleShape(tool == kRyToolRoundRect);
    case kRyToolOval:
        BeginShape();
        return DrawOval();
    case kRyToolRegularPolygon:
        BeginShape();
        return DrawRegularPolygon();
    case kRyToolCurve:
        BeginPoints();
        m_flags |= kRyEditFlagOperating;
        return {0, 0, 0, 0};
    case kRyToolPolygon:
    {
        BeginShape(true);
        RyRectangle redraw = DrawLineShape(true);
        BeginPoints();
        return redraw;
    }
    case kRyToolSelect:
        return BeginSelect();
    default:
        return {0, 0, 0, 0};
    }
}

RyRectangle RyEditableImageRep::ContinueToolOperation()
{
    uint32_t tool = GetTool();
    RyRectangle redraw = {0, 0, 0, 0};
    switch (tool)
    {
    case kRyToolBrush:
    case kRyToolEraser:
    case kRyToolSpray:
        redraw = BrushStroke(tool);
        break;
    case kRyToolPencil:
        redraw = PencilStroke();
        break;
    case kRyToolLine:
        return DrawLineShape(true);
    case kRyToolPolygon:
        return DrawLineShape(false);
    case kRyToolRectangle:
    case kRyToolRoundRect:
        return DrawRectangleShape(tool == kRyToolRoundRect);
    case kRyToolOval:
        return DrawOval();
    case kRyToolRegularPolygon:
        return DrawRegularPolygon();
    case kRyToolCurve:
        return AppendCurvePoint();
    case kRyToolSelect:
        return ContinueSelect();
    default:
        return redraw;
    }
    m_anchor_x = m_x;
    m_anchor_y = m_y;
    return redraw;
}

void RyEditableImageRep::EndToolSteps()
{
    uint32_t tool = GetTool();
    switch (tool)
    {
    case kRyToolLine:
        if (!RyPaintEraseMode) Redraw(DrawLineShape(true));
        DiscardSnapshot();
        break;
    case kRyToolRectangle:
    case kRyToolRoundRect:
        Redraw(DrawRectangleShape(tool == kRyToolRoundRect));
        DiscardSnapshot();
        break;
    case kRyToolOval:
        Redraw(DrawOval());
        DiscardSnapshot();
        break;
    case kRyToolRegularPolygon:
        Redraw(DrawRegularPolygon());
        DiscardSnapshot();
        break;
    case kRyToolPolygon:
        DiscardSnapshot();
        RyScreenContextGet().UngrabPointer();
        EndPoints();
        break;
    case kRyToolCurve:
        EndPoints();
        break;
    case kRyToolSelect:
        EndSelect();
        break;
    default:
        break;
    }
    // Whatever tool the operation ends under (a script may choose another during a drag), the
    // next stroke starts from a cleared mask.
    ReleaseMask();
    ReleaseShapeContext();
}

// --- the stroke mask

// The mask is kept zeroed between strokes and fills, so that the next one needs neither a new
// block nor a clearing of the whole picture: each clears only what it covered.
bool RyEditableImageRep::CreateMask()
{
    uint32_t width = m_working->width, height = m_working->height;
    if (m_mask.data != nullptr && m_mask.width == width && m_mask.height == height) return true;
    FreeMask();
    size_t bytes = size_t{width} * height;
    if (bytes != 0 && !RyMemoryNewArray(bytes, m_mask.data)) return false;
    m_mask.width = width;
    m_mask.height = height;
    m_mask.covered = {0, 0, 0, 0};
    return true;
}

void RyEditableImageRep::ReleaseMask()
{
    const RyRectangle &box = m_mask.covered;
    if (m_mask.data != nullptr)
        for (uint32_t y = 0; y < box.height; y++)
            std::memset(m_mask.data + (size_t(box.y) + y) * m_mask.width + box.x, 0, box.width);
    m_mask.covered = m_mask.grown = {0, 0, 0, 0};
}

void RyEditableImageRep::FreeMask()
{
    RyMemoryDeleteArray(m_mask.data);
    m_mask = RyPaintMask{};
}

// Lays the paint (or, erasing, the clear) through the mask's coverage over the covered part,
// in the operation's drawing context: a stroke's moves share one instead of each making its own.
void RyEditableImageRep::ApplyMask(bool erase)
{
    const RyRectangle &box = m_mask.covered;
    if (m_mask.data == nullptr || box.width == 0 || box.height == 0) return;
    RyRectangle changed = m_mask.grown;
    m_mask.grown = {0, 0, 0, 0};
    RyGContextRef gc = ShapeContext();
    if (gc == nullptr) return;
    RyGContextSave(gc);
    if (erase)
    {
        RyGContextSetBlendMode(gc, kRyGBlendModeClear);
        RyGContextSetFillRGBAColor(gc, 1, 1, 1, 1);
    }
    else
        RyPaintSetFillPaint(gc);
    RyGRaster raster = {kRyGRasterFormatA8, box.width, box.height, m_mask.width,
                        m_mask.data + size_t(box.y) * m_mask.width + box.x};
    RyGContextDrawPixels(gc, raster,
                         {float(box.x), float(box.y), float(box.width), float(box.height)},
                         kRyGImageFilterNone);
    RyGContextRestore(gc);
    RyPaintUnlockPaints();
    RyBitmapNoteChangedRect(m_working, changed);
}

// Where the coverage did not grow the pixels were kept before an earlier lay, or the mask is
// 0 and laying it changes nothing.
void RyEditableImageRep::PaintMask()
{
    BeforeWrite(m_mask.grown);
    ApplyMask(false);
}

void RyEditableImageRep::EraseMask()
{
    BeforeWrite(m_mask.grown);
    ApplyMask(true);
}

// --- brush, eraser and spray

void RyEditableImageRep::StampBrush(int32_t x, int32_t y, const RyPaintBrush &brush,
                                    int32_t x_bounds[4])
{
    int32_t left = x + 1 - brush.x_hot, top = y + 1 - brush.y_hot;
    int32_t x0 = std::max(left, 0), y0 = std::max(top, 0);
    int32_t x1 = std::min<int64_t>(int64_t{left} + brush.width, m_mask.width);
    int32_t y1 = std::min<int64_t>(int64_t{top} + brush.height, m_mask.height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int32_t row = y0; row < y1; row++)
    {
        // Only the row's covered span, clipped to the mask.
        const RyPaintBrushRow &span = brush.rows[row - top];
        int32_t from = std::max<int64_t>(x0, int64_t{left} + span.first);
        int32_t to = std::min<int64_t>(x1, int64_t{left} + span.end);
        if (from >= to) continue;
        uint8_t *target = m_mask.data + size_t(row) * m_mask.width + from;
        size_t count = size_t(to - from);
        if (span.solid)
        {
            std::memset(target, 255, count);
            continue;
        }
        const uint8_t *source = brush.coverage + size_t(row - top) * brush.width + (from - left);
        for (size_t i = 0; i < count; i++)
        {
            uint32_t a = source[i];
            if (a == 0) continue;
            // Source-over on coverage: a + m (255 - a) / 255, rounded; full coverage is 255
            // whatever was under it.
            if (a == 255)
            {
                target[i] = 255;
                continue;
            }
            uint32_t t = target[i] * (255 - a) + 128;
            target[i] = uint8_t(a + ((t + (t >> 8)) >> 8));
        }
    }
    x_bounds[0] = std::min(x_bounds[0], x0);
    x_bounds[1] = std::min(x_bounds[1], y0);
    x_bounds[2] = std::max(x_bounds[2], x1);
    x_bounds[3] = std::max(x_bounds[3], y1);
}

RyRectangle RyEditableImageRep::BrushStroke(uint32_t tool)
{
    const RyPaintBrush &brush = RyPaintGetBrush(tool);
    if (brush.image == nullptr || m_mask.data == nullptr) return {0, 0, 0, 0};
    // What the stamps reached, added to the mask's boxes once they are laid.
    int32_t bounds[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    if (tool == kRyToolSpray)
        StampBrush(PictureX(m_x), PictureY(m_y), brush, bounds);
    else
    {
        int32_t ax = PictureX(m_anchor_x), ay = PictureY(m_anchor_y);
        int32_t bx = PictureX(m_x), by = PictureY(m_y);
        int32_t x0 = std::min(ax, bx), y0 = std::min(ay, by);
        int32_t w = std::abs(bx - ax) + 1, h = std::abs(by - ay) + 1;
        // From the left end to the right end; down when the left end is the upper one.
        int32_t left_y = ax <= bx ? ay : by, right_y = ax <= bx ? by : ay;
        int32_t e = left_y <= right_y ? 1 : -1;
        int32_t x = x0, y = e == 1 ? y0 : y0 + h - 1;
        int32_t dx = w - 1, dy = h - 1;
        if (dx >= dy)
        {
            int32_t d = 2 * dy - dx;
            for (int32_t i = 0; i < w; i++)
            {
                StampBrush(x, y, brush, bounds);
                x++;
                if (d > 0)
                {
                    y += e;
                    d += 2 * dy - 2 * dx;
                }
                else
                    d += 2 * dy;
            }
        }
        else
        {
            int32_t d = 2 * dx - dy;
            for (int32_t i = 0; i < h; i++)
            {
                StampBrush(x, y, brush, bounds);
                y += e;
                if (d > 0)
                {
                    x++;
                    d += 2 * dx - 2 * dy;
                }
                else
                    d += 2 * dx;
            }
        }
    }
    if (bounds[0] < bounds[2])
    {
        RyRectangle stamped = {int16_t(bounds[0]), int16_t(bounds[1]),
                               uint16_t(bounds[2] - bounds[0]), uint16_t(bounds[3] - bounds[1])};
        m_mask.covered = RyRectangleUnion(m_mask.covered, stamped);
        m_mask.grown = RyRectangleUnion(m_mask.grown, stamped);
    }
    if (tool == kRyToolEraser || RyPaintEraseMode)
        EraseMask();
    else
        PaintMask();
    // The mask was laid again over all it covers, which changes pixels under earlier stamps
    // when the paint is not the one they were laid with (the tool or the paint changed during
    // the stroke): the screen shows them too. Nothing outside it changed, and the box only
    // grows over the stroke, so each redraw holds the last.
    return ToCard(m_mask.covered);
}

// --- pencil and bucket

RyRectangle RyEditableImageRep::PencilStroke()
{
    int16_t ax = PictureX(m_anchor_x), ay = PictureY(m_anchor_y);
    int16_t bx = PictureX(m_x), by = PictureY(m_y);
    RyRectangle changed = Grow(RyRectangleFromPoints(ax, ay, bx, by), 1);
    BeforeWrite(changed);
    {
        BitmapContext context(m_working, changed);
        RyGContextRef gc = context.Get();
        if (gc == nullptr) return {0, 0, 0, 0};
        // Erasing clears what the pencil covers, as the right button's other tools do.
        if (RyPaintEraseMode)
        {
            RyGContextSetBlendMode(gc, kRyGBlendModeClear);
            RyGContextSetStrokeRGBAColor(gc, 1, 1, 1, 1);
        }
        else
            RyGContextSetStrokeRGBAColor(gc, RyPaint.pen_color.red / 65535.0f,
                                         RyPaint.pen_color.green / 65535.0f,
                                         RyPaint.pen_color.blue / 65535.0f, 1.0f);
        RyGContextBeginPath(gc);
        RyGContextAddLine(gc, {ax + 0.5f, ay + 0.5f}, {bx + 0.5f, by + 0.5f});
        RyGContextStroke(gc);
    }
    return ToCard(changed);
}

void RyEditableImageRep::BucketFill()
{
    auto *stack = static_cast<RyStack *>(m_owner->GetStack());
    RyWatchCursorOn(stack, false);
    int32_t x = PictureX(m_x), y = PictureY(m_y);
    uint32_t seed = RyBitmapGetPixel(m_working, uint32_t(x), uint32_t(y));
    if (CreateMask())
    {
        m_mask.covered = RyBitmapFloodFillMask(m_working, seed, m_mask.data, x, y);
        m_mask.grown = m_mask.covered;
        if (RyPaintEraseMode)
            EraseMask();
        else
            PaintMask();
        ReleaseMask();
        // A fill is not an operation that ends: its context goes with it.
        ReleaseShapeContext();
    }
    RyWatchCursorOff(stack, false);
}
