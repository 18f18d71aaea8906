// Format detection, the loader's header-then-frames model and the import glue, over memory
// streams and the pictures real tools wrote.
#include <cstring>
#include <limits>

#include "controls/image/tests/codec_test_support.h"
#include "objects/io/primitives.h"
#include "script/keyword_tables.h"

namespace
{

using namespace std::string_literals;

struct DetectionRow
{
    const char *name;
    // A std::string, because some samples contain a zero byte: the s suffix keeps the full length,
    // so "GIF87a\x01\x00"s has eight bytes.
    std::string bytes;
    bool detected;
    RyImageFileFormat format;
};

// Detection has two kinds of miss. With eight bytes to look at it succeeds and may answer Unknown,
// as for GIF88a or P7; with only seven it returns false, although the GIF signature is complete.
TEST(ImageDetectFormat, SignaturesAndMisses)
{
    const DetectionRow rows[] = {
        {"gif87a", "GIF87a\x01\x00"s, true, kRyImageFileFormatGIF},
        {"gif89a", "GIF89a\x01\x00"s, true, kRyImageFileFormatGIF},
        {"gif88a", "GIF88a\x01\x00"s, true, kRyImageFileFormatUnknown},
        {"png", "\x89PNG\r\n\x1a\n"s, true, kRyImageFileFormatPNG},
        {"jpeg", "\xFF\xD8\xFF\xE0...."s, true, kRyImageFileFormatJPEG},
        {"bmp", "BM......"s, true, kRyImageFileFormatBMP},
        {"xbm", "#define x"s, true, kRyImageFileFormatXBM},
        {"xpm", "/* XPM */"s, true, kRyImageFileFormatXPM},
        {"p1", "P1\n1 1\n1\n"s, true, kRyImageFileFormatNetPBM},
        {"p6", "P6\n1 1 255"s, true, kRyImageFileFormatNetPBM},
        {"p0", "P0\n1 1 1\n"s, true, kRyImageFileFormatUnknown},
        {"p7", "P7\n1 1 1\n"s, true, kRyImageFileFormatUnknown},
        {"eight unknown bytes", "abcdefgh"s, true, kRyImageFileFormatUnknown},
        {"seven bytes", "GIF89a\x01"s, false, kRyImageFileFormatUnknown},
    };
    for (const DetectionRow &row : rows)
    {
        RyIOHandle *stream;
        ASSERT_TRUE(RyIOHandleCreateWithData(row.bytes.data(), row.bytes.size(), stream));
        RyImageFileFormat format = kRyImageFileFormatUnknown;
        EXPECT_EQ(RyImageDetectFormat(stream, format), row.detected) << row.name;
        if (row.detected)
        {
            EXPECT_EQ(format, row.format) << row.name;
            // Detection only peeks: a loader created on the same stream afterwards has to see the
            // signature again.
            EXPECT_EQ(RyIOHandleTell(stream), 0) << row.name;
        }
        RyIOHandleClose(stream);
    }
}

TEST(ImageDetectFormat, KeepsTheStartingPosition)
{
    // Two stray bytes precede the signature. From offset 2 exactly eight bytes remain, just enough
    // for detection, and the position must return to 2, not to the start of the stream.
    std::string bytes = "xx\x89PNG\r\n\x1a\n";
    RyIOHandle *stream;
    ASSERT_TRUE(RyIOHandleCreateWithData(bytes.data(), bytes.size(), stream));
    ASSERT_EQ(RyIOHandleSeekSet(stream, 2), kRyIOStatusNormal);
    RyImageFileFormat format;
    ASSERT_TRUE(RyImageDetectFormat(stream, format));
    EXPECT_EQ(format, kRyImageFileFormatPNG);
    EXPECT_EQ(RyIOHandleTell(stream), 2);
    RyIOHandleClose(stream);
}

// Builds the 12-byte vector header: four signature bytes, then width and height as floats in the
// machine's own byte order at offsets 4 and 8.
std::string VectorHeader(float width, float height)
{
    // The explicit length keeps the zero byte, at which a plain C string would end.
    std::string bytes("VND\0", 4);
    bytes.append(reinterpret_cast<const char *>(&width), 4);
    bytes.append(reinterpret_cast<const char *>(&height), 4);
    return bytes;
}

// Sizes are rounded up to whole pixels, so 10.2 becomes 11 and 0.25 becomes 1, and a small drawing
// never gets a zero side. The NaN row matters because every ordered comparison with NaN is false,
// so a plain test for sizes below zero would let it through.
TEST(ImageDetectFormat, VectorSizes)
{
    struct Row
    {
        const char *name;
        float width, height;
        bool valid;
        uint32_t pixel_width, pixel_height;
    } rows[] = {
        {"rounded up", 10.2f, 3.0f, true, 11, 3},
        {"below one", 0.5f, 0.25f, true, 1, 1},
        {"negative", -1.0f, 3.0f, false, 0, 0},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 3.0f, false, 0, 0},
        {"beyond the largest side", 40000.0f, 3.0f, false, 0, 0},
    };
    for (const Row &row : rows)
    {
        std::string bytes = VectorHeader(row.width, row.height);
        RyIOHandle *stream;
        ASSERT_TRUE(RyIOHandleCreateWithData(bytes.data(), bytes.size(), stream));
        uint32_t width = 0, height = 0;
        EXPECT_EQ(RyImageReadVectorHeader(stream, width, height), row.valid) << row.name;
        // The position comes back even after a refused header, which the detection below relies
        // on.
        EXPECT_EQ(RyIOHandleTell(stream), 0) << row.name;
        RyImageFileFormat format;
        ASSERT_TRUE(RyImageDetectFormat(stream, format));
        // The signature alone is not enough: with a bad size detection still succeeds but answers
        // another format.
        EXPECT_EQ(format == kRyImageFileFormatVector, row.valid) << row.name;
        if (row.valid)
        {
            EXPECT_EQ(width, row.pixel_width) << row.name;
            EXPECT_EQ(height, row.pixel_height) << row.name;
            RyImageLoader *loader;
            // Vector data is recognised but has no loader, so creation fails and there is nothing
            // to destroy.
            EXPECT_FALSE(RyImageLoaderCreateForFormat(stream, format, loader)) << row.name;
        }
        RyIOHandleClose(stream);
    }
}

