// Single-instance relaunch: a second start of an application hands its arguments to the instance
// already running and exits, instead of opening again. Instances of one executable and one
// application find each other through process-id files in a folder only their user can enter;
// the arguments travel as UTF-16 text, each followed by a NUL, so that every argument arrives
// exactly as it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/strings/strings.h"
#include "platform/interface/relaunch.h"

// The payload of the arguments, and back. Decoding fails on an odd byte count or text that
// does not end with its NUL.
[[nodiscard]] bool RyRelaunchEncodeArguments(const std::vector<std::u16string> &arguments,
                                             std::string &r_payload);
[[nodiscard]] bool RyRelaunchDecodeArguments(const uint8_t *bytes, size_t size,
                                             std::vector<std::u16string> &r_arguments);

// The instance name of this executable and application, up to the process id: every running
// instance's name begins with it.
[[nodiscard]] bool RyRelaunchMakePrefix(RyStringRef application, std::string &r_prefix);
// Offers the arguments to every running instance of the application in turn; true when one
// took them.
bool RyRelaunchOffer(RyStringRef application, const std::vector<std::u16string> &arguments);
// Offers the process's arguments to a running instance; when none takes them this process
// becomes the running instance, listening for later starts, and the answer is false. What the
// desktop installs as RyRelaunchInstanceHook.
bool RyRelaunchOfferOrListen(RyStringRef application);
// Serves at most one relaunch that arrives within the milliseconds; true when one was served.
bool RyRelaunchServe(uint32_t milliseconds);
// Stops being the running instance, removing its files.
void RyRelaunchFinalize();
