// A stack file with images, saved and loaded back at each format: encoded content byte for
// byte, a file-referenced image, the hot spot, angle, repeat count, resize quality and centre
// rectangle, and the controls after the images still read; saved again, the file is the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "controls/button/button.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/modes/variant_factories.h"
#include "objects/system/facade.h"
#include "objects/tests/stream_bytes.h"
#include "platform/linux/tests/engine/stack_file_support.h"
#include "stack/card/card.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"
#include "testing/temporary_folder.h"
#include "testing/test_text.h"

namespace
{

// A 2 × 3 picture of one opaque colour, as python3's zlib and struct wrote it.
const char kPngHex[] = "89504e470d0a1a0a0000000d4948445200000002000000030806000000b9eade81"
                       "0000001149444154789c63304e9bf91f8419301800a9d70d27dfdaeccc00000000"
                       "49454e44ae426082";

// Saving and loading need the predefined names, the image and button kinds and the global
// dispatcher, which SetUp provides and TearDown takes away again. The tests build a stack in
// memory, save it through RyDispatcher, destroy it and load the file back, so that what they check
// can only have come from the file.
class ImageStackFileTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyImageRegisterKind();
        RyButtonRegisterKind();
        RyDispatcher = new RyDispatch;
    }
    void TearDown() override
    {
        // The dispatcher goes first, while the kinds and names it was used with still exist, and
        // the pointer is cleared so that nothing later reaches the deleted object. A null factory
        // takes a kind out of the register.
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyControlKindRegister(kRyKindImage, nullptr);
        RyControlKindRegister(kRyKindButton, nullptr);
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    // Attaches a named image to the card under the stack's next id. The pointer returned is for
    // setting it up; callers do not delete it.
    static RyImage *AddImage(RyStack &stack, RyCard &card, const char *name)
    {
        auto *image = new RyImage;
        image->SetId(stack.NextObjectId());
        image->SetName(Name(name));
        card.AttachControl(image, nullptr);
        return image;
    }

    RyTemporaryFolder m_folder{"ry_image_stack"};
};

