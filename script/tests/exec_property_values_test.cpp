// The value types of property rows beyond integers, strings, enumerations and string lists:
// each stores from script text and reads back, optional forms give and take empty, mixed forms
// read "mixed", and stores through fetch-only or unknown forms call no setter.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "foundation/collections/proper_list.h"
#include "foundation/values/memory.h"
#include "script/exec_context.h"
#include "script/property_slots.h"
#include "script/property_table.h"
#include "script/tests/exec_test_support.h"

namespace
{

using Quad = std::array<int32_t, 4>;

// Each type gets its own variable, and the accessors made for that type share it, so a store
// through Set<T> can be read back through Get<T>, GetOptional<T> or GetMixed<T>. The flags beside
// it steer the getters towards an absent or a mixed value and record how the setter was called.
// The fixture resets the flags before each test but not these variables, so a test must store or
// assign a value before it relies on one. StoreText and Fetched carry text through a row in either
// direction and leave the outcome in m_failed.
template <typename T> T s_value{};
bool s_has_value = true;
bool s_mixed = false;
bool s_stored_null = false;
int s_setter_calls = 0;

// The cast is unchecked: T has to be the type that the row's property type moves through the
// pointer.
template <typename T> void Get(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<T *>(r_value) = s_value<T>;
}
template <typename T> void Set(RyExecContext &, const RyPropertyTarget &, const void *value)
{
    s_setter_calls++;
    // Recorded separately because a null store leaves the old value in place, and the value alone
    // would not show that the setter was told "empty".
    s_stored_null = value == nullptr;
    if (value != nullptr) s_value<T> = *static_cast<const T *>(value);
}
// The slot is a pointer to room for a T. It is written through when there is a value and set to
// null when there is none.
template <typename T> void GetOptional(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    auto slot = static_cast<T **>(r_value);
    if (s_has_value)
        **slot = s_value<T>;
    else
        *slot = nullptr;
}
template <typename T> void GetMixed(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    auto slot = static_cast<RyPropertyMixedSlot<T> *>(r_value);
    slot->mixed = s_mixed;
    slot->value = s_value<T>;
}
// Two independent signs travel together here: the flag for mixed, and a null pointer for absent.
// On entry the pointer must already lead to room for a bool.
void GetMixedOptionalBool(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    auto slot = static_cast<RyPropertyMixedSlot<bool *> *>(r_value);
    slot->mixed = s_mixed;
    if (s_has_value)
        *slot->value = s_value<bool>;
    else
        slot->value = nullptr;
}
// Lists keep their numbers as text of their own.
std::string s_numbers;
// Always gives 0, 10 and 20, whatever was stored, so number stores are checked through s_numbers
// and not by reading back. The array is left in the slot for the caller.
void GetNumbers(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    auto slot = static_cast<RyPropertyListSlot<uint32_t> *>(r_value);
    slot->count = 3;
    ASSERT_TRUE(RyMemoryNewArray(3, slot->elements));
    for (uint32_t index = 0; index < 3; index++)
        slot->elements[index] = index * 10;
}
void SetNumbers(RyExecContext &, const RyPropertyTarget &, const void *value)
{
    s_setter_calls++;
    auto slot = static_cast<const RyPropertyListSlot<uint32_t> *>(value);
    s_numbers.clear();
    // Every number is followed by a semicolon, so the text shows the count as well as the values:
    // "1;0;3;" is three numbers.
    for (uint32_t index = 0; index < slot->count; index++)
        s_numbers += std::to_string(slot->elements[index]) + ";";
}
// One getter serves both the lines and the items form; the row's type alone decides what joins the
// words.
void GetWords(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    RyProperListRef list;
    ASSERT_TRUE(RyProperListCreateMutable(list));
    ASSERT_TRUE(RyProperListPushElementOntoBack(list, RyValueOf(TestString("one").get())));
    ASSERT_TRUE(RyProperListPushElementOntoBack(list, RyValueOf(TestString("two").get())));
    *static_cast<RyProperListRef *>(r_value) = list;
}
// An exec value row carries its own type, so the getter has to set the type along with the number.
void GetExec(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    auto value = static_cast<RyExecValue *>(r_value);
    value->uint_value = 42;
    value->type = kRyExecValueTypeUInt;
}
void SetExec(RyExecContext &, const RyPropertyTarget &, const void *value)
{
    s_setter_calls++;
    // Reads int_value without looking at the type, so a test must store an integer through this
    // setter.
    s_value<double> = double(static_cast<const RyExecValue *>(value)->int_value);
}

RyPropertyInfo Row(RyPropertyValueType type, RyPropertyGetter getter, RyPropertySetter setter,
                   const void *type_info = nullptr)
{
    // Initialised by position, so the order must match the fields of RyPropertyInfo.
    return {1, false, type, type_info, getter, setter, false, false, kRyPropertyModeObject};
}

class PropertyValues : public ExecTest
{
  protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        s_has_value = true;
        s_mixed = false;
        s_stored_null = false;
        s_setter_calls = 0;
    }

