// Where a line's segments start at the tab stops, as the paragraph's field stand-in or the
// paragraph itself sets them, with and without vGrid, and how the cells align.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "objects/object/object.h"

namespace
{

class FieldStandIn : public RyObject, public RyParagraphField
{
  public:
    bool vgrid = false;
    int32_t direction = 0;
    std::vector<uint8_t> alignments;

    int32_t GetParagraphTextDirection() const override { return direction; }
    uint32_t GetParagraphTextAlign() const override { return 0; }
    int16_t GetParagraphFirstIndent() const override { return 0; }
    bool GetParagraphHGrid() const override { return false; }
    bool GetParagraphVGrid() const override { return vgrid; }
    bool GetParagraphDontWrap() const override { return false; }
    const uint16_t *GetParagraphTabStops(uint16_t &r_count) const override
    {
        // Static because the caller gets a pointer to it that must outlive the call.
        static const uint16_t kDefault = 64;
        r_count = 1;
        return &kDefault;
    }
    const uint8_t *GetParagraphTabAlignments(uint16_t &r_count) const override
    {
        // With no alignments the count is 0 and the pointer may be null, so callers must go by the
        // count.
        r_count = uint16_t(alignments.size());
        return alignments.data();
    }
    int32_t GetParagraphEightSpaces() const override { return 64; }
    int32_t GetParagraphTextWidth() const override { return 300; }
    int32_t GetParagraphLeftMargin() const override { return 8; }
};

TEST(LineTabs, SegmentsStartAtTheStopsAndGoOnAtTheLastStep)
{
    // Without vGrid a segment starts at the first stop beyond the text's end: with stops 100 and
    // 150, an end of 120 gives 150. After the last stop its distance from the one before repeats,
    // so an end of 260 gives 150+3*50=300. With vGrid the end is ignored: 120 still gives 100.
    // Repeated stops leave a step of 0, and the starts then go on by 1: 50, 51, 52.
    struct Case
    {
        const char *label;
        std::vector<uint32_t> stops;
        bool vgrid;
        std::vector<int32_t> ends;
        std::vector<uint16_t> starts;
    };
    // ends[i] is where segment i's text ended; starts[i + 1] where the next one starts.
    const Case cases[] = {
        {"two stops", {100, 150}, false, {0, 100, 150}, {0, 100, 150, 200}},
        {"one stop", {80}, false, {0, 80}, {0, 80, 160}},
        {"past a stop", {100, 150}, false, {120, 260}, {0, 150, 300}},
        {"the field's default", {}, false, {0, 64}, {0, 64, 128}},
        {"vGrid", {50, 100}, true, {0, 120, 0}, {0, 50, 100, 150}},
        {"repeated stops", {50, 50, 50}, false, {0, 50, 51}, {0, 50, 51, 52}},
    };
    for (const Case &each : cases)
    {
        FieldStandIn field;
        field.vgrid = each.vgrid;
        RyParagraph paragraph(&field);
        // An empty list is not passed on, so the paragraph has no stops of its own and the field's
        // 64 applies.
        ASSERT_TRUE(each.stops.empty() ||
                    paragraph.SetTabStops(each.stops.data(), uint16_t(each.stops.size())));
        RyLine line(&paragraph);
        // Segment 0 has no text before it; each end then leads to the start of the following
        // segment, so starts holds one entry more than ends.
        std::vector<uint16_t> starts = {line.GetTabPosition(0, 0)};
        for (size_t i = 0; i < each.ends.size(); i++)
            starts.push_back(line.GetTabPosition(uint32_t(i + 1), each.ends[i]));
        EXPECT_EQ(starts, each.starts) << each.label;
    }
}

TEST(LineTabs, StopsFromAFileThatFallNeverPutACellBeforeTheOneBefore)
{
    FieldStandIn field;
    RyParagraph paragraph(&field);
    // Stops as a damaged record may hold them, stored without the setter's mending.
    auto attributes = std::make_unique<RyParagraphAttributes>();
    attributes->flags = kRyParagraphTabStops;
    // Must match the length of the array below, as the count is all that tells a reader where the
    // stops end.
    attributes->tab_stop_count = 4;
    attributes->tab_stops.reset(new uint16_t[4]{120, 40, 0, 40});
    paragraph.SetAttributes(std::move(attributes));
    for (bool vgrid : {false, true})
    {
        field.vgrid = vgrid;
        RyLine line(&paragraph);
        int32_t previous = 0;
        // Seven segments go beyond the four stops, so the continuation after the last one is
        // checked too. Each start is passed on as the next text end, as if every cell were empty,
        // and equal starts are accepted.
        for (uint32_t segment = 1; segment < 8; segment++)
        {
            int32_t start = line.GetTabPosition(segment, previous);
            EXPECT_GE(start, previous) << vgrid << " " << segment;
            previous = start;
        }
    }
}

TEST(LineTabs, CellsAlignAsTheParagraphOrItsDirectionSays)
{
    FieldStandIn field;
    RyParagraph paragraph(&field);
    RyLine line(&paragraph);
    EXPECT_EQ(line.GetTabAlignment(0), kRyTabAlignLeft);
    field.direction = 1;
    EXPECT_EQ(line.GetTabAlignment(3), kRyTabAlignRight) << "right to left without alignments";
    // The direction is still 1 here, so a centred cell 0 shows that given alignments win over it.
    // Cell 5 is past both entries and takes the last.
    field.alignments = {kRyTabAlignCenter, kRyTabAlignRight};
    EXPECT_EQ(line.GetTabAlignment(0), kRyTabAlignCenter);
    EXPECT_EQ(line.GetTabAlignment(5), kRyTabAlignRight) << "the last one goes on";
}

} // namespace
