// The image's content: records of each compression code, the rectangle following new content
// about its centre, the first open fitting it, the current frame lent as the representation's
// own pixels and refused while lent, and the objects showing the image told of its changes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "controls/image/bitmap.h"
#include "controls/image/compressed_bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_cache.h"
#include "controls/image/interface_settings.h"
#include "foundation/values/name.h"
#include "objects/io/handle.h"
#include "objects/tests/stream_bytes.h"
#include "testing/test_text.h"

namespace
{

// A 2 × 3 picture of one opaque colour, as python3's zlib and struct wrote it.
const char kPngHex[] = "89504e470d0a1a0a0000000d4948445200000002000000030806000000b9eade81"
                       "0000001149444154789c63304e9bf91f8419301800a9d70d27dfdaeccc00000000"
                       "49454e44ae426082";

// Each test gets the PNG's bytes freshly decoded into a member string, so the records and images
// built from it can point at the bytes for as long as the test runs.
class ImageContentTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // Called before every test, since each of them makes images whose representations go
        // through the cache.
        RyImageRepCacheInitialize();
        png = BytesOfHex(kPngHex);
    }
    // The assertion sits in a void helper, so a failure returns from the helper only and is
    // recorded; the calling test carries on with an image that has no new content.
    void SetPng(RyImage &image)
    {
        ASSERT_TRUE(image.SetRepFromEncodedData(png.data(), uint32_t(png.size())));
    }
    std::string png;
};

// Counts what it is told of the images it shows.
class CountingReferrer : public RyObject
{
  public:
    // The conditional picks the counter itself and the increment applies to it, so each call
    // raises one of the two and leaves the other alone. The image passes true when it is being
    // destroyed, which lets a test tell a content change from the last notice.
    bool ImageChanged(RyObject *, bool going) override
    {
        (going ? goings : changes)++;
        return true;
    }
    int changes = 0;
    int goings = 0;
};

