// Presses on an open field in DejaVu Sans beyond selecting: a link in a locked field, a click
// below a list's lines, list lines hilited by presses and drags, the middle button's paste
// from the selection board and the timed scroll of a drag outside the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/strings.h"
#include "objects/appearance/text_style.h"
#include "objects/system/clipboard.h"
#include "platform/linux/tests/engine/field_font_fixture.h"

namespace
{

using Messages = std::vector<std::string>;

// Tests put text in the field, lock it if needed, drive it with mouse calls, and compare the
// messages that reached the root, the text, the selection or the hilited lines. Positions are
// worked out from the field's current layout, so a point must be asked for after the text and
// styles are in place.
class FieldPress : public UndoFieldFixture
{
  protected:
    void SetUp() override
    {
        UndoFieldFixture::SetUp();
        field->SetRect({0, 0, 300, 100});
    }
    void TearDown() override
    {
        // A test may leave the root answering messages as handled, so the answer is put back
        // before the base class tears down.
        root.answer = kRyExecStatusNotHandled;
        UndoFieldFixture::TearDown();
    }
    void Put(const std::u16string &text) { ASSERT_TRUE(field->SetText(0, MakeText(text))); }
    RyParagraph *First() const { return const_cast<RyParagraph *>(field->GetParagraphListHead()); }
    // Adds flags to those already set and clears none, so a test that needs one off again must
    // mask it out itself.
    void Lock(uint32_t flags) { field->SetFlags(field->GetFlags() | flags); }
    // The card point inside the character at the offset of the first paragraph.
    RyPoint PointAt(uint32_t index)
    {
        // The caret position is relative to the text origin, which is added below. The extra 2
        // across and 6 down move the point off the character's edge and into its body.
        int32_t x = 0, y = 0;
        First()->GetCaretX(index, field->GetFixedLineHeight(), x, y);
        return {int16_t(field->GetTextOriginX() + x + 2), int16_t(field->GetTextOriginY() + y + 6)};
    }
    // The press and the release take no position, so the pointer is moved first. The log is
    // cleared after that move, leaving only what the click itself sends.
    void Click(RyPoint point, uint32_t button = 1)
    {
        (void)field->MouseMove(point.x, point.y);
        MessageLog().clear();
        (void)field->MouseDown(button);
        (void)field->MouseUp(button, false);
    }
    // Returns the messages logged for the root, without the "root " prefix of five characters and
    // without undoChanged and mouseMove. It empties the log, so a second call reports only what
    // came later.
    Messages Sent()
    {
        Messages sent;
        for (const std::string &line : MessageLog())
            if (line.rfind("root ", 0) == 0 && line.find("undoChanged") == std::string::npos &&
                line.find("mouseMove") == std::string::npos)
                sent.push_back(line.substr(5));
        MessageLog().clear();
        return sent;
    }
    // Each character is narrowed to a char, so this suits ASCII text only.
    std::string Text()
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(field->ExportText(0, text.out()));
        std::string out;
        for (uint32_t i = 0; i < RyStringGetLength(text); i++)
            out += char(RyStringGetCharAtIndex(text, i));
        return out;
    }
    std::pair<uint32_t, uint32_t> Selection()
    {
        uint32_t start = 0, end = 0;
        EXPECT_TRUE(field->GetSelectionRange(false, start, end));
        return {start, end};
    }
};

