// The group's geometry: its rectangle follows the visible children widened by the margins
// unless it is locked, in which case it keeps its rectangle and scrolls the children under its
// scrollbars instead. Moving a group carries the children along; only the scroll offsets and
// the scrollbars see a move of the top-left corner alone.
#include "objects/appearance/geometry.h"
#include "foundation/values/error.h"
#include "stack/group/group.h"

#include "stack/card/card.h"
#include "stack/control/scrollbar_control.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

void DefaultFontMetrics(RyObject &object, int32_t &r_ascent, int32_t &r_descent)
{
    // Until fonts are measured, a font of size s rises three quarters of s.
    RyNameRef name;
    uint16_t size, style;
    object.GetEffectiveFontAttrs(name, size, style);
    // Rounds the rise up and gives the rest to the descent, so the two add up to the size: 14
    // gives (42 + 3) / 4 = 11 and 3.
    r_ascent = (int32_t(size) * 3 + 3) / 4;
    r_descent = int32_t(size) - r_ascent;
}

// An empty rectangle is not ignored, as its origin still pulls the result towards it.
// ComputeChildBounds therefore replaces its start value with the first child instead of joining
// the two.
RyRectangle Union(const RyRectangle &a, const RyRectangle &b)
{
    int32_t left = a.x < b.x ? a.x : b.x;
    int32_t top = a.y < b.y ? a.y : b.y;
    int32_t right = a.x + a.width > b.x + b.width ? a.x + a.width : b.x + b.width;
    int32_t bottom = a.y + a.height > b.y + b.height ? a.y + a.height : b.y + b.height;
    return {int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)};
}

// A negative amount grows the rectangle, which is how ComputeChildBounds adds the border. The size
// stops at 0, so a width of 5 inset by 3 gives 0 rather than wrapping to 65535; the origin moves
// by the full amount even then.
RyRectangle Inset(const RyRectangle &rect, int32_t amount)
{
    int32_t width = int32_t(rect.width) - 2 * amount;
    int32_t height = int32_t(rect.height) - 2 * amount;
    return {int16_t(rect.x + amount), int16_t(rect.y + amount), uint16_t(width > 0 ? width : 0),
            uint16_t(height > 0 ? height : 0)};
}

bool SameRect(const RyRectangle &a, const RyRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Stops at 0, since an unsigned 16-bit extent would wrap: 10 less 20 gives 0, not 65526.
uint16_t Shrink(uint16_t extent, int32_t by)
{
    return uint16_t(int32_t(extent) > by ? int32_t(extent) - by : 0);
}

RyControl *NextChild(RyControl *control)
{
    return static_cast<RyControl *>(control->Next());
}

} // namespace

// Label metrics are fetched through this pointer, so another measuring function can be put in its
// place; until then the estimate above answers.
void (*RyControlFontMetrics)(RyObject &object, int32_t &r_ascent,
                             int32_t &r_descent) = DefaultFontMetrics;

// The flag alone is not enough, because MakeScrollbar may answer null and leave a flag set with no
// scrollbar behind it.
bool RyGroup::HasScrollbarShown() const
{
    return ((GetFlags() & kRyGroupFlagHScrollbar) != 0 && m_h_scrollbar != nullptr) ||
           ((GetFlags() & kRyGroupFlagVScrollbar) != 0 && m_v_scrollbar != nullptr);
}

// Both values are 0 while the name is hidden, so callers add or subtract them without testing the
// flag themselves.
void RyGroup::LabelMetrics(int32_t &r_ascent, int32_t &r_descent)
{
    r_ascent = r_descent = 0;
    if ((GetFlags() & kRyGroupFlagShowName) != 0) RyControlFontMetrics(*this, r_ascent, r_descent);
}

void RyGroup::RedrawArea(const RyRectangle &rect)
{
    // A closed group has nothing on the screen, and m_quiet silences the intermediate steps of
    // SetRect, which redraws once at its end.
    if (GetOpenCount() == 0 || m_quiet) return;
    RyStack *stack = GetControlStack();
    if (stack != nullptr) stack->DirtyRect(rect);
}

