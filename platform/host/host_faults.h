// A switch for tests: the Nth call of a family of host calls fails with a chosen kind of error,
// exactly as a real failure does (the call answers failure and leaves the kind's system code as
// the last error), so that the code above cannot tell the two apart. A test counts the calls an
// operation makes, then fails each of them in turn and checks what the operation leaves behind.
// It is compiled in always: while nothing is armed or counted, a host call pays one flag load.
// One thread at a time arms, resets and reads the counts; the calls counted may come from any
// number of threads at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host/host_errors.h"

enum HostFaultFamily : uint32_t
{
    // Opening or creating a file, a temporary file or a folder, and opening a folder to list it.
    kHostFaultOpen,
    kHostFaultRead,
    kHostFaultWrite,
    // Waiting until written data is on the disk, or at least handed to it.
    kHostFaultSync,
    kHostFaultRename,
    // Deleting a file or a folder.
    kHostFaultDelete,
    // Allocating a large block (kHostFaultLargeAllocation bytes or more), such as an open
    // file's buffer, by the host or through the foundation's memory functions.
    kHostFaultAllocate,
    // Starting a process, for the host calls that do.
    kHostFaultSpawn,
    // Asking for an elevated process: a call that fails is refused, as when the user turns the
    // consent prompt down, and no launcher starts.
    kHostFaultElevate,
    kHostFaultFamilyCount,
};

// From this size a block counts as large: an open file's buffer is one, while the many small
// blocks of strings and values stay outside the switch, so that a sweep stays short.
constexpr size_t kHostFaultLargeAllocation = size_t(64) << 10;

// Counts the calls of every family from zero, failing none.
void HostFaultStartCounting(void);
// Counts from zero; the nth call (from 1) of the family fails with the kind, once.
void HostFaultArm(HostFaultFamily family, uint32_t nth, HostErrorKind kind);
// Counts from zero; the nth call (from 1) of the family, or of any family when the family is
// kHostFaultFamilyCount, ends the process at once with SIGKILL, as a kill from outside would at
// that point. Tests run the code under test in a child process armed so.
void HostFaultArmKill(HostFaultFamily family, uint32_t nth);
// Stops counting and failing.
void HostFaultReset(void);
// The calls of the family since counting began.
uint32_t HostFaultGetCallCount(HostFaultFamily family);
bool HostFaultHasFired(void);
const char *HostFaultFamilyName(HostFaultFamily family);

// Arms the switch from the environment variable RY_HOST_FAULTS, for tests that run a whole
// program in a child process; the program entry calls it once at start-up, and without the
// variable it does nothing. The value holds settings separated by commas:
//   kill=FAMILY:N   the nth call of the family ("any" for every family) ends the process;
//   fail=FAMILY:N   the nth call of the family fails as on a full disk (an elevation as
//                   refused, access denied);
//   interrupt=FAMILY:N   the nth call sends the process the interrupt signal (Ctrl+C);
//   free=BYTES      HostGetFreeSpace answers at most this many bytes;
//   sync=off        the syncs and writeback waits of files, folders and file systems wait
//                   for nothing (for benchmarks of extraction alone, and tests that kill or
//                   fail a run and need no durability).
// False when the value holds a setting it does not know, which is then ignored.
bool HostFaultArmFromEnvironment(void);
// HostGetFreeSpace answers at most this many bytes until the limits are lifted.
void HostFaultLimitFreeSpace(uint64_t bytes);
// The free space the switch reports at most, or UINT64_MAX while it limits nothing.
uint64_t HostFaultGetFreeSpaceLimit(void);
void HostFaultTurnSyncOff(void);
bool HostFaultSyncIsOff(void);
// The free space answered as it is and the syncs done again.
void HostFaultLiftLimits(void);

// Called by the host at the start of each call of the family: true when this call is to fail,
// with the last error set as the failure leaves it.
bool HostFaultHit(HostFaultFamily family);
