#include "platform/host/host_errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

uint32_t HostErrorGetLast(void)
{
    return uint32_t(errno);
}

void HostErrorSetLast(uint32_t code)
{
    errno = int(code);
}

bool HostErrorDescribe(uint32_t code, char *r_text, uint32_t capacity)
{
    if (capacity == 0) return false;
    r_text[0] = '\0';
    // The C library has no text for an unknown code; it answers a made-up "Unknown error N",
    // which is not the system's own description.
    char unknown[64];
    std::snprintf(unknown, sizeof unknown, "Unknown error %u", code);
    const char *text = strerror_r(int(code), r_text, capacity);
    if (text != r_text) std::snprintf(r_text, capacity, "%s", text);
    return std::strcmp(r_text, unknown) != 0;
}
