// The field's paragraphs laid out at its wrap width while it is open, the text area they draw
// in, and the scrolling of that text by two pixel offsets that the built-in scrollbars follow.
// Scroll limits are worked in 64 bits: a script may put any 32-bit offset. Paragraphs a style
// change left for their next use are counted in the text's measures when the field next draws,
// scrolls or answers its scroll.
#include <algorithm>
#include <new>
#include <utility>

#include "controls/field/field.h"
#include "stack/control/scrollbar_control.h"
#include "stack/core/object_messages.h"
#include "stack/window/engine_view.h"

namespace
{

// The margins hold 2 pixels of the text's left and top inset and 4 of its width and height
// beyond what the text itself takes.
constexpr int64_t kHorizontalSlack = 4;
constexpr int64_t kVerticalSlack = 12;
constexpr int64_t kScrollbarEndSlack = 8;

// Holds an offset within 0..limit - view, and answers 0 when the text fits. With a limit of 500
// and a view of 200, 400 becomes 300 and -5 becomes 0.
int32_t ClampScroll(int64_t offset, int64_t limit, int64_t view)
{
    if (offset < 0 || limit < view) return 0;
    return int32_t(std::min(offset, limit - view));
}

// A content size counts only in 1..65534.
int32_t ContentSize(int64_t size)
{
    // A size out of range becomes 0 and is not cut to the nearest bound: both -3 and 70000 give 0.
    return size >= 1 && size <= 65534 ? int32_t(size) : 0;
}

} // namespace

// Order matters here. The old scroll is filed under m_shown_text before either is replaced, the
// text is laid out before a kept scroll is clamped, since the limit comes from the measured
// height, and the bars are set again after that.
uint32_t RyField::Open()
{
    uint32_t count = RyFieldControl::Open();
    for (RyScrollbarControl *bar : {m_h_scrollbar, m_v_scrollbar})
        if (bar != nullptr && bar->GetOpenCount() < count) (void)bar->Open();
    // A further open shows a background field on another card, with that card's text: the
    // scroll of the card it leaves is kept.
    if (count > 1) RememberCardScroll();
    m_h_scroll = m_v_scroll = 0;
    if (count == 1) LayoutScrollbars();
    Relayout(false);
    m_shown_text = TextId(0);
    if (const int32_t *kept = m_v_scrollbar != nullptr ? FindCardScroll(m_shown_text) : nullptr)
    {
        // Within what the text allows now.
        m_v_scroll = ClampScroll(*kept, VerticalScrollLimit(), GetScrollArea().height);
        UpdateScrollbars(false);
    }
    return count;
}

uint32_t RyField::Close()
{
    // Both tests come before the base class lowers the count, so the last close can still file the
    // scroll and close the paragraphs.
    if (GetOpenCount() == 1) RememberCardScroll();
    if (GetOpenCount() == 1)
        if (RyParagraph *first = Paragraphs(0))
        {
            RyParagraph *paragraph = first;
            do
            {
                if (paragraph->IsOpen()) paragraph->Close();
                paragraph = paragraph->GetNext();
            } while (paragraph != first);
        }
    uint32_t count = RyFieldControl::Close();
    // Each bar is closed until its count no longer exceeds the field's, so a bar that was opened
    // more often is brought level.
    for (RyScrollbarControl *bar : {m_h_scrollbar, m_v_scrollbar})
        while (bar != nullptr && bar->GetOpenCount() > count)
            (void)bar->Close();
    return count;
}

void RyField::Relayout(bool reflow)
{
    if (GetOpenCount() == 0) return;
    m_layout_count++;
    MeasureShownText(reflow);
    UpdateScrollbars(false);
}

