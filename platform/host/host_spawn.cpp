// Children over posix_spawn. The engine's pipe ends are close-on-exec, so no other child
// inherits them; the output pipe is non-blocking, so a read never waits. Writing to a child that
// stopped reading would raise SIGPIPE in the engine: the signal is held back on the writing thread
// for the write and a pending one taken away. A child is reaped only through its own id, so a
// status is never taken from a process the engine did not start here.
#include "platform/host/host_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "platform/host/host_faults.h"
#include "platform/host/host_spawn_internal.h"

extern char **environ;

struct HostChild
{
    pid_t id;
    // The engine's ends; -1 when none.
    int input;
    int output;
    // A descriptor that becomes readable when the child ends; -1 when the system has none.
    int exit_watch;
    // Bytes taken from the output pipe ahead of the reader, so that small reads cost no system
    // call each; allocated at the first small read. They count as waiting in the pipe.
    uint8_t *ahead = nullptr;
    size_t ahead_start = 0;
    size_t ahead_end = 0;
};

namespace
{

std::mutex s_released_lock;
std::vector<pid_t> s_released;

void CloseKeepingError(int &descriptor)
{
    if (descriptor < 0) return;
    int code = errno;
    close(descriptor);
    errno = code;
    descriptor = -1;
}

// What one read of the pipe takes ahead at most; a larger read goes to the pipe directly.
constexpr size_t kReadAheadSize = 16 * 1024;

size_t Ahead(const HostChild *child)
{
    return child->ahead_end - child->ahead_start;
}

// Reads the pipe once, without waiting; r_read is 0 when nothing is there.
bool ReadPipe(int descriptor, void *r_buffer, size_t capacity, size_t &r_read, bool &r_at_end)
{
    ssize_t got;
    do
        got = read(descriptor, r_buffer, capacity);
    while (got < 0 && errno == EINTR);
    if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    r_read = got < 0 ? 0 : size_t(got);
    r_at_end = got == 0 && capacity > 0;
    return true;
}

void DropAhead(HostChild *child)
{
    std::free(child->ahead);
    child->ahead = nullptr;
    child->ahead_start = child->ahead_end = 0;
}

// A pipe whose ends are close-on-exec and above the standard descriptors, so that placing them
// on 0, 1 and 2 in the child never meets one already there.
bool MakePipe(int (&r_ends)[2])
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    for (int &end : ends)
        if (end <= STDERR_FILENO)
        {
            int moved = fcntl(end, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            if (moved < 0)
            {
                CloseKeepingError(ends[0]);
                CloseKeepingError(ends[1]);
                return false;
            }
            close(end);
            end = moved;
        }
    r_ends[0] = ends[0];
    r_ends[1] = ends[1];
    return true;
}

bool IsExecutableFile(const std::string &path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The program's path: as named when the name holds "/", else the first executable file of that
// name in an absolute folder of PATH (the system's default folders when PATH is unset). Empty
// and relative entries would mean the current folder, which is never searched.
bool FindProgram(const char *name, std::string &r_path)
{
    if (name[0] == '\0')
    {
        errno = ENOENT;
        return false;
    }
    if (std::strchr(name, '/') != nullptr)
    {
        r_path = name;
        return true;
    }
    const char *search = std::getenv("PATH");
    if (search == nullptr) search = "/usr/local/bin:/usr/bin:/bin";
    bool denied = false;
    for (const char *at = search;;)
    {
        const char *end = std::strchr(at, ':');
        size_t length = end == nullptr ? std::strlen(at) : size_t(end - at);
        if (length > 0 && at[0] == '/')
        {
            std::string candidate(at, length);
            candidate += '/';
            candidate += name;
            if (IsExecutableFile(candidate))
            {
                r_path = candidate;
                return true;
            }
            if (errno == EACCES) denied = true;
        }
        if (end == nullptr) break;
        at = end + 1;
    }
    errno = denied ? EACCES : ENOENT;
    return false;
}

int OpenExitWatch(pid_t id)
{
#ifdef SYS_pidfd_open
    long watch = syscall(SYS_pidfd_open, id, 0);
    if (watch >= 0) return int(watch);
#else
    (void)id;
#endif
    return -1;
}

bool Spawn(const std::string &path, const char *const *arguments, const int (&input)[2],
           const int (&output)[2], pid_t &r_id, char *const *environment = environ)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    int code = posix_spawn_file_actions_init(&actions);
    if (code != 0)
    {
        errno = code;
        return false;
    }
    code = posix_spawnattr_init(&attributes);
    if (code != 0)
    {
        posix_spawn_file_actions_destroy(&actions);
        errno = code;
        return false;
    }
    // The child starts with no signal blocked and every signal the engine ignores at its default,
    // as a program started from a shell would.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (code == 0) code = posix_spawnattr_setsigmask(&attributes, &none);
    if (code == 0) code = posix_spawnattr_setsigdefault(&attributes, &all);
    if (code == 0) code = posix_spawnattr_setflags(&attributes, flags);
    // A stream the engine does not take part in is the null device: the child reads end of
    // input, and what it writes is dropped rather than killing it through a broken pipe.
    if (code == 0)
        code = input[0] >= 0 ? posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO)
                             : posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null",
                                                                O_RDONLY, 0);
    if (code == 0)
        code = output[1] >= 0 ? posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO)
                              : posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                                                 "/dev/null", O_WRONLY, 0);
    if (code == 0) code = posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (code == 0)
        code = posix_spawn(&r_id, path.c_str(), &actions, &attributes,
                           const_cast<char *const *>(arguments), environment);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    errno = code;
    return code == 0;
}

