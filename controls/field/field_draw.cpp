// A field draws its border around the text area and the scrollbars together, then its
// background, its base lines, the shown paragraphs from the scrolled origin, the grid below
// the text and the scrollbars. Under a native theme the theme draws a three-dimensional
// border of width 2 as its text field or list frame. The text's origin is 2 pixels left and 6
// above the margins, so with the default margins of 8 the text starts 2 pixels inside the
// border.
#include <algorithm>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/native_theme.h"
#include "stack/control/scrollbar_control.h"
#include "stack/drawing/context.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr int32_t kTextInsetX = 2;
constexpr int32_t kTextInsetY = 6;
// How far the content may reach past the text area when the border is hidden. Drawing and
// RedrawParagraphBand both use it, so a redrawn band covers all that was drawn there.
constexpr int16_t kNoBorderGrowth = 2;
constexpr uint32_t kSunkenBorder = 2;
constexpr uint8_t kDotted[] = {1, 1};
// The border width a theme's text field frame stands for.
constexpr uint8_t kThemedBorder = 2;

bool IsEmpty(const RyRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

// Takes 64-bit sums and clamps them to the 16-bit fields, where a plain cast would wrap. An x of
// 40000 becomes 32767, and a width of -5 becomes 0, which IsEmpty then catches, rather than 65531.
RyRectangle Rect(int64_t x, int64_t y, int64_t width, int64_t height)
{
    return {int16_t(std::clamp<int64_t>(x, INT16_MIN, INT16_MAX)),
            int16_t(std::clamp<int64_t>(y, INT16_MIN, INT16_MAX)),
            uint16_t(std::clamp<int64_t>(width, 0, UINT16_MAX)),
            uint16_t(std::clamp<int64_t>(height, 0, UINT16_MAX))};
}

} // namespace

// Answers whether the theme drew the frame; on false, Draw falls back to the engine's own sunken
// border.
bool RyField::DrawThemeFrame(RyContext &context, const RyRectangle &frame)
{
    RyNativeTheme &theme = RyNativeThemeGet();
    if (RyThemeEmulatedLook == 0) return false;
    bool list = (GetFlags() & kRyFieldFlagListBehavior) != 0;
    // A theme without a list frame still gives a list field its text field frame.
    uint32_t type =
        list && theme.IsSupported(kRyWidgetListField) ? kRyWidgetListField : kRyWidgetTextField;
    if (!theme.IsSupported(type)) return false;
    uint32_t state = 0;
    if ((GetFlags() & kRyObjectFlagDisabled) != 0) state |= kRyWidgetStateDisabled;
    if (HasState(kRyControlStatePressed)) state |= kRyWidgetStatePressed;
    if (HasState(kRyControlStateFocused)) state |= kRyWidgetStateFocused;
    RyGContext *graphics = nullptr;
    // Each successful lock is matched by the unlock below, whether or not the widget was drawn, so
    // the result is kept in a variable instead of being returned at once.
    if (!context.LockGraphicsContext(graphics)) return false;
    RyWidgetInfo info = {type, state, 0, 0, 0, nullptr, this};
    bool drawn = theme.DrawWidgetInRect(graphics, info, frame);
    context.UnlockGraphicsContext(graphics);
    return drawn;
}

