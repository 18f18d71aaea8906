// The image's side of magnifying: the "Magnify" palette opened on a point and sized to the
// picture, the magnified area kept inside the visible part of the image and dragged by its
// marching-ants frame, the "internal2" refresh that moves the ants and ends magnifying under a
// tool that cannot paint, and the mouse arriving in the magnifier.
#include <algorithm>

#include "controls/image/bitmap.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/image/interface_settings.h"
#include "controls/image/paint_tools.h"
#include "controls/magnifier/magnifier.h"
#include "foundation/values/name.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

// The most image pixels the palette shows in each direction, before the zoom.
constexpr uint16_t kMostShown = 32;

// Null when there is no stack to search from or no stack of that name; callers then go on without
// a palette.
RyStack *FindMagnifyStack(RyStack *from)
{
    if (from == nullptr) return nullptr;
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars("Magnify", 7, name.out())) return nullptr;
    return from->FindStackByName(name);
}

// The tools the magnifier serves: the paint tools, not the ones that make or edit objects.
bool MagnifiesUnder(uint32_t tool)
{
    // Numbers outside the range are refused first, because the default case below would accept
    // them.
    if (tool < 1 || tool > 26) return false;
    switch (tool)
    {
    case kRyToolButton:
    case kRyToolField:
    case kRyToolGraphic:
    case kRyToolHelp:
    case kRyToolScrollbar:
    case kRyToolPlayer:
    case kRyToolBrowser:
        return false;
    default:
        return true;
    }
}

// The tools whose presses in the magnifier paint the image.
bool PaintsFromMagnifier(uint32_t tool)
{
    // Tools such as line, oval, lasso and text reach the default, so their press in the magnifier
    // is marked as pressed but starts no painting there.
    switch (tool)
    {
    case kRyToolBrush:
    case kRyToolBucket:
    case kRyToolCurve:
    case kRyToolEraser:
    case kRyToolPencil:
    case kRyToolPolygon:
    case kRyToolSelect:
    case kRyToolSpray:
        return true;
    default:
        return false;
    }
}

bool ControlDown()
{
    return (RyScreenContextGet().GetModifierState() & kRyModifierControl) != 0;
}

// The stack the magnifier shows in: the open magnifier's, else the one named "Magnify".
RyStack *MagnifierStack(RyStack *from)
{
    // A magnifier that still resolves but sits in no stack also falls through to the search by
    // name.
    if (auto *magnifier = static_cast<RyControl *>(RyMagnifyStateGet().magnifier.Resolve()))
        if (RyStack *stack = magnifier->GetControlStack()) return stack;
    return FindMagnifyStack(from);
}

// The dropper takes the screen's pixel at the point of the palette's window: with Control the
// brush colour, else the pen colour, either dropping its pattern.
void PickScreenColorAt(const RyStack &palette, int32_t x, int32_t y)
{
    const RyRectangle &window = palette.GetRect();
    // The point is relative to the palette's window; adding the window's origin gives the screen
    // pixel, captured as a 1 by 1 snapshot.
    RyRectangle point{int16_t(window.x + x), int16_t(window.y + y), 1, 1};
    // Black is what gets picked when the snapshot fails or is empty.
    RyColor colour = {0, 0, 0};
    if (RyBitmap *pixels = RyScreenContextGet().Snapshot(point, 0, nullptr))
    {
        if (pixels->width > 0 && pixels->height > 0)
        {
            uint32_t pixel = RyBitmapRow(pixels, 0)[0];
            // Multiplying by 257 spreads 8 bits over 16 so that both ends are exact: 255 becomes
            // 65535 and 128 becomes 32896.
            colour = {uint16_t((pixel >> 16 & 0xFF) * 257), uint16_t((pixel >> 8 & 0xFF) * 257),
                      uint16_t((pixel & 0xFF) * 257)};
        }
        RyBitmapDestroy(pixels);
    }
    bool brush = ControlDown();
    (brush ? RyPaint.brush_color : RyPaint.pen_color) = colour;
    // A reference to the global slot, so that clearing it below leaves no pointer to the released
    // pattern.
    RyPatternRef &pattern = brush ? RyPaint.brush_pattern : RyPaint.pen_pattern;
    RyPatternRelease(pattern);
    pattern = nullptr;
}

