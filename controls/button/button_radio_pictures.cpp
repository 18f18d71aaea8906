// The four pictures of the Macintosh look's radio indicator. They are kept as one drawing in
// palette letters, a ring with a shade to its lower right around a face that is white, or grey
// while the mouse presses it, with a black dot in the middle when the button is on; each is
// encoded once as a GIF by the engine's own writer and held in a built-in image of its own.
#include <cstdlib>

#include "controls/button/button.h"
#include "controls/image/image.h"
#include "controls/image/image_codecs.h"
#include "controls/image/indexed_bitmap.h"
#include "objects/io/handle.h"

namespace
{

constexpr uint32_t kSide = 16;
constexpr uint32_t kPictureCount = 4;

// '.' clear, 'k' the ring, 's' its shade, 'f' the face, 'o' the face where the dot goes.
constexpr const char *kDrawing[kSide] = {
    "................", "................", ".....kkkkkk.....", "...kkffffffkk...",
    "...kffffffffks..", "..kffffffffffks.", "..kfffoooofffks.", "..kfffoooofffks.",
    "..kfffoooofffks.", "..kfffoooofffks.", "..kffffffffffks.", "...kffffffffks..",
    "...kkffffffkks..", ".....kkkkkkss...", "......ssssss....", "................",
};

enum : uint8_t
{
    kClear = 0,
    kRing = 1,
    kShade = 2,
    kWhite = 3,
    kGray = 4,
};

constexpr RyColor kPalette[] = {{0xFFFF, 0xFFFF, 0xFFFF},
                                {0, 0, 0},
                                {0xA0A0, 0xA0A0, 0xA0A0},
                                {0xFFFF, 0xFFFF, 0xFFFF},
                                {0x8080, 0x8080, 0x8080}};

RyImage *g_pictures[kPictureCount] = {};
bool g_tried = false;

uint8_t Index(char letter, bool pressed, bool on)
{
    switch (letter)
    {
    case 'k':
        return kRing;
    case 's':
        return kShade;
    case 'o':
        if (on) return kRing;
        [[fallthrough]];
    case 'f':
        return pressed ? kGray : kWhite;
    default:
        return kClear;
    }
}

RyImage *MakePicture(uint32_t which)
{
    RyIndexedBitmap *indexed = nullptr;
    if (!RyIndexedBitmapCreate(kSide, kSide, indexed)) return nullptr;
    bool pressed = (which & kRyRadioPicturePressed) != 0, on = (which & kRyRadioPictureOn) != 0;
    for (uint32_t y = 0; y < kSide; y++)
        for (uint32_t x = 0; x < kSide; x++)
            indexed->indices[y * indexed->stride + x] = Index(kDrawing[y][x], pressed, on);
    for (uint32_t i = 0; i < std::size(kPalette); i++)
        indexed->palette[i] = kPalette[i];
    indexed->color_count = uint32_t(std::size(kPalette));
    indexed->transparent_index = kClear;
    RyIOHandle *stream = nullptr;
    uint32_t byte_count = 0;
    bool written =
        RyIOHandleCreateMemory(stream) && RyIndexedBitmapWriteGIF(indexed, stream, byte_count);
    RyIndexedBitmapDestroy(indexed);
    void *bytes = nullptr;
    size_t size = 0;
    if (stream != nullptr && RyIOHandleCloseTakingBuffer(stream, bytes, size) != kRyIOStatusNormal)
        written = false;
    auto *image = new RyImage;
    image->SetRect({0, 0, uint16_t(kSide), uint16_t(kSide)});
    image->SetFlag(false, kRyObjectFlagVisible);
    bool made = written && RyImage::SetBuiltInGIF(*image, bytes, uint32_t(size));
    std::free(bytes);
    if (made) return image;
    delete image;
    return nullptr;
}

} // namespace

RyImage *RyButtonGetRadioPicture(uint32_t which)
{
    if (which >= kPictureCount) return nullptr;
    if (!g_tried)
    {
        g_tried = true;
        for (uint32_t i = 0; i < kPictureCount; i++)
            g_pictures[i] = MakePicture(i);
    }
    return g_pictures[which];
}
