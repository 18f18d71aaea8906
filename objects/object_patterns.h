// Image patterns objects paint with: a counted pattern over a graphics image with its transform
// and filter, and the engine-wide cache that shares one pattern per image object among the
// open objects using it. Main thread only.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"
#include "graphics/image.h"

class RyObject;
struct RyPattern;
typedef RyPattern *RyPatternRef;

// A pattern of a copy of the raster scaled into user space; false without memory.
[[nodiscard]] bool RyPatternCreateWithImage(const RyGRaster &raster, float scale, uint32_t filter,
                                            RyPatternRef &r_pattern);
// Null is allowed and answered.
RyPatternRef RyPatternRetain(RyPatternRef pattern);
// The last release frees the pattern and its image; null is ignored.
void RyPatternRelease(RyPatternRef pattern);
// Borrowed; null for null.
RyGImageRef RyPatternGetImage(RyPatternRef pattern);
// The identity for null.
RyGAffineTransform RyPatternGetTransform(RyPatternRef pattern);
// False for null.
bool RyPatternGetFilter(RyPatternRef pattern, uint32_t &r_filter);
// Whether the pattern's image covers every pixel; false for null.
bool RyPatternIsOpaque(RyPatternRef pattern);

// Where the cache finds images: the image object an object's pattern id names (its behaviour
// stacks, its own stack, its main stack), and the pattern that image paints with (a new
// reference, or null). The image library installs them; until then no image is found.
using RyPatternImageFinder = RyObject *(*)(RyObject *object, uint32_t image_id);
using RyPatternImageMaker = RyPatternRef (*)(RyObject *image);
void RyPatternCacheSetImageHooks(RyPatternImageFinder finder, RyPatternImageMaker maker);

// The pattern of the image the id names for the object, made on its first use and shared
// afterwards; null when no image is found or it makes no pattern. Each answer counts a use.
RyPatternRef RyPatternCacheAcquire(uint32_t image_id, RyObject *object);
// Drops a use of the pattern and clears the caller's pointer; the last use frees the entry and
// its pattern. A pattern the cache does not hold is left alone.
void RyPatternCacheRelease(RyPatternRef &x_pattern);
// Empties the cache (start-up and shut-down).
void RyPatternCacheClear();
uint32_t RyPatternCacheCount();
