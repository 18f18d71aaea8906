// The group table: flags and the label, the lists of its controls, the content rectangle, and
// when a group may be a shared background.
#include <cstring>
#include <string>

#include "foundation/collections/data.h"

#include "objects/engine/event_queue.h"
#include "stack/group/group.h"
#include "stack/tests/group_test_support.h"
#include "stack/tests/property_test_support.h"

namespace
{

// Short names for the property ids, typed uint32_t so that they pass unchanged to WriteEmpty,
// SetProperty and GetProperty, which are called with plain numbers.
enum : uint32_t
{
    kLockUpdates = kRyPropertyLockUpdates,
    kCantDelete = kRyPropertyCantDelete,
    kShowPict = kRyPropertyShowPict,
    kBackgroundBehavior = kRyPropertyBackgroundBehavior,
    kSharedBehavior = kRyPropertySharedBehavior,
    kShowName = kRyPropertyShowName,
    kLabel = kRyPropertyLabel,
    kUnboundedVScroll = kRyPropertyUnboundedVScroll,
    kUnboundedHScroll = kRyPropertyUnboundedHScroll,
    kBoundingRect = kRyPropertyBoundingRect,
    kVScrollbar = kRyPropertyVScrollbar,
    kScrollbarWidth = kRyPropertyScrollbarWidth,
    kBackSize = kRyPropertyBackSize,
    kUnicodeLabel = kRyPropertyUnicodeLabel,
    kFormattedRect = kRyPropertyFormattedRect,
    kHScroll = kRyPropertyHScroll,
    kControlIds = kRyPropertyControlIds,
    kControlNames = kRyPropertyControlNames,
    kChildControlIds = kRyPropertyChildControlIds,
    kChildControlNames = kRyPropertyChildControlNames,
    kClipsToRect = kRyPropertyClipsToRect,
};

// Adds to the property fixture what a group needs: a control class for its scrollbars and builders
// for named groups and buttons. NewGroup leaves its group unplaced, so each test decides whether
// it goes on a card, into another group or on the stack alone; NewButton places its button at
// once.
class GroupPropertiesTest : public PropertyFixture
{
  protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        // Turning on a group's scrollbar makes a control of this kind, so the factory has to be in
        // place before a test writes vScrollbar. TearDown takes it out again, since the
        // registration is not part of the fixture object and would outlast it.
        RyControlKindRegister(kRyKindScrollbar, []() -> RyControl * { return new TestScrollbar; });
    }
    void TearDown() override
    {
        RyControlKindRegister(kRyKindScrollbar, nullptr);
        PropertyFixture::TearDown();
    }
    // As a script sets a property to empty.
    bool WriteEmpty(RyObject &object, uint32_t property)
    {
        // A status left by an earlier refused write would otherwise still stand when this one
        // runs.
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue value = RyExecValueEmpty();
        // The value goes in as a reference to the empty string, typed as such, not as text to be
        // parsed: for boundingRect this means "no fixed rectangle".
        value.value = RyValueOf(kRyEmptyString);
        value.type = kRyExecValueTypeValueRef;
        return object.SetProperty(context, 0, property, nullptr, false, value);
    }
    RyGroup *NewGroup(const char *name)
    {
        auto *group = new RyGroup;
        // Ids come from the stack's own counter, so the tests build their expected lists from
        // GetId() and not from fixed numbers.
        group->SetId(stack->NextObjectId());
        group->SetName(MakeName(name));
        return group;
    }
    TestControl *NewButton(const char *name, RyGroup *into)
    {
        auto *button = new TestControl;
        button->SetId(stack->NextObjectId());
        button->SetName(MakeName(name));
        // Left 20, top 20, width 30, height 20, so it reaches to 50,40. Id, name and rectangle are
        // set before the append, so the group never holds a half-prepared child. Other tests
        // depend on these numbers: the back size test expects the button still at 20,20.
        button->SetRect({20, 20, 30, 20});
        into->AppendControl(button);
        return button;
    }
};

