// Image patterns objects paint with: a counted pattern over a graphics image or over an image
// representation, with its transform and filter, and the engine-wide cache that shares one
// pattern per image object among the open objects using it. A pattern over a representation
// draws at any device scale: locking it for a device transform picks the frame made for that
// density, and keeps a copy of the frame drawn through a rotating or skewing transform while
// the density stays. Main thread only.
#pragma once

#include <cstdint>

#include "graphics/geometry.h"
#include "graphics/image.h"

class RyImageRep;
class RyObject;
struct RyPattern;
typedef RyPattern *RyPatternRef;

// A frame of a representation: its image, borrowed while locked, and how many image pixels
// stand for one logical pixel across and down.
struct RyPatternFrame
{
    RyGImageRef image;
    float x_scale;
    float y_scale;
};

// What a pattern asks of the representation it draws; the image library, which knows the
// representations, installs them. Without them no representation can be locked or measured.
struct RyPatternImageRepHooks
{
    RyImageRep *(*retain)(RyImageRep *rep);
    void (*release)(RyImageRep *rep);
    bool (*get_geometry)(RyImageRep *rep, uint32_t &r_width, uint32_t &r_height);
    // Frame 0 made for the density (device pixels per logical pixel).
    bool (*lock_frame)(RyImageRep *rep, float density, RyPatternFrame &r_frame);
    void (*unlock_frame)(RyImageRep *rep, RyPatternFrame &frame);
};
void RyPatternSetImageRepHooks(const RyPatternImageRepHooks *hooks);

// A pattern of a copy of the raster scaled into user space; false without memory.
[[nodiscard]] bool RyPatternCreateWithImage(const RyGRaster &raster, float scale, uint32_t filter,
                                            RyPatternRef &r_pattern);
// A pattern holding a new reference to the representation, drawn through the transform from
// pattern space to user space; false only without memory.
[[nodiscard]] bool RyPatternCreateWithImageRep(RyImageRep *rep, RyGAffineTransform transform,
                                               uint32_t filter, RyPatternRef &r_pattern);
// Null is allowed and answered.
RyPatternRef RyPatternRetain(RyPatternRef pattern);
// The last release frees the pattern and its image; null is ignored.
void RyPatternRelease(RyPatternRef pattern);
// Borrowed; null for null and for a pattern over a representation.
RyGImageRef RyPatternGetImage(RyPatternRef pattern);
// Borrowed; null for null and for a pattern over a fixed image.
RyImageRep *RyPatternGetImageRep(RyPatternRef pattern);
// The identity for null.
RyGAffineTransform RyPatternGetTransform(RyPatternRef pattern);
// False for null.
bool RyPatternGetFilter(RyPatternRef pattern, uint32_t &r_filter);
// Whether the pattern's fixed image covers every pixel; false for null and for a pattern over
// a representation.
bool RyPatternIsOpaque(RyPatternRef pattern);
// The image's size mapped through the pattern's transform, each side rounded up; false for
// null or a representation that cannot tell its size.
bool RyPatternGetSize(RyPatternRef pattern, uint32_t &r_width, uint32_t &r_height);
// The image to paint with under the device transform and the transform that maps it to user
// space; a new image reference the caller hands back to RyPatternUnlockImage. False when the
// representation gives no frame or the turned copy cannot be made: the caller keeps its paint.
bool RyPatternLockForContextTransform(RyPatternRef pattern, RyGAffineTransform device,
                                      RyGImageRef &r_image, RyGAffineTransform &r_transform);
void RyPatternUnlockImage(RyPatternRef pattern, RyGImageRef image);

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
