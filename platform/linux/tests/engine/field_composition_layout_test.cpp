// The input method's point in a laid-out field in DejaVu Sans: it follows the cursor onto the
// second line of a composed text that wraps, in card coordinates.
#include <gtest/gtest.h>

#include <string>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "platform/linux/tests/engine/field_font_fixture.h"

namespace
{

class FieldCompositionLayout : public UndoFieldFixture
{
  protected:
    void SetUp() override
    {
        UndoFieldFixture::SetUp();
        field->SetRect({20, 30, 160, 100});
    }
    void TearDown() override
    {
        RyFieldResetComposition();
        UndoFieldFixture::TearDown();
    }
};

TEST_F(FieldCompositionLayout, ThePointFollowsTheCursorOntoAWrappedLine)
{
    ASSERT_TRUE(field->SetText(0, MakeText(u"")));
    field->SelectRange(0, 0, 0);
    field->StartComposition();
    std::u16string composed = u"one two three four five six seven";
    ASSERT_TRUE(field->TypeText(MakeText(composed)));
    auto *paragraph = const_cast<RyParagraph *>(field->GetParagraphListHead());
    ASSERT_GE(paragraph->GetLineCount(), 2u) << "the composed text wraps";
    uint32_t end = uint32_t(composed.size());
    field->SetCompositionCursor(end);
    RyRectangle at_cursor = {}, at_start = {};
    ASSERT_TRUE(field->GetCompositionPoint(at_cursor, -1));
    ASSERT_TRUE(field->GetCompositionPoint(at_start, 0));
    int32_t line = RyParagraph::GetLineHeight(*paragraph->GetLines(), field->GetFixedLineHeight());
    EXPECT_GE(at_cursor.y, at_start.y + line) << "on a later line";
    // In card coordinates: the caret's rectangle from the text's origin.
    RyRectangle caret = paragraph->GetCaretRect(end, field->GetFixedLineHeight(), false, 0);
    EXPECT_EQ(at_cursor.x, field->GetTextOriginX() + caret.x);
    EXPECT_EQ(at_cursor.y, field->GetTextOriginY() + caret.y);
    EXPECT_GT(at_start.x, 20);
    EXPECT_GT(at_start.y, 30);
    RyRectangle beyond = {};
    EXPECT_TRUE(field->GetCompositionPoint(beyond, int32_t(end)));
    EXPECT_FALSE(field->GetCompositionPoint(beyond, int32_t(end) + 1)) << "past the composed text";
}

} // namespace
