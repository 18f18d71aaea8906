// Files and folders. Paths are UTF-8 with "/" between components. An open file is an opaque
// handle; retrying interrupted calls, finishing short reads and writes, and what switching
// between reading and writing requires are all done here. Every function that answers false (or
// null) leaves the system's code in the last error (host_errors.h).
#pragma once

#include <cstddef>
#include <cstdint>

// An open file: one opened by path, a temporary file, or one of the process's standard streams.
// It reads and writes at its position, through a buffer.
struct HostFile;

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

enum HostStandardStream : uint32_t
{
    kHostStandardInput,
    kHostStandardOutput,
    kHostStandardError,
};

// Null on failure. With append every write goes to the end of the file.
HostFile *HostFileOpen(const char *path, HostFileAccess access, HostFileCreation creation,
                       bool append);
// Writes out what is buffered and lets the file go, which is gone whatever the answer. The file
// of a standard stream is never let go: closing it does nothing.
// An existing device (a serial port, a terminal) for the access; it never becomes the process's
// controlling terminal.
HostFile *HostDeviceOpen(const char *path, HostFileAccess access);
[[nodiscard]] bool HostFileClose(HostFile *file);
// An existing regular file for reading, refusing a link (never followed) or anything else that
// is not a plain file.
HostFile *HostFileOpenRegularToRead(const char *path);
[[nodiscard]] bool HostFileGetSize(HostFile *file, uint64_t &r_size);
// Reads count bytes; fewer only at the end of the file. Standard input answers at once with what
// waits, possibly nothing; HostFileIsAtEnd tells its end apart.
[[nodiscard]] bool HostFileRead(HostFile *file, void *r_buffer, size_t count, size_t &r_read);
[[nodiscard]] bool HostFileWrite(HostFile *file, const void *buffer, size_t count);
// Whether a read has met the end of the file since the last seek.
[[nodiscard]] bool HostFileIsAtEnd(HostFile *file);
// Writes out what is buffered and waits until the system has it on the disk.
[[nodiscard]] bool HostFileSync(HostFile *file);
// Writes out what the file's buffer holds.
[[nodiscard]] bool HostFileFlush(HostFile *file);
// Writes out what is buffered and asks the system to start putting the file's bytes on the
// disk, without waiting for them; a later sync then has less to wait for.
[[nodiscard]] bool HostFileStartWriteback(HostFile *file);
// Writes out what is buffered, starts putting every byte of the file on the disk and waits
// until the device has them all, its blocks allocated. No journal commit and no flush of the
// disk's cache is asked for, so the bytes are not yet durable; but a journalling file system
// that orders data before metadata never commits a later rename of the file before them.
[[nodiscard]] bool HostFileWaitWriteback(HostFile *file);
// For a file written and closed earlier, the wait of HostFileWaitWriteback: its bytes reach the
// device before any later rename of it, without the cost of a journal commit. A folder is
// synced whole, its entries durable. A link is refused, not followed.
[[nodiscard]] bool HostFileSyncPath(const char *path);
[[nodiscard]] bool HostFileTell(HostFile *file, uint64_t &r_position);
[[nodiscard]] bool HostFileSeek(HostFile *file, uint64_t position);
// The process's standard stream, unbuffered. The same handle serves every call.
HostFile *HostFileGetStandard(HostStandardStream stream);
// Opens the null device in place of each standard stream the process was started without, so
// that a closed standard input reads as the end of the file at once, and no file opened later
// takes a standard stream's place. Called once, first thing at start-up.
void HostFileFillClosedStandardStreams(void);

// Creates a new empty file with a unique name in the folder of the path, for writing, so that it
// can later be renamed over the path within one file system. The name is a block freed with
// std::free.
[[nodiscard]] bool HostFileCreateTemporary(const char *path, char *&r_temporary_path,
                                           HostFile *&r_file);
// Replaces the target, if it exists, in one step.
[[nodiscard]] bool HostFileRename(const char *from, const char *to);
[[nodiscard]] bool HostFileDelete(const char *path);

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

// What the file commands and the folder listing need beyond reading and writing.

// The end of the file moves to its position.
[[nodiscard]] bool HostFileTruncate(HostFile *file);
// The file's descriptor for the console test; -1 for none.
int HostFileGetDescriptor(HostFile *file);

struct HostFileStatus
{
    uint64_t size;
    // Seconds since 1970.
    int64_t creation_time, modification_time, access_time;
    uint32_t owner, group;
    // The permission bits (0777 and the set-id and sticky bits).
    uint32_t permissions;
    HostFileKind kind;
};
// Of what a link names.
[[nodiscard]] bool HostFileGetStatus(const char *path, HostFileStatus &r_status);
[[nodiscard]] bool HostFileSetPermissions(const char *path, uint32_t permissions);
// Sets the file-creation mask and answers the one it replaces.
uint32_t HostFileSetCreationMask(uint32_t mask);
// Whether the process may write to the file.
bool HostFileIsWritable(const char *path);
// Moves a file or folder, never over an existing one; across file systems a file is copied,
// its permissions kept, and the original deleted only once the copy is whole.
[[nodiscard]] bool HostFileMove(const char *from, const char *to);
[[nodiscard]] bool HostSetCurrentDirectory(const char *path);
// Bytes free for the caller on the file system of the path (at most what the fault switch's
// free-space limit allows).
[[nodiscard]] bool HostGetFreeSpace(const char *path, uint64_t &r_bytes);
// Puts everything written to the file system of the path on the disk, every file and name,
// and waits until it is there: one call where a sync of each file would cost one journal
// commit each. It, HostFileSync and HostFileSyncPath wait for nothing while the fault switch
// turns syncs off.
[[nodiscard]] bool HostFileSystemSync(const char *path);
// Opens (creating it when missing) the file at the path, never through a link, and takes an
// exclusive lock on it that lasts until the file is closed or the process ends, however it
// ends. Answers false at once, the last error set to the busy kind, while another process
// holds it; a lock file removed and made anew meanwhile is retried, so that two callers never
// both hold one.
[[nodiscard]] bool HostFileLock(const char *path, HostFile *&r_file);
// Creates a new empty file with a unique name in the system's temporary folder, exclusively so
// that no one else's file or link is taken over; the name is a block freed with std::free.
[[nodiscard]] bool HostFileCreateTemporaryName(char *&r_path);
// Whether the descriptor is a terminal.
bool HostIsTerminal(int descriptor);
