// The desktop's settings on X: the manager of the screen's settings selection publishes them
// in a property of its window. The connection follows the manager from the moment it opens:
// each change of that property, and each manager that takes the selection over, has the
// settings read again, and when their values changed the hidden window hears
// kHostMessageThemeChanged. A property that does not read is ignored: the last settings that
// did stand.
#pragma once

#include "platform/host/host_xsettings.h"

// The settings as last read: empty while no manager runs or no display is open.
const HostXSettings &HostX11GetSettings(void);
