// The stream module's C handlers: the process's standard output and error as stream values,
// and writing data to a stream.
#pragma once

#include "foundation/io/stream.h"

RY_API [[nodiscard]] bool RyStreamExecGetStandardOutput(RyStreamRef &r_output);
RY_API [[nodiscard]] bool RyStreamExecGetStandardError(RyStreamRef &r_output);
// A stream that cannot be written throws "stream is not writable"; otherwise every byte is
// written.
RY_API [[nodiscard]] bool RyStreamExecWriteToStream(RyDataRef data, RyStreamRef stream);
