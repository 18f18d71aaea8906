// A button's icons: the image each state shows, found on the button's stack by id or by name,
// dropped when it goes; the icon drawn at the centre of an icon-only button; and what such a
// button hands the tile cache instead of drawing.
#include <gtest/gtest.h>

#include <vector>

#include "controls/button/button.h"
#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "objects/engine/event_queue.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/group_test_support.h"

namespace
{

// Puts buttons and small one-colour images on a card and checks which image a button settles on,
// where it draws it and what it reports as its layer content. Icons are stored as object ids, so
// images and buttons take ids from the same stack and are attached to the card, where the lookup
// can find them. The tests change states, flags, the global mouse buttons or the pointer, call
// UpdateIcon where a new choice is due, and read GetIconImage. Distinct colours and sizes let the
// drawing and measuring tests tell the icon from its surroundings.
class ButtonIconTest : public FontFixture
{
  protected:
    // An image of a single colour, 8 × 6, on the card.
    RyImage *AddImage(uint32_t colour, const char *name = nullptr)
    {
        auto *image = new RyImage;
        image->SetId(stack->NextObjectId());
        if (name != nullptr) image->SetName(MakeName(name));
        card->AttachControl(image, nullptr);
        RyBitmap *bitmap = nullptr;
        EXPECT_TRUE(RyBitmapCreate(8, 6, bitmap));
        RyBitmapFill(bitmap, colour);
        EXPECT_TRUE(image->SetBitmap(bitmap, true));
        // The test's own bitmap goes as soon as the image has been given it; the image is still
        // drawn and measured afterwards.
        RyBitmapDestroy(bitmap);
        return image;
    }
    RyButton *AddButton()
    {
        auto *button = new RyButton;
        button->SetId(stack->NextObjectId());
        card->AttachControl(button, nullptr);
        // Covers x 10 to 50 and y 10 to 40, so the tests' point (20, 20) is inside and (200, 200)
        // outside.
        button->SetRect({10, 10, 40, 30});
        return button;
    }
};

TEST_F(ButtonIconTest, EachStateShowsItsIconAndTheIconStandsInForTheUnset)
{
    RyImage *plain = AddImage(0xFFFF0000), *hilite = AddImage(0xFF00FF00);
    RyImage *hover = AddImage(0xFF0000FF), *visited = AddImage(0xFF00FFFF);
    RyImage *disabled = AddImage(0xFFFF00FF), *armed = AddImage(0xFFFFFF00);
    RyButton *button = AddButton();
    OpenInOrder({button});
    EXPECT_EQ(button->GetIconImage(), nullptr) << "no icon ids, no image";
    ASSERT_TRUE(button->SetIcon(kRyButtonIconPlain, plain->GetId()));
    // Setting an icon id turns showIcon on by itself; the test never sets that flag.
    EXPECT_NE(button->GetFlags() & kRyButtonFlagShowIcon, 0u);
    EXPECT_EQ(button->GetIconImage(), plain);

    // Only the plain icon: every state shows it.
    button->SetState(true, kRyButtonStateHilited);
    button->UpdateIcon();
    EXPECT_EQ(button->GetIconImage(), plain);
    button->SetState(false, kRyButtonStateHilited);

    // The plain icon is already set and is left out here. From now on each state has an image of
    // its own, so a wrong choice cannot hide behind the fallback.
    const std::pair<uint32_t, RyImage *> ids[] = {
        {kRyButtonIconHilite, hilite},   {kRyButtonIconHover, hover},
        {kRyButtonIconVisited, visited}, {kRyButtonIconDisabled, disabled},
        {kRyButtonIconArmed, armed},
    };
    for (const auto &[index, image] : ids)
        ASSERT_TRUE(button->SetIcon(index, image->GetId()));
    struct Row
    {
        const char *state;
        uint32_t states;
        uint32_t flags;
        bool inside;
        uint16_t buttons;
        RyImage *shown;
    };
    // The rows fix the order of precedence. Disabled wins over the rest; the pointer inside gives
    // hover, ahead of visited and armed; but armed with the pointer inside and a mouse button down
    // gives the hilite icon. The armed icon itself shows with the pointer outside.
    const Row rows[] = {
        {"nothing", 0, 0, false, 0, plain},
        {"hilited", kRyButtonStateHilited, 0, false, 0, hilite},
        {"visited", kRyButtonStateVisited, 0, false, 0, visited},
        {"hovered", 0, 0, true, 0, hover},
        {"hovered beats visited", kRyButtonStateVisited, 0, true, 0, hover},
        {"armed", kRyButtonStateArmed, 0, false, 0, armed},
        {"armed and hovered", kRyButtonStateArmed, 0, true, 0, hover},
        {"armed with the mouse down", kRyButtonStateArmed, 0, true, 1, hilite},
        {"disabled beats everything", kRyButtonStateHilited | kRyButtonStateArmed,
         kRyObjectFlagDisabled, true, 1, disabled},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.state);
        // A row without states passes an empty mask, which names no state to change.
        button->SetState(row.states != 0, row.states);
        button->SetFlag(row.flags != 0, kRyObjectFlagDisabled);
        // Set before the pointer moves, so both the move and UpdateIcon see the row's mouse
        // button.
        RyInputState.buttons = row.buttons;
        // The pointer comes in (or stays out) as the mouse handling tells it.
        (void)button->MouseMove(row.inside ? 20 : 200, row.inside ? 20 : 200);
        button->UpdateIcon();
        EXPECT_EQ(button->GetIconImage(), row.shown);
        EXPECT_EQ(button->IsHovered(), row.inside);
        // States, flag and mouse button are undone so that no row inherits them. The hover needs
        // no undoing, as each row moves the pointer in or out itself.
        button->SetState(false, row.states);
        button->SetFlag(false, kRyObjectFlagDisabled);
        RyInputState.buttons = 0;
    }

