// Symbolic links, made and read as they are, never followed: what an installer needs to put a
// payload's links in place and to check them later. Every function that answers false (or null)
// leaves the system's code in the last error (host_errors.h).
#pragma once

// Makes a link at the path holding `where`, as given (a relative one counts from the link's
// folder); nothing may be at the path.
[[nodiscard]] bool HostLinkCreate(const char *where, const char *path);
// What the link at the path holds, in a block freed with std::free; null when the path is no
// link or cannot be read.
char *HostLinkRead(const char *path);
