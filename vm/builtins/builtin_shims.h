// The table of builtin call shims that every builtin module's descriptor points to.
#pragma once

#include "vm/script.h"

constexpr uint32_t kRyBuiltinShimCount = 822;

extern const RyBuiltinShim kRyBuiltinShims[kRyBuiltinShimCount];
extern const RyBuiltinBinaryShim kRyBuiltinBinaryShims[kRyBuiltinShimCount];
