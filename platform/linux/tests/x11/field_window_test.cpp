// A card of four fields in a window on the X server: plain text; styled runs with a link, a box
// and an underline; a list with both grids; and a field scrolled both ways with both
// scrollbars. The window read back with XGetImage equals the same card drawn into memory, and
// both pictures are saved.
#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/field_chunk_properties.h"
#include "controls/field/paragraph.h"
#include "graphics/library.h"
#include "objects/appearance/text_style.h"
#include "platform/interface/font_list.h"
#include "platform/linux/platform_fonts.h"
#include "platform/linux/tests/x11/x11_test_support.h"

namespace
{

constexpr uint32_t kWidth = 420, kHeight = 240;

class X11Fields : public X11Fixture
{
  protected:
    RyOwned<RyName> face;
    std::vector<RyField *> fields;

    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        X11Fixture::SetUp();
        RyParagraphRegisterOperations();
        RyPlatformFontLayer = kRyDesktopFontHooks;
        ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Sans", 11, face.out()));
        stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, face, 12, 0);
        stack->SetCurrentCard(card);
    }
    void TearDown() override
    {
        stack->SetCurrentCard(nullptr);
        X11Fixture::TearDown();
        RyPlatformFontLayer = {};
        RyParagraphOperationsRegister(nullptr);
    }
    RyField *Add(RyRectangle rect, const char *text)
    {
        auto *field = new RyField;
        field->SetId(stack->NextObjectId());
        field->SetRect(rect);
        card->AttachControl(field, nullptr);
        EXPECT_TRUE(field->SetText(0, MakeString(text)));
        fields.push_back(field);
        return field;
    }
    // The style on [from, to) of the field's first paragraph, which is not open yet.
    static void Style(RyField &field, uint32_t from, uint32_t to, uint16_t style)
    {
        RyParagraph *paragraph = field.GetCardParagraphs(0);
        ASSERT_NE(paragraph->EnsureBlocks(), nullptr);
        RyBlock *block = paragraph->FindBlockAt(from, false, false);
        if (block->GetStart() < from) block = block->Split(from);
        ASSERT_NE(block, nullptr);
        if (block->GetEnd() > to)
        {
            ASSERT_NE(block->Split(to), nullptr);
        }
        ASSERT_TRUE(RyFieldRunWriters::TextStyle(*block, style));
        paragraph->NoteRunsChanged();
    }
};

TEST_F(X11Fields, FourFieldsInTheWindowEqualTheirDrawingInMemory)
{
    Add({10, 10, 190, 70}, "Plain text in a field that wraps over lines");
    RyField *styled = Add({210, 10, 200, 70}, "a link, a box and underlined words");
    Style(*styled, 2, 6, kRyTextStylePlain | kRyTextStyleLink);
    Style(*styled, 10, 13, kRyTextStylePlain | kRyTextStyleBox);
    Style(*styled, 18, 28, kRyTextStylePlain | kRyTextStyleUnderline);
    RyField *list = Add({10, 90, 190, 140}, "one\ttwo\nthree\tfour\nfive\tsix");
    list->SetFlag(true, kRyFieldFlagListBehavior | kRyFieldFlagHGrid | kRyFieldFlagVGrid |
                            kRyFieldFlagDontWrap | kRyFieldFlagLockText);
    const uint16_t stops[] = {80};
    ASSERT_TRUE(list->SetTabStops(stops, 1));
    std::string lines;
    for (int i = 1; i <= 30; i++)
        lines += "line " + std::to_string(i) + " of a text wider than its field can show\n";
    RyField *scrolled = Add({210, 90, 200, 140}, lines.c_str());
    scrolled->SetFlag(true, kRyFieldFlagDontWrap);
    ASSERT_TRUE(scrolled->SetScrollbarShown(false, true));
    ASSERT_TRUE(scrolled->SetScrollbarShown(true, true));

    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, kWidth, kHeight});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntilViewable(window));
    ASSERT_NE(scrolled->SetVScroll(45), kRyExecStatusError);
    ASSERT_NE(scrolled->SetHScroll(30), kRyExecStatusError);
    EXPECT_GT(scrolled->GetVScroll(), 0);
    EXPECT_GT(scrolled->GetHScroll(), 0);
    list->SetHilitedLines(std::vector<uint32_t>{2}.data(), 1);

    RedrawWhole(kWidth, kHeight);
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(ReadBack(window, kWidth, kHeight, shown, drawn));
    SaveScreenshot("fields_window", kWidth, kHeight, shown);
    SaveScreenshot("fields_in_memory", kWidth, kHeight, drawn);
    EXPECT_EQ(CountDiffering(shown, drawn), 0u);
    // Something of every field is drawn: not one colour all over.
    uint32_t colours = 0;
    for (uint32_t pixel : shown)
        if (pixel != shown[0]) colours++;
    EXPECT_GT(colours, 2000u);
}

} // namespace
