// The GIF loader's composition of frames from files gifbuild and ImageMagick wrote, and the
// writers checked by giftext and by reading back.
#include "controls/image/tests/codec_test_support.h"

namespace
{

// A 4 × 4 picture as letters: red, green, blue, white, and "." for transparent black.
std::vector<uint32_t> Picture(const std::string &letters)
{
    std::vector<uint32_t> pixels;
    for (char c : letters)
        switch (c)
        {
        case 'R':
            pixels.push_back(0xFFFF0000);
            break;
        case 'G':
            pixels.push_back(0xFF00FF00);
            break;
        case 'B':
            pixels.push_back(0xFF0000FF);
            break;
        case 'W':
            pixels.push_back(0xFFFFFFFF);
            break;
        case '.':
            pixels.push_back(0);
            break;
        // The spaces between picture rows land here and add nothing, so "RRRR RGGR RGGR RRRR"
        // yields exactly 16 pixels. A mistyped letter is dropped as well, and the shorter vector
        // then fails the comparison.
        default:
            break;
        }
    return pixels;
}

// Each row lists the whole 4 × 4 canvas as it must look at every frame, not the patch stored in
// the file. In background.gif the red border is therefore gone in the second picture, while
// keep.gif still shows it.
TEST(GIFLoader, ComposesFramesByDisposal)
{
    const std::string full = "RRRR RGGR RGGR RRRR";
    struct Row
    {
        const char *name;
        std::vector<std::string> frames;
        std::vector<uint32_t> durations;
    } rows[] = {
        {"delay.gif", {full}, {70}},
        {"no_control.gif", {full}, {0}},
        {"keep.gif", {full, "RRRR RBGR RGBR RRRR"}, {0, 0}},
        {"background.gif", {full, ".... .BW. .WB. ...."}, {0, 0}},
        {"previous.gif", {full, "BBRR BBGR RGGR RRRR", "RRRR RGGR RGBW RRWB"}, {0, 0, 0}},
        {"transparent_after_none.gif", {full, "RRRR RB.R R.BR RRRR"}, {0, 0}},
        {"outside.gif", {full, full}, {0, 0}},
    };
    for (const Row &row : rows)
    {
        LoadedImage image(ReadFixture(row.name));
        ASSERT_NE(image.loader(), nullptr) << row.name;
        uint32_t count = 0;
        ASSERT_TRUE(image.loader()->GetFrameCount(count)) << row.name;
        // The counts must agree before the loop, which indexes the row's frames and durations by
        // the loader's count.
        ASSERT_EQ(count, row.frames.size()) << row.name;
        // The array stays with the loader, so nothing is freed here; TakeFrames is the call that
        // hands it over.
        RyBitmapFrame *frames;
        ASSERT_TRUE(image.loader()->GetFrames(frames, count));
        for (uint32_t i = 0; i < count; i++)
        {
            EXPECT_EQ(PixelsOf(frames[i].image), Picture(row.frames[i])) << row.name << " " << i;
            EXPECT_EQ(frames[i].duration, row.durations[i]) << row.name << " " << i;
            EXPECT_EQ(frames[i].x_scale, 1.0f);
        }
    }
}

TEST(GIFLoader, DecodesAsPillowDoes)
{
    for (const char *name : {"rose.gif", "interlaced.gif", "transparent.gif"})
    {
        LoadedImage image(ReadFixture(name));
        const RyBitmap *bitmap = image.Frame();
        ASSERT_NE(bitmap, nullptr) << name;
        Reference reference = ReadReference(name);
        std::vector<uint32_t> ours = PixelsOf(bitmap);
        // Pillow keeps the colour of transparent pixels; here they are transparent black.
        for (size_t i = 0; i < ours.size() && i < reference.pixels.size(); i++)
            if (reference.pixels[i] >> 24 == 0) reference.pixels[i] = 0;
        EXPECT_EQ(CountDifferences(ours, reference.pixels), 0u) << name;
    }
}

TEST(GIFLoader, AnimationEqualsCoalescedFrames)
{
    LoadedImage image(ReadFixture("animated.gif"));
    RyBitmapFrame *frames;
    uint32_t count;
    ASSERT_NE(image.loader(), nullptr);
    ASSERT_TRUE(image.loader()->GetFrames(frames, count));
    std::vector<uint8_t> coalesced = ReadFixture("animated.coalesced");
    // The reference is raw RGBA of 8 × 8 frames laid end to end, 256 bytes each. Checking the size
    // first keeps the reads below inside the buffer.
    ASSERT_EQ(coalesced.size(), size_t{count} * 8 * 8 * 4);
    for (uint32_t i = 0; i < count; i++)
    {
        std::vector<uint32_t> expected;
        for (size_t p = 0; p < 64; p++)
        {
            // Pixel 2 of frame 1 starts at byte (64 + 2) * 4 = 264.
            const uint8_t *rgba = coalesced.data() + (size_t{i} * 64 + p) * 4;
            // Transparent pixels become 0 whatever colour the reference holds, as the loader
            // yields transparent black. The casts come before the shifts because a byte promotes
            // to int, which cannot hold 0xFF << 24.
            expected.push_back(rgba[3] == 0 ? 0
                                            : uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 |
                                                  uint32_t(rgba[1]) << 8 | rgba[2]);
        }
        EXPECT_EQ(CountDifferences(PixelsOf(frames[i].image), expected), 0u) << i;
    }
}

TEST(GIFLoader, ScreenBeyondTheLimitFailsInTheHeader)
{
    std::vector<uint8_t> bytes = ReadFixture("delay.gif");
    // The logical screen becomes 40000 × 40000.
    bytes[6] = bytes[8] = 0x40;
    // The screen size is stored low byte first, so 0x40 followed by 0x9C reads as 0x9C40, which is
    // 40000.
    bytes[7] = bytes[9] = 0x9C;
    LoadedImage image(bytes);
    uint32_t width, height;
    EXPECT_FALSE(image.loader()->GetGeometry(width, height));
}

// The byte limit counts all frames of a file together. At four bytes a pixel a 4 × 4 frame takes
// 64 bytes, so the limit of 128 holds the two frames of keep.gif exactly and refuses the three of
// previous.gif, which need 192.
TEST(GIFLoader, FramesTogetherBeyondTheLimitFail)
{
    RyImageLimitsSet(kRyImageMaxSide, 4 * 4 * 4 * 2);
    LoadedImage three(ReadFixture("previous.gif"));
    LoadedImage two(ReadFixture("keep.gif"));
    EXPECT_EQ(three.Frame(), nullptr);
    EXPECT_NE(two.Frame(), nullptr);
    // The limits are global and later tests decode larger pictures. The checks above are EXPECT,
    // not ASSERT, so a failure still reaches this line.
    RyImageLimitsSet(kRyImageMaxSide, kRyImageMaxBytes);
}

TEST(GIFLoader, CutFilesFailOrDecodeWithinTheirBytes)
{
    for (const char *name : {"rose.gif", "animated.gif", "interlaced.gif"})
    {
        std::vector<uint8_t> whole = ReadFixture(name);
        for (size_t i = 1; i <= 16; i++)
        {
            // Multiplying before dividing spreads the cuts evenly: 1700 bytes give prefixes of
            // 100, 200 and so on up to 1600, never the whole file.
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() * i / 17);
            LoadedImage image(cut);
            // Either outcome is accepted, so the test only shows that decoding a cut file ends
            // without a crash or a sanitizer report.
            if (image.loader() != nullptr) (void)image.Frame();
        }
    }
}

