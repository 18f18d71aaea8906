// The desktop's settings handed to a running GTK. GTK reads them itself only as it starts, and
// later only while its own event loop runs, which the engine does not run for it: a change the
// engine heard of is set on GTK's settings instead, so that the styles made after it follow.
#pragma once

#include "platform/host/host_xsettings.h"

// Sets the theme's name, the icon theme's and the font GTK draws with from the settings; a
// setting that is missing, not text or not UTF-8 hands that value back to GTK's own source.
// False, doing nothing, while GTK does not run.
bool HostGtkFollowSettings(const HostXSettings &settings);
