// What the program entry captures before the engine starts, and the fibers the engine runs on.
// The arguments and the environment are any bytes: they are read as UTF-8, each byte that
// starts no valid sequence standing for one U+FFFD, so start-up never fails on them.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

struct HostFiber;

// The arguments as the engine takes them: argv[0] is the executable's path; backslashes in the
// arguments become forward slashes. The tail is the command line after the program name, as one
// string, an argument holding white space (or empty) in double quotes.
struct RyEntryArguments
{
    int32_t argc = 0;
    RyStringRef *argv = nullptr;
    // Null-terminated, one "name=value" per entry.
    RyStringRef *envp = nullptr;
    RyStringRef tail = nullptr;
};

// The 8-bit command line after the program name, rebuilt from the arguments.
[[nodiscard]] bool RyEntryBuildTail(int argc, const char *const *argv, char *&r_tail);
// Whether the command line asks only for the elevated launch service: "-elevated-slave" and
// exactly eight characters more.
bool RyEntryIsElevatedSlave(const char *tail);
// False, with an error pending, when memory runs out.
[[nodiscard]] bool RyEntryCaptureArguments(int argc, const char *const *argv,
                                           const char *module_path, const char *const *environment,
                                           RyEntryArguments &r_arguments);
void RyEntryReleaseArguments(RyEntryArguments &x_arguments);
// A string of UTF-8 bytes, U+FFFD for each byte that starts no valid sequence.
[[nodiscard]] bool RyEntryDecodeBytes(const char *bytes, uint32_t length, RyStringRef &r_string);

// A main-loop fiber of the requested size (raised to 64 KiB), lowered by 1 MiB per failed
// reservation down to 1 MiB and last 0, the default reserve. Keeps the recursion limit 64 KiB
// below the fiber's real stack. False when no fiber could be made.
[[nodiscard]] bool RyEntryCreateMainLoopFiber(void (*procedure)(void *), void *argument,
                                              HostFiber *&r_fiber);

// Runs main-loop fibers, switching to each from the calling fiber, until the quit flag is set.
// Each repeats the main-loop iteration until quit, or until a script changed "stacklimit": then
// a new fiber of the new size takes over once the iteration has completed. False when no fiber
// could be made.
[[nodiscard]] bool RyEntryRunMainLoop(HostFiber *main_fiber);