    // All six taken away: no icon, no showIcon, no record.
    for (uint32_t index = 0; index < kRyButtonIconCount; index++)
        ASSERT_TRUE(button->SetIcon(index, 0));
    EXPECT_EQ(button->GetIcons(), nullptr);
    EXPECT_EQ(button->GetIconImage(), nullptr);
    EXPECT_EQ(button->GetFlags() & (kRyButtonFlagShowIcon | kRyButtonFlagIcons), 0u);
}

TEST_F(ButtonIconTest, AnIconByNameStoresTheImagesIdAndAnUnknownNameStoresNone)
{
    RyImage *image = AddImage(0xFFFF0000, "Star");
    RyButton *button = AddButton();
    // "star" finds the image named "Star": names match without regard to case.
    ASSERT_TRUE(button->SetIconByName(kRyButtonIconPlain, MakeName("star")));
    EXPECT_EQ(button->GetIconId(kRyButtonIconPlain), image->GetId());
    // An unknown name still succeeds, and it replaces the id found before with 0 instead of
    // keeping it.
    ASSERT_TRUE(button->SetIconByName(kRyButtonIconPlain, MakeName("Moon")));
    EXPECT_EQ(button->GetIconId(kRyButtonIconPlain), 0u);
}

TEST_F(ButtonIconTest, AnImageThatGoesIsForgottenAndNoIdShowsNothing)
{
    RyImage *image = AddImage(0xFFFF0000);
    RyButton *button = AddButton();
    ASSERT_TRUE(button->SetIcon(kRyButtonIconPlain, image->GetId()));
    OpenInOrder({button});
    ASSERT_EQ(button->GetIconImage(), image);
    // Detached first, so the card no longer holds the image when the test deletes it.
    card->DetachControl(image);
    delete image;
    // Read before any UpdateIcon: the button must have dropped its pointer when the image went, or
    // this would return a deleted object.
    EXPECT_EQ(button->GetIconImage(), nullptr);
    // Its id names nothing now: the button shows no icon and draws without one.
    button->UpdateIcon();
    EXPECT_EQ(button->GetIconImage(), nullptr);
}

