// Presses on a tabbed button. Each tab is its label's width plus the look's spacing wide, from
// two pixels inside the left edge. A tab written with a leading "(" cannot be chosen. Where tabs
// track presses, the tab pressed is drawn pressed while the pointer stays on it and is chosen
// when the button is released there; elsewhere the press chooses at once.
#include "controls/button/button.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "objects/appearance/font_cache.h"
#include "platform/interface/native_theme.h"
#include "stack/window/engine_view.h"

namespace
{

// The spacing of the Windows 95 and Motif tabs.
constexpr int32_t kTabPadding = 12;
// The theme's feature of tracking tab presses.
constexpr uint32_t kThemeFeatureTabTracking = 2;

// The tab the press went to; -1 for none.
int32_t s_pressed_tab = -1;
// The tab under the pointer, for the theme's hot tab; -1 for none.
int32_t s_hot_tab = -1;
// The theme's metric of where its tabs start, from the button's left edge.
constexpr uint32_t kThemeMetricTabStart = 4;

bool Inside(const RyRectangle &rect, int32_t x, int32_t y)
{
    return x >= rect.x && y >= rect.y && x < rect.x + int32_t(rect.width) &&
           y < rect.y + int32_t(rect.height);
}

} // namespace

bool RyButtonUsesTabTracking()
{
    if (RyThemeEmulatedLook == 0) return RyLookAndFeel == kRyLookMacintosh;
    RyNativeTheme &theme = RyNativeThemeGet();
    return theme.IsSupported(kRyWidgetTab) && theme.HasFeature(kThemeFeatureTabTracking);
}

int32_t RyButton::GetTabSpacing()
{
    if (RyThemeEmulatedLook != 0)
    {
        RyNativeTheme &theme = RyNativeThemeGet();
        return theme.GetMetric(2) + theme.GetMetric(1) - theme.GetMetric(0);
    }
    if (RyLookAndFeel != kRyLookMacintosh) return kTabPadding;
    // The trapezoids' slant grows with the font.
    RyFont *font = GetFont();
    int32_t ascent = int32_t(RyFontGetAscent(font));
    RyFontRelease(font);
    return 2 * (ascent + 10) / 3 + 7;
}

int32_t RyButton::TabUnderPoint(int32_t start_x)
{
    RyRectangle rect = GetRect();
    int32_t x = GetLastMouseX(), y = GetLastMouseY();
    if (!Inside(rect, x, y)) return -1;
    RyStringRef text = GetText();
    uint32_t length = RyStringGetLength(text);
    int32_t right = start_x, index = 0, spacing = GetTabSpacing();
    for (uint32_t start = 0; start < length; index++)
    {
        uint32_t end = start;
        while (end < length && RyStringGetCharAtIndex(text, end) != u'\n')
            end++;
        // A disabled tab's "(" is not shown, so it takes no room.
        uint32_t shown = start < end && RyStringGetCharAtIndex(text, start) == u'(' ? 1 : 0;
        RyOwned<RyString> tab;
        if (!RyStringCopySubstring(text, {start + shown, end - start - shown}, tab.out()))
        {
            RyErrorReset();
            return -1;
        }
        right += MeasureText(tab).width + spacing;
        if (right > x) return index;
        start = end + 1;
    }
    return index;
}

int32_t RyButton::GetPressedTab()
{
    if (!HasState(kRyControlStatePressed) || !IsTabbed() || !RyButtonUsesTabTracking()) return -1;
    if (s_pressed_tab < 0 || TabUnderPoint(GetRect().x + 2) != s_pressed_tab) return -1;
    return s_pressed_tab;
}

void RyButton::PressTab()
{
    if (RyStringIsEmpty(GetText())) return;
    s_pressed_tab = TabUnderPoint(GetRect().x + 2);
    if (RyButtonUsesTabTracking())
        RedrawAll();
    else
        ChooseTab(s_pressed_tab);
}

void RyButton::ReleaseTab()
{
    int32_t pressed = s_pressed_tab;
    s_pressed_tab = -1;
    if (!RyButtonUsesTabTracking()) return;
    // The tab no longer shows pressed, whether or not the release chooses it.
    RedrawAll();
    if (pressed >= 0 && TabUnderPoint(GetRect().x + 2) == pressed) ChooseTab(pressed);
}

void RyButton::ChooseTab(int32_t tab)
{
    if (tab < 0 || uint32_t(tab) + 1 == m_menu_history) return;
    RyStringRef text = GetText();
    uint32_t length = RyStringGetLength(text), start = 0;
    for (int32_t i = 0; i < tab && start < length; i++)
    {
        while (start < length && RyStringGetCharAtIndex(text, start) != u'\n')
            start++;
        start++;
    }
    // A tab written "(" is disabled: it cannot be chosen; a point past the last tab is none.
    if (start >= length || RyStringGetCharAtIndex(text, start) == u'(') return;
    ChooseLine(uint32_t(tab) + 1);
}

int32_t RyButton::GetHotTab() const
{
    return m_hover ? s_hot_tab : -1;
}

void RyButton::TrackHotTab()
{
    if (!IsTabbed() || !ThemeSupports(kRyWidgetTab)) return;
    int32_t tab = TabUnderPoint(GetRect().x + RyNativeThemeGet().GetMetric(kThemeMetricTabStart));
    if (tab == s_hot_tab) return;
    s_hot_tab = tab;
    RedrawAll();
}

void RyButton::ForgetHotTab()
{
    s_hot_tab = -1;
}
