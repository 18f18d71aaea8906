// Files and folders over descriptors and C-library streams. Paths are UTF-8 with "/" between
// components. Every function that answers false (or -1, or null) leaves the system's code in the
// last error (host_errors.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

enum HostFileAccess : uint32_t
{
    kHostFileAccessRead = 1,
    kHostFileAccessWrite = 2,
    kHostFileAccessReadWrite = 3,
};

enum HostFileCreation : uint32_t
{
    // The file must exist.
    kHostFileOpenExisting,
    // The file must not exist; it is created.
    kHostFileCreateNew,
    // An existing file is opened as it is, a missing one created.
    kHostFileOpenAlways,
    // An existing file is emptied, a missing one created.
    kHostFileCreateAlways,
};

enum HostFileKind : uint32_t
{
    kHostFileKindFile,
    kHostFileKindDirectory,
    kHostFileKindLink,
};

// A descriptor, or -1. With append every write goes to the end of the file.
int HostFileOpen(const char *path, HostFileAccess access, HostFileCreation creation, bool append);
[[nodiscard]] bool HostFileClose(int descriptor);
[[nodiscard]] bool HostFileGetSize(int descriptor, uint64_t &r_size);
// Reads what is there, up to count bytes; 0 bytes read means the end of the file.
[[nodiscard]] bool HostFileRead(int descriptor, void *r_buffer, size_t count, size_t &r_read);

// Creates a new empty file with a unique name in the folder of the path, for writing, so that it
// can later be renamed over the path within one file system. The name is a block freed with
// std::free.
[[nodiscard]] bool HostFileCreateTemporary(const char *path, char *&r_temporary_path,
                                           int &r_descriptor);
// Replaces the target, if it exists, in one step.
[[nodiscard]] bool HostFileRename(const char *from, const char *to);
[[nodiscard]] bool HostFileDelete(const char *path);

// A C-library stream that takes over the descriptor, or null (the descriptor is then still the
// caller's).
FILE *HostFileStreamOpen(int descriptor, const char *mode);
// Writes out what the stream holds and waits until the system has it on the disk.
[[nodiscard]] bool HostFileStreamSync(FILE *file);
[[nodiscard]] bool HostFileStreamTell(FILE *file, uint64_t &r_position);
[[nodiscard]] bool HostFileStreamSeek(FILE *file, uint64_t position);

[[nodiscard]] bool HostDirectoryCreate(const char *path);
[[nodiscard]] bool HostDirectoryDelete(const char *path);
// Calls the visitor with the name of every entry but "." and ".."; stops, answering false with
// the last error untouched, as soon as the visitor answers false.
[[nodiscard]] bool HostDirectoryList(const char *path,
                                     bool (*visit)(void *context, const char *name), void *context);
// With follow_links false, a symbolic link is reported as a link rather than what it names.
[[nodiscard]] bool HostFileGetKind(const char *path, bool follow_links, HostFileKind &r_kind);
// The current folder, in a block freed with std::free; null on failure.
char *HostGetCurrentDirectory(void);
