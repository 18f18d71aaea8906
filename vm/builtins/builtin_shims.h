// The table of builtin call shims that every builtin module's descriptor points to.
#pragma once

#include "vm/script.h"
#include "vm/shaped_shim_call.h"

constexpr uint32_t kRyBuiltinShimCount = 823;

extern const RyBuiltinShim kRyBuiltinShims[kRyBuiltinShimCount];
extern const RyBuiltinBinaryShim kRyBuiltinBinaryShims[kRyBuiltinShimCount];
extern const RyBuiltinShapedShim kRyBuiltinShapedShims[kRyBuiltinShimCount];
