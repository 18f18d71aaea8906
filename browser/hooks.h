// The library's working memory and its run-loop actions. The allocator hooks may be called from
// any thread; the action list and the waits belong to the engine's main thread.
#pragma once

#include <cstddef>

#include "browser/browser.h"

[[nodiscard]] bool RyBrowserAllocate(size_t size, void *&r_block);
[[nodiscard]] bool RyBrowserReallocate(void *block, size_t new_size, void *&r_block);
void RyBrowserDeallocate(void *block);

// An action runs on every pass of the host's loop. Adding a pair that is registered already
// counts it once more; removing it counts down, and a removal during a run only marks the
// record, which the next run that reaches it frees.
[[nodiscard]] bool RyBrowserRunloopActionAdd(RyBrowserRunloopCallback callback, void *context);
void RyBrowserRunloopActionRemove(RyBrowserRunloopCallback callback, void *context);
void RyBrowserRunloopRun(void *context);

// How long a blocking call waits for an answer before it gives up.
constexpr double kRyBrowserWaitLimitSeconds = 30.0;

// What the library waits with when the host installed no wait function: one blocking pass of
// the platform's event loop, returning within the seconds given. Installed by the factory that
// owns that loop; null yields the processor instead.
typedef void (*RyBrowserIdleWait)(double seconds);
void RyBrowserSetIdleWait(RyBrowserIdleWait wait);

// One pass of the host's wait; true at once after one idle pass when the host installed none.
bool RyBrowserWait(void);
void RyBrowserBreakWait(void);
// Waits until done(context) answers true: false when the host's wait answers false or the limit
// passes first.
[[nodiscard]] bool RyBrowserWaitFor(bool (*done)(void *context), void *context);

#if RY_TEST_BUILD
// Tests lower the limit so that a page that never answers is given up in a second.
void RyBrowserTestSetWaitLimit(double seconds);
#endif