void RyField::Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool)
{
    // Without isolation the field opens its own drawing group, which the End at the bottom closes.
    // Both depend on the same flag and have to stay paired.
    if (!isolated)
    {
        if (const RyBitmapEffects *effects = GetBitmapEffects())
        {
            // When the effects group can't begin, nothing is drawn and End is not called.
            if (!context.BeginWithEffects(*effects, GetRect())) return;
        }
        else
            (void)context.Begin(false);
    }
    // Layout has to be settled before anything is measured: the frame, the scrolled origin and the
    // paragraph heights read below all depend on it.
    SettleDeferredLayout(false);
    RelayoutIfPending();
    const RyRectangle &rect = GetRect();
    uint8_t border = GetBorderWidth();
    if ((GetFlags() & kRyObjectFlagShowBorder) != 0 && border > 0)
    {
        // The frame goes round the text area and the scrollbars as one. For an area of 100 by 50
        // with a border of 2 and a vertical bar of 16, it is 104 + 15 = 119 wide and 54 high, or
        // 120 wide in the Motif look, where the bar counts in full.
        RyRectangle area = GetTextArea();
        int64_t width = int64_t(area.width) + 2 * border;
        int64_t height = int64_t(area.height) + 2 * border;
        int32_t grow = RyLookAndFeel == kRyLookMotif ? m_scrollbar_width : m_scrollbar_width - 1;
        // A bar at least as thick as the field itself adds nothing to the frame.
        if (m_h_scrollbar != nullptr && m_scrollbar_width < rect.height) height += grow;
        if (m_v_scrollbar != nullptr && m_scrollbar_width < rect.width) width += grow;
        RyRectangle frame = Rect(int64_t(area.x) - border, int64_t(area.y) - border, width, height);
        context.Save();
        context.ClipToRect(dirty);
        if ((GetFlags() & kRyObjectFlagThreeD) == 0)
            DrawBorder(context, frame, border);
        else if (border != kThemedBorder || !DrawThemeFrame(context, frame))
            RyObject::Draw3DBorder(context, frame, kSunkenBorder, border);
        context.Restore();
    }
    bool opaque = (GetFlags() & kRyObjectFlagOpaque) != 0;
    // The context's earlier setting is kept and put back after the content, so that what is drawn
    // next in this context doesn't inherit the field's.
    bool was_opaque = opaque ? context.ChangeOpaque(true) : false;
    DrawContent(context, dirty);
    if (opaque) (void)context.ChangeOpaque(was_opaque);
    // Drawn after the content, which would otherwise paint over it.
    if (HasState(kRyControlStateFocused) && border > 0) DrawFocusBorder(context, dirty);
    if (!isolated) context.End();
}

