// Built-in properties of objects through the object table: which row a read or a write
// reaches, what the accessors answer, the errors for missing rows, and the typed forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "objects/engine/predefined_names.h"
#include "objects/object/object.h"
#include "objects/properties/property_table.h"
#include "script/diagnostic_list.h"
#include "script/result_variable.h"
#include "script/value_helpers.h"
#include "script/variable.h"
#include "testing/test_text.h"

namespace
{

// The overridden type name is what the name rows print before the id or the quoted name, as in
// "button id 1004". The plain RyObject card prints as "control" in the same long forms, so
// changing this text changes the expected strings in ReadsThroughTheObjectTable.
struct Button : RyObject
{
    uint32_t GetType() const override { return 50; }
    const char *GetTypeName() const override { return "button"; }
};

// Stands between card and button in the owner chain. It adds the "of group id 1003" step to the
// long forms and gives the effective visibility test an owner to hide.
struct Group : RyObject
{
    uint32_t GetType() const override { return 48; }
    const char *GetTypeName() const override { return "group"; }
};

// A control class that answers its own id row before the object table's.
struct Shadowing : Button
{
    // The getter writes through an untyped pointer, so the cast has to match the row's declared
    // type, kRyPropertyTypeUInt32. The fixed 7 differs from the ids the tests set, so the value
    // read tells which row answered.
    static void GetOwnId(RyExecContext &, const RyPropertyTarget &, void *r_value)
    {
        *static_cast<uint32_t *>(r_value) = 7;
    }
    // The row reuses 221, the id property of the object table, and offers a getter without a
    // setter.
    static constexpr RyPropertyInfo kRows[] = {
        {221, false, kRyPropertyTypeUInt32, nullptr, GetOwnId, nullptr, false, false,
         kRyPropertyModeObject},
    };
    // Computed at compile time from these rows together with the object table, whose index_count
    // gives its size. A lookup of 221 must land on the row above while 222 still reaches the
    // object table's row.
    static constexpr auto kIndex =
        RyPropertyIndexMake<kRyObjectPropertyTable.index_count>(kRows, kRyObjectPropertyTable);
    static constexpr RyPropertyTable kTable = RyPropertyTableMake(kRows, kIndex);
    // Callers get a bare pointer, which stays valid because kTable has static storage and outlives
    // each object of the class.
    const RyPropertyTable *GetPropertyTable() const override { return &kTable; }
};

// The caller owns the returned reference and has to release it, as SetUp does by handing it to
// RyOwned. EXPECT is used because gtest's ASSERT forms need a function returning void; a failed
// creation is recorded and the test goes on.
RyNameRef MakeName(const char *text)
{
    RyNameRef name = nullptr;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name));
    return name;
}

// The execution-error list's text, its lines joined.
std::string Errors()
{
    RyStringRef text = nullptr;
    // The placeholder cannot be confused with an entry such as "348,0,0", so a mismatch shows at
    // once that no text could be copied.
    if (!RyExecErrors->CopyText(text)) return "(none)";
    std::string utf8 = Utf8(text);
    RyValueRelease(text);
    return utf8;
}

// Returns a reference the caller must release; Write and the typed write test wrap it in RyOwned
// for that.
RyStringRef MakeString(const char *text)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithCString(text, string));
    return string;
}

// Four objects form the chain button, group, card, root, with the context used for the requests.
// Members are destroyed in reverse order of declaration, so each object goes before the owner
// SetUp gave it.
class ObjectPropertyTest : public testing::Test
{
  protected:
    RyObject root;
    RyObject card;
    Group group;
    Button button;
    RyExecContext context;

    void SetUp() override
    {
        // Has to come before the names made below and is paired with the finalize call in
        // TearDown. If it fails, gtest skips the test body but still runs TearDown.
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        card.SetOwner(&root);
        group.SetOwner(&card);
        button.SetOwner(&group);
        card.SetId(1002);
        group.SetId(1003);
        button.SetId(1004);
        RyOwned<RyName> name(MakeName("OK"));
        button.SetName(name);
        // The error list lives outside the fixture, so entries left by another test would break
        // the checks that it is empty or holds exactly one text.
        RyExecErrors->Clear();
    }
    void TearDown() override
    {
        RyExecErrors->Clear();
        RyPredefinedNamesFinalize();
    }

