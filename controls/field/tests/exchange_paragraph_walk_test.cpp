// The paragraph style the writers' walk hands each paragraph, in its own and in its effective
// form: the walk takes again the style of a record it read a paragraph or two before when the
// records hold the same, so paragraphs whose records differ in any one member, alternating and
// repeating, each get the style read from their own record.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/field/exchange/paragraph_walk.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/paragraph.h"
#include "foundation/values/owned.h"
#include "stack/tests/property_test_support.h"

namespace
{

// Members are compared whether or not their present bits are set, so a value left in an unset
// member counts as a difference. Tab stops and tab alignments are compared by address, not by
// content: two styles match only when they point at the same arrays.
bool SameStyle(const RyParagraphStyle &a, const RyParagraphStyle &b)
{
    return a.present_a == b.present_a && a.present_b == b.present_b && a.present_c == b.present_c &&
           a.packed == b.packed && a.switches == b.switches && a.border_width == b.border_width &&
           a.padding == b.padding && a.list_indent == b.list_indent &&
           a.first_indent == b.first_indent && a.left_indent == b.left_indent &&
           a.right_indent == b.right_indent && a.space_above == b.space_above &&
           a.space_below == b.space_below && a.tab_stop_count == b.tab_stop_count &&
           a.tab_stops == b.tab_stops && a.tab_alignment_count == b.tab_alignment_count &&
           a.tab_alignments == b.tab_alignments && a.background_color == b.background_color &&
           a.border_color == b.border_color && a.metadata == b.metadata &&
           a.list_index == b.list_index;
}

// Sets one attribute of the style to the first or the second of two values.
using Setter = std::function<void(RyParagraphStyle &, int)>;

struct Row
{
    const char *name;
    Setter set;
};

// A style only points at its tab stops and alignments, so these arrays are static data that
// outlives the styles made from them. The first index is the setter's second argument.
const uint16_t kStops[2][2] = {{40, 80}, {50, 90}};
const uint32_t kAlignments[2][1] = {{1}, {2}};

// A setter raises a present bit along with the value it stores, and changes just one thing between
// its two values; whatever else it sets is the same in both.
const Row kRows[] = {
    {"text align",
     [](RyParagraphStyle &s, int i)
     {
         s.present_a |= 0x1;
         // packed holds the alignment in its low two bits, the list style from bit 2 and the list
         // depth from bit 6, so clearing with ~0x3 leaves the list part alone.
         s.packed = (s.packed & ~0x3u) | (i == 0 ? 1 : 2);
     }},
    {"list style",
     [](RyParagraphStyle &s, int i)
     {
         s.present_a |= 0x2;
         s.packed = (s.packed & 0x3) | (i == 0 ? kRyListStyleDisc : kRyListStyleDecimal) << 2;
     }},
    {"list depth",
     [](RyParagraphStyle &s, int i)
     {
         s.present_a |= 0x2;
         // Depth 1 adds 1 << 6 = 64 to the same decimal style that depth 0 has.
         s.packed = (s.packed & 0x3) | kRyListStyleDecimal << 2 | uint32_t(i) << 6;
     }},
    {"first indent",
     [](RyParagraphStyle &s, int i)
     {
         s.present_a |= 0x4;
         s.first_indent = int16_t(i == 0 ? 10 : -20);
     }},
    {"left indent",
     [](RyParagraphStyle &s, int i)
     {
         s.present_a |= 0x8;
         s.left_indent = int16_t(i == 0 ? 10 : 30);
     }},
    {"right indent",
     [](RyParagraphStyle &s, int i)
     {
         s.present_a |= 0x10;
         s.right_indent = int16_t(i == 0 ? 10 : 30);
     }},
    {"space above",
     [](RyParagraphStyle &s, int i)
     {
         s.present_a |= 0x20;
         s.space_above = uint16_t(i == 0 ? 4 : 8);
     }},
    {"space below",
     [](RyParagraphStyle &s, int i)
     {
         s.present_a |= 0x40;
         s.space_below = uint16_t(i == 0 ? 4 : 8);
     }},
    {"tab stops",
     [](RyParagraphStyle &s, int i)
     {
         s.present_a |= 0x80;
         s.tab_stop_count = 2;
         s.tab_stops = kStops[i];
     }},
    {"tab alignments",
     [](RyParagraphStyle &s, int i)
     {
         s.present_b |= 0x1;
         s.tab_alignment_count = 1;
         s.tab_alignments = kAlignments[i];
     }},
    {"background colour",
     [](RyParagraphStyle &s, int i)
     {
         s.present_b |= 0x2;
         s.background_color = i == 0 ? 0xFFFF0000 : 0xFF0000FF;
     }},
    {"border width",
     [](RyParagraphStyle &s, int i)
     {
         s.present_b |= 0x4;
         s.border_width = uint8_t(i == 0 ? 1 : 3);
     }},
    {"list indent",
     [](RyParagraphStyle &s, int i)
     {
         s.present_a |= 0x2;
         s.packed = (s.packed & 0x3) | kRyListStyleDecimal << 2;
         s.present_b |= 0x8;
         s.list_indent = int16_t(i == 0 ? 12 : 24);
     }},
    {"horizontal grid",
     [](RyParagraphStyle &s, int i)
     {
         s.present_b |= 0x10;
         // The attribute is present in both records, off in one and on in the other, so the
         // present bits alone cannot tell them apart.
         s.switches = uint8_t(i == 0 ? 0 : kRyParagraphSwitchHGrid);
     }},
    {"vertical grid",
     [](RyParagraphStyle &s, int i)
     {
         s.present_b |= 0x20;
         s.switches = uint8_t(i == 0 ? 0 : kRyParagraphSwitchVGrid);
     }},
    {"border colour",
     [](RyParagraphStyle &s, int i)
     {
         s.present_b |= 0x40;
         s.border_color = i == 0 ? 0xFFFF0000 : 0xFF0000FF;
     }},
    {"don't wrap",
     [](RyParagraphStyle &s, int i)
     {
         s.present_b |= 0x80;
         s.switches = uint8_t(i == 0 ? 0 : kRyParagraphSwitchDontWrap);
     }},
    {"padding",
     [](RyParagraphStyle &s, int i)
     {
         s.present_c |= 0x1;
         s.padding = uint8_t(i == 0 ? 2 : 5);
     }},
    {"metadata",
     [](RyParagraphStyle &s, int i)
     {
         // Static, so the strings outlive the styles that refer to them, and made on the first
         // call rather than at program start.
         static const RyOwned<RyString> kTexts[2] = {MakeString("one"), MakeString("two")};
         s.present_c |= 0x2;
         s.metadata = kTexts[i];
     }},
    {"list index",
     [](RyParagraphStyle &s, int i)
     {
         s.present_a |= 0x2;
         s.packed = (s.packed & 0x3) | kRyListStyleDecimal << 2;
         s.present_c |= 0x4;
         s.list_index = uint16_t(i == 0 ? 3 : 7);
     }},
    {"hidden",
     [](RyParagraphStyle &s, int i)
     {
         // The setter has no present bit for the switch itself, so the same space above is set for
         // both values to give the record that is not hidden an attribute too.
         s.present_a |= 0x20;
         s.space_above = 4;
         s.switches = uint8_t(i == 0 ? 0 : kRyParagraphSwitchHidden);
     }},
};

// Checks every visited paragraph's style against one read from the paragraph just then.
struct StyleChecker
{
    const RyParagraphStyle &defaults;
    bool effective;
    const char *name;
    int visited = 0;

