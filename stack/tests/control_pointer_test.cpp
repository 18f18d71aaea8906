// The pointer tool's press on a control, driven through the card as the window's events come:
// a press selects the control and drags the selection, a press on a handle resizes it with an
// undo record of the rectangle before, the release tells the script what happened, and a
// script that takes "mouseDown" keeps the pointer from doing anything.
#include <string>
#include <vector>

#include "objects/appearance/geometry.h"
#include "pointer_test_support.h"

namespace
{

// Mouse events enter through the card, while modifier keys and the button's state are read from
// the fake screen, so a test sets those before it presses. The press leaves state bits on the
// control that say whether moves drag or resize it, and the release clears them and sends the
// closing messages. Results are read from the message log, the selection, the undo list and the
// rectangles. The log keeps growing, so tests clear it before the step they check.
class ControlPointerTest : public PointerFixture
{
  protected:
    PointerControl *control = nullptr;

    void SetUp() override
    {
        PointerFixture::SetUp();
        // Covers x 100 to 140 and y 100 to 120: the tests press (120, 110) for its middle and
        // (138, 118) for its bottom right handle.
        control = AddPointerControl({100, 100, 40, 20});
        MessageLog().clear();
    }
    // What the controls heard, without the lines that passed on to the root.
    static std::vector<std::string> Heard()
    {
        // Searching backwards from position 0 can match only at the start, so only lines beginning
        // with "root " are dropped.
        std::vector<std::string> lines;
        for (const std::string &line : MessageLog())
            if (line.rfind("root ", 0) != 0) lines.push_back(line);
        return lines;
    }
    static size_t Selected() { return RySelection->Count(); }
    uint32_t Controls() const
    {
        uint32_t count = 0;
        RyCardControlRef *head = card->GetControls();
        // The controls form a ring, so the walk ends on coming back to the head. The head has to
        // be counted before that comparison, and an empty card has no head at all.
        RyCardControlRef *entry = head;
        if (entry != nullptr) do
            {
                count++;
                entry = entry->GetNext();
            } while (entry != head);
        return count;
    }
};

TEST_F(ControlPointerTest, APressOffTheHandlesDragsTheSelectionAndTheReleaseSaysItMoved)
{
    PointerControl *other = AddPointerControl({200, 100, 40, 20});
    ASSERT_TRUE(RySelection->Add(other, false));
    // Modifier bits in these tests: 1 is Shift, 2 Control and 4 Alt, so 3 is Control with Shift.
    screen.modifiers = 1;
    Press(120, 110);
    EXPECT_TRUE(control->HasState(kRyControlStateSelected | kRyControlStateDraggingSelection));
    EXPECT_EQ(Selected(), 2u) << "Shift adds to the selection";
    EXPECT_EQ(Heard(), (std::vector<std::string>{"mouseDown 1", "selectedObjectChanged"}));

    screen.modifiers = 0;
    MessageLog().clear();
    (void)card->MouseMove(130, 125);
    // The pointer went from (120, 110) to (130, 125), so both controls shift by 10 and 15 from
    // where they were.
    EXPECT_EQ(Show(control->GetRect()), "110,115,40,20");
    EXPECT_EQ(Show(other->GetRect()), "210,115,40,20") << "the whole selection follows";
    MessageLog().clear();
    EXPECT_TRUE(card->MouseUp(1, false));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"moveControl", "mouseUp 1"}));
    EXPECT_FALSE(control->HasState(kRyControlStateDraggingSelection | kRyControlStatePressed));
    // A move is recorded as its distance, unlike a resize, which records the rectangle.
    const RyUndoRecord *record = RyUndo->FirstRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, uint32_t(kRyUndoMove));
    EXPECT_EQ(record->dx, 10);
    EXPECT_EQ(record->dy, 15);
}

TEST_F(ControlPointerTest, AClickThatDoesNotMoveSendsNoMoveControl)
{
    Press(120, 110);
    MessageLog().clear();
    // Passing true turns the closing message into mouseRelease. With no movement since the press
    // there is neither a moveControl nor anything to undo.
    EXPECT_TRUE(card->MouseUp(1, true));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"mouseRelease 1"}));
    EXPECT_EQ(RyUndo->FirstRecord(), nullptr);
}

TEST_F(ControlPointerTest, APressOnAHandleResizesWithAnUndoRecordOfTheRectangleBefore)
{
    ASSERT_TRUE(RySelection->Add(control, false));
    Press(138, 118);
    // The point is two pixels inside both edges of the corner, so the right and the bottom side
    // are resized together.
    EXPECT_TRUE(control->HasState(kRyControlStateResizeRight));
    EXPECT_TRUE(control->HasState(kRyControlStateResizeBottom));
    EXPECT_FALSE(control->HasState(kRyControlStateDraggingSelection));
    // Height over width at the time of the press: 20 / 40.
    EXPECT_DOUBLE_EQ(RyResizeRatio, 0.5);
    // The record exists before any movement, because it must hold the rectangle as it was; Undo at
    // the end of the test restores from it.
    const RyUndoRecord *record = RyUndo->FirstRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, uint32_t(kRyUndoSize));
    EXPECT_EQ(Show(record->rect), "100,100,40,20");
    EXPECT_EQ(RyUndo->FirstObject(), control);

    (void)card->MouseMove(158, 138);
    // The width is 158 - 100 + 2 = 60 and the height 138 - 100 + 2 = 40, so the corner does not
    // jump to the pointer.
    EXPECT_EQ(Show(control->GetRect()), "100,100,60,40") << "the grab offsets of 2 are kept";
    MessageLog().clear();
    EXPECT_TRUE(card->MouseUp(1, false));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"resizeControl", "mouseUp 1"}));
    EXPECT_FALSE(control->HasState(kRyControlStateResizing));
    ASSERT_TRUE(RyUndo->Undo());
    EXPECT_EQ(Show(control->GetRect()), "100,100,40,20");
}

