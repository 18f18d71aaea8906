// The dispatch root as the end of property inheritance and as the keeper of the stacks that
// are not main stacks: its defaults read through its own table and cannot be set, and its
// internal, button-menu and menu stacks are kept apart from the main stacks.
#include <gtest/gtest.h>

#include <string>

#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/modes/variant_factories.h"
#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "stack/core/stack.h"
#include "testing/test_text.h"

namespace
{

// The execution context is a member, so it is constructed before SetUp runs and destroyed after
// TearDown. The names are initialised before the dispatcher is created and finalised after it is
// deleted, so they are there for its whole life.
class DispatchRootTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
    }
    void TearDown() override
    {
        delete RyDispatcher;
        RyExecErrors->Clear();
        RyPredefinedNamesFinalize();
    }

    // Failures come back as marker strings, so a test compares one value in either case. The
    // status is reset first, or an error left by an earlier read would make this one look failed.
    std::string Read(uint32_t property, bool effective)
    {
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue value = RyExecValueEmpty();
        if (!RyDispatcher->GetProperty(context, 0, property, nullptr, effective, value))
        {
            RyExecValueRelease(value);
            return "(failed)";
        }
        RyExecValue text = RyExecValueEmpty();
        context.ConvertExecValue(value.type, value, kRyExecValueTypeStringRef, text);
        if (context.HasError()) return "(no text)";
        std::string utf8 = Utf8(RyValueAs<RyString>(text.value));
        RyExecValueRelease(text);
        return utf8;
    }

    RyExecContext context;
};

TEST_F(DispatchRootTest, TheDefaultsAtTheEndOfInheritance)
{
    struct Row
    {
        const char *label;
        uint32_t property;
        const char *text;
    };
    // Each property is read with and without the effective flag and must give the same text: at
    // the end of inheritance there is no further object to ask.
    const Row rows[] = {
        {"textFont", 298, "Helvetica"},    {"textSize", 300, "14"},
        {"textAlign", 297, "0"},           {"textStyle", 661, "85"},
        {"textHeight", 299, "18"},         {"foregroundColor", 239, "black"},
        {"backgroundColor", 240, "white"}, {"hiliteColor", 241, "white"},
        {"borderColor", 242, "black"},     {"focusColor", 246, "black"},
        {"foregroundPixel", 231, "0"},     {"topPixel", 235, "16777215"},
        {"backPattern", 249, "0"},
    };
    for (const Row &row : rows)
        for (bool effective : {false, true})
        {
            SCOPED_TRACE(std::string(row.label) + (effective ? " (effective)" : ""));
            EXPECT_EQ(Read(row.property, effective), row.text);
        }
    // Nothing else is answered, and nothing can be set.
    EXPECT_EQ(Read(221, false), "(failed)");
    // The read above failed, so the status is reset before the attempt to set a value.
    context.SetStatus(kRyExecStatusNormal);
    RyExecValue value = RyExecValueEmpty();
    value.value = RyValueOf(RySTR("Courier"));
    value.type = kRyExecValueTypeStringRef;
    EXPECT_FALSE(RyDispatcher->SetProperty(context, 0, 298, nullptr, false, value));
    RyExecErrors->Clear();
    // Reading the font again shows that the refused call left the default as it was.
    EXPECT_EQ(Read(298, false), "Helvetica");
}

TEST_F(DispatchRootTest, StacksThatAreNotMainStacksAreKeptApart)
{
    RyStack *tip = nullptr, *menu = nullptr;
    ASSERT_TRUE(RyModeCreateStack(tip));
    ASSERT_TRUE(RyModeCreateStack(menu));
    // The repeated append, matched by a repeated removal further down, checks that neither call
    // minds a duplicate and that the stack is gone from the list afterwards.
    RyDispatcher->AppendInternalStack(tip);
    RyDispatcher->AppendInternalStack(tip);
    RyDispatcher->AppendButtonMenuStack(menu);
    EXPECT_TRUE(RyDispatcher->IsInternalStack(tip));
    EXPECT_FALSE(RyDispatcher->IsInternalStack(menu));
    EXPECT_TRUE(RyDispatcher->IsButtonMenuStack(menu));
    EXPECT_EQ(RyDispatcher->GetStacks(), nullptr) << "neither is a main stack";

    // Being the menu stack is separate from being in the button-menu list, so removing the stack
    // from that list below does not end this role; deleting it does.
    RyDispatcher->SetMenuStack(menu);
    EXPECT_EQ(RyDispatcher->GetMenuStack(), menu);
    RyDispatcher->RemoveButtonMenuStack(menu);
    EXPECT_FALSE(RyDispatcher->IsButtonMenuStack(menu));
    delete menu;
    EXPECT_EQ(RyDispatcher->GetMenuStack(), nullptr) << "a deleted menu stack is forgotten";

    RyDispatcher->RemoveInternalStack(tip);
    RyDispatcher->RemoveInternalStack(tip);
    EXPECT_FALSE(RyDispatcher->IsInternalStack(tip));
    // Deleted only after it has left the internal list, so the list never holds a pointer to a
    // freed stack.
    delete tip;
}

} // namespace