// Scroll compares this rectangle before and after a move. Without the opaque flag it is the
// content alone and moves along fully; with the flag the group's own rectangle is joined in, and
// that one stays put while the content scrolls.
RyRectangle RyGroup::GetScrollingLayerRect() const
{
    if ((GetFlags() & kRyObjectFlagOpaque) == 0) return m_content;
    return RyRectangleUnion(m_content, GetRect());
}

// Shifts the children and m_content together, so the content rectangle keeps matching them without
// being computed again. The scroll offsets are left to the caller.
void RyGroup::MoveChildren(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0) return;
    if (RyControl *child = m_controls) do
        {
            RyRectangle rect = child->GetRect();
            rect.x = int16_t(rect.x + dx);
            rect.y = int16_t(rect.y + dy);
            child->SetRect(rect);
            child = NextChild(child);
        } while (child != m_controls);
    m_content.x = int16_t(m_content.x + dx);
    m_content.y = int16_t(m_content.y + dy);
}

RyRectangle RyGroup::ComputeChildBounds()
{
    const RyRectangle &rect = GetRect();
    const int16_t(&margins)[4] = GetMargins();
    // The margins are in the order left, right, top, bottom. With no visible child the result is a
    // rectangle at the group's own corner, as large as the margins: the left and top ones added
    // here are taken off again below.
    RyRectangle bounds = {int16_t(rect.x + margins[0]), int16_t(rect.y + margins[2]), 0, 0};
    if (RyControl *child = m_controls) do
        {
            // A width of 0 stands for no child taken yet, so the first visible child replaces the
            // start value. Hidden children do not widen the group.
            if ((child->GetFlags() & kRyObjectFlagVisible) != 0)
                bounds = bounds.width == 0 ? child->GetRect() : Union(bounds, child->GetRect());
            child = NextChild(child);
        } while (child != m_controls);
    // With margins of 4, a single child at 10,20 of size 30 by 40 gives 6,16 of size 38 by 48; a
    // border of 2 then makes it 4,14 of size 42 by 52.
    bounds.x = int16_t(bounds.x - margins[0]);
    bounds.width = uint16_t(bounds.width + margins[0] + margins[1]);
    bounds.y = int16_t(bounds.y - margins[2]);
    bounds.height = uint16_t(bounds.height + margins[2] + margins[3]);
    if ((GetFlags() & kRyObjectFlagShowBorder) != 0) bounds = Inset(bounds, -GetBorderWidth());
    return bounds;
}

// What is left for the content after the label's ascent, the scrollbars and the border are taken
// off. Scroll uses its size as the limit for the offsets, so a change here changes how far a group
// scrolls.
RyRectangle RyGroup::GetViewportRect()
{
    RyRectangle rect = GetRect();
    int32_t ascent, descent;
    LabelMetrics(ascent, descent);
    rect.y = int16_t(rect.y + ascent);
    rect.height = Shrink(rect.height, ascent);
    if ((GetFlags() & kRyGroupFlagHScrollbar) != 0)
        rect.height = Shrink(rect.height, m_scrollbar_width);
    if ((GetFlags() & kRyGroupFlagVScrollbar) != 0)
        rect.width = Shrink(rect.width, m_scrollbar_width);
    if ((GetFlags() & kRyObjectFlagShowBorder) != 0) rect = Inset(rect, GetBorderWidth());
    return rect;
}

// A rectangle given here becomes the content and the flag keeps ComputeRect from replacing it.
// Null clears the flag, and the content is computed from the children again.
void RyGroup::SetBoundingRect(const RyRectangle *rect)
{
    SetFlag(rect != nullptr, kRyGroupFlagBoundingRect);
    if (rect != nullptr) m_content = *rect;
    (void)ComputeRect(false);
}

void RyGroup::SetMargin(uint32_t which, int16_t margin)
{
    if (which >= 4) return;
    RyControl::SetMargin(which, margin);
    // The flag records whether at least one of the four margins differs from the default, so it
    // goes off again when the last one is set back.
    bool all_default = true;
    for (int16_t value : GetMargins())
        all_default = all_default && value == int16_t(RyDefaultMargin);
    SetFlag(!all_default, kRyGroupFlagMargins);
    (void)ComputeRect(false);
}

