// The process's command line, and the child processes the engine starts and talks to through
// pipes. A child is started from an argument vector, never from one string that a shell would
// read again, so that a document name holding spaces, quotes or "$(...)" reaches it as one
// literal argument. Every function that answers false (or null) leaves the system's code in the
// last error (host_errors.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Called by the program entry with main's arguments (UTF-8 C strings), which must stay alive
// for the whole run, as main's do.
void HostSetCommandLine(int argc, const char *const *argv);

// The arguments given to HostSetCommandLine; false when none were given.
[[nodiscard]] bool HostGetCommandLine(int &r_argc, const char *const *&r_argv);

// Splits a command line into arguments: white space separates them, and a run between double
// quotes belongs to the argument it stands in, white space and all, without its quotes ("" alone
// is an empty argument; a quote left open runs to the end). The result is one block freed with
// std::free: a null-terminated array of count pointers followed by the texts they point to.
[[nodiscard]] bool HostCommandLineSplit(const char *text, size_t length, char **&r_arguments,
                                        size_t &r_count);

// A started child with the engine's ends of its pipes.
struct HostChild;

enum HostChildPipes : uint32_t
{
    // The child's standard streams are the null device: it reads end of input at once, and its
    // output is dropped.
    kHostChildPipesNone = 0,
    // The engine writes the child's standard input.
    kHostChildPipesInput = 1,
    // The engine reads the child's standard output and standard error, in the order written.
    kHostChildPipesOutput = 2,
    kHostChildPipesBoth = 3,
};

// Starts the program of arguments[0] with the arguments (a null-terminated array). A name
// without "/" is looked for in the folders of PATH that are absolute paths, never in the current
// folder; a name with "/" is used as it stands. The child gets the engine's environment and
// current folder, and its signals at their defaults. Null on failure, with nothing left open.
HostChild *HostChildStart(const char *const *arguments, HostChildPipes pipes);
// Starts the shell on the command: {COMSPEC, else /bin/sh, "-c", command}.
HostChild *HostChildStartShell(const char *command, HostChildPipes pipes);

// The child's process id; 0 once it has been reaped.
uint32_t HostChildGetId(const HostChild *child);
// Writes every byte to the child's standard input, waiting while its pipe is full. A child that
// no longer reads gives a broken-pipe failure, never a signal to the engine.
[[nodiscard]] bool HostChildWrite(HostChild *child, const void *bytes, size_t count);
// Closes the engine's end of the child's standard input: the child reads end of input.
void HostChildCloseInput(HostChild *child);
// Closes the engine's end of the child's output: what the child writes from then on fails with a
// broken pipe.
void HostChildCloseOutput(HostChild *child);
// Reads what the output pipe holds, up to the capacity, without waiting: 0 bytes when nothing is
// there. r_at_end is set when every writer of the pipe has gone and it is empty.
[[nodiscard]] bool HostChildRead(HostChild *child, void *r_buffer, size_t capacity, size_t &r_read,
                                 bool &r_at_end);
// The bytes waiting in the output pipe, with those a small read took ahead of the reader.
[[nodiscard]] bool HostChildGetAvailable(HostChild *child, size_t &r_count);
// Waits at most the milliseconds until the output pipe has bytes or its end, or the child ends;
// r_ready says whether one of them came.
[[nodiscard]] bool HostChildWait(HostChild *child, uint32_t milliseconds, bool &r_ready);
// Sends the signal to the child, unless it has been reaped.
[[nodiscard]] bool HostChildKill(HostChild *child, int signal);
// Reaps the child without waiting when it has ended. r_exit_code is its exit status, or 128 plus
// the signal that ended it.
[[nodiscard]] bool HostChildCheck(HostChild *child, bool &r_ended, int &r_exit_code);
// Closes the engine's pipe ends and lets the handle go. A child still running keeps running; it
// is reaped by a later HostChildReapReleased, so none is left a zombie.
void HostChildRelease(HostChild *child);
// Reaps the released children that have ended, without waiting; answers how many still run.
size_t HostChildReapReleased(void);

// Runs the command through the shell (HostChildStartShell) with its standard input the null
// device, gathers everything it writes to its standard output and error, and waits for it to
// end. r_exit_status is its exit status, or 128 plus the signal that ended it.
[[nodiscard]] bool HostShellRun(const char *command, std::string &r_output, int &r_exit_status);
// The same, asking `stop` at least every 100 milliseconds while the command runs; when it
// answers true the command is killed, r_stopped is set and the answer is false.
[[nodiscard]] bool HostShellRunUntil(const char *command, bool (*stop)(void *context),
                                     void *context, std::string &r_output, int &r_exit_status,
                                     bool &r_stopped);
// The engine's own process id.
uint32_t HostGetProcessId(void);
// Ends the process at once with the code, once standard output and error are flushed. No exit
// handler runs: for a process that hands its work to another before it has started anything,
// where the engine's stacks (possibly a fiber's) hold nothing that must be written back.
[[noreturn]] void HostProcessEndNow(int code);
// The machine's network name.
[[nodiscard]] bool HostGetHostName(std::string &r_name);
// The kernel's name and release ("Linux 6.1.0"), and the processor architecture ("x86_64").
[[nodiscard]] bool HostGetSystemVersion(std::string &r_version, std::string &r_machine);