// Measures the whole text of the field in two passes. The first opens and lays out each paragraph
// and gathers the widest width, ascent and descent; the second adds up heights, which depend on
// the line height settled in between. The deferred mark is cleared because everything gets counted
// here.
void RyField::MeasureShownText(bool reflow)
{
    m_layout_deferred = false;
    m_text_width = 0;
    m_max_ascent = 0;
    m_max_descent = 0;
    int64_t height = 0;
    bool fixed = (GetFlags() & kRyFieldFlagFixedLineHeight) != 0;
    if (RyParagraph *first = Paragraphs(0))
    {
        RyParagraph *paragraph = first;
        do
        {
            if (!paragraph->IsOpen()) paragraph->Open(GetOpenFont());
            (void)paragraph->LayoutIfNeeded(reflow, false);
            int32_t width = 0, ascent = 0, descent = 0;
            paragraph->GetLineMetrics(width, ascent, descent);
            // The clamp acts as a running maximum with a ceiling that fits 16 bits: with 300 held,
            // a width of 250 leaves 300 and one of 70000 gives 65535.
            m_text_width =
                uint16_t(std::clamp<int32_t>(paragraph->GetWidth(), m_text_width, 65535));
            m_max_ascent = uint16_t(std::clamp<int32_t>(ascent, m_max_ascent, 65535));
            m_max_descent = uint16_t(std::clamp<int32_t>(descent, m_max_descent, 65535));
            paragraph = paragraph->GetNext();
        } while (paragraph != first);
    }
    // A line height of 0 is what paragraphs are given when the lines are not fixed. With fixed
    // lines the ascent is what the descent leaves: a height of 16 and a descent of 4 give 12, and
    // never less than 0.
    m_line_height = 0;
    if (fixed)
    {
        m_line_height = uint16_t(GetEffectiveTextHeight());
        m_max_ascent = uint16_t(std::max<int32_t>(0, m_line_height - m_max_descent));
    }
    if (RyParagraph *first = Paragraphs(0))
    {
        RyParagraph *paragraph = first;
        do
        {
            height += paragraph->GetHeight(m_line_height);
            paragraph = paragraph->GetNext();
        } while (paragraph != first);
    }
    m_text_height = int32_t(std::min<int64_t>(height, INT32_MAX));
}

// Answers whether the deferred paragraphs altered the text's measures. A closed field just drops
// the mark, because opening it measures everything anyway.
bool RyField::CountDeferredLayout()
{
    if (!m_layout_deferred) return false;
    if (GetOpenCount() == 0)
    {
        m_layout_deferred = false;
        return false;
    }
    int32_t height = m_text_height;
    uint16_t width = m_text_width, ascent = m_max_ascent, descent = m_max_descent;
    MeasureShownText(false);
    return m_text_height != height || m_text_width != width || m_max_ascent != ascent ||
           m_max_descent != descent;
}

// UpdateScrollbars scrolls by 0, and that calls back into this method. The recursion ends at once
// because the measuring has already cleared the deferred mark.
void RyField::SettleDeferredLayout(bool notify)
{
    // Paragraphs that kept their measures leave the rest where the change's redraw found it.
    if (!CountDeferredLayout()) return;
    // Correcting the scroll may move it, and ScrollTo would then send "scrollbarDrag". Without
    // notify the message is held back for this call, and the former setting is put back
    // afterwards.
    bool quiet = std::exchange(m_scroll_quiet, !notify);
    UpdateScrollbars(false);
    m_scroll_quiet = quiet;
    // What follows the paragraphs moved, and the bars changed with the text's measures.
    RedrawAll();
}

// Measures from..to, both included, following the ring. The loop ends at to alone, so to must be
// reachable from from. Pass layout as false to read the measures as they stand, without opening or
// laying out anything.
RyField::TextMeasures RyField::MeasureParagraphs(RyParagraph *from, RyParagraph *to, bool layout)
{
    TextMeasures measures;
    for (RyParagraph *paragraph = from;; paragraph = paragraph->GetNext())
    {
        if (layout)
        {
            if (!paragraph->IsOpen()) paragraph->Open(GetOpenFont());
            (void)paragraph->LayoutIfNeeded(false, false);
        }
        int32_t width = 0, ascent = 0, descent = 0;
        paragraph->GetLineMetrics(width, ascent, descent);
        measures.height += paragraph->GetHeight(m_line_height);
        measures.width = std::max<int32_t>(measures.width, paragraph->GetWidth());
        measures.ascent = std::max(measures.ascent, ascent);
        measures.descent = std::max(measures.descent, descent);
        if (paragraph == to) return measures;
    }
}

