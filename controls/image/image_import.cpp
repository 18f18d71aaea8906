// The import glue: a stream becomes frames, or the stored content of an image (kept encoded
// for the formats an image stores as they are, decoded for every other one).
#include <cstdlib>

#include "controls/image/image_loader.h"

// Reads from the current position, so a 100-byte stream standing at 8 gives 92 bytes. The outputs
// are written only on success, and the block is then the caller's to free.
bool RyIOHandleReadToEnd(RyIOHandle *stream, uint8_t *&r_bytes, uint32_t &r_size)
{
    int64_t size = RyIOHandleGetFileSize(stream) - RyIOHandleTell(stream);
    // The size goes out in 32 bits, so a larger remainder is refused here rather than cut short.
    if (size < 0 || size > int64_t(UINT32_MAX)) return false;
    // An empty remainder still allocates one byte: malloc(0) may return null, which the next test
    // would take for a failure.
    auto *bytes = static_cast<uint8_t *>(std::malloc(size == 0 ? 1 : size_t(size)));
    if (bytes == nullptr) return false;
    if (size != 0 && RyIOHandleRead(bytes, size_t(size), stream) != kRyIOStatusNormal)
    {
        std::free(bytes);
        return false;
    }
    r_bytes = bytes;
    r_size = uint32_t(size);
    return true;
}

bool RyBitmapApplyMaskImage(RyBitmap *bitmap, const RyBitmap *mask)
{
    // Sizes are compared before any pixel changes, so a refused mask leaves the bitmap as it was.
    if (bitmap->width != mask->width || bitmap->height != mask->height) return false;
    bool cleared = false;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        const uint32_t *mask_row = RyBitmapRow(mask, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
            if (mask_row[x] != 0xFFFFFFFF)
            {
                // Only the top byte, the alpha, is cleared: 0xFF336699 becomes 0x00336699. A mask
                // pixel of 0xFFFFFFFE is already enough to clear it.
                row[x] &= 0x00FFFFFF;
                cleared = true;
            }
    }
    if (cleared) bitmap->has_transparency = true;
    return true;
}

bool RyImageDecodeStream(RyIOHandle *stream, RyBitmapFrame *&r_frames, uint32_t &r_count)
{
    RyImageLoader *loader;
    if (!RyImageLoaderCreate(stream, loader)) return false;
    // The frames must be taken before the loader is destroyed, because its destructor frees the
    // ones it still holds.
    bool taken = loader->TakeFrames(r_frames, r_count);
    RyImageLoaderDestroy(loader);
    return taken;
}

namespace
{

bool ImportEncoded(RyIOHandle *stream, RyImageFileFormat format, RyCompressedBitmap *&r_record)
{
    RyImageCompression code;
    if (!RyImageCompressionForFormat(format, code)) return false;
    uint32_t width = 0, height = 0;
    // Only vector data gets its size here; the other formats leave width and height 0 in the
    // record. Reading the header does not move the stream, so the read to the end below still
    // stores the header too.
    if (format == kRyImageFileFormatVector && !RyImageReadVectorHeader(stream, width, height))
        return false;
    RyCompressedBitmap *record;
    if (!RyCompressedBitmapCreate(code, record)) return false;
    record->width = width;
    record->height = height;
    if (!RyIOHandleReadToEnd(stream, record->data, record->data_size))
    {
        RyCompressedBitmapDestroy(record);
        return false;
    }
    r_record = record;
    return true;
}

} // namespace

bool RyNetPBMDecodeStream(RyIOHandle *stream, RyBitmap *&r_bitmap)
{
    RyImageLoader *loader;
    if (!RyImageLoaderCreateForFormat(stream, kRyImageFileFormatNetPBM, loader)) return false;
    RyBitmapFrame *frames = nullptr;
    uint32_t count = 0;
    bool decoded = loader->TakeFrames(frames, count) && count != 0;
    if (decoded)
    {
        r_bitmap = frames[0].image;
        // With the slot emptied, freeing the array below spares the bitmap now owned by the
        // caller, while further frames are released.
        frames[0].image = nullptr;
    }
    RyBitmapFramesFree(frames, count);
    RyImageLoaderDestroy(loader);
    return decoded;
}

bool RyImageImportStream(RyIOHandle *stream, RyIOHandle *mask_stream, int16_t &x_hot_x,
                         int16_t &x_hot_y, RyStringRef &r_name, RyCompressedBitmap *&r_record,
                         RyBitmap *&r_bitmap)
{
    RyImageFileFormat format;
    if (!RyImageDetectFormat(stream, format)) return false;
    // This path writes neither the hot spot nor the name, so the caller must set both beforehand.
    if (format == kRyImageFileFormatGIF || format == kRyImageFileFormatPNG ||
        format == kRyImageFileFormatJPEG || format == kRyImageFileFormatVector)
        return ImportEncoded(stream, format, r_record);

    RyImageLoader *loader;
    if (!RyImageLoaderCreateForFormat(stream, format, loader)) return false;
    int32_t hot_x, hot_y;
    RyStringRef name = nullptr;
    RyBitmapFrame *frames = nullptr;
    uint32_t count = 0;
    // The chain stops at the first failure, so hot_x and hot_y may be unset afterwards; they are
    // read only when imported is true.
    bool imported = loader->GetHotSpot(hot_x, hot_y) && loader->GetName(name) &&
                    loader->TakeFrames(frames, count) && count != 0;
    if (imported && mask_stream != nullptr && format == kRyImageFileFormatNetPBM)
    {
        RyBitmap *mask = nullptr;
        // A mask that cannot be decoded, or whose size differs, fails the whole import.
        imported = RyNetPBMDecodeStream(mask_stream, mask) &&
                   RyBitmapApplyMaskImage(frames[0].image, mask);
        RyBitmapDestroy(mask);
    }
    if (imported)
    {
        x_hot_x = int16_t(hot_x);
        x_hot_y = int16_t(hot_y);
        // The caller gets its own reference, since the local one is released at the end. A failure
        // in this decoded path hands out the empty string, also retained.
        r_name = RyValueRetain(name);
        r_bitmap = frames[0].image;
        frames[0].image = nullptr;
    }
    else
        r_name = RyValueRetain(kRyEmptyString);
    RyBitmapFramesFree(frames, count);
    RyImageLoaderDestroy(loader);
    if (name != nullptr) RyValueRelease(name);
    return imported;
}
