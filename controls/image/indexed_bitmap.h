// Indexed bitmaps and palette quantisation: turning a bitmap into palette indices for the
// formats that store a palette. Exact indexing when a picture has at most 256 colours and no
// partial transparency; a weighted median cut for an optimal palette; the web palette; a
// palette read from script text; and nearest-colour mapping with or without error diffusion.
#pragma once

#include "controls/image/bitmap.h"

constexpr uint32_t kRyPaletteMaxColors = 256;
constexpr uint32_t kRyIndexedNoTransparent = 256;

struct RyIndexedBitmap
{
    uint32_t width;
    uint32_t height;
    // Bytes per row of indices, equal to the width.
    uint32_t stride;
    uint8_t *indices;
    uint32_t color_count;
    // The entry standing for transparent pixels, or kRyIndexedNoTransparent.
    uint32_t transparent_index;
    // Room for 256 entries; components are 8-bit channels × 257.
    RyColor *palette;
};

RY_API [[nodiscard]] bool RyIndexedBitmapCreate(uint32_t width, uint32_t height,
                                                RyIndexedBitmap *&r_bitmap);
RY_API void RyIndexedBitmapDestroy(RyIndexedBitmap *bitmap);
RY_API bool RyIndexedBitmapHasTransparency(const RyIndexedBitmap *bitmap);
// Makes the next free entry the transparent one (white); false when the palette is full.
RY_API [[nodiscard]] bool RyIndexedBitmapAddTransparent(RyIndexedBitmap *bitmap);
RY_API [[nodiscard]] bool RyIndexedBitmapToBitmap(const RyIndexedBitmap *indexed,
                                                  RyBitmap *&r_bitmap);
// Fails for partial alpha or when more than 256 entries would be needed.
RY_API [[nodiscard]] bool RyIndexedBitmapCreateExact(const RyBitmap *bitmap,
                                                     RyIndexedBitmap *&r_indexed);
// Nearest-colour mapping to a palette of at most 256 entries.
RY_API [[nodiscard]] bool RyIndexedBitmapCreateWithPalette(const RyBitmap *bitmap,
                                                           const RyColor *palette,
                                                           uint32_t palette_count, bool dither,
                                                           bool transparency,
                                                           RyIndexedBitmap *&r_indexed);
// Exact indexing, or else mapping to the screen's colour table.
RY_API [[nodiscard]] bool RyBitmapQuantize(const RyBitmap *bitmap, bool dither,
                                           RyIndexedBitmap *&r_indexed);
// Exactly n entries by median cut, into x_palette or, when that is none, a new array.
RY_API [[nodiscard]] bool RyBitmapBuildOptimalPalette(const RyBitmap *bitmap, uint32_t count,
                                                      RyColor *&x_palette);
// The 216-colour web palette, into x_palette or a new array.
RY_API [[nodiscard]] bool RyPaletteGetWeb(RyColor *&x_palette, uint32_t &r_count);
// One colour per line, as the screen parses colours; the caller frees the palette with
// RyPaletteDestroy.
RY_API [[nodiscard]] bool RyPaletteParse(RyStringRef text, uint32_t &r_count, RyColor *&r_palette);
RY_API void RyPaletteDestroy(RyColor *palette);
RY_API uint32_t RyPaletteNearest(uint32_t pixel, const RyColor *palette, uint32_t count);
// Two-level alpha by error diffusion.
RY_API [[nodiscard]] bool RyBitmapDitherAlpha(RyBitmap *bitmap);