// Updates the text's measures from the changed paragraphs alone where that is enough; replaced
// must hold what stood there before. With a text width of 400, swapping a 300 wide paragraph for a
// 350 wide one keeps 400, but swapping a 400 wide one for it needs the full pass. Fixed lines skip
// the ascent test, as their ascent is derived from the line height.
void RyField::RelayoutReplaced(RyParagraph *from, RyParagraph *to, const TextMeasures &replaced)
{
    if (GetOpenCount() == 0) return;
    TextMeasures now = MeasureParagraphs(from, to, true);
    bool fixed = (GetFlags() & kRyFieldFlagFixedLineHeight) != 0;
    // A widest, tallest or deepest paragraph replaced by a smaller one leaves only the whole
    // text to say what the measures are now.
    if ((replaced.width >= m_text_width && now.width < m_text_width) ||
        (!fixed && replaced.ascent >= m_max_ascent && now.ascent < m_max_ascent) ||
        (replaced.descent >= m_max_descent && now.descent < m_max_descent))
    {
        Relayout(false);
        return;
    }
    m_layout_replaced_count++;
    m_text_width = uint16_t(std::clamp<int32_t>(now.width, m_text_width, 65535));
    m_max_descent = uint16_t(std::clamp<int32_t>(now.descent, m_max_descent, 65535));
    if (fixed)
        m_max_ascent = uint16_t(std::max<int32_t>(0, m_line_height - m_max_descent));
    else
        m_max_ascent = uint16_t(std::clamp<int32_t>(now.ascent, m_max_ascent, 65535));
    // The height is corrected by the difference: 500 with 20 replaced by 40 becomes 520.
    m_text_height = int32_t(
        std::clamp<int64_t>(int64_t(m_text_height) + now.height - replaced.height, 0, INT32_MAX));
    UpdateScrollbars(false);
}

void RyField::SetRect(const RyRectangle &rect)
{
    // Read before the base class stores the new rectangle, as the comparison below needs the old
    // width. A change of height alone moves the scrollbars without wrapping the text again.
    uint16_t old_width = GetRect().width;
    RyFieldControl::SetRect(rect);
    LayoutScrollbars();
    if (rect.width != old_width) Relayout(true);
    // A resize with the pointer lays the text out again at its next draw, from the top.
    if (HasState(kRyControlStateResizing)) m_relayout_pending = true;
}

void RyField::RelayoutIfPending()
{
    // Scrollbars follow a field being moved or resized with the pointer.
    if (HasState(kRyControlStateDraggingSelection | kRyControlStateResizing) &&
        (m_h_scrollbar != nullptr || m_v_scrollbar != nullptr))
        LayoutScrollbars();
    if (!m_relayout_pending) return;
    m_relayout_pending = false;
    bool resizing = HasState(kRyControlStateResizing);
    // Goes on for a field being resized, or for a selected one that is scrolled away from its
    // origin. In other cases the pending mark is dropped with no layout.
    if (!resizing && !(HasState(kRyObjectStateSelected) && (m_h_scroll != 0 || m_v_scroll != 0)))
        return;
    m_h_scroll = m_v_scroll = 0;
    Relayout(resizing);
    UpdateScrollbars(false);
}

// The rectangle inside the border, less the scrollbars. A bar takes one pixel less than its own
// size: a width of 200 with a border of 2 and a bar 16 wide leaves 200 - 4 - 15 = 181. A bar is
// ignored when m_scrollbar_width does not fit the space.
RyRectangle RyField::GetTextArea() const
{
    const RyRectangle &rect = GetRect();
    int32_t border = GetBorderWidth();
    int64_t width = std::max<int64_t>(0, int64_t(rect.width) - 2 * border);
    int64_t height = std::max<int64_t>(0, int64_t(rect.height) - 2 * border);
    if (m_h_scrollbar != nullptr && m_scrollbar_width < height)
        height -= m_h_scrollbar->GetRect().height - 1;
    if (m_v_scrollbar != nullptr && m_scrollbar_width < width)
        width -= m_v_scrollbar->GetRect().width - 1;
    return {int16_t(rect.x + border), int16_t(rect.y + border),
            uint16_t(std::max<int64_t>(0, width)), uint16_t(std::max<int64_t>(0, height))};
}

int32_t RyField::GetContentWidth() const
{
    int32_t border = GetBorderWidth();
    int64_t width = GetRect().width;
    // Four pixels are given back when there is a border: a width of 200 stays 200 with a border of
    // 2 and becomes 198 with a border of 3. Unlike in GetTextArea, the scrollbar's full width
    // comes off. Wrapping is based on this size.
    if (border != 0) width += 4 - 2 * border;
    if (m_v_scrollbar != nullptr) width -= m_v_scrollbar->GetRect().width;
    return ContentSize(width);
}

int32_t RyField::GetContentHeight() const
{
    int64_t height = int64_t(GetRect().height) - 2 * GetBorderWidth();
    if (m_h_scrollbar != nullptr) height -= m_h_scrollbar->GetRect().height;
    return ContentSize(height);
}

