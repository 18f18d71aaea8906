// The graphic's record: what follows the object record written out by hand for each style, a
// polygon with markers inside a scrolled group, a label, and dashes; each read back; a line of
// the 1400 format, dashes of only zeros, the extension section's miter limit and margins, and
// cut records that fail.
#include <gtest/gtest.h>

#include <memory>

#include "controls/graphic/graphic.h"
#include "objects/appearance/geometry.h"
#include "objects/io/object_stream.h"
#include "objects/io/primitives.h"
#include "objects/io/stored_attributes.h"
#include "objects/tests/stream_bytes.h"
#include "stack/control/kinds.h"
#include "stack/window/engine_view.h"
#include "testing/test_text.h"

namespace
{

// The base class sets the byte order the hand-written bytes rely on. The globals and the save
// offset are shared by the whole program, so they are put to known values around each test.
class GraphicRecordTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        RyStackGlobalsReset();
        RySaveOffset = {0, 0};
    }
    void TearDown() override
    {
        // Cleared again before the base class tears down, so a test that stops early at an ASSERT
        // leaves no scroll behind for the next one.
        RySaveOffset = {0, 0};
        BigEndianTest::TearDown();
    }
    // The whole record as the graphic writes it, starting with its kind byte. Force is passed on
    // to Save and matters only where a test asks for it.
    static std::string Saved(RyGraphic &graphic, uint32_t version, bool force = false)
    {
        return Written([&](RyIOHandle *handle) { return graphic.Save(handle, 0, force, version); });
    }
    // What the graphic writes after its kind byte and the object record; the object record
    // must be the plain one, without an extension block of the graphic's asking.
    static std::string Tail(RyGraphic &graphic, uint32_t version)
    {
        std::string whole = Saved(graphic, version);
        // Taken after the full save and put back after the second one, so the extra save made for
        // comparison leaves no change of flags in the graphic.
        uint32_t flags = graphic.GetFlags();
        // The qualified call goes past the graphic's own Save and writes the object record alone.
        // Its length then tells where the graphic's fields begin.
        std::string object = Written(
            [&](RyIOHandle *handle) { return graphic.RyControl::Save(handle, 0, false, version); });
        graphic.SetFlags(flags);
        EXPECT_EQ(whole.substr(0, 1 + object.size()), "\x12" + object);
        // One byte more than the object record is the kind byte. The size test keeps substr from
        // throwing when the record turns out too short.
        return whole.size() > object.size() ? whole.substr(1 + object.size()) : std::string();
    }
    // The record read back past its kind byte; the byte after it must be left for the caller.
    static RyIOStatus Load(RyGraphic &graphic, const std::string &bytes, uint32_t version)
    {
        EXPECT_EQ(uint8_t(bytes[0]), kRyKindGraphic);
        // The kind byte is left out, as Load expects it to have been read already. The 5 added at
        // the end stands for the caller's next byte.
        ReadHandle handle(bytes.substr(1) + "\x05");
        RyIOStatus status = graphic.Load(handle, version);
        // After a failure the read position means nothing, so the extra byte is checked only when
        // the load worked. If Load read too much or too little, that byte would not be the next
        // one.
        if (status != kRyIOStatusNormal) return status;
        uint8_t next = 0;
        EXPECT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
        EXPECT_EQ(next, 5);
        return status;
    }
    static void SetStyle(RyGraphic &graphic, uint32_t style)
    {
        // Changes the style bits directly and leaves the other flags alone, so none of the changes
        // that come with writing the style property get into the expected bytes.
        graphic.SetFlags((graphic.GetFlags() & ~kRyGraphicFlagStyle) | style);
    }
};

