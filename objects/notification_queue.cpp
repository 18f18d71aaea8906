// Records are linked and unlinked only under one lock and run outside it, so a callback may post
// again. A blocking poster borrows a waiter (a semaphore of its own) from a pool and sleeps on it.
//
// Shut-down races with posters on other threads, so the queue keeps its lock for the life of the
// process, decides "refused" under that lock, and leaves a cancelled poster's waiter for the
// poster itself to destroy: it is still sleeping on that waiter's semaphore when it is woken.
#include "objects/notification_queue.h"

#include <atomic>
#include <new>

#include "platform/host/host_sync.h"

namespace
{

struct Waiter
{
    Waiter *next;
    HostSemaphore *semaphore;
};

struct Notification
{
    Notification *next;
    RyNotificationCallback plain;
    RyNotificationCancellableCallback cancellable;
    void *context;
    Waiter *waiter;
    // Set by shut-down for a blocked poster: the callback never ran as delivered.
    bool cancelled;
};

struct Queue
{
    Notification *head = nullptr;
    Notification *tail = nullptr;

    void Push(Notification *record)
    {
        record->next = nullptr;
        if (tail != nullptr)
            tail->next = record;
        else
            head = record;
        tail = record;
    }
    Notification *Pop()
    {
        Notification *record = head;
        if (record != nullptr)
        {
            head = record->next;
            if (head == nullptr) tail = nullptr;
        }
        return record;
    }
};

HostMutex *s_lock = nullptr;
HostEvent *s_wake = nullptr;
std::atomic<bool> s_running{false};
uint64_t s_main_thread = 0;
Queue s_normal;
Queue s_safe;
Waiter *s_pool = nullptr;
std::atomic<uint32_t> s_pending{0};
// A wake asked for with nothing posted, under the lock. The queue's run resets the wake event,
// so without this note such a wake would be lost and the wait would sleep on.
bool s_woken = false;
// Whether the wake event is signalled, under the lock. The waits only watch the event and never
// consume it, so this mirrors it, and a post to a queue already signalled, or a run of a queue
// that nobody signalled since, makes no system call.
bool s_signalled = false;

void SignalWake()
{
    if (s_signalled) return;
    s_signalled = true;
    HostEventSignal(s_wake);
}

void DestroyWaiter(Waiter *waiter)
{
    HostSemaphoreDestroy(waiter->semaphore);
    delete waiter;
}

// Under the lock.
Waiter *BorrowWaiter()
{
    if (s_pool != nullptr)
    {
        Waiter *waiter = s_pool;
        s_pool = waiter->next;
        return waiter;
    }
    Waiter *waiter = new (std::nothrow) Waiter{nullptr, nullptr};
    if (waiter == nullptr) return nullptr;
    if (!HostSemaphoreCreate(waiter->semaphore))
    {
        delete waiter;
        return nullptr;
    }
    return waiter;
}

void Run(Notification &record, bool cancelled)
{
    if (record.cancellable != nullptr)
        record.cancellable(record.context, cancelled);
    else if (!cancelled)
        record.plain(record.context);
}

bool PostRecord(RyNotificationCallback plain, RyNotificationCancellableCallback cancellable,
                void *context, bool blocking, bool safe)
{
    // Read again under the lock; read here so that a callback being cancelled, which runs under
    // the lock, is refused without waiting for it.
    if (s_lock == nullptr || !s_running) return false;
    if (blocking && HostThreadGetCurrentId() == s_main_thread)
    {
        if (safe) return false;
        Notification record = {nullptr, plain, cancellable, context, nullptr, false};
        Run(record, false);
        return true;
    }
    Notification *record =
        new (std::nothrow) Notification{nullptr, plain, cancellable, context, nullptr, false};
    if (record == nullptr) return false;
    HostMutexLock(s_lock);
    if (!s_running)
    {
        HostMutexUnlock(s_lock);
        delete record;
        return false;
    }
    if (blocking && (record->waiter = BorrowWaiter()) == nullptr)
    {
        HostMutexUnlock(s_lock);
        delete record;
        return false;
    }
    Waiter *waiter = record->waiter;
    (safe ? s_safe : s_normal).Push(record);
    s_pending.fetch_add(1, std::memory_order_release);
    SignalWake();
    HostMutexUnlock(s_lock);
    if (!blocking) return true;

    HostSemaphoreWait(waiter->semaphore);
    // Whoever woke us is done with the record: the dispatcher after running it, or shut-down
    // after cancelling it.
    HostMutexLock(s_lock);
    bool keep = !record->cancelled && s_running;
    if (keep)
    {
        waiter->next = s_pool;
        s_pool = waiter;
    }
    HostMutexUnlock(s_lock);
    if (!keep) DestroyWaiter(waiter);
    // A post that shut-down cancelled did not get its work done.
    bool delivered = !record->cancelled;
    delete record;
    return delivered;
}

bool RunQueue(Queue &queue)
{
    bool ran = false;
    for (;;)
    {
        HostMutexLock(s_lock);
        // A post that lands after this reset signals again, so the next wait returns at once.
        if (s_signalled) HostEventReset(s_wake);
        s_signalled = false;
        Notification *record = queue.Pop();
        if (record != nullptr) s_pending.fetch_sub(1, std::memory_order_relaxed);
        HostMutexUnlock(s_lock);
        if (record == nullptr) return ran;
        ran = true;
        Waiter *waiter = record->waiter;
        Run(*record, false);
        if (waiter != nullptr)
            HostSemaphorePost(waiter->semaphore);
        else
            delete record;
    }
}

void CancelQueue(Queue &queue)
{
    while (Notification *record = queue.Pop())
    {
        s_pending.fetch_sub(1, std::memory_order_relaxed);
        Run(*record, true);
        if (record->waiter != nullptr)
        {
            record->cancelled = true;
            HostSemaphorePost(record->waiter->semaphore);
        }
        else
            delete record;
    }
}

} // namespace

