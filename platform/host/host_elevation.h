// The elevated launch: the engine starts a second copy of an executable as a launcher, which
// starts the wanted process (with a wrapper command, as another user) with pipes for its
// standard streams and hands the engine its ends of them. The two talk over a socket pair that
// only the launcher inherits, in records of two 32-bit little-endian words, type then value:
//   1 launcher -> engine: the token of its switch, with the launcher's credentials
//   2 engine -> launcher: 0 go on, 1 give up
//   3 launcher -> engine: the engine's ends of the output and input pipes, passed as rights
//   4 launcher -> engine: the started process's id
// Between records 3 and 4 the engine writes to the input pipe the launch stream: a 32-bit
// length and the command line in UTF-16LE with its NUL, a 32-bit length and the environment
// block in UTF-16LE (name=value strings, each with its NUL, and a final NUL). Every wait ends
// when the other side goes away. The launcher's own exit code is 0 in every case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host_process.h"

// The switch before the token's eight hexadecimal digits.
constexpr const char *kHostElevationSwitch = "-elevated-slave";
// The largest command line and environment block a launcher accepts, in bytes.
constexpr uint32_t kHostElevationLargestCommandLine = 1 << 20;
constexpr uint32_t kHostElevationLargestEnvironment = 4 << 20;

enum HostElevationOutcome : uint32_t
{
    kHostElevationStarted,
    // The wrapper command refused (it ended with a failure before the launcher reported).
    kHostElevationRefused,
    kHostElevationFailed,
};

// Starts the launcher (the wrapper's words first when a wrapper is given; its program must be
// an absolute path), sends it the launch stream and answers the started process as a child of
// the engine with both pipes. The engine is a child subreaper while the launch runs, so that
// the process is its own once the launcher has gone.
HostElevationOutcome HostElevatedStart(const char *const *wrapper, const char *launcher,
                                       const void *stream, size_t size, HostChild *&r_child);

// The launcher's side, over the socket it inherited as descriptor 3; the token is the switch's
// text after kHostElevationSwitch, which must be eight hexadecimal digits.
void HostElevatedServe(const char *token);

// The launch stream's command-line words and environment strings, converted to UTF-8. False for
// a stream that does not hold exactly the two blocks, each with its terminators, or text that is
// not UTF-16.
[[nodiscard]] bool HostElevationParseStream(const uint8_t *bytes, size_t size,
                                            std::vector<std::string> &r_arguments,
                                            std::vector<std::string> &r_environment);
