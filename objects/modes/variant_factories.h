// The build variant's factories for stacks and object streams: every place that makes a stack
// or a stream for a record asks here, and this build makes plain ones.
#pragma once

#include <cstdint>

#include "objects/io/handle.h"

class RyStack;
class RyObjectInputStream;
class RyObjectOutputStream;

// A new empty stack; false when out of memory.
[[nodiscard]] bool RyModeCreateStack(RyStack *&r_stack);
// A copy of the stack, as the stack's copy makes it; false when out of memory.
[[nodiscard]] bool RyModeCopyStack(const RyStack &source, RyStack *&r_stack);
[[nodiscard]] bool RyModeCreateObjectInputStream(RyIOHandle *handle, uint32_t byte_count,
                                                 bool unicode, RyObjectInputStream *&r_stream);
[[nodiscard]] bool RyModeCreateObjectOutputStream(RyIOHandle *handle,
                                                  RyObjectOutputStream *&r_stream);
