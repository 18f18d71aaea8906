// The graphic's property rows as a script reads and writes them: the defaults, the limits of
// each setting, the styles stored as others, the point lists and their effective forms, dashes,
// and the sets that fail and leave the graphic as it was.
#include "controls/graphic/tests/graphic_test_support.h"
#include "script/property_ids.h"

namespace
{

using GraphicPropertiesTest = GraphicFixture;

TEST_F(GraphicPropertiesTest, ANewGraphicHasTheDefaults)
{
    struct Row
    {
        uint32_t property;
        const char *value;
    };
    // The empty strings are real expectations: a new graphic has no dashes, points or label.
    const Row rows[] = {
        {kRyPropertyStyle, "rectangle"}, {kRyPropertyLineSize, "1"},
        {kRyPropertyAngle, "0"},         {kRyPropertyArcAngle, "360"},
        {kRyPropertyRoundHeight, "15"},  {kRyPropertyArrowSize, "3"},
        {kRyPropertyPolySides, "4"},     {kRyPropertyMarkerLineSize, "1"},
        {kRyPropertyMiterLimit, "10"},   {kRyPropertyAntialiased, "true"},
        {kRyPropertyCapStyle, "round"},  {kRyPropertyJoinStyle, "round"},
        {kRyPropertyFillRule, "none"},   {kRyPropertyFilled, "false"},
        {kRyPropertyEditMode, "none"},   {kRyPropertyDashes, ""},
        {kRyPropertyPoints, ""},         {kRyPropertyLabel, ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Read(*graphic, row.property), row.value) << row.property;
    // These two are checked in the flags themselves. The mask keeps both bits, so the result is 0
    // only if neither is set.
    EXPECT_EQ(graphic->GetFlags() & (kRyObjectFlagShowBorder | kRyObjectFlagTraversalOn), 0u);
}

TEST_F(GraphicPropertiesTest, EachSettingKeepsToItsLimits)
{
    struct Row
    {
        const char *style;
        uint32_t property;
        const char *written;
        // The property read back may differ from the one written, which shows where a value is
        // really kept, such as an oval's angle in its start angle.
        uint32_t read_property;
        const char *read;
    };
    // Two kinds of limit meet here. Arc angles are clamped, so 400 becomes 360 and -5 becomes 0,
    // while angles wrap around the circle, so -90 becomes 270, 720 becomes 0 and 370 becomes 10.
    const Row rows[] = {
        {"rectangle", kRyPropertyArcAngle, "0", kRyPropertyArcAngle, "0"},
        {"rectangle", kRyPropertyArcAngle, "400", kRyPropertyArcAngle, "360"},
        {"rectangle", kRyPropertyArcAngle, "-5", kRyPropertyArcAngle, "0"},
        {"regular", kRyPropertyPolySides, "0", kRyPropertyPolySides, "3"},
        {"regular", kRyPropertyPolySides, "1", kRyPropertyPolySides, "3"},
        {"regular", kRyPropertyPolySides, "2", kRyPropertyPolySides, "3"},
        {"regular", kRyPropertyPolySides, "3", kRyPropertyPolySides, "3"},
        {"regular", kRyPropertyPolySides, "7", kRyPropertyPolySides, "7"},
        // An oval's angle is its start angle.
        {"oval", kRyPropertyAngle, "-90", kRyPropertyStartAngle, "270"},
        {"oval", kRyPropertyAngle, "720", kRyPropertyStartAngle, "0"},
        {"regular", kRyPropertyAngle, "-90", kRyPropertyAngle, "270"},
        {"regular", kRyPropertyAngle, "-90", kRyPropertyStartAngle, "0"},
        {"rectangle", kRyPropertyStartAngle, "370", kRyPropertyStartAngle, "10"},
        {"rectangle", kRyPropertyMiterLimit, "0.5", kRyPropertyMiterLimit, "1"},
        {"rectangle", kRyPropertyMiterLimit, "4.5", kRyPropertyMiterLimit, "4.5"},
        {"line", kRyPropertyCapStyle, "butt", kRyPropertyCapStyle, "butt"},
        {"line", kRyPropertyCapStyle, "square", kRyPropertyCapStyle, "square"},
        {"line", kRyPropertyJoinStyle, "miter", kRyPropertyJoinStyle, "miter"},
        {"line", kRyPropertyJoinStyle, "bevel", kRyPropertyJoinStyle, "bevel"},
        {"polygon", kRyPropertyFillRule, "evenodd", kRyPropertyFillRule, "evenodd"},
        {"polygon", kRyPropertyFillRule, "nonzero", kRyPropertyFillRule, "nonzero"},
        {"rectangle", kRyPropertyDashes, "4,2", kRyPropertyDashes, "4,2"},
        {"rectangle", kRyPropertyDashes, "0,0", kRyPropertyDashes, ""},
        {"rectangle", kRyPropertyLabel, "Hello", kRyPropertyText, "Hello"},
    };
    for (const Row &row : rows)
    {
        // A new graphic for each row, so that no setting of an earlier row can supply the expected
        // value.
        RyGraphic *fresh = AddGraphic({20, 20, 50, 50});
        // The style has to be set first, as it decides where an angle goes: on an oval it lands in
        // the start angle, on a regular polygon the start angle stays 0.
        ASSERT_TRUE(Write(*fresh, kRyPropertyStyle, row.style));
        ASSERT_TRUE(Write(*fresh, row.property, row.written)) << row.written << Errors();
        EXPECT_EQ(Read(*fresh, row.read_property), row.read) << row.style << " " << row.written;
    }
}

TEST_F(GraphicPropertiesTest, TextAndArcAreStoredAsARectangleAndAnOval)
{
    ASSERT_TRUE(Write(*graphic, kRyPropertyStyle, "text"));
    EXPECT_EQ(Read(*graphic, kRyPropertyStyle), "text");
    // The stored style is already a rectangle while the property still reads text, so the
    // difference lies in other settings than the style.
    EXPECT_EQ(graphic->GetStyle(), kRyGraphicRectangle);
    EXPECT_EQ(Read(*graphic, kRyPropertyShowName), "true");
    // Writing a line size, even the default of 1, is enough to make the graphic read as a
    // rectangle again.
    ASSERT_TRUE(Write(*graphic, kRyPropertyLineSize, "1")) << Errors();
    EXPECT_EQ(Read(*graphic, kRyPropertyStyle), "rectangle");

    // An arc angle other than 90 goes in first, so that the 90 read below must come from choosing
    // the arc style and not from what was there.
    ASSERT_TRUE(Write(*graphic, kRyPropertyArcAngle, "200"));
    ASSERT_TRUE(Write(*graphic, kRyPropertyStyle, "arc"));
    EXPECT_EQ(Read(*graphic, kRyPropertyStyle), "oval");
    EXPECT_EQ(Read(*graphic, kRyPropertyArcAngle), "90");
}

TEST_F(GraphicPropertiesTest, ARectangleKeepsPointsItDoesNotShowAndReadsItsCorners)
{
    // The style is still the rectangle here. The two points are stored, but they neither move the
    // rectangle nor show in the plain points property.
    ASSERT_TRUE(Write(*graphic, kRyPropertyPoints, "1,2\n3,4"));
    EXPECT_EQ(Box(graphic->GetRect()), Box({10, 10, 100, 60}));
    EXPECT_EQ(graphic->GetPoints().size(), 2u);
    EXPECT_EQ(Read(*graphic, kRyPropertyPoints), "");
    EXPECT_EQ(Read(*graphic, kRyPropertyPoints, true), "10,10\n110,10\n110,70\n10,70");
    // Relative points count from the content's corner, 11,11, one pixel inside the rectangle. The
    // outer corners therefore read 10 - 11 = -1, 110 - 11 = 99 and 70 - 11 = 59.
    EXPECT_EQ(Read(*graphic, kRyPropertyRelativePoints, true), "-1,-1\n99,-1\n99,59\n-1,59");
}

TEST_F(GraphicPropertiesTest, APolygonsRectangleFollowsItsPoints)
{
    ASSERT_TRUE(Write(*graphic, kRyPropertyStyle, "polygon"));
    ASSERT_TRUE(Write(*graphic, kRyPropertyPoints, "20,30\n80,30\n50,90"));
    // Line size 1: one pixel of room on every side.
    EXPECT_EQ(Box(graphic->GetRect()), Box({19, 29, 62, 62}));
    EXPECT_EQ(Read(*graphic, kRyPropertyRelativePoints), "0,0\n60,0\n30,60");
    // Relative points are placed from the present content corner, 20,30, so 10,10 lands on 30,40
    // and the first point stays where it was.
    ASSERT_TRUE(Write(*graphic, kRyPropertyRelativePoints, "0,0\n10,10"));
    EXPECT_EQ(Read(*graphic, kRyPropertyPoints), "20,30\n30,40");
}

TEST_F(GraphicPropertiesTest, FillingAnOpenPolygonClosesItsRun)
{
    ASSERT_TRUE(Write(*graphic, kRyPropertyStyle, "polygon"));
    // The blank line splits the list into two runs: an open one of three points and one that
    // already ends on its first point.
    ASSERT_TRUE(Write(*graphic, kRyPropertyPoints, "20,30\n80,30\n50,90\n\n0,0\n5,5\n0,0"));
    ASSERT_TRUE(Write(*graphic, kRyPropertyFilled, "true"));
    // The open run gets its first point again; the closed one stays as it is.
    EXPECT_EQ(Read(*graphic, kRyPropertyPoints), "20,30\n80,30\n50,90\n20,30\n\n0,0\n5,5\n0,0");
    // Opaque is read to show that it reports the same fill as the filled property.
    EXPECT_EQ(Read(*graphic, kRyPropertyOpaque), "true");
}

TEST_F(GraphicPropertiesTest, MarkerPointsTurnTheMarkersOnAndOff)
{
    ASSERT_TRUE(Write(*graphic, kRyPropertyStyle, "polygon"));
    // Nothing but the marker points is written, so the markers must come on by themselves; the
    // empty list further down turns them off the same way.
    ASSERT_TRUE(Write(*graphic, kRyPropertyMarkerPoints, "-2,-2\n2,-2\n2,2"));
    EXPECT_EQ(Read(*graphic, kRyPropertyMarkerDrawn), "true");
    ASSERT_TRUE(Write(*graphic, kRyPropertyMarkerFilled, "true"));
    // Filling the markers closes their outline as it does a polygon's, so the list gains its first
    // point at the end.
    EXPECT_EQ(Read(*graphic, kRyPropertyMarkerPoints), "-2,-2\n2,-2\n2,2\n-2,-2");
    ASSERT_TRUE(Write(*graphic, kRyPropertyMarkerPoints, ""));
    EXPECT_EQ(Read(*graphic, kRyPropertyMarkerDrawn), "false");
}

TEST_F(GraphicPropertiesTest, AFailedSetLeavesTheGraphicAsItWas)
{
    ASSERT_TRUE(Write(*graphic, kRyPropertyDashes, "5,1"));
    // Called only to drop what has been collected so far. Reading the errors clears them: the
    // later check expects its text to start with 896, not with the 233 of the first failure.
    Errors();
    // 256 is one more than the byte a dash is kept in can hold. The 3 before it is valid, so the
    // old 5,1 must survive whole, without a partly replaced list.
    EXPECT_FALSE(Write(*graphic, kRyPropertyDashes, "3,256"));
    EXPECT_EQ(Errors().substr(0, 4), "233,");
    EXPECT_EQ(Read(*graphic, kRyPropertyDashes), "5,1");

    // 65,535 points are the most a list holds.
    ASSERT_TRUE(Write(*graphic, kRyPropertyStyle, "line"));
    std::string many;
    // One line more than the limit, each exactly four characters long.
    for (int i = 0; i < 65536; i++)
        many += "1,1\n";
    EXPECT_FALSE(Write(*graphic, kRyPropertyPoints, many.c_str()));
    EXPECT_EQ(Errors().substr(0, 4), "896,");
    // The list must be refused as a whole, not cut down to the first 65,535 points.
    EXPECT_TRUE(graphic->GetPoints().empty());
    // Takes off the last four characters, one line, which leaves exactly 65,535 points.
    many.resize(many.size() - 4);
    EXPECT_TRUE(Write(*graphic, kRyPropertyPoints, many.c_str()));
    EXPECT_EQ(graphic->GetPoints().size(), 65535u);
}

TEST_F(GraphicPropertiesTest, ClosingRunsPastTheLimitFails)
{
    ASSERT_TRUE(Write(*graphic, kRyPropertyStyle, "polygon"));
    // The first run has no separator before it, so the loop starts at 1 and adds 21,844 more. That
    // makes 21,845 runs of two points, 43,690, and 21,844 separators: 65,534 entries, one below
    // the limit.
    std::string many = "0,0\n1,1";
    for (int i = 1; i < 21845; i++)
        many += "\n\n0,0\n1,1";
    ASSERT_TRUE(Write(*graphic, kRyPropertyPoints, many.c_str()));
    EXPECT_EQ(graphic->GetPoints().size(), 65534u);
    // Each run is open, so closing them would add 21,845 points and reach 87,379. The set must
    // fail before the flag or the list changes, which the last two checks confirm.
    EXPECT_FALSE(Write(*graphic, kRyPropertyFilled, "true"));
    EXPECT_EQ(Errors().substr(0, 4), "896,");
    EXPECT_EQ(Read(*graphic, kRyPropertyFilled), "false");
    EXPECT_EQ(graphic->GetPoints().size(), 65534u);
}

} // namespace
