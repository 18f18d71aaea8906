// The image's properties as scripts read and set them, one table of the edge cases: the hot
// spot held within the picture, the frame count of a still picture, angles brought into a
// turn, the stored compression by name, the content's size, the centre rectangle, and a file
// name that finds nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_cache.h"
#include "foundation/collections/array.h"
#include "objects/engine/predefined_names.h"
#include "objects/tests/stream_bytes.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "testing/test_text.h"

namespace
{

// A 2 × 3 picture of one opaque colour, as python3's zlib and struct wrote it.
const char kPngHex[] = "89504e470d0a1a0a0000000d4948445200000002000000030806000000b9eade81"
                       "0000001149444154789c63304e9bf91f8419301800a9d70d27dfdaeccc00000000"
                       "49454e44ae426082";

// Drives an image through the same property calls a script makes, with plain text going in and
// coming out. A test thus checks how a property parses its text and prints its value as well as
// what it stores.
class ImagePropertiesTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // Both steps run before each test, and a failed name set-up ends SetUp at once. TearDown
        // undoes the names alone.
        RyImageRepCacheInitialize();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
    }
    void TearDown() override { RyPredefinedNamesFinalize(); }

    // Passes the text as a general value, so the property itself has to turn it into a number,
    // rectangle or enumeration. The result is only what SetProperty returns: an error left in the
    // context is not looked at here, and the context is gone on return.
    static bool Set(RyImage &image, uint32_t property, const char *text)
    {
        RyExecContext context(&image);
        RyOwned<RyString> string;
        // The string's owner lives to the end of the function, so the reference put into the value
        // stays good for the whole call.
        EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(string.get());
        value.type = kRyExecValueTypeValueRef;
        return image.SetProperty(context, 0, property, nullptr, false, value);
    }
    // Reads in two steps: the property gives a value of its own type, then the context converts
    // that to a string. A failure comes back as a bracketed word, so it cannot pass for a property
    // that is truly empty and it shows in the failed comparison.
    static std::string Get(RyImage &image, uint32_t property)
    {
        RyExecContext context(&image);
        RyExecValue read = RyExecValueEmpty();
        if (!image.GetProperty(context, 0, property, nullptr, false, read)) return "(failed)";
        RyExecValue text = RyExecValueEmpty();
        context.ConvertExecValue(read.type, read, kRyExecValueTypeStringRef, text);
        // Released before the error check, so the early return below leaves nothing of the first
        // read behind.
        RyExecValueRelease(read);
        if (context.HasError()) return "(no text)";
        std::string result = Utf8(RyValueAs<RyString>(text.value));
        RyExecValueRelease(text);
        return result;
    }
};

