// What a control asks its stack to draw again: part of it grown by its effects, its old and
// new areas when it moves or resizes, an outset for the focus border, a change of visibility;
// an enclosing group cuts the area to itself, and nothing is asked while closed or hidden.
#include <functional>
#include <string>

#include "stack/drawing/bitmap_effects.h"
#include "stack/group/group.h"
#include "stack_test_support.h"

namespace
{

std::string Show(const RyRectangle &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

class ControlRedrawTest : public StackFixture
{
  protected:
    TestControl *control = nullptr;

    void SetUp() override
    {
        StackFixture::SetUp();
        control = Add();
        control->SetRect({100, 100, 50, 40});
        stack->OpenWindow(kRyStackModeTopLevel);
        ASSERT_GT(control->GetOpenCount(), 0u);
    }
    void TearDown() override
    {
        stack->CloseWindow();
        StackFixture::TearDown();
    }
    // A glow of the size, so that the effects show in the areas.
    static RyBitmapEffects *Glow(uint32_t size)
    {
        auto *effects = new RyBitmapEffects;
        effects->mask = 1u << kRyEffectOuterGlow;
        effects->effects[kRyEffectOuterGlow] = {0, size << 7, 0, 0};
        return effects;
    }
};

TEST_F(ControlRedrawTest, EachRequestAsksForItsArea)
{
    struct Row
    {
        const char *name;
        std::function<void(TestControl &)> request;
        const char *pending;
    };
    const Row rows[] = {
        {"the whole control", [](TestControl &c) { c.RedrawAll(); }, "100,100,50,40"},
        {"a part",
         [](TestControl &c) {
             c.RedrawRect({110, 110, 5, 5});
         },
         "110,110,5,5"},
        {"a part grown by a glow",
         [](TestControl &c)
         {
             c.SetBitmapEffects(Glow(3));
             c.RedrawRect({110, 110, 5, 5});
         },
         "107,107,11,11"},
        {"an outset and the control", [](TestControl &c) { c.RedrawWithOutset(2); }, "98,98,54,44"},
        {"moved: the old and the new area",
         [](TestControl &c) {
             c.SetRectAndRedraw({200, 100, 50, 40}, false);
         },
         "100,100,150,40"},
        {"before a move: the current and the coming area",
         [](TestControl &c)
         {
             c.RedrawForRectChange({200, 100, 50, 40}, false);
             EXPECT_EQ(Show(c.GetRect()), "100,100,50,40") << "the rectangle stays";
         },
         "100,100,150,40"},
        {"before a move with a glow",
         [](TestControl &c)
         {
             c.SetBitmapEffects(Glow(3));
             c.RedrawForRectChange({100, 200, 50, 40}, false);
         },
         "97,97,56,146"},
        {"the layer area", [](TestControl &c) { c.RedrawLayerArea(); }, "100,100,50,40"},
        {"moved nowhere, not forced",
         [](TestControl &c) { c.SetRectAndRedraw(c.GetRect(), false); }, "0,0,0,0"},
        {"moved nowhere, forced", [](TestControl &c) { c.SetRectAndRedraw(c.GetRect(), true); },
         "100,100,50,40"},
        {"from an old rectangle",
         [](TestControl &c) {
             c.RedrawFromOldRect({0, 0, 10, 10});
         },
         "0,0,150,140"},
        {"hidden: the area it left",
         [](TestControl &c)
         {
             RyRectangle before = c.GetEffectiveRect();
             c.SetFlag(false, kRyObjectFlagVisible);
             c.RedrawForVisibility(before);
         },
         "100,100,50,40"},
        {"hidden, nothing more",
         [](TestControl &c)
         {
             c.SetFlag(false, kRyObjectFlagVisible);
             c.RedrawAll();
         },
         "0,0,0,0"},
        {"shown again",
         [](TestControl &c)
         {
             c.SetFlag(false, kRyObjectFlagVisible);
             RyRectangle before = c.GetEffectiveRect();
             c.SetFlag(true, kRyObjectFlagVisible);
             c.RedrawForVisibility(before);
         },
         "100,100,50,40"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        control->SetRect({100, 100, 50, 40});
        control->SetFlag(true, kRyObjectFlagVisible);
        control->SetBitmapEffects(nullptr);
        stack->ClearPendingUpdate();
        row.request(*control);
        EXPECT_EQ(Show(stack->GetPendingUpdate()), row.pending);
    }
}

TEST_F(ControlRedrawTest, AGroupCutsTheAreaToItselfAndAClosedControlAsksNothing)
{
    auto *group = new RyGroup;
    group->SetId(stack->NextObjectId());
    auto *child = new TestControl;
    child->SetId(stack->NextObjectId());
    group->AppendControl(child);
    card->AttachControl(group, nullptr);
    // Opened again, so that the new group opens with its card.
    stack->CloseWindow();
    stack->OpenWindow(kRyStackModeTopLevel);
    ASSERT_GT(child->GetOpenCount(), 0u);
    // A group that keeps its rectangle, narrower than its child.
    group->SetFlag(true, kRyGroupFlagLockLocation);
    group->SetRect({0, 0, 40, 45});
    child->SetRect({30, 40, 20, 10});
    ASSERT_EQ(Show(group->GetRect()), "0,0,40,45");
    stack->ClearPendingUpdate();
    child->RedrawAll();
    EXPECT_EQ(Show(stack->GetPendingUpdate()), "30,40,10,5");

    // The group's glow widens what it lets through.
    group->SetBitmapEffects(Glow(4));
    stack->ClearPendingUpdate();
    child->RedrawAll();
    EXPECT_EQ(Show(stack->GetPendingUpdate()), "26,36,18,13");

    TestControl closed;
    closed.SetRect({0, 0, 10, 10});
    closed.SetOwner(card);
    stack->ClearPendingUpdate();
    closed.RedrawAll();
    closed.RedrawRect({0, 0, 5, 5});
    EXPECT_EQ(Show(stack->GetPendingUpdate()), "0,0,0,0");
}

} // namespace
