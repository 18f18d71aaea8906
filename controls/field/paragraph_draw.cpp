// What a paragraph draws, in this order: its own background, then for each line that reaches
// into the area being repainted the selection highlight, the list label on the first line,
// the runs, the found box and the composition underline; then its borders and grid lines.
#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "foundation/values/error.h"
#include "objects/appearance/font_cache.h"
#include "objects/object/object.h"
#include "platform/interface/native_theme.h"
#include "stack/drawing/context.h"

namespace
{

// Indexes for the field's SetDrawingColor. The drawing methods that switch to another one go back
// to the foreground, which later drawing relies on.
enum : uint32_t
{
    kColorForeground = 0,
    kColorBackground = 1,
    kColorHilite = 2,
    kColorBorder = 3,
};

// The screen's colours for the composition being typed and its converting part.
constexpr RyColor kCompositionColor = {0x8080, 0x8080, 0x8080};
constexpr RyColor kConvertingColor = {0, 0, 0};
constexpr uint16_t kConvertingWidth = 2;

RyLine *AsLine(RyDListNode *node)
{
    return static_cast<RyLine *>(node);
}

int16_t Clamp16(int64_t value)
{
    return int16_t(std::clamp<int64_t>(value, -32768, 32767));
}

// Position and size are clamped separately, and a negative size becomes 0. Callers can therefore
// subtract edges without checking their order.
RyRectangle Rect(int64_t x, int64_t y, int64_t width, int64_t height)
{
    return {Clamp16(x), Clamp16(y), uint16_t(std::clamp<int64_t>(width, 0, 65535)),
            uint16_t(std::clamp<int64_t>(height, 0, 65535))};
}

// Accepts the edges in either order, as right-to-left text delivers them, and rounds outwards so
// that no partly covered pixel is left out: 20.2 and 10.4 give x 10 and width 11.
RyRectangle Span(double left, double right, int64_t top, int64_t height)
{
    if (right < left) std::swap(left, right);
    int64_t from = int64_t(std::floor(left)), to = int64_t(std::ceil(right));
    return Rect(from, top, to - from, height);
}

// Multiplying by 257 repeats the byte in both halves, so 0xFF becomes 0xFFFF and 0x80 becomes
// 0x8080. The top byte is ignored.
RyColor FromArgb(uint32_t value)
{
    return {uint16_t((value >> 16 & 0xFF) * 257), uint16_t((value >> 8 & 0xFF) * 257),
            uint16_t((value & 0xFF) * 257)};
}

// The edge is exclusive, one past the last pixel, and is computed in 64 bits because x plus width
// can exceed 16.
int64_t Right(const RyRectangle &rect)
{
    return int64_t(rect.x) + rect.width;
}

int64_t Bottom(const RyRectangle &rect)
{
    return int64_t(rect.y) + rect.height;
}

// The line's runs in the order they show.
std::vector<RyBlock *> VisualRuns(const RyLine &line)
{
    // Both loops test for the end after handling an item, so a line needs at least one segment and
    // a segment at least one run.
    std::vector<RyBlock *> runs;
    for (RyLineSegment *segment = line.GetFirstSegment();; segment = segment->GetNext())
    {
        size_t from = runs.size();
        for (RyBlock *run = segment->GetFirstRun();; run = run->GetNext())
        {
            runs.push_back(run);
            if (run == segment->GetLastRun()) break;
        }
        // Sorts just the runs added for this segment; segments keep their own order, so a run
        // never moves into another cell.
        std::sort(runs.begin() + ptrdiff_t(from), runs.end(),
                  [](const RyBlock *a, const RyBlock *b)
                  { return a->GetVisualIndex() < b->GetVisualIndex(); });
        if (segment == line.GetLastSegment()) break;
    }
    return runs;
}

} // namespace

