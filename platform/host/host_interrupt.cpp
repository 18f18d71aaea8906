// The interrupt signal's handler only exchanges a lock-free atomic flag, writes a byte to a
// pipe (and at worst restores the default action and raises again), all of which is safe inside
// a signal handler; the engine polls the flag from its abort check, and a wait sleeping in poll()
// wakes on the pipe, so that the signal is taken at once rather than when the wait ends.
#include "platform/host/host_interrupt.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/host/host_errors.h"

namespace
{

std::atomic<bool> s_interrupted{false};
std::atomic<bool> s_ever_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// The wake pipe's ends, made once by the first install; both ends never block, so a full pipe
// (a wake already pending) drops the handler's byte.
int s_wake[2] = {-1, -1};

// A second signal before the engine took the first means nothing polls the flag (an engine
// stuck outside its scripts): the signal then ends the process the default way, so that the
// interrupt key always stops a hung engine.
void OnInterrupt(int signal_number)
{
    s_ever_interrupted.store(true, std::memory_order_relaxed);
    if (!s_interrupted.exchange(true, std::memory_order_relaxed))
    {
        // A full pipe already holds a wake, so a byte it refuses is not missed.
        int saved = errno;
        const char byte = 1;
        ssize_t written = write(s_wake[1], &byte, 1);
        (void)written;
        errno = saved;
        return;
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

} // namespace

bool HostInterruptInstall(void)
{
    if (s_wake[0] < 0 && pipe2(s_wake, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        HostErrorSetLast(uint32_t(errno));
        s_wake[0] = s_wake[1] = -1;
        return false;
    }
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume, so no read or wait sees the signal as a failure.
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGINT, &action, nullptr) != 0)
    {
        HostErrorSetLast(uint32_t(errno));
        return false;
    }
    return true;
}

bool HostInterruptTake(void)
{
    // Every loop pass asks; a plain load answers the common "no" without a locked exchange.
    return s_interrupted.load(std::memory_order_relaxed) &&
           s_interrupted.exchange(false, std::memory_order_relaxed);
}

bool HostInterruptIsPending(void)
{
    return s_interrupted.load(std::memory_order_relaxed);
}

bool HostInterruptHasArrived(void)
{
    return s_ever_interrupted.load(std::memory_order_relaxed);
}

void HostIgnoreBrokenPipe(void)
{
    std::signal(SIGPIPE, SIG_IGN);
}

int HostInterruptGetWakeDescriptor(void)
{
    return s_wake[0];
}

void HostInterruptDrainWake(void)
{
    if (s_wake[0] < 0) return;
    char bytes[64];
    ssize_t got;
    do
        got = read(s_wake[0], bytes, sizeof bytes);
    while (got > 0 || (got < 0 && errno == EINTR));
}
