// The card's own properties, read and set as a script would: the bounds of what it shows, the
// lists of its controls and groups, its number, its flags, the rows a card refuses and the look
// that redraws its whole window.
#include <string>

#include "script/property_ids.h"
#include "stack/core/engine_lists.h"
#include "stack/group/group.h"
#include "stack/tests/display_screen.h"
#include "stack/tests/property_test_support.h"
#include "stack/window/redraw.h"

namespace
{

// Reads and writes a card's properties as text and compares the result, or the error left behind,
// with what a script should see. The helpers put named controls and groups on a card of a fixed
// 400 by 300 size, so the expected rectangles can be worked out by hand. Most tests go through
// rows of property numbers, and a read-only property is checked twice: once for its value, and
// once for the refusal of a write with its error code. The last test needs a screen and a list of
// open stacks, which it sets up and takes down itself.
class CardPropertiesTest : public PropertyFixture
{
  protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        card->SetRect({0, 0, 400, 300});
    }
    RyGroup *AddGroup(const char *name, bool background, bool shared)
    {
        RyGroup *group = new RyGroup;
        group->SetId(stack->NextObjectId());
        group->SetName(MakeName(name));
        // The flag means the opposite of the argument, so it is set for a group that is not a
        // background.
        group->SetFlag(!background, kRyGroupFlagNotBackground);
        group->SetFlag(shared, kRyGroupFlagSharedBehavior);
        // No control is named to go below, so the group lands on top; the list tests rely on
        // controls being layered in the order they are added.
        card->AttachControl(group, nullptr);
        return group;
    }
    TestControl *AddNamed(const char *name, RyRectangle rect, bool visible = true)
    {
        TestControl *control = Add();
        control->SetName(MakeName(name));
        control->SetRect(rect);
        control->SetFlag(visible, kRyObjectFlagVisible);
        return control;
    }
    TestControl *AddInside(RyGroup *group, const char *name, RyRectangle rect)
    {
        TestControl *control = new TestControl;
        control->SetId(stack->NextObjectId());
        control->SetName(MakeName(name));
        control->SetRect(rect);
        // The child goes to the end of the group's ring and the card's own list is left alone.
        group->AppendControl(control);
        return control;
    }
};

TEST_F(CardPropertiesTest, TheFormattedBoundsAreWhatTheCardShows)
{
    // With nothing to show, the bounds shrink to a point at the middle of the card: half of 400
    // and half of 300.
    EXPECT_EQ(Read(*card, kRyPropertyFormattedRect), "200,150,200,150") << "nothing at all";
    RyGroup *hidden = AddGroup("hidden", false, false);
    hidden->SetFlag(false, kRyObjectFlagVisible);
    // The child itself is not hidden. It must still not count, because the group around it is.
    AddInside(hidden, "inside", {10, 10, 50, 50});
    EXPECT_EQ(Read(*card, kRyPropertyFormattedRect), "200,150,200,150")
        << "its only visible control is in a hidden group";
    AddNamed("shown", {20, 30, 100, 40});
    // If this hidden control counted, the left and top would be 0 and the right edge 390.
    AddNamed("not shown", {0, 0, 390, 290}, false);
    AddNamed("also shown", {300, 200, 50, 60});
    // Rectangles are made from left, top, width and height but read as left, top, right, bottom.
    // The two visible controls reach from 20,30 to 120,70 and from 300,200 to 350,260, so together
    // they cover 20,30 to 350,260, which is 330 wide and 230 high.
    EXPECT_EQ(Read(*card, kRyPropertyFormattedRect), "20,30,350,260");
    EXPECT_EQ(Read(*card, kRyPropertyFormattedLeft), "20");
    EXPECT_EQ(Read(*card, kRyPropertyFormattedTop), "30");
    EXPECT_EQ(Read(*card, kRyPropertyFormattedWidth), "330");
    EXPECT_EQ(Read(*card, kRyPropertyFormattedHeight), "230");
    EXPECT_FALSE(Write(*card, kRyPropertyFormattedRect, "0,0,1,1"));
    EXPECT_EQ(Errors(), "361,0,0");
}

TEST_F(CardPropertiesTest, TheListsNameEachControlAndGroupByItsBehaviour)
{
    TestControl *first = AddNamed("first", {0, 0, 10, 10});
    RyGroup *both = AddGroup("both", true, true);
    TestControl *in_a = AddInside(both, "a", {0, 0, 5, 5});
    TestControl *in_b = AddInside(both, "b", {0, 0, 5, 5});
    RyGroup *plain = AddGroup("plain", false, false);
    TestControl *last = AddNamed("last", {0, 0, 10, 10});
    auto id = [](RyObject *object) { return std::to_string(object->GetId()); };
    // The expected texts are strings built at run time, since the ids are known only once the
    // controls exist.
    const struct
    {
        uint32_t property;
        std::string reads;
    } rows[] = {
        {kRyPropertyControlIds, id(first) + "\n" + id(both) + "\n" + id(in_a) + "\n" + id(in_b) +
                                    "\n" + id(plain) + "\n" + id(last)},
        {kRyPropertyControlNames, "first\nboth\na\nb\nplain\nlast"},
        {kRyPropertyChildControlIds,
         id(first) + "\n" + id(both) + "\n" + id(plain) + "\n" + id(last)},
        {kRyPropertyChildControlNames, "first\nboth\nplain\nlast"},
        {kRyPropertyGroupIds, id(both) + "\n" + id(plain)},
        {kRyPropertyGroupNames, "both\nplain"},
        {kRyPropertyBackgroundIds, id(both)},
        {kRyPropertyBackgroundNames, "both"},
        {kRyPropertySharedGroupIds, id(both)},
        {kRyPropertySharedGroupNames, "both"},
        {kRyPropertyDefaultButton, ""},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.property);
        EXPECT_EQ(Read(*card, row.property), row.reads);
        // None of these lists can be set, and the refusal comes with the same error for each.
        EXPECT_FALSE(Write(*card, row.property, "1"));
        EXPECT_EQ(Errors(), "361,0,0");
    }
}

