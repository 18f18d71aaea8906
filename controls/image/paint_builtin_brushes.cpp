// The 36 built-in brush, eraser and spray shapes (image ids 101 to 136), our own small
// pictures made when the paint tools start: squares, discs, slanted and level strokes and
// spray dots. An image of a loaded stack with one of those ids takes its place.
#include <cstdlib>

#include "controls/image/bitmap.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/image/paint_tools.h"

namespace
{

enum Shape : uint8_t
{
    kSquare,
    kDisc,
    kSlash,
    kBackslash,
    kLevel,
    kUpright,
    kSpray,
};

struct Brush
{
    Shape shape;
    uint8_t size;
};

// Shape 1 to 36. The engine's defaults are 8 (brush), 2 (eraser) and 34 (spray).
constexpr Brush kBrushes[kRyPaintBuiltInBrushCount] = {
    {kSquare, 1},    {kSquare, 16},   {kSquare, 2},     {kSquare, 3},  {kSquare, 4},
    {kSquare, 6},    {kDisc, 3},      {kDisc, 6},       {kDisc, 2},    {kDisc, 4},
    {kDisc, 5},      {kDisc, 8},      {kDisc, 10},      {kDisc, 12},   {kDisc, 16},
    {kSlash, 4},     {kSlash, 6},     {kSlash, 8},      {kSlash, 12},  {kBackslash, 4},
    {kBackslash, 6}, {kBackslash, 8}, {kBackslash, 12}, {kLevel, 4},   {kLevel, 6},
    {kLevel, 8},     {kLevel, 12},    {kUpright, 4},    {kUpright, 6}, {kUpright, 8},
    {kUpright, 12},  {kSpray, 8},     {kSpray, 12},     {kSpray, 16},  {kSpray, 20},
    {kSpray, 24},
};

bool Covers(const Brush &brush, int x, int y)
{
    int n = brush.size;
    switch (brush.shape)
    {
    case kSquare:
        return true;
    case kDisc:
    {
        // Pixel centres within the disc that fills the square.
        int dx = 2 * x + 1 - n, dy = 2 * y + 1 - n;
        return dx * dx + dy * dy <= n * n;
    }
    case kSlash:
        return x + y == n - 1;
    case kBackslash:
        return x == y;
    case kLevel:
        return y == n / 2;
    case kUpright:
        return x == n / 2;
    case kSpray:
        // A scatter of dots fixed by their place, about one pixel in eight.
        return (x * 7 + y * 13 + x * y * 3) % 8 == 0;
    }
    return false;
}

RyImage *s_images[kRyPaintBuiltInBrushCount] = {};

RyImage *MakeBrush(const Brush &brush)
{
    auto *image = new (std::nothrow) RyImage;
    if (image == nullptr) return nullptr;
    image->SetRect({0, 0, brush.size, brush.size});
    if (!image->BeginEditing())
    {
        delete image;
        return nullptr;
    }
    RyBitmap *pixels = image->GetEditableRep()->GetWorkingBitmap();
    for (int y = 0; y < brush.size; y++)
        for (int x = 0; x < brush.size; x++)
            if (Covers(brush, x, y)) RyBitmapSetPixel(pixels, uint32_t(x), uint32_t(y), 0xFF000000);
    RyBitmapCheckTransparency(pixels);
    // The hot spot counts from 1: the middle pixel.
    image->SetHotSpot(int16_t(brush.size / 2 + 1), int16_t(brush.size / 2 + 1));
    return image;
}

} // namespace

RyImage *RyPaintGetBuiltInBrush(uint32_t id)
{
    if (id < 101 || id > 100 + kRyPaintBuiltInBrushCount) return nullptr;
    RyImage *&image = s_images[id - 101];
    if (image == nullptr) image = MakeBrush(kBrushes[id - 101]);
    return image;
}

void RyPaintFreeBuiltInBrushes()
{
    for (RyImage *&image : s_images)
    {
        delete image;
        image = nullptr;
    }
}