TEST_F(GroupPropertiesTest, FlagsAndTheLabel)
{
    RyGroup *group = NewGroup("g");
    card->AttachControl(group, nullptr);
    EXPECT_EQ(Read(*group, kCantDelete), "false");
    EXPECT_TRUE(Write(*group, kCantDelete, "true"));
    // The flag word is checked beside the text, which ties the property to this very bit and not
    // just to a value that reads back.
    EXPECT_NE(group->GetFlags() & kRyGroupFlagCantDelete, 0u);
    // showPict is always on.
    EXPECT_TRUE(Write(*group, kShowPict, "false"));
    // The write reports success and yet has no effect, so a script that sets showPict to false
    // gets no error.
    EXPECT_EQ(Read(*group, kShowPict), "true");
    EXPECT_TRUE(Write(*group, kShowName, "true"));
    EXPECT_NE(group->GetFlags() & kRyGroupFlagShowName, 0u);
    // Even an empty label is written with the group from now on.
    EXPECT_TRUE(Write(*group, kLabel, ""));
    EXPECT_NE(group->GetFlags() & kRyGroupFlagLabel, 0u);
    EXPECT_TRUE(Write(*group, kLabel, "Options"));
    EXPECT_EQ(Read(*group, kLabel), "Options");
    EXPECT_TRUE(Write(*group, kClipsToRect, "true"));
    EXPECT_EQ(Read(*group, kClipsToRect), "true");
    EXPECT_TRUE(Write(*group, kLockUpdates, "true"));
    EXPECT_EQ(Read(*group, kLockUpdates), "true");
    // A closed group does not scroll.
    EXPECT_TRUE(Write(*group, kHScroll, "20"));
    // The write is accepted here too, but the offset stays 0, as no window was opened in this
    // test.
    EXPECT_EQ(Read(*group, kHScroll), "0");
}

TEST_F(GroupPropertiesTest, TheListsOfItsControlsAndTheContentRectangle)
{
    RyGroup *outer = NewGroup("outer");
    card->AttachControl(outer, nullptr);
    TestControl *first = NewButton("first", outer);
    RyGroup *inner = NewGroup("inner");
    outer->AppendControl(inner);
    TestControl *deep = NewButton("deep", inner);
    // One id to a line, in the order the controls were appended. The child lists stop at the
    // direct children, first and inner; the control lists go on into inner and add deep.
    std::string ids = std::to_string(first->GetId()) + "\n" + std::to_string(inner->GetId());
    EXPECT_EQ(Read(*outer, kChildControlIds), ids);
    EXPECT_EQ(Read(*outer, kControlIds), ids + "\n" + std::to_string(deep->GetId()));
    EXPECT_EQ(Read(*outer, kChildControlNames), "first\ninner");
    EXPECT_EQ(Read(*outer, kControlNames), "first\ninner\ndeep");
    // The rectangle is held as position and size but read as left, top, right, bottom. One at
    // 20,20 with width 30 and height 20 would read "20,20,50,40", hence the sums for the last two
    // numbers.
    const RyRectangle &content = outer->GetContentRect();
    EXPECT_EQ(Read(*outer, kFormattedRect), std::to_string(content.x) + "," +
                                                std::to_string(content.y) + "," +
                                                std::to_string(content.x + content.width) + "," +
                                                std::to_string(content.y + content.height));
    // Read only.
    EXPECT_FALSE(Write(*outer, kControlIds, "1"));
}

