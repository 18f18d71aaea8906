// Alpha masks and the filters over them: spread (dilation), box blur and stipple. The
// filters work on plain byte arrays; mask pixel buffers come from the C heap.
#pragma once

#include "graphics/geometry.h"

enum RyGMaskFormat : uint32_t
{
    kRyGMaskFormatOneBit = 0,
    kRyGMaskFormatAlpha8 = 1,
};

// A mask over device pixels {left, top, right, bottom}; it may have bounds but no pixels.
struct RyGMask
{
    uint8_t *pixels;
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    uint32_t row_bytes;
    RyGMaskFormat format;
};

struct RyGMaskDescription
{
    uint32_t format;
    int32_t x;
    int32_t y;
    uint32_t width;
    uint32_t height;
    uint8_t *pixels;
};

// The record takes over the description's pixel buffer.
RY_API [[nodiscard]] bool RyGMaskCreate(const RyGMaskDescription &description, RyGMask *&r_mask);
RY_API void RyGMaskDestroy(RyGMask *mask);
RY_API RyGRectangle RyGMaskGetBounds(const RyGMask *mask);

// Spreads the mask by size × spread and then blurs it with three box passes per axis. The
// result's pixels (none when the source has none) belong to the caller.
RY_API [[nodiscard]] bool RyGMaskBlur(const RyGMask &source, float size_x, float size_y,
                                      float spread, RyGMask &r_mask);
// Dilates a width × height mask into (width + 2·radius_x) × (height + 2·radius_y) bytes of
// 0 or 255: a pixel is covered when a non-zero source pixel lies strictly inside the ellipse
// with those half-axes around it. False when the scratch map cannot be allocated.
RY_API [[nodiscard]] bool RyGMaskSpread(const uint8_t *source, uint32_t source_stride,
                                        uint8_t *output, uint32_t radius_x, uint32_t radius_y,
                                        uint32_t width, uint32_t height, uint32_t &r_width,
                                        uint32_t &r_height);
// One box pass of kernel 2·radius + 1 over every row; answers the output width,
// width + 2·radius. Transposed output stores byte x' of row y at x' × height + y.
RY_API uint32_t RyGBoxBlurPass(const uint8_t *source, uint32_t source_stride, uint8_t *output,
                               uint32_t radius, uint32_t width, uint32_t height, bool transpose);
// Keeps the covered pixels of one checkerboard colour, counted from the mask's own top-left
// corner, at full coverage; only 8-bit alpha masks are handled.
RY_API [[nodiscard]] bool RyGStippleFilterMask(const RyGMask &source, RyGMask &r_mask);
