// The PNG loader against Pillow's reading of files ImageMagick and netpbm wrote, and the PNG
// writers checked by pngcheck and by reading back.
#include <cmath>

#include "controls/image/interface_settings.h"
#include "controls/image/tests/codec_test_support.h"

namespace
{

// Each fixture must give the same size, the same pixels and the same two flags as its row. The
// flags are independent: transparent.png expects has_transparency without has_alpha, while
// png32.png and png64.png expect both.
TEST(PNGLoader, DecodesAsPillowDoes)
{
    struct Row
    {
        const char *name;
        bool has_transparency;
        bool has_alpha;
    } rows[] = {
        {"png8.png", false, false},  {"png24.png", false, false},
        {"png32.png", true, true},   {"png48.png", false, false},
        {"png64.png", true, true},   {"interlaced.png", false, false},
        {"grey1.png", false, false}, {"transparent.png", true, false},
    };
    for (const Row &row : rows)
    {
        LoadedImage image(ReadFixture(row.name));
        // An assertion and not an expectation, since the next line already calls through the
        // loader.
        ASSERT_NE(image.loader(), nullptr) << row.name;
        EXPECT_EQ(image.loader()->GetFormat(), kRyImageFileFormatPNG);
        const RyBitmap *bitmap = image.Frame();
        ASSERT_NE(bitmap, nullptr) << row.name;
        Reference reference = ReadReference(row.name);
        EXPECT_EQ(bitmap->width, reference.width) << row.name;
        EXPECT_EQ(bitmap->height, reference.height) << row.name;
        EXPECT_EQ(CountDifferences(PixelsOf(bitmap), reference.pixels), 0u) << row.name;
        EXPECT_EQ(bitmap->has_transparency, row.has_transparency) << row.name;
        EXPECT_EQ(bitmap->has_alpha, row.has_alpha) << row.name;
    }
}

// Only density72.png may report a density. The row for aspect.png expects no flag at all, just
// like png24.png.
TEST(PNGLoader, DensityFromPhysicalSize)
{
    struct Row
    {
        const char *name;
        uint32_t flags;
        double density;
    } rows[] = {
        {"density72.png", kRyImageMetadataHasDensity, 72},
        {"aspect.png", 0, 0},
        {"png24.png", 0, 0},
    };
    for (const Row &row : rows)
    {
        LoadedImage image(ReadFixture(row.name));
        // Zeroed first, so the density of 0 expected in the rows without the flag holds whether
        // the loader writes the field or leaves it alone.
        RyImageMetadata metadata = {};
        ASSERT_TRUE(image.loader()->GetMetadata(metadata)) << row.name;
        EXPECT_EQ(metadata.flags, row.flags) << row.name;
        EXPECT_EQ(metadata.density, row.density) << row.name;
    }
}

// The expected picture is worked out here from the reference pixels: every colour channel is
// raised to 1 / 2.2 and rounded. A channel of 64 gives 255 × (64 / 255)^(1 / 2.2) ≈ 136.04, so
// 136, while 0 and 255 stay as they are.
TEST(PNGLoader, FileGammaIsCorrectedForTheScreen)
{
    LoadedImage image(ReadFixture("gamma1.png"));
    const RyBitmap *bitmap = image.Frame();
    ASSERT_NE(bitmap, nullptr);
    Reference reference = ReadReference("gamma1.png");
    std::vector<uint32_t> expected;
    for (uint32_t pixel : reference.pixels)
    {
        // Alpha starts full and the loop covers only the three colour bytes, so the decoded frame
        // has to be opaque.
        uint32_t word = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8)
        {
            double v = (pixel >> shift & 0xFF) / 255.0;
            word |= uint32_t(std::lround(255 * std::pow(v, 1 / 2.2))) << shift;
        }
        expected.push_back(word);
    }
    EXPECT_EQ(CountDifferences(PixelsOf(bitmap), expected, 1), 0u);
}

// An oversized picture still gets a loader. The refusal comes when the geometry is asked for, and
// the frame is then null too.
TEST(PNGLoader, SizesBeyondTheLimitFailInTheHeader)
{
    for (const char *name : {"huge.png", "overlimit.png"})
    {
        LoadedImage image(ReadFixture(name));
        ASSERT_NE(image.loader(), nullptr) << name;
        // Left unset, because the call must fail and nothing reads them afterwards.
        uint32_t width, height;
        EXPECT_FALSE(image.loader()->GetGeometry(width, height)) << name;
        EXPECT_EQ(image.Frame(), nullptr) << name;
    }
}

// Takes 16 prefixes of each file, none of them the whole. No outcome is asserted: a missing
// loader, a null frame and a partial picture are all accepted, and the test is about getting
// through the decode.
TEST(PNGLoader, CutFilesFailOrDecodeWithinTheirBytes)
{
    for (const char *name : {"png8.png", "png32.png", "interlaced.png"})
    {
        std::vector<uint8_t> whole = ReadFixture(name);
        for (size_t i = 1; i <= 16; i++)
        {
            // The multiplication comes before the division, as i / 17 alone would be 0 in
            // integers. A file of 1700 bytes is cut at 100, 200 and so on up to 1600.
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() * i / 17);
            LoadedImage image(cut);
            if (image.loader() != nullptr) (void)image.Frame();
        }
    }
}

