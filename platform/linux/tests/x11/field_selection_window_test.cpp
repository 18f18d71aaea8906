// A field in a window on the private server, selected into through XTEST: Shift and the arrows
// and a drag over two paragraphs draw the selection in the hilite colour, a double click takes a
// word, and the caret shows at the insertion point. Each time the window, as the engine's own
// redraws left it, is read back and equals the card drawn in memory; both pictures are saved.
#include "platform/linux/tests/x11/field_window_fixture.h"

#include <utility>
#include <vector>

#include "controls/field/line.h"
#include "graphics/library.h"
#include "platform/interface/font_list.h"
#include "platform/interface/input_state.h"
#include "platform/linux/platform_fonts.h"
#include "stack/core/stack.h"

namespace
{

constexpr uint32_t kWidth = 300, kHeight = 200;
// A point of the field's background, below its text.
constexpr int kBackgroundX = 200, kBackgroundY = 120;

class X11FieldSelection : public X11FieldWindow
{
  protected:
    uint16_t blink_rate = 0;

    // The text measures in the desktop's fonts, so that the pointer finds the characters.
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        RyPlatformFontLayer = kRyDesktopFontHooks;
        // One blink phase for the whole test, so the window and the memory show the same.
        blink_rate = RyBlinkRate;
        RyBlinkRate = 60000;
        X11FieldWindow::SetUp();
        ASSERT_TRUE(field->SetText(0, MakeString("abcd\nefgh\nalpha beta gamma")));
        RedrawWhole(kWidth, kHeight);
    }
    void TearDown() override
    {
        X11FieldWindow::TearDown();
        RyBlinkRate = blink_rate;
        RyPlatformFontLayer = {};
    }
    RyParagraph *Paragraph(uint32_t index)
    {
        auto *paragraph = const_cast<RyParagraph *>(field->GetParagraphListHead());
        while (index-- != 0)
            paragraph = paragraph->GetNext();
        return paragraph;
    }
    int LineHeight() { return Paragraph(0)->GetHeight(field->GetFixedLineHeight()); }
    // The card x of the index in the paragraph, and a y inside its line.
    int XOf(uint32_t paragraph, uint32_t index)
    {
        return int(field->GetTextOriginX()) +
               int(Paragraph(paragraph)->GetLines()->GetIndexX(index, false));
    }
    int YOf(uint32_t paragraph)
    {
        return int(field->GetTextOriginY()) + LineHeight() * int(paragraph);
    }
    std::pair<uint32_t, uint32_t> Selection()
    {
        uint32_t start = 0, end = 0;
        EXPECT_TRUE(field->GetSelectionRange(false, start, end));
        return {start, end};
    }
    // The window as the engine's redraws left it, against the card drawn in memory.
    void ExpectWindowAsDrawn(const char *name, std::vector<uint32_t> &r_shown)
    {
        Settle();
        stack->ApplyUpdates();
        screen.Sync();
        XSync(client, False);
        std::vector<uint32_t> drawn;
        ASSERT_TRUE(ReadBack(window, kWidth, kHeight, r_shown, drawn));
        SaveScreenshot(std::string(name) + "_window", kWidth, kHeight, r_shown);
        SaveScreenshot(std::string(name) + "_in_memory", kWidth, kHeight, drawn);
        EXPECT_EQ(CountDiffering(r_shown, drawn), 0u) << name;
    }
    static uint32_t At(const std::vector<uint32_t> &pixels, int x, int y)
    {
        return pixels[size_t(y) * kWidth + size_t(x)];
    }
    // Halfway across the character, just below its line's top, above the glyphs.
    uint32_t Over(const std::vector<uint32_t> &pixels, uint32_t paragraph, uint32_t index)
    {
        return At(pixels, (XOf(paragraph, index) + XOf(paragraph, index + 1)) / 2,
                  YOf(paragraph) + 1);
    }
};