bool RyNotificationQueue::Post(RyNotificationCallback callback, void *context, bool blocking,
                               bool safe)
{
    return callback != nullptr && PostRecord(callback, nullptr, context, blocking, safe);
}

bool RyNotificationQueue::Post(RyNotificationCancellableCallback callback, void *context,
                               bool blocking, bool safe)
{
    return callback != nullptr && PostRecord(nullptr, callback, context, blocking, safe);
}

bool RyNotificationQueue::Dispatch(bool include_safe)
{
    if (s_lock == nullptr) return false;
    HostMutexLock(s_lock);
    bool woken = s_woken;
    s_woken = false;
    HostMutexUnlock(s_lock);
    bool ran = RunQueue(s_normal);
    if (include_safe && RunQueue(s_safe)) ran = true;
    return ran || woken;
}

bool RyNotificationQueueInitialize()
{
    if (s_running) return true;
    if (s_lock == nullptr && !HostMutexCreate(s_lock)) return false;
    HostEvent *wake;
    if (!HostEventCreate(wake)) return false;
    HostMutexLock(s_lock);
    s_wake = wake;
    s_signalled = false;
    s_main_thread = HostThreadGetCurrentId();
    s_running = true;
    HostMutexUnlock(s_lock);
    return true;
}

void RyNotificationQueueFinalize()
{
    if (s_lock == nullptr) return;
    HostMutexLock(s_lock);
    if (!s_running)
    {
        HostMutexUnlock(s_lock);
        return;
    }
    s_running = false;
    // Cancellation runs callbacks under the lock: a cancelled callback that posts again is
    // refused before it would ask for the lock, since the queue no longer runs.
    CancelQueue(s_normal);
    CancelQueue(s_safe);
    while (Waiter *waiter = s_pool)
    {
        s_pool = waiter->next;
        DestroyWaiter(waiter);
    }
    HostEvent *wake = s_wake;
    s_wake = nullptr;
    s_signalled = false;
    HostMutexUnlock(s_lock);
    HostEventDestroy(wake);
}

void RyNotificationQueueWake()
{
    if (s_lock == nullptr) return;
    HostMutexLock(s_lock);
    if (s_wake != nullptr)
    {
        s_woken = true;
        SignalWake();
    }
    HostMutexUnlock(s_lock);
}

bool RyNotificationQueueHasPending()
{
    return s_pending.load(std::memory_order_acquire) != 0;
}

HostEvent *RyNotificationQueueGetWakeEvent()
{
    return s_wake;
}
