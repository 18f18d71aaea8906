// A menu stack taller than its window scrolls its items under two 16-pixel bars with arrows: the
// top one while items are scrolled away above, the bottom one while items remain below. The
// mouse resting on a bar, or past the window's edge beyond it, scrolls an item at a time by the
// "internal" timer, slowly on the bar and fast beyond it; keyboard moves keep the focused item
// in view.
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/native_theme.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/drawing/context.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr int32_t kBar = 16;
constexpr uint32_t kThemeKindMenus = 6;
// The milliseconds between items, on a bar and beyond it.
constexpr double kSlowScroll = 50, kFastScroll = 20;

// The slow and fast states of one direction scroll by the same step and differ only in the delay
// before the next tick.
enum : uint8_t
{
    kScrollIdle = 0,
    kScrollUpSlow = 3,
    kScrollDownSlow = 4,
    kScrollUpFast = 5,
    kScrollDownFast = 6,
};

// Null when the name cannot be made, with the error already cleared, so callers must test the
// result before using it.
RyOwned<RyName> InternalName()
{
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars("internal", 8, name.out())) RyErrorReset();
    return name;
}

} // namespace

// A menu height of 0 counts as not scrolled. Otherwise content of another height than the window,
// or a leftover offset, is enough.
bool RyStack::IsMenuScrolled() const
{
    return IsMenu() && m_menu_height != 0 &&
           (m_menu_height != GetRect().height || m_menu_scroll != 0);
}

// Moves the controls and m_menu_scroll by the same delta so that they stay in step. The offset is
// 0 at the top of the menu and negative once items have gone up. Nothing is clamped here: callers
// must pass a delta that keeps the offset in range.
void RyStack::ScrollMenu(int16_t delta, bool redraw)
{
    for (RyControl *control = m_controls; control != nullptr;)
    {
        RyRectangle rect = control->GetRect();
        rect.y = int16_t(rect.y + delta);
        control->SetRect(rect);
        control = static_cast<RyControl *>(control->Next());
        // The control list is circular, so coming back to the first control ends the walk.
        if (control == m_controls) break;
    }
    m_menu_scroll = int16_t(m_menu_scroll + delta);
    if (redraw) DirtyAll();
}

void RyStack::EnsureMenuItemVisible()
{
    RyControl *focused = m_current_card != nullptr ? m_current_card->GetFocusedControl() : nullptr;
    if (focused == nullptr) return;
    int32_t y = focused->GetRect().y, item = focused->GetRect().height;
    int32_t height = GetRect().height;
    int32_t scroll = m_menu_scroll, content = m_menu_height;
    // Its bottom 16 pixels above the window's, but never past the end of the content.
    if (scroll + content > height && y + item > height - kBar)
    {
        // Both distances are negative and the one nearer 0 wins. With a window of 200, content of
        // 300, no scroll and a 20-pixel item at 190, to_end is -100 and to_item is -26, so the
        // item moves to 164 and ends at 184, just above the bottom bar.
        int32_t to_end = height - scroll - content, to_item = height - y - item - kBar;
        ScrollMenu(int16_t(to_end > to_item ? to_end : to_item), true);
    }
    // Read again because the step above may have changed it.
    scroll = m_menu_scroll;
    if (scroll < 0 && y < kBar)
    {
        // The smaller distance wins, so the offset never passes 0: at scroll -60 an item at -4
        // moves down by 20 to 16, right under the top bar.
        int32_t to_start = -scroll, to_item = kBar - y;
        ScrollMenu(int16_t(to_start < to_item ? to_start : to_item), true);
    }
}

// Cuts the bars out of x_dirty, leaving the caller the part where items are to be drawn. With a
// null context nothing is painted, but x_dirty is still cut for the bars.
void RyStack::DrawMenuFrame(RyContext *context, RyRectangle &x_dirty)
{
    int32_t width = GetRect().width, height = GetRect().height;
    // A theme that draws menus its own way frames them itself.
    bool themed = RyActiveThemeKind() == kThemeKindMenus;
    if (context != nullptr && !themed)
    {
        if (m_current_card != nullptr)
            Draw3DBorder(*context, m_current_card->GetRect(), 1, GetBorderWidth());
        x_dirty = RyRectangleIntersect(x_dirty, {2, 2, uint16_t(width - 2), uint16_t(height - 2)});
    }
    auto bar = [&](bool top)
    {
        if (context == nullptr) return;
        RyRectangle inner =
            themed ? RyRectangle{1, int16_t(top ? 1 : height - 15), uint16_t(width - 2), 14}
                   : RyRectangle{2, int16_t(top ? 2 : height - kBar), uint16_t(width - 4), 14};
        // When the theme does not paint the background, the bar is filled with the stack's back
        // colour instead.
        if (!DrawThemedMenuBackground(*context, inner))
        {
            SetDrawingColor(*context, kRyColorBack, false, true, false);
            context->FillRect(inner, false);
        }
        context->SetForeground(context->GetBlack());
        // The tip lies 4 pixels from the window's edge and the base 9, so the top arrow points up
        // and the bottom one down.
        int32_t mid = width / 2, tip = top ? 4 : height - 4, base = top ? 9 : height - 9;
        RyPoint points[3] = {{int16_t(mid), int16_t(tip)},
                             {int16_t(mid + 5), int16_t(base)},
                             {int16_t(mid - 5), int16_t(base)}};
        context->FillPolygon(points, 3);
    };
    if (m_menu_scroll < 0 && x_dirty.y < kBar)
    {
        if (x_dirty.y + int32_t(x_dirty.height) <= kBar)
            x_dirty.height = 0;
        else
        {
            // The height must be worked out before y is overwritten: a dirty rectangle at 0 of
            // height 100 becomes one at 16 of height 84.
            x_dirty.height = uint16_t(x_dirty.y + x_dirty.height - kBar);
            x_dirty.y = kBar;
            bar(true);
        }
    }
    // The sum is where the content ends in the window. The height test skips a rectangle already
    // emptied by the top bar.
    if (m_menu_scroll + int32_t(m_menu_height) > height &&
        x_dirty.y + int32_t(x_dirty.height) > height - kBar && x_dirty.height != 0)
    {
        if (x_dirty.y > height - kBar)
            x_dirty.height = 0;
        else
        {
            x_dirty.height = uint16_t(height - kBar - x_dirty.y);
            bar(false);
        }
    }
}

