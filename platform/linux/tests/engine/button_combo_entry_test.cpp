// A press in an open combo box's entry field places the caret in its text, measured in DejaVu
// Sans 12 through fontconfig: at the start, at the end, between two letters, and Shift extending
// from the caret; what is typed then goes in there.
#include <gtest/gtest.h>

#include "controls/button/button.h"
#include "controls/field/field.h"
#include "foundation/values/name.h"
#include "objects/engine/event_queue.h"
#include "platform/linux/tests/engine/button_font_fixture.h"
#include "stack/tests/group_test_support.h"
#include "stack/window/engine_view.h"
#include "testing/test_text.h"

namespace
{

using ButtonComboEntryTest = DejaVuButtonFixture;

TEST_F(ButtonComboEntryTest, APressPlacesTheCaretAndShiftExtendsFromIt)
{
    RyLookAndFeel = kRyLookWindows95;
    auto *button = new RyButton;
    button->SetId(stack->NextObjectId());
    card->AttachControl(button, nullptr);
    button->SetStyle(kRyButtonStyleMenu);
    button->SetMenuMode(kRyMenuModeComboBox);
    button->SetRect({10, 10, 160, 24});
    button->SetText(MakeString("Red\nGreen"));
    OpenInOrder({stack, button});
    button->SetLabel(MakeString("Hello"));
    RyField *entry = button->GetComboField();
    ASSERT_NE(entry, nullptr);
    // Where the text starts, and where its third letter does: the field's own geometry.
    int32_t left = entry->GetRect().x + entry->GetMargins()[0] - 2;
    int32_t he = entry->MeasureText(MakeString("He")).width;
    ASSERT_GT(he, 4) << "the font measures its letters";
    struct Row
    {
        const char *where;
        int32_t x;
        bool shift;
        uint32_t start, end;
    };
    const Row rows[] = {
        {"past the end of the text", left + 120, false, 5, 5},
        {"before its first letter", left - 1, false, 0, 0},
        {"just after its second letter", left + he + 1, false, 2, 2},
        {"Shift past the end selects from the caret", left + 120, true, 2, 5},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.where);
        RyInputState.modifiers = row.shift ? 1 : 0;
        button->SetLastMouse(int16_t(row.x), 22);
        ASSERT_TRUE(button->MouseDown(1));
        (void)button->MouseUp(1, false);
        RyInputState.modifiers = 0;
        EXPECT_FALSE(button->HasState(kRyButtonStateMenuOpen)) << "the entry takes the press";
        uint32_t start = 0, end = 0;
        ASSERT_TRUE(entry->GetSelectionRange(false, start, end));
        EXPECT_EQ(start, row.start);
        EXPECT_EQ(end, row.end);
    }
    // A press outside the selection leaves a caret there, where typing goes in.
    button->SetLastMouse(int16_t(left - 1), 22);
    ASSERT_TRUE(button->MouseDown(1));
    (void)button->MouseUp(1, false);
    EXPECT_TRUE(button->KeyDown("X", 'X'));
    EXPECT_EQ(Utf8(button->GetLabel()), "XHello") << "typing goes in at the caret";
}

} // namespace
