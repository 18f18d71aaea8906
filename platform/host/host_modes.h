// Permission bits of files: what a new file gets when it replaces another, or when an archive
// says which bits it had where it was made. Only the permission bits (0777) pass through here;
// set-id and sticky bits are never set. Every function that answers false leaves the system's
// code in the last error (host_errors.h).
#pragma once

#include <cstdint>

// The process's file-creation mask, read without changing it.
uint32_t HostGetUmask(void);
// The permission bits of the file the path names, not following a final link.
[[nodiscard]] bool HostFileGetMode(const char *path, uint32_t &r_mode);
// Gives the regular file the path names the permission bits; a link is refused, not followed.
[[nodiscard]] bool HostFileSetMode(const char *path, uint32_t mode);
