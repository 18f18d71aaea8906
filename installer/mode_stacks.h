// The mode's factories for stacks and object streams, and its say on where stacks may be saved.
// This build makes plain stacks and streams and keeps the stack it carries inside itself from
// being saved over.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "objects/io_handle.h"

class RyStack;
class RyObjectInputStream;
class RyObjectOutputStream;

// A new empty stack; false when out of memory.
[[nodiscard]] bool RyModeCreateStack(RyStack *&r_stack);
[[nodiscard]] bool RyModeCreateObjectInputStream(RyIOHandle *handle, uint32_t byte_count,
                                                 bool unicode, RyObjectInputStream *&r_stream);
[[nodiscard]] bool RyModeCreateObjectOutputStream(RyIOHandle *handle,
                                                  RyObjectOutputStream *&r_stream);
// 0 to go on; 2, with "can't save into installer" in the result, for the dispatch root's
// first main stack, which is the application this build carries.
RyIOStatus RyModeCheckStackSave(RyStack *stack, RyStringRef file_name);
