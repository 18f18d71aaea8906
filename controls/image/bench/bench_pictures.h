// Synthetic pictures for the image benchmarks: a photo-like picture (smooth gradients with
// noise, nearly every pixel different), one of 256 colours in short runs, and a flat one.
#pragma once

#include <cstdint>
#include <random>

#include "controls/image/bitmap.h"

enum class PictureKind
{
    Photo,
    Colors256,
    Flat,
};

inline RyBitmap *MakePicture(PictureKind kind, uint32_t width, uint32_t height)
{
    RyBitmap *bitmap = nullptr;
    if (!RyBitmapCreate(width, height, bitmap)) return nullptr;
    std::mt19937 random(7);
    uint32_t colour = 0xFF000000;
    for (uint32_t y = 0; y < height; y++)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < width; x++)
        {
            switch (kind)
            {
            case PictureKind::Photo:
            {
                uint32_t noise = random() & 0x0F;
                uint32_t r = (x * 255 / width + noise) & 0xFF;
                uint32_t g = (y * 255 / height + noise) & 0xFF;
                uint32_t b = ((x + y) * 127 / (width + height) + noise) & 0xFF;
                row[x] = 0xFF000000 | r << 16 | g << 8 | b;
                break;
            }
            case PictureKind::Colors256:
                if (random() % 6 == 0) colour = 0xFF000000 | (random() % 256) * 0x010305;
                row[x] = colour;
                break;
            case PictureKind::Flat:
                row[x] = 0xFF336699;
                break;
            }
        }
    }
    return bitmap;
}
