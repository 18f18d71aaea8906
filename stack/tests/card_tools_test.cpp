// The card's own press under the editing tools, driven as the window's events come: the
// pointer on empty space draws out a rubber band that selects what it passes over and is drawn
// as it grows, a creation tool makes a control of its kind at the press that the drag sizes,
// and a paint tool paints into an image the size of the card.
#include <string>
#include <vector>

#include "logging_context.h"
#include "objects/appearance/geometry.h"
#include "pointer_test_support.h"
#include "stack/core/templates.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

namespace
{

using Lines = std::vector<std::string>;

// The tests press with the fixture's Press, then call the card's MouseMove and MouseUp in the
// order a drag delivers them. They check three things: the controls' states, the shared
// RySelection, and the text lines collected in MessageLog.
class CardToolsTest : public TwoControlsFixture
{
  protected:
    // What the card and its stack passed on, in order.
    static Lines CardHeard()
    {
        // Lines logged under "root " are kept with those five characters cut off, so "root
        // mouseDown 1" becomes "mouseDown 1". The mouseMove lines are dropped, which lets a test
        // add or remove drag steps without changing the messages it expects.
        Lines lines;
        for (const std::string &line : MessageLog())
            if (line.rfind("root ", 0) == 0 && line.rfind("root mouseMove", 0) != 0)
                lines.push_back(line.substr(5));
        return lines;
    }
};

TEST_F(CardToolsTest, TheRubberBandSelectsWhatItPassesOverAndLetsGoWhatItLeaves)
{
    // The press lands up and left of both controls, so the card takes it as the start of a band
    // instead of passing it to a control.
    Press(90, 90);
    EXPECT_TRUE(card->IsRubberBanding());
    (void)card->MouseMove(150, 150);
    EXPECT_TRUE(left->HasState(kRyControlStateSelected));
    EXPECT_FALSE(right->HasState(kRyControlStateSelected));
    (void)card->MouseMove(250, 150);
    EXPECT_TRUE(right->HasState(kRyControlStateSelected));
    (void)card->MouseMove(95, 95);
    // Selection follows the band's present extent, not its history: back at 95,95 it covers
    // neither control, so one that this same band had selected is released.
    EXPECT_FALSE(left->HasState(kRyControlStateSelected)) << "the band drew back off it";
    (void)card->MouseMove(250, 150);
    // The release ends the band but keeps what it holds at that moment, here both controls, since
    // the last move went out to 250,150 again.
    EXPECT_TRUE(card->MouseUp(1, false));
    EXPECT_FALSE(card->IsRubberBanding());
    EXPECT_EQ(RySelection->Count(), 2u);
    // One started and one ended message are expected for the whole drag, although the band took
    // left, dropped it and took it again in between.
    EXPECT_EQ(CardHeard(), (Lines{"mouseDown 1", "objectSelectionStarted", "objectSelectionEnded",
                                  "mouseUp 1"}));
}

TEST_F(CardToolsTest, APressThatStartsABandOrNot)
{
    // The field answer is what the root object returns for the messages it gets, and modifiers is
    // the keyboard state the screen reports during the press.
    struct Row
    {
        const char *name;
        RyExecStatus answer;
        uint16_t modifiers;
        bool band;
        size_t selected_after;
    };
    // Before each row only left is selected, and the drag from 190,90 to 250,150 reaches only
    // right. A new band therefore swaps left for right and the count stays 1, Shift keeps both for
    // 2, and a refused band leaves left alone for 1.
    const Row rows[] = {
        {"a new band replaces the selection", kRyExecStatusNotHandled, 0, true, 1},
        {"Shift adds to it", kRyExecStatusNotHandled, 1, true, 2},
        {"a handler that takes mouseDown starts none", kRyExecStatusNormal, 0, false, 1},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RySelection->Clear(false);
        ASSERT_TRUE(RySelection->Add(left, false));
        // Both the answer and the modifiers have to be in place before Press, because the press
        // itself decides whether a band starts and whether the old selection is kept.
        root.answer = row.answer;
        screen.modifiers = row.modifiers;
        Press(190, 90);
        EXPECT_EQ(card->IsRubberBanding(), row.band);
        (void)card->MouseMove(250, 150);
        (void)card->MouseUp(1, false);
        EXPECT_EQ(RySelection->Count(), row.selected_after);
        // The first and last rows both end with a count of 1. Whether right is the selected
        // control is what tells a replaced selection from an untouched one.
        EXPECT_EQ(right->HasState(kRyControlStateSelected), row.band);
    }
}

TEST_F(CardToolsTest, TheSelectionModeAndGroupedControlsDecideWhatTheBandTakes)
{
    RyGroup *group = AddGroup();
    // The group spans 300 to 399 across and 100 to 149 down, clear of left and right. A band of
    // {305, 105, 30, 30} covers 305 to 334, so it encloses inner (310 to 329) and misses outer,
    // which starts at 360.
    group->SetRect({300, 100, 100, 50});
    TestControl *inner = AddChild(group, {310, 110, 20, 20});
    TestControl *outer = AddChild(group, {360, 110, 20, 20});
    // The field band is the rectangle to be covered, in card coordinates, and selected lists the
    // names expected afterwards in the order the names helper reports them.
    struct Row
    {
        const char *name;
        uint32_t mode;
        bool grouped;
        bool group_selects_children;
        RyRectangle band;
        Lines selected;
    };
    const Row rows[] = {
        {"intersect takes what the band touches",
         kRySelectionIntersect,
         false,
         true,
         {90, 90, 30, 25},
         {"left"}},
        {"surround leaves what the band only touches",
         kRySelectionSurround,
         false,
         true,
         {90, 90, 30, 25},
         {}},
        {"surround takes what the band encloses",
         kRySelectionSurround,
         false,
         true,
         {90, 90, 160, 40},
         {"left", "right"}},
        {"a group is one control",
         kRySelectionIntersect,
         false,
         true,
         {305, 105, 30, 30},
         {"group"}},
        {"grouped controls: the children the band reaches",
         kRySelectionIntersect,
         true,
         true,
         {305, 105, 30, 30},
         {"inner"}},
        {"grouped controls in surround mode",
         kRySelectionSurround,
         true,
         true,
         {290, 90, 200, 80},
         {"inner", "outer"}},
        {"a group that keeps its children to itself",
         kRySelectionIntersect,
         true,
         false,
         {305, 105, 30, 30},
         {}},
    };
    // The controls are tested in a fixed order, so the result doesn't depend on the order in which
    // the band selected them. A new row must list its names in this same order.
    auto names = [&]
    {
        Lines lines;
        const std::pair<RyControl *, const char *> all[] = {
            {left, "left"}, {right, "right"}, {group, "group"}, {inner, "inner"}, {outer, "outer"}};
        for (const auto &[control, name] : all)
            if (control->HasState(kRyControlStateSelected)) lines.push_back(name);
        return lines;
    };
    for (const Row &row : rows)
    {
        // These two settings are globals and the group keeps its flag from row to row, so all
        // three are written again for every row. The flag has the opposite sense of the row's
        // field, hence the negation.
        RySelectionMode = row.mode;
        RySelectGroupedControls = row.grouped;
        group->SetFlag(!row.group_selects_children, kRyGroupFlagNotSelectGrouped);
        // Each band starts from nothing selected: a press on a handle of a control the row
        // before selected would resize it instead.
        RySelection->Clear(false);
        // A band includes the pixel under the pointer, so the drag ends at x + width - 1: a band
        // at 90 of width 30 is released at 119. Moving to 120 would make it one pixel too wide.
        Press(row.band.x, row.band.y);
        (void)card->MouseMove(int16_t(row.band.x + row.band.width - 1),
                              int16_t(row.band.y + row.band.height - 1));
        (void)card->MouseUp(1, false);
        EXPECT_EQ(names(), row.selected) << row.name;
    }
    // The globals outlive the test, so the values the other tests count on are put back here.
    RySelectionMode = kRySelectionIntersect;
    RySelectGroupedControls = false;
}

TEST_F(CardToolsTest, ABandOverNothingSendsNoSelectionMessages)
{
    // The band from 10,10 to 50,50 ends short of both controls. The started and ended messages
    // thus belong to a band that selects something, not to every press on empty space.
    Press(10, 10);
    (void)card->MouseMove(50, 50);
    (void)card->MouseUp(1, false);
    EXPECT_EQ(CardHeard(), (Lines{"mouseDown 1", "mouseUp 1"}));
    EXPECT_EQ(RySelection->Count(), 0u);
}

TEST_F(CardToolsTest, TheButtonToolMakesAButtonThatTheDragSizes)
{
    // Kinds and templates are shared by the whole process. The factory is registered before the
    // button template is reset, and the last two lines undo both in the same order.
    RyControlKindRegister(kRyKindButton, []() -> RyControl * { return new PointerControl; });
    ASSERT_TRUE(RyTemplateReset(kRyTemplateButton));
    RyCurrentTool = kRyToolButton;
    Press(20, 30);
    // The card keeps the control it made as its mouse control, which is how the moves that follow
    // reach it and size it.
    RyControl *made = card->GetMouseControl();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, left);
    EXPECT_NE(made, right);
    EXPECT_TRUE(made->HasState(kRyControlStateCreating));
    EXPECT_TRUE(made->HasState(kRyControlStateSelected));
    // The fixture's two controls take layers 1 and 2, so a control added on top is found at layer
    // 3.
    EXPECT_EQ(card->FindControlByLayer(3), made) << "on top of the card";
    (void)card->MouseMove(80, 60);
    // The press point is one corner and the pointer the opposite one, both included: 80 - 20 + 1
    // is 61 wide and 60 - 30 + 1 is 31 high.
    EXPECT_EQ(Show(made->GetRect()), "20,30,61,31");
    // What the press and the drag logged is thrown away, so the lines checked below come from the
    // release alone.
    MessageLog().clear();
    EXPECT_TRUE(card->MouseUp(1, false));
    EXPECT_FALSE(made->HasState(kRyControlStateCreating | kRyControlStateResizing));
    Lines heard;
    // This is the reverse of CardHeard's filter: it keeps what was logged by objects other than
    // root, here the new button, which hears newbutton before its mouseUp.
    for (const std::string &line : MessageLog())
        if (line.rfind("root ", 0) != 0) heard.push_back(line);
    EXPECT_EQ(heard, (Lines{"newbutton", "mouseUp 1"}));
    RyControlKindRegister(kRyKindButton, nullptr);
    (void)RyTemplateReset(kRyTemplateButton);
}

