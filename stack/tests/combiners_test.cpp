// The pixel combiners: the worked pixels of each kind of ink, the frame every routine shares
// (opacity 0, strides, empty rectangles), and soft light against the W3C formula in doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "graphics/combiners.h"

namespace
{

// The parts are joined without masking, so each must be at most 255.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// Runs a combiner on a rectangle of one pixel. The destination is a by-value parameter that the
// combiner overwrites in place, so the caller's pixel is left as it was.
uint32_t CombineOne(uint32_t ink, uint32_t source, uint32_t destination, uint32_t opacity = 255)
{
    RyCombinerTable[ink](&destination, 4, &source, 4, 1, 1, opacity);
    return destination;
}

struct PixelRow
{
    const char *name;
    uint32_t ink, source, destination, opacity, result;
};

// Sources are premultiplied. Plain source-over gives a blue of 16 + 255 * 127 / 255 = 143. At
// opacity 128 the source alpha drops to 64 and its blue to 8, so blue becomes 8 + 191 = 199. For
// translucent red with ink 22, green is 52 * 127 / 255, rounded to 26.
const PixelRow kPixelRows[] = {
    {"blendClear at 128", 26, Argb(255, 1, 2, 3), Argb(255, 128, 64, 255), 128,
     Argb(127, 64, 32, 127)},
    {"source-over", 3, Argb(128, 64, 32, 16), Argb(255, 0, 0, 255), 255, Argb(255, 64, 32, 143)},
    {"source-over at 128", 3, Argb(128, 64, 32, 16), Argb(255, 0, 0, 255), 128,
     Argb(255, 32, 16, 199)},
    {"blendSrcOver is source-over", 29, Argb(128, 64, 32, 16), Argb(255, 0, 0, 255), 255,
     Argb(255, 64, 32, 143)},
    {"source-over of the word 0", 3, 0, Argb(200, 1, 2, 3), 128, Argb(200, 1, 2, 3)},
    {"blendDst", 28, Argb(255, 9, 9, 9), Argb(10, 1, 2, 3), 100, Argb(10, 1, 2, 3)},
    {"blendDstOver", 30, Argb(255, 9, 9, 9), Argb(10, 1, 2, 3), 255, Argb(10, 1, 2, 3)},
    {"set, opaque source", 15, Argb(255, 0, 0, 0), Argb(255, 18, 52, 86), 255,
     Argb(255, 255, 255, 255)},
    {"set, translucent source", 15, Argb(128, 0, 0, 0), Argb(255, 18, 52, 86), 255,
     Argb(255, 137, 154, 171)},
    {"transparent, opaque black paints black", 22, Argb(255, 0, 0, 0), Argb(255, 18, 52, 86), 255,
     Argb(255, 0, 0, 0)},
    {"transparent, translucent black keeps the destination", 22, Argb(128, 0, 0, 0),
     Argb(255, 18, 52, 86), 255, Argb(255, 18, 52, 86)},
    {"transparent, translucent red", 22, Argb(128, 128, 0, 0), Argb(255, 18, 52, 86), 255,
     Argb(255, 137, 26, 43)},
    {"srcAnd", 1, Argb(255, 240, 240, 240), Argb(255, 15, 60, 255), 255, Argb(255, 0, 48, 240)},
    {"blendMultiply", 39, Argb(255, 128, 128, 128), Argb(255, 64, 128, 192), 255,
     Argb(255, 32, 64, 96)},
    {"blendDarken", 42, Argb(255, 128, 128, 128), Argb(255, 64, 128, 192), 255,
     Argb(0, 64, 128, 128)},
    {"blendOverlay", 41, Argb(255, 128, 128, 128), Argb(255, 64, 128, 192), 255,
     Argb(0, 64, 128, 192)},
    {"blendDifference", 48, Argb(255, 128, 128, 128), Argb(255, 64, 128, 192), 255,
     Argb(0, 64, 0, 64)},
    {"subPin", 21, Argb(255, 16, 32, 48), Argb(255, 32, 48, 16), 255, Argb(255, 0, 0, 32)},
    {"subOver", 24, Argb(255, 16, 32, 48), Argb(255, 32, 48, 16), 255, Argb(255, 240, 240, 32)},
};

TEST(CombinersTest, WorkedPixels)
{
    for (const PixelRow &row : kPixelRows)
        EXPECT_EQ(CombineOne(row.ink, row.source, row.destination, row.opacity), row.result)
            << row.name;
    // This routine takes straight colour and multiplies by alpha itself: red is 255 * 128 / 255 =
    // 128 and blue keeps 127. The temporary vector lives until the call has returned, so its
    // pointer stays valid.
    uint32_t destination = Argb(255, 0, 0, 255);
    RyCombineUnpremultipliedOver(&destination, 4,
                                 std::vector<uint32_t>{Argb(128, 255, 0, 0)}.data(), 4, 1, 1, 255);
    EXPECT_EQ(destination, Argb(255, 128, 0, 127)) << "a straight source over";
}

TEST(CombinersTest, SharedRoutinesAgreeAndUnknownInksDrawOver)
{
    std::mt19937 random(59);
    for (int i = 0; i < 256; i++)
    {
        uint32_t a = random() & 0xFF;
        // Keeps each colour at or below the alpha, so the pairs compared are all premultiplied.
        auto byte = [&] { return a == 0 ? 0u : uint32_t(random() % (a + 1)); };
        uint32_t s = Argb(a, byte(), byte(), byte()),
                 d = Argb(255, random() & 0xFF, random() & 0xFF, random() & 0xFF);
        EXPECT_EQ(CombineOne(16, s, d), CombineOne(2, s, d)) << "srcBic is srcAndReverse";
        EXPECT_EQ(CombineOne(17, s, d), CombineOne(1, s, d)) << "notSrcBic is srcAnd";
    }
    EXPECT_EQ(RyCombinerForInk(3), RyCombinerTable[3]);
    // Table entries end at 49, so a larger ink number must not index the table; the lookup gives
    // source-over for it.
    EXPECT_EQ(RyCombinerForInk(50), RyCombinerTable[3]) << "a stored ink above 49";
    EXPECT_EQ(RyCombinerForInk(255), RyCombinerTable[3]);
    EXPECT_EQ(RyCombinerForInk(49), RyCombinerTable[49]);
}

TEST(CombinersTest, EveryInkKeepsTheFrame)
{
    // A 3 × 2 rectangle inside a 5-wide destination: the gap pixels and everything at opacity 0
    // stay as they were.
    constexpr uint32_t kGap = 0x5A5A5A5A;
    // Two rows of three pixels, each followed by one gap word, which is why the source pitch below
    // is 16 bytes. The destination rows are five words wide, or 20 bytes.
    const std::vector<uint32_t> source = {
        Argb(255, 1, 2, 3), Argb(128, 100, 0, 0), 0,         0xDEADBEEF, Argb(64, 10, 20, 30),
        Argb(255, 9, 8, 7), Argb(1, 1, 0, 0),     0xDEADBEEF};
    for (uint32_t ink = 0; ink < kRyCombinerCount; ink++)
    {
        SCOPED_TRACE(ink);
        std::vector<uint32_t> destination(10, kGap);
        for (uint32_t row = 0; row < 2; row++)
            for (uint32_t x = 0; x < 3; x++)
                destination[row * 5 + x] = Argb(255, 40 * x, 80, 120 + row);
        // One copy serves two purposes: it shows that the calls that must write nothing wrote
        // nothing, and it is the starting point for the single-row run below.
        std::vector<uint32_t> before = destination;
        RyCombinerTable[ink](destination.data(), 20, source.data(), 16, 3, 2, 0);
        EXPECT_EQ(destination, before) << "opacity 0 touches nothing";
        RyCombinerTable[ink](destination.data(), 20, source.data(), 16, 0, 2, 255);
        RyCombinerTable[ink](destination.data(), 20, source.data(), 16, 3, 0, 255);
        EXPECT_EQ(destination, before) << "an empty rectangle writes nothing";
        // An opacity above 255 counts by its low byte: 0x180 acts as 0x80, or 128, which is the
        // value passed to the comparison run below.
        RyCombinerTable[ink](destination.data(), 20, source.data(), 16, 3, 2, 0x180);
        for (uint32_t i : {3u, 4u, 8u, 9u})
            EXPECT_EQ(destination[i], kGap) << "the gap between rows at " << i;
        // Combines the second row alone, starting at word 5 of the destination and word 4 of the
        // source. If the routine stepped either pitch wrongly, its own second row would differ
        // from this.
        std::vector<uint32_t> single = before;
        RyCombinerTable[ink](single.data() + 5, 20, source.data() + 4, 16, 3, 1, 128);
        EXPECT_EQ(std::vector<uint32_t>(destination.begin() + 5, destination.begin() + 8),
                  std::vector<uint32_t>(single.begin() + 5, single.begin() + 8))
            << "the second row combines its own source row";
    }
}

TEST(CombinersTest, SourceOverFollowsItsPerByteRule)
{
    std::mt19937 random(3);
    const uint32_t kEdges[] = {0, 1, 127, 128, 254, 255};
    // Builds a premultiplied pixel of the given alpha, with each colour drawn from 0 up to that
    // alpha.
    auto pixel = [&](uint32_t a)
    {
        uint32_t word = a << 24;
        for (int shift = 0; shift < 24; shift += 8)
            word |= (a == 0 ? 0 : uint32_t(random() % (a + 1))) << shift;
        return word;
    };
    for (uint32_t opacity : {1u, 128u, 254u, 255u})
        for (int i = 0; i < 4096; i++)
        {
            // The first 36 rounds pair every boundary alpha of the source (i % 6) with every one
            // of the destination (i / 6); the rest are random.
            uint32_t s = pixel(i < 36 ? kEdges[i % 6] : random() & 0xFF);
            uint32_t d = pixel(i < 36 ? kEdges[i / 6] : random() & 0xFF);
            // A source word of 0 leaves the destination exactly as it is, so the rule is worked
            // out just for other words.
            uint32_t expected = d;
            if (s != 0)
            {
                uint32_t scaled = 0;
                // The opacity scales all four source bytes, alpha included, and the scaled alpha
                // then decides how much of the destination remains.
                for (int shift = 0; shift < 32; shift += 8)
                    scaled |= RyDiv255(((s >> shift) & 0xFF) * opacity) << shift;
                if (opacity == 255) scaled = s;
                expected = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    expected |= (((scaled >> shift) & 0xFF) +
                                 RyDiv255(((d >> shift) & 0xFF) * (255 - (scaled >> 24))))
                                << shift;
            }
            ASSERT_EQ(CombineOne(3, s, d, opacity), expected)
                << std::hex << s << " over " << d << " at " << std::dec << opacity;
        }
}

TEST(CombinersTest, RasterInksLeavePixelsNotPremultipliedToThePixelRule)
{
    // A long row combined at once against each of its pixels combined alone: the lanes must
    // stop before the word whose colour bytes exceed its alpha and give the rest to the rule.
    std::mt19937 random(18);
    std::vector<uint32_t> source(40), destination(40);
    for (uint32_t i = 0; i < 40; i++)
    {
        // Alpha starts at 1, so none of these pixels takes the shortcut for a fully transparent
        // source.
        uint32_t a = 1 + random() % 255;
        source[i] = Argb(a, random() % (a + 1), random() % (a + 1), random() % (a + 1));
        destination[i] = Argb(255, random() & 0xFF, random() & 0xFF, random() & 0xFF);
    }
    // Red 200 and blue 250 exceed the alpha of 100. The pixel has ordinary ones on both sides, so
    // those before and after it are checked as well.
    source[13] = Argb(100, 200, 3, 250);
    for (uint32_t ink = 0; ink <= 25; ink++)
    {
        // Ink 3 follows a rule of its own, which the test above covers.
        if (ink == 3) continue;
        for (uint32_t opacity : {128u, 255u})
        {
            std::vector<uint32_t> row = destination;
            // The row is 40 pixels of 4 bytes, hence the pitch of 160. Pixels combined one at a
            // time give the expected values, so this checks agreement between the two ways and not
            // the rule itself.
            RyCombinerTable[ink](row.data(), 160, source.data(), 160, 40, 1, opacity);
            for (uint32_t i = 0; i < 40; i++)
                EXPECT_EQ(row[i], CombineOne(ink, source[i], destination[i], opacity))
                    << "ink " << ink << " opacity " << opacity << " pixel " << i;
        }
    }
}

// The W3C soft light in doubles, on a scale of 0 to 255 times 255, for a premultiplied source.
double SoftLightModel(uint32_t cs, uint32_t cd, uint32_t sa)
{
    // The source is made straight by dividing by its alpha, with 0 standing in when the alpha is
    // 0. The result is then cd itself, as the source covers nothing.
    double b = cd / 255.0, c = sa == 0 ? 0 : double(cs) / sa;
    double f =
        c <= 0.5 ? b - (1 - 2 * c) * b * (1 - b)
                 : b + (2 * c - 1) * ((b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b)) - b);
    return (cd * (255.0 - sa) + (sa == 0 ? 0 : 255.0 * sa * f)) / 255.0;
}

TEST(CombinersTest, SoftLightFollowsTheW3CFormula)
{
    std::mt19937 random(47);
    const uint32_t kEdges[] = {0, 1, 127, 128, 254, 255};
    for (int i = 0; i < 4096 + 36; i++)
    {
        uint32_t sa = i < 36 ? kEdges[i % 6] : random() & 0xFF;
        // In the boundary rounds cs is cut to sa to stay premultiplied: an edge of 254 under alpha
        // 128 becomes 128. Both cs and cd come from i / 6, so they move together while sa runs
        // through all six values.
        uint32_t cs = i < 36 ? std::min(kEdges[i / 6], sa) : sa == 0 ? 0 : random() % (sa + 1);
        uint32_t cd = i < 36 ? kEdges[i / 6] : random() & 0xFF;
        // Both pixels are grey, so checking the lowest byte is enough. The limit of 1.0 allows for
        // the combiner's own rounding.
        uint32_t r = CombineOne(47, Argb(sa, cs, cs, cs), Argb(255, cd, cd, cd));
        EXPECT_NEAR(double(r & 0xFF), SoftLightModel(cs, cd, sa), 1.0)
            << "cs " << cs << " cd " << cd << " sa " << sa;
    }
}

} // namespace
