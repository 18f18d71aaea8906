// The image's properties as scripts read and set them, one table of the edge cases: the hot
// spot held within the picture, the frame count of a still picture, angles brought into a
// turn, the stored compression by name, the content's size, the centre rectangle, and a file
// name that finds nothing.
#include <gtest/gtest.h>

#include <string>

#include "controls/image/image.h"
#include "controls/image/image_rep_cache.h"
#include "objects/engine/predefined_names.h"
#include "objects/tests/stream_bytes.h"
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

class ImagePropertiesTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RyImageRepCacheInitialize();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
    }
    void TearDown() override { RyPredefinedNamesFinalize(); }

    static bool Set(RyImage &image, uint32_t property, const char *text)
    {
        RyExecContext context(&image);
        RyOwned<RyString> string;
        EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(string.get());
        value.type = kRyExecValueTypeValueRef;
        return image.SetProperty(context, 0, property, nullptr, false, value);
    }
    static std::string Get(RyImage &image, uint32_t property)
    {
        RyExecContext context(&image);
        RyExecValue read = RyExecValueEmpty();
        if (!image.GetProperty(context, 0, property, nullptr, false, read)) return "(failed)";
        RyExecValue text = RyExecValueEmpty();
        context.ConvertExecValue(read.type, read, kRyExecValueTypeStringRef, text);
        RyExecValueRelease(read);
        if (context.HasError()) return "(no text)";
        std::string result = Utf8(RyValueAs<RyString>(text.value));
        RyExecValueRelease(text);
        return result;
    }
};

TEST_F(ImagePropertiesTest, EdgeCasesOfTheImageTable)
{
    struct Row
    {
        const char *name;
        bool with_picture;
        uint32_t property;
        const char *set; // null: read only
        uint32_t read_property;
        const char *read;
    };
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
            image.SetRect({0, 0, 2, 3});
        }
        if (row.set != nullptr)
        {
            EXPECT_TRUE(Set(image, row.property, row.set));
        }
        EXPECT_EQ(Get(image, row.read_property), row.read);
    }
}

TEST_F(ImagePropertiesTest, AFileNameThatFindsNothingIsKeptWithAResult)
{
    RyImage image;
    EXPECT_TRUE(Set(image, kRyPropertyFileName, "/no/such/picture.png"));
    EXPECT_EQ(Get(image, kRyPropertyFileName), "/no/such/picture.png");
    EXPECT_NE(image.GetFlags() & kRyImageFlagFileReferenced, 0u);
    ASSERT_NE(RyTheResult, nullptr);
    EXPECT_EQ(Utf8(RyValueAs<RyString>(RyTheResult->GetValueRef())), "could not open image");
    EXPECT_EQ(Get(image, kRyPropertyFormattedWidth), "0");
    // An empty name empties the image and is no longer a reference.
    EXPECT_TRUE(Set(image, kRyPropertyFileName, ""));
    EXPECT_EQ(Get(image, kRyPropertyFileName), "");
    EXPECT_EQ(image.GetFlags() & kRyImageFlagFileReferenced, 0u);
}

} // namespace
