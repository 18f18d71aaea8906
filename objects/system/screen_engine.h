// The screen base's engine half, as the object model installs it onto the interface floor
// (platform/interface/screen_engine.h): the notification queue a screen starts and stops, the
// handles its timed messages and motions hold, the base's wait, the menu-bar update the stacks
// answer and the mode's word on pixel scaling.
#pragma once

class RyScreenContext;

// Installs the hooks, before the first screen is made: the application calls it at start-up,
// as do the targets that run the engine without it (platform/linux/tests/desktop_installed.cpp).
void RyScreenInstallEngineHooks();

// The base screen's wait (screen_wait.cpp): runs passes until the deadline, quit, abort or (with
// any_event) the first event handled; answers abort.
bool RyScreenEngineWait(RyScreenContext &screen, double duration, bool dispatch, bool any_event);