// Out to whole magnifier bands: x and width to multiples of the zoom.
RyRectangle RoundOutToBands(const RyRectangle &rect)
{
    // The remainder of a negative number is negative in C++, so the zoom is added and the
    // remainder taken again. With a zoom of 8, -3 gives a remainder of 5 and goes down to -8.
    auto floor_band = [](int32_t v)
    { return v - ((v % kRyMagnifyZoom) + kRyMagnifyZoom) % kRyMagnifyZoom; };
    int32_t left = floor_band(rect.x);
    // Negating before and after turns rounding down into rounding up: with a zoom of 8, a right
    // edge of 13 becomes 16.
    int32_t right = -floor_band(-(int32_t(rect.x) + rect.width));
    return {int16_t(left), rect.y, uint16_t(right - left), rect.height};
}

} // namespace

// The result is in the image's own coordinates, as the magnified area is. An image at x -20 and
// 100 wide, on a card that starts at 0 and is wide enough, gives x 20 and width 80. Without a
// stack the whole image counts as visible.
RyRectangle RyImage::GetMagnifyBounds()
{
    const RyRectangle &rect = GetRect();
    RyRectangle visible = rect;
    if (RyStack *stack = GetControlStack())
        visible = RyRectangleIntersect(rect, stack->GetCardRect());
    return {int16_t(visible.x - rect.x), int16_t(visible.y - rect.y), visible.width,
            visible.height};
}

// The point is in image coordinates. Without a palette nothing changes, so the caller sets the
// magnify state itself. The delayed message sent at the end starts the chain that MagnifyTimer
// keeps going.
void RyImage::StartMagnify(int16_t x, int16_t y)
{
    RyStack *palette = FindMagnifyStack(GetControlStack());
    if (palette == nullptr) return;
    RyMagnifyState &state = RyMagnifyStateGet();
    auto *other = static_cast<RyImage *>(state.image.Resolve());
    // One shared state serves all images, so the one magnified before has to stop first. Its
    // palette is left open because this image is about to use it.
    if (other != nullptr && other != this) other->EndMagnify(false);
    state.image = RyOwnedHandle::Retaining(GetHandle());
    SetState(true, kRyImageStateMagnify);
    const RyRectangle &rect = GetRect();
    RyRectangle window = palette->GetRect();
    // A picture smaller than the limit gets a smaller palette: 20 by 100 pixels shows 20 by 32,
    // times the zoom.
    window.width = uint16_t(std::min(rect.width, kMostShown) * kRyMagnifyZoom);
    window.height = uint16_t(std::min(rect.height, kMostShown) * kRyMagnifyZoom);
    palette->SetRect(window);
    // The rectangle is read back so that the area follows the size the palette really has, not the
    // one asked for.
    window = palette->GetRect();
    RyRectangle &area = state.area;
    area.width = uint16_t(window.width / kRyMagnifyZoom);
    area.height = uint16_t(window.height / kRyMagnifyZoom);
    // Centres the area on the point: with a width of 32, x 50 gives a left edge of 34. The move
    // below then brings it inside the visible part.
    area.x = int16_t(x - area.width / 2);
    area.y = int16_t(y - area.height / 2);
    RyRectangle bounds = GetMagnifyBounds();
    area = RyRectangleMoveInside(area, bounds.x, bounds.y, bounds.width, bounds.height);
    RyStack *owner = GetControlStack();
    (void)palette->OpenWindow(owner != nullptr ? owner->GetRect() : rect, kRyStackModePalette,
                              nullptr, 0, 0);
    (void)RyScreenContextGet().DelayMessage(GetHandle(), kRyInternal2Name, RyMoveSpeed);
}

// Clears the state before redrawing, so the frame is no longer due. Passing false keeps the
// palette open for another image.
void RyImage::EndMagnify(bool close_palette)
{
    SetState(false, kRyImageStateMagnify);
    if (GetOwner() != nullptr) RedrawAll();
    RyMagnifyState &state = RyMagnifyStateGet();
    // The shared handle is dropped only if it still names this image, so ending one image does not
    // cut off another.
    if (state.image.Resolve() == this) state.image.reset();
    if (!close_palette) return;
    if (RyStack *palette = FindMagnifyStack(GetControlStack()))
        if (palette->GetMode() != kRyStackModeClosed) palette->CloseWindow();
}

void RyImage::DrawMagnifyFrame(RyContext &context)
{
    const RyRectangle &area = RyMagnifyStateGet().area;
    // The area is stored relative to the image, so the image's origin is added to place the frame
    // on the card.
    RyMagnifyDrawAntsFrame(context, RyRectangleOffset(area, GetRect().x, GetRect().y),
                           RyPaintAntsPhase);
}