// Whether a record is taken depends on its compression code, not on its bytes: the GIF and JPEG
// rows carry the PNG's bytes and are still accepted, because making the content does not decode
// it.
TEST_F(ImageContentTest, RecordsOfEachCodeMakeContentAndOthersAreRefused)
{
    RyCompressedBitmap *legacy = nullptr;
    RyBitmap *pixel = nullptr;
    ASSERT_TRUE(RyBitmapCreate(1, 1, pixel));
    // One pixel takes four bytes, so this fills the whole 1 × 1 bitmap before it is compressed.
    std::memset(pixel->pixels, 0x7F, 4);
    ASSERT_TRUE(RyBitmapCompressLegacy(pixel, legacy));
    RyBitmapDestroy(pixel);
    // Drawing data of 4 × 2, as the header gives its size.
    const uint8_t vector[] = {'V', 'N', 'D', 0, 0, 0, 0x80, 0x40, 0, 0, 0, 0x40};
    struct Row
    {
        const char *name;
        uint32_t code;
        bool made;
        uint32_t flags;
    };
    // For the encoded and vector codes the flag expected is the code itself, as the compression
    // values double as content bits in the image's flags. The legacy code is 0 and has no such
    // bit, so it shows as the no-palette flag instead.
    const Row rows[] = {
        {"legacy", 0, true, kRyImageFlagNoPalette}, {"GIF", 0x20000, true, 0x20000},
        {"JPEG", 0x40000, true, 0x40000},           {"PNG", 0x60000, true, 0x60000},
        {"vector", 0x400000, true, 0x400000},       {"the 1400 palette mark", 0x80000, false, 0},
        {"an unknown code", 0x420000, false, 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The image starts with a file name so that the later checks mean something: taking a
        // record has to clear both the name and the file-referenced flag.
        RyImage image;
        (void)image.SetFileName(RySTR("gone.png"));
        RyCompressedBitmap record = {};
        // A shallow copy: the record shares the legacy bitmap's data, which is why that bitmap is
        // destroyed only after the loop. The other two branches likewise borrow bytes they do not
        // own.
        if (row.code == 0)
            record = *legacy;
        else if (row.code == 0x400000)
        {
            record.data = const_cast<uint8_t *>(vector);
            record.data_size = sizeof vector;
        }
        else
        {
            record.data = reinterpret_cast<uint8_t *>(png.data());
            record.data_size = uint32_t(png.size());
        }
        // Set after the branches because the struct copy of the legacy record would overwrite it.
        record.compression = row.code;
        EXPECT_EQ(image.SetRepFromCompressedBitmap(record), row.made);
        if (!row.made)
        {
            // The image had no representation before the call, so a refused record must leave it
            // without one.
            EXPECT_EQ(image.GetRep(), nullptr);
            continue;
        }
        // Masked, because the image carries other flags that have nothing to do with its content.
        EXPECT_EQ(image.GetFlags() & kRyImageFlagContentMask, row.flags);
        EXPECT_EQ(image.GetFlags() & kRyImageFlagFileReferenced, 0u);
        EXPECT_EQ(Utf8(image.GetFileName()), "");
        EXPECT_NE(image.GetRep(), nullptr);
    }
    RyCompressedBitmapDestroy(legacy);
}

// The new corner is the old one plus half the difference in size, rounded towards minus infinity.
// Going from width 5 to 2 gives 3 / 2, rounded to 1, so x moves from 10 to 11. Going from height 0
// to 3 gives -3 / 2, rounded to -2, so y moves from 10 to 8; plain C++ division would truncate to
// -1 and give 9.
TEST_F(ImageContentTest, NewContentKeepsTheCentreRoundingDownUnlessLockLoc)
{
    struct Row
    {
        const char *name;
        RyRectangle before;
        bool lock_loc;
        RyRectangle after;
    };
    // The picture is 2 × 3.
    const Row rows[] = {
        {"smaller, odd differences", {10, 10, 5, 6}, false, {11, 11, 2, 3}},
        {"larger, odd differences", {10, 10, 1, 0}, false, {9, 8, 2, 3}},
        {"larger, even differences", {10, 10, 0, 1}, false, {9, 9, 2, 3}},
        {"the same size", {10, 10, 2, 3}, false, {10, 10, 2, 3}},
        {"lockLoc", {10, 10, 5, 6}, true, {10, 10, 5, 6}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyImage image;
        // The rectangle and the lock flag must be in place before the content is announced, as
        // they are what the fitting starts from.
        image.SetRect(row.before);
        image.SetFlag(row.lock_loc, kRyObjectFlagLockLocation);
        SetPng(image);
        image.ContentChanged();
        const RyRectangle &rect = image.GetRect();
        EXPECT_EQ(rect.x, row.after.x);
        EXPECT_EQ(rect.y, row.after.y);
        EXPECT_EQ(rect.width, row.after.width);
        EXPECT_EQ(rect.height, row.after.height);
    }
}

// Opens are counted. The first one changes the width from 50 to the picture's 2; the second finds
// the image already open and leaves the restored 50 alone.
TEST_F(ImageContentTest, OnlyTheFirstOpenFitsTheRectangle)
{
    RyImage image;
    image.SetRect({0, 0, 50, 50});
    SetPng(image);
    image.OpenRep();
    EXPECT_EQ(image.GetRect().width, 2);
    image.SetRect({0, 0, 50, 50});
    image.OpenRep();
    EXPECT_EQ(image.GetRect().width, 50);
    image.CloseRep();
    image.CloseRep();
    // One close more than there were opens: the count goes 2, 1, 0 and must then stay at 0 instead
    // of running below it.
    image.CloseRep();
    EXPECT_EQ(image.GetRepOpenCount(), 0u);
}

TEST_F(ImageContentTest, UnscaledContentLendsTheRepresentationsOwnPixelsOnce)
{
    RyImage empty;
    RyBitmap *none = nullptr;
    // With no representation there is nothing to lend, so the lock fails.
    EXPECT_FALSE(empty.LockBitmap(none));

    RyImage image;
    SetPng(image);
    image.SetRect({0, 0, 2, 3});
    RyBitmap *own = nullptr;
    // Locks the frame directly on the representation to learn its address; the image's own lock
    // must then return that same pointer, which shows that no copy was made.
    ASSERT_TRUE(RyImageRepLockBitmapFrame(image.GetRep(), 0, 1.0f, own));
    RyBitmap *lent = nullptr;
    ASSERT_TRUE(image.LockBitmap(lent));
    EXPECT_EQ(lent, own);
    // Gives back the test's direct lock only. The pixels read below are held by the image's lock
    // alone.
    RyImageRepUnlockBitmapFrame(image.GetRep(), 0, own);
    // A second lock before the unlock is refused and leaves the first bitmap as it was.
    RyBitmap *second = nullptr;
    EXPECT_FALSE(image.LockBitmap(second));
    EXPECT_EQ(second, nullptr);
    // Copied out with memcpy, since the pixel memory need not be typed as a 32-bit integer. The
    // top byte is the alpha, 0xFF for the opaque picture, so the refused second lock did not
    // disturb the lent pixels.
    uint32_t first_pixel;
    std::memcpy(&first_pixel, lent->pixels, 4);
    EXPECT_EQ(first_pixel >> 24, 0xFFu);
    image.UnlockBitmap(lent);

    // At another size the frame is scaled into a bitmap of the image's own.
    image.SetRect({0, 0, 4, 6});
    ASSERT_TRUE(image.LockBitmap(lent));
    EXPECT_EQ(lent->width, 4u);
    EXPECT_EQ(lent->height, 6u);
    image.UnlockBitmap(lent);
    // The refusal lasts only while a bitmap is lent: after the unlock the scaled frame can be
    // locked again.
    ASSERT_TRUE(image.LockBitmap(lent));
    image.UnlockBitmap(lent);
}

// The first referrer is added twice. The repeated call succeeds but adds no second entry, so it
// still hears of one change and one going.
TEST_F(ImageContentTest, ReferrersHearOfEachChangeAndOnceOfTheGoing)
{
    CountingReferrer first, second;
    // Made on the heap so that the test decides when it goes, while both referrers are still alive
    // to be told.
    auto *image = new RyImage;
    ASSERT_TRUE(image->AddReferrer(&first));
    ASSERT_TRUE(image->AddReferrer(&second));
    ASSERT_TRUE(image->AddReferrer(&first));
    SetPng(*image);
    EXPECT_EQ(first.changes, 1);
    EXPECT_EQ(second.changes, 1);
    // A copy shares the content but not the referrers.
    RyControl *copy = image->Clone(false, 0, false);
    EXPECT_EQ(static_cast<RyImage *>(copy)->GetRep(), image->GetRep());
    // Deleted before the original. Had the copy taken over the referrers, this would count a going
    // of its own and the totals below would be 2.
    delete copy;
    delete image;
    EXPECT_EQ(first.goings, 1);
    EXPECT_EQ(second.goings, 1);
    EXPECT_EQ(first.changes, 1);
}

TEST_F(ImageContentTest, BuiltInPicturesAreGifDataWithIdOne)
{
    std::ifstream file(std::string(RY_ANIMATIONS_DIR) + "/two.gif", std::ios::binary);
    // The braces matter: with parentheses this line could be parsed as the declaration of a
    // function.
    const std::string gif{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(gif.empty());
    RyImage image;
    // The picture gets its id from this call, as nothing else in the test sets one.
    ASSERT_TRUE(RyImage::SetBuiltInGIF(image, gif.data(), uint32_t(gif.size())));
    EXPECT_EQ(image.GetId(), 1u);
    EXPECT_EQ(image.GetCompression(), uint32_t(kRyImageCompressionGIF));
    EXPECT_EQ(image.GetFlags() & kRyImageFlagContentMask, uint32_t(kRyImageCompressionGIF));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(image.GetGeometry(width, height));
    EXPECT_EQ(width, 4u);
    // Stopping the services empties the picture and keeps the mark.
    ASSERT_TRUE(RyImage::SetBuiltInGIF(image, nullptr, 0));
    EXPECT_EQ(image.GetRep(), nullptr);
    EXPECT_NE(image.GetFlags() & kRyImageCompressionGIF, 0u);
}

// Reads the whole file in binary mode, so no byte is translated. A file that cannot be opened
// gives an empty string, not an error.
std::string Fixture(const std::string &name)
{
    std::ifstream file(std::string(RY_CODEC_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The picture of the fixture file (and of a mask file) imported into the image.
RyIOStatus Import(RyImage &image, const char *path, const char *mask_path)
{
    // Both strings live to the end of the function, past the closing of the streams that read from
    // them.
    const std::string bytes = Fixture(path), mask = mask_path != nullptr ? Fixture(mask_path) : "";
    RyIOHandle *stream = nullptr, *mask_stream = nullptr;
    if (!RyIOHandleCreateWithData(bytes.data(), bytes.size(), stream)) return kRyIOStatusError;
    // A mask stream that cannot be made is dropped and the picture is imported without a mask; a
    // picture stream that cannot be made ends the import with an error.
    if (mask_path != nullptr && !RyIOHandleCreateWithData(mask.data(), mask.size(), mask_stream))
        mask_stream = nullptr;
    RyOwned<RyString> name;
    if (!RyStringCreateWithCString(path, name.out())) name.reset();
    // The import leaves both streams open, so they are closed here whatever its status.
    RyIOStatus status = image.ImportFromStream(name, stream, mask_stream);
    RyIOHandleClose(stream);
    if (mask_stream != nullptr) RyIOHandleClose(mask_stream);
    return status;
}

TEST_F(ImageContentTest, AnImportedPictureSizesAndNamesTheImage)
{
    struct Row
    {
        const char *path, *mask;
        uint32_t compression;
        uint16_t width, height;
        const char *name;
        int16_t x_hot, y_hot;
        uint32_t frames;
    };
    // Decoded pictures are stored in the paint compression.
    RyPaintCompression saved = RyInterfaceGetPaintCompression();
    // A process-wide setting, fixed to PNG so that the decoded formats (BMP, XWD, PPM, PGM, XBM)
    // have a known result, and put back after the loop. PNG, JPEG and GIF files keep their own
    // compression.
    RyInterfaceSetPaintCompression(kRyPaintCompressionPNG);
    // Sizes and frame counts as ImageMagick's identify reads the files; the hot spot is the
    // decoder's, and encoded pictures keep (1, 1).
    const Row rows[] = {
        {"interlaced.png", nullptr, kRyImageCompressionPNG, 70, 46, "interlaced.png", 1, 1, 1},
        {"baseline.jpg", nullptr, kRyImageCompressionJPEG, 70, 46, "baseline.jpg", 1, 1, 1},
        {"rose.gif", nullptr, kRyImageCompressionGIF, 70, 46, "rose.gif", 1, 1, 1},
        {"animated.gif", nullptr, kRyImageCompressionGIF, 8, 8, "animated.gif", 1, 1, 3},
        {"bmp3.bmp", nullptr, kRyImageCompressionPNG, 70, 46, "bmp3.bmp", 0, 0, 1},
        {"convert.xwd", nullptr, kRyImageCompressionPNG, 70, 46, "convert.xwd", 0, 0, 1},
        {"rose.ppm", nullptr, kRyImageCompressionPNG, 70, 46, "rose.ppm", 0, 0, 1},
        {"plain.pgm", "raw.pbm", kRyImageCompressionPNG, 70, 46, "plain.pgm", 0, 0, 1},
        // The bitmap's own name and hot spot.
        {"cntr_ptr.xbm", nullptr, kRyImageCompressionPNG, 16, 16, "cntr_ptr", 7, 1, 1},
    };
    for (const Row &row : rows)
    {
        RyImage image;
        // An import keeps the top left corner, unlike new content, which keeps the centre.
        // Centring a 70 × 46 picture on this 1 × 1 rectangle would put it at (-25, -3), not (10,
        // 20).
        image.SetRect({10, 20, 1, 1});
        ASSERT_EQ(Import(image, row.path, row.mask), kRyIOStatusNormal) << row.path;
        EXPECT_EQ(image.GetCompression(), row.compression) << row.path;
        const RyRectangle &rect = image.GetRect();
        EXPECT_EQ(std::make_tuple(rect.x, rect.y, rect.width, rect.height),
                  std::make_tuple(int16_t(10), int16_t(20), row.width, row.height))
            << row.path;
        EXPECT_EQ(Utf8(RyNameGetString(image.GetName())), row.name) << row.path;
        EXPECT_EQ(std::make_tuple(image.GetXHot(), image.GetYHot()),
                  std::make_tuple(row.x_hot, row.y_hot))
            << row.path;
        EXPECT_EQ(image.GetRep()->GetFrameCount(), row.frames) << row.path;
        // Only pictures with more than one frame are armed to animate; here that is the GIF of
        // three frames.
        EXPECT_EQ(image.HasState(kRyImageStateAnimationStart), row.frames > 1) << row.path;
    }
    RyInterfaceSetPaintCompression(saved);
}

TEST_F(ImageContentTest, AnImportKeepsANameAndALockedRectangleAndFailsOnBytesThatAreNoPicture)
{
    RyImage named;
    RyOwned<RyName> kept;
    ASSERT_TRUE(RyNameCreateWithNativeChars("kept", 4, kept.out()));
    named.SetName(kept);
    named.SetRect({0, 0, 30, 40});
    // With the location locked the rectangle stays 30 × 40, while the geometry read below still
    // reports the picture's own 70 × 46.
    named.SetFlag(true, kRyObjectFlagLockLocation);
    ASSERT_EQ(Import(named, "rose.gif", nullptr), kRyIOStatusNormal);
    EXPECT_EQ(Utf8(RyNameGetString(named.GetName())), "kept");
    EXPECT_EQ(std::make_tuple(named.GetRect().width, named.GetRect().height),
              std::make_tuple(uint16_t(30), uint16_t(40)));
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(named.GetGeometry(width, height) && width == 70 && height == 46);

    RyImage empty;
    const char text[] = "not a picture at all";
    RyIOHandle *stream = nullptr;
    ASSERT_TRUE(RyIOHandleCreateWithData(text, sizeof text, stream));
    EXPECT_EQ(empty.ImportFromStream(nullptr, stream, nullptr), kRyIOStatusError);
    // A failed import does not close the stream either.
    RyIOHandleClose(stream);
    EXPECT_EQ(empty.GetRep(), nullptr);
    EXPECT_TRUE(RyNameIsEmpty(empty.GetName()));
}

} // namespace
