// The GIF writers: one image with a global colour map, over giflib. A transparent entry is
// written as white with a graphics control extension, which makes the file a GIF89a.
#include <gif_lib.h>

#include "controls/image/image_codecs.h"
#include "objects/io/primitives.h"

namespace
{

struct WriteContext
{
    RyIOHandle *stream;
    // Bytes written so far, raised only after a write succeeded; it becomes the caller's byte
    // count.
    uint32_t count;
};

// The write callback for giflib, which takes any result other than the asked length as a failure,
// so 0 reports an error.
int WriteData(GifFileType *gif, const GifByteType *bytes, int length)
{
    auto *context = static_cast<WriteContext *>(gif->UserData);
    if (length < 0 ||
        RyIOWriteBytes(bytes, size_t(length), 1, context->stream) != kRyIOStatusNormal)
        return 0;
    context->count += uint32_t(length);
    return length;
}

// Writes the parts in the order the format needs: screen with the global map, the control
// extension if there is a transparent entry, the image descriptor, then the rows.
bool WriteImage(GifFileType *gif, const RyIndexedBitmap *indexed, const ColorMapObject *map)
{
    if (EGifPutScreenDesc(gif, int(indexed->width), int(indexed->height), map->BitsPerPixel, 0,
                          map) != GIF_OK)
        return false;
    if (RyIndexedBitmapHasTransparency(indexed))
    {
        GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, 0,
                                        int(indexed->transparent_index)};
        GifByteType extension[4];
        (void)EGifGCBToExtension(&control, extension);
        EGifSetGifVersion(gif, true);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK) return false;
    }
    // The null map means the image has no colours of its own and uses the global map written with
    // the screen.
    if (EGifPutImageDesc(gif, 0, 0, int(indexed->width), int(indexed->height), false, nullptr) !=
        GIF_OK)
        return false;
    // Rows are found by the stride, which may be larger than the width; only the width's indices
    // are written.
    for (uint32_t y = 0; y < indexed->height; y++)
        if (EGifPutLine(gif, indexed->indices + size_t{y} * indexed->stride, int(indexed->width)) !=
            GIF_OK)
            return false;
    return true;
}

} // namespace

bool RyIndexedBitmapWriteGIF(const RyIndexedBitmap *indexed, RyIOHandle *stream,
                             uint32_t &r_byte_count)
{
    // giflib wants a map whose size is a power of two, so the count is rounded up: 5 colours need
    // 3 bits and get a map of 8.
    int bits = GifBitSize(int(indexed->color_count));
    WriteContext context = {stream, 0};
    int error;
    GifFileType *gif = EGifOpen(&context, WriteData, &error);
    if (gif == nullptr) return false;
    ColorMapObject *map = GifMakeMapObject(1 << bits, nullptr);
    bool written = false;
    if (map != nullptr)
    {
        for (int i = 0; i < map->ColorCount; i++)
        {
            GifColorType &entry = map->Colors[i];
            // Tested before the palette, so the transparent entry becomes white even if the
            // palette has a colour for it. Channels keep their high byte, 0x1234 becoming 0x12,
            // and entries beyond the palette are black.
            if (uint32_t(i) == indexed->transparent_index)
                entry = {255, 255, 255};
            else if (uint32_t(i) < indexed->color_count)
                entry = {GifByteType(indexed->palette[i].red >> 8),
                         GifByteType(indexed->palette[i].green >> 8),
                         GifByteType(indexed->palette[i].blue >> 8)};
            else
                entry = {0, 0, 0};
        }
        written = WriteImage(gif, indexed, map);
    }
    // The file is closed in every case; a failure there fails the writer too.
    if (EGifCloseFile(gif, &error) != GIF_OK) written = false;
    GifFreeMapObject(map);
    // Read after the close, because closing writes the file's trailer through the same callback.
    // On failure the caller's count is left alone.
    if (written) r_byte_count = context.count;
    return written;
}

bool RyBitmapWriteGIF(const RyBitmap *bitmap, RyIOHandle *stream, bool dither,
                      uint32_t &r_byte_count)
{
    RyIndexedBitmap *indexed;
    // The indexed copy exists only if this succeeds, and it is destroyed below whether or not the
    // writing worked.
    if (!RyBitmapQuantize(bitmap, dither, indexed)) return false;
    bool written = RyIndexedBitmapWriteGIF(indexed, stream, r_byte_count);
    RyIndexedBitmapDestroy(indexed);
    return written;
}