// Each row gets a fresh image, is set if it has a text to set, and is then read once. Rows cannot
// affect each other and may stand in any order.
TEST_F(ImagePropertiesTest, EdgeCasesOfTheImageTable)
{
    struct Row
    {
        const char *name;
        bool with_picture;
        uint32_t property;
        const char *set; // null: read only
        // Kept apart from the property set, so that a row can look at a value through another
        // property: setting yhot to 3 and reading the hot spot gives "1,3", which also shows that
        // the x part was still 1.
        uint32_t read_property;
        const char *read;
    };
    // Angles are reduced to 0 to 359: -90 + 360 is 270, and 725 - 2 × 360 is 5. The hot spot
    // counts from 1, so on the picture of 2 × 3 an xhot of 0 becomes 1 and one of 9 becomes 2. For
    // the centre rectangle "-3,-2,4,5" the size is taken before the corner is moved: 4 - -3 and 5
    // - -2 are both 7, hence "0,0,7,7" and not "0,0,4,5".
    const Row rows[] = {
        {"xhot 0 is 1", true, kRyPropertyXHot, "0", kRyPropertyXHot, "1"},
        {"xhot beyond the width is the width", true, kRyPropertyXHot, "9", kRyPropertyXHot, "2"},
        {"hotspot 0,0 is 1,1", true, kRyPropertyHotSpot, "0,0", kRyPropertyHotSpot, "1,1"},
        {"yhot within the height", true, kRyPropertyYHot, "3", kRyPropertyHotSpot, "1,3"},
        {"a still picture has no frame count", true, 0, nullptr, kRyPropertyFrameCount, "0"},
        {"a still picture is on frame 1", true, 0, nullptr, kRyPropertyCurrentFrame, "1"},
        {"angle -90", false, kRyPropertyAngle, "-90", kRyPropertyAngle, "270"},
        {"angle 360", false, kRyPropertyAngle, "360", kRyPropertyAngle, "0"},
        {"angle 725", false, kRyPropertyAngle, "725", kRyPropertyAngle, "5"},
        {"PNG data", true, 0, nullptr, kRyPropertyPaintCompression, "png"},
        {"an empty image", false, 0, nullptr, kRyPropertyPaintCompression, "rle"},
        {"formattedwidth", true, 0, nullptr, kRyPropertyFormattedWidth, "2"},
        {"formattedheight, empty", false, 0, nullptr, kRyPropertyFormattedHeight, "0"},
        {"resizequality", false, kRyPropertyResizeQuality, "best", kRyPropertyResizeQuality,
         "best"},
        // Edges: left and top below 1 become 0, the width and height of 7 are kept.
        {"centerrect below 1", false, kRyPropertyCenterRectangle, "-3,-2,4,5",
         kRyPropertyCenterRectangle, "0,0,7,7"},
        {"centerrect", false, kRyPropertyCenterRectangle, "1,2,5,7", kRyPropertyCenterRectangle,
         "1,2,5,7"},
        {"centerrect empty", false, kRyPropertyCenterRectangle, "", kRyPropertyCenterRectangle, ""},
        {"repeatcount", true, kRyPropertyRepeatCount, "2", kRyPropertyRepeatCount, "2"},
    };
    const std::string png = BytesOfHex(kPngHex);
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyImage image;
        if (row.with_picture)
        {
            ASSERT_TRUE(image.SetRepFromEncodedData(png.data(), uint32_t(png.size())));
            // Gives the rectangle the picture's own size, so nothing is scaled when the formatted
            // width and the hot spot are read.
            image.SetRect({0, 0, 2, 3});
        }
        if (row.set != nullptr)
        {
            // Success is expected for out-of-range numbers too: they are brought into range, not
            // refused.
            EXPECT_TRUE(Set(image, row.property, row.set));
        }
        EXPECT_EQ(Get(image, row.read_property), row.read);
    }
}

// A missing file is not a script error. The set succeeds, the name and the reference flag stay,
// and the failure is told only through the result variable.
TEST_F(ImagePropertiesTest, AFileNameThatFindsNothingIsKeptWithAResult)
{
    RyImage image;
    EXPECT_TRUE(Set(image, kRyPropertyFileName, "/no/such/picture.png"));
    EXPECT_EQ(Get(image, kRyPropertyFileName), "/no/such/picture.png");
    EXPECT_NE(image.GetFlags() & kRyImageFlagFileReferenced, 0u);
    // The result is a global that the next line dereferences, so a null one has to end the test
    // here.
    ASSERT_NE(RyTheResult, nullptr);
    EXPECT_EQ(Utf8(RyValueAs<RyString>(RyTheResult->GetValueRef())), "could not open image");
    // The name is kept but no picture came of it, so the content has no width.
    EXPECT_EQ(Get(image, kRyPropertyFormattedWidth), "0");
    // An empty name empties the image and is no longer a reference.
    EXPECT_TRUE(Set(image, kRyPropertyFileName, ""));
    EXPECT_EQ(Get(image, kRyPropertyFileName), "");
    // The flag has to go along with the name; otherwise an image without content would still count
    // as one that refers to a file.
    EXPECT_EQ(image.GetFlags() & kRyImageFlagFileReferenced, 0u);
}

} // namespace

// A 2 × 1 picture: opaque red, then opaque (0, 128, 255), as python3's zlib and struct wrote it.
const char kTwoPixelPngHex[] =
    "89504e470d0a1a0a0000000d4948445200000002000000010806000000f4227f8a0000001149444154789c63f8"
    "cfc0f09fa1e1ff7f001179047d1904d2d20000000049454e44ae426082";
