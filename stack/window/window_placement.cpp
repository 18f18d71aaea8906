// Placing menu and drawer windows, and opening a stack at a rectangle with an owner.
#include "stack/window/window_placement.h"

#include "objects/engine/mouse_state.h"
#include "objects/engine/state.h"
#include "platform/interface/screen_context.h"
#include "stack/core/decorations.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

// Keeps the low 16 bits instead of stopping at the limit, so 32768 comes back as -32768. Sums are
// therefore done in int32_t first and narrowed here when stored.
int16_t Clip(int32_t value)
{
    // The 16-bit fields wrap as the rectangle's own arithmetic does.
    return int16_t(uint16_t(uint32_t(value)));
}

// One past the last row, so a rectangle at y 10 with height 5 gives 15. The sum stays in 32 bits,
// and a y of 32000 with height 1000 gives 33000 without wrapping.
int32_t Bottom(const RyRectangle &r)
{
    return int32_t(r.y) + r.height;
}

int32_t Right(const RyRectangle &r)
{
    return int32_t(r.x) + r.width;
}

// Left edge that centres a window of this width on q. With q at x 100 and 50 wide, a width of 80
// gives 100 - 30 / 2 = 85, and a width of 20 gives 100 + 15 = 115. The division drops an odd pixel
// towards zero, so a width of 53 gives 99.
int32_t CentreX(const RyRectangle &q, uint16_t width)
{
    return q.x - (int32_t(width) - int32_t(q.width)) / 2;
}

int32_t CentreY(const RyRectangle &q, uint16_t height)
{
    return q.y - (int32_t(height) - int32_t(q.height)) / 2;
}

RyRectangle DropFrom(const RyRectangle &rect, const RyWindowPlacement &place)
{
    const RyRectangle &r = place.reference;
    const RyRectangle &w = place.work_area;
    // The 8 pixels are the same margin that RyFitMenuWindow keeps at the edges of the work area.
    bool fits_below = Bottom(r) + rect.height <= Bottom(w) - 8;
    bool fits_above = int32_t(r.y) - rect.height > int32_t(w.y) + 8;
    // Below is preferred, and is also used when neither side has room. In a work area from 0 to
    // 1000, a button at y 900, 30 high, with a menu 200 high would end at 1130, past 992, so the
    // menu goes up to y 700.
    int32_t y = !fits_below && fits_above ? int32_t(r.y) - rect.height : Bottom(r);
    return {r.x, Clip(y), rect.width, rect.height};
}

// Sets the drawer outside one edge of the reference, leaving a gap, and centres it along that
// edge. The size along the edge is capped at the reference's; the size away from it is kept. The
// caps read place.reference and not q, because q is shifted or stretched to make the gap.
RyRectangle PlaceDrawer(const RyRectangle &rect, uint32_t position, const RyWindowPlacement &place)
{
    RyRectangle q = place.reference;
    RyRectangle placed = rect;
    switch (position)
    {
    case kRyDrawerEdgeRight:
        // Stretching q moves its right edge out by the gap: an owner at x 100, 400 wide, gives a
        // drawer at x 518. The vertical centring is unaffected, as it uses q's y and height.
        q.width = uint16_t(q.width + 18);
        if (placed.height > place.reference.height) placed.height = place.reference.height;
        placed.x = Clip(Right(q));
        placed.y = Clip(CentreY(q, placed.height));
        break;
    case kRyDrawerEdgeTop:
        // An owner at y 200 gives q.y 175, and a drawer 60 high then starts at 115 and ends 25
        // pixels above the owner.
        q.y = Clip(int32_t(q.y) - 25);
        if (placed.width > place.reference.width) placed.width = place.reference.width;
        placed.x = Clip(CentreX(q, placed.width));
        placed.y = Clip(int32_t(q.y) - placed.height);
        break;
    case kRyDrawerEdgeBottom:
        q.height = uint16_t(q.height + 25);
        if (placed.width > place.reference.width) placed.width = place.reference.width;
        placed.x = Clip(CentreX(q, placed.width));
        placed.y = Clip(Bottom(q));
        break;
    // Takes the left edge and also any position that is not one of the three edges above. An owner
    // at x 100 with a drawer 150 wide gives 82 - 150 = -68, which is valid on a display to the
    // left of the origin.
    default:
        q.x = Clip(int32_t(q.x) - 18);
        if (placed.height > place.reference.height) placed.height = place.reference.height;
        placed.x = Clip(int32_t(q.x) - placed.width);
        placed.y = Clip(CentreY(q, placed.height));
        break;
    }
    return placed;
}

} // namespace

