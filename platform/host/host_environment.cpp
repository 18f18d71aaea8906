// The environment through getenv, setenv and unsetenv; setenv copies what it is given, which
// putenv would not.
#include "platform/host/host_environment.h"

#include <cstdlib>
#include <cstring>

bool HostEnvironmentIsValidName(const char *name)
{
    return name != nullptr && name[0] != '\0' && strchr(name, '=') == nullptr;
}

bool HostEnvironmentGet(const char *name, std::string &r_value)
{
    if (!HostEnvironmentIsValidName(name)) return false;
    const char *value = getenv(name);
    if (value == nullptr) return false;
    r_value = value;
    return true;
}

bool HostEnvironmentSet(const char *name, const std::string &value)
{
    if (!HostEnvironmentIsValidName(name) || value.find('\0') != std::string::npos) return false;
    return setenv(name, value.c_str(), 1) == 0;
}

bool HostEnvironmentUnset(const char *name)
{
    if (!HostEnvironmentIsValidName(name)) return false;
    return unsetenv(name) == 0;
}
