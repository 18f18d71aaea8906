// The canvas module's images over the engine's representations: the four pixel byte orders and
// an unknown one, pixels missing from the data, the pixels read back as they were given, a file
// by its absolute path and beside the default stack's file, and a path without a default stack.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_image.h"
#include "objects/object/handle.h"
#include "stack/core/stack.h"
#include "testing/caught_error.h"
#include "testing/temporary_folder.h"

namespace
{

using Image = RyOwned<RyCustomValue>;

// EXPECT is used here because the ASSERT macros return without a value and so only fit functions
// that return void. A failed creation is recorded and the test goes on with whatever the owner
// then holds.
RyOwned<RyData> Bytes(const std::vector<uint8_t> &bytes)
{
    RyOwned<RyData> data;
    EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
    return data;
}

// Copies the pixels into a vector before the owned data is released at the end of the function.
// When there is no data the answer is an empty vector, so the caller's comparison fails with a
// readable difference instead of reading through a null pointer.
std::vector<uint8_t> PixelsOf(RyCustomValueRef image)
{
    RyOwned<RyData> pixels;
    EXPECT_TRUE(RyCanvasImageGetPixels(image, pixels.out())) << TakeErrorMessage();
    if (pixels.get() == nullptr) return {};
    const uint8_t *bytes = RyDataGetBytePtr(pixels);
    return {bytes, bytes + RyDataGetLength(pixels)};
}

// One row of the format test: the number given as the format, and the pixel expected back as
// alpha, red, green and blue, the order in which the pixels are read whatever order they came in.
struct FormatCase
{
    uint32_t format;
    std::vector<uint8_t> argb;
};

class CanvasImageFormats : public testing::TestWithParam<FormatCase>
{
};

// The same four bytes FF 00 00 FF in each byte order.
TEST_P(CanvasImageFormats, FourBytesAreOnePixelInTheirOrder)
{
    Image image;
    ASSERT_TRUE(RyCanvasImageMakeWithPixelsInFormat(1, 1, Bytes({0xFF, 0, 0, 0xFF}),
                                                    GetParam().format, image.out()))
        << TakeErrorMessage();
    EXPECT_EQ(PixelsOf(image), GetParam().argb);
}

// FF 00 00 FF taken as alpha, red, green, blue, or as blue, green, red, alpha, is opaque blue,
// read back as FF 00 00 FF. Taken as red, green, blue, alpha, or as alpha, blue, green, red, it is
// opaque red, FF FF 00 00. Format 4 is the unknown one: the image is still made, and its pixel is
// fully transparent, four zero bytes.
INSTANTIATE_TEST_SUITE_P(Orders, CanvasImageFormats,
                         testing::Values(FormatCase{0, {0xFF, 0, 0, 0xFF}},
                                         FormatCase{1, {0xFF, 0xFF, 0, 0}},
                                         FormatCase{2, {0xFF, 0xFF, 0, 0}},
                                         FormatCase{3, {0xFF, 0, 0, 0xFF}},
                                         FormatCase{4, {0, 0, 0, 0}}));

TEST(CanvasImages, MissingPixelsAreBlackWithAlphaOneAndTheRestReadsBack)
{
    // Two of the four pixels. The second is half transparent, alpha 80 with colour 40 50 60, so
    // reading it back unchanged shows that the colour does not come back multiplied by its alpha.
    const std::vector<uint8_t> given = {0xFF, 0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60};
    Image image;
    ASSERT_TRUE(RyCanvasImageMakeWithPixels(2, 2, Bytes(given), image.out()));
    std::vector<uint8_t> expected = given;
    // A 2 × 2 image needs 16 bytes and 8 are given. The two pixels left over come back as 01 00 00
    // 00 each, which is not the fully transparent pixel that an unknown format gives.
    expected.insert(expected.end(), {1, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_EQ(PixelsOf(image), expected);
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(RyCanvasImageGetWidth(image, width) && RyCanvasImageGetHeight(image, height));
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(height, 2u);
    // No density was given with the pixels, and the image answers 72.
    double density = 0;
    ASSERT_TRUE(RyCanvasImageGetDensity(image, density));
    EXPECT_EQ(density, 72);
}

TEST(CanvasImages, PixelsPastTheSizeAreLeftOut)
{
    // Nine bytes for an image that needs four: a whole second pixel and one odd byte. Neither the
    // surplus nor a length that is no multiple of four makes the call fail.
    const std::vector<uint8_t> given = {0xFF, 0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 7};
    Image image;
    ASSERT_TRUE(RyCanvasImageMakeWithPixels(1, 1, Bytes(given), image.out()));
    EXPECT_EQ(PixelsOf(image), std::vector<uint8_t>(given.begin(), given.begin() + 4));
}

// The text goes through c_str, so it ends at the first zero byte; the file paths used here hold
// none.
RyOwned<RyString> Text(const std::string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text.c_str(), string.out()));
    return string;
}

TEST(CanvasImages, AFileIsFoundByItsAbsolutePathOrBesideTheDefaultStack)
{
    // A 2 × 1 BMP, 24 bits a pixel, one row of red then blue padded to 8 bytes.
    const std::vector<uint8_t> bmp = {
        'B', 'M', 62,   0,    0, 0, 0, 0, 0, 0, 54, 0, 0, 0, // file header
        40,  0,   0,    0,    2, 0, 0, 0, 1, 0, 0,  0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0, // info
        0,   0,   0,    0,    0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, // header
        0,   0,   0xFF, 0xFF, 0, 0, 0, 0};
    RyTemporaryFolder folder("ry_canvas_images");
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before an image is made from it.
    std::ofstream(folder.PathOf("two.bmp"), std::ios::binary)
        .write(reinterpret_cast<const char *>(bmp.data()), std::streamsize(bmp.size()));
    RyStack stack;
    // Only the folder of this name matters: main.stack itself is not written, and the relative
    // path "two.bmp" is looked up beside it.
    stack.SetFileName(Text(folder.PathOf("main.stack")));
    RyObjectHandle::AssignFromObject(RyDefaultStack, &stack);
    // A BMP stores each pixel as blue, green, red, so the file's 00 00 FF is red and its FF 00 00
    // is blue. With 24 bits there is no alpha in the file, and both pixels read back with alpha
    // FF.
    const std::vector<uint8_t> red_blue = {0xFF, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF};
    // The absolute path, then the bare file name; both must lead to the same pixels. The path is
    // added to the comparison's message to tell which one failed.
    for (const std::string &path : {folder.PathOf("two.bmp"), std::string("two.bmp")})
    {
        Image image;
        ASSERT_TRUE(RyCanvasImageMakeWithPath(Text(path), image.out())) << TakeErrorMessage();
        EXPECT_EQ(PixelsOf(image), red_blue) << path;
    }
    // The default stack is global while the stack is a local of this test, so the handle is
    // cleared before the stack goes. The test for a path without a default stack counts on finding
    // none.
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
}

TEST(CanvasImages, APathNeedsADefaultStack)
{
    RyOwned<RyString> text = Text("picture.png");
    Image image;
    // The path is relative, so it can be found only with the help of a default stack. The two
    // calls fail with different messages, which shows that each reports its own reason.
    EXPECT_FALSE(RyCanvasImageMakeWithPath(text, image.out()));
    EXPECT_EQ(TakeErrorMessage(), "no default stack");
    // Outside any running module there is no resource folder.
    EXPECT_FALSE(RyCanvasImageMakeWithResourceFile(text, image.out()));
    EXPECT_EQ(TakeErrorMessage(), "Unable to create image from reference.");
}

// Reads the density out of the image's metadata, where it is present only if the data recorded
// one. With no metadata or no such key r_known is false and the answer 0, which keeps "not
// recorded" apart from the 72 that the image itself then reports.
double DensityIn(RyCustomValueRef image, bool &r_known)
{
    RyOwned<RyArray> metadata;
    EXPECT_TRUE(RyCanvasImageGetMetadata(image, metadata.out())) << TakeErrorMessage();
    RyOwned<RyName> key(RyNAME("density"));
    RyValueRef value = nullptr;
    // The metadata is tested first, so a failed fetch above does not lead to a lookup in a null
    // array. The value is converted while the array it came from is still held.
    r_known = metadata.get() != nullptr && RyArrayFetchValue(metadata, false, key, value);
    return r_known ? RyNumberFetchAsReal(RyValueAs<RyNumber>(value)) : 0;
}

// Data in any format the representations read: a PNG that records 144 pixels an inch (made by
// ImageMagick) tells its density, and drawing data ("VND", then its width and height as
// little-endian floats, 4 and 2) has none and counts as 72.
TEST(CanvasImages, DataTellsItsSizeAndDensity)
{
    std::ifstream file(RY_SOURCE_DIR "/platform/linux/tests/data/three-by-two-at-144-dpi.png",
                       std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function. If the file cannot be opened the vector is empty, and the check
    // at the start of the loop reports it under the row's name.
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
    // After the opening four bytes, 00 00 80 40 is the little-endian float 0x40800000, which is 4,
    // and 00 00 00 40 is 0x40000000, which is 2.
    const std::vector<uint8_t> drawing = {'V', 'N', 'D', 0, 0, 0, 0x80, 0x40, 0, 0, 0, 0x40};
    struct Row
    {
        const char *name;
        // A reference to one of the two vectors above, which outlive the rows.
        const std::vector<uint8_t> &bytes;
        uint32_t width, height;
        bool knows_density;
        double density;
    } rows[] = {
        {"png", png, 3, 2, true, 144},
        {"drawing", drawing, 4, 2, false, 72},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(row.bytes.empty());
        Image image;
        ASSERT_TRUE(RyCanvasImageMakeWithData(Bytes(row.bytes), image.out())) << TakeErrorMessage();
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(RyCanvasImageGetWidth(image, width) && RyCanvasImageGetHeight(image, height))
            << TakeErrorMessage();
        EXPECT_EQ(width, row.width);
        EXPECT_EQ(height, row.height);
        bool known = false;
        double recorded = DensityIn(image, known);
        EXPECT_EQ(known, row.knows_density);
        // What the metadata records and what the image answers are checked apart. For the drawing
        // the metadata gives 0 with known false, while the density asked of the image below is 72;
        // for the PNG both are 144.
        EXPECT_EQ(recorded, known ? row.density : 0);
        double density = 0;
        ASSERT_TRUE(RyCanvasImageGetDensity(image, density));
        EXPECT_EQ(density, row.density);
    }
}

} // namespace
