// The room a button's content asks for, as formattedWidth and formattedHeight read it: its
// label's widest line inside the margins, at least its icon, a check box's indicator beside it,
// the decoration of an option menu or a cascade's arrow, the tab row of a tabbed button. A
// closed button asks for none.
#include <algorithm>

#include "controls/button/button.h"
#include "controls/image/image.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "platform/interface/native_theme.h"
#include "stack/window/engine_view.h"

namespace
{

// The room a tab takes beside its text in the looks without a theme.
constexpr int32_t kIndicatorWidth = 13;
// One and a half times the option menu's decoration.
constexpr int32_t kOptionRoom = 18;
constexpr int32_t kTabRowExtra = 8;

// Each line of the text, split at line ends.
template <typename F> void ForEachLine(RyStringRef text, F &&each)
{
    uint32_t length = RyStringGetLength(text);
    for (uint32_t start = 0; start <= length;)
    {
        uint32_t end = start;
        while (end < length && RyStringGetCharAtIndex(text, end) != u'\n')
            end++;
        RyOwned<RyString> line;
        if (!RyStringCopySubstring(text, {start, end - start}, line.out()))
            RyErrorReset();
        else
            each(line.get());
        if (end == length) break;
        start = end + 1;
    }
}

// The icon the button shows now, found first; null when it shows none.
RyImage *ShownIcon(RyButton &button)
{
    if ((button.GetFlags() & kRyButtonFlagShowIcon) == 0 || button.GetIcons() == nullptr)
        return nullptr;
    button.UpdateIcon();
    return button.GetIconImage();
}

// A check box or radio button whose indicator shows, there being no icon in its place.
bool ShowsIndicator(const RyButton &button)
{
    uint32_t style = button.GetFlags() & kRyButtonStyleMask;
    bool icon = (button.GetFlags() & kRyButtonFlagShowIcon) != 0 && button.GetIcons() != nullptr;
    return !icon && (style == kRyButtonStyleCheckbox || style == kRyButtonStyleRadio);
}

} // namespace

int32_t RyButton::GetTabsWidth()
{
    int32_t width = 0, spacing = GetTabSpacing();
    ForEachLine(GetText(), [&](RyStringRef line) { width += MeasureText(line).width + spacing; });
    if (RyThemeEmulatedLook != 0)
        width += RyNativeThemeGet().GetMetric(0) + RyNativeThemeGet().GetMetric(1);
    return width;
}

uint32_t RyButton::GetFormattedWidth()
{
    if (GetOpenCount() == 0) return 0;
    if (IsTabbed()) return uint32_t(std::max(GetTabsWidth(), 0));
    const int16_t(&margins)[4] = GetMargins();
    int32_t width = 0;
    RyStringRef label = GetDisplayLabel();
    if (!RyStringIsEmpty(label))
    {
        int32_t widest = 0;
        ForEachLine(label, [&](RyStringRef line)
                    { widest = std::max<int32_t>(widest, MeasureText(line).width); });
        width = widest + margins[0] + margins[1];
    }
    if (RyImage *icon = ShownIcon(*this)) width = std::max<int32_t>(width, icon->GetRect().width);
    if (ShowsIndicator(*this)) width += kIndicatorWidth + margins[0];
    if ((GetFlags() & kRyButtonStyleMask) == kRyButtonStyleMenu)
    {
        if (m_menu_mode == kRyMenuModeOption)
            width += kOptionRoom;
        else if (m_menu_mode == kRyMenuModeCascade)
            width += GetRect().height;
    }
    return uint32_t(std::max(width, 0));
}

uint32_t RyButton::GetFormattedHeight()
{
    if (GetOpenCount() == 0) return 0;
    const int16_t(&margins)[4] = GetMargins();
    int32_t height = MeasureText(kRyEmptyString).height + margins[2] + margins[3];
    if (RyImage *icon = ShownIcon(*this))
        height = std::max<int32_t>(height, icon->GetRect().height);
    else if (ShowsIndicator(*this))
        height = std::max(height, kIndicatorWidth);
    else if (IsTabbed())
        height += kTabRowExtra;
    return uint32_t(std::max(height, 0));
}
