// The look's defaults for what the engine draws itself: colours and fonts read from the GTK
// styles of the widgets they stand for, so an engine button's text matches a GTK button's, a
// selected list line the selection of a GTK list and a tool tip GTK's own tool tips. Without GTK
// the fixed answers stand.
#include <algorithm>
#include <cmath>

#include "foundation/values/error.h"
#include "platform/host/host_gtk.h"
#include "platform/linux/gtk_theme.h"

namespace
{

bool IsMenuType(uint32_t type)
{
    return type >= kRyControlTypeMenu && type <= kRyControlTypeComboBox;
}

// The font of menus, tool tips and everything else is that of the style standing for each.
uint32_t FontStyleOf(uint32_t type)
{
    if ((type >= kRyControlTypeMenu && type <= kRyControlTypePulldownMenu) ||
        type == kRyControlTypePopupMenu)
        return kRyWidgetMenu;
    if (type == kRyControlTypeToolTip) return kRyWidgetToolTip;
    return RyGtkTheme::kWindowStyle;
}

RyColor Widen(const uint8_t rgb[3])
{
    return {uint16_t(rgb[0] * 257), uint16_t(rgb[1] * 257), uint16_t(rgb[2] * 257)};
}

// The GTK theme in effect, started; null when the engine draws with its own look.
RyGtkTheme *Current()
{
    auto *theme = dynamic_cast<RyGtkTheme *>(&RyNativeThemeGet());
    return theme != nullptr && theme->IsSupported(kRyWidgetPushButton) ? theme : nullptr;
}

constexpr uint16_t kDefaultSize = 12;

} // namespace

bool RyGtkTheme::GetControlColor(uint32_t type, uint32_t state, uint32_t property, RyColor &r_color)
{
    if (!Started()) return false;
    bool disabled = (state & kRyWidgetStateDisabled) != 0;
    bool selected = (state & kRyThemeStateSelected) != 0;
    uint32_t style = 0, gtk_state = kHostGtkStateNormal;
    bool background = true;
    switch (property)
    {
    case 1:
        background = false;
        style = type == kRyControlTypeButton ? kRyWidgetPushButton
                : IsMenuType(type)           ? kRyWidgetMenu
                                             : kRyWidgetListRow;
        if (disabled)
            gtk_state = kHostGtkStateInsensitive;
        else if (selected)
            gtk_state = IsMenuType(type) ? kHostGtkStatePrelight : kHostGtkStateSelected;
        break;
    case 3:
        if (selected)
        {
            style = IsMenuType(type) ? kRyWidgetMenu : kRyWidgetListRow;
            gtk_state = IsMenuType(type) ? kHostGtkStatePrelight : kHostGtkStateSelected;
        }
        else if (type == kRyControlTypeInputField || type == kRyControlTypeList ||
                 type == kRyControlTypeOptionMenu || type == kRyControlTypeComboBox)
            return false;
        else
            style = type == kRyControlTypeMenuItem ? kMenuStyle : kWindowStyle;
        break;
    case 8:
    case 10:
        // The light edge: the base colour GTK fills text entries with.
        style = kRyWidgetTextField;
        break;
    case 9:
    case 11:
        // The shadow: the grey of a disabled button's text, as the menu colours take it.
        background = false;
        style = kRyWidgetPushButton;
        gtk_state = kHostGtkStateInsensitive;
        break;
    default:
        return false;
    }
    uint8_t rgb[3];
    if (!HostGtkStyleColor(Style(style), gtk_state, background, rgb)) return false;
    r_color = Widen(rgb);
    return true;
}

bool RyGtkTheme::GetControlFont(uint32_t type, std::string &r_face, uint16_t &r_size)
{
    if (!Started()) return false;
    const char *family = nullptr;
    double points = 0;
    if (!HostGtkStyleFont(Style(FontStyleOf(type)), family, points) || points <= 0) return false;
    // The engine's text sizes are pixels at 96 dots an inch; GTK's are points.
    double pixels = std::round(points * 96 / 72);
    r_face = family;
    r_size = uint16_t(std::clamp(pixels, 1.0, 65535.0));
    return true;
}

bool RyGtkTheme::GetToolTipTextColor(RyColor &r_color)
{
    uint8_t rgb[3];
    if (!Started() || !HostGtkStyleColor(Style(kToolTipTextStyle), 0, false, rgb)) return false;
    r_color = Widen(rgb);
    return true;
}

bool RyGtkTheme::GetFont(uint32_t theme_class, RyNameRef &r_name, uint16_t &r_size,
                         uint16_t &r_style)
{
    std::string face;
    uint16_t size = 0;
    if (theme_class != kRyControlTypeToolTip || !GetControlFont(theme_class, face, size))
        return false;
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars(face.data(), uint32_t(face.size()), name.out()))
    {
        RyErrorReset();
        return false;
    }
    m_tool_tip_face = std::move(name);
    r_name = m_tool_tip_face.get();
    r_size = size;
    r_style = 0;
    return true;
}

bool RyPlatformGetControlColor(uint32_t type, uint32_t, uint32_t state, uint32_t property,
                               RyColor &r_color)
{
    RyGtkTheme *theme = Current();
    return theme != nullptr && theme->GetControlColor(type, state, property, r_color);
}

bool RyPlatformGetControlTextSize(uint32_t type, uint32_t part, uint32_t state, uint32_t metric,
                                  int32_t &r_size)
{
    if (metric != 2) return false;
    std::string face;
    uint16_t size = kDefaultSize;
    (void)RyPlatformGetControlFont(type, part, state, 0, face, size);
    r_size = size;
    return true;
}

bool RyPlatformGetControlFont(uint32_t type, uint32_t, uint32_t, uint32_t, std::string &r_face,
                              uint16_t &r_size)
{
    RyGtkTheme *theme = Current();
    if (theme != nullptr && theme->GetControlFont(type, r_face, r_size)) return true;
    r_face = "sans-serif";
    r_size = kDefaultSize;
    return true;
}
