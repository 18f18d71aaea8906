// The cursor of a stack's window: the tool's, the I-beam over text, the script's choices and the
// busy cursor, each set on the window once unless forced.
#include "objects/engine/mouse_state.h"
#include "stack/core/lock_state.h"
#include "stack/window/engine_view.h"
#include "stack_test_support.h"
#include "window_screen.h"

namespace
{

// Records each cursor put on a window, by its place in the table.
class CursorScreen : public WindowScreen
{
  public:
    // Holds the table ids themselves in the order they were set, so that a test can compare both
    // which cursors were set and how often.
    std::vector<uintptr_t> cursors;
    int16_t mouse_x = 0, mouse_y = 0;
    // The id itself travels as the pointer and SetWindowCursor turns it back into a number. It
    // points at nothing and must not be followed.
    RyCursor *GetEngineCursor(uint32_t id) override { return reinterpret_cast<RyCursor *>(id); }
    void SetWindowCursor(const RyPlatformWindow &, RyCursor *cursor) override
    {
        cursors.push_back(reinterpret_cast<uintptr_t>(cursor));
    }
    void QueryMouse(int16_t &r_x, int16_t &r_y) override
    {
        r_x = mouse_x;
        r_y = mouse_y;
    }
};

class StackCursorTest : public StackFixture
{
  protected:
    CursorScreen screen;

    void SetUp() override
    {
        StackFixture::SetUp();
        RyScreenContextSet(&screen);
        // Covers x 100 to 299 and y 100 to 249, which the mouse positions in the text test rely
        // on.
        stack->SetRect({100, 100, 200, 150});
    }
    void TearDown() override
    {
        // A stack may have been opened more than once, so one close need not be enough. This runs
        // while the screen is still set, and whichever way a test ended.
        while (stack->GetWindowOpenings() > 0)
            stack->CloseWindow();
        // A global, which would otherwise leave the busy cursor winning in the next test.
        RyWatchCursor = false;
        RyScreenContextSet(nullptr);
        StackFixture::TearDown();
    }
};

TEST_F(StackCursorTest, TheToolsCursor)
{
    struct Row
    {
        const char *name;
        uint32_t tool;
        RyStackWindowMode mode;
        bool magnifier_first;
        uint16_t text_count;
        uint32_t default_cursor;
        bool cant_select;
        uint32_t cursor;
    };
    // Under the browse tool, text beneath the mouse beats a default cursor, which in turn beats
    // the hand. The pointer's own cursor needs a stack open as editable and without cantSelect;
    // otherwise 8 is answered. A magnifier as the first control lets the tool keep its cursor even
    // in a top level window, and the help tool shows its own in a modeless one.
    const Row rows[] = {
        {"browse", kRyToolBrowse, kRyStackModeEditable, false, 0, 0, false, kRyCursorHand},
        {"browse over text", kRyToolBrowse, kRyStackModeEditable, false, 1, 0, false, 9},
        {"browse with a default", kRyToolBrowse, kRyStackModeEditable, false, 0, 20, false, 20},
        {"text wins over the default", kRyToolBrowse, kRyStackModeEditable, false, 2, 20, false, 9},
        {"browser", kRyToolBrowser, kRyStackModeEditable, false, 0, 0, false, kRyCursorHand},
        {"brush", kRyToolBrush, kRyStackModeEditable, false, 0, 0, false, 2},
        {"bucket", kRyToolBucket, kRyStackModeEditable, false, 0, 0, false, 5},
        {"dropper", kRyToolDropper, kRyStackModeEditable, false, 0, 0, false, 12},
        {"eraser", kRyToolEraser, kRyStackModeEditable, false, 0, 0, false, 4},
        {"pencil", kRyToolPencil, kRyStackModeEditable, false, 0, 0, false, 11},
        {"spray", kRyToolSpray, kRyStackModeEditable, false, 0, 0, false, 3},
        {"pointer", kRyToolPointer, kRyStackModeEditable, false, 0, 0, false, 1},
        {"an object tool", kRyToolButton, kRyStackModeEditable, false, 0, 0, false, 13},
        {"the text tool", kRyToolText, kRyStackModeEditable, false, 0, 0, false, 13},
        {"help anywhere", kRyToolHelp, kRyStackModeModeless, false, 0, 0, false, 15},
        {"pointer outside mode 1", kRyToolPointer, kRyStackModeTopLevel, false, 0, 0, false, 8},
        {"pointer on cantSelect", kRyToolPointer, kRyStackModeEditable, false, 0, 0, true, 8},
        {"a magnifier keeps the tool", kRyToolBrush, kRyStackModeTopLevel, true, 0, 0, false, 2},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new stack for each row, so that no flag or control is carried over to the next.
        RyStack subject;
        subject.SetExtraFlag(row.cant_select, kRyObjectExtraCantSelect);
        auto *first = new TestControl(row.magnifier_first ? kRyTypeMagnifier : kRyTypeButton);
        first->SetId(subject.NextObjectId());
        subject.AppendControl(first);
        subject.OpenWindow(row.mode);
        // Set after the window has opened, so nothing that opening does to these globals can reach
        // the check.
        RyCurrentTool = row.tool;
        RyTextCursorCount = row.text_count;
        RyDefaultCursor = row.default_cursor;
        EXPECT_EQ(RyStackGetToolCursor(subject), row.cursor);
        subject.CloseWindow();
        // Clears what the row put in the globals before the next one sets its own.
        RyStackGlobalsReset();
    }
}

TEST_F(StackCursorTest, TheBusyCursorThenTheScriptsWinAndEachIsSetOnce)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    // Drops what opening the window put there, so the list begins with the resets below.
    screen.cursors.clear();
    RyStackResetCursor(stack, false);
    RyStackResetCursor(stack, false);
    RyScriptCursor = 21;
    RyStackResetCursor(stack, false);
    RyWatchCursor = true;
    RyStackResetCursor(stack, false);
    RyStackResetCursor(stack, true);
    // Five resets give four entries. The first sets the hand and the second finds nothing to
    // change; then come the script's 21 and the busy cursor, which wins although the script's
    // choice still stands. The last is the busy cursor once more, because it is forced.
    std::vector<uintptr_t> expected = {kRyCursorHand, 21, kRyCursorWatch, kRyCursorWatch};
    EXPECT_EQ(screen.cursors, expected);

