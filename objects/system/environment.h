// The environment variables of the process as the engine's strings. "$" globals of scripts read
// and write them through here.
#pragma once

#include "foundation/strings/strings.h"

// The variable's value; false, with nothing pending, when it is not set or the name cannot name
// one (empty, or holding "=" or NUL).
[[nodiscard]] bool RySystemGetEnv(RyStringRef name, RyStringRef &r_value);
// False when the name cannot name a variable, the text holds a NUL or the text cannot be
// converted; the environment is then unchanged.
[[nodiscard]] bool RySystemSetEnv(RyStringRef name, RyStringRef text);
[[nodiscard]] bool RySystemUnsetEnv(RyStringRef name);
