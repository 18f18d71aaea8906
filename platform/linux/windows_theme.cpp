// The desktop's theme: GTK's look where a display is open and GTK starts on it.
#include "platform/linux/windows_theme.h"

#include <new>

#include "platform/linux/gtk_theme.h"

RyNativeTheme *RyWindowsThemeCreate()
{
    return new (std::nothrow) RyGtkTheme;
}
