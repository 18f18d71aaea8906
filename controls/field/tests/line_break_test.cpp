// Where field text may break between two code units: before spaces in Latin text, and between
// the characters of scripts written without spaces unless the restriction table forbids it.
#include <gtest/gtest.h>

#include "controls/field/line_break.h"

namespace
{

struct BreakCase
{
    char16_t a;
    char16_t b;
    bool allowed;
};

class LineBreakOpportunity : public testing::TestWithParam<BreakCase>
{
};

TEST_P(LineBreakOpportunity, Answers)
{
    const BreakCase &row = GetParam();
    EXPECT_EQ(RyIsLineBreakOpportunity(row.a, row.b), row.allowed)
        << std::hex << unsigned(row.a) << " " << unsigned(row.b);
}

INSTANTIATE_TEST_SUITE_P(Pairs, LineBreakOpportunity,
                         testing::Values(
                             // Latin breaks only before a space; the spaces hang at the line's end.
                             BreakCase{u'a', u'b', false}, BreakCase{u'a', u' ', true},
                             BreakCase{u' ', u'b', false}, BreakCase{u' ', u' ', false},
                             BreakCase{u'a', u'\t', true},
                             // A no-break space is no space here: nothing breaks at it.
                             BreakCase{u'a', 0x00A0, false}, BreakCase{0x00A0, u'b', false},
                             // Ideographs, kana and Thai break between any two characters...
                             BreakCase{0x4E00, 0x4E8C, true}, BreakCase{0x3042, 0x3044, true},
                             BreakCase{0x0E01, 0x0E02, true}, BreakCase{u'a', 0x4E00, true},
                             BreakCase{0x4E00, u'a', true}, BreakCase{u' ', 0x4E00, true},
                             // ...but not before closing punctuation nor after an opening bracket.
                             BreakCase{0x4E00, 0x3002, false}, BreakCase{0x4E00, 0x3001, false},
                             BreakCase{0x300C, 0x4E00, false}, BreakCase{0x4E00, 0x300D, false},
                             BreakCase{0x3001, 0x4E00, true}));

} // namespace
