// Properties read and set through their rows: range limits, optional values, enumerations and
// sets, lists, geometry, mixed chunk values, and forms the bridge must refuse without calling a
// setter. The accessors here keep their value in one test-owned store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/values/memory.h"
#include "script/enum_tables.h"
#include "script/exec_context.h"
#include "script/property_lists.h"
#include "script/property_slots.h"
#include "script/property_table.h"
#include "script/tests/exec_test_support.h"

namespace
{

// The accessors below read and write one shared value, so a test sets fields here, fetches or
// stores through a row, and then looks at what changed. A getter casts the field to the C type its
// row expects and writes it through the untyped pointer; a setter reads that same type back. Most
// setters also count their call, which separates a refused store from one that wrote the value
// already there. The fixture replaces the whole store before each test, so a test starts from 7,
// no strings and no setter calls.
struct Store
{
    int32_t number = 7;
    bool has_value = true;
    bool mixed = false;
    std::vector<std::string> strings;
    int32_t quad[4] = {0, 0, 0, 0};
    int setter_calls = 0;
};

Store s_store;

void GetInt16(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<int16_t *>(r_value) = int16_t(s_store.number);
}
void SetInt16(RyExecContext &, const RyPropertyTarget &, const void *value)
{
    s_store.setter_calls++;
    s_store.number = *static_cast<const int16_t *>(value);
}
void SetUInt16(RyExecContext &, const RyPropertyTarget &, const void *value)
{
    s_store.setter_calls++;
    s_store.number = *static_cast<const uint16_t *>(value);
}
// The slot must already point at room for a number on entry. A present value is written through
// that pointer, while an absent one replaces the pointer with null, so absence never needs a
// reserved number.
void GetOptional(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    auto slot = static_cast<RyPropertyOptionalSlot<int16_t> *>(r_value);
    if (s_store.has_value)
        **slot = int16_t(s_store.number);
    else
        *slot = nullptr;
}
void GetUInt32(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = uint32_t(s_store.number);
}
void SetUInt32(RyExecContext &, const RyPropertyTarget &, const void *value)
{
    s_store.setter_calls++;
    s_store.number = int32_t(*static_cast<const uint32_t *>(value));
}
// Flag and value are both filled even when the flag is set, which leaves it to the fetch to let
// the flag win.
void GetMixed(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    auto slot = static_cast<RyPropertyMixedSlot<uint32_t> *>(r_value);
    slot->mixed = s_store.mixed;
    slot->value = uint32_t(s_store.number);
}
// The array and its strings are left in the slot unreleased, so they pass to the caller. The
// ASSERT macros return on failure, which works here because the function is void.
void GetStrings(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    auto slot = static_cast<RyPropertyListSlot<RyStringRef> *>(r_value);
    slot->count = uint32_t(s_store.strings.size());
    ASSERT_TRUE(RyMemoryNewArray(s_store.strings.size(), slot->elements));
    for (size_t i = 0; i < s_store.strings.size(); i++)
        ASSERT_TRUE(RyStringCreateWithCString(s_store.strings[i].c_str(), slot->elements[i]));
}
void SetStrings(RyExecContext &, const RyPropertyTarget &, const void *value)
{
    s_store.setter_calls++;
    auto slot = static_cast<const RyPropertyListSlot<RyStringRef> *>(value);
    // Cleared first so that a store replaces the earlier strings instead of adding to them. Each
    // element is then copied as UTF-8, and nothing in the slot is needed after the call.
    s_store.strings.clear();
    for (uint32_t i = 0; i < slot->count; i++)
        s_store.strings.push_back(Utf8(slot->elements[i]));
}
void GetQuad(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    std::copy(s_store.quad, s_store.quad + 4, static_cast<int32_t *>(r_value));
}
void SetQuad(RyExecContext &, const RyPropertyTarget &, const void *value)
{
    s_store.setter_calls++;
    std::copy(static_cast<const int32_t *>(value), static_cast<const int32_t *>(value) + 4,
              s_store.quad);
}
// For a point row: it reads two numbers where SetQuad reads four, and the last two entries of the
// store keep what they held.
void SetPair(RyExecContext &, const RyPropertyTarget &, const void *value)
{
    s_store.setter_calls++;
    std::copy(static_cast<const int32_t *>(value), static_cast<const int32_t *>(value) + 2,
              s_store.quad);
}

RyPropertyInfo MakeRow(RyPropertyValueType type, RyPropertyGetter getter, RyPropertySetter setter,
                       const void *type_info = nullptr)
{
    // The fields are initialised by position, so this order must follow the declaration of
    // RyPropertyInfo. The enumeration and set rows pass their table as type_info; the others leave
    // it null. A null setter makes a row that can only be fetched.
    return {1, false, type, type_info, getter, setter, false, false, kRyPropertyModeObject};
}

// take() hands the new string over to the value, so whoever calls this must release the value once
// the store is done.
RyExecValue Text(const char *text)
{
    RyExecValue value = RyExecValueEmpty();
    value.value = RyValueOf(TestString(text).take());
    value.type = kRyExecValueTypeStringRef;
    return value;
}

// Holds a plain number and no reference, so the tests that use it have nothing to release.
RyExecValue Integer(int32_t number)
{
    RyExecValue value = RyExecValueEmpty();
    value.int_value = number;
    value.type = kRyExecValueTypeInt;
    return value;
}

// The text a fetch gives.
std::string Fetched(const RyPropertyInfo &row, bool &r_failed)
{
    RyExecContext context;
    RyExecValue value = RyExecValueEmpty();
    context.FetchProperty(row, RyPropertyTarget{}, value);
    r_failed = context.HasError();
    // A failed fetch gives the same "" as an absent value, so a test that expects "" must look at
    // r_failed as well.
    if (r_failed) return "";
    RyExecValue text = RyExecValueEmpty();
    context.ConvertExecValue(value.type, value, kRyExecValueTypeStringRef, text);
    // Copied into a std::string before the release below, because the result has to outlive the
    // converted value.
    std::string result = Utf8(RyValueAs<RyString>(text.value));
    RyExecValueRelease(text);
    return result;
}

class ExecPropertyAccess : public ExecTest
{
  protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        s_store = Store();
    }
};

} // namespace

