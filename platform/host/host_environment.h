// The process environment. Names and values are UTF-8 C strings; a name that cannot name an
// environment variable (empty, or holding "=") is refused rather than passed on, and nothing is
// ever put into the environment by reference, so a caller's buffer never becomes part of it.
#pragma once

#include <string>

// The value of the variable; false when it is not set or the name cannot name one.
[[nodiscard]] bool HostEnvironmentGet(const char *name, std::string &r_value);
// Sets the variable to a copy of the value; false when the name cannot name one or the value
// holds a NUL.
[[nodiscard]] bool HostEnvironmentSet(const char *name, const std::string &value);
// Removes the variable; false when the name cannot name one.
[[nodiscard]] bool HostEnvironmentUnset(const char *name);
// Whether the name can name an environment variable.
bool HostEnvironmentIsValidName(const char *name);
