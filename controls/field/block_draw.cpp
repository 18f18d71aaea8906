// How one run draws: its text in the colour its link state, own colour or selection gives,
// its underline and strikeout as rectangles whose thickness grows with the font, a box frame
// it may share with its neighbours, and the link area a printing context records.
#include <algorithm>
#include <cmath>

#include "controls/field/block.h"
#include "controls/field/paragraph.h"
#include "controls/image/image.h"
#include "objects/appearance/font_cache.h"
#include "objects/appearance/text_style.h"
#include "objects/object/object.h"
#include "stack/core/stack.h"
#include "stack/drawing/context.h"
#include "stack/window/engine_view.h"

namespace
{

// The field's colours as the object draws them.
enum : uint32_t
{
    kColorBorder = 3,
    kColorText = 8,
    kColorSelectedMac = 10,
    kColorSelected = 11,
};

// Decoration thickness grows by one pixel for every 16 of ascent.
constexpr float kThicknessPerAscent = 0.0625f;

// What a stack without link colours of its own shows.
constexpr RyColor kDefaultLinkColors[3] = {
    {0, 0, 0xEEEE}, {0xFFFF, 0, 0}, {0x5151, 0x1A1A, 0x8B8B}};

constexpr char16_t kTab = u'\t';

// Holds a coordinate at the limit instead of letting it wrap: 40000 becomes 32767, not a negative
// position.
int16_t Clamp16(int64_t value)
{
    return int16_t(std::clamp<int64_t>(value, -32768, 32767));
}

// A negative size becomes 0, so edges that have crossed give an empty rectangle and not a huge
// one.
uint16_t ClampSize(int64_t value)
{
    return uint16_t(std::clamp<int64_t>(value, 0, 65535));
}

RyRectangle Rect(int64_t x, int64_t y, int64_t width, int64_t height)
{
    return {Clamp16(x), Clamp16(y), ClampSize(width), ClampSize(height)};
}

// A band as tall as any text, between two x positions.
RyRectangle Columns(float left, float right)
{
    // In a right-to-left run the x of a later index is smaller, so the edges may come in either
    // order.
    if (right < left) std::swap(left, right);
    // Rounding goes outwards so that no partly covered pixel is cut: 10.3 to 20.6 becomes 10 to
    // 21.
    int64_t from = int64_t(std::floor(left)), to = int64_t(std::ceil(right));
    return Rect(from, -16384, to - from, 32767);
}

bool IsLineSeparator(uint32_t unit)
{
    return unit == 0x000B || unit == 0x2028;
}

} // namespace

uint16_t RyBlock::GetEffectiveStyle(uint16_t inherited) const
{
    // A run's own style replaces the inherited one as a whole; the two are not combined.
    return (m_flags & kRyBlockFontStyle) != 0 ? GetFontStyle() : inherited;
}

void RyBlock::SetForegroundForDrawing(RyContext &context) const
{
    // The run's own colour comes first, then the field's text colour. With neither, the context
    // keeps the colour it has.
    if ((m_flags & kRyBlockForeground) != 0)
        context.SetForeground(GetForeground());
    else if (RyObject *field = Field())
        field->SetDrawingColor(context, kColorText, false, false, false);
}

void RyBlock::SetSelectedForegroundForDrawing(RyContext &context) const
{
    if (RyObject *field = Field())
        field->SetDrawingColor(
            context, RyLookAndFeel == kRyLookMacintosh ? kColorSelectedMac : kColorSelected, false,
            false, false);
}