// Makes a one-row picture with a different colour in every pixel, for the counts used here. Pixels
// 0 to 255 are the greys; from 256 on the channels differ, so pixel 256 is 0xFF020100. The sum
// then spills into the alpha byte, which the OR with 0xFF000000 hides.
BitmapPtr DistinctColors(uint32_t count, uint32_t alpha_of_first = 0xFF)
{
    BitmapPtr bitmap = MakeBitmap(count, 1);
    for (uint32_t i = 0; i < count; i++)
        RyBitmapSetPixel(bitmap.get(), i, 0, 0xFF000000 | (i * 0x010101 + (i >> 8) * 0x10000));
    // Replaces pixel 0 instead of adding one, so DistinctColors(256, 0) holds 255 opaque colours
    // and one transparent pixel, which still fit 256 palette entries.
    if (alpha_of_first != 0xFF)
        RyBitmapSetPixel(bitmap.get(), 0, 0, alpha_of_first << 24 | 0x123456);
    // Has to follow the last pixel change, so that the flags take the replaced first pixel into
    // account.
    RyBitmapCheckTransparency(bitmap.get());
    return bitmap;
}

TEST(PNGWriter, PicksTheSmallestFormThatKeepsEveryPixel)
{
    RyImageMetadata density72 = {kRyImageMetadataHasDensity, 72};
    // A density of 0 with the flag set asks for a gAMA chunk of 1 / 2.2 = 0.45455 and no pHYs
    // chunk.
    RyImageMetadata density0 = {kRyImageMetadataHasDensity, 0};
    // The rows sit on both sides of each limit: 256 colours fit a palette and 257 do not, and a
    // fully transparent pixel can stay in the palette while an alpha of 128 needs a full channel.
    // A density of 72 per inch is 72 / 0.0254 = 2834.6 pixels per metre, written as 2834.
    struct Row
    {
        const char *name;
        BitmapPtr bitmap;
        const RyImageMetadata *metadata;
        std::vector<std::string> expected;
    } rows[] = {
        {"256 colours", DistinctColors(256), nullptr, {"8-bit palette", "256 palette entries"}},
        {"257 colours", DistinctColors(257), nullptr, {"24-bit RGB,"}},
        {"one transparent and 255", DistinctColors(256, 0), nullptr, {"8-bit palette", "tRNS"}},
        {"alpha 128", DistinctColors(4, 128), nullptr, {"32-bit RGB+alpha"}},
        {"density 72", DistinctColors(2), &density72, {"pHYs", "2834x2834 pixels/meter"}},
        {"gamma", DistinctColors(2), &density0, {"gAMA", "0.45455"}},
    };
    for (const Row &row : rows)
    {
        std::vector<uint8_t> bytes = WriteToMemory(
            [&](RyIOHandle *stream, uint32_t &count)
            { return RyBitmapWritePNG(row.bitmap.get(), row.metadata, stream, count); });
        std::string report = RunTool("pngcheck -v", bytes);
        EXPECT_NE(report.find("No errors"), std::string::npos) << row.name << report;
        for (const std::string &text : row.expected)
            EXPECT_NE(report.find(text), std::string::npos) << row.name << ": " << text << report;
        if (row.metadata == &density0)
        {
            EXPECT_EQ(report.find("pHYs"), std::string::npos) << row.name;
        }
        LoadedImage image(bytes);
        const RyBitmap *read = image.Frame();
        ASSERT_NE(read, nullptr) << row.name;
        std::vector<uint32_t> expected = PixelsOf(row.bitmap.get());
        // A fully transparent pixel keeps only its alpha.
        std::vector<uint32_t> got = PixelsOf(read);
        for (size_t i = 0; i < expected.size(); i++)
            if (expected[i] >> 24 == 0)
            {
                // Both sides lose the hidden colour but the read pixel keeps its alpha. An
                // expected 0x00123456 thus matches any read pixel with alpha 0, while an opaque
                // one still counts as a difference.
                expected[i] = 0;
                got[i] &= 0xFF000000;
            }
        EXPECT_EQ(CountDifferences(got, expected), 0u) << row.name;
    }
}

// The stream is made over a single byte, so the write must fail. The odd starting value of the
// count shows that the writer does not touch it on failure.
TEST(PNGWriter, FailedStreamLeavesTheCountUnset)
{
    BitmapPtr bitmap = DistinctColors(300);
    RyIOHandle *stream;
    ASSERT_TRUE(RyIOHandleCreateWithData("x", 1, stream));
    uint32_t count = 12345;
    EXPECT_FALSE(RyBitmapWritePNG(bitmap.get(), nullptr, stream, count));
    EXPECT_EQ(count, 12345u);
    RyIOHandleClose(stream);
}

} // namespace
