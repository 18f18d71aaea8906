// The image control's least form: encoded content kept byte for byte and given back for the
// clipboard, shared by copies; the patterns objects paint with when their pattern names an
// image, found from the object's own stack or its main stack; a lone copied image also
// reaching the clipboard as a picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_cache.h"
#include "foundation/collections/data.h"
#include "objects/engine/predefined_names.h"
#include "objects/system/clipboard.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/pickle/object_pickle.h"
#include "stack/window/engine_view.h"

namespace
{

// A 2 × 3 picture of one opaque colour, as python3's zlib and struct wrote it.
const uint8_t kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0xB9,
    0xEA, 0xDE, 0x81, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x30,
    0x4E, 0x9B, 0xF9, 0x1F, 0x84, 0x19, 0x30, 0x18, 0x00, 0xA9, 0xD7, 0x0D, 0x27, 0xDF, 0xDA,
    0xEC, 0xCC, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Takes the length from the data object, so zero bytes inside the picture do not cut the string
// short and whole contents can be compared.
std::string Bytes(RyDataRef data)
{
    return std::string(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                       RyDataGetLength(data));
}

// Built with an explicit length because the PNG contains zero bytes, at which a plain C string
// would end.
const std::string kPngBytes(reinterpret_cast<const char *>(kPng), sizeof kPng);

// Gives each test a stack with one card to hold its images. The card and the images are handed to
// the stack, and the tests delete only the copies they make themselves.
class ImageControlTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RyImageRepCacheInitialize();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        stack.SetId(1000);
        card = new RyCard;
        card->SetId(stack.NextObjectId());
        stack.AddCard(card);
    }
    // Runs while the stack member still exists, so patterns left in the cache by a test that
    // stopped early are dropped before the images they were made from. The hooks go first, then
    // the patterns, and the names last.
    void TearDown() override
    {
        RyPatternCacheSetImageHooks(nullptr, nullptr);
        RyPatternCacheClear();
        RyPredefinedNamesFinalize();
    }

    // Puts the image on the card and also in the owner's list of controls. Null bytes leave it
    // empty. The checks are EXPECT because the ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    RyImage *AddImage(RyStack &owner, RyCard *on, const uint8_t *bytes, uint32_t length)
    {
        auto *image = new RyImage;
        image->SetId(owner.NextObjectId());
        EXPECT_NE(on->AddControlOnTop(image), nullptr);
        owner.AppendControl(image);
        if (bytes != nullptr)
        {
            EXPECT_TRUE(image->SetRepFromEncodedData(bytes, length));
        }
        return image;
    }

    RyStack stack;
    RyCard *card = nullptr;
};

TEST_F(ImageControlTest, EncodedContentIsKeptAndGivenBackByteForByte)
{
    RyImage *image = AddImage(stack, card, kPng, sizeof kPng);
    // An image shows no border and does not take part in tabbing unless told to.
    EXPECT_EQ(image->GetFlags() & (kRyObjectFlagShowBorder | kRyObjectFlagTraversalOn), 0u);
    EXPECT_EQ(image->GetFlags() & kRyImageFlagContentMask, uint32_t(kRyImageCompressionPNG));
    EXPECT_EQ(image->GetCompression(), uint32_t(kRyImageCompressionPNG));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(image->GetGeometry(width, height));
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(height, 3u);
    RyOwned<RyData> data;
    ASSERT_TRUE(image->CopyImageData(data.out()));
    // Compares every byte, so decoding and encoding again would be noticed even if the picture
    // looked the same.
    EXPECT_EQ(Bytes(data), kPngBytes);

    // A copy shares the representation; the image has no font to change.
    RyControl *copy = image->Clone(false, 0, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<RyImage *>(copy)->GetRep(), image->GetRep());
    EXPECT_FALSE(copy->ResolveFontOrAdopt(nullptr, true));
    delete copy;
}

TEST_F(ImageControlTest, ImagesWithoutStoredBytesAreEncodedOrGiveNone)
{
    RyImage empty;
    RyOwned<RyData> data;
    EXPECT_FALSE(empty.CopyImageData(data.out())) << "an empty image has nothing to give";

    // Pixels only: encoded as a PNG that reads back at the same size.
    const uint8_t pixels[] = {0x99, 0x66, 0x33, 0xFF, 0x99, 0x66, 0x33, 0x80,
                              0x99, 0x66, 0x33, 0xFF, 0x00, 0x00, 0x00, 0x00};
    // Four pixels of four bytes each make the sixteen bytes of a 2 × 2 picture.
    RyOwned<RyData> pixel_data;
    ASSERT_TRUE(RyDataCreateWithBytes(pixels, sizeof pixels, pixel_data.out()));
    RyImageRep *rep = nullptr;
    ASSERT_TRUE(RyImageRepCreateWithPixels(pixel_data, 2, 2, 0, false, rep));
    RyImage image;
    image.SetRep(rep);
    // The image keeps a reference of its own, so the test can give up the one it got from the
    // creation before the content is used.
    RyImageRepRelease(rep);
    ASSERT_TRUE(image.CopyImageData(data.out()));
    // Only the eight signature bytes every PNG starts with are compared, as the rest depends on
    // the encoder; reading the result back checks the remainder.
    EXPECT_EQ(Bytes(data).substr(0, 8), kPngBytes.substr(0, 8));
    RyImage reread;
    ASSERT_TRUE(reread.SetRepFromEncodedData(RyDataGetBytePtr(data), RyDataGetLength(data)));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(reread.GetGeometry(width, height));
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(height, 2u);
}

