// Records are linked and unlinked only under one lock and run outside it, so a callback may post
// again. A blocking poster keeps its record on its own stack and sleeps on its thread's own
// semaphore, so once woken it touches nothing shared.
//
// Shut-down races with posters on other threads, so the queue keeps its lock for the life of the
// process and decides "refused" under that lock.
//
// The wake event is signalled after the lock is let go: a main thread woken by it would
// otherwise run straight into the poster's lock and sleep again until the poster lets go (on
// one processor, every time).
//
// The event is signalled only while the main thread may be sleeping on it: from its asking for
// the event, which the waits do just before they sleep, to its next dispatch. A post between the
// two sees the queue on the dispatch pass it is in, so the common hand-over on one processor (the
// poster preempting a main thread busy with the previous callback) costs no signal, no reset and
// no poll. The flag and the pending count are both sequentially consistent: either the poster
// sees the main thread about to sleep, or the main thread sees the post and signals for it.
#include "objects/engine/notification_queue.h"

#include <atomic>
#include <new>

#include "platform/host/host_sync.h"
#include "platform/host/host_time.h"

namespace
{

// The semaphore a thread's blocking posts sleep on, made on its first such post.
struct Waiter
{
    HostSemaphore *semaphore = nullptr;
    ~Waiter() { HostSemaphoreDestroy(semaphore); }
};

thread_local Waiter t_waiter;

struct Notification
{
    Notification *next;
    RyNotificationCallback plain;
    RyNotificationCancellableCallback cancellable;
    void *context;
    HostSemaphore *waiter;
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
std::atomic<uint32_t> s_pending{0};
// A wake asked for with nothing posted. The queue's run resets the wake event, so without this
// note such a wake would be lost and the wait would sleep on.
std::atomic<bool> s_woken{false};
// Whether the main thread may sleep on the wake event (see above).
std::atomic<bool> s_sleeping{true};
// Whether a signal was decided on since the last reset, under the lock. The waits only watch
// the event and never consume it, so this mirrors it, and a post to a queue already signalled,
// or a run of a queue that nobody signalled since, makes no system call.
bool s_signalled = false;
// Signals decided on under the lock and not yet given. Nor is the event destroyed while one is
// on its way, or the signal would land on whatever descriptor took its number.
std::atomic<uint32_t> s_signalling{0};
// Under the lock: a reset ran while a signal was on its way, so the event may be signalled
// again with nothing to run, and the next run resets it once more. Without this every wait
// would return at once until the next post.
bool s_stale = false;
// Main thread only: a blocking post was answered since the last AwaitPost, and the process may
// run on more than one processor (decided at start-up).
bool s_answered = false;
bool s_may_spin = false;
// Long enough for the answered thread to be woken and post again, short enough that a worker
// that went quiet costs next to nothing.
constexpr double kSpinSeconds = 30e-6;

// Under the lock; the event the caller must signal with GiveSignal once unlocked, or null.
HostEvent *NeedSignal()
{
    if (s_signalled || !s_sleeping.load(std::memory_order_seq_cst)) return nullptr;
    s_signalled = true;
    s_signalling.fetch_add(1, std::memory_order_relaxed);
    return s_wake;
}

void GiveSignal(HostEvent *wake)
{
    if (wake == nullptr) return;
    HostEventSignal(wake);
    s_signalling.fetch_sub(1, std::memory_order_release);
}

// Under the lock. A signal counted before the reset has landed before it, or is marked stale.
void ResetWake()
{
    uint32_t on_the_way = s_signalling.load(std::memory_order_acquire);
    if (!s_signalled && !s_stale && on_the_way == 0) return;
    HostEventReset(s_wake);
    s_signalled = false;
    s_stale = on_the_way != 0;
}

// Null when the system cannot make the semaphore.
HostSemaphore *ThreadWaiter()
{
    if (t_waiter.semaphore == nullptr) (void)HostSemaphoreCreate(t_waiter.semaphore);
    return t_waiter.semaphore;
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
    Notification waited = {nullptr, plain, cancellable, context, nullptr, false};
    Notification *record = &waited;
    if (blocking)
    {
        if ((waited.waiter = ThreadWaiter()) == nullptr) return false;
    }
    else if ((record = new (std::nothrow)
                  Notification{nullptr, plain, cancellable, context, nullptr, false}) == nullptr)
        return false;
    HostMutexLock(s_lock);
    if (!s_running)
    {
        HostMutexUnlock(s_lock);
        if (!blocking) delete record;
        return false;
    }
    (safe ? s_safe : s_normal).Push(record);
    s_pending.fetch_add(1, std::memory_order_seq_cst);
    HostEvent *wake = NeedSignal();
    HostMutexUnlock(s_lock);
    GiveSignal(wake);
    if (!blocking) return true;

    // Whoever wakes us is done with the record: the dispatcher after running it, or shut-down
    // after cancelling it. A post that shut-down cancelled did not get its work done.
    HostSemaphoreWait(waited.waiter);
    return !waited.cancelled;
}

bool RunQueue(Queue &queue)
{
    bool ran = false;
    for (;;)
    {
        HostMutexLock(s_lock);
        // A post that lands after this reset signals again, so the next wait returns at once.
        ResetWake();
        Notification *record = queue.Pop();
        if (record != nullptr) s_pending.fetch_sub(1, std::memory_order_relaxed);
        HostMutexUnlock(s_lock);
        if (record == nullptr) return ran;
        ran = true;
        HostSemaphore *waiter = record->waiter;
        Run(*record, false);
        if (waiter != nullptr)
        {
            HostSemaphorePost(waiter);
            s_answered = true;
        }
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
        if (HostSemaphore *waiter = record->waiter)
        {
            record->cancelled = true;
            HostSemaphorePost(waiter);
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
    // From here to the end of the run every post is seen by it, or else by the next ask for the
    // wake event.
    s_sleeping.store(false, std::memory_order_seq_cst);
    bool woken = s_woken.exchange(false, std::memory_order_acq_rel);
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
    s_sleeping.store(true, std::memory_order_seq_cst);
    s_main_thread = HostThreadGetCurrentId();
    s_may_spin = HostThreadGetProcessorCount() > 1;
    s_answered = false;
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
    // No poster decides on a signal any more; let those that did give it first.
    while (s_signalling.load(std::memory_order_acquire) != 0)
        HostThreadYield();
    HostEvent *wake = s_wake;
    s_wake = nullptr;
    s_signalled = false;
    s_stale = false;
    HostMutexUnlock(s_lock);
    HostEventDestroy(wake);
}

void RyNotificationQueueWake()
{
    if (s_lock == nullptr) return;
    HostMutexLock(s_lock);
    HostEvent *wake = nullptr;
    if (s_wake != nullptr)
    {
        s_woken.store(true, std::memory_order_seq_cst);
        wake = NeedSignal();
    }
    HostMutexUnlock(s_lock);
    GiveSignal(wake);
}

bool RyNotificationQueueHasPending()
{
    return s_pending.load(std::memory_order_acquire) != 0;
}

HostEvent *RyNotificationQueueGetWakeEvent()
{
    s_sleeping.store(true, std::memory_order_seq_cst);
    if (s_pending.load(std::memory_order_seq_cst) == 0 && !s_woken.load(std::memory_order_seq_cst))
        return s_wake;
    // Something came while the flag was down and gave no signal: give it now, so that the
    // sleep about to start returns at once.
    if (s_lock == nullptr) return s_wake;
    HostMutexLock(s_lock);
    HostEvent *wake = s_wake;
    HostEvent *signal = wake != nullptr ? NeedSignal() : nullptr;
    HostMutexUnlock(s_lock);
    GiveSignal(signal);
    return wake;
}

bool RyNotificationQueueAwaitPost()
{
    if (!s_answered) return false;
    s_answered = false;
    if (!s_may_spin) return false;
    // The flag is still down from the dispatch, so a post made now gives no signal: seeing the
    // count is the whole hand-over.
    double until = HostTimeGetMonotonicSeconds() + kSpinSeconds;
    for (;;)
    {
        for (int i = 0; i < 64; i++)
        {
            if (s_pending.load(std::memory_order_seq_cst) != 0) return true;
            HostThreadSpinPause();
        }
        if (HostTimeGetMonotonicSeconds() >= until) return false;
    }
}
