/*
 * Holds the script language's named constants, finds one by its word and turns it into a value. An
 * entry's kind decides whether its number, its text or neither is read. The table's order is
 * checked while compiling, and the first lookup enters the table in a word index that later
 * lookups share. RyBuiltinConstantCopyValue then makes or retains a value for the entry found and
 * hands it out interned.
 */
#include "script/builtin_constants.h"

#include <cmath>
#include <numbers>

#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/keyword_index.h"
#include "script/keyword_tables.h"

namespace
{

// The number is held as a double but narrowed to int32_t when the value is made, so it must be
// whole and within that range.
constexpr RyBuiltinConstant Integer(const char *name, double value)
{
    return {name, kRyBuiltinConstantInteger, value, nullptr};
}

// Only the pointer is kept, so the text needs static storage, as a literal has, and it cannot
// contain a zero byte, where Length stops.
constexpr RyBuiltinConstant String(const char *name, const char *text)
{
    return {name, kRyBuiltinConstantString, 0, text};
}

constexpr RyBuiltinConstant Other(const char *name, RyBuiltinConstantKind kind)
{
    return {name, kind, 0, nullptr};
}

// Constexpr because IsSortedForLookup calls it while compiling.
constexpr uint32_t Length(const char *text)
{
    uint32_t length = 0;
    while (text[length] != 0)
        length++;
    return length;
}

} // namespace

// Sorted by name for the lookup. "cr" and "return" are LF, the script language's line end; the
// cursor names are plain integers.
constexpr RyBuiltinConstant kRyBuiltinConstants[kRyBuiltinConstantCount] = {
    Integer("arrow", 29),
    String("backslash", "\\"),
    Integer("busy", 6),
    Integer("clock", 14),
    String("colon", ":"),
    String("comma", ","),
    String("cr", "\n"),
    String("crlf", "\r\n"),
    Integer("cross", 7),
    String("done", "done"),
    String("down", "down"),
    Integer("eight", 8),
    Other("empty", kRyBuiltinConstantEmpty),
    String("end", "\x04"),
    String("endoffile", "\x04"),
    String("eof", "\x04"),
    Other("false", kRyBuiltinConstantFalse),
    Integer("five", 5),
    String("formfeed", "\x0C"),
    Integer("four", 4),
    Integer("hand", 28),
    Integer("help", 15),
    Integer("ibeam", 9),
    Other("infinity", kRyBuiltinConstantInfinity),
    String("left", "left"),
    String("lf", "\n"),
    String("linefeed", "\n"),
    Integer("nine", 9),
    Integer("none", 0),
    Other("null", kRyBuiltinConstantNul),
    Integer("one", 1),
    {"pi", kRyBuiltinConstantReal, std::numbers::pi, nullptr},
    Integer("plus", 13),
    String("quote", "\""),
    String("return", "\n"),
    String("right", "right"),
    Integer("scrollbarfactor", 65535),
    Integer("seven", 7),
    Integer("six", 6),
    String("slash", "/"),
    String("space", " "),
    String("tab", "\t"),
    Integer("ten", 10),
    Integer("three", 3),
    Other("true", kRyBuiltinConstantTrue),
    Integer("two", 2),
    String("up", "up"),
    Integer("watch", 14),
    Integer("zero", 0),
};

namespace
{

constexpr bool IsSortedForLookup()
{
    for (uint32_t i = 1; i < kRyBuiltinConstantCount; i++)
    {
        const char *name = kRyBuiltinConstants[i].name;
        // Equal neighbours are refused too, so a duplicate name stops the build just as a
        // misplaced one does.
        if (RyKeywordCompare(kRyBuiltinConstants[i - 1].name, name, Length(name)) >= 0)
            return false;
    }
    return true;
}

static_assert(IsSortedForLookup(), "the lookup's binary search needs the constants sorted");

} // namespace

const RyBuiltinConstant *RyBuiltinConstantLookup(const char *word, uint32_t length)
{
    struct ConstantIndex
    {
        ConstantIndex() : table(index.Add(kRyBuiltinConstants, kRyBuiltinConstantCount)) {}
        // Must be declared before the table member: members are initialised in declaration order,
        // and the table's initialiser calls Add on the index.
        RyWordIndex<128> index;
        RyWordIndex<128>::Table table;
    };
    // Built once, on the first call, even if several threads arrive together.
    static const ConstantIndex constants;
    return constants.index.Find(constants.table, kRyBuiltinConstants, kRyBuiltinConstantCount, word,
                                length);
}

bool RyBuiltinConstantCopyValue(const RyBuiltinConstant &constant, RyValueRef &r_value)
{
    RyOwned<RyValue> value;
    bool made = true;
    switch (constant.kind)
    {
    case kRyBuiltinConstantReal:
    case kRyBuiltinConstantInfinity:
    {
        // The entry for infinity holds 0 as its number, so the value has to come from the kind.
        double number = constant.kind == kRyBuiltinConstantReal ? constant.number : INFINITY;
        RyNumberRef real = nullptr;
        made = RyNumberCreateWithReal(number, real);
        value.reset(RyValueOf(real));
        break;
    }
    case kRyBuiltinConstantInteger:
    {
        RyNumberRef integer = nullptr;
        made = RyNumberCreateWithInteger(int32_t(constant.number), integer);
        value.reset(RyValueOf(integer));
        break;
    }
    case kRyBuiltinConstantString:
    case kRyBuiltinConstantNul:
    {
        RyNameRef name = nullptr;
        if (constant.kind == kRyBuiltinConstantString)
            made = RyNameCreateWithNativeChars(constant.text, Length(constant.text), name);
        else
            made = RyNameCreateWithNativeChars("", 1, name);
        value.reset(RyValueOf(name));
        break;
    }
    case kRyBuiltinConstantEmpty:
        // This value and the two booleans are shared, so each is retained to give the owner a
        // reference it may release, as with the newly made values.
        value.reset(RyValueRetain(RyValueOf(kRyEmptyString)));
        break;
    case kRyBuiltinConstantTrue:
        value.reset(RyValueRetain(kRyTrue));
        break;
    case kRyBuiltinConstantFalse:
        value.reset(RyValueRetain(kRyFalse));
        break;
    }
    // A failed creation is caught before interning. After a successful interning the reference has
    // been given up, so forget() keeps the owner from releasing it a second time; on failure the
    // owner still releases what it holds.
    if (!made || !RyValueInterAndRelease(value, r_value)) return false;
    value.forget();
    return true;
}
