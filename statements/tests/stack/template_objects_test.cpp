// New controls as copies of their kind's template: what is set on a template shows on every
// later control of the kind until the template is reset, an invisible creation leaves the
// template visible, a kind without a template gets its class's defaults, and a menu goes into
// the menu bar group.
#include "exec/interface/interface.h"
#include "foundation/values/owned.h"
#include "script/chunk_level.h"
#include "script/diagnostic_list.h"
#include "stack/control/control.h"
#include "stack/core/templates.h"
#include "statements/tests/stack/card_stack_fixture.h"

namespace
{

class TemplateObjectsTest : public CardStackTest
{
  protected:
    void SetUp() override
    {
        CardStackTest::SetUp();
        context.SetObject(&object);
        object.SetOwner(&owner);
        RyTemplatesCreate();
    }
    void TearDown() override
    {
        RyTemplatesFree();
        CardStackTest::TearDown();
    }
    // Makes a button on card A and answers it, the control on top of the card.
    RyControl *CreateButton(bool invisible = false)
    {
        RyExecInterface::ExecCreateControl(context, nullptr, kRyTypeButton, nullptr, invisible);
        RyCardControlRef *top = a->GetControls() != nullptr ? a->GetControls()->GetPrev() : nullptr;
        return top != nullptr ? top->GetControl() : nullptr;
    }
    static bool Traverses(const RyObject *object)
    {
        return (object->GetFlags() & kRyObjectFlagTraversalOn) != 0;
    }
    static bool Visible(const RyObject *object)
    {
        return (object->GetFlags() & kRyObjectFlagVisible) != 0;
    }

    RyExecContext context;
};

TEST_F(TemplateObjectsTest, ButtonsCopyTheTemplateUntilItIsReset)
{
    RyObject *model = RyTemplateGet(kRyTemplateButton);
    ASSERT_NE(model, nullptr);
    bool by_default = Traverses(model);
    model->SetFlags(model->GetFlags() ^ kRyObjectFlagTraversalOn);

    RyControl *first = CreateButton();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Traverses(first), !by_default);
    RyControl *hidden = CreateButton(true);
    ASSERT_NE(hidden, nullptr);
    EXPECT_NE(hidden, first);
    EXPECT_EQ(Traverses(hidden), !by_default);
    EXPECT_FALSE(Visible(hidden));
    EXPECT_TRUE(Visible(RyTemplateGet(kRyTemplateButton)));

    RyResetTemplateObject(context, kRyTemplateButton);
    RyControl *after = CreateButton();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(Traverses(after), by_default);
}

TEST_F(TemplateObjectsTest, AKindWithoutATemplateTakesItsDefaults)
{
    RyObject *model = RyTemplateGet(kRyTemplateButton);
    ASSERT_NE(model, nullptr);
    bool by_default = Traverses(model);
    RyTemplatesFree();
    ASSERT_EQ(RyTemplateGet(kRyTemplateButton), nullptr);
    RyControl *made = CreateButton();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Traverses(made), by_default);
    EXPECT_EQ(made->GetType(), uint32_t(kRyTypeButton));
}

TEST_F(TemplateObjectsTest, AMenuGoesIntoTheMenuBarGroup)
{
    RyExecInterface::ExecCreateControl(context, MakeName("File"), kRyTypeMenu, nullptr, false);
    // Without a menu bar group nothing is made.
    EXPECT_EQ(a->GetControls(), nullptr);
    RyGroup *bar = Group("Bar", a, false, nullptr, false);
    stack->SetMenubar(MakeName("Bar"));
    RyExecInterface::ExecCreateControl(context, MakeName("File"), kRyTypeMenu, nullptr, false);
    RyControl *menu = bar->GetControls();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetType(), uint32_t(kRyTypeButton));
    EXPECT_EQ(menu->GetFlags(), 0x20142947u);
    EXPECT_EQ(Utf8(TextOf(RyNameGetString(menu->GetName()))), "File");
}

// A stack with no current card makes no control and says so; the script is not left believing
// it made one.
TEST_F(TemplateObjectsTest, AStackWithoutACardMakesNoControlAndSaysSo)
{
    stack->SetCurrentCard(nullptr);
    for (uint32_t type : {uint32_t(kRyTypeButton), uint32_t(kRyTypeField)})
    {
        SCOPED_TRACE(type);
        RyExecErrors->Clear();
        RyExecContext made;
        made.SetObject(&object);
        RyExecInterface::ExecCreateControl(made, nullptr, type, nullptr, false);
        EXPECT_TRUE(made.HasError());
        RyOwned<RyString> text;
        ASSERT_TRUE(RyExecErrors->CopyText(text.out()));
        EXPECT_EQ(Utf8(text).substr(0, 4), "131,");
        EXPECT_EQ(a->GetControls(), nullptr);
    }
    stack->SetCurrentCard(a);
}

TEST_F(TemplateObjectsTest, AGroupWithNoneWaitingCopiesTheGroupTemplate)
{
    RyObject *model = RyTemplateGet(kRyTemplateGroup);
    ASSERT_NE(model, nullptr);
    bool by_default = Traverses(model);
    model->SetFlags(model->GetFlags() ^ kRyObjectFlagTraversalOn);
    RyControl *button = CreateButton();
    ASSERT_NE(button, nullptr);
    RyObjectPart part{button, 0};
    RyExecInterface::ExecGroupObjects(context, &part, 1);
    ASSERT_FALSE(context.HasError());
    RyObject *group = button->GetOwner();
    ASSERT_EQ(group->GetType(), uint32_t(kRyTypeGroup));
    EXPECT_NE(group, model);
    EXPECT_EQ(Traverses(group), !by_default);
    EXPECT_NE(group->GetId(), model->GetId());
    EXPECT_EQ(group->GetOwner(), a);

    // Without a template the group takes the class's defaults.
    RyTemplatesFree();
    RyControl *second = CreateButton();
    ASSERT_NE(second, nullptr);
    part = {second, 0};
    RyExecInterface::ExecGroupObjects(context, &part, 1);
    ASSERT_FALSE(context.HasError());
    ASSERT_EQ(second->GetOwner()->GetType(), uint32_t(kRyTypeGroup));
    EXPECT_EQ(Traverses(second->GetOwner()), by_default);
}

} // namespace