    void BeginParagraph(const RyExchangeParagraph &visit)
    {
        // A paragraph without attributes is expected to get the defaults: a blank style in the own
        // form, the field's in the effective one, where a paragraph's own style is laid over them.
        RyParagraphStyle own, wanted = defaults;
        if (visit.has_style)
        {
            visit.paragraph->GetParagraphStyle(own);
            if (effective)
                RyFieldOverlayParagraphStyle(wanted, own);
            else
                wanted = own;
        }
        EXPECT_TRUE(SameStyle(*visit.style, wanted))
            << name << (effective ? ", effective," : ", own,") << " paragraph " << visited;
        visited++;
    }
    // The checker has no base class, so the walk finds these by name and they must stay although
    // they do nothing; only styles are checked.
    void Piece(const RyBlock *, RyStringRef, bool, uint32_t, uint32_t) {}
    void EndParagraph(const RyExchangeParagraph &) {}
};

TEST(ExchangeParagraphWalk, ParagraphsWhoseRecordsDifferInOneMemberEachGetTheirOwnStyle)
{
    // Alternating, repeating, after a paragraph without attributes, and three in turn.
    const int kValues[] = {0, 1, 0, 0, 1, -1, 1, 0, 1, 1, 2, 0, 1, 2, 0};
    // The values index styles, and -1 leaves a paragraph without attributes. In the closing 2, 0,
    // 1, 2, 0 each value differs from the two before it, so a style read one or two paragraphs
    // earlier is never the right one.
    const size_t kCount = sizeof kValues / sizeof kValues[0];
    for (const Row &row : kRows)
    {
        RyParagraphStyle styles[3];
        row.set(styles[0], 0);
        row.set(styles[1], 1);
        // A third record differs from both in an attribute of its own.
        row.set(styles[2], 0);
        // The right indent row's setter uses this same bit, with 10 or 30; 44 is neither, so the
        // third record differs in that row too.
        styles[2].present_a |= 0x10;
        styles[2].right_indent = 44;
        auto field = std::make_unique<RyField>();
        std::string text = "p";
        // Starts at 1 because text already holds the first p: 14 more make 15 paragraphs, one for
        // each value.
        for (size_t i = 1; i < kCount; i++)
            text += "\np";
        ASSERT_TRUE(field->SetText(0, MakeString(text.c_str())));
        RyParagraph *first = field->GetCardParagraphs(0);
        RyParagraph *paragraph = first;
        RyParagraphStyle read[2];
        for (int value : kValues)
        {
            if (value >= 0)
            {
                ASSERT_TRUE(paragraph->SetParagraphStyle(styles[value])) << row.name;
            }
            // Read back from the paragraph, since the style handed to SetParagraphStyle does not
            // show what the record kept of it.
            if (value == 0) paragraph->GetParagraphStyle(read[0]);
            if (value == 1) paragraph->GetParagraphStyle(read[1]);
            paragraph = paragraph->GetNext();
        }
        // The row sets something the record keeps.
        EXPECT_FALSE(SameStyle(read[0], read[1])) << row.name;
        for (bool effective : {false, true})
        {
            // Declared outside the checker because it holds only a reference to defaults, which
            // has to last through the walk. In the own form they stay blank.
            RyParagraphStyle defaults;
            std::vector<uint32_t> alignments;
            if (effective) RyFieldEffectiveParagraphStyle(*field, defaults, alignments);
            StyleChecker checker{defaults, effective, row.name};
            RyExchangeWalk(*field, effective, true, first, 0, kRyFieldExportEnd, checker);
            // Styles are compared only in BeginParagraph, so without this count a walk that
            // skipped paragraphs, or visited none, would pass.
            EXPECT_EQ(checker.visited, int(kCount)) << row.name;
        }
    }
}

} // namespace
