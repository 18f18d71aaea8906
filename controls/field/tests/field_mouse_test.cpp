// A field's built-in scrollbar in the mouse's path: a press on the bar is the bar's, which keeps
// the mouse until the release; a press off it is the field's own.
#include <gtest/gtest.h>

#include <string>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "controls/scrollbar/scrollbar.h"
#include "objects/io/primitives.h"
#include "objects/tests/stream_bytes.h"
#include "stack/card/data.h"
#include "stack/control/kinds.h"
#include "stack/window/engine_view.h"

namespace
{

// Sends moves, presses and releases to a field with a horizontal scrollbar and checks whether
// field or bar ends up pressed. The bar is not attached by a setter but loaded: SetUp saves a
// field and a bar separately, joins their records and loads the result into the tested field. Bar
// and field share the mouse through state bits on each.
class FieldMouseTest : public BigEndianTest
{
  protected:
    RyField field;

    void SetUp() override
    {
        BigEndianTest::SetUp();
        RyParagraphRegisterOperations();
        // Load makes the bar from its kind byte, so the kind has to be registered first.
        RyScrollbarRegisterKind();
        // The bar comes as a file gives it: the field's record, then the bar's.
        RyScrollbar bar;
        // The bar covers y from 93 to 110, the bottom strip of a field that spans 10 to 110. A
        // press at y 100 hits it and one at y 50 does not.
        bar.SetRect({10, 93, 100, 17});
        std::string bar_bytes =
            Written([&](RyIOHandle *handle) { return bar.Save(handle, 0, false, 8100); });
        RyField saved;
        saved.SetRect({10, 10, 100, 100});
        saved.SetFlag(true, kRyFieldFlagHScrollbar);
        std::string bytes =
            Written([&](RyIOHandle *handle) { return saved.Save(handle, 0, false, 8100); });
        // The field's kind byte is dropped because Load starts after it, but the bar keeps its
        // own, which tells Load what follows. The final 05 stands for the next object.
        ReadHandle handle(bytes.substr(1) + bar_bytes + "\x05");
        ASSERT_EQ(field.Load(handle, 8100), kRyIOStatusNormal);
        ASSERT_NE(field.GetHScrollbar(), nullptr);
    }
    void TearDown() override
    {
        RyControlKindRegister(kRyKindScrollbar, nullptr);
        RyParagraphOperationsRegister(nullptr);
        BigEndianTest::TearDown();
    }
};

TEST_F(FieldMouseTest, APressOnTheBarIsTheBarsUntilTheRelease)
{
    RyControl *bar = field.GetHScrollbar();
    // MouseDown takes only a button, so the move before it is what decides where the press lands.
    EXPECT_TRUE(field.MouseMove(50, 100));
    EXPECT_TRUE(field.MouseDown(1));
    EXPECT_TRUE(bar->HasState(kRyControlStatePressed));
    EXPECT_TRUE(field.HasState(kRyControlStateHScrollbarMouse));
    EXPECT_TRUE(field.MouseMove(400, 300)) << "off the bar, the move is still the bar's";
    EXPECT_EQ(bar->GetLastMouseX(), 400);
    EXPECT_TRUE(field.MouseUp(1, false));
    EXPECT_FALSE(bar->HasState(kRyControlStatePressed));
    EXPECT_FALSE(field.HasState(kRyControlStateHScrollbarMouse | kRyControlStatePressed));
}

TEST_F(FieldMouseTest, APressOffTheBarIsTheFields)
{
    RyControl *bar = field.GetHScrollbar();
    EXPECT_TRUE(field.MouseMove(50, 50));
    EXPECT_TRUE(field.MouseDown(1));
    EXPECT_FALSE(bar->HasState(kRyControlStatePressed));
    EXPECT_FALSE(field.HasState(kRyControlStateHScrollbarMouse));
    EXPECT_TRUE(field.HasState(kRyControlStatePressed));
    EXPECT_TRUE(field.MouseUp(1, false));
    EXPECT_FALSE(field.HasState(kRyControlStatePressed));
}

} // namespace