// Answers whether the group's rectangle changed, in which case the old and new areas have been
// taken care of. On false, callers such as MoveControl redraw the child's area themselves. A
// change is passed up through the owning groups, since their rectangles may follow this one.
bool RyGroup::ComputeRect(bool recenter)
{
    RyRectangle old_rect = GetRect();
    RyRectangle old_content = m_content;
    uint32_t flags = GetFlags();
    if ((flags & kRyGroupFlagBoundingRect) == 0) m_content = ComputeChildBounds();
    if ((flags & kRyGroupFlagLockLocation) == 0 && (m_group_flags & kRyGroupClipsToRect) == 0)
    {
        RyRectangle rect = m_content;
        if ((flags & kRyGroupFlagShowName) != 0)
        {
            int32_t ascent, descent;
            LabelMetrics(ascent, descent);
            // The label takes the place of the top border. With an ascent of 11, a descent of 3
            // and a border of 2, the top moves up by 12 and the height grows by 12.
            int32_t grow = ascent + descent - GetBorderWidth();
            rect.y = int16_t(rect.y - grow);
            rect.height = uint16_t(rect.height + grow);
        }
        if ((flags & kRyGroupFlagHScrollbar) != 0)
            rect.height = uint16_t(rect.height + m_scrollbar_width);
        if ((flags & kRyGroupFlagVScrollbar) != 0)
            rect.width = uint16_t(rect.width + m_scrollbar_width);
        // Sets the bare rectangle. The group's own SetRect would move the children along, and they
        // are what this rectangle was computed from.
        RyObject::SetRect(rect);
        // A rectangle that follows its children shows the whole content, so there is nothing left
        // to scroll.
        m_h_scroll = m_v_scroll = 0;
        LayoutScrollbars();
    }
    else
    {
        AlignContentToOrigin();
        if (recenter && (flags & kRyGroupFlagBoundingRect) != 0)
        {
            RyRectangle view = GetViewportRect();
            // Scrolls by half the distance the mouse lies outside the viewport: with the left edge
            // at 100 and the mouse at 80, the delta is -20 >> 1 = -10. Scroll keeps the result
            // within its limits.
            int32_t x = GetLastMouseX(), y = GetLastMouseY();
            if (x < view.x)
                (void)ScrollHorizontally((x - view.x) >> 1, false);
            else if (x > view.x + view.width)
                (void)ScrollHorizontally((x - (view.x + view.width)) >> 1, false);
            if (y < view.y)
                (void)ScrollVertically((y - view.y) >> 1, false);
            else if (y > view.y + view.height)
                (void)ScrollVertically((y - (view.y + view.height)) >> 1, false);
        }
        UpdateScrollbars(false);
    }
    NativeViewClipChanged();
    if (SameRect(old_rect, GetRect()))
    {
        // The rectangle is the same but the content is not, so the scrollbars show another range
        // and have to be drawn again.
        if (HasScrollbarShown() && !SameRect(old_content, m_content)) RedrawArea(GetRect());
        return false;
    }
    // The dragging bit is set just for the call into the owner, which receives it as its recenter
    // argument. The whole state word is put back afterwards.
    uint32_t old_state = GetState();
    if (recenter) ChangeState(true, kRyControlStateDraggingSelection);
    bool answer = false;
    RyGroup *owner = RyObjectAsGroup(GetOwner());
    if (owner != nullptr && (owner->GetGroupFlags() & kRyGroupLockUpdates) == 0)
        answer = owner->ComputeRect(
            HasState(kRyControlStateDraggingSelection | kRyControlStateResizing));
    // Reached when no group owns this one, when the owner's updates are locked, or when the
    // owner's rectangle stayed the same. Nothing above has then redrawn the area, so it is done
    // here.
    if (!answer)
    {
        RedrawArea(Union(old_rect, GetRect()));
        answer = true;
    }
    SetState(old_state);
    return answer;
}

