// Locks and wake-up events for work handed between threads. An event is auto-reset: one wait
// consumes one signal, and signals given while nobody waits are kept until the next wait. Its
// descriptor can be polled beside others, so a thread sleeping on sockets or on window input
// still wakes when another thread signals it.
#pragma once

#include <cstdint>

struct HostMutex;
struct HostEvent;
struct HostSemaphore;

// False, with the last error set, when the system cannot make one.
[[nodiscard]] bool HostMutexCreate(HostMutex *&r_mutex);
void HostMutexDestroy(HostMutex *mutex);
void HostMutexLock(HostMutex *mutex);
void HostMutexUnlock(HostMutex *mutex);

// An unsignalled event; false, with the last error set, when the system cannot make one.
[[nodiscard]] bool HostEventCreate(HostEvent *&r_event);
void HostEventDestroy(HostEvent *event);
void HostEventSignal(HostEvent *event);
// Drops a signal given and not yet consumed.
void HostEventReset(HostEvent *event);
// Waits until the event is signalled, consuming the signal, or until the time-out in
// milliseconds has passed (negative: no limit); true when it was signalled.
bool HostEventWait(HostEvent *event, int32_t timeout_ms);
// The descriptor that becomes readable while the event is signalled, for the host layer's own
// multi-way waits.
int HostEventGetDescriptor(const HostEvent *event);

enum HostEventWaitResult : uint32_t
{
    kHostEventTimedOut,
    kHostEventSignalled,
    kHostEventDescriptorReady,
};
// Sleeps until the event is signalled, one of the descriptors becomes readable, or the time-out
// in milliseconds passes (negative: no limit). The signal is left for the event's owner to
// consume; a signalled event is reported before a readable descriptor.
HostEventWaitResult HostEventWaitWithDescriptors(HostEvent *event, int32_t timeout_ms,
                                                 const int *descriptors, uint32_t count);

// A counting semaphore at 0, for a thread that only ever sleeps on it alone: cheaper to wait on
// and to wake than an event, which must be pollable. False, with the last error set, when the
// system cannot make one.
[[nodiscard]] bool HostSemaphoreCreate(HostSemaphore *&r_semaphore);
void HostSemaphoreDestroy(HostSemaphore *semaphore);
void HostSemaphorePost(HostSemaphore *semaphore);
// Waits without time limit until the count is above 0, and takes one.
void HostSemaphoreWait(HostSemaphore *semaphore);

// An identifier of the calling thread, equal for equal threads.
uint64_t HostThreadGetCurrentId(void);
// Lets another ready thread run before the calling one goes on.
void HostThreadYield(void);
// How many processors the calling thread may run on (at least 1), which is what decides whether
// waiting by spinning can ever see another thread's work.
uint32_t HostThreadGetProcessorCount(void);
// Tells the processor the caller is spinning on a value another thread will change.
void HostThreadSpinPause(void);
