// Modes through lstat and fchmod. The mask is read from the process's status file, since
// umask() can only be read by setting it, which another thread might see.
#include "platform/host/host_modes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/host_faults.h"

namespace
{

constexpr uint32_t kPermissionBits = 0777;

} // namespace

uint32_t HostGetUmask(void)
{
    FILE *status = std::fopen("/proc/self/status", "re");
    if (status != nullptr)
    {
        char line[128];
        unsigned int mask;
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
            {
                std::fclose(status);
                return mask & kPermissionBits;
            }
        std::fclose(status);
    }
    mode_t mask = umask(022);
    umask(mask);
    return uint32_t(mask) & kPermissionBits;
}

bool HostFileGetMode(const char *path, uint32_t &r_mode)
{
    struct stat status;
    if (lstat(path, &status) != 0) return false;
    r_mode = uint32_t(status.st_mode) & kPermissionBits;
    return true;
}

bool HostFileSetMode(const char *path, uint32_t mode)
{
    if (HostFaultHit(kHostFaultOpen)) return false;
    int descriptor;
    do
        descriptor = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return false;
    bool ok = fchmod(descriptor, mode_t(mode & kPermissionBits)) == 0;
    int code = errno;
    close(descriptor);
    errno = code;
    return ok;
}
