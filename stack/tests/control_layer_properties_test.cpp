// The control rows of the tool tip and the layer, written as a script would: a changed tip
// reaches a showing tip at once and the UTF-16 form does not, the clip rectangle and the layer
// mode redraw only on a change, and the properties that decide the layer kind mark it.
#include <string>

#include "platform/interface/screen_context.h"
#include "script/property_ids.h"
#include "stack/core/engine_lists.h"
#include "stack/tests/display_screen.h"
#include "stack/tests/property_test_support.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"
#include "stack/window/tool_tip.h"

namespace
{

// A test writes a property through the control's script path and then looks for the side effect: a
// pending update on the stack, the text of the showing tip, or the mark that the layer attributes
// must be worked out again. SetUp supplies what those effects need, a screen, a list of open
// stacks and an open window with one control in it. Each check first clears the state it watches,
// because updates and marks stay until something takes them away.
class ControlLayerPropertiesTest : public PropertyFixture
{
  protected:
    DisplayScreen screen;
    TestControl *control = nullptr;

    void SetUp() override
    {
        // Installed before the base fixture sets up and removed after it has torn down, so the
        // base fixture has a screen for its whole life.
        RyScreenContextSet(&screen);
        PropertyFixture::SetUp();
        RyOpenStacks = new RyStackList(true);
        ASSERT_TRUE(RyOpenStacks->Add(stack));
        stack->SetRect({0, 0, 400, 300});
        control = Add();
        control->SetRect({10, 20, 50, 30});
        stack->OpenWindow(kRyStackModeTopLevel);
    }
    void TearDown() override
    {
        // The window closes while the stack list still exists; the global list pointer is then
        // cleared so that it does not dangle into the next test.
        stack->CloseWindow();
        delete RyOpenStacks;
        RyOpenStacks = nullptr;
        RyScreenDirty = false;
        PropertyFixture::TearDown();
        RyScreenContextSet(nullptr);
    }
    // Whether setting the property redrew the control.
    bool Redraws(uint32_t property, const char *value)
    {
        // Without this, an update left by an earlier write or by opening the window would count as
        // a redraw of this one.
        stack->ClearPendingUpdate();
        EXPECT_TRUE(value != nullptr ? Write(*control, property, value) : WriteEmpty(property));
        return stack->IsUpdatePending();
    }
    bool WriteEmpty(uint32_t property)
    {
        // Starts the write from a normal status, whatever the write before it left in the shared
        // context.
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(kRyEmptyString);
        value.type = kRyExecValueTypeValueRef;
        return control->SetProperty(context, 0, property, nullptr, false, value);
    }
    // The length is in bytes, not UTF-16 units, which lets a test pass data that ends in the
    // middle of a unit.
    bool WriteData(uint32_t property, const char *bytes, uint32_t length)
    {
        context.SetStatus(kRyExecStatusNormal);
        RyOwned<RyData> data;
        EXPECT_TRUE(
            RyDataCreateWithBytes(reinterpret_cast<const uint8_t *>(bytes), length, data.out()));
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(data.get());
        value.type = kRyExecValueTypeDataRef;
        return control->SetProperty(context, 0, property, nullptr, false, value);
    }
};

TEST_F(ControlLayerPropertiesTest, AShowingTipTakesANewTextAndNotAUnicodeOne)
{
    ASSERT_TRUE(RyToolTipCreate());
    RyToolTip *tip = RyToolTipGet();
    tip->SetOwner(&root);
    ASSERT_TRUE(Write(*control, kRyPropertyToolTip, "Saves"));
    // Makes this the control under the mouse, which is what ties the showing tip to its tool tip
    // property.
    RyObjectHandle::AssignFromObject(RyMouseControl, control);
    // Given by hand so that the tip starts out agreeing with the property.
    tip->SetText(MakeString("Saves"));
    ASSERT_TRUE(Write(*control, kRyPropertyToolTip, "Saves"));
    EXPECT_EQ(Text(tip->GetText()), "Saves");
    ASSERT_TRUE(Write(*control, kRyPropertyToolTip, "Stores"));
    EXPECT_EQ(Text(tip->GetText()), "Stores") << "the mouse is in the control";
    const char16_t units[] = u"Keeps";
    // Five units of two bytes make 10, leaving out the terminator. The 5 bytes tried further down
    // are two and a half units, and that write is refused with the property unchanged.
    ASSERT_TRUE(WriteData(kRyPropertyUnicodeToolTip, reinterpret_cast<const char *>(units), 10));
    EXPECT_EQ(Read(*control, kRyPropertyToolTip), "Keeps");
    EXPECT_EQ(Text(tip->GetText()), "Stores") << "the UTF-16 form leaves the tip alone";
    EXPECT_FALSE(WriteData(kRyPropertyUnicodeToolTip, reinterpret_cast<const char *>(units), 5))
        << "half a code unit";
    EXPECT_EQ(Read(*control, kRyPropertyToolTip), "Keeps");
    // The handle is global, so it lets go of the control before the fixture takes the control
    // down.
    RyObjectHandle::AssignFromObject(RyMouseControl, nullptr);
    RyToolTipFree();
}

TEST_F(ControlLayerPropertiesTest, TheClipAndTheModeRedrawOnlyWhenTheyChange)
{
    const struct
    {
        const char *label;
        uint32_t property;
        const char *value;
        bool redraws;
        const char *reads;
    } rows[] = {
        {"no clip, still none", kRyPropertyLayerClipRect, nullptr, false, ""},
        {"a clip", kRyPropertyLayerClipRect, "1,2,30,40", true, "1,2,30,40"},
        {"the same clip", kRyPropertyLayerClipRect, "1,2,30,40", false, "1,2,30,40"},
        {"another clip", kRyPropertyLayerClipRect, "0,0,30,40", true, "0,0,30,40"},
        {"no clip again", kRyPropertyLayerClipRect, nullptr, true, ""},
        {"the mode it has", kRyPropertyLayerMode, "static", false, "static"},
        {"a new mode", kRyPropertyLayerMode, "dynamic", true, "dynamic"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(Redraws(row.property, row.value), row.redraws);
        EXPECT_EQ(Read(*control, row.property), row.reads);
    }
}

TEST_F(ControlLayerPropertiesTest, TheModeItHasLeavesTheLayerAttributesAlone)
{
    (void)control->ComputeLayerAttributes(true);
    // Computing with true stores the result and clears the mark, so a mark seen later comes from
    // the write in between.
    ASSERT_FALSE(control->LayerAttributesDirty());
    ASSERT_TRUE(Write(*control, kRyPropertyLayerMode, "static"));
    EXPECT_FALSE(control->LayerAttributesDirty());
    ASSERT_TRUE(Write(*control, kRyPropertyLayerMode, "scrolling"));
    EXPECT_TRUE(control->LayerAttributesDirty());
}

TEST_F(ControlLayerPropertiesTest, AnInkThatBlendsMakesAStaticLayerDynamic)
{
    // Reading with true gives the effective mode, the one worked out from ink and the rest;
    // without it the read gives the mode that was asked for.
    EXPECT_EQ(Read(*control, kRyPropertyLayerMode, true), "static");
    ASSERT_TRUE(Write(*control, kRyPropertyInk, "blendMultiply"));
    EXPECT_EQ(Read(*control, kRyPropertyLayerMode, true), "dynamic");
    ASSERT_TRUE(Write(*control, kRyPropertyInk, "srcCopy"));
    EXPECT_EQ(Read(*control, kRyPropertyLayerMode, true), "static");
    EXPECT_EQ(Read(*control, kRyPropertyLayerMode), "static") << "the mode asked for stays";
}

TEST_F(ControlLayerPropertiesTest, WhatDecidesTheLayerKindMarksIt)
{
    const struct
    {
        uint32_t property;
        const char *value;
    } rows[] = {
        {kRyPropertyShowBorder, "true"},  {kRyPropertyShowFocusBorder, "false"},
        {kRyPropertyOpaque, "false"},     {kRyPropertyShadow, "true"},
        {kRyPropertyInk, "blendSrcOver"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.property);
        (void)control->ComputeLayerAttributes(true);
        // Checked in every row, since the mark of the row before would otherwise let a property
        // that marks nothing pass.
        ASSERT_FALSE(control->LayerAttributesDirty());
        EXPECT_TRUE(Write(*control, row.property, row.value));
        EXPECT_TRUE(control->LayerAttributesDirty());
    }
}

} // namespace
