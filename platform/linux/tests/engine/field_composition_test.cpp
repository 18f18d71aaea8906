// Input-method composition in the selected field: composed strings replacing each other in the
// text, the result typed as input, the ways a composition ends, the point the input method's
// windows go to, and the two roads the composed text comes by: the engine's event queue and the
// window's input-method messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "objects/engine/event_queue.h"
#include "platform/linux/input_method.h"
#include "platform/linux/window_proc.h"
#include "platform/linux/windows_screen.h"
#include "stack/control/field_control.h"
#include "stack/tests/stack_test_support.h"

namespace
{

using Lines = std::vector<std::string>;

// Where the screen was asked to put the composition window.
class CompositionScreen : public RyWindowsScreen
{
  public:
    void SetCompositionPosition(int16_t x, int16_t y) override
    {
        // The line goes into the same log as the stack's own messages, so a test can count it
        // beside them and see the order they came in.
        MessageLog().push_back("window at " + std::to_string(x) + "," + std::to_string(y));
    }
};

// An input method holding a composition string, a result and a cursor, as a test sets them.
class TestInputContext : public RyInputContext
{
  public:
    std::u16string composition;
    std::u16string result;
    int32_t cursor = 0;
    bool at_caret = true;

    // Mirrors a size-then-copy protocol: a call with `buffer_bytes` 0 copies nothing and returns
    // the byte size, and a later call with a buffer gets the characters. A cursor request returns
    // the position as the value itself and leaves the buffer alone. Any selector other than the
    // cursor and the result yields the composition.
    int32_t GetCompositionString(uint32_t which, char16_t *buffer, uint32_t buffer_bytes) override
    {
        if (which == kRyInputCursorPosition) return cursor;
        const std::u16string &text = which == kRyInputResultString ? result : composition;
        // Sizes are in bytes, two for each UTF-16 unit, so "ka" gives 4. The full size is returned
        // even when the buffer takes less.
        uint32_t bytes = uint32_t(text.size() * 2);
        // The copy is cut to whole units that fit: a 3-byte buffer gets one character. No
        // terminator is written.
        if (buffer_bytes != 0) std::copy_n(text.data(), std::min(bytes, buffer_bytes) / 2, buffer);
        return int32_t(bytes);
    }
    // Only logs. `composition`, `result` and `cursor` keep their values, so a test that wants them
    // gone has to clear them itself.
    void CancelComposition() override { MessageLog().push_back("cancel"); }
    bool CandidatesAtCaret() override { return at_caret; }
    void SetCandidateWindow(uint32_t index, int16_t x, int16_t y) override
    {
        MessageLog().push_back("candidates " + std::to_string(index) + " at " + std::to_string(x) +
                               "," + std::to_string(y));
    }
    void ResetCompositionWindow() override { MessageLog().push_back("composition window reset"); }
};

// Puts one field with "abcd" on a card in an open window, with the logging screen and input
// context in place of real ones. Both are members registered by raw pointer, so TearDown has to
// unregister them before the fixture goes away.
class FieldComposition : public StackFixture
{
  protected:
    CompositionScreen screen;
    TestInputContext input;
    // Handed to the card by AttachControl; the fixture never deletes it.
    RyField *field = nullptr;
    void *window = nullptr;