int32_t RyField::GetParagraphTextWidth() const
{
    int32_t width = GetContentWidth() - GetMargins()[0] - GetMargins()[1];
    // At least one pixel, so margins wider than the field never give a zero or negative wrap
    // width.
    return width > 1 ? width : 1;
}

uint32_t RyField::GetFormattedHeight(uint32_t part_id)
{
    if (part_id == 0 && GetOpenCount() != 0)
    {
        Relayout(false);
        int64_t height = int64_t(m_text_height) + GetMargins()[2] + GetMargins()[3] - 8;
        return uint32_t(std::clamp<int64_t>(height, 0, INT32_MAX));
    }
    uint32_t paragraphs = 0;
    if (RyParagraph *first = Paragraphs(part_id))
    {
        RyParagraph *paragraph = first;
        do
        {
            paragraphs++;
            paragraph = paragraph->GetNext();
        } while (paragraph != first);
    }
    // Without a layout for this text, each paragraph is reckoned as one line: three paragraphs
    // with a text height of 16 give 48. Wrapped lines are not counted, and a part with no
    // paragraphs gives 0.
    return paragraphs * uint32_t(GetEffectiveTextHeight());
}

uint32_t RyField::GetFormattedWidth()
{
    if (GetOpenCount() == 0) return 0;
    Relayout(false);
    int64_t width = int64_t(m_text_width) + GetMargins()[0] + GetMargins()[1] - 4;
    return uint32_t(std::clamp<int64_t>(width, 0, INT32_MAX));
}

// The area scrolling is measured against. Without a border it is a pixel smaller each way. With a
// border of 2 or more and the show-border flag off, it grows 2 pixels on every side except one
// that holds a scrollbar, hence 2 in place of 4.
RyRectangle RyField::GetScrollArea() const
{
    RyRectangle area = GetTextArea();
    int32_t x = area.x, y = area.y, width = area.width, height = area.height;
    uint8_t border = GetBorderWidth();
    if (border == 0)
    {
        width = std::max(0, width - 1);
        height = std::max(0, height - 1);
    }
    else if (border >= 2 && (GetFlags() & kRyObjectFlagShowBorder) == 0)
    {
        x -= 2;
        y -= 2;
        width += m_v_scrollbar != nullptr ? 2 : 4;
        height += m_h_scrollbar != nullptr ? 2 : 4;
    }
    return {int16_t(x), int16_t(y), uint16_t(width), uint16_t(height)};
}

RyExecStatus RyField::ScrollHorizontallyBy(int32_t delta, bool redraw)
{
    SettleDeferredLayout(true);
    int64_t limit = int64_t(GetMargins()[0]) + GetMargins()[1] + m_text_width - kHorizontalSlack;
    // The sum is made in 64 bits, so a large delta cannot wrap round before it is clamped. A delta
    // of 0 is useful too: it pulls the present offset back within the limits.
    int32_t offset = ClampScroll(int64_t(m_h_scroll) + delta, limit, GetScrollArea().width);
    return ScrollTo(m_h_scroll, offset, redraw);
}

int64_t RyField::VerticalScrollLimit() const
{
    return int64_t(m_text_height) + GetMargins()[2] + GetMargins()[3] - kVerticalSlack;
}

RyExecStatus RyField::ScrollVerticallyBy(int32_t delta, bool redraw)
{
    SettleDeferredLayout(true);
    int32_t offset =
        ClampScroll(int64_t(m_v_scroll) + delta, VerticalScrollLimit(), GetScrollArea().height);
    return ScrollTo(m_v_scroll, offset, redraw);
}

// Stores into whichever of the two offsets it was given. The new value is in place before the
// message goes out, so a handler that asks for the scroll sees it. An unchanged offset sends
// nothing, and neither does a closed field.
RyExecStatus RyField::ScrollTo(int32_t &x_scroll, int32_t offset, bool redraw)
{
    if (offset == x_scroll) return kRyExecStatusNormal;
    x_scroll = offset;
    if (GetOpenCount() == 0) return kRyExecStatusNormal;
    if (redraw) RedrawRect(GetTextArea());
    if (m_scroll_quiet) return kRyExecStatusNormal;
    return RyObjectSendWithIntegers(*this, "scrollbarDrag", {offset});
}

