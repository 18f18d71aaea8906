/*
 * Builds image representations out of raw bytes and gives them to the canvas through one table of
 * hooks. Creation from a path, data or pixels ends in Make, and the last Release frees both the
 * graphics image and the record. Calls leave their arguments in g_fake_image_calls for tests to
 * check, and flags on a record, reached through FakeRepOf, make its geometry, pixel copy or lock
 * fail on demand.
 */
#include "modules/canvas/tests/canvas_fake_image.h"

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "graphics/image.h"

#include <cstdlib>

FakeImageCalls g_fake_image_calls;
int g_fake_images_alive = 0;

namespace
{

FakeImageRep *Rep(void *rep)
{
    return static_cast<FakeImageRep *>(rep);
}

void Retain(void *rep)
{
    Rep(rep)->references++;
}

void Release(void *rep)
{
    FakeImageRep *fake = Rep(rep);
    if (--fake->references > 0) return;
    if (fake->image != nullptr) RyGImageRelease(fake->image);
    delete fake;
    g_fake_images_alive--;
}

bool Make(uint32_t width, uint32_t height, const uint8_t *bytes, size_t length, void *&r_rep)
{
    auto *fake = new FakeImageRep;
    fake->width = width;
    fake->height = height;
    // Words that the bytes do not reach keep this filler, so short input still gives a full image.
    fake->words.assign(size_t(width) * height, 0x01000000);
    // Only whole groups of four bytes are read, the first going to the top of the word: 10 bytes
    // fill two words and the last 2 bytes are ignored.
    for (size_t i = 0; i < fake->words.size() && i * 4 + 3 < length; i++)
        fake->words[i] = uint32_t(bytes[i * 4]) << 24 | uint32_t(bytes[i * 4 + 1]) << 16 |
                         uint32_t(bytes[i * 4 + 2]) << 8 | bytes[i * 4 + 3];
    RyGRaster raster{kRyGRasterFormatUARGB, width, height, width * 4, fake->words.data()};
    // Without a graphics image the record is still made: Geometry reports its size, but LockFrame
    // fails and Render draws nothing.
    if (width > 0 && height > 0 && !RyGImageCreateWithRaster(raster, fake->image))
        fake->image = nullptr;
    g_fake_images_alive++;
    g_fake_image_calls.makes++;
    r_rep = fake;
    return true;
}

// A path names a 2 × 2 opaque image; "missing" names none, and "stackless" fails as a lookup
// without a default stack does.
bool CreateWithPath(RyStringRef path, void *&r_rep)
{
    char *text = nullptr;
    if (!RyStringConvertToUTF8String(path, text)) return false;
    // The path is noted before the special names are tested, so a failed lookup can be checked
    // too.
    g_fake_image_calls.last_path = text;
    std::free(text);
    if (g_fake_image_calls.last_path == "stackless")
        return RyErrorThrowGeneric(RySTR("no default stack"));
    if (g_fake_image_calls.last_path == "missing") return false;
    const uint8_t pixels[] = {0xFF, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0};
    return Make(2, 2, pixels, sizeof pixels, r_rep);
}

bool CreateWithData(RyDataRef data, void *&r_rep)
{
    // The data is its own pixels, in a square as wide as their count allows; empty data is
    // not an image.
    uint32_t count = RyDataGetLength(data) / 4, side = 0;
    // Stops at the largest square that fits: 20 bytes make 5 pixels, so side ends at 2 and the
    // fifth pixel goes unused. Fewer than 4 bytes leave side at 0, which is refused.
    while ((side + 1) * (side + 1) <= count)
        side++;
    return side > 0 && Make(side, side, RyDataGetBytePtr(data), RyDataGetLength(data), r_rep);
}

bool CreateWithPixels(RyDataRef pixels, uint32_t width, uint32_t height, uint32_t, void *&r_rep)
{
    return Make(width, height, RyDataGetBytePtr(pixels), RyDataGetLength(pixels), r_rep);
}

bool Geometry(void *rep, uint32_t &r_width, uint32_t &r_height)
{
    if (Rep(rep)->geometry_fails) return false;
    r_width = Rep(rep)->width;
    r_height = Rep(rep)->height;
    return true;
}

bool Metadata(void *, RyArrayRef &r_metadata)
{
    return RyArrayCreateMutable(r_metadata);
}

bool Density(void *, double &r_density)
{
    r_density = 72;
    return true;
}

bool CopyPixels(void *rep, RyDataRef &r_pixels)
{
    FakeImageRep *fake = Rep(rep);
    if (fake->lock_fails) return false;
    std::vector<uint8_t> bytes;
    // Undoes the packing in Make, top byte first, so whole pixels come back in the byte order they
    // were given.
    for (uint32_t word : fake->words)
        for (int shift : {24, 16, 8, 0})
            bytes.push_back(uint8_t(word >> shift));
    return RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), r_pixels);
}

bool LockFrame(void *rep, float density, RyCanvasImageFrame &r_frame)
{
    FakeImageRep *fake = Rep(rep);
    // Noted before the failure check, so a refused lock still shows the density it was asked for.
    g_fake_image_calls.locked_density = density;
    if (fake->lock_fails || fake->image == nullptr) return false;
    // The frame gets its own reference to the image, which UnlockFrame gives back; each successful
    // lock needs one unlock.
    r_frame = {RyGImageRetain(fake->image), fake->frame_scale, fake->frame_scale};
    return true;
}

void UnlockFrame(void *, RyCanvasImageFrame &frame)
{
    RyGImageRelease(frame.image);
}

void Render(void *rep, RyGContextRef context, RyGRectangle source, RyGRectangle destination,
            RyGImageFilter quality, RyGPaintRef)
{
    // The call is recorded even when there is no image to draw.
    g_fake_image_calls.renders++;
    g_fake_image_calls.source = source;
    g_fake_image_calls.destination = destination;
    g_fake_image_calls.quality = quality;
    if (Rep(rep)->image != nullptr)
        RyGContextDrawRectOfImage(context, Rep(rep)->image, source, destination, quality);
}

} // namespace

const RyCanvasImageHooks &FakeImageHooks()
{
    // The entries go by position, so their order must follow the hook structure; CreateWithPath
    // fills two of them.
    static const RyCanvasImageHooks hooks = {
        Retain,           Release,     CreateWithPath, CreateWithPath, CreateWithData,
        CreateWithPixels, Geometry,    Metadata,       Density,        CopyPixels,
        LockFrame,        UnlockFrame, Render};
    return hooks;
}

FakeImageRep &FakeRepOf(RyCustomValueRef image)
{
    // The record is borrowed from the image with no reference added here, so keep the image alive
    // while using it.
    return *Rep(RyCanvasImageGetImageRep(image));
}