    // The property's text as a script would read it, or "(failed)".
    std::string Read(RyObject &object, uint32_t property, bool effective = false)
    {
        // A failed request leaves the context at error. Without this reset the HasError check
        // below could report a failure from an earlier read.
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue value = RyExecValueEmpty();
        if (!object.GetProperty(context, 0, property, nullptr, effective, value))
        {
            // The value is released on the failing path too, so whatever the property left in it
            // is not leaked.
            RyExecValueRelease(value);
            return "(failed)";
        }
        RyExecValue text = RyExecValueEmpty();
        context.ConvertExecValue(value.type, value, kRyExecValueTypeStringRef, text);
        // A property that was read but has no text form answers "(no text)", which keeps a failed
        // conversion apart from a failed read.
        if (context.HasError()) return "(no text)";
        std::string utf8 = Utf8(RyValueAs<RyString>(text.value));
        RyExecValueRelease(text);
        return utf8;
    }
    // Sends the text as a string value, whatever type the property has, so the conversion to the
    // row's own type is part of what is tested. The result is that of SetProperty; the status
    // stays in the context for the caller to check.
    bool Write(RyObject &object, uint32_t property, const char *text, bool effective = false)
    {
        context.SetStatus(kRyExecStatusNormal);
        RyOwned<RyString> string(MakeString(text));
        RyExecValue value = RyExecValueEmpty();
        // The value borrows the reference that the RyOwned above holds, so it is not released
        // separately here.
        value.value = RyValueOf(string.get());
        value.type = kRyExecValueTypeStringRef;
        return object.SetProperty(context, 0, property, nullptr, effective, value);
    }
    // The row a request reaches, with its getter called directly: the forms the bridge does
    // not carry yet (flags, rectangles) are read this way.
    template <typename T> T ReadRow(RyObject &object, uint32_t property, bool effective = false)
    {
        const RyPropertyInfo *row = nullptr;
        // The effective flag takes part in the lookup itself: the same number can lead to a
        // different row when it is set.
        EXPECT_TRUE(RyPropertyTableLookupForObject(object.GetPropertyTable(), nullptr, property,
                                                   nullptr, effective, row));
        // Zeroed first, so that a missing getter gives a defined result next to the recorded
        // failure.
        T value{};
        if (row == nullptr || row->getter == nullptr)
        {
            ADD_FAILURE() << "no getter for " << property;
            return value;
        }
        // The getter writes through an untyped pointer, so T must be exactly the type the row
        // stores. A wider or narrower T would be partly filled or overrun.
        row->getter(context, {&object, 0, nullptr}, &value);
        return value;
    }
    // Calls the setter directly, with no conversion, so the deduced T must be the row's own type.
    // The ASSERT lines leave only this helper; the calling test continues after them.
    template <typename T> void WriteRow(RyObject &object, uint32_t property, T value)
    {
        const RyPropertyInfo *row = nullptr;
        ASSERT_TRUE(RyPropertyTableLookupForObject(object.GetPropertyTable(), nullptr, property,
                                                   nullptr, false, row));
        ASSERT_NE(row->setter, nullptr);
        row->setter(context, {&object, 0, nullptr}, &value);
    }
};