TEST_F(CardPropertiesTest, TheNumberMovesTheCardFirstOrLast)
{
    RyCard *second = new RyCard, *third = new RyCard;
    for (RyCard *more : {second, third})
    {
        more->SetId(stack->NextObjectId());
        stack->AddCard(more);
    }
    EXPECT_EQ(Read(*third, kRyPropertyNumber), "3");
    // Number 0 is below the first place and moves the card there: the order becomes third, card,
    // second. That is why the fixture's card then reads 2, through the layer property, which
    // answers the same number.
    ASSERT_TRUE(Write(*third, kRyPropertyNumber, "0"));
    EXPECT_EQ(Read(*third, kRyPropertyNumber), "1");
    EXPECT_EQ(Read(*card, kRyPropertyLayer), "2");
    // Number 12 is past the three cards and is taken as the last place, so the order is card,
    // second, third again.
    ASSERT_TRUE(Write(*third, kRyPropertyLayer, "12"));
    EXPECT_EQ(Read(*third, kRyPropertyNumber), "3");
    EXPECT_EQ(Read(*second, kRyPropertyNumber), "2");
}

TEST_F(CardPropertiesTest, FlagsShowPictAndTheRowsACardRefuses)
{
    const struct
    {
        uint32_t property;
        const char *value, *reads;
    } rows[] = {
        {kRyPropertyMark, "true", "true"},
        {kRyPropertyDontSearch, "true", "true"},
        {kRyPropertyCantDelete, "true", "true"},
        {kRyPropertyShowPict, "false", "true"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.property);
        EXPECT_TRUE(Write(*card, row.property, row.value));
        EXPECT_EQ(Read(*card, row.property), row.reads);
    }
    // The mark written as text must have reached the card's own flag bit, not just the property's
    // answer.
    EXPECT_NE(card->GetFlags() & kRyCardFlagMarked, 0u);
    for (uint32_t refused :
         {kRyPropertyVisible, kRyPropertyInvisible, kRyPropertyEnabled, kRyPropertyDisabled,
          kRyPropertyTraversalOn, kRyPropertyShadow, kRyPropertyLockLocation, kRyPropertyToolTip,
          kRyPropertyUnicodeToolTip})
    {
        SCOPED_TRACE(refused);
        // A refused property fails both ways with different errors, 348 for the read and 361 for
        // the write, so the errors are checked after each step.
        EXPECT_EQ(Read(*card, refused), "(failed)");
        EXPECT_EQ(Errors(), "348,0,0");
        EXPECT_FALSE(Write(*card, refused, "true"));
        EXPECT_EQ(Errors(), "361,0,0");
    }
    for (uint32_t geometry : {kRyPropertyRectangle, kRyPropertyWidth, kRyPropertyTopLeft})
    {
        SCOPED_TRACE(geometry);
        EXPECT_EQ(Read(*card, geometry), Read(*card, geometry, true));
        // The geometry can be read but not set. One value serves all three, though 10 alone is no
        // full rectangle or point: the refusal has the same error as for the width, which still
        // reads 400 afterwards.
        EXPECT_FALSE(Write(*card, geometry, "10"));
        EXPECT_EQ(Errors(), "361,0,0");
    }
    EXPECT_EQ(Read(*card, kRyPropertyWidth), "400");
}

TEST_F(CardPropertiesTest, TheCardsBackColourRedrawsTheWholeWindow)
{
    DisplayScreen screen;
    RyScreenContextSet(&screen);
    // The window is opened only after the screen and the list of open stacks are in place and the
    // stack has its size.
    RyOpenStacks = new RyStackList(true);
    ASSERT_TRUE(RyOpenStacks->Add(stack));
    stack->SetRect({0, 0, 400, 300});
    stack->OpenWindow(kRyStackModeTopLevel);
    // Opening the window may leave an update of its own. It is cleared so that what is pending
    // afterwards comes from the colour alone.
    stack->ClearPendingUpdate();
    EXPECT_TRUE(Write(*card, kRyPropertyBackColor, "1,2,3"));
    EXPECT_EQ(ShowRect(stack->GetPendingUpdate()), "0,0,400,300");
    // The window closes while the screen and the list still exist. The globals are then reset,
    // because the screen is a local object and the pointer to it would outlive this test.
    stack->CloseWindow();
    delete RyOpenStacks;
    RyOpenStacks = nullptr;
    RyScreenContextSet(nullptr);
    RyScreenDirty = false;
}

} // namespace
