// The one limit on the size of a picture. Sizes reach the image code from stack files, scripts,
// decoders and snapshots; every bitmap, indexed bitmap, plane, mask and work buffer is checked
// here, in size_t arithmetic, before it is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/api.h"

// Each side at most what the graphics library's image surfaces hold.
constexpr uint32_t kRyImageMaxSide = 32767;
// Pixel bytes of one image together with all its frames.
constexpr uint64_t kRyImageMaxBytes = uint64_t{1} << 30;

// True when `frames` frames of width × height 32-bit pixels fit the limit.
RY_API bool RyImageSizeIsAllowed(size_t width, size_t height, size_t frames);
// Lowers (or restores) the limit; for tests and fuzzing.
RY_API void RyImageLimitsSet(uint32_t max_side, uint64_t max_bytes);
