// The canvas module's start-up: its name tables looked up caselessly, the paint types under
// Paint, the error types' full names, and a finalisation that releases every table name once.
#include "modules/canvas/tests/canvas_test_support.h"

namespace
{

// One lookup and its expected result; the index counts only where the name is found.
struct LookupRow
{
    RyCanvasNameTable table;
    const char *name;
    bool found;
    uint32_t index;
};

TEST(CanvasNameTables, NamesAreFoundCaselessly)
{
    // Case is ignored but spelling is not: "Even Odd" is found and "evenodd" is not, because the
    // space belongs to the name. Part of a name or a longer form does not match either, as "radial
    // gradient" shows beside "RADIAL".
    const LookupRow rows[] = {
        {kRyCanvasNameTableBlendModes, "SOURCE OVER", true, 2},
        {kRyCanvasNameTableBlendModes, "luminosity", true, 27},
        {kRyCanvasNameTableBlendModes, "normal", false, 0},
        {kRyCanvasNameTableEffectSources, "edge", true, 0},
        {kRyCanvasNameTableEffectSources, "Center", true, 1},
        {kRyCanvasNameTableFillRules, "Even Odd", true, 1},
        {kRyCanvasNameTableFillRules, "evenodd", false, 0},
        {kRyCanvasNameTableGradientTypes, "RADIAL", true, 1},
        {kRyCanvasNameTableGradientTypes, "radial gradient", false, 0},
        {kRyCanvasNameTableImageResizeQualities, "high", true, 3},
        {kRyCanvasNameTableJoinStyles, "miter", true, 2},
        {kRyCanvasNameTableCapStyles, "square", true, 2},
        {kRyCanvasNameTableEffectTypes, "outer glow", true, 4},
        {kRyCanvasNameTableEffectProperties, "Blend Mode", true, 1},
    };
    for (const LookupRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        uint32_t index = 0;
        EXPECT_EQ(RyCanvasNameTableFind(row.table, Text(row.name), index), row.found);
        // The index is compared for found names alone, so the test ties a failed lookup to no
        // particular output.
        if (row.found)
        {
            EXPECT_EQ(index, row.index);
        }
    }
}

TEST(CanvasNameTables, EmptySlotsAndIndicesPastTheEndHaveNoName)
{
    // The size counts slots, not names. Slot 28 lies inside the 54 and is empty, while 54 is the
    // first index past the end; both give null, so a caller looping over a table must check for
    // it.
    EXPECT_EQ(RyCanvasNameTableGetSize(kRyCanvasNameTableBlendModes), 54u);
    EXPECT_EQ(RyCanvasNameTableGetName(kRyCanvasNameTableBlendModes, 28), nullptr);
    EXPECT_EQ(RyCanvasNameTableGetName(kRyCanvasNameTableBlendModes, 54), nullptr);
    EXPECT_EQ(RyCanvasNameTableGetName(kRyCanvasNameTableCapStyles, 3), nullptr);
    EXPECT_EQ(TextOf(RyNameGetString(RyCanvasNameTableGetName(kRyCanvasNameTableBlendModes, 2))),
              "source over");
}

TEST(CanvasTypes, PaintTypesConformToPaint)
{
    EXPECT_TRUE(RyTypeInfoConforms(RyCanvasSolidPaintTypeInfo(), RyCanvasPaintTypeInfo()));
    EXPECT_TRUE(RyTypeInfoConforms(RyCanvasPatternTypeInfo(), RyCanvasPaintTypeInfo()));
    EXPECT_TRUE(RyTypeInfoConforms(RyCanvasGradientTypeInfo(), RyCanvasPaintTypeInfo()));
    // The rectangle is the counterexample: without it, a check that accepted everything would
    // pass.
    EXPECT_FALSE(RyTypeInfoConforms(RyCanvasRectangleTypeInfo(), RyCanvasPaintTypeInfo()));
    EXPECT_EQ(TextOf(RyNameGetString(RyNamedTypeInfoGetName(RyCanvasTypeInfo()))),
              "com.vantrel.canvas.Canvas");
}

TEST(CanvasErrors, EachTypeHasItsFullNameAndMessage)
{
    // Throwing returns false, so a function can raise its error and return failure in a single
    // statement.
    EXPECT_FALSE(RyCanvasThrow(kRyCanvasErrorGradientStopOrder));
    EXPECT_EQ(TakeErrorType(), "com.vantrel.canvas.GradientStopOrderError");
    // The message is filled in from the pairs of name and value, and the null pointer ends them.
    EXPECT_FALSE(RyErrorCreateAndThrow(RyCanvasErrorTypeInfo(kRyCanvasErrorSVGPathParse), "reason",
                                       RyValueOf(Text("Expected number value").get()), "position",
                                       RyValueOf(Integer(11).get()), nullptr));
    EXPECT_EQ(TakeErrorMessage(),
              "Unable to parse path data: \"Expected number value\" at position 11");
    // Walking the whole enumeration brings a newly added error type under this check without a new
    // row; the index is printed to show which one failed.
    for (uint32_t i = 0; i < kRyCanvasErrorCount; i++)
        EXPECT_EQ(TextOf(RyNameGetString(RyErrorTypeInfoGetDomain(
                      RyTypeInfoFollowNamed(RyCanvasErrorTypeInfo(RyCanvasError(i)))))),
                  "canvas")
            << i;
}

TEST(CanvasModule, FinalisationReleasesEveryTableNameOnce)
{
    // Hold each table name, note its references, finalise, and see each lose exactly one.
    std::vector<RyOwned<RyName>> names;
    std::vector<uint32_t> before;
    for (uint32_t t = 0; t < kRyCanvasNameTableCount; t++)
        for (uint32_t i = 0; i < RyCanvasNameTableGetSize(RyCanvasNameTable(t)); i++)
        {
            RyNameRef name = RyCanvasNameTableGetName(RyCanvasNameTable(t), i);
            // Empty slots hold no reference, so there is nothing to follow for them.
            if (name == nullptr) continue;
            names.emplace_back(RyValueRetain(name));
        }
    // The counts are read in a second pass, once every hold has been taken. Read during the first,
    // a name met again in a later table would be noted one reference too low.
    for (const RyOwned<RyName> &name : names)
        before.push_back(RyValueGetRetainCount(RyValueOf(name.get())));
    // "round" and "color" stand in two tables each; they lose one reference per table.
    std::vector<uint32_t> expected = before;
    for (size_t i = 0; i < names.size(); i++)
    {
        uint32_t tables = 0;
        // Counts how often this name was collected, itself included. A name from two tables with 7
        // references before is found twice and must end at 7 - 2 = 5, and both of its entries
        // expect that.
        for (size_t j = 0; j < names.size(); j++)
            tables += names[j].get() == names[i].get();
        expected[i] = before[i] - tables;
    }
    // The references held in the list keep the names alive through this call, so their counts can
    // still be read afterwards.
    RyCanvasModuleFinalize();
    for (size_t i = 0; i < names.size(); i++)
        EXPECT_EQ(RyValueGetRetainCount(RyValueOf(names[i].get())), expected[i])
            << TextOf(RyNameGetString(names[i]));
    EXPECT_EQ(RyCanvasNameTableGetName(kRyCanvasNameTableBlendModes, 2), nullptr);
    // Other tests in the same program need the tables, so the module is started again. The checks
    // before this are expectations, which do not end the test, so the restart is reached even when
    // one of them fails.
    ASSERT_TRUE(RyCanvasModuleInitialize()) << TakeErrorMessage();
}

} // namespace