// Here x is where the line's text starts, while area_x and area_width span the whole strip to be
// highlighted. Selection and line ranges are half-open: a selection ending where the line starts
// does not meet it.
void RyParagraph::DrawSelectionRect(RyContext &context, RyLine *line, int32_t x, int32_t top,
                                    int32_t height, int32_t area_x, int32_t area_width)
{
    uint32_t start = 0, end = 0;
    GetSelection(start, end);
    uint32_t line_start = 0, line_length = 0;
    line->GetRange(line_start, line_length);
    uint32_t line_end = line_start + line_length;
    bool first = line == GetLines(), last = line->Next() == m_lines;
    bool before = (m_selection_flags & kSelectedBefore) != 0;
    bool after = (m_selection_flags & kSelectedAfter) != 0;
    bool meets = start < line_end && end > line_start;
    // The first and last lines pass even without selected characters, because the selection may
    // cross the paragraph's edge there and the space around them must still be filled.
    if (!(first && before) && !(last && after) && !meets) return;
    RyObject *field = m_parent;
    if (field == nullptr) return;
    field->SetDrawingColor(context, kColorHilite, false, false, false);
    // Goes run by run because, in text of mixed direction, neighbouring characters can stand apart
    // on the line.
    if (meets)
        for (RyBlock *run : VisualRuns(*line))
        {
            // A selection of 5 to 20 meets a run of 12 to 30 in 12 to 20; runs it misses are
            // skipped.
            uint32_t a = std::max(start, run->GetStart()), b = std::min(end, run->GetEnd());
            if (a >= b) continue;
            RyLineSegment *segment = run->GetSegment();
            double content = x + segment->GetContentLeft();
            double left = content + run->GetCharX(a), right = content + run->GetCharX(b);
            // Selected on past its segment's text, the run fills to the cell's edge.
            if (run == segment->GetLastRun() && b == run->GetEnd() && end > b)
                right = std::max({left, right, double(x) + segment->GetRight()});
            context.FillRect(Span(left, right, top, height), false);
        }
    // Fills from the area's left edge to the text when the selection came in from the paragraph
    // before, so the highlight has no gap at the indent.
    if (before && (first || meets) && x > area_x)
        context.FillRect(Rect(area_x, top, int64_t(x) - area_x, height), false);
    // The selection goes on past this line, so the highlight runs to the area's right edge. If the
    // line already reaches beyond it, Rect makes the width 0.
    if (end > line_end || (after && last))
    {
        int64_t line_right = int64_t(x) + line->GetWidth();
        context.FillRect(Rect(line_right, top, int64_t(area_x) + area_width - line_right, height),
                         false);
    }
    // Covers the first line's space, padding and border above the text: with the line at 40 and a
    // top space of 6, the band is 34 to 40. The last line does the same below.
    if (first && before)
        context.FillRect(Rect(area_x, int64_t(top) - GetTopSpace(), area_width, GetTopSpace()),
                         false);
    if (last && after)
        context.FillRect(Rect(area_x, int64_t(top) + height, area_width, GetBottomSpace()), false);
    // The line's text is drawn next and must not come out in the highlight colour.
    field->SetDrawingColor(context, kColorForeground, false, false, false);
}

// Draws in two passes: a grey line under the whole composition, then a thicker black one over the
// part being converted, which must come second to stay visible.
void RyParagraph::DrawCompositionUnderline(RyContext &context, RyLine *line, int32_t x, int32_t top,
                                           int32_t height, const RyParagraphDrawing &drawing)
{
    uint32_t line_start = 0, line_length = 0;
    line->GetRange(line_start, line_length);
    uint32_t line_end = line_start + line_length;
    // The line's last pixel row: a top of 100 and a height of 20 give 119.
    int16_t y = Clamp16(int64_t(top) + height - 1);
    // Cuts the range to this line, so a composition spread over several lines is underlined piece
    // by piece. An empty range draws nothing.
    auto underline = [&](uint32_t from, uint32_t to)
    {
        from = std::max(from, line_start);
        to = std::min(to, line_end);
        if (from >= to) return;
        int64_t left = x + int64_t(std::floor(line->GetIndexX(from, true)));
        int64_t right = x + int64_t(std::ceil(line->GetIndexX(to, false)));
        context.DrawLine(Clamp16(left), y, Clamp16(right), y);
    };
    uint16_t width = 0, style = 0, cap = 0, join = 0;
    // Style, cap and join are read so that they can be passed back unchanged while the width
    // varies.
    context.GetLineAttributes(width, style, cap, join);
    context.SetForeground(kCompositionColor);
    underline(drawing.composition_from, drawing.composition_to);
    context.SetLineAttributes(kConvertingWidth, style, cap, join);
    context.SetForeground(kConvertingColor);
    // Without a converting part, a look of kind 7 marks the whole composition thick instead.
    if (drawing.converting_from == drawing.converting_to && RyNativeThemeGet().GetThemeId() == 7)
        underline(drawing.composition_from, drawing.composition_to);
    else
        underline(drawing.converting_from, drawing.converting_to);
    context.SetLineAttributes(0, style, cap, join);
    if (m_parent != nullptr)
        m_parent->SetDrawingColor(context, kColorForeground, false, false, false);
}

