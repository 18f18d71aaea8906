// The pixel combiners: one routine per ink that blends a rectangle of premultiplied ARGB source
// pixels into a rectangle of destination pixels and scales the effect by an opacity. They are the
// whole of the software compositing, and draw the inks the Cairo back end has no operator for.
#pragma once

#include <cstdint>

// Destination, its stride in bytes, source, its stride, width and height in pixels, and the
// opacity in the low byte. Strides are at least 4 times the width.
typedef void (*RyCombiner)(uint32_t *destination, int32_t destination_stride,
                           const uint32_t *source, uint32_t source_stride, uint32_t width,
                           uint32_t height, uint32_t opacity);

constexpr uint32_t kRyCombinerCount = 50;

// Entry i combines under ink i.
extern const RyCombiner RyCombinerTable[kRyCombinerCount];

// The combiner of an ink; inks the table does not know (a stored byte can hold any value)
// composite as source-over, as the drawing context draws them.
RyCombiner RyCombinerForInk(uint32_t ink);

// A source of straight (unpremultiplied) alpha over a premultiplied destination, for the image
// editing code.
void RyCombineUnpremultipliedOver(uint32_t *destination, int32_t destination_stride,
                                  const uint32_t *source, uint32_t source_stride, uint32_t width,
                                  uint32_t height, uint32_t opacity);

// v / 255 rounded to the nearest integer, for v from 0 to 65535.
constexpr uint32_t RyDiv255(uint32_t v)
{
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}
