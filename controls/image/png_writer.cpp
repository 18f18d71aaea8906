// The PNG writers: 32-bit bitmaps as RGB or RGBA, and palette images, over libpng. A bitmap that
// indexes exactly is written as a palette file, the smallest form that keeps every pixel.
#include <png.h>

#include <csetjmp>

#include "controls/image/image_codecs.h"
#include "controls/image/interface_settings.h"
#include "objects/io/primitives.h"

namespace
{

// Encodes bitmaps and palette images as PNG and streams the bytes out through a libpng callback
// that counts them. Both public functions end in the Write template, which owns the libpng structs
// and the context and calls the encoder for the image type. Encoders arm the long jump and return
// false when libpng reports an error, leaving the cleanup to Write. The byte count reaches the
// caller only on success, though a failed write may already have put bytes in the stream.
struct WriteContext
{
    RyIOHandle *stream;
    uint32_t count;
};

void WriteData(png_structp png, png_bytep bytes, size_t length)
{
    auto *context = static_cast<WriteContext *>(png_get_io_ptr(png));
    if (RyIOWriteBytes(bytes, length, 1, context->stream) != kRyIOStatusNormal)
        png_error(png, "pnglib write error");
    // Reached only after a successful write, because png_error does not return.
    context->count += uint32_t(length);
}

// Does nothing, yet has to be passed: given a null flush function, libpng uses its default, which
// treats the io pointer as a C FILE.
void FlushData(png_structp) {}

// Pixel values are not altered for gamma; the file only declares the inverse of the screen's, so
// 2.2 is written as about 0.4545.
void SetCommonChunks(png_structp png, png_infop info, const RyImageMetadata *metadata)
{
    png_set_gAMA(png, info, 1.0 / RyInterfaceGetScreenGamma());
    if (metadata != nullptr && (metadata->flags & kRyImageMetadataHasDensity) != 0 &&
        metadata->density > 0)
    {
        // Pixels per inch to pixels per metre, truncated: 72 / 0.0254 = 2834.6 gives 2834. The
        // loader rounds, so 2834 * 0.0254 = 71.98 comes back as 72.
        auto per_metre = png_uint_32(metadata->density / 0.0254);
        png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
    }
}

bool WriteBitmap(png_structp png, png_infop info, const RyBitmap *bitmap,
                 const RyImageMetadata *metadata, WriteContext &x_context)
{
    if (setjmp(*png_set_longjmp_fn(png, longjmp, sizeof(jmp_buf))) != 0) return false;
    png_set_write_fn(png, &x_context, WriteData, FlushData);
    bool alpha = bitmap->has_transparency;
    png_set_IHDR(png, info, bitmap->width, bitmap->height, 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    SetCommonChunks(png, info, metadata);
    png_write_info(png, info);
    // Bitmap pixels take four bytes even when the file is RGB. On writing, the filler setting
    // makes libpng drop the byte after each colour; without it rows would be read as three bytes a
    // pixel.
    if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_set_bgr(png);
    for (uint32_t y = 0; y < bitmap->height; y++)
        png_write_row(png, reinterpret_cast<png_const_bytep>(RyBitmapRow(bitmap, y)));
    png_write_end(png, info);
    return true;
}

// Needs color_count to be at most kRyPaletteMaxColors, the size of both local arrays. They are
// filled before setjmp and not changed after it, so a jump cannot leave them undefined.
bool WriteIndexed(png_structp png, png_infop info, const RyIndexedBitmap *indexed,
                  const RyImageMetadata *metadata, WriteContext &x_context)
{
    png_color palette[kRyPaletteMaxColors];
    png_byte alpha[kRyPaletteMaxColors];
    uint32_t count = indexed->color_count;
    for (uint32_t i = 0; i < count; i++)
    {
        // Keeps the high byte of each 16-bit channel: 0x3333 becomes 0x33.
        palette[i] = {png_byte(indexed->palette[i].red >> 8),
                      png_byte(indexed->palette[i].green >> 8),
                      png_byte(indexed->palette[i].blue >> 8)};
        alpha[i] = i == indexed->transparent_index ? 0 : 255;
    }
    if (setjmp(*png_set_longjmp_fn(png, longjmp, sizeof(jmp_buf))) != 0) return false;
    png_set_write_fn(png, &x_context, WriteData, FlushData);
    png_set_IHDR(png, info, indexed->width, indexed->height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    SetCommonChunks(png, info, metadata);
    png_set_PLTE(png, info, palette, int(count));
    if (RyIndexedBitmapHasTransparency(indexed))
        png_set_tRNS(png, info, alpha, int(count), nullptr);
    png_write_info(png, info);
    // The depth is 8 bits whatever the number of colours, so each index is one byte and stored
    // rows can go out unpacked.
    for (uint32_t y = 0; y < indexed->height; y++)
        png_write_row(png, indexed->indices + size_t{y} * indexed->stride);
    png_write_end(png, info);
    return true;
}

// The context lives here rather than in the encoder, so its count and stream outlast a jump inside
// the encoder. The destroy call also copes with an info struct that was never created.
template <typename Image>
bool Write(const Image *image, const RyImageMetadata *metadata, RyIOHandle *stream,
           uint32_t &r_byte_count,
           bool (*write)(png_structp, png_infop, const Image *, const RyImageMetadata *,
                         WriteContext &))
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    WriteContext context = {stream, 0};
    bool written = info != nullptr && write(png, info, image, metadata, context);
    png_destroy_write_struct(&png, &info);
    if (written) r_byte_count = context.count;
    return written;
}

} // namespace

// Tries the palette form first and uses true colour only when no exact index can be made. A
// palette write that fails is not retried as true colour, since part of it may already be in the
// stream.
bool RyBitmapWritePNG(const RyBitmap *bitmap, const RyImageMetadata *metadata, RyIOHandle *stream,
                      uint32_t &r_byte_count)
{
    RyIndexedBitmap *indexed;
    if (RyIndexedBitmapCreateExact(bitmap, indexed))
    {
        bool written = RyIndexedBitmapWritePNG(indexed, metadata, stream, r_byte_count);
        RyIndexedBitmapDestroy(indexed);
        return written;
    }
    return Write(bitmap, metadata, stream, r_byte_count, WriteBitmap);
}

bool RyIndexedBitmapWritePNG(const RyIndexedBitmap *indexed, const RyImageMetadata *metadata,
                             RyIOHandle *stream, uint32_t &r_byte_count)
{
    return Write(indexed, metadata, stream, r_byte_count, WriteIndexed);
}
