// Engine start-up and shut-down, in their fixed order.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

// What the program entry hands to start-up; the application path null takes the executable's.
struct RyEngineStartupRecord
{
    int32_t argc;
    RyStringRef *argv;
    RyStringRef *envp;
    RyStringRef application_path;
    void *reserved;
};

// False when start-up failed, with the reason in "the result" when there is one.
[[nodiscard]] bool RyEngineStartup(const RyEngineStartupRecord &record);
// Answers the process's exit code.
int32_t RyEngineShutdown();
// One pass of the main loop: with nothing left to wait for, "shutDown" and the quit flag;
// otherwise a wait of at most a minute for the next event, then the signals.
bool RyMainLoopIteration();
