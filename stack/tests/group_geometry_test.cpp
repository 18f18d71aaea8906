// The group's rectangle from its children, its locked forms, scrolling and the built-in
// scrollbars' places.
#include "group_test_support.h"

namespace
{

// Places children at known coordinates and compares the rectangles, offsets and scrollbar places
// that the group works out from them. An unlocked group wraps its visible children with a margin
// of 4 on each side, while a locked one keeps its own rectangle and scrolls the content behind it.
// Most expected numbers come from these two rules, so a change to the default margins or to the
// scrollbar thickness of 20 shifts many of them.
class GroupGeometryTest : public GroupFixture
{
  protected:
    // A locked group at {0, 0, 100, 100} holding one child of the rectangle.
    RyGroup *LockedGroup(RyRectangle child_rect, TestControl **r_child = nullptr)
    {
        RyGroup *group = AddGroup();
        // Locked before the child is added; otherwise the group would shrink or grow to fit the
        // child and lose its 100 × 100.
        group->SetFlag(true, kRyGroupFlagLockLocation);
        group->SetRect({0, 0, 100, 100});
        TestControl *child = AddChild(group, child_rect);
        if (r_child != nullptr) *r_child = child;
        return group;
    }
};

TEST_F(GroupGeometryTest, WithoutVisibleChildrenTheMarginsMakeTheRectangle)
{
    // The font chain of an object whose root has no owner ends at the default stack, which
    // would lead back to the root: the chain here ends at the root instead.
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    int32_t ascent, descent;
    // Stands in for the labelled group of the last row, so that the expected height comes from the
    // font in use and not from a fixed number.
    RyGroup probe;
    probe.SetFlag(true, kRyGroupFlagShowName);
    RyControlFontMetrics(probe, ascent, descent);
    // The label takes its font's height, less the border it overlaps.
    int32_t grow = ascent + descent - 2;
    struct Row
    {
        const char *name;
        uint32_t flags;
        RyRectangle expected;
    };
    // The margins alone make 4 + 4 = 8 each way. A border of 2 lies outside them, so the corner
    // moves by 2 and the size grows by 4; a scrollbar adds 20 on one side and leaves the corner.
    // The label grows the group upwards: with an ascent of 12 and a descent of 3, grow is 13, the
    // top 7 and the height 21.
    const Row rows[] = {
        {"margins only", 0, {10, 20, 8, 8}},
        {"a border of 2", kRyObjectFlagShowBorder, {8, 18, 12, 12}},
        {"a horizontal scrollbar", kRyGroupFlagHScrollbar, {10, 20, 8, 28}},
        {"a vertical scrollbar", kRyGroupFlagVScrollbar, {10, 20, 28, 8}},
        {"a label", kRyGroupFlagShowName, {10, int16_t(20 - grow), 8, uint16_t(8 + grow)}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyGroup *group = AddGroup();
        group->SetRect({10, 20, 50, 50});
        // Built by hand rather than with AddChild, so that it is already hidden when it joins and
        // the group has no visible child at any time.
        TestControl *hidden = new TestControl;
        hidden->SetId(stack->NextObjectId());
        hidden->SetRect({30, 30, 10, 10});
        hidden->SetFlag(false, kRyObjectFlagVisible);
        group->AppendControl(hidden);
        group->SetFlags(group->GetFlags() | row.flags);
        (void)group->ComputeRect(false);
        EXPECT_EQ(Show(group->GetRect()), Show(row.expected));
    }
}

TEST_F(GroupGeometryTest, ShowingAChildGrowsTheGroupsThatFollow)
{
    RyGroup *outer = AddGroup();
    RyGroup *inner = AddNestedGroup(outer);
    AddChild(inner, {100, 100, 20, 20});
    TestControl *hidden = AddChild(inner, {200, 100, 20, 20});
    hidden->SetFlag(false, kRyObjectFlagVisible);
    (void)inner->ComputeRect(false);
    // 100 − 4 = 96 and 20 + 8 = 28; the outer group adds its own margins around that, giving 92
    // and 36.
    EXPECT_EQ(Show(inner->GetRect()), "96,96,28,28");
    EXPECT_EQ(Show(outer->GetRect()), "92,92,36,36");

    hidden->SetFlag(true, kRyObjectFlagVisible);
    (void)inner->ComputeRect(false);
    // The children now span 100 to 220, so the width is 120 + 8 = 128, and 136 for the outer
    // group, which was not asked to compute anything itself.
    EXPECT_EQ(Show(inner->GetRect()), "96,96,128,28");
    EXPECT_EQ(Show(outer->GetRect()), "92,92,136,36");

    // With lockupdates the outer group stays as it is.
    outer->SetGroupFlag(true, kRyGroupLockUpdates);
    hidden->SetFlag(false, kRyObjectFlagVisible);
    (void)inner->ComputeRect(false);
    EXPECT_EQ(Show(inner->GetRect()), "96,96,28,28");
    // Without the lock the outer group would have gone back to 92,92,36,36 along with the inner
    // one.
    EXPECT_EQ(Show(outer->GetRect()), "92,92,136,36");
}

TEST_F(GroupGeometryTest, ALockedGroupKeepsItsRectangle)
{
    struct Row
    {
        const char *name;
        bool lock_location;
    };
    for (const Row &row : {Row{"lockLocation", true}, Row{"clipsToRect", false}})
    {
        SCOPED_TRACE(row.name);
        RyGroup *group = AddGroup();
        group->SetRect({0, 0, 50, 50});
        if (row.lock_location)
            group->SetFlag(true, kRyGroupFlagLockLocation);
        else
            group->SetGroupFlag(true, kRyGroupClipsToRect);
        AddChild(group, {200, 200, 30, 30});
        EXPECT_EQ(Show(group->GetRect()), "0,0,50,50");
        // The content still follows the child, 200 − 4 and 30 + 8, although the rectangle no
        // longer does.
        EXPECT_EQ(Show(group->GetContentRect()), "196,196,38,38");
    }
}

TEST_F(GroupGeometryTest, HorizontalScrollingClampsToTheContent)
{
    struct Row
    {
        const char *name;
        uint16_t child_width;
        bool unbounded;
        int32_t delta;
        int32_t offset;
    };
    // A child of 300 has a content of 308 with its margins, so a viewport of 100 can scroll by at
    // most 208. A child of 50 makes 58, which fits, so the offset stays 0. The unbounded flag
    // lifts both limits.
    const Row rows[] = {
        {"within the content", 300, false, 50, 50},
        {"past the end", 300, false, 1000, 208},
        {"before the start", 300, false, -20, 0},
        {"unbounded without a scrollbar", 300, true, 1000, 1000},
        {"unbounded, negative", 300, true, -30, -30},
        {"content narrower than the viewport", 50, false, 20, 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        TestControl *child;
        RyGroup *group = LockedGroup({0, 0, row.child_width, 50}, &child);
        group->SetFlag(row.unbounded, kRyGroupFlagUnboundedHScroll);
        EXPECT_EQ(group->ScrollHorizontally(row.delta, false), kRyExecStatusNormal);
        EXPECT_EQ(group->GetHScroll(), row.offset);
        EXPECT_EQ(child->GetRect().x, -row.offset);
        // The content starts one margin left of the child, and both move by the same offset.
        EXPECT_EQ(group->GetContentRect().x, -4 - row.offset);
    }
}

TEST_F(GroupGeometryTest, ScrollingAnOpenGroupSendsScrollbarDrag)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    TestControl *child;
    RyGroup *group = LockedGroup({0, 0, 300, 50}, &child);
    group->Open();
    // Drops what opening the window and the group may have logged, so that only the scroll is
    // compared.
    MessageLog().clear();
    // Nothing handles the message, and the status says so, but the scroll takes effect all the
    // same.
    EXPECT_EQ(group->SetHScroll(60), kRyExecStatusNotHandled);
    EXPECT_EQ(group->GetHScroll(), 60);
    EXPECT_EQ(MessageLog(), (std::vector<std::string>{"root scrollbarDrag 60"}));
    group->Close();
}

TEST_F(GroupGeometryTest, SettingHScrollOnAClosedGroupDoesNothing)
{
    TestControl *child;
    RyGroup *group = LockedGroup({0, 0, 300, 50}, &child);
    // Unlike on the open group above, the status is normal and the offset stays where it was.
    EXPECT_EQ(group->SetHScroll(60), kRyExecStatusNormal);
    EXPECT_EQ(group->GetHScroll(), 0);
    EXPECT_EQ(child->GetRect().x, 0);
}

TEST_F(GroupGeometryTest, MovingAScrolledGroup)
{
    TestControl *child;
    RyGroup *group = LockedGroup({0, 0, 300, 300}, &child);
    group->SetScrollbarShown(true, true);
    ASSERT_NE(group->GetHScrollbar(), nullptr);
    (void)group->ScrollHorizontally(40 - group->GetHScroll(), false);
    // The scroll above is given as a distance from the current offset, so it ends at 40 even if
    // showing the scrollbar had already moved the content.
    ASSERT_EQ(group->GetHScroll(), 40);
    RyRectangle before = child->GetRect();

    // The whole group moves: the children come along and the offset stays.
    group->SetRect({30, 10, 100, 100});
    EXPECT_EQ(group->GetHScroll(), 40);
    EXPECT_EQ(child->GetRect().x, before.x + 30);
    EXPECT_EQ(child->GetRect().y, before.y + 10);

    // Only the top-left corner moves: the children stay and the offset follows the corner.
    before = child->GetRect();
    // The right edge stays at 130 while the left one goes from 30 to 40, so 10 more pixels of the
    // content are cut off and the offset grows from 40 to 50.
    group->SetRect({40, 10, 90, 100});
    EXPECT_EQ(Show(child->GetRect()), Show(before));
    EXPECT_EQ(group->GetHScroll(), 50);
    EXPECT_EQ(group->GetHScroll(), group->GetViewportRect().x - group->GetContentRect().x);
}

TEST_F(GroupGeometryTest, BothScrollbarsOverlapByOnePixel)
{
    RyGroup *group = AddGroup();
    group->SetFlag(true, kRyGroupFlagLockLocation);
    group->SetRect({0, 0, 200, 150});
    AddChild(group, {0, 0, 400, 400});
    group->SetScrollbarShown(true, true);
    group->SetScrollbarShown(false, true);
    TestScrollbar *h = static_cast<TestScrollbar *>(group->GetHScrollbar());
    TestScrollbar *v = static_cast<TestScrollbar *>(group->GetVScrollbar());
    ASSERT_NE(h, nullptr);
    ASSERT_NE(v, nullptr);
    // The vertical scrollbar takes 20 of the 200 pixels, and the horizontal one runs one pixel
    // into it: 180 + 1 = 181. Downwards it is 130 + 1 = 131.
    EXPECT_EQ(Show(h->GetRect()), "0,130,181,20");
    EXPECT_EQ(Show(v->GetRect()), "180,0,20,131");
    EXPECT_TRUE(h->embedded);
    // The thumb stands for the visible width, 200 − 20 = 180, without the shared pixel.
    EXPECT_EQ(h->thumb_size, 180);
    EXPECT_EQ(h->line, 8);
    // Hiding one gives the other the whole side back.
    group->SetScrollbarShown(false, false);
    EXPECT_EQ(group->GetVScrollbar(), nullptr);
    EXPECT_EQ(Show(h->GetRect()), "0,130,200,20");
}

TEST_F(GroupGeometryTest, AFollowingGroupStartsUnscrolled)
{
    RyGroup *group = AddGroup();
    TestControl *child = AddChild(group, {10, 10, 40, 40});
    // The group is as wide as its content, 40 + 8 = 48, which leaves no distance to scroll; the
    // call still reports a normal status.
    EXPECT_EQ(group->ScrollHorizontally(5, false), kRyExecStatusNormal);
    EXPECT_EQ(group->GetHScroll(), 0);
    EXPECT_EQ(child->GetRect().x, 10);
}

} // namespace