TEST_F(ExecPropertyAccess, IntegerStoresKeepToTheirRange)
{
    struct Row
    {
        const char *what;
        RyPropertyValueType type;
        RyPropertySetter setter;
        int32_t stored;
        // The code to look for in the error text, or "" when the store must succeed.
        const char *error;
        int32_t after;
    };
    // The two ends of the unsigned range differ: 70000 is refused with 453 and leaves the 7, but
    // -1 is accepted and stored as 0.
    const Row rows[] = {
        {"Int16 within range", kRyPropertyTypeInt16, SetInt16, -32768, "", -32768},
        {"Int16 beyond range", kRyPropertyTypeInt16, SetInt16, 40000, "453", 7},
        {"UInt16 beyond range", kRyPropertyTypeUInt16, SetUInt16, 70000, "453", 7},
        {"UInt16 of a negative number", kRyPropertyTypeUInt16, SetUInt16, -1, "", 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        // SetUp runs once for the test, not once for each row. Without these resets the -32768 of
        // the first row and the 453 of the second would carry into the rows after them.
        s_store = Store();
        RyExecErrors->Clear();
        RyExecContext context;
        RyExecValue value = Integer(row.stored);
        context.StoreProperty(MakeRow(row.type, GetInt16, row.setter), RyPropertyTarget{}, value);
        EXPECT_EQ(context.HasError(), *row.error != 0);
        // Searching for "" finds it at position 0 in any text, so for the accepted rows this line
        // proves nothing and the HasError check above does the work.
        EXPECT_EQ(ExecErrorText().find(row.error) != std::string::npos, true) << ExecErrorText();
        EXPECT_EQ(s_store.number, row.after);
        EXPECT_EQ(s_store.setter_calls, *row.error == 0 ? 1 : 0);
    }
}

TEST_F(ExecPropertyAccess, OptionalValuesReadAsEmptyWhenAbsent)
{
    bool failed;
    EXPECT_EQ(Fetched(MakeRow(kRyPropertyTypeOptionalInt16, GetOptional, nullptr), failed), "7");
    s_store.has_value = false;
    EXPECT_EQ(Fetched(MakeRow(kRyPropertyTypeOptionalInt16, GetOptional, nullptr), failed), "");
    // This separates an absent value from a failed fetch, since both read as "".
    EXPECT_FALSE(failed);
}

TEST_F(ExecPropertyAccess, EnumerationsAndSets)
{
    RyPropertyInfo style = MakeRow(kRyPropertyTypeEnum, GetUInt32, SetUInt32, &kRyStackStyleEnum);
    bool failed;
    s_store.number = 13;
    EXPECT_EQ(Fetched(style, failed), "drawer");

    RyExecContext context;
    // The number 13 reads as "drawer", yet the word is refused with 855 when stored. Letter case
    // is not the reason, because "MODAL" is accepted further down.
    RyExecValue value = Text("Drawer");
    context.StoreProperty(style, RyPropertyTarget{}, value);
    RyExecValueRelease(value);
    EXPECT_TRUE(context.HasError());
    EXPECT_NE(ExecErrorText().find("855"), std::string::npos);
    EXPECT_EQ(s_store.setter_calls, 0);

    // The first context already holds an error, so the stores that must succeed get a new one.
    RyExecContext fresh;
    value = Text("MODAL");
    fresh.StoreProperty(style, RyPropertyTarget{}, value);
    RyExecValueRelease(value);
    EXPECT_EQ(s_store.number, 5);

    RyPropertyInfo modifiers =
        MakeRow(kRyPropertyTypeSet, GetUInt32, SetUInt32, &kRyAcceleratorModifiersSet);
    value = Text("shift,control");
    fresh.StoreProperty(modifiers, RyPropertyTarget{}, value);
    RyExecValueRelease(value);
    // The two modifiers together make 3, and the fetch turns 3 back into both words in the same
    // order.
    EXPECT_EQ(s_store.number, 3);
    EXPECT_EQ(Fetched(modifiers, failed), "shift,control");

    // The number is still 3 from the store above; with the flag set the fetch gives "mixed" and
    // not a style name.
    s_store.mixed = true;
    EXPECT_EQ(
        Fetched(MakeRow(kRyPropertyTypeMixedEnum, GetMixed, nullptr, &kRyStackStyleEnum), failed),
        "mixed");
}

TEST_F(ExecPropertyAccess, ListsOfStrings)
{
    RyPropertyInfo lines = MakeRow(kRyPropertyTypeLinesOfStrings, GetStrings, SetStrings);
    RyExecContext context;
    RyExecValue value = Text("a\nb\n");
    context.StoreProperty(lines, RyPropertyTarget{}, value);
    RyExecValueRelease(value);
    // The final line feed opens one more, empty line, so "a\nb\n" gives three strings. Lists of
    // numbers treat a trailing line feed differently.
    EXPECT_EQ(s_store.strings, (std::vector<std::string>{"a", "b", ""}));

    RyPropertyInfo items = MakeRow(kRyPropertyTypeItemsOfStrings, GetStrings, SetStrings);
    value = Text("x,,y");
    context.StoreProperty(items, RyPropertyTarget{}, value);
    RyExecValueRelease(value);
    bool failed;
    // The empty item between the commas survives both the store and the fetch.
    EXPECT_EQ(Fetched(items, failed), "x,,y");
}

// Gives a fixed list, whatever was stored: one real point and then the separator point.
void GetPoints(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    auto slot = static_cast<RyPropertyListSlot<RyPoint> *>(r_value);
    slot->count = 2;
    ASSERT_TRUE(RyMemoryNewArray(2, slot->elements));
    slot->elements[0] = {1, 2};
    slot->elements[1] = kRyPropertySeparatorPoint;
}

// Kept apart from the store, so the fixture's reset does not empty it and the test has to do so
// itself.
std::string s_points;

void SetPoints(RyExecContext &, const RyPropertyTarget &, const void *value)
{
    s_store.setter_calls++;
    auto slot = static_cast<const RyPropertyListSlot<RyPoint> *>(value);
    s_points.clear();
    for (uint32_t i = 0; i < slot->count; i++)
        s_points +=
            std::to_string(slot->elements[i].x) + "," + std::to_string(slot->elements[i].y) + ";";
}

TEST_F(ExecPropertyAccess, PointLists)
{
    struct Row
    {
        const char *what;
        RyPropertyValueType type;
        const char *text;
        // The points the setter must receive; "" also means that the store must fail.
        const char *points;
    };
    const Row rows[] = {
        {"strict, a bad piece refuses the list", kRyPropertyTypeLinesOfPoints, "1,2\nx", ""},
        {"loose, a bad piece is the separator", kRyPropertyTypePointList, "1,2\nx",
         "1,2;-32768,-32768;"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        s_points.clear();
        RyExecErrors->Clear();
        RyExecContext context;
        RyExecValue value = Text(row.text);
        context.StoreProperty(MakeRow(row.type, GetPoints, SetPoints), RyPropertyTarget{}, value);
        RyExecValueRelease(value);
        EXPECT_EQ(s_points, row.points);
        EXPECT_EQ(context.HasError(), *row.points == 0);
    }
    bool failed;
    // The separator reads as an empty line: "1,2", a line feed, then nothing.
    EXPECT_EQ(Fetched(MakeRow(kRyPropertyTypeLinesOfPoints, GetPoints, nullptr), failed), "1,2\n");
}

TEST_F(ExecPropertyAccess, Geometry)
{
    RyPropertyInfo rect = MakeRow(kRyPropertyTypeRectangleAsEdges, GetQuad, SetQuad);
    RyExecContext context;
    RyExecValue value = Text("10,20,110,220");
    context.StoreProperty(rect, RyPropertyTarget{}, value);
    RyExecValueRelease(value);
    // The text gives edges but the setter receives an origin and a size: 110 - 10 = 100 wide and
    // 220 - 20 = 200 high. The fetch adds them up again to 110 and 220.
    EXPECT_EQ(std::vector<int32_t>(s_store.quad, s_store.quad + 4),
              (std::vector<int32_t>{10, 20, 100, 200}));
    bool failed;
    EXPECT_EQ(Fetched(rect, failed), "10,20,110,220");

    struct Row
    {
        const char *what;
        RyPropertyValueType type;
        RyPropertySetter setter;
        const char *text;
        const char *error;
    };
    const Row rows[] = {
        {"a rectangle of three numbers", kRyPropertyTypeRectangleAsEdges, SetQuad, "1,2,3", "854"},
        {"a point of one number", kRyPropertyTypeInt16Point, SetPair, "1", "853"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        // The successful store above has already counted one call, so the count starts again for
        // each refused row.
        s_store.setter_calls = 0;
        RyExecErrors->Clear();
        RyExecContext failing;
        value = Text(row.text);
        failing.StoreProperty(MakeRow(row.type, GetQuad, row.setter), RyPropertyTarget{}, value);
        RyExecValueRelease(value);
        EXPECT_NE(ExecErrorText().find(row.error), std::string::npos) << ExecErrorText();
        EXPECT_EQ(s_store.setter_calls, 0);
    }
}

TEST_F(ExecPropertyAccess, UnknownFormsRecordNothingAndCallNoSetter)
{
    RyExecContext context;
    RyExecValue value = Integer(1);
    // No property type is assigned to 6. The store marks the context as failed but adds nothing to
    // the error list, so a caller that reads only the list would miss it.
    context.StoreProperty(MakeRow(RyPropertyValueType(6), GetUInt32, SetUInt32), RyPropertyTarget{},
                          value);
    EXPECT_TRUE(context.HasError());
    EXPECT_EQ(s_store.setter_calls, 0);
    EXPECT_EQ(ExecErrorText(), "");
    RyExecContext fetching;
    // This is a store too, through a known type whose row has no setter; it fails in the same
    // silent way.
    fetching.StoreProperty(MakeRow(kRyPropertyTypeUInt, GetUInt32, nullptr), RyPropertyTarget{},
                           value);
    EXPECT_TRUE(fetching.HasError());
    EXPECT_EQ(ExecErrorText(), "");
}
