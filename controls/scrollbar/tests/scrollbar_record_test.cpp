// The scrollbar's record: what follows the object record written out by hand for the default
// bar, a range of 0 to 1, a custom range with texts and a number format, and a reversed range;
// each read back; the oldest format's smaller rectangles; a record without values (as groups
// wrote them before) read as the defaults; and cut records that fail.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/scrollbar/scrollbar.h"
#include "objects/io/primitives.h"
#include "objects/tests/stream_bytes.h"
#include "stack/control/kinds.h"
#include "stack/window/engine_view.h"
#include "testing/test_text.h"

namespace
{

// Wraps a C string as an owned engine string for the range setters. A failed creation is recorded
// as a test failure without stopping, so the string is returned either way.
RyOwned<RyString> Str(const char *text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
    return string;
}

// Round trips a bar through memory. Saved gives the whole record, kind byte first; Tail cuts it
// down to the part the scrollbar itself adds, for comparison with bytes written out by hand; Load
// feeds a whole record to another bar and checks that exactly its bytes were consumed.
class ScrollbarRecordTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        RyStackGlobalsReset();
    }
    static std::string Saved(RyScrollbar &bar, uint32_t version)
    {
        return Written([&](RyIOHandle *handle) { return bar.Save(handle, 0, false, version); });
    }
    // What the scrollbar writes after its kind byte and the object record.
    static std::string Tail(RyScrollbar &bar, uint32_t version)
    {
        // Saves the bar twice, once whole and once through the base class alone, and uses the
        // length of the second to find where the scrollbar's own bytes begin. This relies on both
        // saves giving the same object record, which the prefix check confirms.
        std::string whole = Saved(bar, version);
        std::string object = Written([&](RyIOHandle *handle)
                                     { return bar.RyControl::Save(handle, 0, false, version); });
        EXPECT_EQ(whole.substr(0, 1 + object.size()), "\x0f" + object);
        // The offset one past the object record may equal the length, which gives an empty tail,
        // but must not exceed it, or substr throws. The size test covers a record that came out
        // too short.
        return whole.size() > object.size() ? whole.substr(1 + object.size()) : std::string();
    }
    // The record read back past its kind byte; the byte after it must be left for the caller.
    static RyIOStatus Load(RyScrollbar &bar, const std::string &bytes, uint32_t version)
    {
        EXPECT_EQ(uint8_t(bytes[0]), kRyKindScrollbar);
        // The kind byte is dropped because Load starts after it. The added 5 marks the end: a
        // loader that stops early leaves one of the record's own bytes to be read next, and one
        // that reads too far swallows the marker. A failed load returns before this check.
        ReadHandle handle(bytes.substr(1) + "\x05");
        RyIOStatus status = bar.Load(handle, version);
        if (status != kRyIOStatusNormal) return status;
        uint8_t next = 0;
        EXPECT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
        EXPECT_EQ(next, 5);
        return status;
    }
};

TEST_F(ScrollbarRecordTest, TheDefaultBarWritesNoValues)
{
    RyScrollbar bar;
    EXPECT_EQ(HexOf(Tail(bar, 8100)), "");
    RyScrollbar loaded;
    ASSERT_EQ(Load(loaded, Saved(bar, 8100), 8100), kRyIOStatusNormal);
    EXPECT_EQ(loaded.GetThumbSize(), 8192);
    EXPECT_EQ(loaded.GetEndValue(), 65535);
}

TEST_F(ScrollbarRecordTest, ARangeOfZeroToOneWritesItsValuesScaledOnto65535)
{
    RyScrollbar bar;
    bar.SetStyle(1);
    ASSERT_TRUE(bar.SetRangeEnd(false, Str("1")));
    // The thumb size is left unset: the default of 8192 cannot fit a range of 1, so it is the
    // range change that makes it 1, stored as ffff.
    bar.MoveThumb(0.5, "scrollbarDrag");
    bar.SetLineIncrement(0.25);
    bar.SetPageIncrement(0.5);
    const char *expected = R"(
        7fff  # position 0.5 of 1: 32767.5, truncated
        ffff  # the thumb, shrunk to the range
        3fff  # line 0.25
        7fff  # page 0.5
        0000  # start text, empty
        0001 31  # end text "1"
        0000 0000 0000  # number format: width, most and fewest decimals
    )";
    EXPECT_EQ(HexOf(Tail(bar, 8100)), HexOf(BytesOfHex(expected)));
    RyScrollbar loaded;
    ASSERT_EQ(Load(loaded, Saved(bar, 8100), 8100), kRyIOStatusNormal);
    // Truncation costs a little precision: 32767 / 65535 is 0.499992, so the values are compared
    // within a tolerance, not exactly.
    EXPECT_NEAR(loaded.GetThumbPos(), 0.5, 1e-4);
    EXPECT_NEAR(loaded.GetLineIncrement(), 0.25, 1e-4);
    EXPECT_EQ(loaded.GetEndValue(), 1);
    EXPECT_EQ(loaded.GetStartValue(), 0);
    EXPECT_TRUE(loaded.IsScale());
}

