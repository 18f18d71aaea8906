// The desktop's theme. This build draws no native widgets, so the theme it makes is the one
// without colours, whose load finds no platform look.
#pragma once

#include "platform/interface/native_theme.h"

// A new theme for start-up to load; null when out of memory. What the desktop installs as
// RyPlatformThemeCreate.
RyNativeTheme *RyWindowsThemeCreate();
