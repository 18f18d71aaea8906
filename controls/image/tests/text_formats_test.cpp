// The XBM, XPM, NetPBM and XWD loaders against netpbm's converters on files from the X bitmaps,
// ImageMagick and netpbm, and the NetPBM writers.
#include <cstring>
#include <string>

#include "controls/image/tests/codec_test_support.h"
#include "foundation/strings/string_compare.h"

namespace
{

// Copies by the string's length, so zero bytes inside a raster survive. Literals that contain such
// bytes must be given an explicit length when the string is made.
std::vector<uint8_t> Bytes(const std::string &text)
{
    return {text.begin(), text.end()};
}

// XBM set bits are white here, black in netpbm's reading; samples scale by integer division
// here, rounded by the reference.
void ExpectReference(const char *name, const char *reference = nullptr, bool inverted = false,
                     int tolerance = 0)
{
    LoadedImage image(ReadFixture(name));
    // A fatal failure here leaves only this helper; the calling test goes on with its next file.
    ASSERT_NE(image.loader(), nullptr) << name;
    // The frame is not released here, so it is used only while the image that supplied it is
    // alive.
    const RyBitmap *bitmap = image.Frame();
    ASSERT_NE(bitmap, nullptr) << name;
    // The reference goes by the fixture's own name unless another is given.
    Reference expected = ReadReference(reference != nullptr ? reference : name);
    EXPECT_EQ(bitmap->width, expected.width) << name;
    EXPECT_EQ(bitmap->height, expected.height) << name;
    // The exclusive or flips the three colour samples and leaves alpha alone: 0xFF000000 becomes
    // 0xFFFFFFFF and the reverse.
    if (inverted)
        for (uint32_t &pixel : expected.pixels)
            pixel ^= 0x00FFFFFF;
    // Sizes are compared first, then pixels; a tolerance of 0 asks for equal samples.
    EXPECT_EQ(CountDifferences(PixelsOf(bitmap), expected.pixels, tolerance), 0u) << name;
}

TEST(TextFormats, DecodeAsTheConvertersDo)
{
    // The bitmaps are the inverted case; the formats below must match the reference as it stands.
    for (const char *name : {"cntr_ptr.xbm", "star.xbm", "woman.xbm"})
        ExpectReference(name, nullptr, true);
    for (const char *name :
         {"convert.xpm", "ppmtoxpm.xpm", "wide.xpm", "transparent.xpm", "raw.pbm", "plain.pbm",
          "raw.pgm", "plain.pgm", "raw.ppm", "plain.ppm", "pnmtoxwd.xwd", "convert.xwd"})
        ExpectReference(name);
    // With a maximum of 1023 the two ways of scaling can differ by one: sample 512 gives 512 * 255
    // / 1023 = 127.6, which is 127 here and 128 in the reference.
    ExpectReference("max1023.ppm", nullptr, false, 1);
    ExpectReference("comments.pgm", "comments");
}

TEST(XBMLoader, NameAndHotSpot)
{
    // A bitmap source with the hot spot it must report and its first two pixels. Without hot spot
    // lines after the size, the centre is reported, 8, 4 for 16 by 8. The row that gives them
    // before the size expects the centre too, so those lines do not count there.
    struct Row
    {
        const char *name;
        std::string text;
        int32_t hot_x, hot_y;
        // Pixels 0 and 1 of the top row. The lowest bit is the leftmost pixel, so 0x01 lights
        // pixel 0 and 0x02 lights pixel 1.
        std::vector<uint32_t> first_row;
    } rows[] = {
        {"size only",
         "#define arrow_width 16\n#define arrow_height 8\nstatic unsigned char arrow_bits[] = "
         "{\n0x01, 0x80,\n0,0,0,0,0,0,0,0,0,0,0,0,0,0};\n",
         8,
         4,
         {0xFFFFFFFF, 0xFF000000}},
        {"hot spot after the size",
         "#define arrow_width 16\n#define arrow_height 8\n#define arrow_x_hot 1\n#define "
         "arrow_y_hot 2\nstatic char arrow_bits[] = {\n0x01, 0x80, 0,0,0,0,0,0,0,0,0,0,0,0,0,0};\n",
         1,
         2,
         {0xFFFFFFFF, 0xFF000000}},
        {"hot spot before the size",
         "#define arrow_x_hot 1\n#define arrow_y_hot 2\n#define arrow_width 16\n#define "
         "arrow_height 8\nstatic char arrow_bits[] = {\n0x01, 0x80, "
         "0,0,0,0,0,0,0,0,0,0,0,0,0,0};\n",
         8,
         4,
         {0xFFFFFFFF, 0xFF000000}},
        {"values on the declaration line",
         "#define arrow_width 16\n#define arrow_height 8\nstatic char arrow_bits[] = { 0x02, "
         "0x80,\n0,0,0,0,0,0,0,0,0,0,0,0,0,0};\n",
         8,
         4,
         {0xFF000000, 0xFFFFFFFF}},
    };
    for (const Row &row : rows)
    {
        LoadedImage image(Bytes(row.text));
        ASSERT_NE(image.loader(), nullptr) << row.name;
        int32_t x, y;
        ASSERT_TRUE(image.loader()->GetHotSpot(x, y)) << row.name;
        EXPECT_EQ(x, row.hot_x) << row.name;
        EXPECT_EQ(y, row.hot_y) << row.name;
        RyStringRef name;
        // The name is the part before "_width" and "_bits". GetName hands out a reference that the
        // caller must release.
        ASSERT_TRUE(image.loader()->GetName(name));
        EXPECT_TRUE(RyStringIsEqualToCString(name, "arrow", kRyStringOptionExact)) << row.name;
        RyValueRelease(name);
        const RyBitmap *bitmap = image.Frame();
        ASSERT_NE(bitmap, nullptr) << row.name;
        EXPECT_EQ(RyBitmapGetPixel(bitmap, 0, 0), row.first_row[0]) << row.name;
        EXPECT_EQ(RyBitmapGetPixel(bitmap, 1, 0), row.first_row[1]) << row.name;
        // The second byte is 0x80 in each row, and its highest bit is column 15, the right edge.
        // This shows that the bytes of a row follow each other from left to right.
        EXPECT_EQ(RyBitmapGetPixel(bitmap, 15, 0), 0xFFFFFFFF) << row.name;
    }
}

// Writers name the array after the file, so the name may also stand inside the words before
// it on the declaration line ("s" in "static", "char" in "char"): the declaration is where the
// name is followed by "_bits[] = {".
TEST(XBMLoader, ANameInsideTheDeclarationsOtherWords)
{
    for (std::string name : {"s", "a", "c", "char", "static", "tic"})
    {
        // Two rows of one byte each. The comma after the last value is part of the test and must
        // not be taken for a missing third value.
        LoadedImage image(Bytes("#define " + name + "_width 8\n#define " + name +
                                "_height 2\nstatic char " + name +
                                "_bits[] = {\n  0x01, 0x80, };\n"));
        ASSERT_NE(image.loader(), nullptr) << name;
        RyStringRef read;
        ASSERT_TRUE(image.loader()->GetName(read)) << name;
        EXPECT_TRUE(RyStringIsEqualToCString(read, name.c_str(), kRyStringOptionExact)) << name;
        RyValueRelease(read);
        const RyBitmap *bitmap = image.Frame();
        ASSERT_NE(bitmap, nullptr) << name;
        // 0x01 lights the left end of row 0 and 0x80 the right end of row 1. A name matched too
        // early in the line would lose these values.
        EXPECT_EQ(RyBitmapGetPixel(bitmap, 0, 0), 0xFFFFFFFF) << name;
        EXPECT_EQ(RyBitmapGetPixel(bitmap, 7, 1), 0xFFFFFFFF) << name;
        EXPECT_EQ(RyBitmapGetPixel(bitmap, 1, 0), 0xFF000000) << name;
    }
}

TEST(XBMLoader, HotSpotOfTheCentrePointer)
{
    LoadedImage image(ReadFixture("cntr_ptr.xbm"));
    int32_t x, y;
    ASSERT_TRUE(image.loader()->GetHotSpot(x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 1);
}

// Builds a whole source around the size string, which gives width, height, number of colours and
// characters per key: "2 1 2 1" is two pixels by one, two colours, one character each. The colour
// and row arguments bring their own quotes, commas and line ends.
std::string XPM(const std::string &colors, const std::string &rows, const char *size)
{
    return std::string("/* XPM */\nstatic char *x[] = {\n\"") + size + "\",\n" + colors + rows +
           "};\n";
}

TEST(XPMLoader, ColourTable)
{
    // A source, whether it decodes, and if so its pixels and transparency flag. The colour after
    // "c" wins over "m" in either order, the first of two equal keys wins, and a key missing from
    // the table is black. An unknown colour name, by contrast, fails the picture.
    struct Row
    {
        const char *name;
        std::string text;
        bool decodes;
        std::vector<uint32_t> pixels;
        bool transparent;
    } rows[] = {
        {"c outranks m",
         XPM("\"a c #FF0000 m white\",\n", "\"a\"\n", "1 1 1 1"),
         true,
         {0xFFFF0000},
         false},
        {"m then c",
         XPM("\"a m white c #FF0000\",\n", "\"a\"\n", "1 1 1 1"),
         true,
         {0xFFFF0000},
         false},
        {"none",
         XPM("\"a c none\",\n\"b c #00FF00\",\n", "\"ab\"\n", "2 1 2 1"),
         true,
         {0, 0xFF00FF00},
         true},
        {"None", XPM("\"a c None\",\n", "\"a\"\n", "1 1 1 1"), true, {0}, true},
        {"two words",
         XPM("\"a c light blue\",\n", "\"a\"\n", "1 1 1 1"),
         true,
         {0xFFADD8E6},
         false},
        {"unknown key is black",
         XPM("\"aa c #FFFFFF\",\n", "\"aabb\"\n", "2 1 1 2"),
         true,
         {0xFFFFFFFF, 0xFF000000},
         false},
        {"first of two same keys",
         XPM("\"a c #FFFFFF\",\n\"a c #000001\",\n", "\"a\"\n", "1 1 2 1"),
         true,
         {0xFFFFFFFF},
         false},
        {"const declaration",
         "/* XPM */\nstatic const char *x[] = {\n\"1 1 1 1\",\n\"a c #102030\",\n\"a\"\n};\n",
         true,
         {0xFF102030},
         false},
        {"short row", XPM("\"a c #FFFFFF\",\n", "\"a\"\n", "2 1 1 1"), false, {}, false},
        {"more colours than bytes",
         XPM("\"a c #FFFFFF\",\n", "\"a\"\n", "1 1 100000 1"),
         false,
         {},
         false},
        {"unknown colour", XPM("\"a c nosuchcolour\",\n", "\"a\"\n", "1 1 1 1"), false, {}, false},
    };
    for (const Row &row : rows)
    {
        LoadedImage image(Bytes(row.text));
        // Even the sources that can't be decoded must get a loader, since the format is recognised
        // from the start of the data. The fault shows only when the frame is asked for.
        ASSERT_NE(image.loader(), nullptr) << row.name;
        const RyBitmap *bitmap = image.Frame();
        EXPECT_EQ(bitmap != nullptr, row.decodes) << row.name;
        // The rows that must fail end here, as there are no pixels to compare.
        if (bitmap == nullptr) continue;
        EXPECT_EQ(PixelsOf(bitmap), row.pixels) << row.name;
        EXPECT_EQ(bitmap->has_transparency, row.transparent) << row.name;
    }
}

TEST(NetPBMLoader, SamplesAndErrors)
{
    // An empty pixel list marks a file that must not decode. Rows with zero bytes in the raster
    // give their length, such as 9 header bytes + 2 samples = 11, because a plain literal would
    // end at the first zero. In the sixteen-bit row the samples are big-endian: 0x03FF is the
    // maximum and gives 0xFF, and 0x0200 gives 512 * 255 / 1023 = 127 = 0x7F. The huge raster
    // would need 2,700,000,000 bytes, more than a signed 32-bit number holds, and has three.
    struct Row
    {
        const char *name;
        std::string text;
        std::vector<uint32_t> pixels;
    } rows[] = {
        {"plain bitmap, 1 black", "P1 2 1 1 0", {0xFF000000, 0xFFFFFFFF}},
        {"plain bitmap without blanks", "P1\n3 1\n010", {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {"raw bitmap", std::string("P4\n2 1\n\x80", 8), {0xFF000000, 0xFFFFFFFF}},
        {"grey maximum 1", std::string("P5 2 1 1\n\x00\x01", 11), {0xFF000000, 0xFFFFFFFF}},
        {"sixteen-bit pixmap",
         std::string("P6 1 1 1023\n\x03\xFF\x02\x00\x00\x00", 18),
         {0xFFFF7F00}},
        {"sample above the maximum", "P2 1 1 7 8", {}},
        {"zero width", "P2 0 1 7 1", {}},
        {"maximum 65536", "P2 1 1 65536 1", {}},
        {"short raster", std::string("P6 2 1 255\n\x01\x02\x03", 14), {}},
        {"huge raster", "P6 30000 30000 255\n\x01\x02\x03", {}},
    };
    for (const Row &row : rows)
    {
        LoadedImage image(Bytes(row.text));
        ASSERT_NE(image.loader(), nullptr) << row.name;
        const RyBitmap *bitmap = image.Frame();
        // The loader exists for the bad files too; only the frame is refused.
        EXPECT_EQ(bitmap != nullptr, !row.pixels.empty()) << row.name;
        if (bitmap != nullptr)
        {
            EXPECT_EQ(PixelsOf(bitmap), row.pixels) << row.name;
        }
    }
}

TEST(XWDLoader, HeaderChecks)
{
    // A valid dump that each row copies afresh, so a single header field is wrong at a time.
    std::vector<uint8_t> good = ReadFixture("pnmtoxwd.xwd");
    struct Row
    {
        const char *name;
        // Index of a 32-bit header word, not a byte offset: field 19 starts at byte 76.
        size_t field;
        uint32_t value;
    } rows[] = {
        {"version 6", 1, 6},
        {"300 colours", 19, 300},
        {"name too long", 0, 1000},
        {"rows shorter than the width", 12, 3},
        {"rows past the data", 5, 30000},
    };
    for (const Row &row : rows)
    {
        std::vector<uint8_t> bytes = good;
        // Header words are stored with the most significant byte first, so 300 is written as 00 00
        // 01 2C.
        for (int i = 0; i < 4; i++)
            bytes[row.field * 4 + i] = uint8_t(row.value >> (24 - 8 * i));
        LoadedImage image(bytes);
        EXPECT_EQ(image.Frame(), nullptr) << row.name;
    }
    // The unchanged dump still gives its name, so the failures above come from the altered fields.
    LoadedImage image(good);
    RyStringRef name;
    ASSERT_TRUE(image.loader()->GetName(name));
    EXPECT_TRUE(RyStringIsEqualToCString(name, "rose.ppm", kRyStringOptionExact));
    RyValueRelease(name);
}

TEST(TextFormats, CutFilesFailOrDecodeWithinTheirBytes)
{
    for (const char *name :
         {"cntr_ptr.xbm", "convert.xpm", "plain.ppm", "raw.ppm", "plain.pbm", "convert.xwd"})
    {
        std::vector<uint8_t> whole = ReadFixture(name);
        for (size_t i = 1; i <= 16; i++)
        {
            // Cuts at sixteen points from 1/17 to 16/17 of the file, so they can fall in the
            // header as well as in the pixels, and the full file is never used.
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() * i / 17);
            LoadedImage image(cut);
            // Either outcome is accepted, a refusal or a picture. The test is that reading stops
            // at the end of the bytes, which a memory checker would report otherwise.
            if (image.loader() != nullptr) (void)image.Frame();
        }
    }
}

TEST(NetPBMWriters, HeadersAndRows)
{
    // The six pixels mix full, partial and zero alpha, so the bitmap writer's choice of bits can
    // be told apart from one made by brightness.
    BitmapPtr bitmap = MakeBitmap(3, 2, {0xFF102030, 0x00405060, 0x80708090, 0, 0, 0xFFFFFFFF});
    std::vector<uint8_t> ppm =
        WriteToMemory([&](RyIOHandle *stream, uint32_t &count)
                      { return RyBitmapWritePPM(bitmap.get(), stream, count); });
    // The header is 3 + 4 + 4 = 11 bytes, followed by 3 * 2 pixels of three bytes.
    ASSERT_EQ(ppm.size(), 11u + 18u);
    EXPECT_EQ(std::memcmp(ppm.data(), "P6\n3 2\n255\n\x10\x20\x30", 14), 0);
    std::vector<uint8_t> pbm =
        WriteToMemory([&](RyIOHandle *stream, uint32_t &count)
                      { return RyBitmapWritePBM(bitmap.get(), stream, count); });
    // Seven header bytes and one byte per row, as three pixels fit in eight bits.
    ASSERT_EQ(pbm.size(), 7u + 2u);
    // A bit is set where alpha is not 0, whatever the colour. Row 0 has alpha FF, 00, 80, giving
    // 101 and so 0xA0. Row 1 has only its last pixel opaque, and although that is white it gives
    // 001 and so 0x20.
    EXPECT_EQ(std::memcmp(pbm.data(), "P4\n3 2\n\xA0\x20", 9), 0);
    // An outside reader must find the same size in both files.
    EXPECT_NE(RunTool("pnmfile", pbm).find("3 by 2"), std::string::npos);
    EXPECT_NE(RunTool("pnmfile", ppm).find("3 by 2"), std::string::npos);
}

} // namespace
