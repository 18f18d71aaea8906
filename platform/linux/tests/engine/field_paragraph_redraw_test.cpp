// What a paragraph attribute set asks the stack to draw again: metadata leaves every line where
// it was and redraws only the touched paragraph's band of the text area; a background colour,
// laid out only where it was set, still redraws the whole field, whose other paragraphs may
// draw over the band's edges; an attribute that moves lines redraws more than its band.
#include <gtest/gtest.h>

#include <string>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "platform/linux/tests/engine/field_font_fixture.h"
#include "script/exec_context.h"
#include "script/property_table.h"
#include "stack/core/stack.h"

namespace
{

std::string ShowBand(const RyRectangle &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

class FieldParagraphRedrawTest : public DejaVuFieldFixture
{
  protected:
    void SetUp() override
    {
        DejaVuFieldFixture::SetUp();
        field->SetRect({20, 30, 200, 150});
        ASSERT_TRUE(field->SetText(0, MakeText(u"one\ntwo\nthree")));
        field->Relayout(true);
    }

    RyParagraph *Paragraph(uint32_t index)
    {
        RyParagraph *paragraph = field->GetCardParagraphs(0);
        while (index-- != 0)
            paragraph = paragraph->GetNext();
        return paragraph;
    }
    // What is pending after the set of the paragraph property over [start, end).
    std::string RedrawnBySet(uint32_t property, uint32_t start, uint32_t end, const char *text)
    {
        stack->ClearPendingUpdate();
        const RyPropertyInfo *row = nullptr;
        if (!RyPropertyTableFind(field->GetPropertyTable(), property, false, false,
                                 kRyPropertyModeParagraphs, row) ||
            row->setter == nullptr)
            return "(no row)";
        RyPropertyTarget target = {field, 0, nullptr};
        target.start = start;
        target.end = end;
        RyOwned<RyString> string = MakeString(text);
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(string.get());
        value.type = kRyExecValueTypeStringRef;
        context.SetStatus(kRyExecStatusNormal);
        context.StoreProperty(*row, target, value);
        if (context.HasError()) return "(failed)";
        return ShowBand(stack->GetPendingUpdate());
    }
    std::string BandOf(uint32_t index)
    {
        stack->ClearPendingUpdate();
        field->RedrawParagraph(Paragraph(index));
        return ShowBand(stack->GetPendingUpdate());
    }

    RyExecContext context;
};

TEST_F(FieldParagraphRedrawTest, MetadataRedrawsOnlyItsParagraphAndABackgroundTheField)
{
    const std::string first = BandOf(0), second = BandOf(1), third = BandOf(2);
    const std::string whole = ShowBand(field->GetRect());
    ASSERT_NE(second, "0,0,0,0") << "the field must be shown for its redraws to be seen";
    ASSERT_NE(first, second);
    ASSERT_NE(second, third);
    struct Row
    {
        const char *name;
        uint32_t property;
        uint32_t start, end;
        const char *value;
        std::string expected;
    };
    // "one\n" is [0, 3), "two" [4, 7) and "three" [8, 13).
    const Row rows[] = {
        {"metadata of line 2", kRyPropertyMetadata, 4, 7, "note", second},
        {"metadata of line 3", kRyPropertyMetadata, 8, 13, "other", third},
        {"background of line 2", kRyPropertyBackColor, 4, 7, "red", whole},
        {"metadata of line 1, part of it", kRyPropertyMetadata, 1, 2, "x", first},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RedrawnBySet(row.property, row.start, row.end, row.value), row.expected)
            << row.name;

    // Space above line 2 moves it and the line below: more than its own band is redrawn.
    std::string moved = RedrawnBySet(kRyPropertySpaceAbove, 4, 7, "10");
    EXPECT_NE(moved, second);
    EXPECT_NE(moved, "0,0,0,0");
}

} // namespace
