// The desktop's platform fonts: the host layer's logical fonts, measured through the graphics
// library, behind the font list (platform/interface/font_list.h).
#pragma once

#include "platform/interface/font_list.h"

// What the desktop installs as the font list's platform (RyDesktopInstall).
extern const RyPlatformFontHooks kRyDesktopFontHooks;
