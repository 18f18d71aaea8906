// Aliases as desktop entries, the launcher files of freedesktop desktops: an alias of a program
// is an entry of type Application whose Exec line starts the program in its own folder; an alias
// of a document one of type Link with the document's file URL. Reading an entry back gives the
// target as it was written, spaces, quotes and "%" included. Targets are absolute UTF-8 paths
// without control characters. Every function that answers false leaves the system's code in the
// last error (host_errors.h); a malformed entry is invalid input.
#pragma once

#include <cstddef>
#include <cstdint>

enum HostDesktopEntryKind : uint32_t
{
    kHostDesktopEntryApplication,
    kHostDesktopEntryLink,
};

// The entry's text, in a block freed with std::free. The name shown for it is the target's last
// component when name is null.
[[nodiscard]] bool HostDesktopEntryFormat(HostDesktopEntryKind kind, const char *target,
                                          const char *name, char *&r_text, size_t &r_size);
// The kind and the target of the entry's text; the target in a block freed with std::free.
[[nodiscard]] bool HostDesktopEntryParse(const char *text, size_t size,
                                         HostDesktopEntryKind &r_kind, char *&r_target);

// Writes the entry to the path, replacing what was there in one step.
[[nodiscard]] bool HostDesktopEntryWrite(const char *path, HostDesktopEntryKind kind,
                                         const char *target, const char *name);
[[nodiscard]] bool HostDesktopEntryRead(const char *path, HostDesktopEntryKind &r_kind,
                                        char *&r_target);