BitmapPtr Colors(uint32_t count, bool transparent)
{
    BitmapPtr bitmap = MakeBitmap(count + (transparent ? 1 : 0), 1);
    // Each step changes all three channels: i = 1 gives 0xFF112233. From i = 239 the sum carries
    // into bit 24, which the alpha already sets, and all 256 colours still differ.
    for (uint32_t i = 0; i < count; i++)
        RyBitmapSetPixel(bitmap.get(), i, 0, 0xFF000000 | (i * 0x010203 + 0x102030));
    if (transparent) RyBitmapSetPixel(bitmap.get(), count, 0, 0);
    // This runs after the last pixel is written, so that the transparent one is taken into
    // account.
    RyBitmapCheckTransparency(bitmap.get());
    return bitmap;
}

// The colour map grows in powers of two: three colours need 2 bits and 256 need 8. Two colours
// plus a transparent entry make three entries, again 2 bits, with the transparent one at index 2
// behind the colours. Only that file needs GIF89, since GIF87 has no transparent index.
TEST(GIFWriter, MapSizesAndTransparency)
{
    struct Row
    {
        const char *name;
        BitmapPtr bitmap;
        std::vector<std::string> expected;
    } rows[] = {
        {"three colours", Colors(3, false), {"BitsPerPixel = 2", "GIF87"}},
        {"256 colours", Colors(256, false), {"BitsPerPixel = 8"}},
        {"one colour", Colors(1, false), {"BitsPerPixel = 1"}},
        {"transparent", Colors(2, true), {"BitsPerPixel = 2", "Transparent Index: 2", "GIF89"}},
    };
    for (const Row &row : rows)
    {
        std::vector<uint8_t> bytes =
            WriteToMemory([&](RyIOHandle *stream, uint32_t &count)
                          { return RyBitmapWriteGIF(row.bitmap.get(), stream, false, count); });
        std::string report = RunTool("giftext", bytes) + RunTool("head -c 6", bytes);
        for (const std::string &text : row.expected)
            EXPECT_NE(report.find(text), std::string::npos) << row.name << ": " << text << report;
        // The name is a C string, so one side becomes a std::string to compare text and not
        // pointers.
        if (row.name == std::string("transparent"))
        {
            std::string map = RunTool("giftext -c", bytes);
            EXPECT_NE(map.find("2: ffh ffh ffh"), std::string::npos) << map;
        }
        LoadedImage image(bytes);
        const RyBitmap *read = image.Frame();
        ASSERT_NE(read, nullptr) << row.name;
        EXPECT_EQ(CountDifferences(PixelsOf(read), PixelsOf(row.bitmap.get())), 0u) << row.name;
    }
}

} // namespace
