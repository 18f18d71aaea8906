// The desktop's platform player over GStreamer (platform/host/host_gstreamer.h): a playbin per
// movie, its frames handed to the engine as bitmaps and shown in a window of its own when the
// player has a stack window, its time in milliseconds, selections and rates as segment seeks, a
// seek back for looping. Bus messages and the 100 ms tick of a playing movie are read on each
// pass of the engine's wait. Nodes, pan, tilt, zoom, constraints and tracks are not supported:
// their gets leave the primed values.
#pragma once

#include "controls/player/platform_player.h"

// The factory the desktop installs; null when GStreamer cannot be loaded.
RyPlatformPlayer *RyGStreamerPlayerCreate(bool dont_use_qt);