// Closes a gap at the left or top. With the group at x 100, content at 110 moves back by 10;
// content at 90 is scrolled by 10 and stays. A fixed bounding rectangle is left where it was set.
void RyGroup::AlignContentToOrigin()
{
    if (!HasScrollbarShown() || (GetFlags() & kRyGroupFlagBoundingRect) != 0) return;
    int32_t dx = m_content.x > GetRect().x ? m_content.x - GetRect().x : 0;
    int32_t dy = m_content.y > GetRect().y ? m_content.y - GetRect().y : 0;
    MoveChildren(-dx, -dy);
}

// Without children the rectangle is simply set. When the right or bottom edge moves and no resize
// is under way, the children are carried along by the move of the corner. Otherwise they stay
// where they are, and the scroll offsets follow from the new rectangle when the scrollbars are
// laid out.
void RyGroup::SetRect(const RyRectangle &rect)
{
    RyRectangle old = GetRect();
    bool size_changed = rect.width != old.width || rect.height != old.height;
    if (m_controls == nullptr)
    {
        RyObject::SetRect(rect);
        LayoutScrollbars();
    }
    else if (!HasState(kRyControlStateResizing) && (rect.x + rect.width != old.x + old.width ||
                                                    rect.y + rect.height != old.y + old.height))
    {
        // The children come along; the intermediate scrolls stay silent.
        bool quiet = m_quiet;
        m_quiet = true;
        // Copied first, because the next two calls bring the members to 0. The children are moved
        // from their unscrolled places and then scrolled back, and Scroll cuts the old offsets
        // down if the new viewport allows less.
        int32_t h = m_h_scroll, v = m_v_scroll;
        (void)ScrollHorizontally(-h, false);
        (void)ScrollVertically(-v, false);
        RyObject::SetRect(rect);
        MoveChildren(rect.x - old.x, rect.y - old.y);
        LayoutScrollbars();
        (void)ScrollHorizontally(h, false);
        (void)ScrollVertically(v, false);
        UpdateScrollbars(false);
        // Puts the former value back rather than false, so that a caller's own silence would last
        // beyond this call.
        m_quiet = quiet;
    }
    else
    {
        if (HasScrollbarShown())
        {
            m_h_scroll += old.x - rect.x;
            m_v_scroll += old.y - rect.y;
        }
        RyObject::SetRect(rect);
        LayoutScrollbars();
        AlignContentToOrigin();
    }
    if (!m_quiet) NativeViewClipChanged();
    RedrawArea(Union(old, GetRect()));
    if (size_changed && !HasState(kRyGroupStateResizeMessage) && !m_quiet)
    {
        // The bit marks the message as under way, so a handler that resizes the group again does
        // not cause a second resizeControl inside the first.
        ChangeState(true, kRyGroupStateResizeMessage);
        RyOwned<RyName> name;
        if (RyNameCreateWithNativeChars("resizeControl", 13, name.out()))
            (void)ConditionalMessage(kRyScriptFlagResizeControl, name);
        else
            RyErrorReset();
        ChangeState(false, kRyGroupStateResizeMessage);
    }
}

RyExecStatus RyGroup::ScrollHorizontally(int32_t delta, bool redraw)
{
    return Scroll(true, delta, redraw);
}

RyExecStatus RyGroup::ScrollVertically(int32_t delta, bool redraw)
{
    return Scroll(false, delta, redraw);
}

