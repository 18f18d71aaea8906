// The layer mode a control is composited in: from the mode asked for, the control's kind, its
// decorations, ink and effects; kept until something that enters the choice changes. And what
// a scrolling group redraws: its content's area, its window area alone for the layer area.
#include <string>

#include "group_test_support.h"
#include "stack/drawing/bitmap_effects.h"

namespace
{

// The tests set up controls through direct setters, not script properties, and then ask
// ComputeLayerAttributes for the mode. Called with false it only answers; called with true it also
// stores the answer and clears the dirty mark, and GetEffectiveLayerMode, IsLayerOpaque and
// IsLayerSprite report what was stored. While the mark is clear a stored mode is returned as it
// is, so a setter that does not mark has no visible effect. The last test stores the scrolling
// mode on a group in an open window and reads the redrawn areas from the stack's pending update.
constexpr uint32_t kShowName = 0x40000;
constexpr uint32_t kShadow = 0x80;
constexpr uint8_t kInkBlendSrcOver = 29;
constexpr uint8_t kInkBlendMultiply = 30;

// Makes a set with one effect switched on: the mask bit and the array slot share the index, and
// both must be filled. The caller hands the result to SetBitmapEffects and does not delete it.
RyBitmapEffects *Effect(uint32_t kind)
{
    auto *effects = new RyBitmapEffects;
    effects->mask = 1u << kind;
    effects->effects[kind] = {0, 4u << 7, 0, 0};
    return effects;
}

class ControlLayersTest : public GroupFixture
{
};

TEST_F(ControlLayersTest, TheEffectiveModeFollowsFromTheRequestAndTheControl)
{
    struct Row
    {
        const char *name;
        uint32_t type;
        // The request as a number: 0 static, 1 dynamic, 2 scrolling, 3 container, as the plain
        // rows below show.
        uint8_t requested;
        uint32_t flags;
        uint8_t ink;
        // The sentinel is negative because an effect kind of 0 would still be an effect.
        int effect; // -1 none
        bool hide_focus_border;
        RyLayerMode effective;
        bool opaque;
        bool sprite;
    };
    // A request the control cannot meet falls back: scrolling becomes dynamic, container becomes
    // static. Only the multiplying ink lifts a static control to dynamic; the source-over ink
    // leaves it static. In these rows the dynamic and scrolling layers are sprites, the static and
    // container ones are not.
    const Row rows[] = {
        {"static button", kRyTypeButton, 0, 0, kRyInkSrcCopy, -1, false, kRyLayerModeStatic, false,
         false},
        {"static over", kRyTypeButton, 0, 0, kInkBlendSrcOver, -1, false, kRyLayerModeStatic, false,
         false},
        {"static with a multiplying ink is a sprite", kRyTypeButton, 0, 0, kInkBlendMultiply, -1,
         false, kRyLayerModeDynamic, false, true},
        {"dynamic", kRyTypeButton, 1, 0, kRyInkSrcCopy, -1, false, kRyLayerModeDynamic, false,
         true},
        {"a button cannot scroll", kRyTypeButton, 2, 0, kRyInkSrcCopy, -1, false,
         kRyLayerModeDynamic, false, true},
        {"a plain group scrolls", kRyTypeGroup, 2, 0, kRyInkSrcCopy, -1, false,
         kRyLayerModeScrolling, false, true},
        {"a group with a border cannot scroll", kRyTypeGroup, 2, kRyObjectFlagShowBorder,
         kRyInkSrcCopy, -1, false, kRyLayerModeDynamic, false, true},
        {"a group showing its name cannot scroll", kRyTypeGroup, 2, kShowName, kRyInkSrcCopy, -1,
         false, kRyLayerModeDynamic, false, true},
        {"a group with an effect is never unadorned", kRyTypeGroup, 2, 0, kRyInkSrcCopy,
         kRyEffectInnerGlow, false, kRyLayerModeDynamic, false, true},
        {"an opaque group without its own colour cannot scroll", kRyTypeGroup, 2,
         kRyObjectFlagOpaque, kRyInkSrcCopy, -1, false, kRyLayerModeDynamic, true, true},
        {"a plain group contains", kRyTypeGroup, 3, 0, kRyInkSrcCopy, -1, false,
         kRyLayerModeContainer, false, false},
        {"an opaque group does not contain", kRyTypeGroup, 3, kRyObjectFlagOpaque, kRyInkSrcCopy,
         -1, false, kRyLayerModeStatic, true, false},
        {"a button does not contain", kRyTypeButton, 3, 0, kRyInkSrcCopy, -1, false,
         kRyLayerModeStatic, false, false},
        {"a drop shadow makes a group see-through", kRyTypeGroup, 0, kRyObjectFlagOpaque,
         kRyInkSrcCopy, kRyEffectDropShadow, false, kRyLayerModeStatic, false, false},
        {"an inner glow keeps it opaque", kRyTypeGroup, 0, kRyObjectFlagOpaque, kRyInkSrcCopy,
         kRyEffectInnerGlow, false, kRyLayerModeStatic, true, false},
        {"an opaque field without a focus border", kRyTypeField, 0, kRyObjectFlagOpaque,
         kRyInkSrcCopy, -1, true, kRyLayerModeStatic, true, false},
        {"an opaque field with its focus border", kRyTypeField, 0, kRyObjectFlagOpaque,
         kRyInkSrcCopy, -1, false, kRyLayerModeStatic, false, false},
        {"an opaque field with a shadow", kRyTypeField, 0, kRyObjectFlagOpaque | kShadow,
         kRyInkSrcCopy, -1, true, kRyLayerModeStatic, false, false},
        {"an opaque button is not an opaque layer", kRyTypeButton, 0, kRyObjectFlagOpaque,
         kRyInkSrcCopy, -1, true, kRyLayerModeStatic, false, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyControl *control = nullptr;
        // Scrolling and containing are only for groups, so those rows use a real RyGroup; the
        // others need no more than a test control reporting the type.
        if (row.type == kRyTypeGroup)
            control = new RyGroup;
        else
            control = new TestControl(row.type);
        control->SetFlags(row.flags);
        control->SetInk(row.ink);
        // This flag hides the border, so true is the plain case here, unlike the flags that add a
        // decoration.
        control->SetExtraFlag(row.hide_focus_border, kRyObjectExtraHideFocusBorder);
        if (row.effect >= 0) control->SetBitmapEffects(Effect(uint32_t(row.effect)));
        control->SetStoredLayerMode(row.requested);
        // Asked without storing first: the answer is already right, yet the mark stays and the
        // effective mode still reads static until the call with true.
        EXPECT_EQ(control->ComputeLayerAttributes(false), row.effective);
        EXPECT_TRUE(control->LayerAttributesDirty()) << "nothing stored";
        EXPECT_EQ(control->GetEffectiveLayerMode(), kRyLayerModeStatic);
        EXPECT_EQ(control->ComputeLayerAttributes(true), row.effective);
        EXPECT_FALSE(control->LayerAttributesDirty());
        EXPECT_EQ(control->GetEffectiveLayerMode(), row.effective);
        EXPECT_EQ(control->IsLayerOpaque(), row.opaque);
        EXPECT_EQ(control->IsLayerSprite(), row.sprite);
        // The control was never put on a card, so the loop owns it.
        delete control;
    }
}

TEST_F(ControlLayersTest, AStoredModeStaysUntilTheAttributesAreMarked)
{
    TestControl *control = Add();
    control->SetInk(kInkBlendMultiply);
    EXPECT_EQ(control->ComputeLayerAttributes(true), kRyLayerModeDynamic);
    // The setter changes the ink without marking the attributes, whereas writing the ink as a
    // script property does mark them.
    control->SetInk(kRyInkSrcCopy);
    EXPECT_EQ(control->ComputeLayerAttributes(true), kRyLayerModeDynamic) << "not marked yet";
    // Writing the request marks the attributes, so the next call takes in the ink set earlier.
    control->SetStoredLayerMode(0);
    EXPECT_EQ(control->ComputeLayerAttributes(true), kRyLayerModeStatic);
    EXPECT_FALSE(control->IsLayerSprite());
    // A negative request (the signed 3-bit -1) chooses nothing and stays to be worked out.
    control->SetStoredLayerMode(7);
    EXPECT_EQ(control->ComputeLayerAttributes(true), kRyLayerModeStatic);
    EXPECT_TRUE(control->LayerAttributesDirty());
    control->ResetLayerAttributes();
    EXPECT_EQ(control->GetEffectiveLayerMode(), kRyLayerModeStatic);
    EXPECT_FALSE(control->IsLayerSprite());
}

TEST_F(ControlLayersTest, AScrollingGroupRedrawsItsContentAndKeepsItForTheLayerArea)
{
    RyGroup *group = AddGroup();
    TestControl *child = AddChild(group, {20, 20, 30, 30});
    stack->OpenWindow(kRyStackModeTopLevel);
    ASSERT_GT(child->GetOpenCount(), 0u);
    group->SetFlag(true, kRyGroupFlagLockLocation);
    // The child reaches to (50, 50), past this 40 by 45 group, and the cut area expected below
    // depends on the group keeping the smaller size.
    group->SetRect({0, 0, 40, 45});
    // Given again after the group was resized, so the numbers below do not depend on what that did
    // to the child.
    child->SetRect({20, 20, 30, 30});
    group->SetStoredLayerMode(kRyLayerModeScrolling);
    ASSERT_EQ(group->ComputeLayerAttributes(true), kRyLayerModeScrolling);

    // The child's area, cut to the group's.
    stack->ClearPendingUpdate();
    child->RedrawAll();
    // From (20, 20) to the group's edges at 40 and 45 leaves 20 by 25 of the child's 30 by 30.
    EXPECT_EQ(Show(stack->GetPendingUpdate()), "20,20,20,25");
    stack->ClearPendingUpdate();
    group->RedrawLayerArea();
    // The whole group and nothing of its content beyond it.
    EXPECT_EQ(Show(stack->GetPendingUpdate()), "0,0,40,45");
    stack->CloseWindow();
}

} // namespace