// A match that wraps gets a box left open where it continues. For characters 8 to 25 on lines of
// ten, the first line has a left side, the middle one just top and bottom, and the last one a
// right side.
void RyParagraph::DrawFoundBox(RyContext &context, RyLine *line, int32_t x, int32_t top,
                               int32_t height, uint32_t from, uint32_t to)
{
    uint32_t line_start = 0, line_length = 0;
    line->GetRange(line_start, line_length);
    uint32_t line_end = line_start + line_length;
    if (from >= line_end || to <= line_start || m_parent == nullptr) return;
    m_parent->SetDrawingColor(context, kColorForeground, false, false, false);
    bool starts = from >= line_start, ends = to <= line_end;
    uint32_t a = std::max(from, line_start), b = std::min(to, line_end);
    int64_t left = x + int64_t(std::floor(line->GetIndexX(a, true)));
    int64_t right = x + int64_t(std::ceil(line->GetIndexX(b, false)));
    // In right-to-left text the first character's edge can lie to the right of the last one's.
    if (right < left) std::swap(left, right);
    if (starts && ends)
    {
        context.DrawRect(Rect(left, top, right - left, height), true);
        return;
    }
    // DrawLine gets the last row and column themselves, hence the 1 taken off here and from the
    // exclusive right edge.
    int64_t bottom = int64_t(top) + height - 1;
    context.DrawLine(Clamp16(left), Clamp16(top), Clamp16(right - 1), Clamp16(top));
    context.DrawLine(Clamp16(left), Clamp16(bottom), Clamp16(right - 1), Clamp16(bottom));
    if (starts) context.DrawLine(Clamp16(left), Clamp16(top), Clamp16(left), Clamp16(bottom));
    if (ends)
        context.DrawLine(Clamp16(right - 1), Clamp16(top), Clamp16(right - 1), Clamp16(bottom));
}