TEST_F(ControlPointerTest, APressThatStartsNothing)
{
    struct Row
    {
        const char *name;
        bool selected_before;
        const char *handled;
        uint16_t modifiers;
        bool button_down;
        int16_t x, y;
        bool selected_after;
    };
    const Row rows[] = {
        {"a script that takes mouseDown keeps it unselected", false, "mouseDown", 0, true, 120, 110,
         false},
        {"the button already up selects and drags nothing", false, "", 0, false, 120, 110, true},
        {"a handle with the button up resizes nothing", true, "", 0, false, 138, 118, true},
        {"Shift on a selected control takes it out", true, "", 1, true, 120, 110, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The rows share one control, so each starts from an empty selection; the release at the
        // end of the row ends the press before the next.
        RySelection->Clear(false);
        if (row.selected_before)
        {
            ASSERT_TRUE(RySelection->Add(control, false));
        }
        control->handled = row.handled;
        screen.modifiers = row.modifiers;
        // When false, the press still arrives but the screen already reports the button as up, as
        // after a very quick click.
        screen.button_down = row.button_down;
        Press(row.x, row.y);
        EXPECT_EQ(control->HasState(kRyControlStateSelected), row.selected_after);
        EXPECT_FALSE(control->HasState(kRyControlStateDraggingSelection | kRyControlStateResizing |
                                       kRyControlStateCreating));
        // Holds for the whole table: no row may leave a record, so one made by an earlier row
        // would fail the later ones too.
        EXPECT_EQ(RyUndo->FirstRecord(), nullptr);
        (void)card->MouseUp(1, false);
        EXPECT_EQ(Show(control->GetRect()), "100,100,40,20");
    }
}

TEST_F(ControlPointerTest, TheDuplicateKeyDragsACopyAndLeavesTheSource)
{
    struct Row
    {
        const char *name;
        uint32_t look;
        uint16_t modifiers;
        bool copies;
    };
    const Row rows[] = {
        {"Control in the Windows look", kRyLookWindows95, 2, true},
        {"Alt in the Macintosh look", kRyLookMacintosh, 4, true},
        {"Alt in the Windows look only moves", kRyLookWindows95, 4, false},
        {"Control with Shift only moves", kRyLookWindows95, 3, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RySelection->Clear(false);
        // A row that only moves leaves the source at a new place, so it is put back before the
        // next drag.
        control->SetRect({100, 100, 40, 20});
        RyLookAndFeel = row.look;
        screen.modifiers = row.modifiers;
        // Copies of earlier rows stay on the card, so the count is compared with this row's start
        // and not with a fixed number.
        uint32_t before = Controls();
        Press(120, 110);
        (void)card->MouseMove(150, 130);
        // After a copying drag the selection holds the copy, so its first object tells which
        // control is really being moved.
        auto *moved = static_cast<RyControl *>(RySelection->First());
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(Show(moved->GetRect()), "130,120,40,20");
        EXPECT_EQ(moved != control, row.copies);
        EXPECT_EQ(Controls(), before + (row.copies ? 1 : 0));
        EXPECT_EQ(Show(control->GetRect()), row.copies ? "100,100,40,20" : "130,120,40,20");
        // The copy has the drag now, and the release ends it.
        (void)card->MouseMove(160, 130);
        EXPECT_EQ(Show(moved->GetRect()), "140,120,40,20");
        EXPECT_TRUE(card->MouseUp(1, false));
        // Both are checked because the source took the press even where the copy took over the
        // drag.
        EXPECT_FALSE(moved->HasState(kRyControlStateDraggingSelection | kRyControlStatePressed));
        EXPECT_FALSE(control->HasState(kRyControlStateDraggingSelection | kRyControlStatePressed));
    }
}

TEST_F(ControlPointerTest, ADoubleClickEndsAResizeWithoutMouseUp)
{
    ASSERT_TRUE(RySelection->Add(control, false));
    Press(138, 118);
    (void)card->MouseMove(148, 128);
    MessageLog().clear();
    EXPECT_TRUE(control->MouseDoubleUp(1));
    // The resize is reported before the double click, and no mouseUp appears between them.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"resizeControl", "mouseDoubleUp 1"}));
    EXPECT_FALSE(control->HasState(kRyControlStateResizing));
}

TEST_F(ControlPointerTest, TheGrabCommandKeepsItsOffsetsInTheEngine)
{
    RyCurrentTool = kRyToolBrowse;
    (void)card->MouseMove(110, 105);
    (void)card->MouseDown(1);
    // Comes after the press at (110, 105), because the offsets are measured from the pointer's
    // place at this moment.
    control->BeginGrab();
    // Pointer less the control's corner: 110 - 100 and 105 - 100. Later moves subtract them again,
    // so (210, 205) puts the corner at (200, 200).
    EXPECT_EQ(RyGrabOffsetX, 10);
    EXPECT_EQ(RyGrabOffsetY, 5);
    (void)card->MouseMove(210, 205);
    EXPECT_EQ(Show(control->GetRect()), "200,200,40,20");
}

} // namespace