// The format is passed in directly here, without detection, so the refusal depends on the argument
// and not on the bytes.
TEST(ImageLoaderFactory, RefusesFormatsWithoutALoader)
{
    RyIOHandle *stream;
    ASSERT_TRUE(RyIOHandleCreateWithData("abcdefgh", 8, stream));
    RyImageLoader *loader;
    EXPECT_FALSE(RyImageLoaderCreateForFormat(stream, kRyImageFileFormatVector, loader));
    EXPECT_FALSE(RyImageLoaderCreateForFormat(stream, RyImageFileFormat(10), loader));
    RyIOHandleClose(stream);
}

// Only GIF, PNG, JPEG and vector data have a code. These are the formats that import keeps in
// their encoded form; for the others the call returns false and the code reads None.
TEST(ImageCompressionForFormat, CodesOfTheKeptFormats)
{
    struct Row
    {
        RyImageFileFormat format;
        bool known;
        RyImageCompression code;
    } rows[] = {
        {kRyImageFileFormatGIF, true, kRyImageCompressionGIF},
        {kRyImageFileFormatPNG, true, kRyImageCompressionPNG},
        {kRyImageFileFormatJPEG, true, kRyImageCompressionJPEG},
        {kRyImageFileFormatVector, true, kRyImageCompressionVector},
        {kRyImageFileFormatBMP, false, kRyImageCompressionNone},
        {kRyImageFileFormatUnknown, false, kRyImageCompressionNone},
    };
    for (const Row &row : rows)
    {
        RyImageCompression code = kRyImageCompressionNone;
        EXPECT_EQ(RyImageCompressionForFormat(row.format, code), row.known) << row.format;
        EXPECT_EQ(code, row.code) << row.format;
    }
}

TEST(ImportExportKeywords, CaselessLookup)
{
    uint32_t count;
    const RyImportExportKeyword *keywords = RyImportExportKeywords(count);
    EXPECT_EQ(count, 30u);
    // Neighbours are compared from the second entry on. The order is strict, so a word listed
    // twice fails as well as one out of place.
    for (uint32_t i = 1; i < count; i++)
        EXPECT_LT(std::strcmp(keywords[i - 1].keyword, keywords[i].keyword), 0);
    RyImportExportFormat format;
    ASSERT_TRUE(RyImportExportFormatLookup("PnG", format));
    EXPECT_EQ(format, kRyImportExportFormatPNG);
    ASSERT_TRUE(RyImportExportFormatLookup("Mask", format));
    // Several words may share a format: "mask" is another name for the NetPBM one.
    EXPECT_EQ(format, kRyImportExportFormatNetPBM);
    EXPECT_FALSE(RyImportExportFormatLookup("tiff", format));
}