TEST_F(ImageStackFileTest, ImagesSaveLoadAndSaveAgainTheSameAtEveryFormat)
{
    const std::string png = BytesOfHex(kPngHex);
    // The same stack is built, saved, loaded and saved again at each version, under file names of
    // their own.
    for (uint32_t version : {2700u, 5500u, 7000u, 8100u})
    {
        // Adds the version to the message of any failure below, which would otherwise not tell
        // which round it came from.
        SCOPED_TRACE(version);
        RyStack *stack = nullptr;
        ASSERT_TRUE(RyModeCreateStack(stack));
        // Owns the stack from here on, so that an assertion that leaves the test early still frees
        // it.
        std::unique_ptr<RyStack> owned(stack);
        stack->SetName(Name("Pictures"));
        stack->SetId(1000);
        auto *card = new RyCard;
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);

        RyImage *picture = AddImage(*stack, *card, "Picture");
        ASSERT_TRUE(picture->SetRepFromEncodedData(png.data(), uint32_t(png.size())));
        picture->SetRect({10, 20, 2, 3});
        picture->SetHotSpot(2, 3);
        picture->SetAngle(90);
        picture->SetRepeatCount(2);
        picture->SetResizeQuality(1);
        // One row high at y 1, the middle row of the 2 by 3 picture. A y other than 0 makes a
        // rectangle that was not read stand out.
        RyRectangle centre = {0, 1, 2, 1};
        picture->SetCenterRect(&centre);
        // The file does not exist: the name alone must survive the save and the load.
        RyImage *referenced = AddImage(*stack, *card, "Referenced");
        (void)referenced->SetFileName(Text("no such picture.png"));
        // What follows the images must still be read.
        auto *button = new RyButton;
        button->SetId(stack->NextObjectId());
        button->SetName(Name("After"));
        // Margins of its own, so that the button's record is the same on every save.
        button->SetLeftMargin(9);
        card->AttachControl(button, nullptr);

        std::string first = m_folder.PathOf(("pictures" + std::to_string(version)).c_str());
        ASSERT_EQ(RyDispatcher->SaveStackFile(stack, Text(first), version), kRyIOStatusNormal);
        // The first stack is gone before the file is loaded, so the two never exist side by side
        // under one name.
        owned.reset();

        std::unique_ptr<RyStack> loaded(LoadStackFileAt(first));
        ASSERT_NE(loaded, nullptr);
        RyCard *read_card = loaded->GetCards();
        // The lookup asks for images only, which is what makes the static_cast valid; the null
        // check follows before any use.
        auto *read =
            static_cast<RyImage *>(read_card->FindControlByName(Name("Picture"), kRyTypeImage, 0));
        ASSERT_NE(read, nullptr);
        const uint8_t *bytes = nullptr;
        uint32_t length = 0;
        // Asks for the encoded bytes the image holds, not its pixels, so a PNG that was decoded
        // and encoded anew would fail the comparison. The bytes stay the image's and are not freed
        // here.
        ASSERT_TRUE(RyImageRepGetStoredData(read->GetRep(), bytes, length));
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes), length), png);
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(read->GetGeometry(width, height));
        // The picture's own width: turned by the angle of 90 it would be 3.
        EXPECT_EQ(width, 2u);
        EXPECT_EQ(read->GetXHot(), 2);
        EXPECT_EQ(read->GetYHot(), 3);
        EXPECT_EQ(read->GetAngle(), 90);
        EXPECT_EQ(read->GetRepeatCount(), 2);
        EXPECT_EQ(read->GetResizeQuality(), 1);
        RyRectangle read_centre;
        EXPECT_TRUE(read->GetCenterRect(read_centre));
        EXPECT_EQ(read_centre.y, 1);
        auto *read_referenced = static_cast<RyImage *>(
            read_card->FindControlByName(Name("Referenced"), kRyTypeImage, 0));
        ASSERT_NE(read_referenced, nullptr);
        EXPECT_EQ(Utf8(read_referenced->GetFileName()), "no such picture.png");
        // The button's record follows those of the images, so an image read a byte too long or too
        // short would most likely lose it.
        EXPECT_NE(read_card->FindControlByName(Name("After"), kRyTypeButton, 0), nullptr);

        // The first stack loaded is the engine's own, which is never saved over.
        RyDispatcher->RemoveStack(loaded.get());
        std::string again = m_folder.PathOf(("again" + std::to_string(version)).c_str());
        ASSERT_EQ(RyDispatcher->SaveStackFile(loaded.get(), Text(again), version),
                  kRyIOStatusNormal);
        // Compared as hex so that a difference prints legibly, zero bytes included.
        EXPECT_EQ(HexOf(FileBytes(again)), HexOf(FileBytes(first)));
    }
}

// A relative name in a stack file is looked for beside the file once the image knows its stack.
TEST_F(ImageStackFileTest, ARelativeNameIsFoundBesideTheStackFileItWasReadFrom)
{
    std::string picture = m_folder.PathOf("beside.png");
    // The picture lies in the folder the stack file is saved to, and the image is given its bare
    // name, without that folder.
    std::filesystem::copy_file(RY_IMAGE_FAMILIES_DIR "/two/p.png", picture);
    RyStack *stack = nullptr;
    ASSERT_TRUE(RyModeCreateStack(stack));
    std::unique_ptr<RyStack> owned(stack);
    stack->SetName(Name("Beside"));
    stack->SetId(1000);
    auto *card = new RyCard;
    card->SetId(stack->NextObjectId());
    stack->AddCard(card);
    RyImage *image = AddImage(*stack, *card, "Beside");
    (void)image->SetFileName(Text("beside.png"));
    std::string path = m_folder.PathOf("beside.rev");
    ASSERT_EQ(RyDispatcher->SaveStackFile(stack, Text(path), 8100), kRyIOStatusNormal);
    owned.reset();

    std::unique_ptr<RyStack> loaded(LoadStackFileAt(path));
    ASSERT_NE(loaded, nullptr);
    auto *read = static_cast<RyImage *>(
        loaded->GetCards()->FindControlByName(Name("Beside"), kRyTypeImage, 0));
    ASSERT_NE(read, nullptr);
    // The width of 100 is that of the copied picture, so it can be read only once the bare name
    // has been resolved through the stack's own file. The rep is closed again before the stack
    // goes.
    read->OpenRep();
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(read->GetGeometry(width, height));
    EXPECT_EQ(width, 100u);
    read->CloseRep();
    // Taken off the dispatcher before loaded frees the stack at the end of the test.
    RyDispatcher->RemoveStack(loaded.get());
}

} // namespace