void RyBlock::DrawText(RyContext &context, const RyRunDrawing &drawing, float x, uint16_t style)
{
    RyStringRef text = ParagraphText();
    uint32_t end = GetEnd();
    // At most one separator and then one tab are left off the end, in the same order as in
    // MeasureRange, so that the drawn text matches the measured width.
    if (end > m_start && IsLineSeparator(RyStringGetCharAtIndex(text, end - 1))) end--;
    if (end > m_start && RyStringGetCharAtIndex(text, end - 1) == kTab) end--;
    if (m_font == nullptr) return;
    float ascent = RyFontGetAscent(m_font), descent = RyFontGetDescent(m_font);
    if (drawing.vgrid)
    {
        context.Save();
        // The last two values are sizes, not edges. With cell_left 100, cell_right 200 and padding
        // 4 the clip starts at 99 and is 93 wide, so it ends at 192.
        context.ClipToRect(Rect(
            drawing.cell_left - 1, -16384,
            drawing.cell_right - 2 * int32_t(drawing.padding) - (drawing.cell_left - 1), 32767));
    }
    // This concerns the run's own background colour, not the box style, which is drawn as a frame.
    bool box = (m_flags & kRyBlockBackground) != 0;
    if (end > m_start)
        context.DrawTextSubstring(x, Clamp16(drawing.baseline), text, {m_start, end - m_start},
                                  m_font, box, true, IsRightToLeft(), false);
    bool underline = (style & kRyTextStyleUnderline) != 0;
    bool strikeout = (style & kRyTextStyleStrikeout) != 0;
    if (underline || strikeout)
    {
        float width = MeasureRange(m_start, GetLength());
        // Rounding up keeps the line at least one pixel thick for any positive ascent: 12 gives 1
        // and 20 gives 2.
        int32_t thickness = int32_t(std::ceil(ascent * kThicknessPerAscent));
        int64_t left = int64_t(std::floor(x));
        int64_t right = int64_t(std::ceil(x + width));
        // The gap below the baseline equals the thickness: with baseline 100 and thickness 2 the
        // line covers 102 to 104.
        if (underline)
            context.FillRect(Rect(left, drawing.baseline + thickness, right - left, thickness),
                             false);
        if (strikeout)
        {
            // The line is centred half an average character width above the baseline. With
            // baseline 100, average width 8 and thickness 2 its top is at 95.
            float y = float(drawing.baseline) - RyFontGetAverageCharWidth(m_font) / 2 -
                      float(thickness) / 2;
            context.FillRect(Rect(left, int64_t(y), right - left, thickness), false);
        }
    }
    // With vgrid the frame is drawn here, while the cell's clip still holds; Draw leaves its own
    // frame out in that case.
    if (drawing.vgrid)
    {
        int64_t top = drawing.baseline - int64_t(std::ceil(ascent));
        int64_t height = int64_t(std::ceil(ascent + descent));
        // Passing the context makes a printing context measure afresh instead of taking the cached
        // width.
        float width = GetWidth(&context);
        if (RyObject *field = Field())
        {
            if ((style & kRyTextStyleBox) != 0)
            {
                field->SetDrawingColor(context, kColorBorder, false, false, false);
                context.DrawRect(Rect(int64_t(x) - 1, top, int64_t(width) + 3, height), false);
            }
            else if ((style & kRyTextStyleThreeDBox) != 0)
                field->Draw3DBorder(context, Rect(int64_t(x) - 1, top, int64_t(width) + 2, height),
                                    1, 1);
            field->SetDrawingColor(context, 0, false, false, false);
        }
        context.Restore();
    }
}

