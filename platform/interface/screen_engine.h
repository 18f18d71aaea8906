// The base screen's engine half. Its wait runs the engine (the deletion pools, the event and
// notification queues, timed messages sent along the message path), and its timed messages and
// motions hold object handles, whose blocks the object model frees: all of that lies on the
// floors above. The base reaches it through these hooks, which the application installs at
// start-up from the object model (RyScreenInstallEngineHooks, objects/system/screen_engine.h). Each
// one left null answers as a screen with no engine behind it would.
#pragma once

class RyScreenContext;
struct RyObjectHandle;

struct RyScreenEngineHooks
{
    // A screen was made: starts the notification queue, which the waits run and sleep on. Null
    // starts nothing.
    void (*start)();
    // A screen goes: stops the notification queue and lets go of the screen's timed messages.
    // Null does neither.
    void (*finish)(RyScreenContext &screen);
    // The base screen's wait (RyScreenContext::Wait). Null answers at once whether the engine
    // is to stop.
    bool (*wait)(RyScreenContext &screen, double duration, bool dispatch, bool any_event);
    // Wakes a sleeping wait, from any thread. Null does nothing.
    void (*wake)();
    // Takes one more reference to an object handle, and lets go of one: the handles are the
    // object model's, which alone knows their count. Null leaves the count alone: without the
    // object model no handle was ever made.
    void (*retain_handle)(RyObjectHandle *handle);
    void (*release_handle)(RyObjectHandle *handle);
    // The base screen's menu-bar update (RyScreenContext::UpdateMenuBar), which the stacks
    // answer. Null updates nothing.
    void (*update_menu_bar)();
    // Whether the build's mode lets the screen scale pixels (SetupPixelScaling). Null answers
    // no.
    bool (*mode_scales_pixels)();
};
extern RyScreenEngineHooks RyScreenEngineLayer;
