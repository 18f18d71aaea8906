// The scrollbar's own values and copies, and the built-in scrollbars a group makes of it.
#include "controls/scrollbar/scrollbar.h"
#include "stack/control/kinds.h"
#include "stack/group/group.h"
#include "stack/tests/stack_test_support.h"

namespace
{

class ScrollbarTest : public StackFixture
{
  protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        RyScrollbarRegisterKind();
    }
    void TearDown() override
    {
        RyControlKindRegister(kRyKindScrollbar, nullptr);
        StackFixture::TearDown();
    }
};

TEST_F(ScrollbarTest, ANewScrollbarAndItsCopy)
{
    RyScrollbar scrollbar;
    EXPECT_EQ(scrollbar.GetStartValue(), 0);
    EXPECT_EQ(scrollbar.GetEndValue(), 65535);
    EXPECT_EQ(scrollbar.GetThumbPos(), 0);
    EXPECT_EQ(scrollbar.GetThumbSize(), 8192);
    EXPECT_EQ(scrollbar.GetLineIncrement(), 512);
    EXPECT_EQ(scrollbar.GetPageIncrement(), 8192);
    EXPECT_EQ(scrollbar.GetType(), kRyTypeScrollbar);

    scrollbar.Configure(30, 100, 8, 400);
    ASSERT_TRUE(scrollbar.SetRangeEnd(true, MakeString("-5")));
    ASSERT_TRUE(scrollbar.SetRangeEnd(false, MakeString("400.0")));
    scrollbar.SetEmbedded(true);
    RyControl *copy = scrollbar.Clone(false, 0, false);
    ASSERT_NE(copy, nullptr);
    auto *same = static_cast<RyScrollbar *>(copy);
    EXPECT_EQ(same->GetThumbPos(), 30);
    EXPECT_EQ(same->GetThumbSize(), 100);
    EXPECT_EQ(same->GetPageIncrement(), 100);
    EXPECT_EQ(same->GetLineIncrement(), 8);
    EXPECT_EQ(same->GetEndValue(), 400);
    EXPECT_EQ(same->GetStartValue(), -5);
    EXPECT_EQ(Text(same->GetStartText()), "-5");
    EXPECT_EQ(Text(same->GetEndText()), "400.0");
    // Whoever takes the copy embeds it again.
    EXPECT_FALSE(same->IsEmbedded());
    delete copy;
}

TEST_F(ScrollbarTest, MovingTheThumbRedrawsAnOpenScrollbarOnlyWhenItMoves)
{
    // Large enough to show the scrollbar: only what the window shows is redrawn.
    stack->SetRect({0, 0, 400, 400});
    stack->OpenWindow(kRyStackModeTopLevel);
    stack->ClearPendingUpdate();
    RyScrollbar *scrollbar = static_cast<RyScrollbar *>(RyControlKindCreate(kRyKindScrollbar));
    ASSERT_NE(scrollbar, nullptr);
    scrollbar->SetId(stack->NextObjectId());
    scrollbar->SetRect({300, 300, 20, 100});
    card->AttachControl(scrollbar, nullptr);
    scrollbar->Open();
    scrollbar->SetThumbPos(0);
    EXPECT_EQ(stack->GetPendingUpdate().width, 0);
    scrollbar->SetThumbPos(12.5);
    EXPECT_EQ(scrollbar->GetThumbPos(), 12.5);
    EXPECT_EQ(stack->GetPendingUpdate().x, 300);
    scrollbar->Close();
}

TEST_F(ScrollbarTest, AGroupsScrollbarsComeFromTheKindTableAndGoWithItsCopies)
{
    RyGroup *group = new RyGroup;
    group->SetId(stack->NextObjectId());
    card->AttachControl(group, nullptr);
    group->SetFlag(true, kRyGroupFlagLockLocation);
    group->SetRect({0, 0, 100, 100});
    TestControl *child = new TestControl;
    child->SetId(stack->NextObjectId());
    child->SetRect({0, 0, 400, 50});
    group->AppendControl(child);
    group->SetScrollbarShown(true, true);
    auto *h = static_cast<RyScrollbar *>(group->GetHScrollbar());
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->IsEmbedded());
    EXPECT_EQ(h->GetOwner(), group);
    // The content starts a margin left of the viewport, so the thumb starts scrolled by 4; it
    // is as wide as the viewport, and the range reaches the content's far edge (404) past it.
    EXPECT_EQ(h->GetThumbPos(), 4);
    EXPECT_EQ(h->GetThumbSize(), 100);
    EXPECT_EQ(h->GetEndValue(), 4 + 404);

    RyGroup *copy = group->CopyGroup(false, 0, true, false);
    ASSERT_NE(copy, nullptr);
    auto *copied = static_cast<RyScrollbar *>(copy->GetHScrollbar());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, h);
    EXPECT_TRUE(copied->IsEmbedded());
    EXPECT_EQ(copied->GetThumbSize(), 100);
    delete copy;
}

} // namespace
