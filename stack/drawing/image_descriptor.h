// An image as objects hand it to a drawing context: the library image, an optional transform,
// an optional centre rectangle that makes it a nine-part image (corners kept, edges and centre
// stretched), the filter to scale it with and the density it was made for.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"
#include "graphics/image.h"

struct RyImageDescriptor
{
    static constexpr uint32_t kHasTransform = 1u << 0;
    static constexpr uint32_t kHasCentre = 1u << 1;

    uint32_t flags;
    RyGAffineTransform transform;
    RyGRectangle centre;
    // A RyGImageFilter.
    uint32_t filter;
    // Image pixels per logical pixel; 0 counts as 1.
    float x_scale;
    float y_scale;
    RyGImageRef image;
};