// One pixel with a pHYs chunk of 5669 pixels a metre: 144 pixels an inch.
const char kDensityPngHex[] =
    "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000970485973000016250"
    "000162501495224f00000000d49444154789c63e01291fb0f0001a4013c938b0eb70000000049454e44ae426082";
// A 2 × 1 BMP of 24-bit pixels, blue then white, written field by field: file header, info
// header, one row of 6 bytes padded to 8.
const char kBmpHex[] = "424d3e00000000000000360000002800000002000000010000000100180000000000"
                       "08000000130b0000130b00000000000000000000ff0000ffffff0000";

// Adds the binary side to the text helpers it inherits: bytes go in and come out as data, so zero
// bytes and values that are not text survive the trip.
class ImageDataTest : public ImagePropertiesTest
{
  protected:
    // The caller owns the name returned. Used as a temporary argument, it lives until the end of
    // the full expression, which covers the call it is passed to.
    static RyOwned<RyName> NameOf(const char *text)
    {
        RyOwned<RyName> name;
        EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name.out()));
        return name;
    }
    // Expects the set to succeed without an error in the context, even where the image is meant to
    // stay unchanged. A test of a refused set therefore has to make the call itself, as the one
    // for a busy representation does. It returns void because ASSERT_TRUE can only leave a
    // function that does.
    static void SetData(RyImage &image, uint32_t property, const std::string &bytes)
    {
        RyExecContext context(&image);
        RyOwned<RyData> data;
        ASSERT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(data.get());
        value.type = kRyExecValueTypeDataRef;
        EXPECT_TRUE(image.SetProperty(context, 0, property, nullptr, false, value));
        EXPECT_FALSE(context.HasError());
    }
    // The counterpart of Get for bytes, with the same bracketed words for failure. A test that
    // expects an empty string thus tells "no bytes" from "could not be read".
    static std::string GetData(RyImage &image, uint32_t property)
    {
        RyExecContext context(&image);
        RyExecValue read = RyExecValueEmpty();
        if (!image.GetProperty(context, 0, property, nullptr, false, read)) return "(failed)";
        RyExecValue data = RyExecValueEmpty();
        context.ConvertExecValue(read.type, read, kRyExecValueTypeDataRef, data);
        RyExecValueRelease(read);
        if (context.HasError()) return "(no data)";
        RyDataRef bytes = RyValueAs<RyData>(data.value);
        // Built from pointer and length, since the bytes may hold zeros, and copied out before the
        // value that owns them is released.
        std::string result(reinterpret_cast<const char *>(RyDataGetBytePtr(bytes)),
                           RyDataGetLength(bytes));
        RyExecValueRelease(data);
        return result;
    }
    // The corner at (10, 10) is away from the origin, so a setter that moved the image or put its
    // rectangle back to zero would be noticed.
    static void ShowTwoPixels(RyImage &image)
    {
        const std::string png = BytesOfHex(kTwoPixelPngHex);
        ASSERT_TRUE(image.SetRepFromEncodedData(png.data(), uint32_t(png.size())));
        image.SetRect({10, 10, 2, 1});
    }
};