// The import and export commands take their format word from the scanner's formats table: both
// tables must name the same words with the same ids.
TEST(ImportExportKeywords, EqualTheScannerFormatsTable)
{
    uint32_t count;
    const RyImportExportKeyword *keywords = RyImportExportKeywords(count);
    const RyKeywordTable &formats = kRyKeywordTables[kRyKeywordTableFormats];
    // A difference in size does not stop the test. Each loop below runs to the count of its own
    // table, so neither reads past its end, and the word that is missing gets named.
    EXPECT_EQ(count, formats.count);
    for (uint32_t i = 0; i < count; i++)
    {
        const char *word = keywords[i].keyword;
        const RyKeywordRow *row =
            RyKeywordTableLookup(kRyKeywordTableFormats, word, uint32_t(std::strlen(word)));
        ASSERT_NE(row, nullptr) << word;
        EXPECT_EQ(row->type, kRyKeywordTypePlain) << word;
        // Table ids have 16 bits, so the format is narrowed to the same type before the
        // comparison.
        EXPECT_EQ(row->id, uint16_t(keywords[i].format)) << word;
    }
    // The loop above finds keywords the scanner lacks; this one goes the other way and finds
    // scanner words without an import format.
    for (uint16_t i = 0; i < formats.count; i++)
    {
        RyImportExportFormat format;
        ASSERT_TRUE(RyImportExportFormatLookup(formats.rows[i].name, format))
            << formats.rows[i].name;
        EXPECT_EQ(uint16_t(format), formats.rows[i].id) << formats.rows[i].name;
    }
}

TEST(ImageLoader, FailedHeaderIsNeverReadAgain)
{
    // The first eight bytes are a valid PNG signature, so a loader is created; only the header
    // that should follow is missing.
    std::string bytes = "\x89PNG\r\n\x1a\n and then nothing a PNG needs";
    RyIOHandle *stream;
    ASSERT_TRUE(RyIOHandleCreateWithData(bytes.data(), bytes.size(), stream));
    RyImageLoader *loader;
    ASSERT_TRUE(RyImageLoaderCreate(stream, loader));
    uint32_t width, height;
    EXPECT_FALSE(loader->GetGeometry(width, height));
    ASSERT_EQ(RyIOHandleSeekSet(stream, 0), kRyIOStatusNormal);
    // The stream is back at its start, so a second parse would move it. Failure together with a
    // position still at 0 shows that the loader remembers the failed header and does not touch the
    // stream.
    EXPECT_FALSE(loader->GetGeometry(width, height));
    EXPECT_EQ(RyIOHandleTell(stream), 0);
    // The loader goes first and the stream after it; destroying the loader does not close the
    // stream.
    RyImageLoaderDestroy(loader);
    RyIOHandleClose(stream);
}

// Taking the frames moves them out of the loader, and the caller must free them. A second take
// still succeeds but yields a count of 0, so callers have to check the count and not just the
// result.
TEST(ImageLoader, SecondTakeAnswersNoFrames)
{
    LoadedImage image(ReadFixture("png24.png"));
    ASSERT_NE(image.loader(), nullptr);
    RyBitmapFrame *frames;
    uint32_t count;
    ASSERT_TRUE(image.loader()->TakeFrames(frames, count));
    EXPECT_EQ(count, 1u);
    RyBitmapFramesFree(frames, count);
    ASSERT_TRUE(image.loader()->TakeFrames(frames, count));
    EXPECT_EQ(count, 0u);
}

