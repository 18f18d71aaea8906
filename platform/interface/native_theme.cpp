// The theme without colours, and the slots that hold the theme in effect and the platform's
// maker.
#include "platform/interface/native_theme.h"

#include <new>

namespace
{

RyNativeTheme *s_theme = nullptr;

} // namespace

RyNativeTheme *(*RyPlatformThemeCreate)() = nullptr;

RyNativeTheme *RyNativeThemeMake()
{
    return RyPlatformThemeCreate != nullptr ? RyPlatformThemeCreate()
                                            : new (std::nothrow) RyNativeTheme;
}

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