TEST_F(GraphicRecordTest, EachShapeStyleWritesOnlyItsOwnFields)
{
    struct Row
    {
        uint32_t style;
        const char *expected;
    };
    const Row rows[] = {
        {kRyGraphicRectangle, R"(
            0000  # angle
            0001  # line size
        )"},
        {kRyGraphicRoundRect, R"(
            0000 0001
            000f  # corner radius 15
        )"},
        {kRyGraphicOval, R"(
            0000 0001
            0000  # start angle
            0168  # arc angle 360
        )"},
        {kRyGraphicRegular, R"(
            0000 0001
            0004  # four sides
        )"},
        // A point style without points writes a count of 0.
        {kRyGraphicCurve, R"(
            0000 0001
            0003  # arrow size
            0000  # no points
        )"},
    };
    for (const Row &row : rows)
    {
        RyGraphic graphic;
        SetStyle(graphic, row.style);
        // Both sides go through HexOf, so a failure shows readable hex and the spaces and remarks
        // in the expected text do not count.
        EXPECT_EQ(HexOf(Tail(graphic, 8100)), HexOf(BytesOfHex(row.expected))) << row.style;
        RyGraphic loaded;
        ASSERT_EQ(Load(loaded, Saved(graphic, 8100), 8100), kRyIOStatusNormal);
        EXPECT_EQ(loaded.GetStyle(), row.style);
        // Saving the loaded graphic again must give the same bytes, which also covers fields the
        // test does not read one by one.
        EXPECT_EQ(HexOf(Saved(loaded, 8100)), HexOf(Saved(graphic, 8100)));
    }
}

TEST_F(GraphicRecordTest, APolygonInAScrolledGroupWritesItsPointsWithTheScroll)
{
    RyGraphic graphic;
    SetStyle(graphic, kRyGraphicPolygon);
    const RyPoint markers[] = {{-2, -2}, {2, 2}};
    ASSERT_TRUE(graphic.SetMarkerPoints(markers, 2));
    const RyPoint points[] = {{20, 30}, {80, 30}, {kRyPointSeparator, kRyPointSeparator}, {50, 90}};
    ASSERT_TRUE(graphic.SetPoints(points, 4, false));
    graphic.SetAngle(45);
    // Set only after the points are in place: the scroll is added while writing and the points in
    // memory stay as they are. The first becomes 20 + 5 = 25 (0x19) and 30 - 7 = 23 (0x17), the
    // last 55 (0x37) and 83 (0x53).
    RySaveOffset = {5, -7};
    const char *expected = R"(
        002d  # angle 45
        0001  # line size
        0001  # marker line size
        0002  # two marker points, as they are
        fffe fffe  0002 0002
        0003  # arrow size
        0004  # four points, each moved by the group's scroll of 5, -7
        0019 0017  0055 0017
        8000 8000  # the separator stays one
        0037 0053
    )";
    std::string tail = Tail(graphic, 8100);
    EXPECT_EQ(HexOf(tail), HexOf(BytesOfHex(expected)));
    // Saved while the scroll is still set, so these bytes hold the moved points.
    std::string saved = Saved(graphic, 8100);
    // Back to 0 before loading, so the shifted values checked below come from the record alone.
    RySaveOffset = {0, 0};
    RyGraphic loaded;
    ASSERT_EQ(Load(loaded, saved, 8100), kRyIOStatusNormal);
    // The separator counts as a point, both in the record and in the list.
    ASSERT_EQ(loaded.GetPoints().size(), 4u);
    EXPECT_EQ(loaded.GetPoints()[3].x, 55);
    EXPECT_EQ(loaded.GetMarkerPoints()[0].x, -2);
    // The rectangle in the object record has to move by the same scroll as the points, or the two
    // would no longer fit together after loading.
    EXPECT_EQ(loaded.GetRect().x, graphic.GetRect().x + 5);
}