void RyBlock::Draw(RyContext &context, const RyRunDrawing &drawing)
{
    if (m_image != nullptr)
    {
        // The image alone, standing on the baseline (moved by the shift).
        const RyRectangle &own = m_image->GetRect();
        // The recorded position keeps the baseline as it was given, without the shift.
        m_image_position = {int16_t(std::clamp<float>(drawing.x, INT16_MIN, INT16_MAX)),
                            int16_t(std::clamp<int32_t>(drawing.baseline, INT16_MIN, INT16_MAX))};
        int32_t baseline = drawing.baseline + GetShift();
        // DrawCentered takes the middle of the image. One 40 wide and 20 high at x 10 on baseline
        // 100 is centred at 30, 90, so its bottom edge meets the baseline.
        m_image->DrawCentered(
            context, int16_t(std::clamp<float>(drawing.x + own.width / 2, INT16_MIN, INT16_MAX)),
            int16_t(std::clamp<int32_t>(baseline - own.height / 2, INT16_MIN, INT16_MAX)));
        return;
    }
    // An image run whose source shows nothing is an empty run: it draws nothing.
    if (IsImage() || m_font == nullptr) return;
    // The shift goes into a copy, and the text, decorations, frame and link area below all take
    // their baseline from it.
    RyRunDrawing at = drawing;
    at.baseline += GetShift();
    RyObject *field = Field();
    uint16_t style = GetEffectiveStyle(drawing.style);
    bool link = (style & kRyTextStyleLink) != 0;
    bool underline_links = true;
    std::optional<RyColor> color;
    if (link)
    {
        const RyStackLinkAttributes *links = nullptr;
        if (auto *stack = field != nullptr ? dynamic_cast<RyStack *>(field->GetStack()) : nullptr)
            links = stack->GetLinkAttributes();
        // A pressed link wins over a visited one. The result indexes both the stack's entries and
        // kDefaultLinkColors, so the two must keep the same order.
        uint32_t which = (m_flags & kRyBlockLinkPressed) != 0 ? kRyLinkHiliteColor
                         : (m_flags & kRyBlockVisited) != 0   ? kRyLinkVisitedColor
                                                              : kRyLinkColor;
        color = links != nullptr ? links->entries[which].color : kDefaultLinkColors[which];
        underline_links = links == nullptr || links->underline != 0;
    }
    // The run's own colour overrides the link colour.
    if ((m_flags & kRyBlockForeground) != 0) color = GetForeground();
    if ((m_flags & kRyBlockBackground) != 0) context.SetBackground(GetBackground());
    auto set_foreground = [&]
    {
        if (color)
            context.SetForeground(*color);
        else
            SetForegroundForDrawing(context);
    };
    set_foreground();
    // Only the local style gains the underline; the run's attributes stay as they are.
    if (link && underline_links) style |= kRyTextStyleUnderline;

    float width = GetWidth(&context);
    float x = at.x;
    // The selection is cut to this run: 5 to 15 over a run from 10 to 20 leaves 10 to 15. One that
    // misses the run gives from >= to, and the text is drawn once.
    uint32_t from = std::max(drawing.from, m_start), to = std::min(drawing.to, GetEnd());
    if (from >= to)
        DrawText(context, at, x, style);
    else
    {
        // The x of an index from the run's start, mirrored at odd levels.
        auto offset = [&](uint32_t index) { return GetCharX(index) - GetOrigin(); };
        // A right-to-left run begins at its right edge, so "left" here is the edge where the text
        // starts and "right" the one where it ends.
        float left = IsRightToLeft() ? x + width : x;
        float selected_from = x + offset(from), selected_to = x + offset(to);
        float right = IsRightToLeft() ? x : x + width;
        // Every pass draws the whole run and lets the clip pick the columns, so letters keep their
        // joined forms at the edges of the selection. A part without width is skipped.
        for (auto [a, b] : {std::pair{left, selected_from}, std::pair{selected_to, right}})
            if (a != b)
            {
                context.Save();
                context.ClipToRect(Columns(a, b));
                DrawText(context, at, x, style);
                context.Restore();
            }
        context.Save();
        context.ClipToRect(Columns(selected_from, selected_to));
        // The run's own colour shows even when selected, and so does a link's outside the
        // Macintosh look. The colour is always set when link is true, so it can be read here.
        if ((m_flags & kRyBlockForeground) != 0)
            context.SetForeground(GetForeground());
        else if (link && RyLookAndFeel != kRyLookMacintosh)
            context.SetForeground(*color);
        else
            SetSelectedForegroundForDrawing(context);
        DrawText(context, at, x, style);
        context.Restore();
        set_foreground();
    }

    float ascent = RyFontGetAscent(m_font), descent = RyFontGetDescent(m_font);
    int64_t top = at.baseline - int64_t(std::ceil(ascent));
    int64_t height = int64_t(std::ceil(ascent + descent));
    if (!drawing.vgrid && field != nullptr &&
        (style & (kRyTextStyleBox | kRyTextStyleThreeDBox)) != 0)
    {
        RyRectangle frame = Rect(int64_t(x) - 1, top, int64_t(std::ceil(width)) + 2, height);
        // Shared frames show their side edges only at their ends.
        int64_t clip_left = (drawing.joins & kRyRunStartsFrame) != 0 ? frame.x : frame.x + 1;
        // Where a neighbour carries the frame on, one pixel is clipped off that side, which hides
        // the vertical edge. A frame from 9 to 61 with no end of its own is clipped to 10 to 60.
        int64_t clip_right = (drawing.joins & kRyRunEndsFrame) != 0
                                 ? int64_t(frame.x) + frame.width
                                 : int64_t(frame.x) + frame.width - 1;
        context.Save();
        // One more pixel above and below keeps the top and bottom edges inside the clip.
        context.ClipToRect(Rect(clip_left, top - 1, clip_right - clip_left, height + 2));
        if ((style & kRyTextStyleBox) != 0)
        {
            field->SetDrawingColor(context, kColorBorder, false, false, false);
            context.DrawRect(frame, true);
        }
        else
            field->Draw3DBorder(context, frame, 1, 1);
        context.Restore();
    }
    // The background goes back to white so that this run's own does not carry over to what is
    // drawn next.
    context.SetBackground(RyContext::GetWhite());
    set_foreground();
    // Both are needed: the link style and a link text that is not empty.
    if (link && RyStringGetLength(GetLinkText()) != 0)
        context.DrawLink(GetLinkText(),
                         Rect(int64_t(x) - 1, top, int64_t(std::ceil(width)) + 3, height));
}