TEST_F(GroupPropertiesTest, OnlyATopLevelGroupOnOneCardIsAnUnsharedBackground)
{
    RyGroup *top = NewGroup("top");
    card->AttachControl(top, nullptr);
    RyGroup *nested = NewGroup("nested");
    top->AppendControl(nested);

    EXPECT_TRUE(Write(*top, kBackgroundBehavior, "true"));
    // The test has not written sharedBehavior: it reads true once the group has background
    // behaviour.
    EXPECT_EQ(Read(*top, kSharedBehavior), "true");
    EXPECT_FALSE(Write(*nested, kBackgroundBehavior, "true"));
    // Only the leading error number is compared, so the text that follows it does not matter. The
    // read after it shows that a refused write leaves the property as it was.
    EXPECT_EQ(Errors().substr(0, 3), "721");
    EXPECT_EQ(Read(*nested, kBackgroundBehavior), "false");

    // Placed on exactly one card it may be unshared.
    EXPECT_TRUE(Write(*top, kSharedBehavior, "false"));
    EXPECT_EQ(Read(*top, kSharedBehavior), "false");
    // On none it stays shared.
    RyGroup *loose = NewGroup("loose");
    // Set on the object directly, past the property setter and its conditions, to get a shared
    // group that is on no card. Its owner is then the stack itself, and it joins the stack's
    // controls without being attached to a card.
    loose->SetFlag(true, kRyGroupFlagSharedBehavior);
    loose->SetOwner(stack);
    stack->AppendControl(loose);
    EXPECT_FALSE(Write(*loose, kSharedBehavior, "false"));
    EXPECT_EQ(Errors().substr(0, 3), "722");
    // The flag stays set; it reads true only on a card.
    EXPECT_TRUE(loose->IsShared());
    EXPECT_EQ(Read(*loose, kSharedBehavior), "false");
}

TEST_F(GroupPropertiesTest, ScrollbarsUnboundedScrollingAndAFixedContentRectangle)
{
    RyGroup *group = NewGroup("g");
    card->AttachControl(group, nullptr);
    NewButton("b", group);
    EXPECT_TRUE(Write(*group, kVScrollbar, "true"));
    EXPECT_NE(group->GetVScrollbar(), nullptr);
    EXPECT_EQ(Read(*group, kVScrollbar), "true");
    EXPECT_TRUE(Write(*group, kVScrollbar, "false"));
    // Hiding the bar drops it from the group, not merely from view, so a pointer taken from
    // GetVScrollbar() must not be kept across such a write.
    EXPECT_EQ(group->GetVScrollbar(), nullptr);
    EXPECT_TRUE(Write(*group, kUnboundedHScroll, "true"));
    EXPECT_EQ(Read(*group, kUnboundedHScroll), "true");
    // Each direction has a setting of its own: the horizontal write just made leaves the vertical
    // one off.
    EXPECT_EQ(Read(*group, kUnboundedVScroll), "false");

    // Following the children, the bounding rectangle is empty.
    EXPECT_EQ(Read(*group, kBoundingRect), "");
    EXPECT_TRUE(Write(*group, kBoundingRect, "0,0,200,100"));
    EXPECT_EQ(Read(*group, kBoundingRect), "0,0,200,100");
    // The flag is what tells a fixed rectangle from one that follows the children. Writing empty
    // has to clear it as well as the text, which the last two checks confirm.
    EXPECT_NE(group->GetFlags() & kRyGroupFlagBoundingRect, 0u);
    EXPECT_TRUE(WriteEmpty(*group, kBoundingRect));
    EXPECT_EQ(Read(*group, kBoundingRect), "");
    EXPECT_EQ(group->GetFlags() & kRyGroupFlagBoundingRect, 0u);
}

TEST_F(GroupPropertiesTest, TheBackSizeChangesOnlyTheGroupsSize)
{
    RyGroup *group = NewGroup("g");
    card->AttachControl(group, nullptr);
    TestControl *button = NewButton("b", group);
    // Taken after the button went in, so it is the group's rectangle with its child already
    // inside, and the later checks see the effect of backSize alone.
    RyRectangle before = group->GetRect();
    EXPECT_TRUE(Write(*group, kBackSize, "300,200"));
    EXPECT_EQ(Read(*group, kBackSize), "300,200");
    // The new size extends from the same top left corner. Children hold their own positions, so
    // the button must not move along with the resize.
    EXPECT_EQ(group->GetRect().x, before.x);
    EXPECT_EQ(group->GetRect().y, before.y);
    EXPECT_EQ(button->GetRect().x, 20);
    EXPECT_EQ(button->GetRect().y, 20);
    EXPECT_EQ(Read(*group, kScrollbarWidth), "20");
    EXPECT_TRUE(Write(*group, kScrollbarWidth, "12"));
    EXPECT_EQ(group->GetScrollbarWidth(), 12);
}

