// The system module's C handlers: what the program runs on, how it was started, and the
// system layer's last error. The system's name is "linux", the one it runs on, so that code
// branching on it takes the right branch.
#pragma once

#include "foundation/api.h"

RY_API [[nodiscard]] bool RySystemExecGetOperatingSystem(RyStringRef &r_output);
RY_API [[nodiscard]] bool RySystemExecGetArchitecture(RyStringRef &r_output);
RY_API [[nodiscard]] bool RySystemExecGetCommandName(RyStringRef &r_output);
RY_API [[nodiscard]] bool RySystemExecGetCommandArguments(RyProperListRef &r_output);
// The system layer's last error number and its text.
RY_API [[nodiscard]] bool RySystemEvalErrorCode(int32_t &r_output);
RY_API [[nodiscard]] bool RySystemEvalErrorDescription(RyStringRef &r_output);
