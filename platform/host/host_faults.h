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
    kHostFaultFamilyCount,
};

// From this size a block counts as large: an open file's buffer is one, while the many small
// blocks of strings and values stay outside the switch, so that a sweep stays short.
constexpr size_t kHostFaultLargeAllocation = size_t(64) << 10;

// Counts the calls of every family from zero, failing none.
void HostFaultStartCounting(void);
// Counts from zero; the nth call (from 1) of the family fails with the kind, once.
void HostFaultArm(HostFaultFamily family, uint32_t nth, HostErrorKind kind);
// Stops counting and failing.
void HostFaultReset(void);
// The calls of the family since counting began.
uint32_t HostFaultGetCallCount(HostFaultFamily family);
bool HostFaultHasFired(void);
const char *HostFaultFamilyName(HostFaultFamily family);

// Called by the host at the start of each call of the family: true when this call is to fail,
// with the last error set as the failure leaves it.
bool HostFaultHit(HostFaultFamily family);