// Both directions end here. The wanted offset is limited, the children move by the change that
// remains, and an open group that is not quiet is then told the new offset through scrollbarDrag.
// The answer is the status of that message.
RyExecStatus RyGroup::Scroll(bool horizontal, int32_t delta, bool redraw)
{
    int32_t &offset = horizontal ? m_h_scroll : m_v_scroll;
    int32_t old = offset;
    offset += delta;
    uint32_t flags = GetFlags();
    bool shown = (flags & (horizontal ? kRyGroupFlagHScrollbar : kRyGroupFlagVScrollbar)) != 0;
    bool unbounded =
        (flags & (horizontal ? kRyGroupFlagUnboundedHScroll : kRyGroupFlagUnboundedVScroll)) != 0;
    if (shown || !unbounded)
    {
        // With a content of 500 and a viewport of 200 the offset ends at 300: from 280, a delta of
        // 50 gives 330 and is cut to 300. Content smaller than the viewport stays at 0. The limits
        // are skipped for an unbounded direction whose scrollbar is hidden.
        RyRectangle view = GetViewportRect();
        int32_t content = horizontal ? m_content.width : m_content.height;
        int32_t extent = horizontal ? view.width : view.height;
        if (offset < 0 || content < extent)
            offset = 0;
        else if (offset > content - extent)
            offset = content - extent;
    }
    if (offset == old) return kRyExecStatusNormal;
    // The content moves within the sprite of a scrolling layer by what it moved less what the
    // layer's rectangle moved with it; its tiles move along rather than being drawn again.
    RyRectangle layer = GetScrollingLayerRect();
    // The children move against the offset: from 280 to 300 they go 20 to the left, a dx of -20.
    int32_t dx = horizontal ? old - offset : 0, dy = horizontal ? 0 : old - offset;
    MoveChildren(dx, dy);
    RyRectangle moved = GetScrollingLayerRect();
    ScrollLayer(dx - (moved.x - layer.x), dy - (moved.y - layer.y));
    if (!m_quiet) NativeViewClipChanged();
    if (GetOpenCount() == 0 || m_quiet) return kRyExecStatusNormal;
    if (redraw) RedrawArea(GetEffectiveRect());
    if (GetOpenCount() == 0) return kRyExecStatusNormal;
    return RyObjectSendWithIntegers(*this, "scrollbarDrag", {offset});
}

RyExecStatus RyGroup::SetHScroll(int32_t offset)
{
    if (GetOpenCount() == 0) return kRyExecStatusNormal;
    // Scroll takes a change, so the wanted position is turned into one. The thumb is set
    // afterwards, when the limits have been applied.
    RyExecStatus status = ScrollHorizontally(offset - m_h_scroll, true);
    UpdateScrollbars(true);
    return status;
}

RyExecStatus RyGroup::SetVScroll(int32_t offset)
{
    if (GetOpenCount() == 0) return kRyExecStatusNormal;
    RyExecStatus status = ScrollVertically(offset - m_v_scroll, true);
    UpdateScrollbars(true);
    return status;
}

// The opposite way of SetHScroll and SetVScroll: the thumbs are already in place and the content
// is scrolled to them, so the scrollbars are not updated here.
void RyGroup::ReadScrollbars()
{
    if ((GetFlags() & kRyGroupFlagHScrollbar) != 0 && m_h_scrollbar != nullptr)
        (void)ScrollHorizontally(int32_t(m_h_scrollbar->GetThumbPos()) - m_h_scroll, true);
    if ((GetFlags() & kRyGroupFlagVScrollbar) != 0 && m_v_scrollbar != nullptr)
        (void)ScrollVertically(int32_t(m_v_scrollbar->GetThumbPos()) - m_v_scroll, true);
}

void RyGroup::SetScrollbarWidth(uint16_t width)
{
    if (width == m_scrollbar_width) return;
    m_scrollbar_width = width;
    LayoutScrollbars();
    RedrawAll();
}

void RyGroup::LayoutScrollbars()
{
    RyRectangle inner = GetRect();
    if ((GetFlags() & kRyObjectFlagShowBorder) != 0) inner = Inset(inner, GetBorderWidth());
    if ((GetFlags() & kRyGroupFlagShowName) != 0)
    {
        int32_t ascent, descent;
        LabelMetrics(ascent, descent);
        // The scrollbars start halfway down the label's height, 7 for an ascent of 11 and a
        // descent of 3.
        int32_t half = (ascent + descent) / 2;
        inner.y = int16_t(inner.y + half);
        inner.height = Shrink(inner.height, half);
    }
    bool h = (GetFlags() & kRyGroupFlagHScrollbar) != 0 && m_h_scrollbar != nullptr;
    bool v = (GetFlags() & kRyGroupFlagVScrollbar) != 0 && m_v_scrollbar != nullptr;
    uint16_t width = m_scrollbar_width;
    if (h)
    {
        RyRectangle bar = {inner.x, int16_t(inner.y + inner.height - width), inner.width, width};
        // With both shown, the two bars share one pixel at the corner. In a width of 200 with bars
        // of 20, the vertical one starts at 180 and the horizontal one is 200 - 19 = 181 wide.
        if (v) bar.width = Shrink(bar.width, width - 1);
        m_h_scrollbar->SetRect(bar);
    }
    if (v)
    {
        RyRectangle bar = {int16_t(inner.x + inner.width - width), inner.y, width, inner.height};
        if (h) bar.height = Shrink(bar.height, width - 1);
        m_v_scrollbar->SetRect(bar);
    }
    UpdateScrollbars(false);
}