void RyField::DrawContent(RyContext &context, const RyRectangle &dirty)
{
    const RyRectangle &rect = GetRect();
    RyRectangle area = GetTextArea();
    bool border_shown = (GetFlags() & kRyObjectFlagShowBorder) != 0;
    RyRectangle clip = border_shown ? area : RyRectangleInset(area, -kNoBorderGrowth);
    clip = RyRectangleIntersect(clip, dirty);
    const int16_t *margins = GetMargins();
    // Only the text, its background and the grid depend on this clip. The scrollbars further down
    // are tested on their own, since a redraw may touch a bar and no text.
    if (!IsEmpty(clip))
    {
        context.Save();
        context.ClipToRect(clip);
        if ((GetFlags() & kRyObjectFlagOpaque) != 0)
        {
            context.SetForeground(GetDrawingColor(kRyColorBack, false));
            context.FillRect(clip, false);
        }
        // With margins of 8 and no scrolling the text starts at area.x + 6 and area.y + 2;
        // scrolled down by 10, it starts at area.y - 8. The sums are 64-bit because long scrolled
        // text can leave the 16-bit range.
        int64_t text_x = int64_t(area.x) + margins[0] - m_h_scroll - kTextInsetX;
        int64_t first_y = int64_t(area.y) + margins[2] - m_v_scroll - kTextInsetY;
        bool fixed = (GetFlags() & kRyFieldFlagFixedLineHeight) != 0;
        // A line height of 0 would keep the loop below from advancing.
        if (fixed && (GetFlags() & kRyFieldFlagShowLines) != 0 && m_line_height != 0)
        {
            context.SetForeground(RyContext::GetBlack());
            context.SetLineAttributes(1, kRyLineOnOffDash, kRyCapButt, kRyJoinMiter);
            context.SetDashes(0, kDotted, 2);
            // The base lines span the room between the margins, or the text where that is wider.
            // For an area 200 wide with margins of 8 and text 150 wide, they end at text_x + 184 +
            // 4.
            int64_t columns = int64_t(area.width) - margins[0] - margins[1];
            int64_t x2 = text_x + std::max<int64_t>(m_text_width, columns) + 4;
            int64_t bottom = int64_t(clip.y) + clip.height;
            for (int64_t y = first_y + m_max_ascent; y <= bottom; y += m_line_height)
                if (y >= clip.y)
                    context.DrawLine(
                        int16_t(std::clamp<int64_t>(text_x, INT16_MIN, INT16_MAX)), int16_t(y),
                        int16_t(std::clamp<int64_t>(x2, INT16_MIN, INT16_MAX)), int16_t(y));
            // Puts solid lines back, or the grid lines drawn later would come out dotted.
            context.SetLineAttributes(0, kRyLineSolid, kRyCapButt, kRyJoinMiter);
        }
        SetDrawingColor(context, kRyColorFore, false, false, false);
        bool list = (GetFlags() & kRyFieldFlagListBehavior) != 0;
        int64_t y = first_y;
        int64_t bottom = int64_t(clip.y) + clip.height;
        int32_t last_height = 0;
        // The found and composed ranges as offsets of the text, each paragraph drawing its
        // part of them.
        const RyFieldComposition &composition = RyFieldGetComposition();
        uint64_t found_from = 0, found_to = 0, composed_from = 0, composed_to = 0;
        // A found range is kept with the part it was found in, and shows only while the field
        // displays that part's text.
        if (m_found_length != 0 && m_found_part == TextId(0))
        {
            found_from = m_found_offset;
            found_to = uint64_t(m_found_offset) + m_found_length;
        }
        // The composition is one record shared by the fields, so only the selected field may draw
        // it as its own.
        if (composition.length != 0 && RyFieldGetSelected() == this)
        {
            composed_from = composition.start;
            composed_to = uint64_t(composition.start) + composition.length;
        }
        // The selection of an editable text, which each paragraph draws its part of in the
        // hilite colour for the time of its drawing; a list's lines carry their own hilites.
        bool selected = !list && RyFieldGetSelected() == this && m_selection_part == TextId(0) &&
                        m_selection_start < m_selection_end;
        // The caret of the focused editable field in its shown phase, where the empty
        // selection is; over a field that takes a drop, where the text would go.
        bool caret = !list && (GetFlags() & kRyFieldFlagLockText) == 0 &&
                     HasState(kRyControlStateFocused) && RyFieldIsCaretShown() &&
                     RyFieldGetSelected() == this && m_selection_part == TextId(0) &&
                     m_selection_start == m_selection_end;
        uint64_t caret_at = m_drop_target ? m_drop_offset : m_selection_start;
        // A drop target shows its caret without the focus and blink tests above, and caret_at then
        // follows the drop position instead of the selection.
        caret = caret || m_drop_target;
        uint64_t start = 0;
        if (RyParagraph *first = Paragraphs(0))
        {
            RyParagraph *paragraph = first;
            do
            {
                int32_t height = paragraph->GetHeight(m_line_height);
                uint64_t end = start + paragraph->GetLength();
                // Paragraphs above the clip are not drawn, but y and start still advance past
                // them, as the later ones are placed by those sums.
                if (y + height >= clip.y && y < bottom)
                {
                    RyParagraphDrawing drawing;
                    auto part = [&](uint64_t from, uint64_t to, uint32_t &r_from, uint32_t &r_to)
                    {
                        // A range that misses this paragraph leaves the drawing's values as they
                        // were initialised. Otherwise it is cut to the paragraph and made relative
                        // to it: for a paragraph from 10 to 15, the range 12 to 20 becomes 2 to 5.
                        if (from >= to || to <= start || from > end) return;
                        r_from = uint32_t(std::max(from, start) - start);
                        r_to = uint32_t(std::min(to, end) - start);
                    };
                    part(found_from, found_to, drawing.found_from, drawing.found_to);
                    part(composed_from, composed_to, drawing.composition_from,
                         drawing.composition_to);
                    // The converting range counts from the start of the composed text: with that
                    // at 12, 1 to 3 means 13 to 15 in the field.
                    part(composed_from + composition.converting_start,
                         composed_from + composition.converting_end, drawing.converting_from,
                         drawing.converting_to);
                    drawing.x = int32_t(text_x);
                    drawing.y = int32_t(y);
                    drawing.fixed_ascent = fixed ? m_max_ascent : 0;
                    drawing.fixed_descent = fixed ? m_max_descent : 0;
                    drawing.wrap_width = GetParagraphTextWidth();
                    drawing.height = height;
                    // A list passes the full width of the text area, whatever the margins and the
                    // horizontal scroll; other text passes only its wrap width from the text
                    // origin.
                    drawing.area_x = list ? area.x : int32_t(text_x);
                    drawing.area_width = list ? area.width : drawing.wrap_width;
                    drawing.style = uint16_t(GetEffectiveTextStyle());
                    // From the break before and on over the break after, the paragraph fills
                    // the room beside its lines too.
                    bool before = selected && m_selection_start < start && m_selection_end >= start;
                    // The last paragraph has no break after it, so a selection can't run on past
                    // it.
                    bool after = selected && m_selection_start <= end && m_selection_end > end &&
                                 paragraph->GetNext() != first;
                    // Cuts the selection to this paragraph. With paragraphs of 3 and 4 characters
                    // and a selection of 1 to 6, the first gets 1 to 3 with after set, the second
                    // 0 to 2 with before set.
                    uint64_t from = std::clamp<uint64_t>(m_selection_start, start, end) - start;
                    uint64_t to = std::clamp<uint64_t>(m_selection_end, start, end) - start;
                    // An empty paragraph inside the selection has from equal to to, and is marked
                    // through before or after.
                    bool marks = selected && (before || after || from < to);
                    // The selection is lent to the paragraph only for this drawing, so its caret
                    // is read first and put back once the selection is unset.
                    uint32_t kept_caret = paragraph->GetCaret();
                    if (marks) paragraph->SetSelection(uint32_t(from), uint32_t(to), before, after);
                    paragraph->Draw(context, drawing);
                    if (marks)
                    {
                        paragraph->SetSelection(kRyParagraphUnset, kRyParagraphUnset, false, false);
                        paragraph->SetCaret(kept_caret);
                    }
                    // Both ends count, as the caret may stand after the last character. The next
                    // paragraph starts at end + 1, so no offset puts a caret in two paragraphs.
                    if (caret && caret_at >= start && caret_at <= end)
                    {
                        RyRectangle bar = paragraph->GetCaretRect(uint32_t(caret_at - start),
                                                                  m_line_height, false, 0);
                        bar.x = int16_t(std::clamp<int64_t>(text_x + bar.x, INT16_MIN, INT16_MAX));
                        bar.y = int16_t(std::clamp<int64_t>(y + bar.y, INT16_MIN, INT16_MAX));
                        // The colour is set again rather than relying on what the paragraph's
                        // drawing left in the context.
                        SetDrawingColor(context, kRyColorFore, false, false, false);
                        context.FillRect(bar, false);
                    }
                }
                y += height;
                last_height = height;
                // The break between two paragraphs takes one offset, the same count that LineOf
                // and the selection use.
                start = end + 1;
                paragraph = paragraph->GetNext();
            } while (paragraph != first && y < bottom);
        }
        int64_t area_bottom = int64_t(area.y) + area.height;
        if ((GetFlags() & kRyFieldFlagHGrid) != 0 && y >= area.y)
        {
            // The grid goes on in the rhythm of the text: the fixed line height, else the height
            // of the last paragraph passed, else the field's text height when there was none.
            int32_t step = m_line_height != 0 ? m_line_height : last_height;
            if (step == 0) step = GetEffectiveTextHeight();
            SetDrawingColor(context, kRyColorBorder, false, false, false);
            // The first line lies one step below the text. With the text ending at 60, a step of
            // 16 and the area ending at 100, lines fall at 76 and 92. The test on step prevents an
            // endless loop.
            for (int64_t line = y + step; step > 0 && line < area_bottom; line += step)
                context.DrawLine(area.x, int16_t(line), int16_t(area.x + area.width),
                                 int16_t(line));
        }
        if ((GetFlags() & kRyFieldFlagVGrid) != 0 && y < area_bottom)
        {
            SetDrawingColor(context, kRyColorBorder, false, false, false);
            uint16_t count = 0;
            const uint16_t *stops = GetParagraphTabStops(count);
            // The horizontal scroll is taken off, so the columns move with the text.
            int64_t start = int64_t(rect.x) + margins[0] + GetBorderWidth() - m_h_scroll - 3;
            int64_t right = int64_t(area.x) + area.width;
            int64_t previous = 0;
            for (uint16_t i = 0; i < count; i++)
            {
                int64_t x = start + stops[i];
                if (x > right) break;
                if (x >= area.x)
                    context.DrawLine(int16_t(x), area.y, int16_t(x), int16_t(area_bottom));
                // Remembers the stop before the current one, from which the interval past the last
                // stop is taken.
                previous = i > 0 ? stops[i - 1] : 0;
            }
            // Past the last stop the columns repeat at the distance between the last two: stops of
            // 50 and 120 go on at 190 and 260. A single stop repeats its own distance, so 50 goes
            // on at 100 and 150.
            int64_t interval = count > 1 ? int64_t(stops[count - 1]) - previous : stops[0];
            if (count == 1) interval = stops[0];
            for (int64_t x = start + stops[count - 1] + interval; interval > 0 && x <= right;
                 x += interval)
                if (x >= area.x)
                    context.DrawLine(int16_t(x), area.y, int16_t(x), int16_t(area_bottom));
        }
        context.Restore();
    }
    // The bars lie beside the text area, so they are drawn after its clip is restored, each
    // clipped to its own part of the redrawn rectangle.
    RyRectangle shown = RyRectangleIntersect(rect, dirty);
    for (RyScrollbarControl *bar : {m_h_scrollbar, m_v_scrollbar})
    {
        if (bar == nullptr) continue;
        RyRectangle meet = RyRectangleIntersect(bar->GetRect(), shown);
        if (IsEmpty(meet)) continue;
        context.Save();
        context.ClipToRect(meet);
        bar->Draw(context, meet, true, false);
        context.Restore();
    }
}