// Sets one data property and reads the same or another one back, which shows how the three views
// share one set of pixels. With a single row, all the bytes given belong to that row.
TEST_F(ImageDataTest, PixelAlphaAndMaskBytesOfATwoPixelImage)
{
    struct Row
    {
        const char *name;
        uint32_t property; // 0: nothing set
        const char *set_hex;
        uint32_t read_property;
        const char *read_hex;
    };
    // The first byte of each pixel in imagedata is passed over when setting: "00112233" reads back
    // as "ff112233". A mask knows only 0 and 255, so 7 becomes ff, and that is also the alpha it
    // leaves. Alphadata keeps 7 as it is, and only its reading as a mask turns it into ff. Three
    // alpha bytes on a row of two pixels lose the last; one byte leaves the second pixel at ff.
    const Row rows[] = {
        {"imagedata is alpha, red, green, blue", 0, "", kRyPropertyImageData, "ffff0000ff0080ff"},
        {"alphadata of opaque pixels", 0, "", kRyPropertyAlphaData, "ffff"},
        {"maskdata of opaque pixels", 0, "", kRyPropertyMaskData, "ffff"},
        // One row of 4 bytes: the first pixel's colour only, its alpha kept.
        {"4 bytes of imagedata", kRyPropertyImageData, "00010203", kRyPropertyImageData,
         "ff010203ff0080ff"},
        {"8 bytes of imagedata keep alpha", kRyPropertyImageData, "0011223300445566",
         kRyPropertyImageData, "ff112233ff445566"},
        {"maskdata 0, 7", kRyPropertyMaskData, "0007", kRyPropertyMaskData, "00ff"},
        {"maskdata 0, 7 as alpha", kRyPropertyMaskData, "0007", kRyPropertyAlphaData, "00ff"},
        {"alphadata 0, 7", kRyPropertyAlphaData, "0007", kRyPropertyAlphaData, "0007"},
        {"alphadata 0, 7 as mask", kRyPropertyAlphaData, "0007", kRyPropertyMaskData, "00ff"},
        // Bytes beyond the rows are not read; a short row sets what it covers.
        {"alphadata longer than the pixels", kRyPropertyAlphaData, "112233", kRyPropertyAlphaData,
         "1122"},
        {"alphadata of one byte", kRyPropertyAlphaData, "40", kRyPropertyAlphaData, "40ff"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyImage image;
        ShowTwoPixels(image);
        // Rows with property 0 read the picture as it was decoded, which gives the starting values
        // the other rows build on.
        if (row.property != 0) SetData(image, row.property, BytesOfHex(row.set_hex));
        EXPECT_EQ(HexOf(GetData(image, row.read_property)), row.read_hex);
        // Setting pixels never moves or resizes the image.
        EXPECT_EQ(image.GetRect().width, 2);
        EXPECT_EQ(image.GetRect().x, 10);
    }
}

// The bytes each data property reads, from pixels written here: opaque ones at their own size,
// mirrored by a flip, and with one translucent pixel (each read its own way).
TEST_F(ImageDataTest, DataOfALargerPictureIsItsPixelsInEveryWayOfShowingIt)
{
    // The width of 37 is no multiple of 4, so the expected bytes match only if the alpha and mask
    // rows follow each other without padding: 37 × 5 is 185 bytes each, and 740 for the image
    // data.
    constexpr uint32_t kW = 37, kH = 5;
    struct Row
    {
        const char *name;
        bool flipped;
        bool translucent;
    };
    const Row rows[] = {
        {"opaque", false, false}, {"flipped", true, false}, {"translucent", false, true}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // No term reaches 256 at this size (36 × 7 is 252), so red alone tells the columns apart
        // and green the rows. The one translucent pixel, at (3, 2), is 0x80156406 and has to read
        // back as 80 15 64 06: its colours are neither darkened by the alpha nor rounded on the
        // way.
        auto pixel = [&](uint32_t x, uint32_t y)
        {
            uint32_t alpha = row.translucent && x == 3 && y == 2 ? 0x80u : 0xFFu;
            return alpha << 24 | (x * 7 % 256) << 16 | (y * 50 % 256) << 8 | (x * y % 256);
        };
        std::vector<uint32_t> words(size_t{kW} * kH);
        std::string image_data, alpha_data, mask_data;
        for (uint32_t y = 0; y < kH; y++)
            for (uint32_t x = 0; x < kW; x++)
            {
                // The representation gets the pixels unflipped; only the expected bytes are
                // mirrored. When flipped, column 0 is expected to show source column 36.
                words[size_t{y} * kW + x] = pixel(x, y);
                uint32_t shown = pixel(row.flipped ? kW - 1 - x : x, y);
                // Shifting from the top byte down gives alpha, red, green, blue whatever the byte
                // order of the machine.
                for (int shift : {24, 16, 8, 0})
                    image_data.push_back(char(shown >> shift));
                alpha_data.push_back(char(shown >> 24));
                // The shift binds tighter than the comparison, so this tests the alpha byte. An
                // alpha of 0x80 counts as fully inside the mask.
                mask_data.push_back(char(shown >> 24 != 0 ? 255 : 0));
            }
        RyOwned<RyData> data;
        ASSERT_TRUE(RyDataCreateWithBytes(words.data(), uint32_t(words.size() * 4), data.out()));
        RyImageRep *rep = nullptr;
        ASSERT_TRUE(RyImageRepCreateWithPixels(data, kW, kH, 0, false, rep));
        RyImage image;
        image.SetRep(rep);
        // Drops the test's own reference; the image keeps the representation alive from here on.
        rep->Release();
        image.SetRect({0, 0, kW, kH});
        if (row.flipped) image.Flip(true);
        EXPECT_EQ(HexOf(GetData(image, kRyPropertyImageData)), HexOf(image_data));
        EXPECT_EQ(HexOf(GetData(image, kRyPropertyAlphaData)), HexOf(alpha_data));
        EXPECT_EQ(HexOf(GetData(image, kRyPropertyMaskData)), HexOf(mask_data));
    }
}

// Reading and setting start from different pixels. An image without content reads as zeros, alpha
// included, but the first set works on opaque black, so pixels it does not cover come out as
// ff000000.
TEST_F(ImageDataTest, AnEmptyImageIsOpaqueBlackToImagedata)
{
    RyImage image;
    image.SetRect({0, 0, 2, 2});
    // 2 × 2 pixels of 4 bytes are 16 bytes, or 32 hex digits.
    EXPECT_EQ(HexOf(GetData(image, kRyPropertyImageData)), std::string(32, '0'));
    EXPECT_EQ(HexOf(GetData(image, kRyPropertyAlphaData)), "00000000");
    // Without content the pixels start opaque black: rows of 4 bytes set the first column.
    SetData(image, kRyPropertyImageData,
            BytesOfHex("00102030"
                       "00405060"));
    // The 8 bytes over 2 rows make 4 bytes a row, which is one pixel: column 0 takes the new
    // colours and column 1 stays black. The leading 00 of each pixel is not taken as its alpha.
    EXPECT_EQ(HexOf(GetData(image, kRyPropertyImageData)), "ff102030ff000000ff405060ff000000");
}

// With a height of 0 there is no row for the 8 bytes to be shared among. The set still reports
// success, but it must not create a representation, and reading gives no bytes.
TEST_F(ImageDataTest, AnImageWithoutRowsIsLeftUnchanged)
{
    for (uint32_t property : {kRyPropertyImageData, kRyPropertyAlphaData, kRyPropertyMaskData})
    {
        SCOPED_TRACE(property);
        RyImage image;
        image.SetRect({0, 0, 5, 0});
        SetData(image, property, BytesOfHex("0102030405060708"));
        EXPECT_EQ(image.GetRep(), nullptr);
        EXPECT_EQ(GetData(image, property), "");
    }
}

// One image goes through four kinds of text in turn, each step starting from what the last one
// left, so the order of the steps matters.
TEST_F(ImageDataTest, TextKeepsEncodedBytesAndReencodesOthers)
{
    const std::string png = BytesOfHex(kTwoPixelPngHex);
    RyImage image;
    // Differs from the picture's 2 × 1 in both directions, so that taking over the content's size
    // shows in the rectangle.
    image.SetRect({0, 0, 9, 9});
    SetData(image, kRyPropertyText, png);
    EXPECT_EQ(GetData(image, kRyPropertyText), png);
    // The size property counts the stored encoded bytes, not the pixels.
    EXPECT_EQ(Get(image, kRyPropertySize), std::to_string(png.size()));
    EXPECT_EQ(Get(image, kRyPropertyPaintCompression), "png");
    // The rectangle took the content's size about its centre: (9 - 2) / 2 and (9 - 1) / 2.
    EXPECT_EQ(image.GetRect().x, 3);
    EXPECT_EQ(image.GetRect().height, 1);

    // A BMP is decoded and stored in the paint compression: its bytes are not kept.
    SetData(image, kRyPropertyText, BytesOfHex(kBmpHex));
    EXPECT_NE(GetData(image, kRyPropertyText), BytesOfHex(kBmpHex));
    // The stored bytes are only known to differ from the BMP's, so the picture is checked by its
    // pixels: opaque blue, then opaque white.
    EXPECT_EQ(HexOf(GetData(image, kRyPropertyImageData)), "ff0000ffffffffff");

    // Bytes that do not decode change nothing.
    std::string before = GetData(image, kRyPropertyText);
    // SetData also checks that no error is raised, so undecodable text is passed over without a
    // word to the script.
    SetData(image, kRyPropertyText, "not a picture");
    EXPECT_EQ(GetData(image, kRyPropertyText), before);

    // Empty text empties the image.
    SetData(image, kRyPropertyText, "");
    EXPECT_EQ(image.GetRep(), nullptr);
    // The flag bits that describe the content have to be cleared together with the representation,
    // or they would speak of a picture that is gone.
    EXPECT_EQ(image.GetFlags() & kRyImageFlagContentMask, 0u);
    EXPECT_EQ(Get(image, kRyPropertySize), "0");
}

// For an image that refers to a file, empty text must not do what it does to one holding its own
// content: the name stays, and the reference with it.
TEST_F(ImageDataTest, AFileReferencedImageHasNoTextAndKeepsItsName)
{
    RyImage image;
    EXPECT_TRUE(Set(image, kRyPropertyFileName, "/no/such/picture.png"));
    EXPECT_EQ(GetData(image, kRyPropertyText), "");
    SetData(image, kRyPropertyText, "");
    EXPECT_EQ(Get(image, kRyPropertyFileName), "/no/such/picture.png");
}

// The density is stored in pixels a metre and read in pixels an inch: 5669 × 0.0254 is 143.99,
// given as 144.
TEST_F(ImageDataTest, MetadataKnowsTheDensityByItsExactKey)
{
    const std::string png = BytesOfHex(kDensityPngHex);
    RyImage image;
    ASSERT_TRUE(image.SetRepFromEncodedData(png.data(), uint32_t(png.size())));
    // Reads one element by its key. A key that is not there is no failure: the read succeeds and
    // its text is empty, so the tests below compare with "".
    auto keyed = [&image](const char *key)
    {
        RyExecContext context(&image);
        RyOwned<RyName> name = NameOf(key);
        RyExecValue read = RyExecValueEmpty();
        EXPECT_TRUE(image.GetProperty(context, 0, kRyPropertyMetadata, name, false, read));
        RyExecValue text = RyExecValueEmpty();
        context.ConvertExecValue(read.type, read, kRyExecValueTypeStringRef, text);
        RyExecValueRelease(read);
        std::string result = Utf8(RyValueAs<RyString>(text.value));
        RyExecValueRelease(text);
        return result;
    };
    EXPECT_EQ(keyed("density"), "144");
    // Keys are matched with their case, so the capital makes this another key.
    EXPECT_EQ(keyed("Density"), "");
    // The picture does have a width, but it is not part of the metadata.
    EXPECT_EQ(keyed("width"), "");
    RyImage empty;
    RyExecContext context(&empty);
    RyExecValue whole = RyExecValueEmpty();
    ASSERT_TRUE(empty.GetProperty(context, 0, kRyPropertyMetadata, nullptr, false, whole));
    // Without a key the whole array is returned. For an image with no content it is an empty
    // array, not an empty value, so a script can go through it all the same.
    ASSERT_EQ(whole.type, kRyExecValueTypeArrayRef);
    EXPECT_TRUE(RyArrayIsEmpty(RyValueAs<RyArray>(whole.value)));
    RyExecValueRelease(whole);
}

// Comparing the whole flag word, and not just the one bit, shows that a setter leaves the other
// flags alone and that setting false puts back exactly what was there.
TEST_F(ImageDataTest, FlagsReadBackAndSetTheirBits)
{
    struct Row
    {
        uint32_t property;
        uint32_t flag;
    };
    const Row rows[] = {{kRyPropertyDontDither, kRyImageFlagDontDither},
                        {kRyPropertyAlwaysBuffer, kRyImageFlagAlwaysBuffer},
                        {kRyPropertyPalindromeFrames, kRyImageFlagPalindromeFrames},
                        {kRyPropertyConstantMask, kRyImageFlagConstantMask}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.property);
        RyImage image;
        uint32_t before = image.GetFlags();
        EXPECT_EQ(Get(image, row.property), "false");
        EXPECT_TRUE(Set(image, row.property, "true"));
        EXPECT_EQ(Get(image, row.property), "true");
        EXPECT_EQ(image.GetFlags(), before | row.flag);
        EXPECT_TRUE(Set(image, row.property, "false"));
        EXPECT_EQ(image.GetFlags(), before);
    }
    RyImage image;
    EXPECT_EQ(Get(image, kRyPropertyImagePixmapId), "");
    // The set is accepted and has no effect: the id reads back empty, not as 12.
    EXPECT_TRUE(Set(image, kRyPropertyMaskPixmapId, "12"));
    EXPECT_EQ(Get(image, kRyPropertyMaskPixmapId), "");
}

