// The theme without colours, and the slot that holds the theme in effect.
#include "platform/linux/native_theme.h"

#include <new>

namespace
{

RyNativeTheme *s_theme = nullptr;

} // namespace

bool RyNativeTheme::GetColor(uint32_t, uint32_t, uint32_t, uint32_t, RyColor &)
{
    return false;
}

RyNativeTheme &RyNativeThemeGet()
{
    static RyNativeTheme s_plain;
    return s_theme != nullptr ? *s_theme : s_plain;
}

void RyNativeThemeSet(RyNativeTheme *theme)
{
    s_theme = theme;
}

RyNativeTheme *RyWindowsThemeCreate()
{
    return new (std::nothrow) RyNativeTheme;
}