TEST_F(GraphicRecordTest, TheLabelAndDashesFollowTheirFlags)
{
    RyGraphic graphic;
    SetStyle(graphic, kRyGraphicLine);
    const uint32_t dashes[] = {4, 2};
    ASSERT_TRUE(graphic.SetDashes(dashes, 2));
    RyOwned<RyString> label;
    ASSERT_TRUE(RyStringCreateWithCString("Hi", label.out()));
    graphic.SetLabel(label);
    // Dashes are a two-byte count followed by one byte each. The label is a two-byte length and
    // its text, and it comes last.
    const char *expected = R"(
        0000 0001
        0003 0000  # arrow size, no points
        0002 04 02  # dashes
        0002 4869  # the label "Hi"
    )";
    EXPECT_EQ(HexOf(Tail(graphic, 8100)), HexOf(BytesOfHex(expected)));
    EXPECT_NE(graphic.GetFlags() & kRyGraphicFlagLabel, 0u);
    RyGraphic loaded;
    ASSERT_EQ(Load(loaded, Saved(graphic, 8100), 8100), kRyIOStatusNormal);
    EXPECT_EQ(Utf8(loaded.GetLabel()), "Hi");
    EXPECT_EQ(loaded.GetDashes(), (std::vector<uint8_t>{4, 2}));

    // Dashes of only zeros are no dashes.
    std::string zeros = Saved(graphic, 8100);
    // The length is given because the pattern starts with a zero byte, which would end a plain C
    // string. The search runs from the end, as the same bytes might also turn up in the object
    // record.
    size_t at = zeros.rfind(std::string("\x00\x02\x04\x02", 4));
    ASSERT_NE(at, std::string::npos);
    // Skips the two-byte count and replaces only the values 4 and 2. The length stays the same, so
    // the label after them is still found.
    zeros.replace(at + 2, 2, std::string("\x00\x00", 2));
    RyGraphic none;
    ASSERT_EQ(Load(none, zeros, 8100), kRyIOStatusNormal);
    EXPECT_TRUE(none.GetDashes().empty());
    // The flag has to go along with the list, as it is what says that the record holds dashes.
    EXPECT_EQ(none.GetFlags() & kRyGraphicFlagDashes, 0u);
}

TEST_F(GraphicRecordTest, ALineOfThe1400FormatHasArrowSizeThree)
{
    RyGraphic graphic;
    SetStyle(graphic, kRyGraphicLine);
    // Any size but the default of 3 would do: the 7 must be lost in the 1400 format and kept in
    // the 2400 one.
    graphic.SetArrowSize(7);
    std::string saved = Saved(graphic, 1400);
    RyGraphic loaded;
    ASSERT_EQ(Load(loaded, saved, 1400), kRyIOStatusNormal);
    EXPECT_EQ(loaded.GetArrowSize(), 3);
    RyGraphic later;
    ASSERT_EQ(Load(later, Saved(graphic, 2400), 2400), kRyIOStatusNormal);
    EXPECT_EQ(later.GetArrowSize(), 7);
    // Formats before antialiasing write and read it off.
    EXPECT_EQ(later.GetFlags() & kRyGraphicFlagAntialiased, 0u);
    // Saving in an old format must not switch antialiasing off in the graphic that was saved.
    EXPECT_NE(graphic.GetFlags() & kRyGraphicFlagAntialiased, 0u);
}

TEST_F(GraphicRecordTest, TheMiterLimitAndMarginsLiveInTheExtensionSection)
{
    RyGraphic plain;
    // Even a forced save of a graphic with the default limit and margins must not hold this
    // section, which is checked below by looking for its tag.
    std::string forced = HexOf(Saved(plain, 8100, true));
    RyGraphic graphic;
    // 4.0 is 40800000 as a float. Only the left margin is changed, so the other three are written
    // with their default of 4, since the margins go out together.
    graphic.SetMiterLimit(4.0);
    graphic.SetLeftMargin(9);
    std::string hex = HexOf(Saved(graphic, 8100));
    // Tag: bits 1 and 8, 12 bytes; the limit as a float, then left, top, right, bottom.
    const std::string section = HexOf(BytesOfHex("00000c09 40800000 0009 0004 0004 0004"));
    EXPECT_NE(hex.find(section), std::string::npos);
    EXPECT_EQ(forced.find("00000c09"), std::string::npos);
    RyGraphic loaded;
    std::string bytes = Saved(graphic, 8100);
    // The kind byte is dropped here too, as Load starts after it.
    ReadHandle handle(bytes.substr(1));
    ASSERT_EQ(loaded.Load(handle, 8100), kRyIOStatusNormal);
    EXPECT_EQ(loaded.GetMiterLimit(), 4.0f);
    EXPECT_EQ(loaded.GetMargins()[0], 9);
    EXPECT_EQ(HexOf(Saved(loaded, 8100)), hex);
}