// A representation that is recording a change: every pixel-replacing setter must refuse.
class BusyRep : public RyImageRep
{
  public:
    uint32_t GetType() override { return kRyImageRepTypeEditable; }
    uint32_t GetCompression() override { return kRyImageCompressionNone; }
    uint32_t GetFrameCount() override { return 1; }
    bool GetFrameDuration(uint32_t, uint32_t &) override { return false; }
    // The locks fail, so a setter that went past the busy check would find no pixels to work on.
    bool LockBitmapFrame(uint32_t, float, RyBitmap *&) override { return false; }
    void UnlockBitmapFrame(uint32_t, RyBitmap *) override {}
    bool LockGImageFrame(uint32_t, float, RyGImageFrame &) override { return false; }
    void UnlockGImageFrame(uint32_t, RyGImageFrame &) override {}
    bool GetGeometry(uint32_t &, uint32_t &) override { return false; }
    bool GetMetadata(RyImageMetadata &) override { return false; }
    // The answer the setters have to respect. The image must keep this representation and its
    // flags until the change is over.
    bool IsBusy() override { return true; }
};

// Each row calls SetProperty directly, because SetData would count the expected error as a
// failure.
TEST_F(ImageDataTest, PixelSettersRaise895WhileTheRepresentationIsBusy)
{
    // The strings are used as they stand and not decoded from hex: "07" is two bytes here and
    // "00010203" is eight. The values do not matter, as the refusal has to come before they are
    // used. Even empty text, which would otherwise empty the image, is refused.
    const struct
    {
        uint32_t property;
        const char *bytes;
    } rows[] = {{kRyPropertyText, ""},
                {kRyPropertyImageData, "00010203"},
                {kRyPropertyAlphaData, "07"},
                {kRyPropertyMaskData, "07"},
                {kRyPropertyFileName, "/no/such/picture.png"}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.property);
        RyImage image;
        image.SetRect({0, 0, 1, 1});
        auto *busy = new BusyRep;
        image.SetRep(busy->Retain());
        busy->Release();
        ASSERT_NE(RyExecErrors, nullptr);
        // The error list is shared by all rows, so it is emptied first; otherwise the text checked
        // below could begin with an error of the row before.
        RyExecErrors->Clear();
        RyExecContext context(&image);
        // Both owners are declared outside the branches, so whichever one is filled still holds
        // its value when the property is set.
        RyOwned<RyString> text;
        RyOwned<RyData> data;
        RyExecValue value = RyExecValueEmpty();
        if (row.property == kRyPropertyFileName)
        {
            ASSERT_TRUE(RyStringCreateWithCString(row.bytes, text.out()));
            value.value = RyValueOf(text.get());
            value.type = kRyExecValueTypeValueRef;
        }
        else
        {
            ASSERT_TRUE(RyDataCreateWithBytes(row.bytes, uint32_t(strlen(row.bytes)), data.out()));
            value.value = RyValueOf(data.get());
            value.type = kRyExecValueTypeDataRef;
        }
        (void)image.SetProperty(context, 0, row.property, nullptr, false, value);
        EXPECT_TRUE(context.HasError());
        RyOwned<RyString> errors;
        ASSERT_TRUE(RyExecErrors->CopyText(errors.out()));
        // The error text starts with the number and a comma, and the first four characters are
        // just that for a number of three digits.
        EXPECT_EQ(Utf8(errors).substr(0, 4), std::to_string(kRyExecErrorImageBusy) + ",");
        EXPECT_EQ(image.GetRep(), busy);
        // Matters for the file name row: the refusal has to come before the image is marked as
        // referring to a file.
        EXPECT_EQ(image.GetFlags() & kRyImageFlagFileReferenced, 0u);
    }
}

