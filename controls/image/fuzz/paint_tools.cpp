// Paint tool operations driven by the bytes on a small image in an editable window: the first
// bytes give the picture's size and pixels and the settings, then every five bytes a tool, a
// button and modifiers, a point and what the mouse does there. After each operation that
// ends, undo gives back exactly the pixels from before its press (and a second undo the
// pixels after it); after each bucket fill the filled pixels are exactly those a
// breadth-first search reaches from the press, and no other pixel changed; and every pixel a
// step changes lies in what the image asked the window to redraw.
#include <algorithm>
#include <deque>
#include <vector>

#include "controls/image/bitmap.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/fuzz/codec_fuzz_support.h"
#include "controls/image/image.h"
#include "controls/image/image_rep_cache.h"
#include "controls/image/interface_settings.h"
#include "controls/image/paint_tools.h"
#include "graphics/region.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

// Keeps which window pixels the stack's updates have damaged since the marks were cleared.
class FuzzScreen : public RyScreenContext
{
  public:
    // Both the mark grid and the stack's window are this many pixels a side, so a window point (x,
    // y) has its mark at y * 64 + x.
    static constexpr int kSide = 64;
    uint16_t modifiers = 0;
    std::vector<bool> damaged = std::vector<bool>(kSide * kSide);
    uint16_t GetModifierState() override { return modifiers; }
    uint16_t GetMaxPoints() override { return 64; }
    void InvalidateWindow(const RyPlatformWindow &, RyGRegion *region) override
    {
        (void)RyGRegionIterate(region, Mark, this);
    }
    // Each rectangle is clipped to the window before it is marked. Without the clip a negative
    // origin or a far edge would index outside the vector.
    static bool Mark(void *context, const RyGIntegerRectangle &rect)
    {
        auto *screen = static_cast<FuzzScreen *>(context);
        for (int32_t y = std::max(rect.y, 0); y < std::min(rect.y + rect.height, kSide); y++)
            for (int32_t x = std::max(rect.x, 0); x < std::min(rect.x + rect.width, kSide); x++)
                screen->damaged[size_t(y) * kSide + x] = true;
        return true;
    }
};

const uint32_t kTools[] = {
    kRyToolBrush,     kRyToolBucket, kRyToolCurve,   kRyToolEraser,    kRyToolLine,
    kRyToolOval,      kRyToolPencil, kRyToolPolygon, kRyToolRectangle, kRyToolRegularPolygon,
    kRyToolRoundRect, kRyToolSelect, kRyToolSpray};
// The alpha is in the top byte, so the choices cover opaque, half transparent and wholly clear
// pixels. Entry 0 is also what the picture gets once the input has run out.
const uint32_t kColours[] = {0xFF000000, 0xFFFFFFFF, 0x80402010, 0, 0xFF00FF00};

// The copy is row by row without padding, pixel (x, y) at y * width + x, so two copies can be
// compared whole and an index can be computed from the picture's size alone.
std::vector<uint32_t> PixelsOf(const RyBitmap *bitmap)
{
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < bitmap->height; y++)
        for (uint32_t x = 0; x < bitmap->width; x++)
            pixels.push_back(RyBitmapGetPixel(bitmap, x, y));
    return pixels;
}

// The model the bucket is checked against: pixels joined through their four sides, not diagonally,
// whose value equals the start pixel's exactly. The start must lie inside the w by h picture,
// since it is indexed without a test.
std::vector<bool> BreadthFirst(const std::vector<uint32_t> &pixels, int w, int h, int sx, int sy)
{
    std::vector<bool> seen(pixels.size());
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    seen[size_t(sy) * w + sx] = true;
    uint32_t value = pixels[size_t(sy) * w + sx];
    while (!queue.empty())
    {
        auto [x, y] = queue.front();
        queue.pop_front();
        const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; k++)
        {
            int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            size_t at = size_t(ny) * w + nx;
            if (seen[at] || pixels[at] != value) continue;
            // Marking when a pixel is queued, not when it is taken out, keeps it from being queued
            // again by another neighbour.
            seen[at] = true;
            queue.push_back({nx, ny});
        }
    }
    return seen;
}

