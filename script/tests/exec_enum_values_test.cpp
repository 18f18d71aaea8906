// Enumeration and set values between their tags and their stored values: names of any case,
// elements that may only be read, shared values and comma-cut set text.
#include <gtest/gtest.h>

#include "script/enum_tables.h"
#include "script/exec_context.h"
#include "script/tests/exec_test_support.h"

namespace
{

// Builds a string slot that owns its string: take() moves the reference out of the owner, so it is
// not dropped on return. The caller must release the slot.
RyExecValue StringValue(const char *text)
{
    RyExecValue value = RyExecValueEmpty();
    RyOwned<RyString> string = TestString(text);
    value.value = RyValueOf(string.take());
    value.type = kRyExecValueTypeStringRef;
    return value;
}

// Looks at the type first, because the value member is meaningful as a string only under the
// string type. Any other slot gives a marker text, so the comparison fails with something
// readable. The slot keeps its reference.
std::string TextOf(const RyExecValue &value)
{
    if (value.type != kRyExecValueTypeStringRef) return "<not a string>";
    return Utf8(RyValueAs<RyString>(value.value));
}

class ExecEnumValues : public ExecTest
{
};

} // namespace

TEST_F(ExecEnumValues, EnumNamesParse)
{
    struct Row
    {
        const char *what;
        const RyEnumTable &table;
        const char *text;
        bool parses;
        uint32_t value;
    };
    // Enumeration names match in any letter case, so "JuStIfY" gives 1536. Being listed is not
    // enough: "drawer" is in its table but marked read-only, so parsing refuses it like an unknown
    // name.
    const Row rows[] = {
        {"a name as listed", kRyTextAlignEnum, "center", true, 512},
        {"a name in another case", kRyTextAlignEnum, "JuStIfY", true, 1536},
        {"the empty tag", kRyButtonMenuModeEnum, "", true, 0},
        {"a name no element has", kRyTextAlignEnum, "middle", false, 0},
        {"an element that may only be read", kRyStackStyleEnum, "drawer", false, 0},
        {"an encoding, read only", kRyEncodingEnum, "unicode", false, 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        // The error list is shared by all contexts. Left uncleared, the 855 of one refused row
        // would satisfy the check in the next.
        RyExecErrors->Clear();
        RyExecContext context;
        RyExecValue value = StringValue(row.text);
        // A number no row expects, so a parse that reports success without storing a result is
        // noticed.
        uint32_t parsed = 77;
        EXPECT_EQ(context.ParseEnumValue(row.table, value, parsed), row.parses);
        // Parsing leaves the reference with the caller, whether it succeeds or not.
        RyExecValueRelease(value);
        if (row.parses)
        {
            EXPECT_EQ(parsed, row.value);
            EXPECT_FALSE(context.HasError());
        }
        else
        {
            EXPECT_TRUE(context.HasError());
            // Searches for the number instead of comparing the whole text, since a recorded entry
            // holds more than its number.
            EXPECT_NE(ExecErrorText().find("855"), std::string::npos) << ExecErrorText();
        }
    }
}

TEST_F(ExecEnumValues, ValuesFormatAsTheirFirstTag)
{
    struct Row
    {
        const char *what;
        const RyEnumTable &table;
        uint32_t value;
        const char *text;
    };
    // The first element with the value wins, so the order in the tables matters: 4 stands for
    // palette, shadow and roundrect and is written as "palette". Read-only elements are left out
    // of parsing but not of formatting.
    const Row rows[] = {
        {"a shared value", kRyStackStyleEnum, 4, "palette"},
        {"an element that may only be read", kRyStackStyleEnum, 13, "drawer"},
        {"zero before the empty tag", kRyTextAlignEnum, 0, "left"},
        {"the empty tag", kRyButtonMenuModeEnum, 0, ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        RyExecContext context;
        RyExecValue value = RyExecValueEmpty();
        context.FormatEnumValue(row.table, row.value, value);
        EXPECT_EQ(TextOf(value), row.text);
        RyExecValueRelease(value);
    }
    RyExecContext context;
    RyExecValue value = RyExecValueEmpty();
    context.FormatEnumValue(kRyTextAlignEnum, 3, value);
    // A value that no element has gives no text at all, so the slot is of type none and there is
    // nothing to release.
    EXPECT_EQ(value.type, kRyExecValueTypeNone);
}

TEST_F(ExecEnumValues, SetsParseAndFormat)
{
    struct Row
    {
        const char *what;
        const char *text;
        uint32_t bits;
    };
    // An element's value is the position of its bit: shift is 0 and alt is 2, so both together are
    // 1 + 4 = 0x5. Unlike enumeration names, the pieces must match exactly, including case and
    // blanks, and a piece that does not match is passed over without an error.
    const Row rows[] = {
        {"two names", "shift,alt", 0x5},
        {"a blank after the comma matches nothing", "shift, alt", 0x1},
        {"another case matches nothing", "Shift,command", 0x10},
        {"unknown pieces are ignored", "x,,option", 0x20},
        {"the empty text", "", 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        RyExecContext context;
        RyExecValue value = StringValue(row.text);
        // No row expects 99, so the empty text has to store its 0 to pass.
        uint32_t bits = 99;
        EXPECT_TRUE(context.ParseSetValue(kRyAcceleratorModifiersSet, value, bits));
        RyExecValueRelease(value);
        EXPECT_EQ(bits, row.bits);
    }
    RyExecContext context;
    RyExecValue value = RyExecValueEmpty();
    // 0x17 is 1 + 2 + 4 + 16, the bits of shift, control, alt and command. The text follows the
    // order of the table, where command stands before alt, and not the order of the bits.
    context.FormatSetValue(kRyAcceleratorModifiersSet, 0x17, value);
    EXPECT_EQ(TextOf(value), "shift,control,command,alt");
    RyExecValueRelease(value);
    // A set without elements still gives a string, the empty one, unlike an unknown enumeration
    // value, so this slot too has to be released.
    context.FormatSetValue(kRyAcceleratorModifiersSet, 0, value);
    EXPECT_EQ(TextOf(value), "");
    RyExecValueRelease(value);
}
