// Links through symlink and readlink; a link's text is read into a buffer grown until it fits,
// since the size lstat reports may be out of date by the time of the read.
#include "platform/host/host_links.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/host/host_faults.h"

namespace
{

constexpr size_t kFirstSize = 256;
constexpr size_t kMostSize = size_t(1) << 20;

} // namespace

bool HostLinkCreate(const char *where, const char *path)
{
    return !HostFaultHit(kHostFaultOpen) && symlink(where, path) == 0;
}

char *HostLinkRead(const char *path)
{
    if (HostFaultHit(kHostFaultRead)) return nullptr;
    for (size_t size = kFirstSize; size <= kMostSize; size *= 2)
    {
        auto *text = static_cast<char *>(std::malloc(size));
        if (text == nullptr)
        {
            errno = ENOMEM;
            return nullptr;
        }
        ssize_t length = readlink(path, text, size);
        if (length >= 0 && size_t(length) < size)
        {
            text[length] = '\0';
            return text;
        }
        std::free(text);
        if (length < 0) return nullptr;
    }
    errno = ENAMETOOLONG;
    return nullptr;
}