    // Stores the text; the errors recorded, "" when none.
    std::string StoreText(const RyPropertyInfo &row, const char *text)
    {
        // The error list outlives a single store. Emptying it first makes the returned text belong
        // to this store alone.
        RyExecErrors->Clear();
        RyExecContext context;
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(TestString(text).take());
        value.type = kRyExecValueTypeStringRef;
        context.StoreProperty(row, RyPropertyTarget{}, value);
        RyExecValueRelease(value);
        // Kept besides the returned text because a store can fail without recording an error, as
        // the fetch-only forms do.
        m_failed = context.HasError();
        return ExecErrorText();
    }

    std::string Fetched(const RyPropertyInfo &row)
    {
        RyExecContext context;
        RyExecValue value = RyExecValueEmpty();
        context.FetchProperty(row, RyPropertyTarget{}, value);
        m_failed = context.HasError();
        // A word of its own, so that a failed fetch cannot pass for an absent value, which reads
        // as "".
        if (m_failed) return "failed";
        RyExecValue text = RyExecValueEmpty();
        context.ConvertExecValue(value.type, value, kRyExecValueTypeStringRef, text);
        std::string result = Utf8(RyValueAs<RyString>(text.value));
        RyExecValueRelease(text);
        return result;
    }

    // The outcome of the latest StoreText or Fetched. Each call overwrites it, so check it before
    // making the next.
    bool m_failed = false;
};

struct RoundTrip
{
    const char *name;
    RyPropertyInfo row;
    const char *stored;
    const char *read;
};

} // namespace

TEST_F(PropertyValues, StoredTextReadsBack)
{
    // The optional rows pair GetOptional with the plain Set, because a setter receives a pointer
    // to the value, or null, and not a slot. The 40000 in the Int32X4 row lies beyond 32767 and
    // must still come back whole.
    const RoundTrip rows[] = {
        {"Bool", Row(kRyPropertyTypeBool, Get<bool>, Set<bool>), "true", "true"},
        {"Double", Row(kRyPropertyTypeDouble, Get<double>, Set<double>), "2.5", "2.5"},
        {"Point", Row(kRyPropertyTypePoint, Get<RyPoint>, Set<RyPoint>), "3,-4", "3,-4"},
        {"Rectangle", Row(kRyPropertyTypeRectangle, Get<RyRectangle>, Set<RyRectangle>),
         "1,2,30,40", "1,2,30,40"},
        {"Char", Row(kRyPropertyTypeChar, Get<char>, Set<char>), "q", "q"},
        {"Int16X4", Row(kRyPropertyTypeInt16Rectangle, Get<Quad>, Set<Quad>), "1,2,3,4", "1,2,3,4"},
        {"Int32X4", Row(kRyPropertyTypeInt16RectangleAlso, Get<Quad>, Set<Quad>), "1,2,3,40000",
         "1,2,3,40000"},
        {"OptionalUInt32", Row(kRyPropertyTypeOptionalUInt32, GetOptional<uint32_t>, Set<uint32_t>),
         "70000", "70000"},
        {"OptionalDouble", Row(kRyPropertyTypeOptionalDouble, GetOptional<double>, Set<double>),
         "0.25", "0.25"},
        {"OptionalPoint", Row(kRyPropertyTypeOptionalPoint, GetOptional<RyPoint>, Set<RyPoint>),
         "5,6", "5,6"},
    };
    for (const RoundTrip &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The store has to come before the fetch, which reads the variable the setter filled. Rows
        // of one type share that variable, so each pair is finished before the next row starts.
        EXPECT_EQ(StoreText(row.row, row.stored), "");
        EXPECT_FALSE(m_failed);
        EXPECT_EQ(Fetched(row.row), row.read);
    }
}