void RyParagraph::Draw(RyContext &context, const RyParagraphDrawing &drawing)
{
    // The early returns come before the context is saved, so Save and Restore stay paired.
    if (IsHidden()) return;
    RyLine *first = CurrentLines();
    RyObject *field = m_parent;
    if (first == nullptr || field == nullptr) return;
    context.Save();
    RyRectangle border{}, content{};
    (void)GetBoxes(drawing.x, drawing.y, drawing.wrap_width, GetWidth(), drawing.height, border,
                   content);
    bool vgrid = GetVGrid();
    // Must come before the background is filled, so that the fill, the line offsets and the
    // borders all use the grid row's width.
    if (vgrid) ApplyGridRowWidth(content, border);
    if (std::optional<uint32_t> background = GetBackgroundColor())
    {
        context.SetForeground(FromArgb(*background));
        context.FillRect(border, false);
        field->SetDrawingColor(context, kColorForeground, false, false, false);
    }
    uint32_t start = 0, end = 0;
    GetSelection(start, end);
    bool selection = HasSelection();
    RyRectangle clip = context.GetClipBounds();
    // Either value is enough to switch to fixed line height; the lines' own measurements are then
    // ignored.
    bool fixed = drawing.fixed_ascent != 0 || drawing.fixed_descent != 0;
    uint32_t list_style = GetListStyle();
    int64_t top = content.y;
    for (RyLine *line = first;; line = AsLine(line->Next()))
    {
        float ascent = fixed ? float(drawing.fixed_ascent) : line->GetAscent();
        float descent = fixed ? float(drawing.fixed_descent) : line->GetDescent();
        // Rounded up so that the lines start on whole pixels: a height of 14.2 advances by 15.
        int64_t height = fixed ? drawing.fixed_ascent + drawing.fixed_descent
                               : int64_t(std::ceil(line->GetHeight()));
        // Lines outside the clip are not drawn but still move top on, since the lines below depend
        // on it.
        if (top < Bottom(clip) && double(top) + ascent + descent > clip.y)
        {
            int32_t x = content.x + GetLineOffset(content.width, line);
            if (selection)
                DrawSelectionRect(context, line, x, int32_t(top), int32_t(height), drawing.area_x,
                                  drawing.area_width);
            // With a top of 100 and an ascent of 11.5, the baseline is 110.5 rounded up, 111.
            int32_t baseline = int32_t(std::ceil(double(top) + ascent - 1));
            if (line == first && list_style != kRyListStyleNone && list_style != kRyListStyleSkip)
                DrawListLabel(context, x, baseline);
            RyRunDrawing base;
            // The runs receive the paragraph's whole selection, not the part on this line.
            base.baseline = baseline;
            base.from = start;
            base.to = end;
            base.style = drawing.style;
            line->Draw(context, float(x), base);
            if (drawing.found_from != drawing.found_to)
                DrawFoundBox(context, line, x, int32_t(top), int32_t(height), drawing.found_from,
                             drawing.found_to);
            if (drawing.composition_from != drawing.composition_to)
                DrawCompositionUnderline(context, line, x, int32_t(top), int32_t(height), drawing);
        }
        top += height;
        // The lines form a ring, so the walk ends on coming back to the first one and not at null.
        if (line->Next() == first) break;
    }
    context.Restore();
    DrawBorders(context, drawing, border, content);
    if (vgrid) DrawGridLines(context, drawing, content);
    field->SetDrawingColor(context, kColorForeground, false, false, false);
}

// Relies on Draw having checked m_parent. Without an open font the label is left out.
void RyParagraph::DrawListLabel(RyContext &context, int32_t x, int32_t baseline)
{
    RyFont *font = m_parent->GetOpenFont();
    if (font == nullptr) return;
    uint32_t style = GetListStyle();
    RyOwned<RyString> label;
    bool made;
    // Styles up to the square are bullets of one character; the later ones get a text label.
    if (style <= kRyListStyleSquare)
    {
        char16_t bullet = RyListBulletChar(style, true);
        made = RyStringCreateWithChars(&bullet, 1, label.out());
    }
    else
    {
        const RyParagraphField *host = Host();
        const RyParagraph *head = host != nullptr ? host->GetParagraphListHead() : nullptr;
        // The head's predecessor in the ring is the field's last paragraph; without a host or
        // head, this paragraph stands in for it.
        std::string text =
            GetListLabel(head != nullptr ? static_cast<const RyParagraph *>(head->Prev()) : this);
        made = RyStringCreateWithCString(text.c_str(), label.out());
    }
    if (!made)
    {
        // A label that cannot be made is dropped and its error cleared, so the rest of the
        // paragraph is still drawn.
        RyErrorReset();
        return;
    }
    // A selection that runs on from the paragraph before hides the label.
    if ((m_selection_flags & kSelectedBefore) != 0 && !IsFirstOfField())
        m_parent->SetDrawingColor(context, kColorBackground, false, false, false);
    // Takes back the list indent that GetLineOffset added to x: text at 60 with an indent of 20
    // puts the label at 40. Any alignment shift stays in, so the label moves with its text.
    context.DrawText(float(x - GetListFirstIndent()), Clamp16(baseline), label, font, false, true,
                     false, false);
    m_parent->SetDrawingColor(context, kColorForeground, false, false, false);
}

