// The BMP loader against Pillow's reading of files ImageMagick, netpbm and python3 wrote,
// and the BMP and headerless writers checked by bmptopnm and by reading back.
#include <cstring>

#include "controls/image/image_codecs_internal.h"
#include "controls/image/tests/codec_test_support.h"
#include "objects/io/primitives.h"

namespace
{

// Feeds BMP files from the fixture directory through the loader and compares the frames with
// pixels decoded elsewhere, then damages such files and expects no frame. LoadedImage keeps a copy
// of the bytes, the stream and the loader together, and its Frame returns null for any failure, so
// tests can tell success from failure without looking at the cause. The writer tests go the other
// way: they write a bitmap into a memory stream and check the bytes, and for BMP also read them
// back through the same loader. Unpacking of small indexes is tested directly on byte buffers. The
// byte-order switch is state outside the objects, so the test that changes it puts it back.
TEST(BMPLoader, DecodesAsTheReferenceDoes)
{
    struct Row
    {
        const char *name;
        // Name without the .ref ending, which ReadReference adds.
        const char *reference;
        bool has_transparency;
    } rows[] = {
        {"bmp2.bmp", "bmp2.bmp", false},         {"bmp3.bmp", "bmp3.bmp", false},
        {"bmp4.bmp", "bmp4.bmp", true},          {"ppmtobmp.bmp", "ppmtobmp.bmp", false},
        {"rle8.bmp", "rle8.bmp", false},         {"pal8.bmp", "pal8.bmp", false},
        {"pal4.bmp", "pal4.bmp", false},         {"mono.bmp", "mono.bmp", false},
        {"rgb555.bmp", "rgb555.bmp", false},     {"rgb565.bmp", "rgb565.bmp", false},
        {"rle4_delta.bmp", "rle4_delta", false}, {"rle8_delta.bmp", "rle8_delta", false},
        {"alpha32.bmp", "alpha32", true},        {"noalpha32.bmp", "noalpha32", false},
        {"topdown.bmp", "topdown", false},       {"gap.bmp", "gap", false},
    };
    for (const Row &row : rows)
    {
        LoadedImage image(ReadFixture(row.name));
        // Fatal, as the steps below use the frame; the row name tells which file stopped the loop.
        ASSERT_NE(image.loader(), nullptr) << row.name;
        const RyBitmap *bitmap = image.Frame();
        ASSERT_NE(bitmap, nullptr) << row.name;
        Reference reference = ReadReference(row.reference);
        EXPECT_EQ(bitmap->width, reference.width) << row.name;
        EXPECT_EQ(bitmap->height, reference.height) << row.name;
        std::vector<uint32_t> ours = PixelsOf(bitmap);
        // The loader may leave alpha at 0 in an image it flags as opaque, while the reference
        // holds full alpha. Forcing alpha to 255 compares just the colours; transparent images are
        // compared as they are.
        if (!row.has_transparency)
        {
            // Skipped pixels are 0 in an image treated as opaque: they show black.
            for (uint32_t &pixel : ours)
                pixel |= 0xFF000000;
        }
        // No tolerance is given, so a single channel off by one counts as a difference.
        EXPECT_EQ(CountDifferences(ours, reference.pixels), 0u) << row.name;
        EXPECT_EQ(bitmap->has_transparency, row.has_transparency) << row.name;
    }
}

TEST(BMPLoader, HotSpotFromTheReservedFields)
{
    LoadedImage image(ReadFixture("topdown.bmp"));
    int32_t x, y;
    ASSERT_TRUE(image.loader()->GetHotSpot(x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 5);
}

TEST(BMPLoader, BadHeadersAndShortDataFail)
{
    // Each row changes one byte of a file that decodes. The unchanged copy is decoded afterwards
    // too, so a failure can be put down to that byte.
    std::vector<uint8_t> good = ReadFixture("pal4.bmp");
    struct Row
    {
        const char *name;
        // Counted from the start of the file. The info header begins at 14, after the file header,
        // and its fields are little-endian, so this is the low byte of the field.
        size_t offset;
        uint8_t value;
    } rows[] = {
        {"header size 20", 14, 20},
        {"two planes", 26, 2},
        {"compression 4", 30, 4},
        {"depth 7", 28, 7},
        {"more colours than 4 bits index", 46, 17},
    };
    for (const Row &row : rows)
    {
        std::vector<uint8_t> bytes = good;
        bytes[row.offset] = row.value;
        LoadedImage image(bytes);
        EXPECT_EQ(image.Frame(), nullptr) << row.name;
    }
    LoadedImage unchanged(good);
    EXPECT_NE(unchanged.Frame(), nullptr);
    // Run-length data that stops before its end-of-bitmap escape fails.
    std::vector<uint8_t> rle = ReadFixture("rle8_delta.bmp");
    // The escape is two bytes long, so this removes it and nothing of the runs before it.
    rle.resize(rle.size() - 2);
    LoadedImage cut(rle);
    EXPECT_EQ(cut.Frame(), nullptr);
    // A huge height whose rows the file does not hold fails before any row is read.
    std::vector<uint8_t> tall = ReadFixture("bmp3.bmp");
    // Bytes 22 and 23 are the low half of the height: 0x7F00, or 32512 rows.
    tall[22] = 0x00;
    tall[23] = 0x7F;
    LoadedImage image(tall);
    EXPECT_EQ(image.Frame(), nullptr);
}

TEST(BMPLoader, FailedReadLeavesTheSwapFlag)
{
    // Keeps the previous setting so that the last line can restore it for later tests. The checks
    // between are non-fatal ones, so a failure does not skip the restore.
    bool was = RyIOByteOrderSwitch(true);
    std::vector<uint8_t> bytes = ReadFixture("bmp3.bmp");
    // Thirty bytes end inside the 40-byte info header, which starts at 14, so reading stops
    // partway through the fields.
    bytes.resize(30);
    LoadedImage image(bytes);
    EXPECT_EQ(image.Frame(), nullptr);
    EXPECT_TRUE(RyIOByteOrderGetSwap());
    (void)RyIOByteOrderSwitch(was);
}

TEST(BMPLoader, CutFilesFailOrDecodeWithinTheirBytes)
{
    for (const char *name : {"bmp3.bmp", "rle8.bmp", "bmp4.bmp", "bmp2.bmp"})
    {
        std::vector<uint8_t> whole = ReadFixture(name);
        // Cuts at sixteen points from 1/17 to 16/17 of the file, which fall in headers, palette or
        // pixel data depending on its size. Either outcome is accepted; what counts is that
        // decoding ends without reading past the shortened bytes.
        for (size_t i = 1; i <= 16; i++)
        {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() * i / 17);
            LoadedImage image(cut);
            if (image.loader() != nullptr) (void)image.Frame();
        }
    }
}

// Joins two pixel lists so that a table entry can be written as one row after another. The first
// list is taken by value and extended, so the caller's list stays as it was.
std::vector<uint32_t> operator+(std::vector<uint32_t> a, const std::vector<uint32_t> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Makes count * 3 different opaque colours. The step between columns, 0x010203, is far larger than
// the 0x40 between rows, so no two sums meet. Up to 255 columns the sum fits in 24 bits and leaves
// the alpha byte alone.
BitmapPtr Colors(uint32_t count)
{
    BitmapPtr bitmap = MakeBitmap(count, 3);
    for (uint32_t y = 0; y < 3; y++)
        for (uint32_t i = 0; i < count; i++)
            RyBitmapSetPixel(bitmap.get(), i, y, 0xFF000000 | (i * 0x010203 + y * 0x40));
    return bitmap;
}

TEST(UnpackBits, ItemOrderAndInPlace)
{
    struct Row
    {
        const char *name;
        uint32_t bits;
        // Selects which end of a byte holds its first item: with 4 bits, 0xB4 yields 0xB then 0x4
        // when true, and 0x4 then 0xB when false.
        bool most_significant_first;
        uint32_t count;
        std::vector<uint8_t> expected;
    };
    // 0xB4 = 1011 0100, 0x1E = 0001 1110.
    const Row rows[] = {
        {"1 bit, high first", 1, true, 10, {1, 0, 1, 1, 0, 1, 0, 0, 0, 0}},
        {"1 bit, low first", 1, false, 10, {0, 0, 1, 0, 1, 1, 0, 1, 0, 1}},
        {"2 bits, high first", 2, true, 6, {2, 3, 1, 0, 0, 1}},
        {"4 bits, high first", 4, true, 3, {0xB, 0x4, 0x1}},
        {"4 bits, low first", 4, false, 4, {0x4, 0xB, 0xE, 0x1}},
    };
    for (const Row &row : rows)
    {
        const uint8_t packed[] = {0xB4, 0x1E};
        std::vector<uint8_t> out(row.count, 0xAA);
        RyUnpackBits(out.data(), packed, row.count, row.bits, row.most_significant_first);
        EXPECT_EQ(out, row.expected) << row.name;
        // The same in the packed bytes' own buffer.
        std::vector<uint8_t> buffer(row.count, 0xAA);
        std::memcpy(buffer.data(), packed, 2);
        // Each item grows to a full byte, so a plain forward pass would write item 1 over the
        // second packed byte before reading it. The result must match the separate-buffer case all
        // the same.
        RyUnpackBits(buffer.data(), buffer.data(), row.count, row.bits, row.most_significant_first);
        EXPECT_EQ(buffer, row.expected) << row.name << " in place";
    }
}

TEST(BMPWriter, DepthFollowsTheColours)
{
    struct Row
    {
        const char *name;
        BitmapPtr bitmap;
        uint32_t bits;
        // Number of palette entries written, which is the number of colours used and not the full
        // 2, 16 or 256; 0 at 24 bits, which has no palette.
        uint32_t palette;
    } rows[] = {
        {"two colours",
         MakeBitmap(5, 2, std::vector<uint32_t>(5, 0xFF000000) + std::vector<uint32_t>(5, ~0u)), 1,
         2},
        {"sixteen colours", Colors(5), 4, 15},
        {"two hundred colours", Colors(60), 8, 180},
        {"three hundred colours", Colors(100), 24, 0},
    };
    for (const Row &row : rows)
    {
        std::vector<uint8_t> bytes =
            WriteToMemory([&](RyIOHandle *stream, uint32_t &count)
                          { return RyBitmapWriteBMP(row.bitmap.get(), stream, count); });
        // The file and info headers take 14 + 40 bytes; without them the depth byte at 28 could
        // not be read.
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes[28], row.bits) << row.name;
        // Rows are padded to four bytes. Five pixels at 1 bit round up to 32 bits, so the
        // two-colour file has 54 + 8 + 4 * 2 = 70 bytes.
        uint32_t row_bytes = (row.bits * row.bitmap->width + 31) / 32 * 4;
        EXPECT_EQ(bytes.size(), 54 + 4 * row.palette + row_bytes * row.bitmap->height) << row.name;
        // RunTool appends the path of its temporary file to the command, and sh -c receives it as
        // $0.
        std::string report = RunTool("sh -c 'bmptopnm \"$0\" | pnmfile'", bytes);
        EXPECT_NE(report.find(std::to_string(row.bitmap->width) + " by " +
                              std::to_string(row.bitmap->height)),
                  std::string::npos)
            << row.name << report;
        // Reading back compares full words, which catches swapped rows or palette entries that the
        // size and the tool's report would not show.
        LoadedImage image(bytes);
        const RyBitmap *read = image.Frame();
        ASSERT_NE(read, nullptr) << row.name;
        EXPECT_EQ(PixelsOf(read), PixelsOf(row.bitmap.get())) << row.name;
    }
}

TEST(RawPixelWriters, ByteOrders)
{
    // Four different bytes, so any exchange of two channels changes the output. The format names
    // give the order of bytes in the stream, not within a word.
    BitmapPtr bitmap = MakeBitmap(1, 1, {0x80102030});
    struct Row
    {
        RyImportExportFormat format;
        std::vector<uint8_t> bytes;
    } rows[] = {
        {kRyImportExportFormatARGB, {0x80, 0x10, 0x20, 0x30}},
        {kRyImportExportFormatABGR, {0x80, 0x30, 0x20, 0x10}},
        {kRyImportExportFormatRGBA, {0x10, 0x20, 0x30, 0x80}},
        {kRyImportExportFormatBGRA, {0x30, 0x20, 0x10, 0x80}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(WriteToMemory(
                      [&](RyIOHandle *stream, uint32_t &count)
                      { return RyBitmapWriteRawPixels(bitmap.get(), stream, row.format, count); }),
                  row.bytes)
            << row.format;
}

TEST(PackedIndexWriter, BitsFromTheColourCount)
{
    // Three colours do not fit in one bit, so two are used: 3 * 2 = 6 bits, which makes a single
    // byte.
    BitmapPtr three = MakeBitmap(3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    std::vector<uint8_t> bytes =
        WriteToMemory([&](RyIOHandle *stream, uint32_t &count)
                      { return RyBitmapWritePackedIndices(three.get(), stream, count); });
    ASSERT_EQ(bytes.size(), 1u);
    // Three different indexes of two bits each, from the high bits, the rest zero.
    EXPECT_EQ(bytes[0] & 0x03, 0);
    // Compares neighbouring indexes and not fixed values, so the test does not depend on which
    // index a colour receives.
    EXPECT_NE(bytes[0] >> 6, (bytes[0] >> 4) & 3);
    EXPECT_NE((bytes[0] >> 4) & 3, (bytes[0] >> 2) & 3);
}

} // namespace
