// The desktop entry reader over any bytes, and the writer and reader against each other: the
// bytes taken as a target (after a "/") either are refused by the writer or come back whole from
// what it wrote, of the kind written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/host_desktop_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 8192) return 0;
    const char *text = reinterpret_cast<const char *>(data);
    HostDesktopEntryKind kind;
    char *target = nullptr;
    if (HostDesktopEntryParse(text != nullptr ? text : "", size, kind, target))
    {
        if (target[0] == '\0') std::abort();
        std::free(target);
    }
    std::string path = "/" + std::string(text != nullptr ? text : "", size);
    if (path.find('\0') != std::string::npos) return 0;
    for (HostDesktopEntryKind written : {kHostDesktopEntryApplication, kHostDesktopEntryLink})
    {
        char *entry = nullptr;
        size_t entry_size = 0;
        if (!HostDesktopEntryFormat(written, path.c_str(), nullptr, entry, entry_size)) continue;
        if (!HostDesktopEntryParse(entry, entry_size, kind, target)) std::abort();
        if (kind != written || path != target) std::abort();
        std::free(target);
        std::free(entry);
    }
    return 0;
}