// Booleans and unsigned 16-bit numbers, the forms scripts set most, read from text.
TEST_F(PropertyValues, FlagsAndSmallNumbersFromText)
{
    struct Case
    {
        const char *name;
        RyPropertyValueType type;
        const char *text;
        bool stored;
        uint32_t value;
    };
    // Booleans match the whole word in either case, and a number does not count as one. Numbers
    // are rounded before they are stored, so 2.6 gives 3. Below the range -3 becomes 0, but above
    // it 65536 is refused.
    const Case rows[] = {
        {"true", kRyPropertyTypeBool, "true", true, 1},
        {"false in capitals", kRyPropertyTypeBool, "FALSE", true, 0},
        {"mixed case", kRyPropertyTypeBool, "tRuE", true, 1},
        {"a longer word", kRyPropertyTypeBool, "truest", false, 0},
        {"a word of the same length", kRyPropertyTypeBool, "trye", false, 0},
        {"a number", kRyPropertyTypeBool, "1", false, 0},
        {"a Latin-1 letter", kRyPropertyTypeBool, "tru\xc3\xa9", false, 0},
        {"a whole number", kRyPropertyTypeUInt16, "7", true, 7},
        {"a fraction rounds", kRyPropertyTypeUInt16, "2.6", true, 3},
        {"a negative number is 0", kRyPropertyTypeUInt16, "-3", true, 0},
        {"the largest", kRyPropertyTypeUInt16, "65535", true, 65535},
        {"one too many", kRyPropertyTypeUInt16, "65536", false, 0},
        {"not a number", kRyPropertyTypeUInt16, "seven", false, 0},
    };
    for (const Case &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Starts as the opposite of the expected boolean, so a setter that wrote nothing would be
        // noticed. The 99 below does the same for numbers, as no row expects it.
        s_value<bool> = row.value == 0;
        s_value<uint16_t> = 99;
        s_setter_calls = 0;
        RyPropertyInfo info = row.type == kRyPropertyTypeBool
                                  ? Row(row.type, Get<bool>, Set<bool>)
                                  : Row(row.type, Get<uint16_t>, Set<uint16_t>);
        (void)StoreText(info, row.text);
        EXPECT_EQ(m_failed, !row.stored);
        // A refused text must not reach the setter at all, which is why the value is compared for
        // accepted rows only.
        EXPECT_EQ(s_setter_calls, row.stored ? 1 : 0);
        if (row.stored && row.type == kRyPropertyTypeBool)
        {
            EXPECT_EQ(s_value<bool>, row.value == 1);
        }
        if (row.stored && row.type == kRyPropertyTypeUInt16)
        {
            EXPECT_EQ(s_value<uint16_t>, row.value);
        }
    }
}

TEST_F(PropertyValues, StoresOutOfRangeOrMisshapenRecordTheirCode)
{
    s_value<Quad> = {9, 9, 9, 9};
    EXPECT_EQ(StoreText(Row(kRyPropertyTypeInt16Rectangle, Get<Quad>, Set<Quad>), "1,2,3"),
              "854,0,0");
    // The fourth number is the one that "1,2,3" lacks. The 9 still standing there shows that no
    // partial rectangle was written.
    EXPECT_EQ(s_value<Quad>[3], 9);
    EXPECT_EQ(
        StoreText(Row(kRyPropertyTypeOptionalUInt8, GetOptional<uint8_t>, Set<uint8_t>), "300"),
        "453,0,0");
    // One bad item refuses the whole list; the valid 1 before it is not stored either.
    EXPECT_EQ(StoreText(Row(kRyPropertyTypeItemsOfUInts, GetNumbers, SetNumbers), "1,x"),
              "453,0,0");
    // The count was last reset in SetUp, so this covers all three stores above.
    EXPECT_EQ(s_setter_calls, 0);
}