TEST_F(FieldPress, ALinkClickSaysLinkClickedAndMouseUpOnlyWhenUnhandled)
{
    struct Row
    {
        RyExecStatus answer;
        Messages sent;
    };
    // A handled linkClicked ends the click there; one that is not handled is followed by the
    // ordinary mouseUp.
    const Row rows[] = {
        {kRyExecStatusNormal, {"mouseDown 1", "linkClicked here"}},
        {kRyExecStatusNotHandled, {"mouseDown 1", "linkClicked here", "mouseUp 1"}},
    };
    Lock(kRyFieldFlagLockText);
    for (const Row &row : rows)
    {
        Put(u"see here now");
        RyParagraph *paragraph = First();
        ASSERT_NE(paragraph->EnsureBlocks(), nullptr);
        // Both splits take offsets in the paragraph: the first at 4 and the second at 8 leave the
        // link over "here", [4, 8), between "see " and " now".
        RyBlock *link = paragraph->GetBlocks()->Split(4);
        ASSERT_NE(link, nullptr);
        ASSERT_NE(link->Split(8), nullptr);
        ASSERT_TRUE(link->SetFont(nullptr, 0, kRyTextStyleLink));
        // The link style can change the widths, so the field is laid out again before PointAt asks
        // for a position.
        field->Relayout(true);
        root.answer = row.answer;
        (void)field->MouseMove(PointAt(5).x, PointAt(5).y);
        MessageLog().clear();
        // The press and release are made separately here, because the pressed flag can only be
        // seen between them.
        ASSERT_TRUE(field->MouseDown(1));
        EXPECT_NE(link->GetFlags() & kRyBlockLinkPressed, 0u) << "hilited while pressed";
        (void)field->MouseUp(1, false);
        EXPECT_EQ(Sent(), row.sent) << row.answer;
        EXPECT_EQ(link->GetFlags() & kRyBlockLinkPressed, 0u);
        EXPECT_NE(link->GetFlags() & kRyBlockVisited, 0u) << "drawn visited";
        EXPECT_FALSE(field->HasState(kRyControlStatePressed));
    }
    // Off the link a locked field's click is a plain one.
    root.answer = kRyExecStatusNotHandled;
    Click(PointAt(0));
    EXPECT_EQ(Sent(), (Messages{"mouseDown 1", "mouseUp 1"}));
}

TEST_F(FieldPress, AClickBelowALockedListsLastLineIsReleasedThere)
{
    Lock(kRyFieldFlagLockText | kRyFieldFlagListBehavior);
    Put(u"one\ntwo");
    // The point is 12 below the end of the text but, as asserted next, still inside the field, so
    // the click belongs to the field and to no line.
    RyPoint below = {PointAt(0).x, int16_t(field->GetTextOriginY() + field->GetTextHeight() + 12)};
    ASSERT_LT(below.y, field->GetRect().y + field->GetRect().height);
    Click(below);
    EXPECT_EQ(Sent(), (Messages{"mouseDown 1", "mouseRelease 1"}));
    Click(PointAt(1));
    EXPECT_EQ(Sent(), (Messages{"focusIn", "mouseDown 1", "selectionChanged", "mouseUp 1"}))
        << "on a line, which takes the focus and hilites it";
    EXPECT_EQ(field->GetHilitedLines(), std::vector<uint32_t>{1});
    field->SetFlags(field->GetFlags() & ~kRyFieldFlagLockText);
    Click(below);
    EXPECT_EQ(Sent(), Messages{}) << "an editable list says nothing below its lines";
    EXPECT_FALSE(field->HasState(kRyControlStatePressed));
}