// Turns a changed card rectangle into the matching part of the magnifier. With the image at x 100,
// the area at 10 and a zoom of 8, card x 115 is area x 5 and magnifier x 40.
void RyImage::RedrawMagnifier(const RyRectangle &card_rect)
{
    RyMagnifyState &state = RyMagnifyStateGet();
    auto *magnifier = static_cast<RyControl *>(state.magnifier.Resolve());
    // Nothing is drawn when no magnifier is open or when it is showing another image.
    if (magnifier == nullptr || state.image.Resolve() != this) return;
    const RyRectangle &area = state.area;
    RyRectangle shown = RyRectangleOffset(card_rect, int16_t(-(GetRect().x + area.x)),
                                          int16_t(-(GetRect().y + area.y)));
    shown = RyRectangleClip(shown, 0, 0, area.width, area.height);
    if (shown.width == 0 || shown.height == 0) return;
    magnifier->RedrawRect(RyRectangleScale(shown, int16_t(kRyMagnifyZoom)));
}

// Each delayed message leads to one call, which sends the next at its end. Both early returns send
// none, and that is how the animation stops.
void RyImage::MagnifyTimer()
{
    if (!HasState(kRyImageStateMagnify)) return;
    // Choosing an unsuitable tool is noticed here, at the next tick, and closes the palette as
    // well.
    if (!MagnifiesUnder(GetEffectiveTool()))
    {
        EndMagnify(true);
        return;
    }
    // A shown paint selection's own timer already moves the ants.
    RyEditableImageRep *rep = GetEditableRep();
    if (rep == nullptr || !rep->HasSelection())
        RyPaintAntsPhase = uint8_t((RyPaintAntsPhase + 1) % 8);
    const RyRectangle &area = RyMagnifyStateGet().area;
    RyRectangle frame = RyRectangleOffset(area, GetRect().x, GetRect().y);
    // The negative inset grows the rectangle by the zoom on each side, to take in the frame drawn
    // around the area.
    if (GetOwner() != nullptr) RedrawRect(RyRectangleInset(frame, -kRyMagnifyZoom));
    (void)RyScreenContextGet().DelayMessage(GetHandle(), kRyInternal2Name, RyMoveSpeed);
}

// A press starts a drag only in the band around the area. With a zoom of 8 and an area at 100, 100
// of 32 by 32, the point 95, 110 drags while 110, 110 answers false, so that MouseDown can paint
// there.
bool RyImage::BeginMagnifiedAreaDrag(int16_t x, int16_t y)
{
    RyMagnifyState &state = RyMagnifyStateGet();
    // The area is this image's only while it is the one the palette shows.
    if (state.image.Resolve() != this || state.area.width == 0 || state.area.height == 0)
        return false;
    RyRectangle area = RyRectangleOffset(state.area, GetRect().x, GetRect().y);
    RyRectangle frame = RyRectangleInset(area, -kRyMagnifyZoom);
    if (RyRectangleContainsPoint(area, x, y) || !RyRectangleContainsPoint(frame, x, y))
        return false;
    // DragMagnifiedArea measures each move from this point.
    state.drag_x = x;
    state.drag_y = y;
    // The frame is redrawn without its ants, which come back as the area moves.
    SetState(false, kRyImageStateMagnify);
    // Taken out to whole bands sideways; the top and height stay those of the frame.
    RyRectangle redrawn = RoundOutToBands(frame);
    if (GetOwner() != nullptr) RedrawRect(redrawn);
    // The dragging state makes MouseMove send its moves to DragMagnifiedArea until MouseUp clears
    // it.
    SetState(true, kRyImageStateMagnify | kRyImageStateDraggingMagnifier);
    RedrawMagnifier(redrawn);
    return true;
}

void RyImage::DragMagnifiedArea(int16_t x, int16_t y)
{
    RyMagnifyState &state = RyMagnifyStateGet();
    RyRectangle before = state.area;
    RyRectangle bounds = GetMagnifyBounds();
    RyRectangle moved =
        RyRectangleOffset(before, int16_t(x - state.drag_x), int16_t(y - state.drag_y));
    // The area may stop at the edge of the visible part. If the pointer goes from 200 to 210 but
    // the area can move only 4, the drag point becomes 204, and the area starts back only once the
    // pointer is left of 204.
    moved = RyRectangleMoveInside(moved, bounds.x, bounds.y, bounds.width, bounds.height);
    state.area = moved;
    // The pointer keeps its place on the frame only as far as the area could follow.
    state.drag_x = int16_t(state.drag_x + moved.x - before.x);
    state.drag_y = int16_t(state.drag_y + moved.y - before.y);
    const RyRectangle &rect = GetRect();
    // One rectangle covers the old and the new frame, so the old ants are erased in the same
    // redraw.
    RyRectangle changed = RyRectangleUnion(
        RyRectangleInset(RyRectangleOffset(before, rect.x, rect.y), -kRyMagnifyZoom),
        RyRectangleInset(RyRectangleOffset(moved, rect.x, rect.y), -kRyMagnifyZoom));
    if (GetOwner() != nullptr) RedrawRect(changed);
    // This relies on the new area having been stored above, since the mapping to the magnifier
    // reads it from the shared state.
    RedrawMagnifier(changed);
}