// Reaps the id without waiting; true when it was reaped (or is not a child any more).
bool ReapQuietly(pid_t id, int &r_status)
{
    pid_t got;
    do
        got = waitpid(id, &r_status, WNOHANG);
    while (got < 0 && errno == EINTR);
    if (got < 0 && errno == ECHILD)
    {
        r_status = 0;
        return true;
    }
    return got == id;
}

} // namespace

bool HostSpawnWithDescriptors(const char *const *arguments, const char *const *environment,
                              int input, int output, uint32_t &r_id)
{
    if (HostFaultHit(kHostFaultSpawn)) return false;
    std::string path;
    if (arguments == nullptr || arguments[0] == nullptr || !FindProgram(arguments[0], path))
        return false;
    const int inputs[2] = {input, -1};
    const int outputs[2] = {-1, output};
    pid_t id;
    if (!Spawn(path, arguments, inputs, outputs, id, const_cast<char *const *>(environment)))
        return false;
    r_id = uint32_t(id);
    return true;
}

HostChild *HostChildAdopt(uint32_t id, int input, int output)
{
    if (output >= 0 && fcntl(output, F_SETFL, O_NONBLOCK) != 0) return nullptr;
    auto *child = new (std::nothrow) HostChild{pid_t(id), input, output, -1};
    if (child == nullptr)
    {
        errno = ENOMEM;
        return nullptr;
    }
    child->exit_watch = OpenExitWatch(child->id);
    return child;
}

HostChild *HostChildStart(const char *const *arguments, HostChildPipes pipes)
{
    HostChildReapReleased();
    if (HostFaultHit(kHostFaultSpawn)) return nullptr;
    if (arguments == nullptr || arguments[0] == nullptr)
    {
        errno = EINVAL;
        return nullptr;
    }
    std::string path;
    if (!FindProgram(arguments[0], path)) return nullptr;
    auto *child = new (std::nothrow) HostChild{0, -1, -1, -1};
    if (child == nullptr)
    {
        errno = ENOMEM;
        return nullptr;
    }
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    bool ok = ((pipes & kHostChildPipesInput) == 0 || MakePipe(input)) &&
              ((pipes & kHostChildPipesOutput) == 0 || MakePipe(output)) &&
              Spawn(path, arguments, input, output, child->id);
    // The child's ends belong to the child alone now.
    CloseKeepingError(input[0]);
    CloseKeepingError(output[1]);
    if (ok && output[0] >= 0 && fcntl(output[0], F_SETFL, O_NONBLOCK) != 0)
    {
        // The child runs already: it is given up on, killed and reaped later.
        int code = errno;
        kill(child->id, SIGKILL);
        child->input = input[1];
        child->output = output[0];
        HostChildRelease(child);
        errno = code;
        return nullptr;
    }
    if (!ok)
    {
        CloseKeepingError(input[1]);
        CloseKeepingError(output[0]);
        delete child;
        return nullptr;
    }
    child->input = input[1];
    child->output = output[0];
    child->exit_watch = OpenExitWatch(child->id);
    return child;
}

HostChild *HostChildStartShell(const char *command, HostChildPipes pipes)
{
    const char *shell = std::getenv("COMSPEC");
    if (shell == nullptr || shell[0] == '\0') shell = "/bin/sh";
    const char *const arguments[] = {shell, "-c", command, nullptr};
    return HostChildStart(arguments, pipes);
}

uint32_t HostChildGetId(const HostChild *child)
{
    return uint32_t(child->id);
}

bool HostChildWrite(HostChild *child, const void *bytes, size_t count)
{
    return HostPipeWriteAll(child->input, bytes, count);
}

