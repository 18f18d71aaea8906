// The desktop's theme: the one without colours.
#include "platform/linux/windows_theme.h"

#include <new>

RyNativeTheme *RyWindowsThemeCreate()
{
    return new (std::nothrow) RyNativeTheme;
}