RyRectangle RyPlaceStackWindow(const RyRectangle &rect, uint32_t mode, uint32_t position,
                               const RyWindowPlacement &place)
{
    switch (mode)
    {
    case kRyStackModePulldown:
    case kRyStackModeComboBox:
    case kRyStackModeToolTip:
        return DropFrom(rect, place);
    case kRyStackModePopup:
        // The reference replaces the window's own size as well as its position here.
        if (position == 1) return place.reference;
        return {place.mouse.x, place.mouse.y, rect.width, rect.height};
    case kRyStackModeOption:
    {
        if (place.option_drops_down) return DropFrom(rect, place);
        // The chosen item sits over the button: the menu's top is pulled up by its offset.
        RyRectangle q = place.reference;
        // With a button at y 300, 24 high, and an offset of 40, the top goes to 300 + 12 - 40 =
        // 272, so the point 40 pixels down the menu lands on the button's middle at 312.
        q.y = Clip(int32_t(q.y) + q.height / 2 - place.menu_item_offset);
        return {Clip(CentreX(q, rect.width)), q.y, rect.width, rect.height};
    }
    case kRyStackModeCascade:
        // Beside its item, tops level.
        return {Clip(Right(place.reference)), place.reference.y, rect.width, rect.height};
    case kRyStackModeDrawer:
        return place.has_owner ? PlaceDrawer(rect, position, place) : rect;
    default:
        return rect;
    }
}

// Combo boxes, tooltips and cascades give false, so FitMenuWindow leaves them where PlaceWindow
// put them. The flag must come from the same look-and-feel test that PlaceWindow uses, or an
// option menu would be placed by one rule and fitted by another.
bool RyStackModeFitsAsMenu(uint32_t mode, bool option_drops_down)
{
    return mode == kRyStackModePulldown || mode == kRyStackModePopup ||
           (mode == kRyStackModeOption && !option_drops_down);
}

// Works in two stages: the window is first pushed or shrunk into the inset work area on both axes,
// then, if its bottom had overflowed, it is moved vertically off the reference so that it does not
// cover the button.
RyRectangle RyFitMenuWindow(const RyRectangle &rect, uint32_t mode, const RyRectangle &reference,
                            const RyRectangle &work_area)
{
    const RyRectangle &w = work_area;
    int32_t x = rect.x, y = rect.y, width = rect.width, height = rect.height;
    int32_t top = int32_t(w.y) + 8, bottom = Bottom(w) - 8;
    int32_t left = int32_t(w.x) + 8, right = Right(w) - 8;
    int32_t inner_height = int32_t(w.height) - 16, inner_width = int32_t(w.width) - 16;
    bool fits_vertically = true;
    if (y < top) y = top;
    // This runs after the top has been corrected, so a window pushed down from above is tested at
    // its new y. The flag stays false even when sliding up was enough, because the slide may have
    // put the menu over its button.
    if (y + height > bottom)
    {
        fits_vertically = false;
        if (height <= inner_height)
            y = bottom - height;
        else
            y = top, height = inner_height;
    }
    if (x < left) x = left;
    if (x + width > right)
    {
        if (width <= inner_width)
            x = right - width;
        else
            x = left, width = inner_width;
    }
    if (!fits_vertically && mode != kRyStackModePopup)
    {
        // The half of the work area that holds the reference's top decides the side, not a
        // comparison of the two gaps.
        if (int32_t(reference.y) < int32_t(w.y) + int32_t(w.height) / 2)
        {
            // Below the button, its bottom where the fit left it.
            int32_t moved = Bottom(reference) - y;
            y = Bottom(reference);
            height -= moved;
        }
        else
        {
            // With the button at y 700 and the same menu, y would be -100, so it stops at 8 and
            // the height becomes 692, ending at the button's top.
            y = int32_t(reference.y) - height;
            if (y < top)
            {
                y = top;
                height = int32_t(reference.y) - top;
            }
        }
    }
    // A reference reaching past the inset bottom can leave a negative height. Without this, -5
    // would turn into 65531 in the unsigned field.
    if (height < 0) height = 0;
    if (width < 0) width = 0;
    return {Clip(x), Clip(y), uint16_t(width), uint16_t(height)};
}

namespace
{

// The work area of the display holding the point; the whole screen when none is listed.
RyRectangle WorkAreaAt(int32_t x, int32_t y)
{
    RyScreenContext &screen = RyScreenContextGet();
    RyDisplayInfo *displays = nullptr;
    uint32_t count = 0;
    if (screen.ListDisplays(true, displays, count) && displays != nullptr)
        for (uint32_t i = 0; i < count; i++)
        {
            const RyRectangle &view = displays[i].viewport;
            // The right and bottom edges are outside, so a point on the seam between two adjacent
            // displays belongs to the one that starts there. The viewport is tested, but the
            // working area is what the caller gets.
            if (x >= view.x && x < Right(view) && y >= view.y && y < Bottom(view))
                return displays[i].working_area;
        }
    return {0, 0, screen.GetWidth(), screen.GetHeight()};
}

// Where the mouse is on the screen: the last point seen over the mouse stack, else the
// screen's own idea.
RyPoint MouseOnScreen()
{
    RyObject *over = RyObjectHandle::Get(RyMouseStack);
    if (over != nullptr && over->GetType() == kRyTypeStack)
    {
        const RyRectangle &rect = over->GetRect();
        // The mouse location is relative to the stack, so the stack's origin is added to reach
        // screen coordinates.
        return {Clip(int32_t(rect.x) + RyMouseLocX), Clip(int32_t(rect.y) + RyMouseLocY)};
    }
    RyPoint point = {0, 0};
    RyScreenContextGet().QueryMouse(point.x, point.y);
    return point;
}

// A placement is the engine's own: it does not count as the stack being moved.
void PlaceRect(RyStack &stack, const RyRectangle &rect)
{
    // Read before SetRect, so that a stack already moved keeps the mark and any other ends without
    // it, whatever SetRect does. FitToScreen depends on this, since it skips a stack that counts
    // as moved.
    bool moved = stack.WasMoved();
    stack.SetRect(rect);
    if (!moved) stack.SetState(stack.GetState() & ~uint32_t(kRyStackStateMoved));
}

} // namespace