TEST_F(PropertyValues, OptionalFormsGiveAndTakeEmpty)
{
    RyPropertyInfo row = Row(kRyPropertyTypeOptionalBool, GetOptional<bool>, Set<bool>);
    s_has_value = false;
    EXPECT_EQ(Fetched(row), "");
    EXPECT_FALSE(m_failed);

    // An empty held value gives the setter nothing at all.
    RyExecContext context;
    RyExecValue empty = RyExecValueEmpty();
    // Retained because the release after the store gives up one reference, and the shared empty
    // string must keep its own.
    empty.value = RyValueRetain(RyValueOf(kRyEmptyString));
    empty.type = kRyExecValueTypeValueRef;
    context.StoreProperty(row, RyPropertyTarget{}, empty);
    RyExecValueRelease(empty);
    // Both checks are needed: the setter was called once, and what it received was null and not a
    // false.
    EXPECT_TRUE(s_stored_null);
    EXPECT_EQ(s_setter_calls, 1);
}

TEST_F(PropertyValues, MixedFormsReadMixed)
{
    s_value<bool> = true;
    RyPropertyInfo mixed_bool = Row(kRyPropertyTypeMixedBool, GetMixed<bool>, Set<bool>);
    EXPECT_EQ(Fetched(mixed_bool), "true");
    s_mixed = true;
    EXPECT_EQ(Fetched(mixed_bool), "mixed");
    RyPropertyInfo optional = Row(kRyPropertyTypeMixedOptionalBool, GetMixedOptionalBool, nullptr);
    // The value is present and true here, yet the flag wins over it.
    EXPECT_EQ(Fetched(optional), "mixed");
    // The flag has to be off before an absent value can show, since a mixed one reads "mixed"
    // first.
    s_mixed = false;
    s_has_value = false;
    EXPECT_EQ(Fetched(optional), "");
    // A mixed form stores as its plain form.
    EXPECT_EQ(StoreText(mixed_bool, "false"), "");
    // The variable held true from the start of the test, so false can only have come from this
    // store.
    EXPECT_FALSE(s_value<bool>);
}

TEST_F(PropertyValues, NumberListsAndProperLists)
{
    RyPropertyInfo lines = Row(kRyPropertyTypeLinesOfUInts, GetNumbers, SetNumbers);
    EXPECT_EQ(Fetched(lines), "0\n10\n20");
    // A trailing line feed gives no further number.
    EXPECT_EQ(StoreText(lines, "1\n\n3\n"), "");
    // The blank line in the middle counts as 0, while the line feed at the end adds nothing.
    EXPECT_EQ(s_numbers, "1;0;3;");
    EXPECT_EQ(Fetched(Row(kRyPropertyTypeItemsOfUInts, GetNumbers, nullptr)), "0,10,20");
    EXPECT_EQ(Fetched(Row(kRyPropertyTypeProperLinesOfStrings, GetWords, nullptr)), "one\ntwo");
    EXPECT_EQ(Fetched(Row(kRyPropertyTypeProperItemsOfStrings, GetWords, nullptr)), "one,two");
}

TEST_F(PropertyValues, ExecValuesPassThrough)
{
    RyPropertyInfo row = Row(kRyPropertyTypeExecValue, GetExec, SetExec);
    EXPECT_EQ(Fetched(row), "42");
    RyExecContext context;
    RyExecValue value = RyExecValueEmpty();
    value.int_value = -5;
    value.type = kRyExecValueTypeInt;
    context.StoreProperty(row, RyPropertyTarget{}, value);
    // The number arrives unconverted, still in int_value, and holds no reference to release.
    EXPECT_EQ(s_value<double>, -5);
}

TEST_F(PropertyValues, FetchOnlyAndUnassignedFormsCallNoSetter)
{
    // The three named forms have a setter in their row just like the two unassigned numbers, so it
    // is the form itself that refuses the store and not a null setter.
    const RyPropertyValueType forms[] = {
        kRyPropertyTypeMixedUInt, kRyPropertyTypeProperLinesOfStrings,
        kRyPropertyTypeMixedLinesOfUInts, RyPropertyValueType(6), RyPropertyValueType(45)};
    for (RyPropertyValueType form : forms)
    {
        SCOPED_TRACE(int(form));
        // The empty text means only that no error was recorded; the failure shows in m_failed.
        EXPECT_EQ(StoreText(Row(form, Get<uint32_t>, Set<uint32_t>), "1"), "");
        EXPECT_TRUE(m_failed);
    }
    // Checked once after the loop, since the count adds up over all the forms.
    EXPECT_EQ(s_setter_calls, 0);
}
