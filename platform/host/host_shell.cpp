// A shell command run to its end, its output gathered, and what the process knows of itself
// and its machine.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/host/host_process.h"

// Runs shell commands to their end while gathering their output, and answers a few questions about
// the process and the machine. The plain run is the stoppable one without a stop callback. The
// stoppable run first reads until the output ends, then waits for the child itself to end, asking
// the callback between waits in both phases. Every way out of the two loops meets at one place
// that kills the child if it was stopped, releases it and only then decides the answer.
bool HostShellRun(const char *command, std::string &r_output, int &r_exit_status)
{
    bool stopped;
    return HostShellRunUntil(command, nullptr, nullptr, r_output, r_exit_status, stopped);
}

bool HostShellRunUntil(const char *command, bool (*stop)(void *context), void *context,
                       std::string &r_output, int &r_exit_status, bool &r_stopped)
{
    r_stopped = false;
    HostChild *child = HostChildStartShell(command, kHostChildPipesOutput);
    if (child == nullptr) return false;
    std::string output;
    char buffer[16384];
    bool at_end = false, ok = true, stopped = false;
    // The output is drained as it comes, so that a command writing much never blocks on a
    // full pipe; between reads the caller may call the command off.
    while (ok && !at_end && !(stopped = stop != nullptr && stop(context)))
    {
        bool ready;
        if (!HostChildWait(child, 100, ready))
        {
            ok = false;
            break;
        }
        size_t got;
        if (!HostChildRead(child, buffer, sizeof buffer, got, at_end))
        {
            ok = false;
            break;
        }
        // Appended even in the pass that sets at_end, so bytes delivered together with the end are
        // kept.
        output.append(buffer, got);
    }
    int status = 0;
    // The end of the output is not the end of the command, which may close its output and run on;
    // only the check yields the exit status.
    while (ok && !stopped)
    {
        bool ended;
        if (!HostChildCheck(child, ended, status))
        {
            ok = false;
            break;
        }
        // Tested before the callback is asked, so a command found to have ended here is not
        // reported as stopped.
        if (ended) break;
        if (stop != nullptr && stop(context))
        {
            stopped = true;
            break;
        }
        bool ready;
        if (!HostChildWait(child, 100, ready)) ok = false;
    }
    if (stopped) static_cast<void>(HostChildKill(child, SIGKILL));
    // Kept because releasing the child may change errno before the failure is reported.
    int code = errno;
    HostChildRelease(child);
    if (stopped)
    {
        r_stopped = true;
        errno = EINTR;
        return false;
    }
    if (!ok)
    {
        errno = code;
        return false;
    }
    // Output and status reach the caller only on success; a stopped or failed run drops what was
    // gathered.
    r_output.swap(output);
    r_exit_status = status;
    return true;
}

uint32_t HostGetProcessId(void)
{
    return uint32_t(getpid());
}

void HostProcessEndNow(int code)
{
    // _exit does not flush the stdio streams, so they are flushed here first.
    std::fflush(nullptr);
    _exit(code);
}

bool HostGetHostName(std::string &r_name)
{
    char name[256];
    if (gethostname(name, sizeof name) != 0) return false;
    // A name cut to fit the buffer may come back without its terminating zero.
    name[sizeof name - 1] = '\0';
    r_name = name;
    return true;
}

bool HostGetSystemVersion(std::string &r_version, std::string &r_machine)
{
    utsname names;
    if (uname(&names) != 0) return false;
    r_version = std::string(names.sysname) + " " + names.release;
    r_machine = names.machine;
    return true;
}
