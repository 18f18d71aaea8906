// Regions as the library's own sources see them.
#pragma once

#include <pixman.h>

#include "graphics/region.h"

struct RyGRegion
{
    pixman_region32_t region;
};
