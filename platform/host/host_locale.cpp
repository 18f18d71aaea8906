#include "platform/host/host_locale.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace
{

// "C", "POSIX" and "C.<codeset>" name no language.
bool NamesNoLanguage(const char *name)
{
    return std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
           std::strncmp(name, "C.", 2) == 0 || std::strncmp(name, "C@", 2) == 0;
}

} // namespace

const char *HostUserDefaultLocaleName(void)
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char *value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        return NamesNoLanguage(value) ? "en_US" : value;
    }
    return "en_US";
}