TEST_F(ScrollbarRecordTest, ACustomRangeWritesItsTextsAndNumberFormat)
{
    RyScrollbar bar;
    ASSERT_TRUE(bar.SetRangeEnd(true, Str("-10")));
    ASSERT_TRUE(bar.SetRangeEnd(false, Str("90")));
    // Over a span of 100 each unit is worth 655.35 stored steps. The position is stored relative
    // to the start, so 40 becomes (40 + 10) * 655.35 = 32767.5, cut to 7fff. The page increment is
    // never set here and follows the thumb size.
    bar.SetThumbSize(10);
    bar.MoveThumb(40, "scrollbarDrag");
    bar.SetLineIncrement(1);
    bar.SetNumberFormat(2, 2, 1);
    const char *expected = R"(
        7fff  # 50 of 100 above the start
        1999  # thumb 10: 6553.5
        028f  # line 1: 655.35
        1999  # page, the thumb's size
        0003 2d3130  # "-10"
        0002 3930  # "90"
        0002 0002 0001  # "00.0#"
    )";
    EXPECT_EQ(HexOf(Tail(bar, 8100)), HexOf(BytesOfHex(expected)));
    RyScrollbar loaded;
    ASSERT_EQ(Load(loaded, Saved(bar, 8100), 8100), kRyIOStatusNormal);
    EXPECT_EQ(Utf8(loaded.GetStartText()), "-10");
    EXPECT_EQ(loaded.GetStartValue(), -10);
    EXPECT_EQ(loaded.GetEndValue(), 90);
    // One stored step is 100 / 65535, about 0.0015. Truncating 32767.5 loses half of that, so the
    // position returns as about 39.9992, just inside the tolerance.
    EXPECT_NEAR(loaded.GetThumbPos(), 40, 1e-3);
    EXPECT_NEAR(loaded.GetThumbSize(), 10, 1e-3);
    EXPECT_EQ(loaded.GetNumberFormat()[0], 2);
    EXPECT_EQ(loaded.GetNumberFormat()[2], 1);
}

TEST_F(ScrollbarRecordTest, AReversedRangeReadsItsThumbBackPositive)
{
    RyScrollbar bar;
    ASSERT_TRUE(bar.SetRangeEnd(true, Str("100")));
    ASSERT_TRUE(bar.SetRangeEnd(false, Str("0")));
    // The span is -100, so the factor is -655.35. The thumb size stays positive and its product is
    // negative: -6553 kept in 16 bits is 65536 - 6553 = 58983, or e667.
    bar.SetThumbSize(10);
    bar.MoveThumb(50, "scrollbarDrag");
    bar.SetLineIncrement(1);
    bar.SetPageIncrement(10);
    const char *expected = R"(
        7fff  # 50 below the start of a falling range
        e667  # thumb 10 times -655.35: the low 16 bits of -6553
        028f  # line -1
        1999  # page -10
        0003 313030  # "100"
        0001 30  # "0"
        0000 0000 0000
    )";
    EXPECT_EQ(HexOf(Tail(bar, 8100)), HexOf(BytesOfHex(expected)));
    RyScrollbar loaded;
    ASSERT_EQ(Load(loaded, Saved(bar, 8100), 8100), kRyIOStatusNormal);
    // Read as a plain product the stored bits would give -90.
    EXPECT_NEAR(loaded.GetThumbSize(), 10, 1e-3);
    // The increments take the direction of the range. Set as 1 and 10, they count as -1 and -10,
    // so their stored products are positive, and dividing 655 and 6553 by -655.35 gives negative
    // values again.
    EXPECT_NEAR(loaded.GetLineIncrement(), -1, 1e-3);
    EXPECT_NEAR(loaded.GetPageIncrement(), -10, 1e-3);
    EXPECT_NEAR(loaded.GetThumbPos(), 50, 1e-3);
}

