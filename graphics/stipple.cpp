#include <cstdlib>

#include "graphics/mask.h"

bool RyGStippleFilterMask(const RyGMask &source, RyGMask &r_mask)
{
    if (source.format != kRyGMaskFormatAlpha8) return false;
    RyGMask mask = source;
    uint32_t width = static_cast<uint32_t>(source.right - source.left);
    uint32_t height = static_cast<uint32_t>(source.bottom - source.top);
    mask.row_bytes = width;
    mask.pixels = nullptr;
    if (source.pixels != nullptr)
    {
        mask.pixels = static_cast<uint8_t *>(std::malloc(size_t{width} * height + 1));
        if (mask.pixels == nullptr) return false;
        // Coverage is not kept, only whether there is any; the phase follows the mask's
        // own corner, whose pixel is always dropped.
        for (uint32_t i = 0; i < height; i++)
        {
            const uint8_t *from = source.pixels + size_t{i} * source.row_bytes;
            uint8_t *to = mask.pixels + size_t{i} * width;
            for (uint32_t j = 0; j < width; j++)
                to[j] = from[j] != 0 && (i + j) % 2 == 1 ? 255 : 0;
        }
    }
    r_mask = mask;
    return true;
}