TEST_F(ObjectPropertyTest, ReadsThroughTheObjectTable)
{
    // Four different values make swapped fields visible: right is 10 + 30 = 40 and bottom is 20 +
    // 41 = 61.
    RyRectangle rect = {10, 20, 30, 41};
    button.SetRect(rect);
    struct Row
    {
        const char *label;
        uint32_t property;
        bool effective;
        const char *text;
    };
    // Rows that appear twice, such as 300, 299 and 740, show the rule for unset attributes: the
    // plain read is empty, the effective one gives the fallback. The fallback height fits size * 4
    // / 3 with the fraction dropped, so 14 gives 18.
    const Row rows[] = {
        {"id", 221, false, "1004"},
        {"short id", 222, false, "1004"},
        {"the effective id reaches the one plain row", 221, true, "1004"},
        {"abbreviated id", 223, false, "button id 1004"},
        {"long id", 224, false,
         "button id 1004 of group id 1003 of control id 1002 of the templateControl"},
        {"name", 217, false, "button \"OK\""},
        {"short name", 218, false, "OK"},
        {"long name", 220, false,
         "button \"OK\" of group id 1003 of control id 1002 of the templateControl"},
        {"alternate id", 225, false, "0"},
        {"border width", 275, false, "2"},
        {"shadow offset", 267, false, "4"},
        {"blend level", 520, false, "0"},
        {"a text size nobody sets reads empty", 300, false, ""},
        {"the effective text size falls back to 14", 300, true, "14"},
        {"the effective text font falls back to Helvetica", 298, true, "Helvetica"},
        {"width", 274, false, "30"},
        {"height", 257, false, "41"},
        {"left", 258, false, "10"},
        {"right", 265, false, "40"},
        {"top", 269, false, "20"},
        {"bottom", 228, false, "61"},
        {"the current custom property set", 363, false, ""},
        {"ink", 292, false, "srcCopy"},
        {"line size is the border width", 286, false, "2"},
        {"theme", 740, false, ""},
        {"the effective theme", 740, true, "native"},
        {"theme class", 741, false, ""},
        {"a text height nobody sets reads empty", 299, false, ""},
        {"the effective text height", 299, true, "18"},
        {"encoding", 611, false, "native"},
        {"script", 319, false, ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(Read(button, row.property, row.effective), row.text);
        // An empty text is a successful read, and this check tells it from a failure that recorded
        // an error.
        EXPECT_TRUE(RyExecErrors->IsEmpty());
    }
}

TEST_F(ObjectPropertyTest, MissingRowsAreRecorded)
{
    struct Row
    {
        const char *label;
        bool write;
        uint32_t property;
        const char *errors;
    };
    // Two codes are told apart: 348 when a read finds no row, 361 when a row exists but takes no
    // writes.
    const Row rows[] = {
        {"no table has the property", false, 1, "348,0,0"},
        {"an id far beyond every table", false, 0xFFFFFFF0u, "348,0,0"},
        {"writing a read-only property", true, 226, "361,0,0"},
        {"writing a name form that only reads", true, 224, "361,0,0"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        // The list joins its entries into one text, so one left from the row before would spoil
        // the exact comparison.
        RyExecErrors->Clear();
        if (row.write)
            EXPECT_FALSE(Write(button, row.property, "5"));
        else
            EXPECT_EQ(Read(button, row.property), "(failed)");
        // Read and Write both set the status to normal before their request, so an error seen here
        // belongs to this row.
        EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
        EXPECT_EQ(Errors(), row.errors);
    }
}

TEST_F(ObjectPropertyTest, AClassRowShadowsTheObjectRow)
{
    Shadowing shadowing;
    // An id other than 7, so that 221 and 222 give different answers and show which table each
    // came from.
    shadowing.SetId(1010);
    EXPECT_EQ(Read(shadowing, 221), "7");
    // What only the object table has is still found.
    EXPECT_EQ(Read(shadowing, 222), "1010");
}

TEST_F(ObjectPropertyTest, WritesStoreOnlyWhatConverts)
{
    EXPECT_TRUE(Write(button, 225, "77"));
    EXPECT_EQ(button.GetAltId(), 77);
    // The text has to convert to a number before anything is stored; "seven" does not, so the 77
    // written before stays.
    EXPECT_FALSE(Write(button, 225, "seven"));
    EXPECT_EQ(button.GetAltId(), 77);
}

TEST_F(ObjectPropertyTest, AppearanceWrites)
{
    struct Row
    {
        const char *label;
        uint32_t property;
        bool effective;
        const char *value;
        uint32_t read_property;
        const char *read;
    };
    // The rows run in order on one button, and later checks use what they leave behind. Blend
    // level is 100 minus opacity, so 150 stores opacity 0 and reads as 100; a width of 300 keeps
    // 300 - 256 = 44. The last row leaves an explicit text height of 20.
    const Row rows[] = {
        {"a blend level beyond 100 stores opacity 0", 520, false, "150", 520, "100"},
        {"the border width keeps its low 8 bits", 275, false, "300", 275, "44"},
        {"pen width is the border width", 151, false, "5", 275, "5"},
        {"shadow offset", 267, false, "-3", 267, "-3"},
        {"ink", 292, false, "blendxor", 292, "blendXor"},
        {"theme", 740, false, "legacy", 740, "legacy"},

        {"theme class", 741, false, "slider", 741, "slider"},
        {"text size", 300, false, "12", 299, "16"},
        {"text height", 299, false, "20", 299, "20"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        EXPECT_TRUE(Write(button, row.property, row.value, row.effective));
        // Only the text size row reads back with the effective flag. No explicit height is set at
        // that point, so the plain height would be empty, while the effective one comes from the
        // size: 12 gives 16.
        EXPECT_EQ(Read(button, row.read_property, row.property == 300), row.read);
    }
    // A new text size drops the explicit height.
    EXPECT_TRUE(Write(button, 300, "24"));
    // The height of 20 from the last row is gone, so the plain read is empty again and the
    // effective height follows the size: 24 gives 32.
    EXPECT_EQ(Read(button, 299), "");
    EXPECT_EQ(Read(button, 299, true), "32");
    EXPECT_TRUE(Write(button, 300, ""));
    EXPECT_EQ(Read(button, 300), "");
    // The effective theme and an unknown ink cannot be written.
    EXPECT_FALSE(Write(button, 740, "native", true));
    EXPECT_FALSE(Write(button, 292, "paint"));
    // 37 is what the "blendxor" row stored; the refused ink must not disturb it.
    EXPECT_EQ(button.GetInk(), 37);
}

TEST_F(ObjectPropertyTest, NameAndScriptWrites)
{
    // A line break in a name is stored as an underscore. The second write differs from the stored
    // name in case only and must still replace its spelling.
    EXPECT_TRUE(Write(button, 217, "two\nlines"));
    EXPECT_EQ(Read(button, 218), "two_lines");
    EXPECT_TRUE(Write(button, 217, "TWO_LINES"));
    EXPECT_EQ(Read(button, 218), "TWO_LINES");

    EXPECT_TRUE(Write(button, 319, "on m\nend m"));
    // A script without a final line break gains one when stored; the one further down already ends
    // with a break and comes back unchanged.
    EXPECT_EQ(Read(button, 319), "on m\nend m\n");
    EXPECT_EQ(button.GetScriptFlags() & kRyScriptFlagParseFailed, 0);
    RyValueRef result = nullptr;
    ASSERT_TRUE(RyTheResult->CopyValue(context, result));
    // A script that parses leaves the result empty, which is how a caller tells it from one that
    // was kept with errors.
    EXPECT_TRUE(RyValueIsEmpty(result));
    RyValueRelease(result);

    // A script that does not parse is kept, and its errors are the result.
    EXPECT_TRUE(Write(button, 319, "on m\nend x\n"));
    EXPECT_EQ(Read(button, 319), "on m\nend x\n");
    EXPECT_NE(button.GetScriptFlags() & kRyScriptFlagParseFailed, 0);
    ASSERT_TRUE(RyTheResult->CopyValue(context, result));
    EXPECT_FALSE(RyValueIsEmpty(result));
    RyValueRelease(result);
    // The parse errors were handed over to the result, so none may remain in their list for the
    // next script.
    EXPECT_TRUE(RyParseErrors->IsEmpty());
    EXPECT_TRUE(Write(button, 319, ""));
    EXPECT_EQ(Read(button, 319), "");
    // An empty script clears the whole flag word, including the mark of the failed parse before
    // it.
    EXPECT_EQ(button.GetScriptFlags(), 0);
    // The result variable is not part of the fixture and TearDown does not clear it, so the test
    // does.
    RyTheResult->Clear();
}

TEST_F(ObjectPropertyTest, FlagRows)
{
    struct Row
    {
        const char *label;
        uint32_t property;
        bool value;
        uint32_t flags_after;
    };
    // Each row gives the complete flag word, so a setter that touches a neighbouring bit fails.
    // Hidden and enabled are stored inverted: writing hidden true clears the visible bit, writing
    // enabled false sets the disabled bit.
    const Row rows[] = {
        {"disabled", 261, true, kRyObjectFlagsDefault | kRyObjectFlagDisabled},
        {"enabled is the opposite", 262, false, kRyObjectFlagsDefault | kRyObjectFlagDisabled},
        {"hidden", 272, true, kRyObjectFlagsDefault & ~kRyObjectFlagVisible},
        {"opaque", 263, false, kRyObjectFlagsDefault & ~0x40u},
        {"traversal", 461, true, kRyObjectFlagsDefault | 0x2000u},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        // Starts each row from the defaults, otherwise the bits of earlier rows would add up.
        button.SetFlags(kRyObjectFlagsDefault);
        WriteRow(button, row.property, row.value);
        EXPECT_EQ(button.GetFlags(), row.flags_after);
        EXPECT_EQ(ReadRow<bool>(button, row.property), row.value);
    }
}

TEST_F(ObjectPropertyTest, EffectiveVisibilityLooksThroughGroups)
{
    group.SetFlag(false, kRyObjectFlagVisible);
    // The plain read looks at the button's own flag, still set; the effective read also takes in
    // the hidden group. Property 272 is the opposite of 273 and must flip with it.
    EXPECT_TRUE(ReadRow<bool>(button, 273));
    EXPECT_FALSE(ReadRow<bool>(button, 273, true));
    EXPECT_TRUE(ReadRow<bool>(button, 272, true));
    RyRectangle rect = {5, 6, 10, 20};
    button.SetRect(rect);
    RyRectangle read = ReadRow<RyRectangle>(button, 264);
    EXPECT_EQ(read.x, 5);
    EXPECT_EQ(read.height, 20);
    RyPoint location = ReadRow<RyPoint>(button, 259);
    // The location is the centre of the rectangle: 5 + 10 / 2 = 10 across and 6 + 20 / 2 = 16
    // down.
    EXPECT_EQ(location.x, 10);
    EXPECT_EQ(location.y, 16);
}

TEST_F(ObjectPropertyTest, TypedReadsConvertOnlyOnSuccess)
{
    uint32_t id = 0;
    EXPECT_TRUE(button.GetUIntProp(context, 0, 221, false, id));
    EXPECT_EQ(id, 1004u);
    // A value no read would give, so it shows that neither a text that is no number nor a missing
    // row writes to the output.
    int32_t number = -5;
    EXPECT_FALSE(button.GetIntProp(context, 0, 217, false, number));
    EXPECT_EQ(number, -5);
    // The typed forms are called directly, without the reset in Read, so the error of the last
    // call has to be cleared by hand.
    context.SetStatus(kRyExecStatusNormal);
    EXPECT_FALSE(button.GetIntProp(context, 0, 1, false, number));
    EXPECT_EQ(number, -5);
    context.SetStatus(kRyExecStatusNormal);
    RyStringRef name = nullptr;
    ASSERT_TRUE(button.GetStringProp(context, 0, 218, false, name));
    EXPECT_EQ(Utf8(name), "OK");
    RyValueRelease(name);
    double width = -1;
    EXPECT_TRUE(button.GetDoubleProp(context, 0, 274, false, width));
    // No rectangle was set in this test, so the width is 0; starting from -1 proves that it was
    // really written.
    EXPECT_EQ(width, 0.0);
}

// Unsigned rows fill the number in directly; every other row goes through its exec value and
// the conversion, and a read that fails leaves the number as it was.
TEST_F(ObjectPropertyTest, UnsignedReadsOfEveryForm)
{
    button.SetBorderWidth(3);
    button.SetOpacity(40);
    struct Case
    {
        const char *name;
        uint32_t property;
        bool read;
        uint32_t value;
    };
    // Rows that fail expect 77, the number the output starts with. The blend level row turns
    // opacity 40 into 100 - 40 = 60.
    const Case rows[] = {
        {"an unsigned 32-bit row", 221, true, 1004},
        {"an unsigned 16-bit row", 275, true, 3},
        {"the blend level from the opacity", 520, true, 60},
        {"a flag is no number", 273, false, 77},
        {"text that is no number", 218, false, 77},
        {"no such row", 1, false, 77},
    };
    for (const Case &row : rows)
    {
        SCOPED_TRACE(row.name);
        context.SetStatus(kRyExecStatusNormal);
        uint32_t value = 77;
        EXPECT_EQ(button.GetUIntProp(context, 0, row.property, false, value), row.read);
        EXPECT_EQ(value, row.value);
    }
    context.SetStatus(kRyExecStatusNormal);
}

TEST_F(ObjectPropertyTest, TypedWritesLeaveTheStatusAtErrorOnFailure)
{
    // Success is judged from the context's status rather than a returned value, so a caller has to
    // check it after each write.
    button.SetUIntProp(context, 0, 225, false, 12);
    EXPECT_TRUE(context.Succeeded());
    EXPECT_EQ(button.GetAltId(), 12);
    RyOwned<RyString> text(MakeString("40"));
    button.SetStringProp(context, 0, 225, false, text);
    EXPECT_EQ(button.GetAltId(), 40);
    // Property 226 is read-only. The writes before it succeeded, so both the error status and the
    // single list entry come from this call.
    button.SetUIntProp(context, 0, 226, false, 3);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    EXPECT_EQ(Errors(), "361,0,0");
}

} // namespace
