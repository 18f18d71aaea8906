// Drawing that knows no alpha, given one: what the theme and the platform's own drawing produce
// over opaque pixels is drawn twice, over black and over white, and each pixel's alpha read from
// how much the white showed through.
#pragma once

#include <cstdint>

#include "controls/image/bitmap.h"
#include "graphics/context.h"

// Draws into a context of opaque pixels, of the size asked.
typedef void (*RyRenderWithAlphaCallback)(RyGContextRef context, void *data);

// A bitmap of premultiplied pixels with its two transparency flags set. Like the image code it
// fails silently: false, with no error pending, when the contexts or the bitmap cannot be made.
[[nodiscard]] bool RyRenderWithAlpha(uint32_t width, uint32_t height,
                                     RyRenderWithAlphaCallback draw, void *data,
                                     RyBitmap *&r_bitmap);