TEST_F(GroupPropertiesTest, TheUnicodeLabelIsTheLabelInUTF16)
{
    RyGroup *group = NewGroup("g");
    card->AttachControl(group, nullptr);
    const char16_t units[] = u"Größe";
    RyOwned<RyData> data;
    // Five UTF-16 units of two bytes each make 10 bytes. The array has a sixth unit, the
    // terminator, which the explicit length keeps out of the label.
    ASSERT_TRUE(RyDataCreateWithBytes(units, 10, data.out()));
    context.SetStatus(kRyExecStatusNormal);
    RyExecValue value = RyExecValueEmpty();
    // The exec value only borrows the data, which the RyOwned above keeps alive through the call.
    // The values read back further down are released by hand instead.
    value.value = RyValueOf(data.get());
    value.type = kRyExecValueTypeValueRef;
    ASSERT_TRUE(group->SetProperty(context, 0, kUnicodeLabel, nullptr, false, value));
    EXPECT_EQ(TextOf(group->GetLabel()), u"Größe");
    // Set this way too, the label is part of the record.
    EXPECT_NE(group->GetFlags() & kRyGroupFlagLabel, 0u);
    RyExecValue read = RyExecValueEmpty();
    ASSERT_TRUE(group->GetProperty(context, 0, kUnicodeLabel, nullptr, false, read));
    RyExecValue bytes = RyExecValueEmpty();
    // The test does not assume which type the getter answers with: it converts whatever came back
    // to data, releases the first value, and looks at the bytes only once the conversion is known
    // to have raised no error.
    context.ConvertExecValue(read.type, read, kRyExecValueTypeDataRef, bytes);
    RyExecValueRelease(read);
    ASSERT_FALSE(context.HasError());
    EXPECT_EQ(RyDataGetLength(RyValueAs<RyData>(bytes.value)), 10u);
    EXPECT_EQ(std::memcmp(RyDataGetBytePtr(RyValueAs<RyData>(bytes.value)), units, 10), 0);
    RyExecValueRelease(bytes);
}

// The opaque flag and the shown name decide what the group's layer holds: a change marks it, the
// same value does not.
TEST_F(GroupPropertiesTest, OpaqueAndShowNameMarkTheLayerOnlyWhenTheyChange)
{
    RyGroup *group = NewGroup("g");
    card->AttachControl(group, nullptr);
    // The rows run on one group and build on each other, so their order matters: opaque goes on
    // (marks), on again (no change, no mark), then off (marks), and showName repeats the pattern.
    const struct
    {
        uint32_t property;
        const char *value;
        bool marks;
    } rows[] = {
        {kRyPropertyOpaque, "true", true},  {kRyPropertyOpaque, "true", false},
        {kRyPropertyOpaque, "false", true}, {kShowName, "true", true},
        {kShowName, "true", false},         {kShowName, "false", true},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(std::to_string(row.property) + " " + row.value);
        (void)group->ComputeLayerAttributes(true);
        // Computing the attributes clears the mark. Were it still set here, a row that expects a
        // mark would pass on the one left by the row before.
        ASSERT_FALSE(group->LayerAttributesDirty());
        EXPECT_TRUE(Write(*group, row.property, row.value));
        EXPECT_EQ(group->LayerAttributesDirty(), row.marks);
    }
}

