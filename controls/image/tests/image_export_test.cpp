// Export by format id and paint compression: every file written is checked by its format's
// own tool and read back.
#include <cstring>

#include "controls/image/image_export.h"
#include "controls/image/interface_settings.h"
#include "controls/image/tests/codec_test_support.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/exec_context.h"

namespace
{

// Exports to memory and returns the bytes written. A non-null mask asks for a second stream, whose
// bytes are returned through it; otherwise the exporter gets a null mask stream.
std::vector<uint8_t> Export(const RyBitmap *bitmap, uint32_t format,
                            const RyExportPalette *palette = nullptr,
                            std::vector<uint8_t> *mask = nullptr)
{
    RyIOHandle *stream, *mask_stream = nullptr;
    EXPECT_TRUE(RyIOHandleCreateMemory(stream));
    if (mask != nullptr)
    {
        EXPECT_TRUE(RyIOHandleCreateMemory(mask_stream));
    }
    EXPECT_TRUE(RyImageExport(bitmap, format, palette, false, nullptr, stream, mask_stream));
    // Closing this way ends the handle and passes its buffer to the caller, so the handle must not
    // be used or closed again afterwards.
    auto take = [](RyIOHandle *handle)
    {
        void *bytes;
        size_t size;
        EXPECT_EQ(RyIOHandleCloseTakingBuffer(handle, bytes, size), kRyIOStatusNormal);
        std::vector<uint8_t> result(static_cast<uint8_t *>(bytes),
                                    static_cast<uint8_t *>(bytes) + size);
        // The vector holds its own copy by now, and the taken buffer is ours to release with
        // std::free.
        std::free(bytes);
        return result;
    };
    if (mask != nullptr) *mask = take(mask_stream);
    return take(stream);
}

TEST(ImageExport, EveryFormatPassesItsToolAndReadsBack)
{
    LoadedImage source(ReadFixture("png24.png"));
    // The frame belongs to the loader inside source, which therefore has to live until the last
    // comparison.
    const RyBitmap *rose = source.Frame();
    ASSERT_NE(rose, nullptr);
    struct Row
    {
        const char *name;
        uint32_t format;
        // The command line that RunTool runs on the exported bytes. In the rows with a pipe, sh -c
        // takes the first word after its script as $0, which is how the file name reaches djpeg or
        // bmptopnm in front of the pipe.
        const char *tool;
        const char *verdict;
        // Zero asks for an exact pixel match; any other value skips the pixel comparison.
        int tolerance;
    } rows[] = {
        {"png", kRyImportExportFormatPNG, "pngcheck", "OK", 0},
        {"gif", kRyImportExportFormatGIF, "giftext", "Image #1", 255},
        {"jpeg", kRyImportExportFormatJPEG, "sh -c 'djpeg \"$0\" | pnmfile'", "70 by 46", 40},
        {"bmp", kRyImportExportFormatBMP, "sh -c 'bmptopnm \"$0\" | pnmfile'", "70 by 46", 0},
        {"ppm by default", kRyImportExportFormatNetPBM, "pnmfile", "PPM raw, 70 by 46", 0},
    };
    for (const Row &row : rows)
    {
        std::vector<uint8_t> bytes = Export(rose, row.format);
        std::string report = RunTool(row.tool, bytes);
        EXPECT_NE(report.find(row.verdict), std::string::npos) << row.name << report;
        LoadedImage image(bytes);
        const RyBitmap *read = image.Frame();
        ASSERT_NE(read, nullptr) << row.name;
        // GIF quantises and JPEG loses; both only need to keep the picture's size here.
        if (row.tolerance == 0)
        {
            EXPECT_EQ(CountDifferences(PixelsOf(read), PixelsOf(rose)), 0u) << row.name;
        }
        EXPECT_EQ(read->width, rose->width) << row.name;
    }
}

// The transparent entry counts towards the palette size. Of the two entries one goes to
// transparency at index 1, so red and green have to share the other, and the map needs a single
// bit per pixel.
TEST(ImageExport, PaletteOfTwoWithTransparencyLeavesOneColour)
{
    BitmapPtr bitmap = MakeBitmap(3, 1, {0xFFFF0000, 0xFF00FF00, 0});
    // No colours are passed, because an optimal palette is worked out from the picture; only the
    // size limit of 2 is given.
    RyExportPalette palette = {kRyExportPaletteOptimal, nullptr, 2};
    std::vector<uint8_t> bytes = Export(bitmap.get(), kRyImportExportFormatGIF, &palette);
    std::string report = RunTool("giftext", bytes);
    EXPECT_NE(report.find("BitsPerPixel = 1"), std::string::npos) << report;
    EXPECT_NE(report.find("Transparent Index: 1"), std::string::npos) << report;
    LoadedImage image(bytes);
    ASSERT_NE(image.Frame(), nullptr);
    EXPECT_EQ(RyBitmapGetPixel(image.Frame(), 2, 0), 0u);
}

TEST(ImageExport, PackedIndicesThroughAPalette)
{
    BitmapPtr bitmap = MakeBitmap(3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    // Palette channels are 16 bits wide, so 0xFFFF here matches 0xFF in a pixel.
    RyColor colors[4] = {{0xFFFF, 0, 0}, {0, 0xFFFF, 0}, {0, 0, 0xFFFF}, {0, 0, 0}};
    RyExportPalette palette = {kRyExportPaletteGiven, colors, 4};
    // Four palette entries take 2 bits per index, the first pixel in the highest bits. Indices 0,
    // 1 and 2 give 00 01 10, and two zero bits fill the byte: 00011000 is 0x18.
    EXPECT_EQ(Export(bitmap.get(), kRyImportExportFormatPackedIndices, &palette),
              (std::vector<uint8_t>{0x18}));
    EXPECT_TRUE(RyImageExportFormatAcceptsPalette(kRyImportExportFormatPackedIndices));
    EXPECT_TRUE(RyImageExportFormatAcceptsPalette(kRyImportExportFormatRGBA));
    // A false answer does not mean that export ignores the palette argument: the GIF test above
    // limits its colours through one.
    EXPECT_FALSE(RyImageExportFormatAcceptsPalette(kRyImportExportFormatGIF));
}

TEST(ImageExport, MaskStreamGetsAPortableBitmap)
{
    BitmapPtr bitmap = MakeBitmap(9, 1, {0xFF000000, 0, 0x01000000});
    std::vector<uint8_t> mask;
    (void)Export(bitmap.get(), kRyImportExportFormatPNG, nullptr, &mask);
    // Any alpha above zero sets a bit, even 0x01, so the first three pixels give 1 0 1 and the
    // first byte is 0xA0. The ninth pixel needs a second byte, as each row of a raw portable
    // bitmap is padded to whole bytes.
    std::vector<uint8_t> expected = {'P', '4', '\n', '9', ' ', '1', '\n', 0xA0, 0x00};
    EXPECT_EQ(mask, expected);
    EXPECT_NE(RunTool("pnmfile", mask).find("9 by 1"), std::string::npos);
}

// The compression is a global setting, not an argument, so each row sets it before the call. Under
// RLE a bitmap with partial alpha becomes PNG, while under JPEG the same bitmap stays JPEG.
TEST(ImageCompressBitmap, FormFollowsThePaintCompression)
{
    BitmapPtr opaque = MakeBitmap(2, 1, {0xFF102030, 0xFF405060});
    BitmapPtr partial = MakeBitmap(2, 1, {0x80102030, 0xFF405060});
    struct Row
    {
        const char *name;
        RyPaintCompression setting;
        const RyBitmap *bitmap;
        uint32_t compression;
    } rows[] = {
        {"rle, opaque", kRyPaintCompressionRLE, opaque.get(), kRyImageCompressionNone},
        {"rle, partial alpha", kRyPaintCompressionRLE, partial.get(), kRyImageCompressionPNG},
        {"jpeg", kRyPaintCompressionJPEG, partial.get(), kRyImageCompressionJPEG},
        {"gif", kRyPaintCompressionGIF, opaque.get(), kRyImageCompressionGIF},
        {"png", kRyPaintCompressionPNG, opaque.get(), kRyImageCompressionPNG},
    };
    for (const Row &row : rows)
    {
        RyInterfaceSetPaintCompression(row.setting);
        RyCompressedBitmap *record = nullptr;
        ASSERT_TRUE(RyImageCompressBitmap(row.bitmap, false, record)) << row.name;
        EXPECT_EQ(record->compression, row.compression) << row.name;
        // Uncompressed records hold no image file that a loader could open, so only the encoded
        // ones are read back.
        if (row.compression != kRyImageCompressionNone)
        {
            LoadedImage image(std::vector<uint8_t>(record->data, record->data + record->data_size));
            EXPECT_NE(image.Frame(), nullptr) << row.name;
        }
        RyCompressedBitmapDestroy(record);
    }
    // Puts the global setting back, so later tests do not inherit the PNG choice of the last row.
    RyInterfaceSettingsReset();
}

TEST(ImageMetadataFromArray, DensityOnlyWhenItConvertsToANumber)
{
    enum class Kind
    {
        Missing,
        Number,
        Text,
        Array,
    };
    struct Row
    {
        const char *name;
        const char *key;
        Kind kind;
        const char *text;
        bool has_density;
        double density;
    };
    // The key is matched without regard to case, and text counts when it reads as a number. A
    // value that does not convert is treated like a missing density, not as a failure.
    const Row rows[] = {
        {"number", "density", Kind::Number, nullptr, true, 300},
        {"key in capitals", "DENSITY", Kind::Number, nullptr, true, 300},
        {"numeric text", "density", Kind::Text, "72.5", true, 72.5},
        {"text that is no number", "density", Kind::Text, "high", false, 0},
        {"array value", "density", Kind::Array, nullptr, false, 0},
        {"other key only", "resolution", Kind::Number, nullptr, false, 0},
        {"empty array", nullptr, Kind::Missing, nullptr, false, 0},
    };
    for (const Row &row : rows)
    {
        // These owners live for one pass of the loop, so each row starts with a fresh array and
        // releases its values at the end.
        RyOwned<RyArray> array;
        ASSERT_TRUE(RyArrayCreateMutable(array.out())) << row.name;
        RyOwned<RyNumber> number;
        RyOwned<RyString> text;
        RyOwned<RyArray> inner;
        RyValueRef value = nullptr;
        switch (row.kind)
        {
        case Kind::Missing:
            // The value stays null, so the store below is skipped and the array is passed empty.
            break;
        case Kind::Number:
            ASSERT_TRUE(RyNumberCreateWithReal(300, number.out())) << row.name;
            value = RyValueOf(number.get());
            break;
        case Kind::Text:
            ASSERT_TRUE(RyStringCreateWithCString(row.text, text.out())) << row.name;
            value = RyValueOf(text.get());
            break;
        case Kind::Array:
            ASSERT_TRUE(RyArrayCreateMutable(inner.out())) << row.name;
            // The inner array gets one element so that it is not empty when the conversion meets
            // it.
            ASSERT_TRUE(RyArrayStoreValueAtIndex(inner, 1, kRyNull)) << row.name;
            value = RyValueOf(inner.get());
            break;
        }
        if (value != nullptr)
        {
            RyOwned<RyName> key;
            ASSERT_TRUE(
                RyNameCreateWithNativeChars(row.key, uint32_t(std::strlen(row.key)), key.out()))
                << row.name;
            ASSERT_TRUE(RyArrayStoreValue(array, true, key, value)) << row.name;
        }
        RyExecContext context;
        // The flag starts set with a density of 1, so a row without a usable density passes only
        // if the call clears the flag.
        RyImageMetadata metadata = {kRyImageMetadataHasDensity, 1};
        EXPECT_TRUE(RyImageMetadataFromArray(context, array, metadata)) << row.name;
        EXPECT_EQ((metadata.flags & kRyImageMetadataHasDensity) != 0, row.has_density) << row.name;
        if (row.has_density)
        {
            EXPECT_EQ(metadata.density, row.density) << row.name;
        }
        // Trying to convert "high" must not leave an error behind, since the call itself reports
        // success.
        EXPECT_FALSE(RyErrorIsPending()) << row.name;
    }
}

} // namespace
