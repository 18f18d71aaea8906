// One poll over many descriptors, calls that must not raise SIGPIPE, and the detached
// threads that name lookups run on.
#include <cerrno>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <vector>

#include "platform/host/host_sockets.h"

namespace
{

// Waits on many descriptors at once, shields a call from SIGPIPE, and starts detached threads.
// Polling copies the entries into the system's form and writes the outcome back into the same
// entries. The shield blocks the signal, makes the call, takes any signal it raised and restores
// the old mask, in that order. A thread receives its function and context in a heap record, which
// the new thread frees; if no thread starts, the creator frees it.
struct ThreadStart
{
    void (*function)(void *);
    void *context;
};

void *RunThread(void *start)
{
    // Copied and freed before the function runs, so the record is released even if the function
    // never returns here.
    ThreadStart own = *static_cast<ThreadStart *>(start);
    delete static_cast<ThreadStart *>(start);
    own.function(own.context);
    return nullptr;
}

} // namespace

uint32_t HostSocketPoll(HostPollEntry *x_entries, uint32_t count, int32_t timeout_ms)
{
    std::vector<pollfd> watched;
    try
    {
        watched.resize(count);
    }
    catch (const std::bad_alloc &)
    {
        return 0;
    }
    for (uint32_t i = 0; i < count; i++)
    {
        // An entry that wants nothing is still polled, because poll reports errors and hang-ups
        // unasked.
        short events = 0;
        if (x_entries[i].want_read) events |= POLLIN;
        if (x_entries[i].want_write) events |= POLLOUT;
        watched[i] = {x_entries[i].descriptor, events, 0};
    }
    int ready;
    do
        ready = poll(watched.data(), nfds_t(count), timeout_ms < 0 ? -1 : timeout_ms);
    while (ready < 0 && errno == EINTR);
    uint32_t found = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        // After a time-out or a failure every flag is cleared, so no entry keeps a result from an
        // earlier poll.
        short events = ready > 0 ? watched[i].revents : 0;
        // A hang-up counts as readable so that the caller reads and finds the end of the stream.
        x_entries[i].readable = (events & (POLLIN | POLLHUP)) != 0;
        x_entries[i].writable = (events & POLLOUT) != 0;
        x_entries[i].failed = (events & (POLLERR | POLLNVAL)) != 0;
        // Counts entries, not events: one both readable and writable adds 1.
        if (events != 0) found++;
    }
    return found;
}

int HostCallWithoutPipeSignal(int (*call)(void *context), void *context)
{
    sigset_t pipe_signal, previous, pending;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigpending(&pending);
    // A SIGPIPE already waiting is not this call's and must stay pending. The two cannot be told
    // apart later, as pending SIGPIPEs do not queue.
    bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    int saved = errno;
    int answer = call(context);
    int code = errno;
    // A signal the call raised is taken here, so that it never arrives once unblocked.
    sigpending(&pending);
    if (!was_pending && sigismember(&pending, SIGPIPE) == 1)
    {
        // A zero time-out takes the pending signal without waiting for another.
        const timespec now = {0, 0};
        while (sigtimedwait(&pipe_signal, nullptr, &now) < 0 && errno == EINTR)
        {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // Set last, since taking the signal can change errno. If the call left it at 0, the value from
    // before the call comes back.
    errno = code != 0 ? code : saved;
    return answer;
}

bool HostThreadStartDetached(void (*function)(void *context), void *context)
{
    auto *start = new (std::nothrow) ThreadStart{function, context};
    if (start == nullptr) return false;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
    {
        delete start;
        return false;
    }
    (void)pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    int code = pthread_create(&thread, &attributes, RunThread, start);
    pthread_attr_destroy(&attributes);
    if (code != 0)
    {
        delete start;
        return false;
    }
    return true;
}
