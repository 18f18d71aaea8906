/*
 * Fills a buffer from getrandom, looping because one call may deliver fewer bytes than asked or be
 * interrupted by a signal.
 */
#include "platform/host/host_random.h"

#include <cerrno>
#include <sys/random.h>

bool HostRandomFill(void *r_buffer, size_t count)
{
    auto *bytes = static_cast<unsigned char *>(r_buffer);
    while (count > 0)
    {
        ssize_t got = getrandom(bytes, count, 0);
        if (got < 0)
        {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += got;
        count -= size_t(got);
    }
    return true;
}