// The point is in magnifier pixels. With a zoom of 8, x 43 is area pixel 5; with the image at 100
// and the area at 10 the mouse is recorded at 115. The press handlers read this position, so a
// move has to come before a press.
bool RyImage::MagnifierMouseMove(int16_t x, int16_t y)
{
    const RyRectangle &area = RyMagnifyStateGet().area;
    const RyRectangle &rect = GetRect();
    SetLastMouse(int16_t(x / kRyMagnifyZoom + rect.x + area.x),
                 int16_t(y / kRyMagnifyZoom + rect.y + area.y));
    if (RyEditableImageRep *rep = GetEditableRep())
    {
        // The representation is given the current rectangle first, because the image may have
        // moved since its last event.
        rep->SetImageRect(rect);
        (void)rep->MouseMove(GetLastMouseX(), GetLastMouseY());
    }
    return true;
}

bool RyImage::MagnifierMouseDown(uint32_t button)
{
    if (HasState(kRyControlStatePressed)) return false;
    uint32_t tool = GetEffectiveTool();
    RyMagnifyState &state = RyMagnifyStateGet();
    if (tool == kRyToolDropper)
    {
        // Reverses the mapping of MagnifierMouseMove, which dropped the remainder, so the pixel
        // read is the top left one of the enlarged square.
        if (RyStack *palette = MagnifierStack(GetControlStack()))
            PickScreenColorAt(*palette,
                              (GetLastMouseX() - GetRect().x - state.area.x) * kRyMagnifyZoom,
                              (GetLastMouseY() - GetRect().y - state.area.y) * kRyMagnifyZoom);
        if (RyCard *card = GetCard()) (void)card->Message(kRyColorChangedName, nullptr);
        return true;
    }
    if (ControlDown())
    {
        // Control ends magnifying under every tool but the dropper, which has returned above and
        // uses Control to choose the brush colour.
        EndMagnify(true);
        return false;
    }
    // When painting begins, the press state below is not set and the pointer is not grabbed.
    if (PaintsFromMagnifier(tool) && BeginPaintAt(button)) return true;
    ChangeState(true, kRyControlStatePressed);
    if (button == 2) return false;
    if (tool == kRyToolPolygon)
    {
        RyStack *palette = MagnifierStack(GetControlStack());
        // The flag is set only together with a real grab, so the release ungrabs nothing it did
        // not take.
        if (const RyPlatformWindow *window = palette != nullptr ? palette->GetWindow() : nullptr)
        {
            RyScreenContextGet().GrabPointer(*window);
            state.pointer_grabbed = true;
        }
    }
    return true;
}

bool RyImage::MagnifierMouseUp(uint32_t button)
{
    ChangeState(false, kRyControlStatePressed);
    // A grab made by the press ends with its release, not with some later polygon.
    RyMagnifyState &state = RyMagnifyStateGet();
    if (state.pointer_grabbed)
    {
        state.pointer_grabbed = false;
        RyScreenContextGet().UngrabPointer();
    }
    RyEditableImageRep *rep = GetEditableRep();
    return rep != nullptr && rep->MouseUp(button);
}

bool RyImage::MagnifierDoubleDown(uint32_t button)
{
    // A double click goes only to a representation that already exists; unlike a single press it
    // does not begin editing.
    RyEditableImageRep *rep = GetEditableRep();
    return rep != nullptr && rep->MouseDoubleDown(button);
}

bool RyImage::MagnifierDoubleUp(uint32_t button)
{
    RyEditableImageRep *rep = GetEditableRep();
    return rep != nullptr && rep->MouseDoubleUp(button);
}

uint32_t RyImage::Close()
{
    // Ending first closes the palette and drops the shared handle to this image. With the state
    // cleared, a timer message still waiting returns without sending another.
    if (HasState(kRyImageStateMagnify)) EndMagnify(true);
    return RyImageControl::Close();
}
