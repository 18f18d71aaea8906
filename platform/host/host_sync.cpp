// Mutexes over pthreads and events over eventfd: a counter that is readable while non-zero, so a
// signal can be waited for with poll() together with any other descriptor.
#include "platform/host/host_sync.h"

#include <cerrno>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/host/host_errors.h"

struct HostMutex
{
    pthread_mutex_t mutex;
};

struct HostEvent
{
    int descriptor;
};

struct HostSemaphore
{
    sem_t semaphore;
};

bool HostMutexCreate(HostMutex *&r_mutex)
{
    HostMutex *mutex = new (std::nothrow) HostMutex;
    if (mutex == nullptr)
    {
        HostErrorSetLast(ENOMEM);
        return false;
    }
    int failure = pthread_mutex_init(&mutex->mutex, nullptr);
    if (failure != 0)
    {
        delete mutex;
        HostErrorSetLast(uint32_t(failure));
        return false;
    }
    r_mutex = mutex;
    return true;
}

void HostMutexDestroy(HostMutex *mutex)
{
    if (mutex == nullptr) return;
    pthread_mutex_destroy(&mutex->mutex);
    delete mutex;
}

void HostMutexLock(HostMutex *mutex)
{
    pthread_mutex_lock(&mutex->mutex);
}

void HostMutexUnlock(HostMutex *mutex)
{
    pthread_mutex_unlock(&mutex->mutex);
}

bool HostEventCreate(HostEvent *&r_event)
{
    int descriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (descriptor < 0)
    {
        HostErrorSetLast(uint32_t(errno));
        return false;
    }
    HostEvent *event = new (std::nothrow) HostEvent{descriptor};
    if (event == nullptr)
    {
        close(descriptor);
        HostErrorSetLast(ENOMEM);
        return false;
    }
    r_event = event;
    return true;
}

bool HostSemaphoreCreate(HostSemaphore *&r_semaphore)
{
    HostSemaphore *semaphore = new (std::nothrow) HostSemaphore;
    if (semaphore == nullptr)
    {
        HostErrorSetLast(ENOMEM);
        return false;
    }
    if (sem_init(&semaphore->semaphore, 0, 0) != 0)
    {
        HostErrorSetLast(uint32_t(errno));
        delete semaphore;
        return false;
    }
    r_semaphore = semaphore;
    return true;
}

void HostSemaphoreDestroy(HostSemaphore *semaphore)
{
    if (semaphore == nullptr) return;
    sem_destroy(&semaphore->semaphore);
    delete semaphore;
}

void HostSemaphorePost(HostSemaphore *semaphore)
{
    sem_post(&semaphore->semaphore);
}

void HostSemaphoreWait(HostSemaphore *semaphore)
{
    while (sem_wait(&semaphore->semaphore) != 0 && errno == EINTR)
    {
    }
}

void HostEventDestroy(HostEvent *event)
{
    if (event == nullptr) return;
    close(event->descriptor);
    delete event;
}

void HostEventSignal(HostEvent *event)
{
    uint64_t one = 1;
    // A full counter (never reached in practice) is already signalled.
    while (write(event->descriptor, &one, sizeof one) < 0 && errno == EINTR)
    {
    }
}

void HostEventReset(HostEvent *event)
{
    uint64_t count;
    while (read(event->descriptor, &count, sizeof count) < 0 && errno == EINTR)
    {
    }
}

bool HostEventWait(HostEvent *event, int32_t timeout_ms)
{
    pollfd entry = {event->descriptor, POLLIN, 0};
    for (;;)
    {
        int ready = poll(&entry, 1, timeout_ms < 0 ? -1 : timeout_ms);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        uint64_t count;
        if (read(event->descriptor, &count, sizeof count) == sizeof count) return true;
        // Another waiter took the signal between the poll and the read: keep waiting.
        if (errno != EAGAIN && errno != EINTR) return false;
    }
}

int HostEventGetDescriptor(const HostEvent *event)
{
    return event->descriptor;
}

HostEventWaitResult HostEventWaitWithDescriptors(HostEvent *event, int32_t timeout_ms,
                                                 const int *descriptors, uint32_t count)
{
    // The event and a handful of channels: more than this many are not watched.
    constexpr uint32_t kLargestCount = 15;
    pollfd entries[kLargestCount + 1];
    nfds_t used = 0;
    if (event != nullptr) entries[used++] = {event->descriptor, POLLIN, 0};
    for (uint32_t i = 0; i < count && i < kLargestCount; i++)
        entries[used++] = {descriptors[i], POLLIN, 0};
    int ready;
    do
        ready = poll(entries, used, timeout_ms < 0 ? -1 : timeout_ms);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0) return kHostEventTimedOut;
    if (event != nullptr && (entries[0].revents & POLLIN) != 0) return kHostEventSignalled;
    return kHostEventDescriptorReady;
}

uint64_t HostThreadGetCurrentId(void)
{
    return uint64_t(pthread_self());
}

void HostThreadYield(void)
{
    (void)sched_yield();
}

uint32_t HostThreadGetProcessorCount(void)
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    int count = CPU_COUNT(&set);
    return count > 1 ? uint32_t(count) : 1;
}

void HostThreadSpinPause(void)
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}