TEST_F(GraphicRecordTest, GradientRecordsAreWrittenBackAsTheyWereRead)
{
    // The section before the common ones: both gradients and the margins.
    const std::string section = BytesOfHex(R"(
        0000380e  # tag: bits 2, 4 and 8, 56 bytes
        31 05 01  0000 0000 0064 0000 0000 0064  # fill: kind 3, repeat 5, one stop, from, to, via
        0000 ffff0000  # the stop: offset 0, opaque red
        42 01 02  000a 000a 0014 0014 000a 0014  # stroke: two stops
        0000 ff00ff00  ffff ff0000ff
        0001 0002 0003 0004  # margins left, top, right, bottom
    )");
    // A gradient takes 15 bytes and 6 for each stop: 21 for the fill and 27 for the stroke. With 8
    // bytes of margins that makes 56, the 0x38 in the tag; the 4 are the tag itself.
    ASSERT_EQ(section.size(), 4u + 56);
    RyGraphic graphic;
    ReadHandle handle(section);
    RyObjectInputStream input(handle, uint32_t(section.size()), true);
    ASSERT_EQ(graphic.LoadExtensions(input, 8100, uint32_t(section.size())), kRyIOStatusNormal);
    EXPECT_EQ(graphic.GetMargins()[0], 1);
    // The record holds the margins as left, top, right, bottom, but the array holds the right one
    // before the top one, so index 1 is 3 and index 2 is 2.
    EXPECT_EQ(graphic.GetMargins()[1], 3);
    EXPECT_EQ(graphic.GetMargins()[2], 2);
    // The records are real gradients: kind, quality, mirror and wrap come from the flag byte.
    const RyGraphicGradient *fill = graphic.GetFillGradient();
    const RyGraphicGradient *stroke = graphic.GetStrokeGradient();
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(stroke, nullptr);
    // The high half of the flag byte is the kind, and in the low half 1 is wrap and 2 is mirror.
    // So 0x31 is kind 3 with wrap, and 0x42 is kind 4 with mirror.
    EXPECT_EQ(fill->GetKind(), uint32_t(kRyGradientLinear));
    EXPECT_TRUE(fill->IsWrapped());
    EXPECT_FALSE(fill->IsMirrored());
    EXPECT_EQ(fill->GetRepeat(), 5);
    EXPECT_EQ(fill->GetPoint(RyGraphicGradient::kTo).x, 100);
    // The stop's colour is stored with alpha first. An opaque colour leaves its alpha out of the
    // text, and an offset of ffff reads as 1.00000.
    EXPECT_EQ(RyGraphicGradient::FormatRamp(fill->GetStops()), "0.00000,255,0,0");
    EXPECT_EQ(stroke->GetKind(), uint32_t(kRyGradientRadial));
    EXPECT_TRUE(stroke->IsMirrored());
    EXPECT_EQ(RyGraphicGradient::FormatRamp(stroke->GetStops()),
              "0.00000,0,255,0\n1.00000,0,0,255");
    std::string written = Written(
        [&](RyIOHandle *out)
        {
            RyObjectOutputStream output(out);
            RY_IO_TRY(graphic.SaveExtensions(output, 0, 8100));
            // Flush has to be the last step, so that what the stream still holds reaches the
            // handle before the bytes are compared.
            return output.Flush();
        });
    // Only the front is compared, since SaveExtensions writes the common sections after this one.
    EXPECT_EQ(HexOf(written.substr(0, section.size())), HexOf(section));
    // A copy keeps them.
    std::unique_ptr<RyControl> copy(graphic.Clone(false, 0, false));
    // Clone returns a RyControl, so the cast is needed to save the copy as a graphic; both records
    // must match byte for byte.
    EXPECT_EQ(HexOf(Saved(static_cast<RyGraphic &>(*copy), 8100)), HexOf(Saved(graphic, 8100)));
}

