// Styled runs over DejaVu Sans through fontconfig: which neighbours show alike, the font a run
// takes from its field, what it measures and where its line metrics lie, splitting an open run,
// an image run emptied, and the x of every grapheme boundary and the boundary of every x.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/string_index.h"
#include "objects/appearance/font_cache.h"
#include "objects/tests/stream_bytes.h"
#include "platform/linux/tests/engine/field_font_fixture.h"
#include "stack/tests/group_test_support.h"
#include "testing/test_text.h"

namespace
{

// Builds runs in small paragraphs under the fixture's field and checks the answers they give once
// opened. The helper Paragraph() sets up most of the tests: it lays one run over the whole text,
// the test then sets attributes, opens the run with a font record, asks it for widths, metrics or
// positions, and closes it. A run holds a font only between Open() and Close(), so measuring
// belongs between the two. Tests of style comparison and of emptied image runs use bare RyBlock
// objects, since those need neither text nor font.
constexpr RyGAffineTransform kIdentity = {1, 0, 0, 1, 0, 0};

class FieldRuns : public DejaVuFieldFixture
{
  protected:
    // The fatal assertion here keeps a test's body from running when the open font has no platform
    // font behind it, so no width is compared without a real face.
    void SetUp() override
    {
        DejaVuFieldFixture::SetUp();
        ASSERT_NE(RyFontGetPlatformFont(field->GetOpenFont()), nullptr);
    }
    // A paragraph of the field holding the text in one run, which it answers.
    RyBlock *Paragraph(RyParagraph &paragraph, const std::u16string &text, uint8_t level = 0)
    {
        paragraph.SetParent(field);
        paragraph.SetText(MakeText(text));
        auto *block = new RyBlock;
        block->SetRange(0, uint32_t(text.size()));
        block->SetLevel(level);
        paragraph.AppendBlock(block);
        return block;
    }
    float Width(const std::u16string &text)
    {
        // Measures the bare string with the field's font and no run, which gives the tests a width
        // to hold a run's answer against.
        return RyFontMeasureText(field->GetOpenFont(), MakeText(text), kIdentity);
    }
};

TEST_F(FieldRuns, NeighboursShowAlikeWhenTheirStylesAgree)
{
    // Two runs written with equal link texts read back sharing one value.
    RyOwned<RyString> link = MakeText(u"https://example.org/a");
    RyBlock first, second;
    ASSERT_TRUE(first.SetLinkText(link));
    ASSERT_TRUE(second.SetLinkText(MakeText(u"https://example.org/a")));
    RyBlock read[2];
    // The index is a comparison: the first run goes to read[0], the second to read[1]. Load()
    // starts past the leading byte that Save() wrote, hence substr(1).
    for (RyBlock *written : {&first, &second})
    {
        std::string bytes =
            Written([&](RyIOHandle *handle) { return written->Save(handle, 8100, true, field); });
        ReadHandle handle(bytes.substr(1));
        ASSERT_EQ(read[written == &second].Load(handle, 8100, false), kRyIOStatusNormal);
    }
    // SameStyle() tells link texts apart by value identity and not by their characters, so equal
    // texts made separately differ. Loading is what brings equal texts to one shared value, and
    // only then do the runs show alike.
    EXPECT_FALSE(first.SameStyle(second, false)) << "made apart, the texts are two values";
    EXPECT_EQ(read[0].GetLinkText(), read[1].GetLinkText());
    EXPECT_TRUE(read[0].SameStyle(read[1], false));

    struct Case
    {
        const char *label;
        void (*change)(RyBlock &);
        // The expected answer when visited and flagged count as differences; the next field is the
        // answer when they are passed over. Level, shift, colour and size differ in both.
        bool alike;
        bool alike_ignoring_transient;
    };
    const Case cases[] = {
        {"visited", [](RyBlock &b) { b.SetFlag(kRyBlockVisited, true); }, false, true},
        {"flagged", [](RyBlock &b) { b.SetFlag(kRyBlockFlagged, true); }, false, true},
        {"level", [](RyBlock &b) { b.SetLevel(1); }, false, false},
        {"shift", [](RyBlock &b) { (void)b.SetShift(2); }, false, false},
        {"colour",
         [](RyBlock &b)
         {
             RyColor red{0xFFFF, 0, 0};
             (void)b.SetForeground(&red);
         },
         false, false},
        {"size", [](RyBlock &b) { (void)b.SetFont(nullptr, 20, 0); }, false, false},
        {"shift cleared", [](RyBlock &b) { (void)b.SetShift(0); }, true, true},
    };
    for (const Case &each : cases)
    {
        RyBlock plain, changed;
        each.change(changed);
        // Each expectation also swaps the two sides, so a comparison that looked only at its own
        // attributes would be caught. The "shift cleared" case shows that a shift of 0 equals one
        // never set.
        EXPECT_EQ(plain.SameStyle(changed, false), each.alike) << each.label;
        EXPECT_EQ(changed.SameStyle(plain, true), each.alike_ignoring_transient) << each.label;
    }
    // Image runs never become one, however alike.
    RyBlock image, twin;
    ASSERT_TRUE(image.SetImageSource(MakeText(u"1002")));
    ASSERT_TRUE(twin.SetImageSource(MakeText(u"1002")));
    EXPECT_FALSE(image.SameStyle(twin, true));
}

TEST_F(FieldRuns, ARunTakesItsFontFromTheFieldForWhatItDoesNotSet)
{
    RyParagraph paragraph;
    RyBlock *run = Paragraph(paragraph, u"words");
    // Opening a run without attributes hands it the very record it was given, so the comparison
    // below is of pointers, not of names and sizes.
    run->Open(field->GetOpenFont());
    EXPECT_EQ(run->GetFont(), field->GetOpenFont()) << "no attributes: the field's own record";
    run->Close();
    EXPECT_EQ(run->GetFont(), nullptr);

    // An own size asks for the field's name and style at that size, with the printer bit of
    // the field's font.
    ASSERT_TRUE(run->SetFont(nullptr, 20, 0));
    // A second field font that differs in the printer flag. The reference is released after the
    // loop, when the run that was opened with it has been closed.
    RyFont *printer = nullptr;
    ASSERT_TRUE(RyFontCreate(face, kRyFontFlagPrinter, 12, printer));
    for (RyFont *field_font : {field->GetOpenFont(), printer})
    {
        run->Open(field_font);
        ASSERT_NE(run->GetFont(), nullptr);
        EXPECT_EQ(RyFontGetName(run->GetFont()), RyFontGetName(field->GetOpenFont()));
        EXPECT_EQ(RyFontGetSize(run->GetFont()), 20);
        // On the first pass the field's screen font must give a font without the printer bit, on
        // the second the printer font must give one with it, though name and size come out the
        // same.
        EXPECT_EQ(RyFontIsPrinterFont(run->GetFont()), field_font == printer);
        // RecomputeFont() answers whether the record changed. Asking again with the same field
        // font finds the same record, so it answers false.
        EXPECT_FALSE(run->RecomputeFont(field_font)) << "the same record again";
        run->Close();
    }
    RyFontRelease(printer);
}

TEST_F(FieldRuns, ARunMeasuresWithoutItsEndingTabOrLineSeparator)
{
    // The last entry ends in two such characters, a vertical tab and then a tab, and both have to
    // be left out: each of the four texts measures as "ab cd".
    const std::u16string endings[] = {u"\t", u"\u2028", u"\u000B", u"\u000B\t"};
    for (const std::u16string &ending : endings)
    {
        RyParagraph paragraph;
        RyBlock *run = Paragraph(paragraph, u"ab cd" + ending);
        run->Open(field->GetOpenFont());
        EXPECT_FLOAT_EQ(run->GetWidth(nullptr), Width(u"ab cd")) << Utf8(ending);
        run->Close();
        EXPECT_EQ(run->MeasureRange(0, 5), 0) << "a closed run measures nothing";
    }
}

TEST_F(FieldRuns, TheShiftMovesTheLineMetrics)
{
    float ascent = RyFontGetAscent(field->GetOpenFont());
    float descent = RyFontGetDescent(field->GetOpenFont());
    // These bounds make the table below hold. With a descent under 12, a shift of -12 would take
    // it below zero, so 0 is expected: a descent of 3 would give 3 - 12 = -9, held at 0. An ascent
    // over 10 stays positive under a shift of 3.
    ASSERT_GT(ascent, 10);
    ASSERT_LT(descent, 12);
    struct Case
    {
        // A positive shift lowers the text: the ascent loses what the descent gains. Neither goes
        // below 0, so a shift of 100 leaves no ascent but adds its full 100 to the descent.
        int32_t shift;
        float ascent;
        float descent;
    };
    const Case cases[] = {
        {0, ascent, descent},
        {3, ascent - 3, descent + 3},
        {-12, ascent + 12, 0},
        {100, 0, descent + 100},
    };
    for (const Case &each : cases)
    {
        RyParagraph paragraph;
        RyBlock *run = Paragraph(paragraph, u"text");
        ASSERT_TRUE(run->SetShift(each.shift));
        run->Open(field->GetOpenFont());
        EXPECT_FLOAT_EQ(run->GetAscent(), each.ascent) << each.shift;
        EXPECT_FLOAT_EQ(run->GetDescent(), each.descent) << each.shift;
        run->Close();
    }
}

TEST_F(FieldRuns, SplittingAnOpenRunAtItsEndGivesAnOpenEmptyRun)
{
    RyParagraph paragraph;
    RyBlock *run = Paragraph(paragraph, u"hello");
    ASSERT_TRUE(run->SetFont(nullptr, 0, 0x57));
    run->Open(field->GetOpenFont());
    // Position 5 is the end of "hello", so nothing moves to the new run. It still has to be
    // linked, open and styled like the run it came from.
    RyBlock *after = run->Split(5);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(run->GetNext(), after);
    EXPECT_EQ(after->GetStart(), 5u);
    EXPECT_EQ(after->GetLength(), 0u);
    EXPECT_TRUE(after->IsOpen());
    EXPECT_NE(after->GetFont(), nullptr);
    EXPECT_EQ(after->GetFont(), run->GetFont()) << "the same attributes, the same record";
    EXPECT_EQ(after->GetParagraph(), &paragraph);

    // Inside, the two parts tile the old range.
    RyBlock *middle = run->Split(2);
    // The run now covers 0 to 5, so splitting at 2 leaves 2 units in it and gives 3 to the new
    // run, which is linked in ahead of the empty one made before.
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(run->GetLength(), 2u);
    EXPECT_EQ(middle->GetStart(), 2u);
    EXPECT_EQ(middle->GetLength(), 3u);
    EXPECT_EQ(middle->GetNext(), after);
}

TEST_F(FieldRuns, AnImageRunEmptiedLosesEveryAttribute)
{
    // There are two ways to empty a run: SetRange() takes the new range itself, MoveRange() takes
    // changes to it, here 3 + 0 and 1 - 1. Both must clear the attributes, the link and font size
    // included and not the image alone.
    for (bool move : {false, true})
    {
        RyBlock run;
        run.SetRange(3, 1);
        ASSERT_TRUE(run.SetImageSource(MakeText(u"1002")));
        ASSERT_TRUE(run.SetLinkText(MakeText(u"link")));
        ASSERT_TRUE(run.SetFont(nullptr, 18, 0));
        if (move)
            run.MoveRange(0, -1);
        else
            run.SetRange(3, 0);
        EXPECT_EQ(run.GetFlags() & kRyBlockAttributeFlags, 0u) << move;
        EXPECT_EQ(Utf8(run.GetLinkText()), "") << move;
        EXPECT_EQ(run.GetFontSize(), 0) << move;
    }
    // A text run keeps its attributes at length 0: it carries a style to type in.
    RyBlock text;
    ASSERT_TRUE(text.SetLinkText(MakeText(u"link")));
    text.SetRange(0, 0);
    EXPECT_EQ(Utf8(text.GetLinkText()), "link");
}

TEST_F(FieldRuns, BoundaryPositionsAndHitsInvertEachOther)
{
    struct Case
    {
        const char *label;
        std::u16string text;
        // An odd level runs right to left, an even one left to right; the checks below turn on
        // level % 2.
        uint8_t level;
    };
    const Case cases[] = {
        {"kerned", u"AVAVA To", 0},
        {"combining", u"e\u0301xe\u0301", 0},
        {"Hebrew", u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", 1},
        // Alone, a prefix's last letter takes its final form, often wider than in the word.
        {"Arabic", u"\u0643\u062A\u0627\u0628 \u0633\u0644\u0627\u0645", 1},
        {"Arabic with marks", u"\u0645\u064E\u0631\u062D\u0628\u0627", 1},
        {"mixed", u"abc \u05D0\u05D1 def", 0},
    };
    for (const Case &each : cases)
    {
        RyParagraph paragraph;
        RyBlock *run = Paragraph(paragraph, each.text, each.level);
        // An origin other than 0 shows that positions and hits both count from it.
        run->SetOrigin(7);
        run->Open(field->GetOpenFont());
        std::vector<uint32_t> boundaries = {0};
        for (int32_t at = 0;
             (at = RyStringNextGraphemeBoundary(paragraph.GetText(), uint32_t(at))) > 0;)
            boundaries.push_back(uint32_t(at));
        if (boundaries.back() != each.text.size()) boundaries.push_back(uint32_t(each.text.size()));
        float previous = 0;
        for (size_t n = 0; n < boundaries.size(); n++)
        {
            float x = run->GetCharX(boundaries[n]);
            if (n != 0)
            {
                // The comparison is strict, so no two boundaries may share an x. Otherwise a hit
                // there could not tell them apart.
                if (each.level % 2 == 0)
                    EXPECT_GT(x, previous) << each.label << " " << n;
                else
                    EXPECT_LT(x, previous) << each.label << " " << n;
            }
            previous = x;
            // Just inside the grapheme after the boundary, in reading order: exactly on it, a
            // right-to-left run counts the boundary as past x.
            float probe = each.level % 2 == 0 ? x + 0.001f : x - 0.001f;
            // A thousandth of a pixel past a boundary, rounding to the nearest one and taking the
            // one before give the same answer, so all four flag settings must agree. At the last
            // boundary the probe lies outside the run and must still answer the text's end.
            for (bool at_boundary : {false, true})
                for (bool fine : {false, true})
                    EXPECT_EQ(run->HitTest(probe, at_boundary, false, fine), boundaries[n])
                        << each.label << " boundary " << n << " at_boundary " << at_boundary
                        << " fine " << fine;
        }
        // The line's ends: the first boundary at the origin, the last a run's width away.
        float start = run->GetCharX(0), end = run->GetCharX(uint32_t(each.text.size()));
        // The left edge is at the origin in either direction. It is the text's start at an even
        // level and its end at an odd one, where the start lies a width further right.
        EXPECT_FLOAT_EQ(each.level % 2 == 0 ? start : end, 7) << each.label;
        EXPECT_NEAR(std::abs(end - start), run->GetWidth(nullptr), 0.01) << each.label;
        run->Close();
    }
}

} // namespace