// GIF, PNG and JPEG are not re-encoded on import: the record holds the file's bytes unchanged and
// no bitmap comes back. The hot spot keeps the 1, 1 it had before the call.
TEST(ImageImportStream, KeptFormatsStayEncoded)
{
    struct Row
    {
        const char *name;
        RyImageCompression code;
    } rows[] = {{"png24.png", kRyImageCompressionPNG},
                {"baseline.jpg", kRyImageCompressionJPEG},
                {"rose.gif", kRyImageCompressionGIF}};
    for (const Row &row : rows)
    {
        const char *name = row.name;
        std::vector<uint8_t> bytes = ReadFixture(name);
        RyIOHandle *stream;
        ASSERT_TRUE(RyIOHandleCreateWithData(bytes.data(), bytes.size(), stream));
        int16_t hot_x = 1, hot_y = 1;
        RyStringRef name_value = nullptr;
        RyCompressedBitmap *record = nullptr;
        RyBitmap *bitmap = nullptr;
        ASSERT_TRUE(RyImageImportStream(stream, nullptr, hot_x, hot_y, name_value, record, bitmap))
            << name;
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(bitmap, nullptr);
        EXPECT_EQ(hot_x, 1);
        EXPECT_EQ(hot_y, 1);
        EXPECT_EQ(record->compression, row.code);
        // The sizes must match before memcmp, which reads bytes.size() bytes from both buffers.
        ASSERT_EQ(record->data_size, bytes.size());
        EXPECT_EQ(std::memcmp(record->data, bytes.data(), bytes.size()), 0);
        RyCompressedBitmapDestroy(record);
        RyIOHandleClose(stream);
    }
}

TEST(ImageImportStream, VectorDataKeepsItsSize)
{
    // The record must keep the 12 header bytes as well as the drawing, 19 bytes in all, while its
    // width and height carry the rounded 11 × 3.
    std::string bytes = VectorHeader(10.2f, 3.0f) + "drawing";
    RyIOHandle *stream;
    ASSERT_TRUE(RyIOHandleCreateWithData(bytes.data(), bytes.size(), stream));
    int16_t hot_x = 1, hot_y = 1;
    RyStringRef name = nullptr;
    RyCompressedBitmap *record = nullptr;
    RyBitmap *bitmap = nullptr;
    ASSERT_TRUE(RyImageImportStream(stream, nullptr, hot_x, hot_y, name, record, bitmap));
    EXPECT_EQ(record->compression, kRyImageCompressionVector);
    EXPECT_EQ(record->width, 11u);
    EXPECT_EQ(record->height, 3u);
    EXPECT_EQ(record->data_size, bytes.size());
    RyCompressedBitmapDestroy(record);
    RyIOHandleClose(stream);
}

TEST(BitmapApplyMaskImage, NonWhiteMaskPixelsClearAlpha)
{
    BitmapPtr image = MakeBitmap(2, 1, {0xFF102030, 0xFF405060});
    BitmapPtr mask = MakeBitmap(2, 1, {0xFFFFFFFF, 0xFF000000});
    ASSERT_TRUE(RyBitmapApplyMaskImage(image.get(), mask.get()));
    // Only the alpha is cleared: the pixel under black mask keeps its colour and becomes
    // 0x00405060, not 0.
    EXPECT_EQ(PixelsOf(image.get()), (std::vector<uint32_t>{0xFF102030, 0x00405060}));
    EXPECT_TRUE(image->has_transparency);
    BitmapPtr other = MakeBitmap(1, 1, {0xFFFFFFFF});
    // A mask of another size is refused, not stretched or cut to fit.
    EXPECT_FALSE(RyBitmapApplyMaskImage(image.get(), other.get()));
}

TEST(IOReadLine, KeepsLinesAndTheLastOneWithoutAFeed)
{
    std::string bytes = "\nfirst\nsecond";
    RyIOHandle *stream;
    ASSERT_TRUE(RyIOHandleCreateWithData(bytes.data(), bytes.size(), stream));
    char line[32];
    ASSERT_EQ(RyIOReadLine(line, sizeof line, stream), kRyIOStatusNormal);
    // A feed at the very start does not end an empty line but stays in front of the text. The feed
    // after "first" ends the line and is dropped.
    EXPECT_STREQ(line, "\nfirst");
    ASSERT_EQ(RyIOReadLine(line, sizeof line, stream), kRyIOStatusNormal);
    EXPECT_STREQ(line, "second");
    ASSERT_EQ(RyIOReadLine(line, sizeof line, stream), kRyIOStatusNormal);
    // At the end of the data the status is still normal and the line is empty, so a reading loop
    // has to test the text, not the status.
    EXPECT_STREQ(line, "");
    RyIOHandleClose(stream);
}

