// What a paragraph attribute set asks the stack to draw again: metadata leaves every line where
// it was and redraws only the touched paragraph's band of the text area; a background colour,
// laid out only where it was set, still redraws the whole field, whose other paragraphs may
// draw over the band's edges; an attribute that moves lines redraws more than its band. A text
// style set on a word redraws from its paragraph down. An edit inside one line of a wrapped
// paragraph that keeps every break redraws that line alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/field/field.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "objects/appearance/geometry.h"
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
    // What is pending after the set of the paragraph (or character) property over [start, end).
    std::string RedrawnBySet(uint32_t property, uint32_t start, uint32_t end, const char *text,
                             RyPropertyMode mode = kRyPropertyModeParagraphs)
    {
        stack->ClearPendingUpdate();
        const RyPropertyInfo *row = nullptr;
        if (!RyPropertyTableFind(field->GetPropertyTable(), property, false, false, mode, row) ||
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

// A text style set on a word leaves its paragraph to be laid out when next used, so what follows
// may move: the text area is redrawn from the paragraph's top down, and so for metadata set
// while it waits. Once laid out, metadata over runs already cut there redraws its band.
TEST_F(FieldParagraphRedrawTest, ATextStyleRedrawsFromItsParagraphDown)
{
    const std::string second = BandOf(1);
    RyRectangle band = {0, 0, 0, 0};
    ASSERT_EQ(
        std::sscanf(second.c_str(), "%hd,%hd,%hu,%hu", &band.x, &band.y, &band.width, &band.height),
        4);
    RyRectangle area = field->GetTextArea();
    RyRectangle down = band;
    down.height = uint16_t(area.y + area.height - band.y);
    ASSERT_GT(down.height, band.height);
    EXPECT_EQ(RedrawnBySet(kRyPropertyTextStyle, 4, 7, "bold", kRyPropertyModeCharacters),
              ShowBand(down));
    EXPECT_TRUE(Paragraph(1)->NeedsLayout());
    EXPECT_EQ(RedrawnBySet(kRyPropertyMetadata, 4, 7, "note", kRyPropertyModeCharacters),
              ShowBand(down))
        << "still awaiting layout, its height is not asked";
    (void)Paragraph(1)->GetHeight(0);
    EXPECT_EQ(RedrawnBySet(kRyPropertyMetadata, 4, 7, "other", kRyPropertyModeCharacters), second);
}

// A paragraph of ten words wraps into lines of a few words each in the field's 200 points; a
// short paragraph follows it.
TEST_F(FieldParagraphRedrawTest, AnEditThatKeepsTheBreaksRedrawsItsLineAlone)
{
    const std::u16string text = u"alpha beta gamma delta epsilon zeta eta theta iota kappa\ntail";
    ASSERT_TRUE(field->SetText(0, MakeText(text)));
    field->Relayout(true);
    RyParagraph *wrapped = Paragraph(0);
    const uint32_t lines = wrapped->GetLineCount();
    ASSERT_GE(lines, 3u);
    // The band of each line across the text area, and the line an offset lies in.
    std::vector<RyRectangle> bands;
    std::vector<uint32_t> starts;
    RyRectangle area = field->GetTextArea();
    int64_t top = field->GetTextOriginY() + wrapped->GetTopSpace();
    for (RyLine *line = wrapped->GetLines();; line = static_cast<RyLine *>(line->Next()))
    {
        int32_t height = RyParagraph::GetLineHeight(*line, field->GetFixedLineHeight());
        bands.push_back(
            RyRectangleIntersect({area.x, int16_t(top), area.width, uint16_t(height)}, area));
        uint32_t start = 0, length = 0;
        line->GetRange(start, length);
        starts.push_back(start);
        top += height;
        if (line->Next() == wrapped->GetLines()) break;
    }
    auto line_of = [&](uint32_t offset) {
        return uint32_t(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() -
                        1);
    };
    const uint32_t second = starts[1] + 2, last = starts.back() + 2;
    struct Row
    {
        const char *name;
        uint32_t from, to, caret;
        std::u16string typed;
        bool alone;
    };
    const Row rows[] = {
        {"a letter in the first line", 1, 1, 1, u"x", true},
        {"a letter of a middle line put back", second, second + 1, second, text.substr(second, 1),
         true},
        {"a letter taken from the last line", last, last + 1, last, u"", true},
        {"a word that moves the breaks", 1, 1, 1, u"xxxxxxxxxxxxxxx ", false},
        {"a deletion across a break", starts[1] - 2, starts[1] + 1, starts[1] - 2, u"", false},
        {"a caret drawn on another line", 1, 1, last, u"x", false},
    };
    for (const Row &row : rows)
    {
        ASSERT_TRUE(field->SetText(0, MakeText(text)));
        field->Relayout(true);
        field->SelectRange(0, row.caret, row.caret);
        stack->ClearPendingUpdate();
        ASSERT_EQ(field->ReplaceRange(0, int32_t(row.from), int32_t(row.to), MakeText(row.typed),
                                      false, 1),
                  1u);
        RyRectangle redrawn = stack->GetPendingUpdate();
        const RyRectangle &edited = bands[line_of(row.from)];
        if (row.alone)
        {
            EXPECT_EQ(ShowBand(redrawn), ShowBand(edited)) << row.name;
            continue;
        }
        // More than the line: it and the line of the old caret are drawn again.
        EXPECT_NE(ShowBand(redrawn), ShowBand(edited)) << row.name;
        for (const RyRectangle &band : {edited, bands[line_of(row.caret)]})
            EXPECT_EQ(ShowBand(RyRectangleUnion(redrawn, band)), ShowBand(redrawn)) << row.name;
    }
}

} // namespace
