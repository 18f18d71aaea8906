// Single-instance relaunch as the engine sees it: a second start of an application hands its
// arguments to the instance already running and exits, instead of opening again. The desktop
// finds the running instance and carries the arguments; the engine answers them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/strings/strings.h"

// The reply of a running instance: 0 when it did not take the arguments, 1 when it did, and
// anything else, when it took them, names a window to bring to the front.
constexpr uint64_t kRyRelaunchNotTaken = 0;
constexpr uint64_t kRyRelaunchTaken = 1;

// Sends "relaunch" with the arguments to the default stack and answers the reply; set by the
// engine, which owns the stacks. Without it a running instance takes nothing.
extern uint64_t (*RyRelaunchHandler)(const std::vector<std::u16string> &arguments);

// Offers the process's arguments to a running instance of the application; when none takes
// them this process becomes the running instance and the answer is false. Through the
// desktop's hook below.
bool RyRelaunchToRunningInstance(RyStringRef application);
// The desktop's way of doing it, set by the application (RyDesktopInstall) before start-up;
// left null, no running instance is looked for and every start runs.
extern bool (*RyRelaunchInstanceHook)(RyStringRef application);