    void SetUp() override
    {
        StackFixture::SetUp();
        RyParagraphRegisterOperations();
        ASSERT_TRUE(screen.Open());
        RyScreenContextSet(&screen);
        stack->SetRect({0, 0, 300, 200});
        stack->OpenWindow(kRyStackModeTopLevel);
        ASSERT_NE(stack->GetWindow(), nullptr);
        // The handle exists only once the window is open. It ties the input context to this
        // window, and the tests pass it to RyWindowProc.
        window = stack->GetWindow()->handle;
        RyInputMethodSetContext(window, &input);
        field = new RyField;
        field->SetId(stack->NextObjectId());
        // The left 20 and top 30 are repeated in TextLeft and TextTop, so a change here has to be
        // made there too.
        field->SetRect({20, 30, 200, 100});
        card->AttachControl(field, nullptr);
        StartAtTheMiddleOfAbcd();
    }
    // "abcd" with the caret between "b" and "c", nothing logged.
    void StartAtTheMiddleOfAbcd()
    {
        ASSERT_TRUE(field->SetText(0, MakeString("abcd")));
        field->SelectRange(0, 2, 2);
        // Drops what the setup itself logged, so that tests can compare the whole log with an
        // exact list.
        MessageLog().clear();
    }
    // "xy" composed at the middle of "abcd", the composition still open, nothing logged.
    void ComposeXyInTheMiddle()
    {
        StartAtTheMiddleOfAbcd();
        // Must come before TypeText: it is the open composition that makes the typed "xy" composed
        // text, with start 2 and length 2.
        field->StartComposition();
        ASSERT_TRUE(field->TypeText(U16(u"xy")));
        MessageLog().clear();
    }
    void TearDown() override
    {
        // The composition is reached through free functions and not through the field, so one left
        // open by a test would carry over into the next. GoogleTest runs TearDown even after a
        // failed assertion in SetUp, so nothing here relies on `field` being set.
        RyFieldResetComposition();
        RyInputMethodSetContext(nullptr, nullptr);
        // A global that the last test switches off; restored here for whichever test runs next.
        RyAllowInlineInput = true;
        stack->CloseWindow();
        RyScreenContextSet(nullptr);
        // Empties the queue while the stack still exists, since posted events refer to it.
        while (RyEventQueueDispatch())
        {
        }
        StackFixture::TearDown();
        // Comes after the base teardown, so the paragraph operations stay registered while the
        // stack is being taken down.
        RyParagraphOperationsRegister(nullptr);
    }
    std::string FieldText()
    {
        RyOwned<RyString> text;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(field->ExportText(0, text.out()));
        return Text(text);
    }
    static RyOwned<RyString> U16(const std::u16string &text)
    {
        RyOwned<RyString> made;
        EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), made.out()));
        return made;
    }
    void Compose(bool active, uint32_t caret, const std::u16string &text)
    {
        // Posting only queues the event; the loop below runs the queue dry, so the field has
        // already changed when this returns. The length is passed separately, which lets an empty
        // text go through as length 0.
        ASSERT_TRUE(
            RyEventQueuePostImeCompose(stack, active, caret, text.data(), uint32_t(text.size())));
        while (RyEventQueueDispatch())
        {
        }
    }
    static long Count(const Lines &log, const std::string &line)
    {
        return std::count(log.begin(), log.end(), line);
    }
    // Expected left edge of the text in card coordinates: with a border of 1 it is 20 + 1 + 8 - 2
    // = 27. TextTop would then be 30 + 1 - 6 = 25, without the top margin, which the caller adds.
    int16_t TextLeft() const { return int16_t(20 + field->GetBorderWidth() + 8 - 2); }
    int16_t TextTop() const { return int16_t(30 + field->GetBorderWidth() - 6); }
};

TEST_F(FieldComposition, ComposedStringsReplaceEachOtherAndTheResultIsTyped)
{
    // The rows are steps of one session and cannot be reordered: each starts from the text the one
    // before left. The fifth, for instance, starts at 6 because "abXYZ!" is six characters long.
    const struct
    {
        const char *name;
        bool active;
        uint32_t caret;
        std::u16string text;
        const char *field_text;
        bool composing;
        uint32_t start, length, cursor;
        long text_changed;
    } rows[] = {
        {"a first string starts at the caret", true, 1, u"x", "abxcd", true, 2, 1, 1, 0},
        {"a longer one replaces it", true, 1, u"xy", "abxycd", true, 2, 2, 1, 0},
        {"and again, the cursor at its end", true, 3, u"xyz", "abxyzcd", true, 2, 3, 3, 0},
        {"the result replaces the composed text", false, 0, u"XYZ!", "abXYZ!cd", false, 0, 0, 0, 1},
        {"after the end, composing starts afresh at the caret", true, 0, u"q", "abXYZ!qcd", true, 6,
         1, 0, 0},
        {"given up, it leaves nothing", false, 0, u"", "abXYZ!cd", false, 0, 0, 0, 0},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        MessageLog().clear();
        Compose(row.active, row.caret, row.text);
        EXPECT_EQ(FieldText(), row.field_text);
        const RyFieldComposition &composition = RyFieldGetComposition();
        EXPECT_EQ(composition.active, row.composing);
        // When nothing is being composed the start has no expected value, so it is compared with
        // itself and always passes.
        EXPECT_EQ(composition.start, row.composing ? row.start : composition.start);
        EXPECT_EQ(composition.length, row.length);
        EXPECT_EQ(composition.cursor, row.cursor);
        // Composed strings, and giving one up, announce no change of text; only the typed result
        // does, once.
        EXPECT_EQ(Count(MessageLog(), "root textChanged"), row.text_changed);
        // While composing, the composition window goes below the composed text's start.
        Lines windows;
        // `rfind` with position 0 is a prefix test. The coordinates are not compared here, only
        // that each composing step moves the window exactly once.
        for (const std::string &line : MessageLog())
            if (line.rfind("window at ", 0) == 0) windows.push_back(line);
        EXPECT_EQ(windows.size(), row.composing ? 1u : 0u);
    }
    // Giving up "q" leaves an empty selection where it stood, between "!" and "c".
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(field->GetSelectionRange(false, start, end));
    EXPECT_EQ(start, 6u);
    EXPECT_EQ(end, 6u);
}

