// The importer of HyperCard stacks, offered a file that is neither a stack file nor a
// script-only stack.
#pragma once

#include "foundation/strings/strings.h"
#include "objects/io/handle.h"

class RyStack;

// A stack converted from the file; false when the file is not a HyperCard stack. This build
// converts none yet.
[[nodiscard]] bool RyHyperCardImport(RyStringRef path, RyIOHandle *handle, RyStack *&r_stack);
