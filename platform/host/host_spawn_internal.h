// What the elevated launch needs of the spawning code: a start over descriptors that already
// exist, and a child record over a process that came to the engine from elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host/host_process.h"

// Starts the program of arguments[0] (found as HostChildStart finds it) with the environment
// and the descriptors as its standard input and output, standard error its output too; -1 is
// the null device.
[[nodiscard]] bool HostSpawnWithDescriptors(const char *const *arguments,
                                            const char *const *environment, int input, int output,
                                            uint32_t &r_id);
// A child record over the process, which must be the engine's child, and the engine's ends of
// its pipes, which it takes over; the output end is made non-blocking. Null on failure, with
// the descriptors still the caller's.
HostChild *HostChildAdopt(uint32_t id, int input, int output);
// Writes every byte to the pipe, waiting while it is full; a reader that has gone gives a
// broken-pipe failure, never a signal.
[[nodiscard]] bool HostPipeWriteAll(int descriptor, const void *bytes, size_t count);