// Patterns are counted by use: each successful acquire needs one release, and a pattern leaves the
// cache with its last one.
TEST_F(ImageControlTest, ThePatternCacheFindsImagesAndSharesTheirPatterns)
{
    RyImageInstallPatternCacheHooks();
    RyImage *picture = AddImage(stack, card, kPng, sizeof kPng);
    RyImage *blank = AddImage(stack, card, nullptr, 0);
    // An empty image has no picture size, so this rectangle is where the 5 × 4 of its transparent
    // pattern comes from.
    blank->SetRect({0, 0, 5, 4});

    // Asked from a card of a substack, the main stack is searched after the substack's own.
    auto *substack = new RyStack;
    substack->SetId(3000);
    substack->SetOwner(&stack);
    auto *sub_card = new RyCard;
    sub_card->SetId(substack->NextObjectId());
    substack->AddCard(sub_card);
    stack.AppendSubstack(substack);

    RyPatternRef first = RyPatternCacheAcquire(picture->GetId(), card);
    // The image is not in the substack, so the search has to go on to the main stack. It must end
    // at the same cached pattern as the search from the image's own card.
    RyPatternRef second = RyPatternCacheAcquire(picture->GetId(), sub_card);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second) << "one pattern per image";
    EXPECT_EQ(RyPatternGetImageRep(first), picture->GetRep());
    EXPECT_EQ(picture->GetRepOpenCount(), 0u) << "the pattern's making uses the pixels briefly";

    // An empty image paints with a transparent image of its size.
    RyPatternRef clear = RyPatternCacheAcquire(blank->GetId(), card);
    ASSERT_NE(clear, nullptr);
    RyGImageRef fixed = RyPatternGetImage(clear);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(RyGImageGetWidth(fixed), 5);
    EXPECT_EQ(RyGImageGetHeight(fixed), 4);
    // Three acquires but two images, hence two patterns.
    EXPECT_EQ(RyPatternCacheCount(), 2u);

    EXPECT_EQ(RyPatternCacheAcquire(999, card), nullptr) << "no image has that id";
    // Without an object to start from there is no stack to search, so no pattern is found.
    EXPECT_EQ(RyPatternCacheAcquire(picture->GetId(), nullptr), nullptr);

    // The picture's pattern is released twice, once for each acquire. That the count then reaches
    // 0 also shows that the two failed acquires left nothing behind.
    for (RyPatternRef *pattern : {&first, &second, &clear})
        RyPatternCacheRelease(*pattern);
    EXPECT_EQ(RyPatternCacheCount(), 0u);
}

// The selection and the clipboards used here exist only between the create calls and the matching
// frees at the end, which undo them in reverse order.
TEST_F(ImageControlTest, ALoneCopiedImageAlsoGoesToTheClipboardAsAPicture)
{
    ASSERT_TRUE(RyEngineListsCreate());
    ASSERT_TRUE(RyClipboardsCreate());
    RyImage *picture = AddImage(stack, card, kPng, sizeof kPng);
    RyImage *other = AddImage(stack, card, kPng, sizeof kPng);

    ASSERT_TRUE(RySelection->Add(picture, false));
    ASSERT_TRUE(RySelection->Copy());
    RyOwned<RyData> held;
    EXPECT_TRUE(RyMainClipboard->HasObjects());
    ASSERT_TRUE(RyMainClipboard->CopyAsImage(held.out()));
    EXPECT_EQ(Bytes(held), kPngBytes);

    // Two objects go as objects only.
    ASSERT_TRUE(RySelection->Add(other, false));
    ASSERT_TRUE(RySelection->Copy());
    EXPECT_TRUE(RyMainClipboard->HasObjects());
    EXPECT_FALSE(RyMainClipboard->HasImage());

    // The copy command stores its pickle the same way.
    RyOwned<RyData> pickle;
    ASSERT_TRUE(RyDataCreateWithBytes("VURA", 4, pickle.out()));
    // The object passed with the pickle decides whether a picture goes along: the same four bytes
    // are stored with an image and then with a card, and only the image puts its PNG on the
    // clipboard.
    ASSERT_TRUE(RyObjectPickleStoreOnClipboard(pickle, picture));
    ASSERT_TRUE(RyMainClipboard->CopyAsImage(held.out()));
    EXPECT_EQ(Bytes(held), kPngBytes);
    ASSERT_TRUE(RyObjectPickleStoreOnClipboard(pickle, card));
    EXPECT_FALSE(RyMainClipboard->HasImage()) << "a card is no picture";

    RySelection->Clear(false);
    RyClipboardsFree();
    RyEngineListsFree();
}

TEST_F(ImageControlTest, APaintToolsPressInAnEditableWindowStartsEditing)
{
    // The paint tools are in effect in an editable window only.
    RyImage *image = AddImage(stack, card, nullptr, 0);
    image->SetRect({0, 0, 40, 30});
    // The order matters: the passes without an editable window must come first, because the window
    // opened in the second round stays open until the end of the test.
    for (bool editable : {false, true})
    {
        if (editable) stack.OpenWindow(kRyStackModeEditable);
        for (uint32_t tool :
             {uint32_t(kRyToolBrush), uint32_t(kRyToolBucket), uint32_t(kRyToolSpray)})
        {
            SCOPED_TRACE(tool);
            // The current tool is global, so it is set back to the browse tool after the loops.
            RyCurrentTool = tool;
            EXPECT_EQ(image->GetEffectiveTool() == tool, editable);
            // The press is reported as handled in both rounds; whether it also starts editing is
            // what differs.
            EXPECT_TRUE(image->MouseDown(1));
            EXPECT_EQ(image->IsEditing(), editable);
            EXPECT_TRUE(image->MouseUp(1, false));
            // Each pass must begin with an image that is not being edited, or the next tool's
            // check would pass on the state left by the one before.
            image->EndEditing();
        }
    }
    RyCurrentTool = kRyToolBrowse;
    stack.CloseWindow();
}

} // namespace