// One brush shape for the three brush tools: a small diamond.
void SetBrushes()
{
    RyImage brush;
    brush.SetRect({0, 0, 3, 3});
    // If the brush can't be edited the three brush images are left as they were, and the run goes
    // on without them.
    if (!brush.BeginEditing()) return;
    RyBitmap *pixels = brush.GetEditableRep()->GetWorkingBitmap();
    // The middle row and the middle column are set, five of the nine pixels; the four corners keep
    // what BeginEditing gave them.
    for (uint32_t y = 0; y < 3; y++)
        for (uint32_t x = 0; x < 3; x++)
            if (x == 1 || y == 1) RyBitmapSetPixel(pixels, x, y, 0xFF000000);
    RyBitmapCheckTransparency(pixels);
    for (RyPaintBrushKind kind : {kRyPaintBrushBrush, kRyPaintBrushEraser, kRyPaintBrushSpray})
        RyPaintSetBrushImage(&brush, kind);
}

} // namespace

// The fuzzer calls this once, before the first input, so what it sets up is shared by all the
// inputs that follow.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RyFuzzStartCodecs();
    if (!RyPredefinedNamesInitialize()) return 1;
    RyImageRepCacheInitialize();
    return 0;
}

// One input is one session: settings, a stack with a card and an image in an open window, the
// picture, then the steps. The paint settings and tool state are globals, so they are set at the
// start and put back at the end; otherwise a finding would depend on the inputs run before it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4 || size > 2048) return 0;
    FuzzScreen screen;
    RyScreenContextSet(&screen);
    RyPaintSettingsStartUp();
    // The first byte is shared out: the top bit turns the grid on, the low three bits are its size
    // and bits 3 to 5 give the picture's width. 0x9A gives grid on, size 2 and a width of 4 + 3 *
    // 2 = 10.
    RyGrid = (data[0] & 0x80) != 0;
    RyGridSize = uint16_t(data[0] & 7);
    RyPaint.line_size = uint16_t(data[1] & 7);
    RyPaint.filled = (data[1] & 8) != 0;
    RyPaint.centered = (data[1] & 16) != 0;
    RyPaint.round_ends = (data[1] & 32) != 0;
    RyPaint.dash_count = uint8_t((data[1] >> 6) & 1);
    RyPaint.dashes[0] = data[2];
    RyPaint.poly_sides = uint16_t(data[2] & 7);
    RyPaint.slices = uint16_t(data[2] >> 5);
    // Multiplying by 257 spreads a byte over 16 bits, 0x40 becoming 0x4040 and 255 becoming 65535.
    // The bucket check below builds its expected colour from the same byte, so the two must change
    // together.
    RyPaint.brush_color = {uint16_t(data[3] * 257), 0, uint16_t((255 - data[3]) * 257)};
    RyPaint.arc_angle = uint16_t(data[3] * 3);
    SetBrushes();

    // The width is an even number from 4 to 18 and the height an odd one from 3 to 17, so the
    // image placed at (3, 2) lies wholly inside the 64 pixel window.
    int w = 4 + (data[0] >> 3 & 7) * 2, h = 3 + (data[3] & 7) * 2;
    RyStack stack;
    stack.SetId(1000);
    auto *card = new RyCard;
    card->SetId(stack.NextObjectId());
    stack.AddCard(card);
    auto *image = new RyImage;
    image->SetId(stack.NextObjectId());
    RY_FUZZ_CHECK(card->AddControlOnTop(image) != nullptr);
    stack.AppendControl(image);
    image->SetRect({3, 2, uint16_t(w), uint16_t(h)});
    // The window shows the whole card, so that every redraw reaches the screen's marks.
    stack.SetRect({0, 0, FuzzScreen::kSide, FuzzScreen::kSide});
    stack.SetFlags(stack.GetFlags() | kRyObjectFlagVisible);
    stack.OpenWindow(kRyStackModeEditable);
    RY_FUZZ_CHECK(image->BeginEditing());
    RyEditableImageRep *rep = image->GetEditableRep();
    // Pixel bytes start after the four settings bytes. The position moves on only where x + y
    // divides by 3, so neighbours share a byte and form patches for the bucket to fill: in the
    // first row pixel 0 takes byte 4 and pixels 1 to 3 take byte 5. The steps begin wherever this
    // stops.
    size_t at = 4;
    for (uint32_t y = 0; y < uint32_t(h); y++)
        for (uint32_t x = 0; x < uint32_t(w); x++)
        {
            uint8_t byte = at < size ? data[at] : 0;
            RyBitmapSetPixel(rep->GetWorkingBitmap(), x, y, kColours[byte % 5]);
            at += (x + y) % 3 == 0 ? 1 : 0;
        }
    RyBitmapCheckTransparency(rep->GetWorkingBitmap());

    // The pixels from before the press that began the current operation. Empty means that no undo
    // check is pending.
    std::vector<uint32_t> before;
    // Only whole steps of five bytes run; a shorter tail is ignored.
    for (; at + 5 <= size; at += 5)
    {
        const uint8_t *step = data + at;
        RyCurrentTool = kTools[step[0] % (sizeof kTools / sizeof kTools[0])];
        uint32_t button = (step[1] & 1) != 0 ? 3 : 1;
        screen.modifiers = uint16_t(step[1] >> 1 & 7);
        // The signed byte divided by 4 gives -32 to 31 in the image's own coordinates, and adding
        // the image's corner makes it a window point. Byte 20 gives 5, so window x is 8. Many
        // points therefore fall outside the picture on purpose of the range, which covers both
        // sides of every edge.
        int16_t x = int16_t(int8_t(step[2]) / 4 + 3), y = int16_t(int8_t(step[3]) / 4 + 2);
        rep = image->GetEditableRep();
        // Updates still waiting from earlier steps are flushed before the marks are cleared, so
        // that their damage can't hide a redraw this step failed to ask for.
        stack.ApplyUpdates();
        std::fill(screen.damaged.begin(), screen.damaged.end(), false);
        std::vector<uint32_t> step_before;
        // Taken before the move, because a move may draw too when an operation is already running.
        if (rep != nullptr) step_before = PixelsOf(rep->GetWorkingBitmap());
        image->MouseMove(x, y);
        // The representation is fetched again after mouse calls, and null is allowed for, rather
        // than relying on the pointer from before them.
        rep = image->GetEditableRep();
        bool operating = rep != nullptr && (rep->GetFlags() & kRyEditFlagOperating) != 0;
        switch (step[4] & 3)
        {
        case 0:
        case 1:
        {
            if (rep == nullptr) break;
            // A press inside a running operation keeps the snapshot of the press that began it,
            // since undo is expected to go back to there.
            if (!operating) before = PixelsOf(rep->GetWorkingBitmap());
            uint32_t undo_count = rep->GetUndoCount();
            // Decided before the press, while the state still tells whether this press starts a
            // fill or belongs to another operation or a temporarily switched tool.
            bool bucket = RyCurrentTool == kRyToolBucket && !operating && RyPaintSavedTool == 0;
            int px = x - 3, py = y - 2;
            bool inside = px >= 0 && py >= 0 && px < w && py < h;
            image->MouseDown(button);
            // A press that started nothing (Control toggling the magnifier) has no undo.
            if (!operating && rep->GetUndoCount() == undo_count) before.clear();
            // The fill is compared only when the press hit the picture, erase mode is off,
            // something can be undone, the size is unchanged and nothing is selected; the model
            // knows none of those cases.
            if (bucket && inside && !RyPaintEraseMode && rep->HasUndo() &&
                rep->GetWorkingBitmap()->width == uint32_t(w) &&
                rep->GetWorkingBitmap()->height == uint32_t(h) && !rep->HasSelection())
            {
                std::vector<bool> region = BreadthFirst(before, w, h, px, py);
                std::vector<uint32_t> after = PixelsOf(rep->GetWorkingBitmap());
                // Opaque, with the byte as red and its complement as blue, as in the brush colour:
                // 0x40 gives 0xFF4000BF.
                uint32_t fill = 0xFF000000 | uint32_t(data[3]) << 16 | (255 - data[3]);
                for (size_t i = 0; i < after.size(); i++)
                    RY_FUZZ_CHECK(region[i] ? after[i] == fill : after[i] == before[i]);
            }
            // The release follows in the same step, so an operation that goes on over later steps
            // is one that leaves its operating flag set after the release.
            image->MouseUp(button, false);
            break;
        }
        case 2:
            // No snapshot is taken here; a double press that ends a running operation is checked
            // against the snapshot of its first press.
            image->MouseDoubleDown(button);
            image->MouseDoubleUp(button);
            break;
        default:
            break;
        }
        rep = image->GetEditableRep();
        // A pixel that changed lies where the image asked to be redrawn.
        stack.ApplyUpdates();
        // The comparison is by index, so it is made only if both copies have the picture's first
        // size; a step that resized the picture is passed over.
        if (rep != nullptr && rep->GetWorkingBitmap()->width == uint32_t(w) &&
            rep->GetWorkingBitmap()->height == uint32_t(h) && step_before.size() == size_t(w) * h)
        {
            std::vector<uint32_t> step_after = PixelsOf(rep->GetWorkingBitmap());
            // Image pixels become window pixels by adding the corner (3, 2): pixel (5, 4) needs
            // the mark at 6 * 64 + 8 = 392.
            for (int py = 0; py < h; py++)
                for (int px = 0; px < w; px++)
                    if (step_after[size_t(py) * w + px] != step_before[size_t(py) * w + px])
                        RY_FUZZ_CHECK(screen.damaged[size_t(py + 2) * FuzzScreen::kSide + px + 3]);
        }
        if (rep == nullptr || before.empty()) continue;
        bool still = (rep->GetFlags() & (kRyEditFlagOperating | kRyEditFlagDragging)) != 0;
        // These cases put the undo check off rather than drop it: the snapshot stays, and a later
        // step may find the operation ended.
        if (still || !rep->HasUndo() || rep->HasSelection()) continue;
        if (rep->GetWorkingBitmap()->width != uint32_t(w) ||
            rep->GetWorkingBitmap()->height != uint32_t(h))
            continue;
        std::vector<uint32_t> after = PixelsOf(rep->GetWorkingBitmap());
        // The first undo must give the old pixels and the second acts as a redo, which also leaves
        // the picture as the step made it for the next step to work on.
        rep->Undo();
        RY_FUZZ_CHECK(PixelsOf(rep->GetWorkingBitmap()) == before);
        rep->Undo();
        RY_FUZZ_CHECK(PixelsOf(rep->GetWorkingBitmap()) == after);
        // Emptied so that the same operation isn't checked again after later steps.
        before.clear();
    }
    // Editing ends while the window is still open, and the window closes before the shared paint
    // state is torn down.
    image->EndEditing();
    stack.CloseWindow();
    RyPaintToolsFinalize();
    RyObjectHandle::Release(RyPaintImage);
    RyObjectHandle::Release(RyPaintSelectionImage);
    // These are globals, so they are cleared after the release to keep the next input from using
    // the old handles.
    RyPaintImage = RyPaintSelectionImage = nullptr;
    RyPaintEraseMode = false;
    RyPaintSavedTool = 0;
    RyCurrentTool = kRyToolBrowse;
    RyPaintSettingsStartUp();
    // The screen is a local object, so the global pointer to it has to go before this function
    // returns.
    RyScreenContextSet(nullptr);
    RyErrorReset();
    return 0;
}
