// Bitmap operations behind painting and image editing: the bucket fill's region, turns by
// any angle, mirroring, and the bounds of the opaque pixels.
#pragma once

#include "controls/image/bitmap.h"
#include "foundation/collections/data.h"

// Sets to 255 the mask byte (one a pixel, rows of the bitmap's width) of every pixel
// 4-connected to (x, y) whose 32-bit value equals value exactly; no other byte changes. The
// mask holds no 255 over the region when it starts. Pending spans are kept however many
// there are, so the whole region fills. Answers the bounds of the region (empty for none).
RY_API RyRectangle RyBitmapFloodFillMask(const RyBitmap *bitmap, uint32_t value, uint8_t *mask,
                                         int32_t x, int32_t y);

// Quarter turns exactly, any other angle (degrees, counter-clockwise on screen) resampled by
// nearest neighbour or, smooth, bilinearly; the part outside the source is the background.
RY_API [[nodiscard]] bool RyBitmapRotate(const RyBitmap *source, double angle, bool smooth,
                                         uint32_t background, RyBitmap *&r_bitmap);
RY_API [[nodiscard]] bool RyBitmapRotateNearest(const RyBitmap *source, double angle,
                                                uint32_t background, RyBitmap *&r_bitmap);
RY_API [[nodiscard]] bool RyBitmapRotateBilinear(const RyBitmap *source, double angle,
                                                 uint32_t background, RyBitmap *&r_bitmap);

// The smallest rectangle holding every pixel whose alpha exceeds the threshold; the whole
// bitmap without transparency; empty when no pixel qualifies.
RY_API RyRectangle RyBitmapGetOpaqueBounds(const RyBitmap *bitmap, uint8_t threshold);

// Copies with the rows in reverse order, or (mirrored) each row reversed; flags copied.
RY_API [[nodiscard]] bool RyBitmapCopyFlippedVertically(const RyBitmap *bitmap,
                                                        RyBitmap *&r_bitmap);
RY_API [[nodiscard]] bool RyBitmapCopyMirrored(const RyBitmap *bitmap, RyBitmap *&r_bitmap);
RY_API [[nodiscard]] bool RyBitmapCopyFlipped(const RyBitmap *bitmap, bool horizontal,
                                              RyBitmap *&r_bitmap);
// After the pixels of the rectangle changed: each transparency flag is set when the rectangle
// needs it. A flag already set stays, as pixels elsewhere may still need it: the flags stay
// true hints at the cost of the rectangle alone.
RY_API void RyBitmapNoteChangedRect(RyBitmap *bitmap, RyRectangle rect);
// Every pixel keeps its colour and takes the alpha.
RY_API void RyBitmapSetAlpha(RyBitmap *bitmap, uint8_t alpha);

// The bitmap (unpremultiplied) written as PNG into new data.
RY_API [[nodiscard]] bool RyBitmapEncodePNGData(const RyBitmap *bitmap, RyDataRef &r_data);
