/*
 * Resetting does nothing here, and the limit passed in is ignored.
 */
#include "controls/image/image_cache.h"

void RyImageCacheReset(uint64_t) {}
