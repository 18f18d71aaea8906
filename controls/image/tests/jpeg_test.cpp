// The JPEG loader against djpeg's samples of files cjpeg, exiftool and ImageMagick wrote, the
// EXIF and ICC readers, and the writer against cjpeg on the same pixels.
#include <cstring>

#include "controls/image/interface_settings.h"
#include "controls/image/tests/codec_test_support.h"

namespace
{

// Size and pixels must equal djpeg's output. The three files without CMYK allow no difference at
// all, so any change in rounding or upsampling shows up here.
TEST(JPEGLoader, DecodesAsDjpegDoes)
{
    for (const char *name :
         {"baseline.jpg", "grey.jpg", "progressive.jpg", "cmyk.jpg", "cmyk_noadobe.jpg"})
    {
        LoadedImage image(ReadFixture(name));
        ASSERT_NE(image.loader(), nullptr) << name;
        const RyBitmap *bitmap = image.Frame();
        ASSERT_NE(bitmap, nullptr) << name;
        Reference reference = ReadReference(name);
        EXPECT_EQ(bitmap->width, reference.width) << name;
        EXPECT_EQ(bitmap->height, reference.height) << name;
        // djpeg turns CMYK into RGB by its own rounding.
        int tolerance = std::strncmp(name, "cmyk", 4) == 0 ? 1 : 0;
        EXPECT_EQ(CountDifferences(PixelsOf(bitmap), reference.pixels, tolerance), 0u) << name;
    }
}

// Pillow's samples are a second reference, stored under the picture's name with .pil added. A
// difference of 1 is accepted here for every file, while the comparison with djpeg asks for
// equality on the same three.
TEST(JPEGLoader, WithinOneOfPillow)
{
    for (const char *name : {"baseline.jpg", "grey.jpg", "progressive.jpg"})
    {
        LoadedImage image(ReadFixture(name));
        const RyBitmap *bitmap = image.Frame();
        ASSERT_NE(bitmap, nullptr) << name;
        Reference reference = ReadReference(std::string(name) + ".pil");
        EXPECT_EQ(CountDifferences(PixelsOf(bitmap), reference.pixels, 1), 0u) << name;
    }
}

TEST(JPEGLoader, EightOrientations)
{
    for (int n = 1; n <= 8; n++)
    {
        std::string name = "orientation" + std::to_string(n) + ".jpg";
        LoadedImage image(ReadFixture(name));
        uint32_t width, height;
        // The geometry is asked for before any frame is decoded, so the header alone must account
        // for the orientation. Values 5 to 8 swap width and height, and the decoded bitmap has to
        // agree with what was announced.
        ASSERT_TRUE(image.loader()->GetGeometry(width, height)) << name;
        Reference reference = ReadReference(name);
        EXPECT_EQ(width, reference.width) << name;
        EXPECT_EQ(height, reference.height) << name;
        const RyBitmap *bitmap = image.Frame();
        ASSERT_NE(bitmap, nullptr) << name;
        EXPECT_EQ(bitmap->width, width) << name;
        EXPECT_EQ(CountDifferences(PixelsOf(bitmap), reference.pixels), 0u) << name;
    }
}

TEST(JPEGLoader, OnlyTheFirstAppOneSegmentCounts)
{
    LoadedImage turned(ReadFixture("orientation6.jpg"));
    LoadedImage xmp_first(ReadFixture("xmp_first.jpg"));
    uint32_t width, height, turned_width, turned_height;
    ASSERT_TRUE(turned.loader()->GetGeometry(turned_width, turned_height));
    ASSERT_TRUE(xmp_first.loader()->GetGeometry(width, height));
    // Orientation 6 swaps the sides. The second file keeps them unswapped, so an orientation after
    // its first APP1 segment was not looked for.
    EXPECT_EQ(turned_width, height);
    EXPECT_EQ(turned_height, width);
}

TEST(JPEGLoader, DensityFromJFIF)
{
    LoadedImage dpcm(ReadFixture("dpcm28.jpg"));
    RyImageMetadata metadata = {};
    ASSERT_TRUE(dpcm.loader()->GetMetadata(metadata));
    EXPECT_EQ(metadata.flags, kRyImageMetadataHasDensity);
    // 28 dots per centimetre are 28 * 2.54 = 71.12 dots per inch, reported as the whole number 71.
    EXPECT_EQ(metadata.density, 71);
}

TEST(JPEGReadICCProfile, ReassemblesInSequenceOrder)
{
    std::vector<uint8_t> profile = ReadFixture("icc.bin");
    struct Row
    {
        const char *name;
        bool found;
    } rows[] = {{"icc_shuffled.jpg", true}, {"icc_missing.jpg", false}};
    for (const Row &row : rows)
    {
        // The segments as the file holds them.
        std::vector<uint8_t> file = ReadFixture(row.name);
        // These point into file, which must stay unchanged until the profile has been assembled.
        std::vector<const uint8_t *> segments;
        std::vector<uint32_t> lengths;
        // The walk starts after the two bytes of the start marker and ends at 0xDA, the start of
        // scan, since the coded data behind it is not divided into segments with lengths. The size
        // check covers the four bytes read for marker and length.
        for (size_t at = 2; at + 4 <= file.size() && file[at + 1] != 0xDA;)
        {
            // The length is big-endian and counts its own two bytes. A length of 100 therefore
            // means 98 bytes of payload from at + 4, and the next marker lies at at + 102.
            uint32_t length = uint32_t(file[at + 2]) << 8 | file[at + 3];
            if (file[at + 1] == 0xE2)
            {
                segments.push_back(file.data() + at + 4);
                lengths.push_back(length - 2);
            }
            at += 2 + length;
        }
        uint8_t *bytes = nullptr;
        uint32_t length = 0;
        // The segments are handed over in file order, so putting them in sequence is left to the
        // function. If one is missing it must report failure, not return a shorter profile.
        EXPECT_EQ(RyJPEGAssembleICCProfile(segments.data(), lengths.data(),
                                           uint32_t(segments.size()), bytes, length),
                  row.found)
            << row.name;
        if (row.found)
        {
            ASSERT_EQ(length, profile.size());
            EXPECT_EQ(std::memcmp(bytes, profile.data(), length), 0);
        }
        // bytes starts as null, so this is harmless when no profile was allocated.
        std::free(bytes);
        LoadedImage image(file);
        // An incomplete profile must not cost the picture: both files still have to decode.
        EXPECT_NE(image.Frame(), nullptr) << row.name;
    }
}

// Builds an EXIF block: a six-byte prefix, the eight-byte TIFF header, then a directory with one
// entry. The entry always starts at the same place, whatever directory and count claim, so a test
// can make the header lie about where the directory is or how long it is. Length pads the block
// with zeros or cuts it short.
std::vector<uint8_t> Exif(bool little, uint32_t directory, uint16_t count, uint16_t tag,
                          uint16_t value, size_t length)
{
    std::vector<uint8_t> data = {'E', 'x', 'i', 'f', 0, 0};
    auto put16 = [&](uint32_t v)
    {
        if (little)
            data.insert(data.end(), {uint8_t(v), uint8_t(v >> 8)});
        else
            data.insert(data.end(), {uint8_t(v >> 8), uint8_t(v)});
    };
    data.insert(data.end(), little ? "II" : "MM", (little ? "II" : "MM") + 2);
    put16(42);
    // The 32-bit offset is written as two halves, and their order has to follow the byte order
    // too: low half first for little-endian, high half first for big-endian.
    if (little)
    {
        put16(directory & 0xFFFF);
        put16(directory >> 16);
    }
    else
    {
        put16(directory >> 16);
        put16(directory & 0xFFFF);
    }
    data.resize(6 + 8);
    put16(count);
    put16(tag);
    put16(3);
    put16(0);
    put16(1);
    put16(value);
    data.resize(length, 0);
    return data;
}

// Nine entries of 12 bytes need 108 bytes, far more than the 40 given. The offset 0xFFFFFFF9 plus
// the 6-byte prefix and the 2-byte count comes to 1 in 32 bits, which would slip through a bounds
// check done in that width.
TEST(JPEGParseExifOrientation, BoundsAndByteOrders)
{
    struct Row
    {
        const char *name;
        std::vector<uint8_t> data;
        bool found;
        uint32_t orientation;
    } rows[] = {
        {"little-endian", Exif(true, 8, 1, 0x0112, 6, 64), true, 6},
        {"big-endian", Exif(false, 8, 1, 0x0112, 3, 64), true, 3},
        {"other tag", Exif(true, 8, 1, 0x0100, 6, 64), false, 0},
        {"no entries", Exif(true, 8, 0, 0x0112, 6, 64), false, 0},
        {"entries past the end", Exif(true, 8, 9, 0x0112, 6, 40), false, 0},
        {"offset that wraps in 32 bits", Exif(true, 0xFFFFFFF9, 1, 0x0112, 6, 64), false, 0},
        {"too short", Exif(true, 8, 1, 0x0112, 6, 64), false, 0},
    };
    // One byte less than the 14 that the prefix and the TIFF header take.
    rows[6].data.resize(13);
    for (const Row &row : rows)
    {
        uint32_t orientation = 0;
        EXPECT_EQ(RyJPEGParseExifOrientation(row.data.data(), row.data.size(), orientation),
                  row.found)
            << row.name;
        // Where nothing is found the value must still be the 0 it started with, so a failed parse
        // cannot leave half a result.
        EXPECT_EQ(orientation, row.orientation) << row.name;
    }
}

TEST(JPEGWriter, MatchesCjpegOnTheSamePixels)
{
    LoadedImage source(ReadFixture("png24.png"));
    const RyBitmap *bitmap = source.Frame();
    ASSERT_NE(bitmap, nullptr);
    for (uint32_t quality : {100u, 75u})
    {
        // The quality is a setting shared by the whole process, not an argument of the writer, so
        // it is reset after the loop to keep it from reaching later tests.
        RyInterfaceSetJPEGQuality(quality);
        std::vector<uint8_t> ours =
            WriteToMemory([&](RyIOHandle *stream, uint32_t &count)
                          { return RyBitmapWriteJPEG(bitmap, nullptr, stream, count); });
        std::string theirs_path = FixturePath("rose.ppm");
        // Both files go through djpeg and only the decoded pixels are compared, so their headers
        // may differ. Our file reaches the script as $0, the word bash takes after the -c text.
        // cmp is silent on equal input, and the word same is printed only if it succeeds.
        std::string report =
            RunTool("bash -c 'f=\"$0\"; cjpeg -quality " + std::to_string(quality) + " " +
                        theirs_path + " | djpeg -pnm | cmp - <(djpeg -pnm \"$f\") && echo same'",
                    ours);
        EXPECT_NE(report.find("same"), std::string::npos) << quality << report;
    }
    RyInterfaceSettingsReset();
}

TEST(JPEGWriter, DensityIsWrittenInDotsPerInch)
{
    BitmapPtr bitmap = MakeBitmap(8, 8);
    struct Row
    {
        double density;
        uint32_t flags;
    } rows[] = {{300, kRyImageMetadataHasDensity}, {0.5, 0}};
    // 300 survives writing and reading unchanged. 0.5 is too small to be written as a density, and
    // the file reads back with no density flag instead of a rounded value.
    for (const Row &row : rows)
    {
        RyImageMetadata metadata = {kRyImageMetadataHasDensity, row.density};
        std::vector<uint8_t> bytes =
            WriteToMemory([&](RyIOHandle *stream, uint32_t &count)
                          { return RyBitmapWriteJPEG(bitmap.get(), &metadata, stream, count); });
        LoadedImage image(bytes);
        RyImageMetadata read = {};
        ASSERT_TRUE(image.loader()->GetMetadata(read)) << row.density;
        EXPECT_EQ(read.flags, row.flags) << row.density;
        if (row.flags != 0)
        {
            EXPECT_EQ(read.density, row.density);
        }
    }
}

TEST(JPEGLoader, CutFilesFailOrDecodeWithinTheirBytes)
{
    for (const char *name : {"baseline.jpg", "progressive.jpg"})
    {
        std::vector<uint8_t> whole = ReadFixture(name);
        for (size_t i = 1; i <= 16; i++)
        {
            // Cuts at 1/17 to 16/17 of the file, so at least one byte is always missing. Each cut
            // is a separate copy: reading past its end leaves the buffer instead of finding the
            // rest of the picture.
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() * i / 17);
            LoadedImage image(cut);
            // A short cut may give no loader, and a longer one may give no frame or a partial one.
            // All are accepted, so the test asks only that decoding comes to an end within the
            // bytes it has.
            if (image.loader() != nullptr) (void)image.Frame();
        }
    }
}

} // namespace