bool HostPipeWriteAll(int descriptor, const void *bytes, size_t count)
{
    if (descriptor < 0)
    {
        errno = EBADF;
        return false;
    }
    sigset_t pipe_signal;
    sigset_t previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    auto *at = static_cast<const uint8_t *>(bytes);
    bool ok = true;
    while (count > 0)
    {
        if (HostFaultHit(kHostFaultWrite))
        {
            ok = false;
            break;
        }
        ssize_t put = write(descriptor, at, count);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0)
        {
            if (put == 0) errno = EIO;
            ok = false;
            break;
        }
        at += put;
        count -= size_t(put);
    }
    int code = errno;
    if (!ok && code == EPIPE && !was_pending)
    {
        const timespec now = {0, 0};
        while (sigtimedwait(&pipe_signal, nullptr, &now) < 0 && errno == EINTR)
        {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = code;
    return ok;
}

void HostChildCloseInput(HostChild *child)
{
    CloseKeepingError(child->input);
}

void HostChildCloseOutput(HostChild *child)
{
    CloseKeepingError(child->output);
    DropAhead(child);
}

bool HostChildRead(HostChild *child, void *r_buffer, size_t capacity, size_t &r_read,
                   bool &r_at_end)
{
    if (child->output < 0)
    {
        errno = EBADF;
        return false;
    }
    if (HostFaultHit(kHostFaultRead)) return false;
    r_at_end = false;
    if (Ahead(child) != 0)
    {
        size_t count = std::min(capacity, Ahead(child));
        std::memcpy(r_buffer, child->ahead + child->ahead_start, count);
        child->ahead_start += count;
        r_read = count;
        return true;
    }
    if (capacity >= kReadAheadSize || capacity == 0)
        return ReadPipe(child->output, r_buffer, capacity, r_read, r_at_end);
    if (child->ahead == nullptr)
    {
        child->ahead = static_cast<uint8_t *>(std::malloc(kReadAheadSize));
        // Without the room the read goes to the pipe as asked.
        if (child->ahead == nullptr)
            return ReadPipe(child->output, r_buffer, capacity, r_read, r_at_end);
    }
    size_t got = 0;
    if (!ReadPipe(child->output, child->ahead, kReadAheadSize, got, r_at_end)) return false;
    child->ahead_start = std::min(capacity, got);
    child->ahead_end = got;
    std::memcpy(r_buffer, child->ahead, child->ahead_start);
    r_read = child->ahead_start;
    return true;
}

bool HostChildGetAvailable(HostChild *child, size_t &r_count)
{
    int count = 0;
    if (child->output < 0 || ioctl(child->output, FIONREAD, &count) != 0)
    {
        if (child->output < 0) errno = EBADF;
        return false;
    }
    r_count = size_t(count) + Ahead(child);
    return true;
}

bool HostChildWait(HostChild *child, uint32_t milliseconds, bool &r_ready)
{
    if (Ahead(child) != 0)
    {
        r_ready = true;
        return true;
    }
    pollfd watched[2];
    nfds_t count = 0;
    if (child->output >= 0) watched[count++] = {child->output, POLLIN, 0};
    if (child->exit_watch >= 0 && child->id != 0) watched[count++] = {child->exit_watch, POLLIN, 0};
    // Without a way to watch the end of the child, the wait is cut short and the caller checks.
    int limit = int(milliseconds > 0x7fffffff ? 0x7fffffff : milliseconds);
    if (child->exit_watch < 0 && child->id != 0 && limit > 10) limit = 10;
    int ready;
    do
        ready = poll(watched, count, limit);
    while (ready < 0 && errno == EINTR);
    if (ready < 0) return false;
    r_ready = ready > 0;
    return true;
}

bool HostChildKill(HostChild *child, int signal)
{
    if (child->id == 0) return true;
    return kill(child->id, signal) == 0;
}

bool HostChildCheck(HostChild *child, bool &r_ended, int &r_exit_code)
{
    if (child->id == 0)
    {
        errno = ECHILD;
        return false;
    }
    int status = 0;
    pid_t got;
    do
        got = waitpid(child->id, &status, WNOHANG);
    while (got < 0 && errno == EINTR);
    if (got < 0) return false;
    r_ended = got == child->id;
    if (!r_ended) return true;
    if (WIFEXITED(status))
        r_exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r_exit_code = 128 + WTERMSIG(status);
    else
        r_exit_code = 0;
    child->id = 0;
    CloseKeepingError(child->exit_watch);
    return true;
}

void HostChildRelease(HostChild *child)
{
    CloseKeepingError(child->input);
    CloseKeepingError(child->output);
    CloseKeepingError(child->exit_watch);
    DropAhead(child);
    int status;
    if (child->id != 0 && !ReapQuietly(child->id, status))
    {
        std::lock_guard<std::mutex> hold(s_released_lock);
        try
        {
            s_released.push_back(child->id);
        }
        catch (const std::bad_alloc &)
        {
            // Nowhere to remember it: it is reaped when the engine ends, as orphans are.
        }
    }
    delete child;
}

size_t HostChildReapReleased(void)
{
    int code = errno;
    std::lock_guard<std::mutex> hold(s_released_lock);
    size_t kept = 0;
    for (pid_t id : s_released)
    {
        int status;
        if (!ReapQuietly(id, status)) s_released[kept++] = id;
    }
    s_released.resize(kept);
    errno = code;
    return kept;
}