// Reads the offsets back from where the content lies relative to the group, so for a shown
// scrollbar position and offset agree even after the children or the rectangle moved. With
// thumb_only the range stays as it was configured.
void RyGroup::UpdateScrollbars(bool thumb_only)
{
    if (!HasScrollbarShown() && m_content.width == 0) return;
    RyRectangle view = GetRect();
    int32_t ascent, descent;
    LabelMetrics(ascent, descent);
    view.y = int16_t(view.y + ascent);
    view.height = Shrink(view.height, ascent);
    bool h = (GetFlags() & kRyGroupFlagHScrollbar) != 0 && m_h_scrollbar != nullptr;
    bool v = (GetFlags() & kRyGroupFlagVScrollbar) != 0 && m_v_scrollbar != nullptr;
    if ((GetFlags() & kRyGroupFlagHScrollbar) != 0)
        view.height = Shrink(view.height, m_scrollbar_width);
    if ((GetFlags() & kRyGroupFlagVScrollbar) != 0)
        view.width = Shrink(view.width, m_scrollbar_width);
    // The step falls back to 8 where the text height is 0.
    double line = GetTextHeight() != 0 ? GetTextHeight() : 8;
    if (h)
    {
        int32_t offset = view.x > m_content.x ? view.x - m_content.x : 0;
        m_h_scroll = offset;
        // From the view's left edge to the content's right one. For a view at 100 of width 200 and
        // a content at 80 of width 500, the offset is 20, far is 480 and the range ends at 500. A
        // shorter content still gets a range ending at offset plus view width.
        int32_t far = m_content.x + m_content.width - view.x;
        if (thumb_only)
            m_h_scrollbar->SetThumbPos(offset);
        else
            m_h_scrollbar->Configure(offset, view.width, line,
                                     offset + (view.width > far ? view.width : far));
    }
    if (v)
    {
        int32_t offset = view.y > m_content.y ? view.y - m_content.y : 0;
        m_v_scroll = offset;
        int32_t far = m_content.y + m_content.height - view.y;
        if (thumb_only)
            m_v_scrollbar->SetThumbPos(offset);
        else
            m_v_scrollbar->Configure(offset, view.height, line,
                                     offset + (view.height > far ? view.height : far));
    }
}

void RyGroup::SetScrollbarShown(bool horizontal, bool shown)
{
    uint32_t bit = horizontal ? kRyGroupFlagHScrollbar : kRyGroupFlagVScrollbar;
    if (!ChangeFlag(shown, bit)) return;
    // A reference to the member itself, so that the assignments below reach it for either
    // direction.
    RyScrollbarControl *&scrollbar = horizontal ? m_h_scrollbar : m_v_scrollbar;
    if (shown && scrollbar == nullptr)
    {
        scrollbar = MakeScrollbar(nullptr);
        if (scrollbar != nullptr && GetOpenCount() > 0) scrollbar->Open();
    }
    else if (!shown && scrollbar != nullptr)
    {
        // The scrollbar may have been opened several times along with the group, so it is closed
        // down to 0 before it is deleted.
        while (scrollbar->GetOpenCount() > 0)
            scrollbar->Close();
        delete scrollbar;
        scrollbar = nullptr;
        if (horizontal)
            (void)ScrollHorizontally(-m_h_scroll, false);
        else
            (void)ScrollVertically(-m_v_scroll, false);
    }
    (void)ComputeRect(false);
    // For a locked group ComputeRect updates the scrollbars without placing them, so a new one
    // gets its rectangle here.
    LayoutScrollbars();
    RedrawArea(GetRect());
}