// Presses and drags over a list of five lines, from none hilited, with the flags of the row.
TEST_F(FieldPress, ListPressesAndDragsHiliteLines)
{
    constexpr uint16_t kShift = 1, kControl = 2;
    constexpr uint32_t kMultiple = kRyFieldFlagMultipleHilites,
                       kScattered = kRyFieldFlagNonContiguousHilites,
                       kToggle = kRyFieldFlagToggleHilites;
    struct Step
    {
        bool drag;
        uint32_t line;
        uint16_t modifiers;
    };
    struct Row
    {
        const char *name;
        uint32_t flags;
        std::vector<Step> steps;
        std::vector<uint32_t> hilited;
    };
    // Shift spans from an anchor that it does not move: after 2, Shift 4 and Shift 1 the span is 1
    // to 2, not 1 to 4. A Control press does move the anchor: after 1 and Control 3, Shift 5
    // hilites 3 to 5 and leaves 1 alone. In the toggle row, 2 goes on and off, then 4 replaces 3
    // because multiple hilites are not allowed.
    const Row rows[] = {
        {"a press takes its line alone", 0, {{false, 2, 0}, {false, 4, 0}}, {4}},
        {"Shift spans from the last press",
         kMultiple,
         {{false, 2, 0}, {false, 4, kShift}},
         {2, 3, 4}},
        {"Shift back over the press",
         kMultiple,
         {{false, 2, 0}, {false, 4, kShift}, {false, 1, kShift}},
         {1, 2}},
        {"Shift in a list of one line", 0, {{false, 2, 0}, {false, 4, kShift}}, {4}},
        {"Control adds and takes away",
         kMultiple | kScattered,
         {{false, 1, 0}, {false, 3, kControl}, {false, 5, kControl}, {false, 1, kControl}},
         {3, 5}},
        {"Control keeps the span apart",
         kMultiple | kScattered,
         {{false, 1, 0}, {false, 3, kControl}, {false, 5, kShift}},
         {1, 3, 4, 5}},
        {"Control without noncontiguous", kMultiple, {{false, 1, 0}, {false, 3, kControl}}, {3}},
        {"toggling turns the line over",
         kToggle,
         {{false, 2, 0}, {false, 2, 0}, {false, 3, 0}, {false, 4, 0}},
         {4}},
        {"a drag spans", kMultiple, {{false, 2, 0}, {true, 4, 0}}, {2, 3, 4}},
        {"a drag back", kMultiple, {{false, 2, 0}, {true, 4, 0}, {true, 1, 0}}, {1, 2}},
        {"a drag in a list of one line moves it", 0, {{false, 2, 0}, {true, 4, 0}}, {4}},
        {"a drag after unhiliting does nothing",
         kToggle,
         {{false, 2, 0}, {false, 2, 0}, {true, 4, 0}},
         {}},
        {"past the last line the last", 0, {{false, 9, 0}}, {5}},
        {"without autohilite nothing", kRyFieldFlagAutoHiliteOff, {{false, 2, 0}}, {}},
    };
    constexpr uint32_t kBase = kRyFieldFlagListBehavior | kRyFieldFlagLockText;
    for (const Row &row : rows)
    {
        // The rows share one field, so the flags that a row may set are cleared first; otherwise
        // one row's behavior would carry over to the next.
        field->SetFlags(
            (field->GetFlags() & ~(kMultiple | kScattered | kToggle | kRyFieldFlagAutoHiliteOff)) |
            kBase | row.flags);
        Put(u"one\ntwo\nthree\nfour\nfive");
        // The five lines have the same font and style, so the height of the first serves for all
        // of them.
        int32_t height = First()->GetHeight(field->GetFixedLineHeight());
        for (const Step &step : row.steps)
        {
            auto y =
                int16_t(field->GetTextOriginY() + (int64_t(step.line) - 1) * height + height / 2);
            if (step.drag)
                field->ExtendListSelection(y);
            else
                field->StartListSelection(y, step.modifiers);
        }
        EXPECT_EQ(field->GetHilitedLines(), row.hilited) << row.name;
    }
}

TEST_F(FieldPress, TheMiddleButtonTypesTheSelectionBoardsTextWhereItIsReleased)
{
    // The boards are global and may exist already, so the test creates them only if they are
    // missing and frees only what it created.
    bool made = RySelectionClipboard == nullptr;
    if (made)
    {
        ASSERT_TRUE(RyClipboardsCreate());
    }
    Put(u"abcd");
    // The board is locked around the clearing and adding, and unlocked before the click that reads
    // it.
    ASSERT_TRUE(RySelectionClipboard->Lock());
    RySelectionClipboard->Clear();
    ASSERT_TRUE(RySelectionClipboard->AddText(MakeText(u"XY")));
    RySelectionClipboard->Unlock();
    // The point lies just inside "c", nearest to the boundary at 2, so the text goes in between
    // "b" and "c".
    Click(PointAt(2), 2);
    EXPECT_EQ(Text(), "abXYcd");
    EXPECT_EQ(Sent(), (Messages{"textChanged"})) << "no mouse messages of its own";
    Lock(kRyFieldFlagLockText);
    Click(PointAt(1), 2);
    EXPECT_EQ(Text(), "abXYcd") << "a locked field takes no paste";
    // The board is emptied so that the text does not stay behind for later tests when the boards
    // are not freed here.
    ASSERT_TRUE(RySelectionClipboard->Lock());
    RySelectionClipboard->Clear();
    RySelectionClipboard->Unlock();
    if (made) RyClipboardsFree();
}