void RyField::RedrawParagraph(RyParagraph *target)
{
    RedrawParagraphBand(target, 0, target->GetHeight(m_line_height));
}

// The offset counts from the top of the target paragraph, so part of a paragraph can be redrawn by
// itself; RedrawParagraph passes 0 and the full height.
void RyField::RedrawParagraphBand(RyParagraph *target, int64_t offset, int32_t height)
{
    RyParagraph *first = Paragraphs(0);
    if (first == nullptr || !IsShown()) return;
    int64_t top = GetTextOriginY();
    for (RyParagraph *paragraph = first; paragraph != target; paragraph = paragraph->GetNext())
    {
        top += paragraph->GetHeight(m_line_height);
        // Having come round the ring without meeting the target, the paragraph is not in the shown
        // text and there is nothing to redraw.
        if (paragraph->GetNext() == first) return;
    }
    RyRectangle area = GetTextArea();
    // Matches the clip in DrawContent; without the growth, pixels drawn just outside the area
    // would be left stale.
    if ((GetFlags() & kRyObjectFlagShowBorder) == 0)
        area = RyRectangleInset(area, -kNoBorderGrowth);
    RyRectangle band = Rect(area.x, top + offset, area.width, height);
    band = RyRectangleIntersect(band, area);
    // Counts each request that gets this far, even when the band is scrolled out of sight and
    // nothing is redrawn.
    m_paragraph_redraw_count++;
    if (!IsEmpty(band)) RedrawRect(band);
}
