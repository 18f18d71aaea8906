// A tabbed button's row of tabs over its pane: through the theme's tab and pane widgets when the
// theme draws them, else the engine's bevelled tabs of the Windows 95 and Motif looks or the
// trapezoids of the Macintosh emulation. The tab of
// menuHistory is the selected one; a tab written with a leading "(" is disabled.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "controls/button/button.h"
#include "controls/button/button_draw_state.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "objects/appearance/font_cache.h"
#include "platform/interface/native_theme.h"
#include "stack/window/engine_view.h"

namespace
{

using RyButtonPixels::I16;
using RyButtonPixels::P;
using RyButtonPixels::Polyline;

// One line of the button's text as the three drawing styles need it: which characters to show, how
// wide they are and whether the tab is greyed.
struct Tab
{
    // A range into the button's whole text rather than a copy, already past a leading "(", so it
    // is meaningful only together with the text it was cut from.
    RyRange text;
    int32_t width;
    // Set by the tab's own "(" or by the whole button being disabled, so the painters test this
    // one flag.
    bool disabled;
};

} // namespace

// Splits the text into tabs, then paints with exactly one of three branches: theme widgets,
// Macintosh trapezoids or bevelled tabs. The last two finish by shrinking state.face to the pane
// under the row, while the theme branch leaves it as it was. The font from GetFont is held
// throughout, so each of the three exits must release it.
void RyButton::DrawTabs(RyButtonDrawState &state)
{
    RyContext &context = state.context;
    RyRectangle rect = state.face;
    RyStringRef text = GetText();
    RyFont *font = GetFont();
    float ascent = RyFontGetAscent(font), descent = RyFontGetDescent(font);
    float leading = RyFontGetLeading(font);
    RyGAffineTransform identity = RyGAffineTransformMakeIdentity();
    std::vector<Tab> tabs;
    uint32_t length = RyStringGetLength(text);
    // Splits as TabUnderPoint does, so a tab has the same index here and in the hit test. Empty
    // text gives no tabs, an empty line between two others gives a tab of zero text width, and a
    // final newline adds none: "A\n" is one tab, because start becomes 2 and equals the length.
    for (uint32_t start = 0; start < length;)
    {
        uint32_t end = start;
        while (end < length && RyStringGetCharAtIndex(text, end) != u'\n')
            end++;
        bool off = start < end && RyStringGetCharAtIndex(text, start) == u'(';
        // For "(Cut" at offset 0 the range is start 1, length 3. The start < end test above keeps
        // an empty line from reading the next character and the length from going below zero.
        RyRange shown = {start + (off ? 1u : 0u), end - start - (off ? 1u : 0u)};
        tabs.push_back({shown, RyFontMeasureTextSubstringRounded(font, text, shown, identity),
                        off || state.disabled});
        start = end + 1;
    }
    int32_t a = int32_t(std::ceil(ascent + descent));
    int32_t baseline = rect.y + 2 + int32_t(std::ceil(ascent + leading));
    // m_menu_history counts from 1, and 0 falls back to the first tab. A value past the last tab
    // matches no index below, so no tab is drawn as selected.
    size_t selected = m_menu_history >= 1 ? size_t(m_menu_history - 1) : 0;
    int32_t pressed_tab = GetPressedTab();
    // tabs.size() stands for no pressed tab, since the loops never reach that index. TabUnderPoint
    // also returns the tab count for a point to the right of the last tab, which likewise matches
    // none.
    size_t pressed = pressed_tab >= 0 ? size_t(pressed_tab) : tabs.size();
    int32_t y = rect.y;
    auto label = [&](const Tab &tab, int32_t x, int32_t at, bool held = false)
    {
        if (tab.disabled)
        {
            if (RyLookAndFeel == kRyLookMotif)
            {
                // Motif greys a label by drawing it once at about half opacity. The opacity
                // belongs to the context, so it has to go back to 255 before anything else is
                // drawn.
                SetDrawingColor(context, kRyColorFore, false, false, false);
                context.SetOpacity(127);
                context.DrawTextSubstring(float(x), I16(at), text, tab.text, font, false, false,
                                          false, false);
                context.SetOpacity(255);
                return;
            }
            // Other looks etch a disabled label: a copy in the top colour one pixel lower, then
            // the text itself in the bottom colour by the shared call at the end.
            SetDrawingColor(context, kRyColorTop, false, false, false);
            context.DrawTextSubstring(float(x), I16(at + 1), text, tab.text, font, false, false,
                                      false, false);
            SetDrawingColor(context, kRyColorBottom, false, false, false);
        }
        else
            SetDrawingColor(context, held ? 14 : 13, false, true, held);
        context.DrawTextSubstring(float(x), I16(at), text, tab.text, font, false, false, false,
                                  false);
    };

    if (ThemeSupports(kRyWidgetTabPane) && ThemeSupports(kRyWidgetTab))
    {
        RyNativeTheme &theme = RyNativeThemeGet();
        int32_t overlap = theme.GetMetric(0), padding = theme.GetMetric(1);
        int32_t inset = theme.GetMetric(2), raise = theme.GetMetric(3);
        int32_t row = a + 4;
        // Left edges come first, with neighbours overlapping by the theme's overlap. The step is
        // the tab's full width, text plus inset and padding, less that overlap, which is the
        // spacing GetTabSpacing returns for an emulated look.
        std::vector<int32_t> lefts;
        int32_t x = rect.x + 2;
        for (const Tab &tab : tabs)
        {
            lefts.push_back(x);
            x += tab.width + inset + padding - overlap;
        }
        // The sizes are clamped at 0 before the cast, because a button shorter than its row of
        // tabs would otherwise wrap to a huge unsigned height.
        RyRectangle pane = {rect.x, I16(rect.y + row), uint16_t(std::max(rect.width - 1, 0)),
                            uint16_t(std::max(int32_t(rect.height) - row - 1, 0))};
        RyRectangle gap = {0, 0, 0, 0};
        for (size_t i = 0; i < tabs.size(); i++)
        {
            if (i == selected)
            {
                // The pane is drawn just before the selected tab, so that tab lands on top of it.
                // The gap is measured from the pane's left edge, not the window's: with the first
                // tab selected it starts at 2.
                gap = {I16(lefts[i] - rect.x), 0, uint16_t(tabs[i].width + inset + padding), 0};
                (void)DrawThemeWidget(context, kRyWidgetTabPane, state.disabled ? 1u : 0u, pane,
                                      kRyWidgetDataLeaveOut, &gap);
            }
            uint32_t tab_state = tabs[i].disabled ? uint32_t(kRyWidgetStateDisabled) : 0u;
            if (i == selected) tab_state |= kRyWidgetStateChecked;
            if (i == pressed) tab_state |= kRyWidgetStatePressed | kRyWidgetStateMouseOver;
            if (int32_t(i) == GetHotTab()) tab_state |= kRyWidgetStateMouseOver;
            // An unselected tab starts lower by raise and is shorter by the same amount, so the
            // bottoms of all tabs still meet the pane at y + row. Its label moves down with it.
            RyRectangle area = {I16(lefts[i]), I16(y + (i == selected ? 0 : raise)),
                                uint16_t(tabs[i].width + inset + padding),
                                uint16_t(row - (i == selected ? 0 : raise))};
            (void)DrawThemeWidget(context, kRyWidgetTab, tab_state, area, kRyWidgetDataNone,
                                  nullptr);
            label(tabs[i], lefts[i] + inset, baseline + (i == selected ? 0 : raise));
        }
        // With no selected tab the loop never drew the pane, so it is drawn here whole, without a
        // gap.
        if (selected >= tabs.size())
            (void)DrawThemeWidget(context, kRyWidgetTabPane, state.disabled ? 1u : 0u, pane,
                                  kRyWidgetDataNone, nullptr);
        RyFontRelease(font);
        return;
    }

    if (RyLookAndFeel == kRyLookMacintosh)
    {
        // Trapezoids whose slanted sides rise c over the tab's height h.
        int32_t h = a - 2, c = (h - 2) / 3;
        // s0 and s7 will hold the feet of the chosen tab. Starting both at the left edge makes the
        // pane's outline close into a full rectangle when no tab is chosen.
        int32_t x = rect.x + 2, s0 = rect.x, s7 = rect.x;
        for (size_t i = 0; i < tabs.size(); i++)
        {
            int32_t w = tabs[i].width;
            bool chosen = i == selected;
            const RyPoint shape[] = {P(x, y + h + 2),          P(x + c, y + 3),
                                     P(x + c + 2, y + 1),      P(x + c + 4, y),
                                     P(x + c + w + 6, y),      P(x + c + w + 8, y + 1),
                                     P(x + c + w + 10, y + 3), P(x + 2 * c + w + 10, y + h + 2)};
            // An unchosen tab takes the shadow colour only when the button sets one: the
            // inherited default is black, under which its label would not show.
            bool shaded = !chosen && SetsOwnColor(kRyColorShadow);
            if (i == pressed && !chosen)
                context.SetForeground(RyButtonPixels::kDarkGray);
            else
                SetDrawingColor(context, shaded ? kRyColorShadow : kRyColorBack, false, false,
                                false);
            context.FillPolygon(shape, 8);
            // The fill reaches two pixels below the line of the pane's top, but the outline's feet
            // stop on that line, at y + h, where the pane's outline joins them.
            RyPoint outline[8];
            std::copy(std::begin(shape), std::end(shape), outline);
            outline[0].y = outline[7].y = I16(y + h);
            context.SetForeground(RyContext::GetBlack());
            context.DrawLines(outline, 8, false);
            if (!chosen)
            {
                const RyPoint inner[] = {P(x + 1, y + h),         P(x + c + 1, y + 3),
                                         P(x + c + 2, y + 2),     P(x + c + 4, y + 1),
                                         P(x + c + w + 5, y + 1), P(x + c + w + 7, y + 2),
                                         P(x + c + w + 9, y + 3), P(x + 2 * c + w + 9, y + h)};
                SetDrawingColor(context, kRyColorBottom, false, false, false);
                Polyline(context, inner);
            }
            const RyPoint lit[] = {P(x + 2, y + h), P(x + c + 1, y + 5), P(x + c + 3, y + 3),
                                   P(x + c + 4, y + 2), P(x + c + w + 6, y + 2)};
            SetDrawingColor(context, kRyColorTop, false, false, false);
            Polyline(context, lit);
            if (chosen)
            {
                // With a = 16, h is 14 and c is 4, so a 40-pixel label puts the right foot at x +
                // 58. The next tab then starts at x + 40 + 9 + 9, also x + 58.
                s0 = x;
                s7 = x + 2 * c + w + 10;
            }
            if (tabs[i].disabled)
            {
                context.SetForeground(RyContext::GetGray());
                context.DrawTextSubstring(float(x + h / 2 + 2), I16(baseline), text, tabs[i].text,
                                          font, false, false, false, false);
            }
            else
                label(tabs[i], x + h / 2 + 2, baseline, i == pressed);
            x += w + 2 * h / 3 + 9;
        }
        int32_t b = rect.y + rect.height - 1, r = rect.x + rect.width - 1, l = rect.x;
        // Runs from the chosen tab's left foot round the pane to its right foot, leaving the top
        // open beneath that tab so the two read as one sheet. The shade and light lines below
        // repeat the path one and two pixels further in.
        const RyPoint outer[] = {P(s0, y + h), P(l, y + h), P(l, b),
                                 P(r, b),      P(r, y + h), P(s7, y + h)};
        context.SetForeground(RyContext::GetBlack());
        Polyline(context, outer);
        const RyPoint shade[] = {P(s0 + 1, y + h + 1), P(l + 1, y + h + 1), P(l + 1, b - 1),
                                 P(r - 1, b - 1),      P(r - 1, y + h + 1), P(s7, y + h + 1)};
        SetDrawingColor(context, kRyColorBottom, false, false, false);
        Polyline(context, shade);
        const RyPoint light[] = {P(s0 + 1, y + h + 2), P(l + 2, y + h + 2), P(l + 2, b - 2),
                                 P(r - 2, b - 2),      P(r - 2, y + h + 2), P(s7, y + h + 2)};
        SetDrawingColor(context, kRyColorTop, false, false, false);
        Polyline(context, light);
        state.face = {rect.x, I16(y + h), rect.width,
                      uint16_t(std::max(int32_t(rect.height) - h, 0))};
        RyFontRelease(font);
        return;
    }

    int32_t x = rect.x + 2, selected_x = rect.x, selected_width = 0;
    for (size_t i = 0; i < tabs.size(); i++)
    {
        int32_t w = tabs[i].width;
        bool chosen = i == selected;
        // before_chosen is true for the tab just right of the chosen one, and after_chosen for the
        // tab just left of it. Both leave out the edge they share with the chosen tab, which is
        // wider than the step and reaches into their space.
        bool before_chosen = i > 0 && i - 1 == selected, after_chosen = i + 1 == selected;
        if (chosen)
        {
            selected_x = x;
            selected_width = w;
            SetDrawingColor(context, kRyColorBack, false, false, false);
            // The chosen tab starts two pixels higher than its neighbours and its fill runs down
            // past the pane's top line at y + a. That line is drawn after the loop and skips this
            // stretch.
            context.FillRect({I16(x + 1), I16(y + 1), uint16_t(w + 16), uint16_t(a + 2)}, false);
            const RyPoint top[] = {P(x, y + a), P(x, y + 2), P(x + 2, y), P(x + w + 12, y)};
            SetDrawingColor(context, kRyColorTop, false, false, false);
            Polyline(context, top);
            SetDrawingColor(context, kRyColorBottom, false, false, false);
            context.DrawLine(I16(x + w + 13), I16(y + 2), I16(x + w + 13), I16(y + a));
            const RyPoint edge[] = {P(x + w + 13, y + 1), P(x + w + 14, y + 2),
                                    P(x + w + 14, y + a)};
            context.SetForeground(RyContext::GetBlack());
            Polyline(context, edge);
        }
        else
        {
            SetDrawingColor(context, SetsOwnColor(kRyColorShadow) ? kRyColorShadow : kRyColorBack,
                            false, false, false);
            context.FillRect(
                {I16(x + 3), I16(y + 2), uint16_t(w + 7), uint16_t(std::max(a - 3, 0))}, false);
            SetDrawingColor(context, kRyColorTop, false, false, false);
            if (before_chosen)
            {
                // With a 40-pixel chosen label at x, its black edge is at x + 54 and this tab
                // begins at x + 52. Starting the highlight at + 3, or x + 55, keeps that edge
                // intact.
                const RyPoint top[] = {P(x + 3, y + 3), P(x + 4, y + 2), P(x + w + 11, y + 2)};
                Polyline(context, top);
            }
            else
            {
                const RyPoint top[] = {P(x + 2, y + a - 1), P(x + 2, y + 4), P(x + 4, y + 2),
                                       P(x + w + 11, y + 2)};
                Polyline(context, top);
            }
            if (!after_chosen)
            {
                SetDrawingColor(context, kRyColorBottom, false, false, false);
                context.DrawLine(I16(x + w + 12), I16(y + 4), I16(x + w + 12), I16(y + a - 1));
                const RyPoint edge[] = {P(x + w + 12, y + 3), P(x + w + 13, y + 4),
                                        P(x + w + 13, y + a - 1)};
                context.SetForeground(RyContext::GetBlack());
                Polyline(context, edge);
            }
        }
        label(tabs[i], x + 8, baseline + (chosen ? 0 : 2));
        // The step must equal kTabPadding plus the label width, or presses would land on a
        // different tab from the one drawn.
        x += w + 12;
    }
    int32_t t = rect.y + a, b = rect.y + rect.height, l = rect.x, r = rect.x + rect.width;
    SetDrawingColor(context, kRyColorTop, false, false, false);
    // The pane's top line stops at the chosen tab's left edge and resumes at its width + 15, one
    // pixel past its black right edge at + 14.
    const RyPoint left[] = {P(l + 2, b - 2), P(l + 2, t), P(selected_x, t)};
    Polyline(context, left);
    context.DrawLine(I16(selected_x + selected_width + 15), I16(t), I16(r - 2), I16(t));
    SetDrawingColor(context, kRyColorBottom, false, false, false);
    const RyPoint lower[] = {P(l + 2, b - 2), P(r - 2, b - 2), P(r - 2, t + 1)};
    Polyline(context, lower);
    context.SetForeground(RyContext::GetBlack());
    const RyPoint outer[] = {P(l + 1, b - 1), P(r - 1, b - 1), P(r - 1, t + 1)};
    Polyline(context, outer);
    // The face now begins at the pane's top line, and its height is clamped at 0 for a button
    // shorter than its tabs.
    state.face = {rect.x, I16(t), rect.width, uint16_t(std::max(b - t, 0))};
    RyFontRelease(font);
}