TEST_F(ScrollbarRecordTest, ANumberFormatAloneKeepsTheDefaultRange)
{
    RyScrollbar bar;
    bar.SetNumberFormat(0, 2, 0);
    bar.MoveThumb(1000, "scrollbarDrag");
    RyScrollbar loaded;
    ASSERT_EQ(Load(loaded, Saved(bar, 8100), 8100), kRyIOStatusNormal);
    // Its texts are empty: read as numbers they would make a range of 0 to 0.
    EXPECT_EQ(loaded.GetStartValue(), 0);
    EXPECT_EQ(loaded.GetEndValue(), 65535);
    // With the default range one unit is one stored step, so 1000 survives exactly and needs no
    // tolerance.
    EXPECT_EQ(loaded.GetThumbPos(), 1000);
    EXPECT_EQ(loaded.GetNumberFormat()[1], 2);
}

TEST_F(ScrollbarRecordTest, TheOldestFormatKeptTheFocusBorderInside)
{
    struct Row
    {
        const char *name;
        bool show_value;
        bool traversal;
        int inset;
    };
    // The inset applies to every side, so 6 turns the 200 by 40 rectangle at x 20 into 188 by 28
    // at x 26.
    const Row rows[] = {
        {"focus border", false, true, 2},
        {"focus border and a horizontal value", true, true, 6},
        {"not traversable", false, false, 0},
    };
    for (const Row &row : rows)
    {
        RyScrollbar bar;
        bar.SetRect({20, 30, 200, 40});
        bar.SetStyle(1);
        bar.SetShowValue(row.show_value);
        bar.SetFlag(row.traversal, kRyObjectFlagTraversalOn);
        for (uint32_t version : {2000u, 2400u})
        {
            RyScrollbar loaded;
            ASSERT_EQ(Load(loaded, Saved(bar, version), version), kRyIOStatusNormal) << row.name;
            // The same bar is also saved and loaded as version 2400, where the rectangle must come
            // back unchanged whatever the row's flags are.
            int inset = version == 2000 ? row.inset : 0;
            const RyRectangle &rect = loaded.GetRect();
            EXPECT_EQ(rect.x, 20 + inset) << row.name << " " << version;
            EXPECT_EQ(rect.width, 200 - 2 * inset) << row.name << " " << version;
            EXPECT_EQ(rect.height, 40 - 2 * inset) << row.name << " " << version;
        }
    }
}

TEST_F(ScrollbarRecordTest, ABarWrittenWithoutValuesReadsAsTheDefaults)
{
    // What groups wrote for their bars before: the kind byte and the object record alone.
    RyScrollbar source;
    source.SetRect({0, 0, 16, 100});
    // Calling the base class's Save by name skips the scrollbar's own values. Load still appends
    // its marker byte, so a loader that went looking for values here would consume it and fail.
    std::string bytes =
        "\x0f" +
        Written([&](RyIOHandle *handle) { return source.RyControl::Save(handle, 0, false, 8100); });
    RyScrollbar loaded;
    ASSERT_EQ(Load(loaded, bytes, 8100), kRyIOStatusNormal);
    EXPECT_EQ(loaded.GetThumbPos(), 0);
    EXPECT_EQ(loaded.GetThumbSize(), 8192);
    EXPECT_EQ(loaded.GetPageIncrement(), 8192);
    EXPECT_EQ(loaded.GetRect().width, 16);
}

TEST_F(ScrollbarRecordTest, ACutRecordFails)
{
    RyScrollbar bar;
    ASSERT_TRUE(bar.SetRangeEnd(false, Str("1000")));
    std::string bytes = Saved(bar, 8100);
    // Offset of the first value byte, counted with the kind byte included.
    size_t values = bytes.size() - Tail(bar, 8100).size();
    // The cuts fall inside the first value, after the four two-byte values, halfway through the
    // start text's length, and one byte before the end of the number format.
    for (size_t keep : {values + 1, values + 8, values + 9, bytes.size() - 1})
    {
        RyScrollbar loaded;
        // No marker byte is added here, since it would stand in for the missing byte of the last
        // cut. The length is keep - 1 because the kind byte is skipped.
        ReadHandle handle(bytes.substr(1, keep - 1));
        EXPECT_NE(loaded.Load(handle, 8100), kRyIOStatusNormal) << keep;
    }
}

} // namespace