TEST_F(GraphicRecordTest, TheDefaultGradientsRecord)
{
    // Positions at seven eighths are cut to whole pixels: 10 + 87.5 gives 97 across and 10 + 52.5
    // gives 62 down.
    RyGraphicGradient gradient = RyGraphicGradient::CreateDefault({10, 10, 100, 60});
    // One byte each for the flags, the repeat and the stop count, and 12 for the three points make
    // 15. A stop is two bytes of offset and four of colour.
    EXPECT_EQ(gradient.GetSavedSize(), 15u + 2 * 6);
    std::string written = Written(
        [&](RyIOHandle *out)
        {
            RyObjectOutputStream output(out);
            RY_IO_TRY(gradient.Save(output));
            return output.Flush();
        });
    EXPECT_EQ(HexOf(written), HexOf(BytesOfHex(R"(
        30        # kind 3 (linear) in the high nibble, quality normal, no mirror, no wrap
        01 02     # repeat 1, two stops
        003c 0028 # from: the centre, 60,40
        0061 0028 # to: seven eighths across, 97,40
        003c 003e # via: seven eighths down, 60,62
        0000 ff000000  ffff ffffffff  # opaque black at 0, opaque white at the end
    )")));
}

TEST_F(GraphicRecordTest, ASectionWithoutALengthCountsTheGradientsItHolds)
{
    // With no length in the tag, the reader has to work out the section's size from the gradient:
    // 15 + 6 = 21 bytes. In 0x96 the low half is 4 for quality 1 plus 2 for mirror.
    const std::string section = BytesOfHex(R"(
        00000002  # tag: a fill gradient, no length given
        96 03 01  0001 0002 0003 0004 0005 0006  # kind 9, quality 1, mirror, repeat 3
        8000 80112233
    )");
    RyGraphic graphic;
    ReadHandle handle(section);
    RyObjectInputStream input(handle, uint32_t(section.size()), true);
    ASSERT_EQ(graphic.LoadExtensions(input, 8100, uint32_t(section.size())), kRyIOStatusNormal);
    ASSERT_NE(graphic.GetFillGradient(), nullptr);
    EXPECT_EQ(graphic.GetFillGradient()->GetKind(), uint32_t(kRyGradientSqrtXY));
    EXPECT_EQ(graphic.GetFillGradient()->GetQuality(), uint32_t(kRyGradientQualityGood));
    // The offset is 0x8000 / 0xffff, or 32768 / 65535, just above a half. The alpha 0x80 is not
    // opaque, so 128 appears, after the colour.
    EXPECT_EQ(RyGraphicGradient::FormatRamp(graphic.GetFillGradient()->GetStops()),
              "0.50001,17,34,51,128");
}

TEST_F(GraphicRecordTest, ACutRecordFails)
{
    RyGraphic graphic;
    SetStyle(graphic, kRyGraphicPolygon);
    const RyPoint points[] = {{20, 30}, {80, 30}, {50, 90}};
    ASSERT_TRUE(graphic.SetPoints(points, 3, false));
    const uint32_t dashes[] = {4, 2};
    ASSERT_TRUE(graphic.SetDashes(dashes, 2));
    std::string saved = Saved(graphic, 8100);
    // Tries each shorter length, from nothing after the kind byte up to a single missing byte.
    // Points and dashes are both present, so the cuts also fall inside a count and between the
    // values of a list.
    for (size_t size = 1; size < saved.size(); size++)
    {
        RyGraphic loaded;
        ReadHandle handle(saved.substr(1, size - 1));
        EXPECT_NE(loaded.Load(handle, 8100), kRyIOStatusNormal) << size;
    }
    // A count beyond what the stream holds fails before anything is made for it.
    std::string huge = saved;
    // Looks for the point count 3 followed by the first x, 20 (0x14), to find the count and not
    // some other 3.
    size_t at = huge.rfind(std::string("\x00\x03\x00\x14", 4));
    ASSERT_NE(at, std::string::npos);
    // Both bytes of the count become ff, which claims 65,535 points of four bytes each where only
    // three follow.
    huge[at] = '\xff';
    huge[at + 1] = '\xff';
    RyGraphic loaded;
    ReadHandle handle(huge.substr(1));
    EXPECT_NE(loaded.Load(handle, 8100), kRyIOStatusNormal);
}

} // namespace