// The loop finds a name that has gone missing and the count finds one that was added. Only both
// together pin the set, so a change to the image's properties needs a change to this list. The
// order of the names plays no part.
TEST_F(ImageDataTest, ThePropertiesOfAnImageAreItsFiftySixNames)
{
    const char *const names[] = {"altId",
                                 "angle",
                                 "alwaysBuffer",
                                 "backColor",
                                 "backPattern",
                                 "behavior",
                                 "blendLevel",
                                 "borderColor",
                                 "borderPattern",
                                 "borderWidth",
                                 "bottomColor",
                                 "bottomPattern",
                                 "cantSelect",
                                 "centerRect",
                                 "colorOverlay",
                                 "constantMask",
                                 "currentFrame",
                                 "disabled",
                                 "dontDither",
                                 "dropShadow",
                                 "fileName",
                                 "focusColor",
                                 "focusPattern",
                                 "foreColor",
                                 "forePattern",
                                 "hiliteColor",
                                 "hilitePattern",
                                 "hotSpot",
                                 "id",
                                 "ink",
                                 "innerGlow",
                                 "innerShadow",
                                 "layer",
                                 "layerMode",
                                 "lockLoc",
                                 "name",
                                 "outerGlow",
                                 "opaque",
                                 "palindromeFrames",
                                 "rect",
                                 "repeatCount",
                                 "resizeQuality",
                                 "shadowColor",
                                 "shadowPattern",
                                 "shadowOffset",
                                 "showBorder",
                                 "showFocusBorder",
                                 "text",
                                 "threeD",
                                 "topColor",
                                 "topPattern",
                                 "traversalOn",
                                 "toolTip",
                                 "visible",
                                 "xHot",
                                 "yHot"};
    RyImage image;
    // With a picture shown, the text element has real bytes to be compared at the end.
    ShowTwoPixels(image);
    RyExecContext context(&image);
    RyOwned<RyArray> array;
    ASSERT_TRUE(image.GetPropertiesArray(context, 0, false, array.out()));
    for (const char *name : names)
    {
        SCOPED_TRACE(name);
        RyValueRef value = nullptr;
        EXPECT_TRUE(RyArrayFetchValue(array, false, NameOf(name), value));
    }
    EXPECT_EQ(RyArrayGetCount(array), std::size(names));
    // The text element is the stored bytes.
    RyValueRef text = nullptr;
    ASSERT_TRUE(RyArrayFetchValue(array, false, NameOf("text"), text));
    RyExecValue held = RyExecValueEmpty(), data = RyExecValueEmpty();
    held.value = RyValueRetain(text);
    held.type = kRyExecValueTypeValueRef;
    context.ConvertExecValue(held.type, held, kRyExecValueTypeDataRef, data);
    // Compares the length alone: as many bytes as the PNG the image was given, which text
    // re-encoded from the pixels need not have.
    EXPECT_EQ(RyDataGetLength(RyValueAs<RyData>(data.value)), BytesOfHex(kTwoPixelPngHex).size());
    RyExecValueRelease(data);
}