// From offset 2 of "abcd" over its break to offset 2 of "efgh", made with the keys or a drag.
TEST_F(X11FieldSelection, ShiftArrowsAndADragDrawInTheHiliteColour)
{
    struct Row
    {
        const char *name;
        bool drag;
    };
    for (const Row &row :
         {Row{"field_window_selection_keys", false}, Row{"field_window_selection_drag", true}})
    {
        SCOPED_TRACE(row.name);
        int y0 = YOf(0) + LineHeight() / 2, y1 = YOf(1) + LineHeight() / 2;
        MoveTo(XOf(0, 2), y0);
        Button(true);
        if (!row.drag) Button(false);
        ASSERT_TRUE(PumpUntil([&] { return RyFieldGetSelected() == field; }));
        ASSERT_TRUE(PumpUntil([&] { return Selection() == std::make_pair(2u, 2u); }))
            << Selection().first << "-" << Selection().second;
        if (row.drag)
        {
            MoveTo(XOf(1, 1), y1);
            MoveTo(XOf(1, 2), y1);
            Button(false);
        }
        else
        {
            KeyCode shift = XKeysymToKeycode(client, XK_Shift_L);
            XTestFakeKeyEvent(client, shift, True, CurrentTime);
            for (int i = 0; i < 5; i++)
                Type(XK_Right);
            XTestFakeKeyEvent(client, shift, False, CurrentTime);
            XSync(client, False);
        }
        ASSERT_TRUE(PumpUntil([&] { return Selection() == std::make_pair(2u, 7u); }))
            << Selection().first << "-" << Selection().second;
        std::vector<uint32_t> shown;
        ExpectWindowAsDrawn(row.name, shown);
        uint32_t background = At(shown, kBackgroundX, kBackgroundY);
        uint32_t hilite = Over(shown, 0, 2);
        EXPECT_NE(hilite, background);
        EXPECT_EQ(Over(shown, 0, 3), hilite);
        EXPECT_EQ(At(shown, XOf(0, 4) + 20, YOf(0) + 1), hilite) << "the break selected";
        EXPECT_EQ(Over(shown, 1, 0), hilite);
        EXPECT_EQ(Over(shown, 1, 1), hilite);
        EXPECT_EQ(Over(shown, 0, 1), background) << "before the selection";
        EXPECT_EQ(Over(shown, 1, 2), background) << "after the selection";
        // A click elsewhere takes the hilite away from the window too.
        ClickAt(XOf(2, 1), YOf(2) + LineHeight() / 2);
        ASSERT_TRUE(PumpUntil([&] { return Selection().first == Selection().second; }));
        ExpectWindowAsDrawn("field_window_selection_cleared", shown);
        EXPECT_EQ(At(shown, XOf(0, 4) + 20, YOf(0) + 1), background);
    }
}

TEST_F(X11FieldSelection, ADoubleClickSelectsTheWord)
{
    // "beta" is [6, 10) of the third paragraph, which starts at 10.
    ClickAt(XOf(2, 7), YOf(2) + LineHeight() / 2, 2);
    ASSERT_TRUE(PumpUntil([&] { return Selection() == std::make_pair(16u, 20u); }))
        << Selection().first << "-" << Selection().second;
    std::vector<uint32_t> shown;
    ExpectWindowAsDrawn("field_window_double_click", shown);
    uint32_t background = At(shown, kBackgroundX, kBackgroundY);
    uint32_t hilite = Over(shown, 2, 6);
    EXPECT_NE(hilite, background);
    EXPECT_EQ(Over(shown, 2, 9), hilite);
    EXPECT_EQ(Over(shown, 2, 4), background) << "the word before";
    EXPECT_EQ(Over(shown, 2, 11), background) << "the word after";
}

TEST_F(X11FieldSelection, TheCaretShowsAtTheInsertionPoint)
{
    ASSERT_TRUE(field->SetText(0, MakeString("a  b")));
    RedrawWhole(kWidth, kHeight);
    int y = YOf(0) + LineHeight() / 2;
    // Between the two spaces, where only the caret can be ink.
    ClickAt(XOf(0, 2), y);
    ASSERT_TRUE(PumpUntil([&] { return Selection() == std::make_pair(2u, 2u); }));
    ASSERT_TRUE(RyFieldIsCaretShown());
    std::vector<uint32_t> shown;
    ExpectWindowAsDrawn("field_window_caret", shown);
    uint32_t background = At(shown, kBackgroundX, kBackgroundY);
    EXPECT_NE(At(shown, XOf(0, 2), y), background) << "the caret";
    // Typed text moves it on: one space further, the old place left blank.
    Type(XK_space);
    ASSERT_TRUE(PumpUntil([&] { return FieldText() == "a   b"; })) << FieldText();
    ASSERT_TRUE(RyFieldIsCaretShown());
    ExpectWindowAsDrawn("field_window_caret_typed", shown);
    EXPECT_NE(At(shown, XOf(0, 3), y), background) << "the caret after the typed space";
    EXPECT_EQ(At(shown, XOf(0, 2), y), background) << "its old place";
}

} // namespace
