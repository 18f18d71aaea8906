// The break search of a run over DejaVu Sans: where the last opportunity within the room lies,
// spaces after it kept on the line, an overlong first word kept whole, and an empty run.
#include <gtest/gtest.h>

#include <string>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "objects/appearance/font_cache.h"
#include "platform/linux/tests/engine/field_font_fixture.h"
#include "stack/tests/group_test_support.h"

namespace
{

constexpr RyGAffineTransform kIdentity = {1, 0, 0, 1, 0, 0};

class FieldBreak : public DejaVuFieldFixture
{
  protected:
    // Measures with the font the runs are opened with, so the rooms follow the font's real widths
    // instead of fixed numbers.
    float Width(const std::u16string &text)
    {
        return RyFontMeasureText(field->GetOpenFont(), MakeText(text), kIdentity);
    }
};

TEST_F(FieldBreak, FindsTheLastOpportunityWithinTheRoom)
{
    const std::u16string text = u"alpha beta gamma";
    // whole is what FindBreak returns, true when the break lies at the run's end; index and fits
    // are its outputs.
    struct Row
    {
        const char *name;
        float x;
        float room;
        uint32_t index;
        bool fits;
        bool whole;
    };
    float two = Width(u"alpha beta");
    float all = Width(text);
    // The words with their spaces end at 6, 11 and 16. Halfway between the widths of two words and
    // of all three, gamma no longer fits, so the break is 11, past the space. With room for just
    // alp the break still goes to 6, and fits turns false.
    const Row rows[] = {
        {"everything fits", 0, all + 1, 16, true, true},
        {"two words and their space", 0, (two + all) / 2, 11, true, false},
        {"the same from x", 25, (two + all) / 2, 11, true, false},
        {"one word", 0, (Width(u"alpha") + two) / 2, 6, true, false},
        {"an overlong first word stays", 0, Width(u"alp"), 6, false, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyParagraph paragraph(field);
        paragraph.SetText(MakeText(text));
        auto *run = new RyBlock;
        run->SetRange(0, uint32_t(text.size()));
        paragraph.AppendBlock(run);
        run->Open(field->GetOpenFont());
        uint32_t index = 0;
        bool fits = false;
        // The second argument is the right limit, not the room: from x 25 both ends move together
        // and the break stays at 11.
        EXPECT_EQ(run->FindBreak(row.x, row.x + row.room, index, fits), row.whole);
        EXPECT_EQ(index, row.index);
        EXPECT_EQ(fits, row.fits);
        run->Close();
    }
}

TEST_F(FieldBreak, AnEmptyRunFitsOnlyAtTheParagraphsEnd)
{
    RyParagraph paragraph(field);
    paragraph.SetText(MakeText(u"ab"));
    auto *empty = new RyBlock;
    empty->SetRange(0, 0);
    paragraph.AppendBlock(empty);
    auto *rest = new RyBlock;
    rest->SetRange(0, 2);
    paragraph.AppendBlock(rest);
    // Both start at values the call must change, so an output left unwritten fails the test.
    uint32_t index = 9;
    bool fits = true;
    EXPECT_TRUE(empty->FindBreak(0, 100, index, fits));
    EXPECT_EQ(index, 0u);
    EXPECT_FALSE(fits);
    auto *last = new RyBlock;
    // Starts at 2, the length of the text, so nothing follows it, unlike the empty run at 0.
    last->SetRange(2, 0);
    paragraph.AppendBlock(last);
    EXPECT_TRUE(last->FindBreak(0, 100, index, fits));
    EXPECT_EQ(index, 2u);
    EXPECT_TRUE(fits);
}

} // namespace
