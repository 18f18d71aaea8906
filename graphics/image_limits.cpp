// The size limit, adjustable so that tests and fuzzers can reach it with small inputs.
#include "graphics/image_limits.h"

namespace
{

uint32_t s_max_side = kRyImageMaxSide;
uint64_t s_max_bytes = kRyImageMaxBytes;

} // namespace

bool RyImageSizeIsAllowed(size_t width, size_t height, size_t frames)
{
    if (width > s_max_side || height > s_max_side) return false;
    // Both sides are below 2^15, so the pixel count cannot wrap.
    size_t bytes = width * height * 4;
    if (frames != 0 && bytes > s_max_bytes / frames) return false;
    return true;
}

void RyImageLimitsSet(uint32_t max_side, uint64_t max_bytes)
{
    s_max_side = max_side;
    s_max_bytes = max_bytes;
}