RyExecStatus RyField::SetVScroll(int32_t offset)
{
    if (GetOpenCount() == 0) return kRyExecStatusNormal;
    // Settling comes before the difference is taken, because it may itself change m_v_scroll. The
    // difference is clamped since an extreme offset less the present scroll can leave the 32-bit
    // range.
    SettleDeferredLayout(true);
    RyExecStatus status = ScrollVerticallyBy(
        int32_t(std::clamp<int64_t>(int64_t(offset) - m_v_scroll, INT32_MIN, INT32_MAX)), true);
    UpdateScrollbars(true);
    return status;
}

RyExecStatus RyField::SetHScroll(int32_t offset)
{
    if (GetOpenCount() == 0) return kRyExecStatusNormal;
    SettleDeferredLayout(true);
    RyExecStatus status = ScrollHorizontallyBy(
        int32_t(std::clamp<int64_t>(int64_t(offset) - m_h_scroll, INT32_MIN, INT32_MAX)), true);
    UpdateScrollbars(true);
    return status;
}

// The opposite direction to UpdateScrollbars: the thumb's position becomes the text's offset,
// passed as a difference so that the usual limits and message apply.
void RyField::ReadScrollbars()
{
    if (m_h_scrollbar != nullptr)
        (void)ScrollHorizontallyBy(int32_t(m_h_scrollbar->GetThumbPos()) - m_h_scroll, true);
    if (m_v_scrollbar != nullptr)
        (void)ScrollVerticallyBy(int32_t(m_v_scrollbar->GetThumbPos()) - m_v_scroll, true);
}

void RyField::UpdateScrollbars(bool move_only)
{
    auto update = [move_only](RyScrollbarControl *bar, int64_t end, int64_t view, int32_t scroll,
                              bool reset_when_equal, int32_t step)
    {
        end = std::max<int64_t>(0, end);
        double thumb = scroll, line = step;
        // Text that fits gets a bar with view equal to end and with thumb and step at 0: an end of
        // 300 in a view of 400 is set as 300 of 300. Only the vertical bar is treated this way
        // when the two are exactly equal.
        if (view > end || (reset_when_equal && view == end))
        {
            view = end;
            thumb = 0;
            line = 0;
        }
        if (move_only)
        {
            bar->SetThumbPos(thumb);
            return;
        }
        bar->Configure(thumb, double(view), line, double(end));
    };
    int32_t step = GetEffectiveTextHeight();
    RyRectangle area = GetScrollArea();
    if (m_h_scrollbar != nullptr)
    {
        (void)ScrollHorizontallyBy(0, true);
        update(m_h_scrollbar,
               int64_t(GetMargins()[0]) + GetMargins()[1] + m_text_width - kScrollbarEndSlack,
               area.width, m_h_scroll, false, step);
    }
    // The scroll by 0 clamps the offset to the present measures first, so the thumb is never set
    // from an offset the text no longer allows.
    if (m_v_scrollbar != nullptr)
    {
        (void)ScrollVerticallyBy(0, true);
        update(m_v_scrollbar,
               int64_t(m_text_height) + GetMargins()[2] + GetMargins()[3] - kVerticalSlack,
               area.height, m_v_scroll, true, step);
    }
}

void RyField::RememberCardScroll()
{
    if (m_v_scrollbar == nullptr) return;
    for (CardScroll *entry = m_card_scrolls.get(); entry != nullptr; entry = entry->next.get())
        if (entry->card_id == m_shown_text)
        {
            entry->scroll = m_v_scroll;
            return;
        }
    // A scroll of 0 needs no new entry, since a card that is not found opens at the top. An entry
    // that already exists was set to 0 above, so an older position does not come back.
    if (m_v_scroll == 0) return;
    // Without memory the card is shown from the top next time.
    auto *entry = new (std::nothrow) CardScroll{m_shown_text, m_v_scroll, nullptr};
    if (entry == nullptr) return;
    // The old list is moved under the new entry before reset. By then the head is empty, so reset
    // deletes nothing.
    entry->next = std::move(m_card_scrolls);
    m_card_scrolls.reset(entry);
}

// The pointer leads into the list's own entry and stays the field's property. Null means that no
// scroll was kept for the card.
const int32_t *RyField::FindCardScroll(uint32_t card_id) const
{
    for (const CardScroll *entry = m_card_scrolls.get(); entry != nullptr;
         entry = entry->next.get())
        if (entry->card_id == card_id) return &entry->scroll;
    return nullptr;
}
