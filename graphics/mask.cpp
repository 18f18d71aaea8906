/*
 * Makes and frees mask records that own a C-heap pixel buffer, and turns their stored edges back
 * into an origin and a size.
 */
#include "graphics/mask.h"

#include <cstdlib>

#include "foundation/values/memory.h"

bool RyGMaskCreate(const RyGMaskDescription &description, RyGMask *&r_mask)
{
    RyGMask *mask;
    // On failure the description's buffer still belongs to the caller.
    if (!RyMemoryNew(mask)) return false;
    mask->pixels = description.pixels;
    mask->left = description.x;
    mask->top = description.y;
    // The far edges are exclusive: x = 10 and width = 5 give right = 15, and the bounds subtract
    // back to 5.
    mask->right = description.x + static_cast<int32_t>(description.width);
    mask->bottom = description.y + static_cast<int32_t>(description.height);
    if (description.format == kRyGMaskFormatOneBit || description.format == kRyGMaskFormatAlpha8)
    {
        mask->row_bytes = description.width;
        mask->format = static_cast<RyGMaskFormat>(description.format);
    }
    r_mask = mask;
    return true;
}

void RyGMaskDestroy(RyGMask *mask)
{
    if (mask == nullptr) return;
    // The pixels may be null here, which free accepts.
    std::free(mask->pixels);
    RyMemoryDelete(mask);
}

RyGRectangle RyGMaskGetBounds(const RyGMask *mask)
{
    if (mask == nullptr) return RyGRectangle{0, 0, 0, 0};
    return RyGRectangle{static_cast<float>(mask->left), static_cast<float>(mask->top),
                        static_cast<float>(mask->right - mask->left),
                        static_cast<float>(mask->bottom - mask->top)};
}
