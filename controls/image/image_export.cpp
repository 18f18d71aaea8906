// Export by format id and the paint-compression encoder.
#include "controls/image/image_export.h"

#include <cstdlib>

#include "controls/image/interface_settings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "script/exec_context.h"

namespace
{

// Flattening and palette sizing both ask this, so the two agree on which formats may keep a
// transparent pixel.
bool IsGIFOrPNG(uint32_t format)
{
    return format == kRyImportExportFormatGIF || format == kRyImportExportFormatPNG;
}

// Alpha flattened for a palette: transparent stays transparent only where the format can say
// so; partial alpha is composited over black.
void FlattenForPalette(RyBitmap *bitmap, uint32_t format)
{
    bool keeps = IsGIFOrPNG(format);
    bool has_alpha = false;
    (void)RyBitmapGetTransparency(bitmap, has_alpha);
    // Only GIF and PNG can skip the loop. Other formats go through it even when no alpha is
    // reported, so a pixel with zero alpha always ends up opaque black.
    if (keeps && !has_alpha) return;
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            uint32_t p = row[x], a = p >> 24;
            if (a == 0)
                row[x] = keeps ? 0 : 0xFF000000;
            else if (a != 255)
            {
                // Adding 127 before the division rounds to the nearest value: a channel of 200 at
                // alpha 128 gives (25600 + 127) / 255 = 100.
                uint32_t r = ((p >> 16 & 0xFF) * a + 127) / 255;
                uint32_t g = ((p >> 8 & 0xFF) * a + 127) / 255;
                uint32_t b = ((p & 0xFF) * a + 127) / 255;
                row[x] = 0xFF000000 | r << 16 | g << 8 | b;
            }
        }
    }
    // Every pixel is now either opaque or zero, so no partial alpha is left. The transparency flag
    // must be brought up to date here because ExportWithPalette reads it next.
    bitmap->has_alpha = false;
    if (keeps)
        RyBitmapCheckTransparency(bitmap);
    else
        bitmap->has_transparency = false;
}

// Works on a copy, since flattening rewrites pixels and RyImageExport still needs the original
// alpha for the mask.
bool ExportWithPalette(const RyBitmap *bitmap, uint32_t format, const RyExportPalette &palette,
                       bool dither, const RyImageMetadata *metadata, RyIOHandle *stream)
{
    RyBitmap *copy;
    if (!RyBitmapCopy(bitmap, copy)) return false;
    FlattenForPalette(copy, format);
    // Read after the flattening, which settles the flag.
    bool transparent = IsGIFOrPNG(format) && copy->has_transparency;
    uint32_t count = palette.color_count;
    // The smallest depth of 1, 2, 4 or 8 bits that holds the requested count; above 256 it stays
    // at 8 and the count is cut below.
    uint32_t depth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
    // A transparent picture gives up one palette entry. With 16 colours the depth is 4, so room is
    // 15 and n becomes 15; with 5 colours room is also 15 and n stays 5.
    uint32_t room = (1u << depth) - (transparent ? 1 : 0);
    uint32_t n = count < room ? count : room;
    RyColor *colors = nullptr;
    uint32_t color_count = 0;
    bool made = false;
    switch (palette.kind)
    {
    case kRyExportPaletteWeb:
        // The web palette reports its own size, so the requested count and n play no part here.
        made = RyPaletteGetWeb(colors, color_count);
        break;
    case kRyExportPaletteOptimal:
        made = n != 0 && RyBitmapBuildOptimalPalette(copy, n, colors);
        color_count = n;
        break;
    case kRyExportPaletteGiven:
        // A missing array or a count of zero fails the export instead of producing an empty
        // palette.
        made = palette.colors != nullptr && n != 0;
        if (made)
        {
            // The caller keeps its own array; this copy is what the shared cleanup below destroys.
            colors = static_cast<RyColor *>(std::malloc(sizeof(RyColor) * n));
            made = colors != nullptr;
            for (uint32_t i = 0; made && i < n; i++)
                colors[i] = palette.colors[i];
        }
        color_count = n;
        break;
    default:
        break;
    }
    RyIndexedBitmap *indexed = nullptr;
    uint32_t byte_count;
    // Each step runs only if the one before it succeeded, and the cleanup after it runs either
    // way. That is why indexed and colors start out null.
    bool written =
        made &&
        RyIndexedBitmapCreateWithPalette(copy, colors, color_count, dither, transparent, indexed) &&
        RyImageExportIndexed(indexed, format, metadata, stream, byte_count);
    RyIndexedBitmapDestroy(indexed);
    RyPaletteDestroy(colors);
    RyBitmapDestroy(copy);
    return written;
}

bool WriteMask(const RyBitmap *bitmap, RyIOHandle *mask_stream)
{
    uint32_t byte_count;
    return RyBitmapWritePBM(bitmap, mask_stream, byte_count);
}

} // namespace

bool RyImageMetadataFromArray(RyExecContext &context, RyArrayRef array, RyImageMetadata &r_metadata)
{
    // Cleared first, so any failure below leaves metadata with no density flag.
    r_metadata = {};
    RyOwned<RyName> key;
    RyValueRef value;
    double density;
    // The 7 is the length of "density" and must change with the key. The metadata is filled in
    // only once the value has converted.
    if (RyNameCreateWithNativeChars("density", 7, key.out()) &&
        RyArrayFetchValue(array, false, key, value) && context.ConvertToReal(value, density))
    {
        r_metadata.flags = kRyImageMetadataHasDensity;
        r_metadata.density = density;
        return true;
    }
    // A step that ran out of memory leaves its error behind; the answer is still none.
    RyErrorReset();
    return true;
}