// Made opaque or clear again, a group under the pointer has the card find again what the
// pointer is over; away from the pointer nothing is asked.
TEST_F(GroupPropertiesTest, OpacityUnderThePointerAsksWhatThePointerIsOver)
{
    RyGroup *group = NewGroup("g");
    NewButton("b", group);
    card->AttachControl(group, nullptr);
    // Covers 10,10 to 70,50, so the point 25,25 in the rows is inside the group and 200,200 is
    // outside.
    group->SetRect({10, 10, 60, 40});
    stack->OpenWindow(kRyStackModeTopLevel);
    // The input state is shared by the whole program, so the test names its own stack as the one
    // under the mouse, and clears that again before closing the window.
    RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, stack);
    const struct
    {
        int16_t x, y;
        const char *value;
        bool found;
    } rows[] = {
        {25, 25, "true", true},
        {25, 25, "false", true},
        {200, 200, "true", false},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(std::to_string(row.x) + " " + row.value);
        // Puts the last known position back to 0,0, so that a 25 found afterwards can only come
        // from this row's write. In the third row opaque really does change, from false to true,
        // so the 0 that remains is due to the pointer being elsewhere and not to an unchanged
        // value.
        group->SetLastMouse(0, 0);
        RyInputState.mouse_x = row.x;
        RyInputState.mouse_y = row.y;
        EXPECT_TRUE(Write(*group, kRyPropertyOpaque, row.value));
        // The group is told where the pointer is when the card asks again.
        EXPECT_EQ(group->GetLastMouseX(), row.found ? row.x : 0);
    }
    RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, nullptr);
    stack->CloseWindow();
}

} // namespace

// The object setters the group takes over keep its rectangle round its children, and a
// disabled group disables everything inside it.
TEST_F(GroupPropertiesTest, BorderChangesResizeTheGroupAndDisablingReachesEveryChild)
{
    // Needed by this test alone. The fixture and the other short names still resolve here, because
    // an unnamed namespace stays visible to the rest of its file.
    enum : uint32_t
    {
        kShowBorder = kRyPropertyShowBorder,
        kDisabled = kRyPropertyDisabled,
        kEnabled = kRyPropertyEnabled,
        kBorderWidth = kRyPropertyBorderWidth,
    };
    RyGroup *group = NewGroup("g");
    card->AttachControl(group, nullptr);
    NewButton("b", group);
    RyRectangle plain = group->GetRect();
    EXPECT_TRUE(Write(*group, kBorderWidth, "3"));
    EXPECT_TRUE(Write(*group, kShowBorder, "true"));
    EXPECT_EQ(Read(*group, kShowBorder), "true");
    // The border lies outside the children on both sides: width 3 adds 3 + 3 = 6 and moves the
    // left edge 3 to the left. Width 5, written while the border shows, gives 10 at once, and
    // hiding the border returns to the plain width although the border width is still 5.
    EXPECT_EQ(group->GetRect().width, plain.width + 6);
    EXPECT_EQ(group->GetRect().x, plain.x - 3);
    EXPECT_TRUE(Write(*group, kBorderWidth, "5"));
    EXPECT_EQ(group->GetRect().width, plain.width + 10);
    EXPECT_TRUE(Write(*group, kShowBorder, "false"));
    EXPECT_EQ(group->GetRect().width, plain.width);

    RyGroup *inner = NewGroup("inner");
    group->AppendControl(inner);
    TestControl *deep = NewButton("deep", inner);
    // The bar has to exist before the group is disabled, as the loop below looks at its flag too.
    // It is reached through GetVScrollbar() and is not one of the controls appended to the group.
    EXPECT_TRUE(Write(*group, kVScrollbar, "true"));
    EXPECT_TRUE(Write(*group, kDisabled, "true"));
    // The casts give the braced list a single element type; with pointers to different classes the
    // loop could not deduce one.
    for (RyObject *object :
         {static_cast<RyObject *>(group), static_cast<RyObject *>(inner),
          static_cast<RyObject *>(deep), static_cast<RyObject *>(group->GetVScrollbar())})
        EXPECT_NE(object->GetFlags() & kRyObjectFlagDisabled, 0u);
    // The enabled property is the same flag seen the other way round, so writing true clears
    // disabled on the group, on the bar and on the children down to the nested ones.
    EXPECT_TRUE(Write(*group, kEnabled, "true"));
    EXPECT_EQ(deep->GetFlags() & kRyObjectFlagDisabled, 0u);
    EXPECT_EQ(group->GetVScrollbar()->GetFlags() & kRyObjectFlagDisabled, 0u);
    EXPECT_EQ(Read(*inner, kDisabled), "false");
}
