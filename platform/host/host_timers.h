// One-shot timers that call back on a thread of their own once their time has passed. A
// callback runs off the main thread, so it only hands work over (posts a message) and never
// touches the engine.
#pragma once

#include <cstdint>

using HostTimerCallback = void (*)(uint32_t id, void *context);

// Starts a timer due after the delay in milliseconds. Answers its id, never 0, or 0 when the
// timer thread cannot be started.
[[nodiscard]] uint32_t HostTimerStartOneShot(uint32_t delay_ms, HostTimerCallback callback,
                                             void *context);
// Stops a timer that has not called back; false when it already has or the id names none. A
// callback under way is waited for (except from a callback), so that its context can go.
bool HostTimerCancel(uint32_t id);