// Chooses between the paragraph's own borders and the field's grid line. Its own are drawn if it
// sets a border width, even 0, if the field has no horizontal grid, or if the width is above 0.
void RyParagraph::DrawBorders(RyContext &context, const RyParagraphDrawing &drawing,
                              const RyRectangle &border, const RyRectangle &content)
{
    if (std::optional<uint32_t> color = GetBorderColor())
        context.SetForeground(FromArgb(*color));
    else
        m_parent->SetDrawingColor(context, kColorBorder, false, false, false);
    const RyParagraphField *host = Host();
    bool field_hgrid = host != nullptr && host->GetParagraphHGrid();
    bool hgrid = GetHGrid();
    int64_t width = GetBorderWidth();
    int64_t top_band = GetTopBorderWidth(), bottom_band = GetBottomBorderWidth();
    bool own = Has(kRyParagraphBorderWidth);
    // The bottom band starts below the content and its padding, where GetBoxes reserved room for
    // it.
    int64_t inner = Bottom(content) + GetPadding();
    if (own || !field_hgrid || width > 0)
    {
        // With fixed line height the grid's edges may have been given no room, yet the line must
        // still show. It is therefore drawn 1 pixel thick, except at a bottom edge shared with the
        // next paragraph.
        if (hgrid) top_band = std::max<int64_t>(top_band, 1);
        if (hgrid && bottom_band == 0 && !SharesBottomBorder()) bottom_band = 1;
        if (top_band > 0) context.FillRect(Rect(border.x, border.y, border.width, top_band), false);
        if (width > 0)
        {
            // The sides span the border box's full height and overlap the bands at the corners.
            // The right one starts its own width before the exclusive edge: a box at 10, 100 wide,
            // with a border of 2 has it at 108.
            context.FillRect(Rect(border.x, border.y, width, border.height), false);
            context.FillRect(Rect(Right(border) - width, border.y, width, border.height), false);
        }
        if (bottom_band > 0)
            context.FillRect(Rect(border.x, inner, border.width, bottom_band), false);
        return;
    }
    // The field's grid: one line under each paragraph across the whole field.
    context.FillRect(Rect(drawing.area_x, inner, drawing.area_width, 1), false);
}

void RyParagraph::DrawGridLines(RyContext &context, const RyParagraphDrawing &drawing,
                                const RyRectangle &content)
{
    uint16_t count = 0;
    const uint16_t *stops = GetTabStops(count);
    if (count == 0) return;
    // A line stands one pixel before its stop: with the content at 10 and no line offset, stop 50
    // draws at 59.
    int64_t offset = int64_t(content.x) + GetLineOffset(content.width, GetLines()) - 1;
    int64_t right = int64_t(drawing.area_x) + drawing.area_width;
    // Past the listed stops, the last gap repeats up to the area's right edge: 50 and 120 go on
    // with 190 and 260. A single stop repeats its own distance.
    int64_t step = count == 1 ? stops[0] : int64_t(stops[count - 1]) - stops[count - 2];
    // Two equal stops at the end mean that the grid does not repeat, the same mark GetGridRowWidth
    // looks for.
    bool ends = count > 1 && step == 0;
    int64_t stop = 0;
    for (uint32_t i = 0;; i++)
    {
        // Stops that fall, as damaged records hold them, still move right.
        int64_t next = i < count ? stops[i] : stop + step;
        // Each stop is at least 1 beyond the one before, so x is sure to pass the right edge and
        // the loop ends.
        stop = std::max(next, stop + 1);
        int64_t x = stop + offset;
        if (x > right) break;
        context.DrawLine(Clamp16(x), content.y, Clamp16(x), Clamp16(Bottom(content)));
        // Once the listed stops are used up, a gap of zero or less gives nothing to repeat.
        if (i + 1 >= count && (ends || step <= 0)) break;
    }
}