TEST_F(ButtonIconTest, AnIconOnlyButtonDrawsItsIconCentredAndHandsItToTheTileCache)
{
    RyImage *image = AddImage(0xFFFF0000);
    RyButton *button = AddButton();
    // Transparent and without a name, the button has nothing but its icon to show, which is what
    // lets it hand over an image instead of a drawing.
    button->SetStyle(kRyButtonStyleTransparent);
    button->SetFlag(false, kRyButtonFlagShowName);
    OpenInOrder({button});
    // Showing an icon it has none of, there is nothing to show, not even the drawing.
    button->SetFlag(true, kRyButtonFlagShowIcon);
    EXPECT_EQ(button->GetLayerContent().kind, uint32_t(kRyButtonLayerNone));
    ASSERT_TRUE(button->SetIcon(kRyButtonIconPlain, image->GetId()));

    RyButtonLayerContent content = button->GetLayerContent();
    ASSERT_EQ(content.kind, uint32_t(kRyButtonLayerImage));
    EXPECT_EQ(content.image, image);
    ASSERT_NE(content.bitmap, nullptr);
    // Margins 4: centre (10 + 4 + 16, 10 + 4 + 11) = (30, 25), less half the 8 × 6 icon.
    EXPECT_EQ(content.rect.x, 26);
    EXPECT_EQ(content.rect.y, 22);
    EXPECT_EQ(content.rect.width, 8);
    EXPECT_EQ(content.rect.height, 6);
    // Content obtained with a bitmap is handed back through the button when the caller is done
    // with it.
    button->ReleaseLayerContent(content);

    // Starts as zeros, so a pixel still 0 after the drawing was not painted.
    std::vector<uint32_t> pixels(64 * 64, 0);
    RyGContextRef graphics = nullptr;
    ASSERT_TRUE(RyGContextCreateWithPixels(64, 64, 64 * 4, pixels.data(), false, graphics));
    {
        // The inner block ends the drawing context's life before the graphics it was built on is
        // released.
        RyGraphicsContext context(graphics);
        button->Draw(context, button->GetRect(), true, false);
    }
    RyGContextRelease(graphics);
    auto at = [&](int x, int y) { return pixels[size_t(y) * 64 + size_t(x)]; };
    // The icon covers x 26 to 33 (26 + 8 - 1) and y 22 to 27 (22 + 6 - 1). The two points checked
    // after these corners lie one pixel to the left and right of it.
    EXPECT_EQ(at(26, 22), 0xFFFF0000u) << "the icon's top-left pixel";
    EXPECT_EQ(at(33, 27), 0xFFFF0000u) << "its bottom-right pixel";
    EXPECT_EQ(at(25, 22), 0u);
    EXPECT_EQ(at(34, 27), 0u);

    // A border or a name makes it a drawn button again.
    button->SetFlag(true, kRyObjectFlagShowBorder);
    EXPECT_EQ(button->GetLayerContent().kind, uint32_t(kRyButtonLayerDraw));
}

TEST_F(ButtonIconTest, HoveringAnIconOnlyButtonRedrawsOnlyWhenAnIconFollowsIt)
{
    RyImage *image = AddImage(0xFFFF0000), *hover = AddImage(0xFF0000FF);
    RyButton *button = AddButton();
    button->SetStyle(kRyButtonStyleTransparent);
    button->SetFlag(false, kRyButtonFlagShowName);
    button->SetFlag(false, kRyButtonFlagAutoHilite);
    ASSERT_TRUE(button->SetIcon(kRyButtonIconPlain, image->GetId()));
    // The stack is opened as well, since the test reads the update pending on it.
    OpenInOrder({stack, button});
    struct Row
    {
        const char *icons;
        uint32_t hover_id;
        bool redraws;
    };
    const Row rows[] = {{"the plain icon only", 0, false},
                        {"with a hover icon", hover->GetId(), true}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.icons);
        // Id 0 in the first row leaves the hover icon unset, so entering shows the same plain
        // image as before.
        ASSERT_TRUE(button->SetIcon(kRyButtonIconHover, row.hover_id));
        (void)button->MouseMove(200, 200);
        // Cleared after the pointer has been moved out, so whatever leaving or SetIcon asked for
        // is not counted and what remains comes from entering.
        stack->ClearPendingUpdate();
        (void)button->MouseMove(20, 20);
        EXPECT_EQ(stack->GetPendingUpdate().width != 0, row.redraws);
    }
}

} // namespace

TEST_F(ButtonIconTest, FormattedSizesMakeRoomForTheIconInPlaceOfTheIndicator)
{
    RyImage *image = AddImage(0xFFFF0000);
    RyBitmap *bitmap = nullptr;
    // Larger than the 8 × 6 image it replaces, so the icon's size stands clear of the indicator's.
    ASSERT_TRUE(RyBitmapCreate(60, 50, bitmap));
    EXPECT_TRUE(image->SetBitmap(bitmap, true));
    RyBitmapDestroy(bitmap);
    RyButton *button = AddButton();
    button->SetStyle(kRyButtonStyleCheckbox);
    OpenInOrder({button});
    const int16_t(&margins)[4] = button->GetMargins();
    EXPECT_EQ(button->GetFormattedWidth(), uint32_t(13 + margins[0])) << "no label, the indicator";
    ASSERT_TRUE(button->SetIcon(kRyButtonIconPlain, image->GetId()));
    // Exactly the bitmap's 60: neither the margin nor the 13 of the indicator is added.
    EXPECT_EQ(button->GetFormattedWidth(), 60u) << "the icon, and no indicator beside it";
    EXPECT_EQ(button->GetFormattedHeight(), 50u);
    // The icon id stays set; turning showIcon off is enough to bring the indicator's width back.
    button->SetFlag(false, kRyButtonFlagShowIcon);
    EXPECT_EQ(button->GetFormattedWidth(), uint32_t(13 + margins[0])) << "a hidden icon asks none";
}
