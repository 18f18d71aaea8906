// The running processes as the system lists them under /proc: each one's executable and the
// files it has mapped, and whether any process holds a file open. A process that cannot be
// read (another user's, or one that ended meanwhile) is skipped, so the answers are only as
// complete as this process's rights allow.
#pragma once

#include <cstdint>

// Calls back with the id and the executable's path of every readable process, in ascending id
// order; stops when the callback answers false. False only when the list cannot be read.
[[nodiscard]] bool HostTasksList(bool (*callback)(void *context, uint32_t id, const char *path),
                                 void *context);
// Calls back with the path of every file the process has mapped (its executable and its shared
// libraries), each once, in the order of their first mapping; stops when the callback answers
// false. False when the process cannot be read.
[[nodiscard]] bool
HostTaskListModules(uint32_t id, bool (*callback)(void *context, const char *path), void *context);
// Whether a process whose open files can be read, this one included, holds the file open;
// false when the file or the process list cannot be read.
[[nodiscard]] bool HostFileFindOpeningTask(const char *path, bool &r_open);
// Whether the file exists and this process may remove it from its folder: the folder is
// writable and searchable by us (and, when sticky, the file or the folder is ours).
[[nodiscard]] bool HostFileMayBeRemoved(const char *path);