bool RyImageExportFormatAcceptsPalette(uint32_t format)
{
    // This is a range test, so it relies on the order of the format ids: any id placed between the
    // two ends is accepted as well.
    return (format >= kRyImportExportFormatRaw && format <= kRyImportExportFormatBGRA) ||
           format == kRyImportExportFormatPackedIndices;
}

bool RyImageExportBitmap(const RyBitmap *bitmap, uint32_t format, bool dither,
                         const RyImageMetadata *metadata, RyIOHandle *stream,
                         uint32_t &r_byte_count)
{
    // Dithering matters only to the GIF writer here, and metadata only to JPEG and PNG; the other
    // writers are not given them.
    switch (format)
    {
    case kRyImportExportFormatGIF:
        return RyBitmapWriteGIF(bitmap, stream, dither, r_byte_count);
    case kRyImportExportFormatJPEG:
        return RyBitmapWriteJPEG(bitmap, metadata, stream, r_byte_count);
    case kRyImportExportFormatPNG:
        return RyBitmapWritePNG(bitmap, metadata, stream, r_byte_count);
    case kRyImportExportFormatARGB:
    case kRyImportExportFormatABGR:
    case kRyImportExportFormatRGBA:
    case kRyImportExportFormatBGRA:
        return RyBitmapWriteRawPixels(bitmap, stream, format, r_byte_count);
    case kRyImportExportFormatPackedIndices:
        return RyBitmapWritePackedIndices(bitmap, stream, r_byte_count);
    case kRyImportExportFormatBMP:
        return RyBitmapWriteBMP(bitmap, stream, r_byte_count);
    // An id with no case of its own is written as PPM, not refused.
    default:
        return RyBitmapWritePPM(bitmap, stream, r_byte_count);
    }
}

bool RyImageExportIndexed(const RyIndexedBitmap *indexed, uint32_t format,
                          const RyImageMetadata *metadata, RyIOHandle *stream,
                          uint32_t &r_byte_count)
{
    // These formats have writers that take palette indices directly. All others are expanded to
    // full pixels first.
    switch (format)
    {
    case kRyImportExportFormatGIF:
        return RyIndexedBitmapWriteGIF(indexed, stream, r_byte_count);
    case kRyImportExportFormatPNG:
        return RyIndexedBitmapWritePNG(indexed, metadata, stream, r_byte_count);
    case kRyImportExportFormatPackedIndices:
        return RyIndexedBitmapWritePackedIndices(indexed, stream, r_byte_count);
    default:
        break;
    }
    RyBitmap *bitmap;
    if (!RyIndexedBitmapToBitmap(indexed, bitmap)) return false;
    // No dithering is asked for, as the pixels already hold palette colours.
    bool written = RyImageExportBitmap(bitmap, format, false, metadata, stream, r_byte_count);
    RyBitmapDestroy(bitmap);
    return written;
}

bool RyImageExport(const RyBitmap *bitmap, uint32_t format, const RyExportPalette *palette,
                   bool dither, const RyImageMetadata *metadata, RyIOHandle *stream,
                   RyIOHandle *mask_stream)
{
    bool written;
    // A null palette and one of kind none mean the same: a plain export.
    if (palette != nullptr && palette->kind != kRyExportPaletteNone)
        written = ExportWithPalette(bitmap, format, *palette, dither, metadata, stream);
    else
    {
        uint32_t byte_count;
        written = RyImageExportBitmap(bitmap, format, dither, metadata, stream, byte_count);
    }
    // The mask is written only after the picture succeeds, and from the unflattened bitmap. If the
    // mask fails the result is false, although the picture's bytes have already gone to the
    // stream.
    if (written && mask_stream != nullptr) written = WriteMask(bitmap, mask_stream);
    return written;
}

bool RyImageCompressBitmap(const RyBitmap *bitmap, bool dither, RyCompressedBitmap *&r_record)
{
    bool has_alpha = false;
    (void)RyBitmapGetTransparency(bitmap, has_alpha);
    RyPaintCompression compression = RyInterfaceGetPaintCompression();
    // Run-length form is used only without alpha. With alpha the same setting reaches the default
    // case below and is stored as PNG.
    if (!has_alpha && compression == kRyPaintCompressionRLE)
        return RyBitmapCompressLegacy(bitmap, r_record);
    RyIOHandle *stream;
    if (!RyIOHandleCreateMemory(stream)) return false;
    uint32_t byte_count;
    RyImageCompression code;
    bool written;
    switch (compression)
    {
    case kRyPaintCompressionGIF:
        code = kRyImageCompressionGIF;
        written = RyBitmapWriteGIF(bitmap, stream, dither, byte_count);
        break;
    case kRyPaintCompressionJPEG:
        code = kRyImageCompressionJPEG;
        written = RyBitmapWriteJPEG(bitmap, nullptr, stream, byte_count);
        break;
    default:
        code = kRyImageCompressionPNG;
        written = RyBitmapWritePNG(bitmap, nullptr, stream, byte_count);
        break;
    }
    void *bytes = nullptr;
    size_t size = 0;
    // The stream is closed even after a failed write, so it never outlives this call.
    bool taken = RyIOHandleCloseTakingBuffer(stream, bytes, size) == kRyIOStatusNormal;
    RyCompressedBitmap *record = nullptr;
    // The record's size field has 32 bits, so larger data is refused. Creating the record comes
    // last, so no earlier failure leaves one to release.
    if (!written || !taken || size > UINT32_MAX || !RyCompressedBitmapCreate(code, record))
    {
        std::free(bytes);
        return false;
    }
    // The record takes over the buffer, which is therefore freed here only on the failure path.
    record->data = static_cast<uint8_t *>(bytes);
    record->data_size = uint32_t(size);
    r_record = record;
    return true;
}