TEST_F(FieldPress, AMouseSelectionGoesOnTheSelectionBoardUntilItIsCleared)
{
    bool made = RySelectionClipboard == nullptr;
    if (made)
    {
        ASSERT_TRUE(RyClipboardsCreate());
    }
    Put(u"abcd");
    (void)field->MouseMove(PointAt(1).x, PointAt(1).y);
    // Pressing at 1 and dragging to 3 selects [1, 3), which is "bc"; the board is read after the
    // release.
    ASSERT_TRUE(field->MouseDown(1));
    (void)field->MouseMove(PointAt(3).x, PointAt(3).y);
    (void)field->MouseUp(1, false);
    ASSERT_EQ(Selection(), std::make_pair(1u, 3u));
    RyOwned<RyString> board;
    ASSERT_TRUE(RySelectionClipboard->CopyAsText(board.out()));
    EXPECT_TRUE(RyStringIsEqualTo(board, MakeText(u"bc"), kRyStringOptionExact));
    // The board's content lasts only as long as the selection, so clearing the selection must
    // empty it.
    field->ClearSelection();
    EXPECT_TRUE(RySelectionClipboard->IsEmpty());
    if (made) RyClipboardsFree();
}

TEST_F(FieldPress, ADragOutsideTheTextScrollsAndExtendsEverySyncStep)
{
    // Forty lines are far more than the field's height of 100 can show, which leaves room for both
    // scroll steps.
    std::u16string text;
    for (int i = 0; i < 40; i++)
        text += u"line\n";
    Put(text);
    RyPoint start = PointAt(1);
    (void)field->MouseMove(start.x, start.y);
    ASSERT_TRUE(field->MouseDown(1));
    RyRectangle area = field->GetTextArea();
    (void)field->MouseMove(start.x, int16_t(area.y + area.height + 10));
    uint32_t end_before = Selection().second;
    RyOwned<RyName> step;
    // The test passes the timer's message to the field by hand, so each call is one scroll step
    // and nothing depends on real time.
    ASSERT_TRUE(RyNameCreateWithNativeChars("internal2", 9, step.out()));
    field->Timer(step, nullptr);
    int32_t first_scroll = field->GetVScroll();
    EXPECT_GT(first_scroll, 0);
    EXPECT_GT(Selection().second, end_before) << "the end follows the text scrolled in";
    field->Timer(step, nullptr);
    EXPECT_GT(field->GetVScroll(), first_scroll);
    // Back inside, nothing scrolls; after the release the chain ends.
    (void)field->MouseMove(start.x, int16_t(area.y + 5));
    // The scroll is recorded after the pointer is back inside, and both later steps must leave it
    // unchanged: one with the button still down, one after the release with the pointer outside
    // again.
    int32_t scroll = field->GetVScroll();
    field->Timer(step, nullptr);
    EXPECT_EQ(field->GetVScroll(), scroll);
    (void)field->MouseUp(1, false);
    (void)field->MouseMove(start.x, int16_t(area.y + area.height + 10));
    field->Timer(step, nullptr);
    EXPECT_EQ(field->GetVScroll(), scroll);
    // The selection still starts at offset 1, where the button went down; only its end followed
    // the drag.
    EXPECT_EQ(Selection().first, 1u);
}

} // namespace