TEST(IOPrimitives, SwapFlagOrdersIntegers)
{
    RyIOHandle *stream;
    ASSERT_TRUE(RyIOHandleCreateMemory(stream));
    // The switch takes no stream, so it is not tied to this one. It returns the earlier setting,
    // which is put back after the writes.
    bool was = RyIOByteOrderSwitch(true);
    ASSERT_EQ(RyIOWriteUInt32(0x01020304, stream), kRyIOStatusNormal);
    (void)RyIOByteOrderSwitch(false);
    ASSERT_EQ(RyIOWriteUInt16(0x0506, stream), kRyIOStatusNormal);
    (void)RyIOByteOrderSwitch(was);
    void *bytes;
    size_t size;
    ASSERT_EQ(RyIOHandleCloseTakingBuffer(stream, bytes, size), kRyIOStatusNormal);
    ASSERT_EQ(size, 6u);
    // With the flag on, 0x01020304 is written high byte first; with it off, 0x0506 comes out as 06
    // 05, the order of a little-endian machine.
    EXPECT_EQ(std::memcmp(bytes, "\x01\x02\x03\x04\x06\x05", 6), 0);
    std::free(bytes);
}

} // namespace

namespace
{

// A resident image is decoded from bytes in memory and reports the compression of its source file.
// BMP is not among the kept formats, so it reports None though it decodes like the others.
TEST(ResidentImageRep, DecodesThroughTheLoaders)
{
    struct Row
    {
        const char *name;
        uint32_t compression;
        uint32_t frames;
        uint32_t width;
    } rows[] = {
        {"png24.png", kRyImageCompressionPNG, 1, 70},
        {"previous.gif", kRyImageCompressionGIF, 3, 4},
        {"bmp3.bmp", kRyImageCompressionNone, 1, 70},
    };
    for (const Row &row : rows)
    {
        std::vector<uint8_t> bytes = ReadFixture(row.name);
        RyImageRep *rep;
        ASSERT_TRUE(RyImageRepCreateResident(bytes.data(), uint32_t(bytes.size()), rep));
        EXPECT_EQ(rep->GetType(), uint32_t(kRyImageRepTypeResident));
        EXPECT_EQ(rep->GetCompression(), row.compression) << row.name;
        EXPECT_EQ(rep->GetFrameCount(), row.frames) << row.name;
        uint32_t width, height;
        ASSERT_TRUE(rep->GetGeometry(width, height)) << row.name;
        EXPECT_EQ(width, row.width) << row.name;
        RyBitmap *bitmap;
        // Locks the last frame, index 2 for previous.gif, so the composed frames are reached and
        // not just the first.
        ASSERT_TRUE(rep->LockBitmapFrame(row.frames - 1, 1, bitmap)) << row.name;
        EXPECT_EQ(bitmap->width, row.width);
        // The unlock names the same frame index as the lock and comes before the image is
        // released.
        rep->UnlockBitmapFrame(row.frames - 1, bitmap);
        rep->Release();
    }
}

} // namespace

namespace
{

TEST(ImageDetectFormat, EveryFixtureIsFoundAsItsFormat)
{
    struct Row
    {
        const char *suffix;
        RyImageFileFormat format;
        std::vector<const char *> names;
    } rows[] = {
        {"png", kRyImageFileFormatPNG, {"png8.png", "png64.png", "interlaced.png", "gamma1.png"}},
        {"jpeg", kRyImageFileFormatJPEG, {"baseline.jpg", "cmyk.jpg", "orientation6.jpg"}},
        {"gif", kRyImageFileFormatGIF, {"rose.gif", "animated.gif", "keep.gif"}},
        {"bmp", kRyImageFileFormatBMP, {"bmp2.bmp", "bmp4.bmp", "rle4_delta.bmp"}},
        {"xbm", kRyImageFileFormatXBM, {"cntr_ptr.xbm", "woman.xbm"}},
        {"xpm", kRyImageFileFormatXPM, {"convert.xpm", "ppmtoxpm.xpm"}},
        {"netpbm", kRyImageFileFormatNetPBM, {"plain.pbm", "raw.pgm", "max1023.ppm"}},
        {"xwd", kRyImageFileFormatUnknown, {"pnmtoxwd.xwd", "convert.xwd"}},
    };
    for (const Row &row : rows)
        for (const char *name : row.names)
        {
            std::vector<uint8_t> bytes = ReadFixture(name);
            RyIOHandle *stream;
            ASSERT_TRUE(RyIOHandleCreateWithData(bytes.data(), bytes.size(), stream));
            RyImageFileFormat format;
            ASSERT_TRUE(RyImageDetectFormat(stream, format)) << name;
            EXPECT_EQ(format, row.format) << name;
            RyImageLoader *loader;
            ASSERT_TRUE(RyImageLoaderCreate(stream, loader)) << name;
            // An XWD file has no signature that detection knows, so detection answers Unknown.
            // Creating the loader goes further and settles on XWD, so Unknown does not mean that
            // the file cannot be read.
            EXPECT_EQ(loader->GetFormat(),
                      row.format == kRyImageFileFormatUnknown ? kRyImageFileFormatXWD : row.format)
                << name;
            RyImageLoaderDestroy(loader);
            RyIOHandleClose(stream);
        }
}

} // namespace

