// The one way for another thread to get work done on the main thread: it posts a callback with
// a context, and the main thread runs the callbacks in posting order during its waits. A post is
// fire-and-forget or blocking (the poster sleeps until its callback has run). The "safe" queue
// runs only where the waiting code says that running arbitrary code is safe; every wait runs the
// normal one.
#pragma once

#include <cstdint>

struct HostEvent;

// A callback that is told whether it was cancelled (by shut-down) instead of delivered.
using RyNotificationCallback = void (*)(void *context);
using RyNotificationCancellableCallback = void (*)(void *context, bool cancelled);

struct RyNotificationQueue
{
    // Queues the callback; false when the queue is not running (before start-up or after
    // shut-down) or memory runs out. A blocking post made on the main thread runs the callback
    // at once, unless it is safe, which could only wait for itself and answers false; one from
    // another thread that shut-down cancelled answers false too.
    [[nodiscard]] static bool Post(RyNotificationCallback callback, void *context, bool blocking,
                                   bool safe);
    [[nodiscard]] static bool Post(RyNotificationCancellableCallback callback, void *context,
                                   bool blocking, bool safe);
    // Runs the normal queue and, when asked, the safe queue; true when any callback ran or a
    // wake was asked for since the last dispatch.
    static bool Dispatch(bool include_safe);
};

// Once only; the calling thread becomes the main thread. False when the wake event or the lock
// cannot be made.
[[nodiscard]] bool RyNotificationQueueInitialize();
// Refuses every later post, cancels what is queued (a cancellable callback hears so; a blocked
// poster wakes) and lets the wake event go.
void RyNotificationQueueFinalize();
inline bool RyNotificationQueueDispatch(bool include_safe)
{
    return RyNotificationQueue::Dispatch(include_safe);
}
// Makes a waiting main thread return, even with nothing posted: the next dispatch answers true.
void RyNotificationQueueWake();
bool RyNotificationQueueHasPending();
// The event the waits sleep on beside their other sources; null while the queue is not running.
// A post signals it only between this call and the next dispatch, so a wait asks for it anew
// before every sleep instead of keeping it across dispatches.
HostEvent *RyNotificationQueueGetWakeEvent();
// Asked just before a sleep. Right after the main thread answered a blocking post, the thread
// that made it usually posts again within microseconds, and a sleep on the wake event would
// then cost the signal, the poll and the reset. When the process may run on more than one
// processor this watches the queue for a few microseconds instead and answers true when a post
// came, so that the caller dispatches rather than sleeps. Otherwise it answers false at once.
bool RyNotificationQueueAwaitPost();
