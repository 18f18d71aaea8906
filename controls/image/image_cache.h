// The cache of decoded images that image objects share, bounded by a byte limit.
#pragma once

#include <cstdint>

// Drops every decoded image and sets the cache's limit in bytes. No image keeps a decoded copy
// yet, so there is nothing to drop or to bound.
void RyImageCacheReset(uint64_t limit);
