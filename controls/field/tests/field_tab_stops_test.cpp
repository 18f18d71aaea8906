// Tab stops read from their text: positions and widths both accumulate, spaces around items
// are allowed, and a list with an item that is no number, or a stop past 16 bits, answers
// false, records why with the whole text as hint and leaves the caller's stops as they were.
#include <gtest/gtest.h>

#include <string>

#include "controls/field/field.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/property_ids.h"
#include "testing/test_text.h"

namespace
{

// Runs texts through RyField::ParseTabStops from two tables, one of lists it accepts and one of
// lists it refuses. The fixture puts its own diagnostic list into the global RyExecErrors around
// each test, so that whatever the parser records can be read back as text. Accepted rows join the
// returned array into a string to compare, while refused rows seed the array and count first to
// see that both survive.
RyOwned<RyString> TestString(const char *text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
    return string;
}

class FieldTabStopsTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        saved = RyExecErrors;
        // TearDown must put the saved pointer back: errors dies with the fixture, and the global
        // would otherwise point at a destroyed list.
        RyExecErrors = &errors;
    }
    void TearDown() override { RyExecErrors = saved; }

    std::string ErrorText() const
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(errors.CopyText(text.out()));
        return Utf8(text);
    }

    RyDiagnosticList errors;
    RyDiagnosticList *saved = nullptr;
};

TEST_F(FieldTabStopsTest, ItemsAccumulateAsPositionsOrWidths)
{
    struct Row
    {
        uint32_t id;
        const char *text;
        const char *stops;
    };
    // As stops, an item smaller than the position before it counts as a width: 10,5,30 gives 10,
    // 10+5=15, then 30 as it stands. As widths every item adds on: 10, 15, 45. An equal item, as
    // in 10,10, is kept and not added.
    const Row rows[] = {
        {kRyPropertyTabStops, "10,5,30", "10,15,30"},
        {kRyPropertyTabWidths, "10,5,30", "10,15,45"},
        {kRyPropertyTabStops, "10,10", "10,10"},
        {kRyPropertyTabStops, " 7 ,\t9 ", "7,9"},
        {kRyPropertyTabStops, "", ""},
        {kRyPropertyTabWidths, "65535", "65535"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.text);
        std::unique_ptr<uint16_t[]> stops;
        // Starts at a wrong value so that the empty list has to set it to 0.
        uint16_t count = 99;
        ASSERT_TRUE(RyField::ParseTabStops(row.id, TestString(row.text), stops, count));
        std::string got;
        for (uint16_t i = 0; i < count; i++)
            got += (i != 0 ? "," : "") + std::to_string(stops[i]);
        EXPECT_EQ(got, row.stops);
        EXPECT_TRUE(errors.IsEmpty());
    }
}

TEST_F(FieldTabStopsTest, ARefusedListRecordsWhyAndLeavesTheStops)
{
    struct Row
    {
        uint32_t id;
        const char *text;
        const char *recorded;
    };
    // The hint keeps its own commas after the number and two zeros, so "10,x" reads back as
    // 204,0,0,10,x. In the widths row each 40000 fits 16 bits, but their sum, 80000, does not.
    const Row rows[] = {
        {kRyPropertyTabStops, "10,x", "204,0,0,10,x"},
        {kRyPropertyTabStops, "10,", "204,0,0,10,"},
        {kRyPropertyTabStops, "1.5", "204,0,0,1.5"},
        {kRyPropertyTabStops, "-3", "204,0,0,-3"},
        {kRyPropertyTabStops, "99999999999", "453,0,0,99999999999"},
        {kRyPropertyTabStops, "70000", "453,0,0,70000"},
        {kRyPropertyTabWidths, "40000,40000", "453,0,0,40000,40000"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.text);
        errors.Clear();
        std::unique_ptr<uint16_t[]> stops(new uint16_t[1]{77});
        uint16_t count = 1;
        EXPECT_FALSE(RyField::ParseTabStops(row.id, TestString(row.text), stops, count));
        EXPECT_EQ(count, 1);
        EXPECT_EQ(stops[0], 77);
        EXPECT_EQ(ErrorText(), row.recorded);
    }
}

} // namespace