namespace
{

struct Imported
{
    bool ok = false;
    // The hot spot starts at 1, 1 so that a test can tell a value set by the import from one left
    // alone.
    int16_t hot_x = 1, hot_y = 1;
    std::string name;
    BitmapPtr bitmap;
};

// Runs one import over memory streams, with a null mask pointer meaning no mask, and gathers the
// results so that the caller has nothing to release. It suits formats that are decoded on import,
// not those kept encoded.
Imported Import(const std::string &file, const std::string *mask)
{
    Imported result;
    RyIOHandle *stream, *mask_stream = nullptr;
    EXPECT_TRUE(RyIOHandleCreateWithData(file.data(), file.size(), stream));
    if (mask != nullptr)
    {
        EXPECT_TRUE(RyIOHandleCreateWithData(mask->data(), mask->size(), mask_stream));
    }
    RyStringRef name = nullptr;
    RyCompressedBitmap *record = nullptr;
    RyBitmap *bitmap = nullptr;
    result.ok =
        RyImageImportStream(stream, mask_stream, result.hot_x, result.hot_y, name, record, bitmap);
    // Fails for a kept format such as PNG, whose import returns a record instead of a bitmap.
    EXPECT_EQ(record, nullptr);
    // From here the result owns the bitmap; after a failed import this may simply be null.
    result.bitmap.reset(bitmap);
    if (name != nullptr)
    {
        char buffer[64] = {};
        uint32_t length = RyStringGetLength(name);
        // At most 63 characters are copied into the zeroed buffer of 64, so the text always ends
        // in a zero byte; longer names are cut.
        for (uint32_t i = 0; i < length && i < 63; i++)
            buffer[i] = char(RyStringGetCharAtIndex(name, i));
        result.name = buffer;
        // The import hands over a reference to the name, which is released once the text is
        // copied.
        RyValueRelease(name);
    }
    RyIOHandleClose(mask_stream);
    RyIOHandleClose(stream);
    return result;
}

TEST(ImageImportStream, NetPBMMaskAndDecodedFormats)
{
    const std::string picture = "P3 2 1 255 10 20 30 40 50 60";
    const std::string same = "P1 2 1 0 1";
    // Three pixels wide against a picture of two, so the import as a whole must fail rather than
    // go on without the mask.
    const std::string other = "P1 3 1 0 1 0";
    Imported masked = Import(picture, &same);
    ASSERT_TRUE(masked.ok);
    // PBM 0 is white: the first pixel keeps its alpha, the black one loses it.
    EXPECT_EQ(PixelsOf(masked.bitmap.get()), (std::vector<uint32_t>{0xFF0A141E, 0x0028323C}));
    EXPECT_TRUE(masked.bitmap->has_transparency);
    EXPECT_FALSE(Import(picture, &other).ok);
    Imported unmasked = Import(picture, nullptr);
    EXPECT_EQ(unmasked.name, "");

    std::vector<uint8_t> xbm = ReadFixture("cntr_ptr.xbm");
    // The mask is passed here too, but the result has no transparency: for an XBM picture the
    // import succeeds and does not apply it.
    Imported pointer = Import(std::string(xbm.begin(), xbm.end()), &same);
    ASSERT_TRUE(pointer.ok);
    // The stream is plain memory and knows no file name, so the name can only come from the XBM
    // text itself, as does the hot spot.
    EXPECT_EQ(pointer.name, "cntr_ptr");
    EXPECT_EQ(pointer.hot_x, 7);
    EXPECT_EQ(pointer.hot_y, 1);
    EXPECT_FALSE(pointer.bitmap->has_transparency);

    std::vector<uint8_t> bmp = ReadFixture("topdown.bmp");
    Imported hot = Import(std::string(bmp.begin(), bmp.end()), nullptr);
    ASSERT_TRUE(hot.ok);
    // This BMP carries its own hot spot, which replaces the 1, 1 set before the import.
    EXPECT_EQ(hot.hot_x, 3);
    EXPECT_EQ(hot.hot_y, 5);
}

} // namespace
