/*
 * Checks how RyExecInterface turns script values into stored interface settings: backdrops, named
 * colours, stack file versions and tab stops. The first three are also formatted again, so a row
 * shows what a script reads back after setting a value. Parsed backdrops and colours are given
 * back through their Free calls, and tab stops arrive as an array that the caller deletes. The
 * error log outlives a context, which is why the loops clear it before each row.
 */
#include <string>
#include <vector>

#include "exec/interface/interface.h"
#include "exec/tests/runtime_values.h"

namespace
{

using I = RyExecInterface;

class InterfaceValues : public ExecTest
{
};

// What a backdrop set to the value reads back as, or the errors recorded.
std::string Backdrop(RyValueRef value)
{
    RyExecContext context;
    RyInterfaceBackdrop backdrop;
    I::BackdropParse(context, value, backdrop);
    // Errors are turned into text before anything is formatted, so a refused value shows its
    // record and not a half-parsed backdrop.
    if (context.HasError()) return "<" + ExecErrorText() + ">";
    RyOwned<RyString> text;
    I::BackdropFormat(context, backdrop, text.out());
    I::BackdropFree(backdrop);
    return Utf8(text);
}

TEST_F(InterfaceValues, Backdrops)
{
    struct Row
    {
        const char *name;
        RyOwned<RyValue> value;
        std::string text;
    };
    // take gives up the new object's reference and the owned value picks it up, so the row ends as
    // its one holder.
    auto text = [](const char *t) { return RyOwned<RyValue>(RyValueOf(TestString(t).take())); };
    auto number = [](int32_t n) { return RyOwned<RyValue>(RyValueOf(Integer(n).take())); };
    // Built-in patterns are stored 136 higher than their number: 5 becomes 141 and 164 becomes
    // 300. An image id is stored unchanged, so 165 falls in that span and reads back as 165 - 136
    // = 29, while 301 lies past it and survives.
    Row rows[] = {
        {"zero", number(0), "none"},
        {"none in capitals", text("NONE"), "none"},
        {"empty", text(""), "none"},
        {"built-in pattern", number(5), "5"},
        {"last built-in pattern", number(164), "164"},
        // Image ids up to 300 are where the built-in patterns are stored, and read back so.
        {"image id among the stored patterns", number(165), "29"},
        {"first image id past them", number(301), "301"},
        {"large image id", number(2000), "2000"},
        {"colour name", text("red"), "red"},
        {"colour numbers", text("255,0,0"), "255,0,0"},
        {"not a colour", text("no such colour"), "<415,0,0>"},
    };
    for (Row &row : rows)
    {
        RyExecErrors->Clear();
        EXPECT_EQ(Backdrop(row.value), row.text) << row.name;
    }
}

TEST_F(InterfaceValues, BuiltInPatternsAreStoredAfterTheOffset)
{
    RyExecContext context;
    RyInterfaceBackdrop backdrop;
    I::BackdropParse(context, RyValueOf(Integer(5).get()), backdrop);
    EXPECT_EQ(backdrop.kind, kRyInterfaceBackdropPattern);
    EXPECT_EQ(backdrop.pattern, 141u);
}

TEST_F(InterfaceValues, NamedColors)
{
    RyExecContext context;
    RyInterfaceNamedColor red, upper, numbers, empty;
    I::NamedColorParse(context, TestString("red"), red);
    I::NamedColorParse(context, TestString("Red"), upper);
    I::NamedColorParse(context, TestString("255,0,0"), numbers);
    I::NamedColorParse(context, TestString(""), empty);
    ASSERT_TRUE(context.Succeeded());
    // Names are equal whatever their case. A colour given by numbers has no name and does not
    // equal a named one.
    EXPECT_TRUE(I::NamedColorEqual(red, upper));
    EXPECT_FALSE(I::NamedColorEqual(red, numbers));
    EXPECT_EQ(numbers.name, nullptr);
    // Components have sixteen bits, and the full eight-bit value 255 widens to the full 0xFFFF.
    EXPECT_EQ(numbers.color.red, 0xFFFF);
    RyOwned<RyString> text;
    I::NamedColorFormat(context, empty, text.out());
    EXPECT_EQ(Utf8(text), "");
    I::NamedColorFormat(context, upper, text.out());
    EXPECT_EQ(Utf8(text), "Red");

    RyColor slot = {1, 2, 3};
    RyStringRef name = nullptr;
    I::NamedColorStore(slot, name, red);
    EXPECT_EQ(Utf8(name), "red");
    // Storing a colour without a name has to drop the "red" stored before. name is null from here
    // on, so the slot leaves nothing to release at the end.
    I::NamedColorStore(slot, name, numbers);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(slot.red, 0xFFFF);
    for (RyInterfaceNamedColor *value : {&red, &upper, &numbers, &empty})
        I::NamedColorFree(*value);
}

TEST_F(InterfaceValues, StackFileVersions)
{
    struct Row
    {
        const char *text;
        // The type is signed so that -1 can mark a text that must be refused with error 632.
        int64_t version;
        const char *reads;
    };
    // A version is 1000 times the first number, plus 100 times the second, plus 10 times the
    // third. So 8.0.10 gives 8000 + 100 = 8100 and reads back as 8.1, and 8.-1 gives 8000 - 100 =
    // 7900. A fourth number is ignored. 4294967304 is 2^32 + 8, which would pass for 8 if it
    // wrapped to 32 bits.
    const Row rows[] = {
        {"8.1", 8100, "8.1"},
        {"8.1.0", 8100, "8.1"},
        {"8.0.9", 8090, "8.0.9"},
        {"8.0.10", 8100, "8.1"},
        {"2.4", 2400, "2.4"},
        {"7.0.5", 7050, "7.0.5"},
        {" 5.5", 5500, "5.5"},
        {"8.2", -1, ""},
        {"2.3.9", -1, ""},
        {"8", -1, ""},
        {"", -1, ""},
        {"x.1", -1, ""},
        {"4294967304.1", -1, ""},
        {"8.-1", 7900, "7.9"},
        {"5.5.5.5", 5550, "5.5.5"},
        {"2147483648.0", -1, ""},
    };
    for (const Row &row : rows)
    {
        RyExecErrors->Clear();
        RyExecContext context;
        uint32_t version = 0;
        I::StackFileVersionParse(context, TestString(row.text), version);
        if (row.version < 0)
        {
            EXPECT_EQ(ExecErrorText(), "632,0,0") << row.text;
            continue;
        }
        ASSERT_TRUE(context.Succeeded()) << row.text;
        EXPECT_EQ(version, uint32_t(row.version)) << row.text;
        RyOwned<RyString> text;
        I::StackFileVersionFormat(context, version, text.out());
        EXPECT_EQ(Utf8(text), row.reads) << row.text;
    }
}

TEST_F(InterfaceValues, TabStops)
{
    struct Row
    {
        const char *name;
        bool relative;
        std::vector<uint32_t> values;
        std::vector<uint16_t> stops;
        bool fails;
    };
    // Relative values are widths that add up, so 20, 40 gives stops at 20 and 60. In an absolute
    // list, a value below the one before it is also taken as a width: 20, 10 gives 20 and 30.
    // Stops have sixteen bits, so a sum of 80000 must be refused and not wrapped.
    const Row rows[] = {
        {"absolute", false, {20, 40, 60}, {20, 40, 60}, false},
        {"a smaller value is a width", false, {20, 10}, {20, 30}, false},
        {"relative", true, {20, 40}, {20, 60}, false},
        {"a stop too large", false, {70000}, {}, true},
        {"relative stops past the limit", true, {40000, 40000}, {}, true},
        {"none", false, {}, {}, false},
    };
    for (const Row &row : rows)
    {
        RyExecErrors->Clear();
        RyExecContext context;
        uint16_t *stops = nullptr;
        uint32_t count = 0;
        I::TabStopsFromList(context, row.relative, row.values.data(), uint32_t(row.values.size()),
                            stops, count);
        if (row.fails)
        {
            EXPECT_EQ(stops, nullptr) << row.name;
            EXPECT_EQ(ExecErrorText(), "453,0,0") << row.name;
            continue;
        }
        // An empty list succeeds with a count of zero and an array that is not null, which leaves
        // null to mean failure.
        ASSERT_NE(stops, nullptr) << row.name;
        EXPECT_EQ(std::vector<uint16_t>(stops, stops + count), row.stops) << row.name;
        delete[] stops;
    }
}

// An element's position is not its value: position 3 holds 5, and the first paint compression
// holds 7. Code that uses the index as the value would go wrong here.
TEST_F(InterfaceValues, Enumerations)
{
    EXPECT_STREQ(kRyInterfaceLookAndFeelEnum.elements[3].tag, "Windows 95");
    EXPECT_EQ(kRyInterfaceLookAndFeelEnum.elements[3].value, 5u);
    EXPECT_EQ(kRyInterfacePaintCompressionEnum.count, 4u);
    EXPECT_EQ(kRyInterfacePaintCompressionEnum.elements[0].value, 7u);
}

} // namespace