TEST_F(CardToolsTest, TheBandIsDrawnWhileItGrowsAndItsAreaRedrawnWhenItEnds)
{
    // Pending updates add up, so earlier ones are cleared to leave only the area that the press
    // and the drag mark.
    stack->ClearPendingUpdate();
    // From 90,90 to 150,150 the band is 61 by 61 pixels. A margin of 5 on each side moves the
    // corner to 85 and makes the size 71, the area expected below.
    Press(90, 90);
    (void)card->MouseMove(150, 150);
    // The old band and the new one, each grown by half a handle and a pixel.
    EXPECT_EQ(Show(stack->GetPendingUpdate()), "85,85,71,71");
    // The field dirty is the area to be repainted. The band ends at 150, so a dirty rectangle
    // starting at 200 doesn't meet it and nothing is stroked. The two equal lines in the first row
    // are the black and the white pass over one rectangle.
    const struct
    {
        const char *name;
        RyRectangle dirty;
        Lines drawn;
    } rows[] = {
        {"over the band: black dashes, then white in the gaps",
         {0, 0, 300, 300},
         {"stroke 90,90,61,61", "stroke 90,90,61,61"}},
        {"away from it: nothing", {200, 200, 10, 10}, {}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        LoggingContext context;
        card->DrawSelection(context, row.dirty);
        EXPECT_EQ(context.log, row.drawn);
    }
    // Cleared once more, so that the next check sees only what the release itself marks for
    // redrawing.
    stack->ClearPendingUpdate();
    EXPECT_TRUE(card->MouseUp(1, false));
    EXPECT_EQ(Show(stack->GetPendingUpdate()), "85,85,71,71") << "the band's area is redrawn";
    // As in the first test, the band has left the left control selected. The empty log therefore
    // also shows that this call strokes nothing for a selected control once the band is gone.
    LoggingContext after;
    card->DrawSelection(after, {0, 0, 300, 300});
    EXPECT_EQ(after.log, Lines{}) << "without the band";
}

// An image that writes down the mouse it gets over it.
class PaintedImage : public TestControl
{
  public:
    PaintedImage() : TestControl(kRyTypeImage) {}
    bool MouseMove(int16_t x, int16_t y) override
    {
        // Answering false outside its rectangle lets the card treat the pointer as being over
        // something else.
        if (!RyRectangleContainsPoint(GetRect(), x, y)) return false;
        MessageLog().push_back("image move " + std::to_string(x) + " " + std::to_string(y));
        return true;
    }
    // The press is logged but answered with false, so where a row expects the card to take the
    // press, that answer is the card's own and not the image's.
    bool MouseDown(uint32_t button) override
    {
        MessageLog().push_back("image down " + std::to_string(button));
        return false;
    }
    // Overridden so that a copy is a PaintedImage as well and goes on logging. Only the rectangle
    // is carried over, the three arguments are ignored, and the caller owns the copy.
    RyControl *Clone(bool, uint32_t, bool) override
    {
        auto *copy = new PaintedImage;
        copy->SetRect(GetRect());
        return copy;
    }
};

RyControl *MakePaintedImage()
{
    return new PaintedImage;
}

TEST_F(CardToolsTest, APaintToolPaintsIntoANewImageTheSizeOfTheCard)
{
    // The field images says whether a factory for the image kind is registered, image_on_card
    // whether the card holds an image before the press, and taken is the answer expected from the
    // card's MouseDown.
    const struct
    {
        const char *name;
        uint32_t tool;
        bool images;
        bool image_on_card;
        bool taken;
        Lines heard;
    } rows[] = {
        {"the brush on a card without an image",
         kRyToolBrush,
         true,
         false,
         true,
         {"image move 20 30", "image down 1"}},
        {"the spray likewise",
         kRyToolSpray,
         true,
         false,
         true,
         {"image move 20 30", "image down 1"}},
        {"a card with an image already: nothing", kRyToolPencil, true, true, false, {}},
        {"a build without images takes the press and paints nothing",
         kRyToolBucket,
         false,
         false,
         true,
         {}},
        {"the eraser is no paint tool here", kRyToolEraser, true, false, false, {}},
    };
    card->SetRect({0, 0, 320, 240});
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The factory differs between rows, so the template is reset after each registration.
        // Without the reset, a row could still work with the template of the row before.
        RyControlKindRegister(kRyKindImage, row.images ? MakePaintedImage : nullptr);
        (void)RyTemplateReset(kRyTemplateImage);
        PaintedImage *present = nullptr;
        if (row.image_on_card)
        {
            // This image sits at 250,250, away from the press at 20,30. Its presence on the card
            // is what stops the paint tool, not its being under the pointer.
            present = new PaintedImage;
            present->SetId(stack->NextObjectId());
            card->AttachControl(present, nullptr);
            present->SetRect({250, 250, 10, 10});
        }
        RyCurrentTool = row.tool;
        (void)card->MouseMove(20, 30);
        // The log is cleared after the real move, so the expected "image move 20 30" has to come
        // out of the press: the new image is told where the pointer is before it gets the button.
        MessageLog().clear();
        EXPECT_EQ(card->MouseDown(1), row.taken);
        Lines heard;
        for (const std::string &line : MessageLog())
            if (line.rfind("image ", 0) == 0) heard.push_back(line);
        EXPECT_EQ(heard, row.heard);
        RyControl *made = card->GetMouseControl();
        if (!row.heard.empty())
        {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->GetType(), kRyTypeImage);
            EXPECT_EQ(Show(made->GetRect()), Show(card->GetRect()));
        }
        (void)card->MouseUp(1, false);
        // Each row starts from a card with the two controls alone.
        card->SetMouseControl(nullptr, false);
        // The card has just let go of its mouse control, so it keeps no pointer to what is deleted
        // here. The cast gives both entries one type, which the braced list needs, and the
        // fixture's own controls are skipped.
        for (RyControl *control : {made, static_cast<RyControl *>(present)})
            if (control != nullptr && control != left && control != right)
            {
                // The control is taken off the card and then out of the stack before it is
                // deleted, so neither still refers to it.
                ASSERT_TRUE(card->RemoveControl(control, true));
                stack->RemoveControl(control);
                delete control;
            }
    }
    RyControlKindRegister(kRyKindImage, nullptr);
    (void)RyTemplateReset(kRyTemplateImage);
}

} // namespace