TEST_F(FieldComposition, WithoutASelectedFieldNothingHappens)
{
    field->ClearSelection();
    MessageLog().clear();
    // Tries both a composed string and a result, since each could reach the text by its own path.
    Compose(true, 1, u"x");
    Compose(false, 0, u"y");
    EXPECT_EQ(FieldText(), "abcd");
    EXPECT_FALSE(RyFieldGetComposition().active);
    EXPECT_EQ(MessageLog(), Lines{});
}

TEST_F(FieldComposition, StoppingKeepsOrRemovesTheComposedTextAndMayCancelTheInputMethod)
{
    // The two flags are independent: `relayout` decides whether "xy" stays, `cancel` whether the
    // input method is told. All four combinations are covered.
    const struct
    {
        const char *name;
        bool relayout, cancel;
        const char *field_text;
        Lines log;
    } rows[] = {
        {"kept as typed", false, false, "abxycd", {}},
        {"kept, the input method cancelled", false, true, "abxycd", {"cancel"}},
        {"taken out", true, false, "abcd", {}},
        {"taken out, the input method cancelled", true, true, "abcd", {"cancel"}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        ComposeXyInTheMiddle();
        field->StopComposition(row.relayout, row.cancel);
        EXPECT_EQ(FieldText(), row.field_text);
        EXPECT_FALSE(RyFieldGetComposition().active);
        EXPECT_EQ(MessageLog(), row.log);
        // A second stop does nothing.
        field->StopComposition(true, true);
        // The second stop asks for removal, so in the rows that kept "xy" the text would shrink to
        // "abcd" if the stop still acted.
        EXPECT_EQ(FieldText(), row.field_text);
    }
}

TEST_F(FieldComposition, ActionKeysFocusLossAndSelectionsOutsideEndIt)
{
    // "xy" covers positions 2 to 4, so selecting 0 falls outside and ends the composition, while 3
    // falls inside and leaves it open.
    const struct
    {
        const char *name;
        void (*act)(RyField &);
        bool ends;
        // The text's start after it: the composed text stays, and a typed key goes after it.
        const char *text = "abxycd";
    } rows[] = {
        {"an arrow key", [](RyField &f) { (void)f.KeyDown("", 0xFF51); }, true},
        {"a typed character", [](RyField &f) { (void)f.KeyDown("z", 'z'); }, true, "abxyzc"},
        {"a modifier alone", [](RyField &f) { (void)f.KeyDown("", 0xFFE1); }, false},
        {"a key the input method took", [](RyField &f) { (void)f.KeyDown("", 0xE5); }, false},
        {"the focus going", [](RyField &f) { f.KeyFocusOut(); }, true},
        {"a click elsewhere in the field", [](RyField &f) { f.SelectRange(0, 0, 0); }, true},
        {"a click within the composed text", [](RyField &f) { f.SelectRange(0, 3, 3); }, false},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        ComposeXyInTheMiddle();
        row.act(*field);
        EXPECT_EQ(RyFieldGetComposition().active, !row.ends);
        EXPECT_EQ(Count(MessageLog(), "cancel"), row.ends ? 1 : 0);
        // Six characters are enough to show where a typed key lands: "z" makes "abxyzcd", whose
        // start is "abxyzc".
        EXPECT_EQ(FieldText().substr(0, 6), row.text);
        // Closes what the rows with `ends` false left open, without a cancel, so the next row does
        // not reset the text during a composition.
        field->StopComposition(false, false);
    }
}

TEST_F(FieldComposition, ThePointFollowsTheCursorWithinTheComposedText)
{
    ASSERT_TRUE(field->SetText(0, MakeString("")));
    field->SelectRange(0, 0, 0);
    RyRectangle point = {};
    EXPECT_FALSE(field->GetCompositionPoint(point, -1)) << "no composition";
    field->StartComposition();
    // Nothing composed yet: the caret's place, as the layout puts it.
    ASSERT_TRUE(field->GetCompositionPoint(point, -1));
    RyRectangle caret = const_cast<RyParagraph *>(field->GetParagraphListHead())
                            ->GetCaretRect(0, field->GetFixedLineHeight(), false, 0);
    // The point is in card coordinates, while the caret's rectangle is relative to the text, hence
    // the added origin.
    EXPECT_EQ(point.x, TextLeft() + caret.x);
    EXPECT_EQ(point.y, TextTop() + field->GetMargins()[2] + caret.y);
    EXPECT_EQ(point.height, caret.height);
    ASSERT_TRUE(field->TypeText(U16(u"abc")));
    // An index of -1 asks for the cursor's place, so with the cursor at 2 it has to agree with the
    // explicit index 2.
    field->SetCompositionCursor(2);
    RyRectangle at_start = {}, at_two = {}, at_cursor = {};
    ASSERT_TRUE(field->GetCompositionPoint(at_start, 0));
    ASSERT_TRUE(field->GetCompositionPoint(at_two, 2));
    ASSERT_TRUE(field->GetCompositionPoint(at_cursor, -1));
    EXPECT_EQ(at_start.x, TextLeft());
    EXPECT_EQ(at_cursor.x, at_two.x);
    // Not a strict comparison, so it also holds if the characters measure no width.
    EXPECT_GE(at_two.x, at_start.x);
    // The end of the text counts as a valid index: for "abc" 0 to 3 are accepted and 4 is refused.
    EXPECT_TRUE(field->GetCompositionPoint(point, 3));
    EXPECT_FALSE(field->GetCompositionPoint(point, 4)) << "beyond the composed text";
}

TEST_F(FieldComposition, TheWindowsCompositionMessagesTypeIntoTheField)
{
    input.composition = u"ka";
    input.cursor = 2;
    // The start message goes first. The last argument of the composition message then names the
    // parts to be read from the input context, which is why `input` is filled beforehand.
    RyWindowProc(screen, window, kHostMessageImeStartComposition, 0, 0);
    RyWindowProc(screen, window, kHostMessageImeComposition, 0,
                 kRyInputCompositionString | kRyInputCursorPosition);
    EXPECT_EQ(FieldText(), "abkacd");
    EXPECT_TRUE(RyFieldGetComposition().active);
    EXPECT_EQ(RyFieldGetComposition().cursor, 2u);
    // The result and the next composition in one message: the result is typed, and the new
    // composition starts behind it.
    input.result = u"\u304B";
    input.composition = u"n";
    input.cursor = 1;
    RyWindowProc(screen, window, kHostMessageImeComposition, 0,
                 kRyInputResultString | kRyInputCompositionString | kRyInputCursorPosition);
    // The result is three bytes in UTF-8 but one character in the field, so the next composition
    // starts at 3 and not at 5. The last escape ends at "n" only because that is no hex digit; a
    // letter from a to f there would be read as part of it.
    EXPECT_EQ(FieldText(), "ab\xE3\x81\x8Bncd");
    EXPECT_EQ(RyFieldGetComposition().start, 3u);
    EXPECT_EQ(RyFieldGetComposition().cursor, 1u);
    // The log has not been cleared since SetUp, so this covers both messages: composing "ka" added
    // no change, the result added one.
    EXPECT_EQ(Count(MessageLog(), "root textChanged"), 1);
    // The candidates open below the cursor, 32 pixels further down.
    RyRectangle point = {};
    ASSERT_TRUE(field->GetCompositionPoint(point, -1));
    MessageLog().clear();
    RyWindowProc(screen, window, kHostMessageImeNotify, kRyInputNotifyOpenCandidate, 0);
    RyWindowProc(screen, window, kHostMessageImeNotify, kRyInputNotifySetOpenStatus, 0);
    // With a point at 26,40 and a height of 12 this gives "26,84".
    std::string below = std::to_string(point.x) + "," + std::to_string(point.y + point.height + 32);
    // The exact list fixes the order, and that the two notifications log nothing else.
    EXPECT_EQ(MessageLog(), (Lines{"candidates 0 at " + below, "candidates 1 at " + below,
                                   "candidates 2 at " + below, "candidates 3 at " + below,
                                   "composition window reset"}));
}

TEST_F(FieldComposition, NoInputContextOrNoInlineInputLeavesTheFieldAlone)
{
    const struct
    {
        const char *name;
        bool context;
        bool inline_input;
    } rows[] = {
        {"a window without an input context", false, true},
        {"inline input off", true, false},
    };
    // Both strings are filled, so whichever of them got through would show in the text.
    input.composition = u"ka";
    input.result = u"k";
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The second row puts the context back, so there the switched-off inline input is the only
        // thing in the way.
        RyInputMethodSetContext(window, row.context ? &input : nullptr);
        RyAllowInlineInput = row.inline_input;
        RyWindowProc(screen, window, kHostMessageImeComposition, 0,
                     kRyInputCompositionString | kRyInputResultString);
        EXPECT_EQ(FieldText(), "abcd");
        EXPECT_FALSE(RyFieldGetComposition().active);
    }
}

} // namespace