    // A forgotten built-in cursor is set again; a closed stack takes none.
    RyStackForgetBuiltinCursor(*stack);
    EXPECT_EQ(stack->GetCursorId(), 0u);
    stack->CloseWindow();
    screen.cursors.clear();
    // Even a forced reset puts nothing on a stack without a window.
    RyStackResetCursor(stack, true);
    EXPECT_TRUE(screen.cursors.empty());
}

TEST_F(StackCursorTest, TextUnderTheMouseShowsTheIBeamUntilTheStackCloses)
{
    stack->OpenWindow(kRyStackModeTopLevel);
    screen.mouse_x = 150;
    screen.mouse_y = 120;
    // The closing further down must find this stack under the mouse, as that is the case in which
    // the text count is dropped.
    RyObjectHandle::AssignFromObject(RyMouseStack, stack);
    screen.cursors.clear();
    RyStackBeginTextCursor(*stack);
    RyStackBeginTextCursor(*stack);
    EXPECT_EQ(RyTextCursorCount, 2u);
    RyStackEndTextCursor(*stack);
    // Two begins set the cursor once, and one end leaves the count at 1 with the I-beam still due.
    // The braces make a list of this one id, not a vector of that length.
    EXPECT_EQ(screen.cursors, std::vector<uintptr_t>{kRyCursorIBeam});
    // Closing under the mouse forgets the text it was over.
    stack->CloseWindow();
    EXPECT_EQ(RyTextCursorCount, 0u);
    EXPECT_EQ(RyObjectHandle::Get(RyMouseStack), nullptr);
    // An end that comes after the count was dropped must leave it at 0: it is unsigned and would
    // wrap to a huge value.
    RyStackEndTextCursor(*stack);
    EXPECT_EQ(RyTextCursorCount, 0u);

    // Outside the window the count moves and the cursor stays.
    stack->OpenWindow(kRyStackModeTopLevel);
    // Left of the window, whose first column is 100.
    screen.mouse_x = 10;
    screen.cursors.clear();
    RyStackBeginTextCursor(*stack);
    EXPECT_EQ(RyTextCursorCount, 1u);
    EXPECT_TRUE(screen.cursors.empty());
    RyStackEndTextCursor(*stack);
    RyStackEndTextCursor(*stack);
    EXPECT_EQ(RyTextCursorCount, 0u);
}

// A move over the window and the mouse entering it show the tool's cursor, set again only when
// the tool changed.
TEST_F(StackCursorTest, MovesAndEnteringTheWindowShowTheToolsCursor)
{
    // The editable mode matters: in a top level window the pointer step would not give the arrow.
    stack->OpenWindow(kRyStackModeEditable);
    // The steps depend on their order, as each starts with the cursor the one before it left. An
    // empty list means that nothing is put on the window.
    struct Step
    {
        const char *name;
        bool enter;
        uint32_t tool;
        std::vector<uintptr_t> set;
    } steps[] = {
        {"entering under browse", true, kRyToolBrowse, {kRyCursorHand}},
        {"a move, nothing changed", false, kRyToolBrowse, {}},
        {"a move under the pointer", false, kRyToolPointer, {kRyCursorArrow}},
        {"entering under the brush", true, kRyToolBrush, {kRyCursorBrush}},
        {"a move under the pencil", false, kRyToolPencil, {kRyCursorPencil}},
    };
    // Forgets whatever cursor opening set, so that the first step has to set the hand.
    stack->SetCursorId(0);
    for (const Step &step : steps)
    {
        SCOPED_TRACE(step.name);
        RyCurrentTool = step.tool;
        screen.cursors.clear();
        if (step.enter)
            stack->EnterWindow();
        else
            (void)stack->MouseMove(20, 20);
        EXPECT_EQ(screen.cursors, step.set);
    }
    // The tool is a global and would carry over into later tests.
    RyCurrentTool = kRyToolBrowse;
}

} // namespace
