// Palette quantisation: exact indexing and its limits, the screen-table fallback, the optimal
// and web palettes, nearest-colour mapping with error diffusion, and palettes read from text.
#include <cmath>

#include "controls/image/palette_optimal_internal.h"
#include "controls/image/tests/image_test_support.h"
#include "foundation/strings/strings.h"

namespace
{

// Lets a test stop at a failed assertion without losing the indexed bitmap. unique_ptr does not
// call the deleter for a null pointer.
struct IndexedDeleter
{
    void operator()(RyIndexedBitmap *bitmap) const { RyIndexedBitmapDestroy(bitmap); }
};
using IndexedPtr = std::unique_ptr<RyIndexedBitmap, IndexedDeleter>;

// The pointer type is a single RyColor although it owns a whole palette, so the block must go back
// through RyPaletteDestroy and not through delete.
struct PaletteDeleter
{
    void operator()(RyColor *palette) const { RyPaletteDestroy(palette); }
};
using PalettePtr = std::unique_ptr<RyColor, PaletteDeleter>;

// Widens each byte to 16 bits by multiplying by 257, which repeats the byte: 0x80 becomes 0x8080
// and 0xFF becomes 0xFFFF, so both ends of the range are met exactly.
RyColor Colour(uint32_t rgb)
{
    return {uint16_t(((rgb >> 16) & 0xFF) * 257), uint16_t(((rgb >> 8) & 0xFF) * 257),
            uint16_t((rgb & 0xFF) * 257)};
}

// The tests write the comparison out inside EXPECT_TRUE, because EXPECT_EQ would look for the
// operator from within googletest, where one in this unnamed namespace is not found.
bool operator==(RyColor a, RyColor b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Copies the picture into one that is a column wider and leaves the last column as MakeBitmap made
// it. The fallback test relies on that column being transparent.
BitmapPtr Widened(const RyBitmap *bitmap)
{
    BitmapPtr wider = MakeBitmap(bitmap->width + 1, bitmap->height);
    RyBitmapBlit(bitmap, wider.get(), 0, 0, 0, 0, bitmap->width, bitmap->height);
    RyBitmapCheckTransparency(wider.get());
    return wider;
}

// The transparent pixel comes first and takes index 0, red takes 1 and green 2, and the second red
// reuses 1. The transparent entry counts among the three colours.
TEST(QuantizeExact, IndicesInOrderOfFirstAppearance)
{
    BitmapPtr bitmap = MakeBitmap(4, 1, {0x00000000, 0xFFFF0000, 0xFF00FF00, 0xFFFF0000});
    RyIndexedBitmap *indexed;
    ASSERT_TRUE(RyIndexedBitmapCreateExact(bitmap.get(), indexed));
    IndexedPtr owned(indexed);
    EXPECT_EQ(indexed->transparent_index, 0u);
    EXPECT_EQ(indexed->color_count, 3u);
    EXPECT_EQ(std::vector<uint8_t>(indexed->indices, indexed->indices + 4),
              (std::vector<uint8_t>{0, 1, 2, 1}));
    // The transparent entry is stored as white, yet it converts back to a pixel of 0 and not to
    // white.
    EXPECT_TRUE(indexed->palette[0] == Colour(0xFFFFFF));
    RyBitmap *back;
    ASSERT_TRUE(RyIndexedBitmapToBitmap(indexed, back));
    BitmapPtr owned_back(back);
    EXPECT_EQ(PixelsOf(back), (std::vector<uint32_t>{0, 0xFFFF0000, 0xFF00FF00, 0xFFFF0000}));
    EXPECT_TRUE(back->has_transparency);
}

// An alpha of 1 is neither clear nor opaque, and one such pixel is enough to refuse the picture
// and leave the result null.
TEST(QuantizeExact, PartialAlphaFails)
{
    BitmapPtr bitmap = MakeBitmap(2, 1, {0xFFFF0000, 0x01000000});
    RyIndexedBitmap *indexed = nullptr;
    EXPECT_FALSE(RyIndexedBitmapCreateExact(bitmap.get(), indexed));
    EXPECT_EQ(indexed, nullptr);
}

// The logo alone fills all 256 entries. The transparent column needs one more, so exact indexing
// fails and RyBitmapQuantize has to use the fixed table.
TEST(QuantizeFallback, FullPaletteAndTransparencyUseTheScreenTable)
{
    BitmapPtr logo = LoadPicture("logo", 640, 480);
    ASSERT_NE(logo, nullptr);
    RyIndexedBitmap *exact;
    ASSERT_TRUE(RyIndexedBitmapCreateExact(logo.get(), exact));
    EXPECT_EQ(exact->color_count, 256u);
    // Released at once, because the same variable is passed as the result of the next call.
    RyIndexedBitmapDestroy(exact);
    BitmapPtr wider = Widened(logo.get());
    EXPECT_FALSE(RyIndexedBitmapCreateExact(wider.get(), exact));
    RyIndexedBitmap *indexed;
    ASSERT_TRUE(RyBitmapQuantize(wider.get(), false, indexed));
    IndexedPtr owned(indexed);
    EXPECT_EQ(indexed->color_count, 256u);
    EXPECT_EQ(indexed->transparent_index, 255u);
    // The wider picture has 641 columns, so index 640 is the last pixel of the first row, in the
    // transparent column.
    EXPECT_EQ(indexed->indices[640], 255);
    // Black at 10 and white at 225 are 216 places apart, both ends counted, in the opposite
    // direction to the web palette, which starts with white.
    EXPECT_TRUE(indexed->palette[10] == Colour(0x000000));
    EXPECT_TRUE(indexed->palette[225] == Colour(0xFFFFFF));
}

// The indices are bytes, so 256 entries are the most they can address; 257 must fail with nothing
// handed out.
TEST(QuantizeMapping, PaletteLargerThanTheRoomFails)
{
    BitmapPtr bitmap = MakeBitmap(1, 1, {0xFF000000});
    std::vector<RyColor> palette(257, Colour(0));
    RyIndexedBitmap *indexed = nullptr;
    EXPECT_FALSE(
        RyIndexedBitmapCreateWithPalette(bitmap.get(), palette.data(), 257, false, false, indexed));
    EXPECT_EQ(indexed, nullptr);
}

// 0x77 is 9 away from 0x80 and 119 from black, and of the two equal entries the first wins. The
// clear alpha of that pixel changes nothing. An empty palette also answers 0, which does not mean
// that an entry 0 exists.
TEST(QuantizeMapping, NearestPrefersTheLowerIndexAndIgnoresAlpha)
{
    const RyColor palette[] = {Colour(0x000000), Colour(0x808080), Colour(0x808080),
                               Colour(0xFFFFFF)};
    EXPECT_EQ(RyPaletteNearest(0x00777777, palette, 4), 1u);
    EXPECT_EQ(RyPaletteNearest(0xFFF0F0F0, palette, 4), 3u);
    EXPECT_EQ(RyPaletteNearest(0xFF123456, palette, 0), 0u);
}

TEST(QuantizeDither, OneColumnPassesOnlyTheTermBelow)
{
    // 100 is nearest black; its error reaches the pixel below as (5 × 100 + 8) / 16 = 31,
    // and 131 is nearest white.
    BitmapPtr bitmap = MakeBitmap(1, 2, {0xFF646464, 0xFF646464});
    // Both pixels are equal, so without the error handed down both would be black; the index of 1
    // below shows that it arrived. With one column there are no neighbours to the right or
    // diagonally.
    const RyColor palette[] = {Colour(0x000000), Colour(0xFFFFFF)};
    RyIndexedBitmap *indexed;
    ASSERT_TRUE(RyIndexedBitmapCreateWithPalette(bitmap.get(), palette, 2, true, false, indexed));
    IndexedPtr owned(indexed);
    EXPECT_EQ(indexed->indices[0], 0);
    EXPECT_EQ(indexed->indices[1], 1);
}

TEST(QuantizeDither, ErrorTermsTruncateTowardsZero)
{
    // Error −3 spread ahead: (7 × −3 + 8) / 16 = 0, so the next pixel sees no error.
    BitmapPtr bitmap = MakeBitmap(2, 1, {0xFF030303, 0xFF010101});
    // The first pixel, 3, is equally far from 6 and 0, so the tie goes to index 0 and leaves the
    // error 3 − 6 = −3. The second pixel, 1, is then nearest to black, index 1.
    const RyColor palette[] = {Colour(0x060606), Colour(0x000000)};
    RyIndexedBitmap *indexed;
    ASSERT_TRUE(RyIndexedBitmapCreateWithPalette(bitmap.get(), palette, 2, true, false, indexed));
    IndexedPtr owned(indexed);
    EXPECT_EQ(indexed->indices[0], 0);
    EXPECT_EQ(indexed->indices[1], 1);
}

TEST(QuantizeDither, FlatGreyKeepsItsShareOfWhite)
{
    BitmapPtr bitmap = MakeBitmap(100, 100, std::vector<uint32_t>(10000, 0xFF404040));
    const RyColor palette[] = {Colour(0x000000), Colour(0xFFFFFF)};
    RyIndexedBitmap *indexed;
    ASSERT_TRUE(RyIndexedBitmapCreateWithPalette(bitmap.get(), palette, 2, true, false, indexed));
    IndexedPtr owned(indexed);
    size_t white = std::count(indexed->indices, indexed->indices + 10000, 1);
    // Grey 0x40 is 64 of 255, so about 2510 of the 10000 pixels should be white. The tolerance
    // allows 100 pixels either way for error lost at the edges and in rounding.
    EXPECT_NEAR(double(white) / 10000, 64.0 / 255, 0.01);
}

// An alpha of 0x40 should leave about 1028 of the 4096 pixels opaque. The colour bits must survive
// even in pixels that become clear, and has_alpha must end false because no partial alpha is left.
TEST(QuantizeDither, AlphaGoesToTwoLevels)
{
    BitmapPtr bitmap = MakeBitmap(64, 64, std::vector<uint32_t>(4096, 0x40123456));
    ASSERT_TRUE(RyBitmapDitherAlpha(bitmap.get()));
    size_t opaque = 0;
    for (uint32_t pixel : PixelsOf(bitmap.get()))
    {
        EXPECT_TRUE((pixel >> 24) == 0 || (pixel >> 24) == 255);
        EXPECT_EQ(pixel & 0xFFFFFF, 0x123456u);
        opaque += (pixel >> 24) == 255;
    }
    EXPECT_NEAR(double(opaque) / 4096, 64.0 / 255, 0.01);
    EXPECT_FALSE(bitmap->has_alpha);
}

// Red comes before blue although blue appears first and more often, so neither position nor
// frequency decides the order. The entries left over are black.
TEST(QuantizeOptimal, FewColoursComeSortedThenBlack)
{
    BitmapPtr bitmap = MakeBitmap(3, 1, {0xFF0000FF, 0xFFFF0000, 0xFF0000FF});
    RyColor *palette = nullptr;
    ASSERT_TRUE(RyBitmapBuildOptimalPalette(bitmap.get(), 4, palette));
    PalettePtr owned(palette);
    EXPECT_TRUE(palette[0] == Colour(0xFF0000));
    EXPECT_TRUE(palette[1] == Colour(0x0000FF));
    EXPECT_TRUE(palette[2] == Colour(0));
    EXPECT_TRUE(palette[3] == Colour(0));

    BitmapPtr clear = MakeBitmap(2, 2);
    // Filled with another colour beforehand, so that the black found afterwards must have been
    // written by the call.
    RyColor given[3] = {Colour(0x123456), Colour(0x123456), Colour(0x123456)};
    // A null pointer makes the function hand out a palette, as above; a pointer to the caller's
    // array is filled in place and must come back unchanged. This one is on the stack, so it gets
    // no PalettePtr.
    RyColor *into = given;
    ASSERT_TRUE(RyBitmapBuildOptimalPalette(clear.get(), 3, into));
    EXPECT_EQ(into, given);
    for (RyColor colour : given)
        EXPECT_TRUE(colour == Colour(0));
}

// Checks the palette against the boxes of a separate median cut of the same picture. For each box
// the pixels within its bounds, both ends included, are averaged again, and the mean must equal
// both the box's colour and the palette entry at the same index.
TEST(QuantizeOptimal, EachBoxIsTheWeightedMeanOfItsPixels)
{
    BitmapPtr rose = LoadPicture("rose", 70, 46);
    ASSERT_NE(rose, nullptr);
    RyColor *palette = nullptr;
    ASSERT_TRUE(RyBitmapBuildOptimalPalette(rose.get(), 16, palette));
    PalettePtr owned(palette);
    // The boxes split colour space apart, so every pixel lies in exactly one box's bounds.
    std::vector<RyMedianCutBox> boxes = RyBitmapMedianCut(rose.get(), 16);
    // The loop below indexes 16 boxes, so a smaller number has to stop the test here.
    ASSERT_EQ(boxes.size(), 16u);
    std::vector<uint32_t> pixels = PixelsOf(rose.get());
    for (size_t i = 0; i < 16; i++)
    {
        uint64_t sums[3] = {}, total = 0;
        for (uint32_t pixel : pixels)
        {
            const uint8_t channels[3] = {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)};
            bool inside = true;
            for (int c = 0; c < 3; c++)
                inside =
                    inside && channels[c] >= boxes[i].low[c] && channels[c] <= boxes[i].high[c];
            if (!inside) continue;
            total++;
            for (int c = 0; c < 3; c++)
                sums[c] += channels[c];
        }
        // Guards the divisions below, as a box without pixels would divide by zero.
        ASSERT_GT(total, 0u) << i;
        // Adding half the count rounds to the nearest byte before widening by 257. Two pixels
        // summing to 301 give (301 + 1) / 2 = 151, where plain division would give 150.
        RyColor mean = {uint16_t((sums[0] + total / 2) / total * 257),
                        uint16_t((sums[1] + total / 2) / total * 257),
                        uint16_t((sums[2] + total / 2) / total * 257)};
        EXPECT_TRUE(mean == boxes[i].color) << i;
        EXPECT_TRUE(palette[i] == boxes[i].color) << i;
    }
}

// The palette has 6 × 6 × 6 = 216 entries. The second one, 0xFFFFCC, shows that blue steps down
// first, by 0x33.
TEST(QuantizeWeb, WhiteFirstAndBlackLast)
{
    RyColor *palette = nullptr;
    uint32_t count = 0;
    ASSERT_TRUE(RyPaletteGetWeb(palette, count));
    PalettePtr owned(palette);
    EXPECT_EQ(count, 216u);
    EXPECT_TRUE(palette[0] == Colour(0xFFFFFF));
    EXPECT_TRUE(palette[1] == Colour(0xFFFFCC));
    EXPECT_TRUE(palette[215] == Colour(0x000000));
}

// A row that must fail leaves its colours empty, since they are not compared.
struct ParseRow
{
    const char *name;
    const char *text;
    bool ok;
    std::vector<uint32_t> colours;
};

TEST(PaletteParse, OneColourPerLine)
{
    // One text may mix decimal triples, hexadecimal and names, but a single bad line fails all of
    // it. A line end after the last colour fails too, just as the empty text does.
    const ParseRow rows[] = {
        {"numbers and hexadecimal", "255,0,0\n#00FF00", true, {0xFF0000, 0x00FF00}},
        {"name", "navy", true, {0x000080}},
        {"empty", "", false, {}},
        {"not a colour", "255,0,0\nnot a colour", false, {}},
        {"trailing line end", "navy\n", false, {}},
    };
    for (const ParseRow &row : rows)
    {
        RyStringRef text;
        ASSERT_TRUE(RyStringCreateWithCString(row.text, text));
        uint32_t count = 0;
        RyColor *palette = nullptr;
        EXPECT_EQ(RyPaletteParse(text, count, palette), row.ok) << row.name;
        // Released straight after the parse, before an assertion can leave the test early.
        RyValueRelease(text);
        // Takes ownership before the early continue, so a palette handed out in any row is
        // released.
        PalettePtr owned(palette);
        if (!row.ok) continue;
        // Must stop the test on a mismatch, because the loop uses count to index the row's
        // colours.
        ASSERT_EQ(count, row.colours.size()) << row.name;
        for (size_t i = 0; i < count; i++)
            EXPECT_TRUE(palette[i] == Colour(row.colours[i])) << row.name << " " << i;
    }
}

} // namespace