// False tells the caller to paint the background itself. Once the graphics context is locked it is
// unlocked whether or not the theme drew.
bool RyStack::DrawThemedMenuBackground(RyContext &context, const RyRectangle &rect)
{
    if (RyThemeEmulatedLook == 0) return false;
    RyGContext *graphics = nullptr;
    if (!context.LockGraphicsContext(graphics)) return false;
    RyWidgetInfo info = {kRyWidgetMenu, 0, 0, 0, kRyWidgetDataNone, nullptr, this};
    bool drawn = RyNativeThemeGet().DrawWidgetInRect(graphics, info, rect);
    context.UnlockGraphicsContext(graphics);
    return drawn;
}

// True while the pointer is in a zone that scrolls. A point right of the window and over no item
// returns false and leaves the scroll state as it is.
bool RyStack::MenuAutoscroll(int16_t x, int16_t y)
{
    RyObject *under = m_current_card != nullptr ? m_current_card->GetControlAtPoint(x, y) : nullptr;
    bool over_item = under != nullptr && under != m_current_card &&
                     (under->GetState() & kRyControlStateHScrollbarMouse) == 0;
    if (!(x < int32_t(GetRect().width) || over_item)) return false;
    uint8_t previous = m_menu_scroll_state;
    int32_t height = GetRect().height;
    // With a window of 200 and items left below, y of 190 scrolls down slowly, 200 is still slow
    // and 201 is fast.
    if (m_menu_scroll < 0 && y < 8)
        m_menu_scroll_state = y < 0 ? kScrollUpFast : kScrollUpSlow;
    else if (m_menu_height + m_menu_scroll > height && y > height - kBar)
        m_menu_scroll_state = y > height ? kScrollDownFast : kScrollDownSlow;
    else
    {
        if (m_menu_scroll_state != kScrollIdle)
        {
            m_menu_scroll_state = kScrollIdle;
            RyOwned<RyName> internal = InternalName();
            // Drops the queued tick along with the state, so a later return to a bar starts afresh
            // with one timer.
            if (internal != nullptr) RyScreenContextGet().CancelMessages(GetHandle(), internal);
        }
        return false;
    }
    // Only a start from idle ticks at once. When a scroll is already running, its queued tick
    // picks up the new state, so moving off the bar changes the speed without starting a second
    // chain.
    if (previous == kScrollIdle) MenuScrollTick();
    return true;
}

// Scrolls by the height of the first control, then queues the next tick unless an end was reached.
void RyStack::MenuScrollTick()
{
    RyControl *first = m_controls;
    int32_t step = first != nullptr ? first->GetRect().height : 0;
    int32_t height = GetRect().height;
    switch (m_menu_scroll_state)
    {
    case kScrollUpSlow:
    case kScrollUpFast:
        // Less than a step is left, so only the rest is scrolled: from -30 with a step of 20 the
        // offset goes to -10, then to 0 and idle.
        if (-int32_t(m_menu_scroll) < step)
        {
            ScrollMenu(int16_t(-m_menu_scroll), true);
            m_menu_scroll_state = kScrollIdle;
        }
        else
            ScrollMenu(int16_t(step), true);
        break;
    case kScrollDownSlow:
    case kScrollDownFast:
        // A full step would lift the content's end above the window's bottom. With a window of
        // 200, content of 300, offset -90 and a step of 20, the end would come to 190, so the menu
        // moves by -10 and ends flush.
        if (m_menu_height + m_menu_scroll - step < height)
        {
            ScrollMenu(int16_t(height - m_menu_scroll - m_menu_height), true);
            m_menu_scroll_state = kScrollIdle;
        }
        else
            ScrollMenu(int16_t(-step), true);
        break;
    default:
        return;
    }
    if (m_menu_scroll_state == kScrollIdle) return;
    bool fast = m_menu_scroll_state == kScrollUpFast || m_menu_scroll_state == kScrollDownFast;
    RyOwned<RyName> internal = InternalName();
    if (internal == nullptr ||
        !RyScreenContextGet().DelayMessage(GetHandle(), internal, fast ? kFastScroll : kSlowScroll))
        RyErrorReset();
}
