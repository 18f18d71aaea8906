// The desktop's theme: GTK's look (gtk_theme.h), which loads only where a display is open.
#pragma once

#include "platform/interface/native_theme.h"

// A new theme for start-up to load; null when out of memory. What the desktop installs as
// RyPlatformThemeCreate.
RyNativeTheme *RyWindowsThemeCreate();
