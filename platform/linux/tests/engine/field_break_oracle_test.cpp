// Where a long paragraph of Latin, Greek and Cyrillic words breaks at widths from 40 to 600
// pixels in DejaVu Sans 12, against a greedy fill computed from the advances hb-shape gives the
// same pieces at build time: the first word of a line alone, every later one after its space.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "controls/field/field.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "platform/linux/tests/engine/field_font_fixture.h"

namespace
{

struct Word
{
    const char16_t *text;
    int32_t alone;
    int32_t spaced;
};

const Word kWords[] = {
#include "break_words.inc"
};

constexpr double kUnitsPerPixel = 2048.0 / 12;
// The font cache keeps widths to 1/64 of a pixel; a fill that close to the width may go
// either way.
constexpr double kSlackPerPiece = 1.0 / 64;
constexpr int32_t kMargins = 16;

class FieldBreakOracle : public DejaVuFieldFixture
{
};

TEST_F(FieldBreakOracle, LinesBreakWhereAGreedyFillOfShapedWidthsDoes)
{
    const size_t count = sizeof kWords / sizeof kWords[0];
    ASSERT_EQ(count, 3000u);
    std::u16string text;
    std::vector<uint32_t> starts;
    for (const Word &word : kWords)
    {
        if (!text.empty()) text += u' ';
        starts.push_back(uint32_t(text.size()));
        text += word.text;
    }
    RyParagraph paragraph(field);
    paragraph.SetText(MakeText(text));
    paragraph.Open(field->GetOpenFont());
    for (int32_t width = 40; width <= 600; width += 11)
    {
        SCOPED_TRACE(width);
        field->SetRect({0, 0, uint16_t(width + kMargins), 100});
        (void)paragraph.LayoutIfNeeded(true, false);
        RyLine *first = paragraph.GetLines();
        ASSERT_NE(first, nullptr);
        size_t word = 0;
        uint32_t lines = 0, narrow = 0;
        for (RyLine *line = first;; line = static_cast<RyLine *>(line->Next()))
        {
            uint32_t start = 0, length = 0;
            line->GetRange(start, length);
            ASSERT_LT(word, count);
            ASSERT_EQ(start, starts[word]) << "a line starts at a word";
            // The words the layout put on the line.
            size_t end = word + 1;
            while (end < count && starts[end] < start + length)
                end++;
            // The greedy fill from the same word.
            double sum = kWords[word].alone / kUnitsPerPixel;
            size_t fill = word + 1;
            while (fill < count && sum + kWords[fill].spaced / kUnitsPerPixel <= width)
                sum += kWords[fill++].spaced / kUnitsPerPixel;
            double slack = double(fill - word + 1) * kSlackPerPiece;
            bool close = std::fabs(sum - width) < slack ||
                         (fill < count &&
                          std::fabs(sum + kWords[fill].spaced / kUnitsPerPixel - width) < slack);
            if (end != fill)
            {
                EXPECT_TRUE(close && (end + 1 == fill || fill + 1 == end))
                    << "line " << lines << " from word " << word << ": " << end - word
                    << " words, the fill " << fill - word;
                narrow++;
            }
            word = end;
            lines++;
            if (line->Next() == first) break;
        }
        EXPECT_EQ(word, count) << "the lines cover every word";
        EXPECT_LE(narrow, 2u) << "of " << lines << " lines";
    }
    paragraph.Close();
}

} // namespace