// Can change the stack: when the handle no longer leads to an object, it is released and cleared,
// so later calls see no owner.
RyStack *RyStack::GetOwnerStack()
{
    RyObject *owner = RyObjectHandle::Get(m_owner_stack);
    if (owner == nullptr && m_owner_stack != nullptr)
    {
        RyObjectHandle::Release(m_owner_stack);
        m_owner_stack = nullptr;
    }
    return static_cast<RyStack *>(owner);
}

void RyStack::SetOwnerStack(RyStack *owner)
{
    // A null owner skips this shortcut, because Get also gives null for a handle whose object is
    // gone, and comparing the two would leave that stale handle in place.
    if (owner != nullptr && RyObjectHandle::Get(m_owner_stack) == owner) return;
    RyObjectHandle::AssignFromObject(m_owner_stack, owner);
}

void RyStack::PlaceWindow(const RyRectangle &reference, RyStackWindowMode mode, uint32_t position)
{
    // These modes are centred here because RyPlaceStackWindow would return their rectangle
    // unchanged.
    if (mode == kRyStackModeModal || mode == kRyStackModeSheet || mode == kRyStackModeCentred)
    {
        const RyRectangle &rect = GetRect();
        RyRectangle centred = {Clip(CentreX(reference, rect.width)),
                               Clip(CentreY(reference, rect.height)), rect.width, rect.height};
        PlaceRect(*this, centred);
        return;
    }
    // The centre picks the display, so a reference that straddles two displays uses the one
    // holding its middle.
    int32_t centre_x = int32_t(reference.x) + reference.width / 2;
    int32_t centre_y = int32_t(reference.y) + reference.height / 2;
    bool option_drops_down = RyLookAndFeel == kRyLookWindows95;
    RyWindowPlacement place = {reference,         WorkAreaAt(centre_x, centre_y),
                               MouseOnScreen(),   m_menu_item_offset,
                               option_drops_down, GetOwnerStack() != nullptr};
    PlaceRect(*this, RyPlaceStackWindow(GetRect(), mode, position, place));
}

// Starts from the stack's current rectangle, so it has to run after PlaceWindow has put the menu
// in position.
void RyStack::FitMenuWindow(const RyRectangle &reference, RyStackWindowMode mode)
{
    if (!RyStackModeFitsAsMenu(mode, RyLookAndFeel == kRyLookWindows95)) return;
    const RyRectangle &rect = GetRect();
    // A button's menu remembers its full height, which the close gives back.
    if (IsMenu() && m_menu_height == 0) m_menu_height = rect.height;
    // The display is chosen by the menu's own centre, whereas PlaceWindow uses the reference's.
    RyRectangle area =
        WorkAreaAt(int32_t(rect.x) + rect.width / 2, int32_t(rect.y) + rect.height / 2);
    PlaceRect(*this, RyFitMenuWindow(rect, mode, reference, area));
    // Both limits follow the fitted height, so they agree with a menu that was shortened.
    if (IsMenu()) m_min_height = m_max_height = GetRect().height;
}

// Undoes the shortening made by FitMenuWindow. A zero m_menu_height means none was recorded. The
// value is not cleared here, so a later fit keeps the height first recorded.
void RyStack::RestoreMenuHeight()
{
    if (!IsMenu() || m_menu_height == 0 || GetRect().height == m_menu_height) return;
    RyRectangle rect = GetRect();
    rect.height = m_menu_height;
    // The limits were pinned to the shortened height, so they are raised before the taller
    // rectangle is set.
    m_min_height = m_max_height = m_menu_height;
    PlaceRect(*this, rect);
}

void RyStack::FitToScreen(RyStackWindowMode mode)
{
    // A page laid out for printing keeps its place, and so does a window someone moved.
    if (GetFormatForPrinting() || WasMoved()) return;
    // A stack whose decorations were never set counts as titled; otherwise its title bit decides.
    bool titled =
        (GetFlags() & kRyStackFlagDecorationsSet) == 0 || (m_decorations & kRyDecorationTitle) != 0;
    RyRectangle fitted = GetRect();
    RyScreenContextGet().ConstrainWindowRect(fitted, titled, mode);
    const RyRectangle &rect = GetRect();
    // An unchanged rectangle is not set again, which spares a needless SetRect.
    if (fitted.x != rect.x || fitted.y != rect.y || fitted.width != rect.width ||
        fitted.height != rect.height)
        PlaceRect(*this, fitted);
}
