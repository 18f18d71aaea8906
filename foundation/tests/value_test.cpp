/*
 * Checks the reference-counted values: their kinds, ownership, equality, hashes and descriptions,
 * the pool of number cells, and the table that keeps one value for each interned content. The
 * helpers make a value, check that this succeeded and return it in an RyOwned; tests that work
 * with raw references release each of them by hand. The pool and the table outlive a single test,
 * so tests of them either bring them to a known state first or compare with a count read just
 * before.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/collections/array_internal.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_internal.h"
#include "foundation/types/typeinfo_internal.h"
#include "foundation/values/custom.h"
#include "foundation/values/error_internal.h"
#include "foundation/values/hash.h"
#include "foundation/values/hash_capacities.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/number_internal.h"
#include "test_support.h"

namespace
{

RyOwned<RyNumber> Integer(int32_t value)
{
    RyOwned<RyNumber> number;
    // The helpers use EXPECT because the ASSERT macros return without a value and so compile only
    // in functions that return void.
    EXPECT_TRUE(RyNumberCreateWithInteger(value, number.out()));
    return number;
}

RyOwned<RyNumber> Real(double value)
{
    RyOwned<RyNumber> number;
    EXPECT_TRUE(RyNumberCreateWithReal(value, number.out()));
    return number;
}

RyOwned<RyName> Name(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(std::strlen(text)), name.out()));
    return name;
}

std::string Describe(RyValueRef value)
{
    RyOwned<RyString> description;
    EXPECT_TRUE(RyValueCopyDescription(value, description.out()));
    std::string text;
    // The cast keeps only the low byte of each unit, which is enough for the ASCII descriptions
    // compared here; 0x20AC would come out as 0xAC.
    for (char16_t unit : TextOf(description))
        text += char(unit);
    return text;
}

RyOwned<RyTypeInfo> CustomType(const RyValueCustomCallbacks &callbacks)
{
    RyOwned<RyTypeInfo> type;
    EXPECT_TRUE(RyCustomTypeInfoCreate(kRyNullTypeInfo, &callbacks, type.out()));
    return type;
}

RyOwned<RyCustomValue> Custom(RyTypeInfoRef type, uint32_t payload)
{
    RyOwned<RyCustomValue> value;
    EXPECT_TRUE(RyValueCreateCustom(type, sizeof payload, value.out()));
    // Creation is told only the payload's size, so the bytes are filled in afterwards through the
    // payload pointer.
    std::memcpy(RyCustomValueGetPayload(value), &payload, sizeof payload);
    return value;
}

// The capacity must be one of the table's entries, since finding it is the only thing that ends
// the search.
uint32_t CapacityStep(uint32_t capacity)
{
    uint32_t step = 0;
    while (kRyHashTableCapacities[step] != capacity)
        step++;
    return step;
}

// The formatted string is given up to the interning call, so only the returned reference is left,
// and the caller must release it.
RyValueRef InternFormatted(const char *format, int i)
{
    RyStringRef text;
    EXPECT_TRUE(RyStringFormat(text, format, i));
    RyValueRef unique = nullptr;
    EXPECT_TRUE(RyValueInterAndRelease(text, unique));
    return unique;
}

} // namespace

TEST(Value, KindsAndTheirTypeInformation)
{
    RyOwned<RyNumber> number = Integer(1);
    RyOwned<RyString> string = MakeNative("s");
    RyOwned<RyName> name = Name("n");
    RyOwned<RyArray> array;
    ASSERT_TRUE(RyArrayCreateMutable(array.out()));
    RyOwned<RyError> error;
    ASSERT_TRUE(RyErrorCreate(kRyGenericErrorTypeInfo, nullptr, error.out()));
    // Type information is a value too: it has a type code of its own, and its type is
    // kRyNullTypeInfo. An error reports the type it was created with.
    struct Row
    {
        RyValueRef value;
        RyValueTypeCode code;
        RyTypeInfoRef type;
    } rows[] = {
        {kRyNull, kRyValueTypeCodeNull, kRyNullTypeInfo},
        {kRyTrue, kRyValueTypeCodeBoolean, kRyBooleanTypeInfo},
        {kRyFalse, kRyValueTypeCodeBoolean, kRyBooleanTypeInfo},
        {number, kRyValueTypeCodeNumber, kRyNumberTypeInfo},
        {name, kRyValueTypeCodeName, kRyNameTypeInfo},
        {string, kRyValueTypeCodeString, kRyStringTypeInfo},
        {array, kRyValueTypeCodeArray, kRyArrayTypeInfo},
        {kRyStringTypeInfo, kRyValueTypeCodeTypeInfo, kRyNullTypeInfo},
        {error, kRyValueTypeCodeError, kRyGenericErrorTypeInfo},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(RyValueGetTypeCode(row.value), row.code) << Describe(row.value);
        EXPECT_EQ(RyValueGetTypeInfo(row.value), row.type) << Describe(row.value);
    }
}

TEST(Value, RetainReleaseAndAssign)
{
    // Releasing or retaining null does nothing, so callers need no check of their own.
    RyValueRelease(nullptr);
    EXPECT_EQ(RyValueRetain(nullptr), nullptr);
    // The cast gives the null a value type, which a bare nullptr lacks.
    EXPECT_EQ(RyValueRetain(static_cast<RyNumberRef>(nullptr)), nullptr);

    RyNumberRef number;
    ASSERT_TRUE(RyNumberCreateWithInteger(5, number));
    EXPECT_EQ(RyValueGetRetainCount(number), 1u);
    EXPECT_EQ(RyValueRetain(number), number);
    EXPECT_EQ(RyValueGetRetainCount(number), 2u);

    RyValueRef slot = nullptr;
    // The slot becomes a third holder beside the creating reference and the retained one.
    RyValueAssign(slot, number);
    EXPECT_EQ(RyValueGetRetainCount(number), 3u);
    // Assigning what the slot already holds must come out even: a retain without its release would
    // show as 4, a release without its retain as 2.
    RyValueAssign(slot, number);
    EXPECT_EQ(RyValueGetRetainCount(number), 3u);
    // Replacing the number gives up the slot's hold on it.
    RyValueAssign(slot, kRyNull);
    EXPECT_EQ(RyValueGetRetainCount(number), 2u);
    RyValueRelease(slot);
    // These two releases match the creation and the explicit retain, and the second one ends the
    // number's life.
    RyValueRelease(number);
    RyValueRelease(number);
}

TEST(Value, PoolKeepsAtMostThirtyTwoCellsPerKind)
{
    std::vector<RyNumberRef> numbers;
    for (int i = 0; i < 40; i++)
    {
        RyNumberRef number;
        ASSERT_TRUE(RyNumberCreateWithInteger(i, number));
        numbers.push_back(number);
    }
    // With 40 numbers alive at once the pool must be empty whatever earlier tests left in it,
    // since it holds 32 cells at most.
    EXPECT_EQ(RyValuePoolGetCount(kRyValueTypeCodeNumber), 0u);
    for (int i = 0; i < 32; i++)
        RyValueRelease(numbers[i]);
    EXPECT_EQ(RyValuePoolGetCount(kRyValueTypeCodeNumber), 32u);
    // The 33rd release frees its cell instead of pooling it; the sanitizer sees the rest freed
    // at shut-down.
    for (int i = 32; i < 40; i++)
        RyValueRelease(numbers[i]);
    EXPECT_EQ(RyValuePoolGetCount(kRyValueTypeCodeNumber), 32u);

    RyNumberRef reused;
    ASSERT_TRUE(RyNumberCreateWithReal(1.5, reused));
    // The new number took its cell from the pool, and a cell is not tied to integers or reals.
    EXPECT_EQ(RyValuePoolGetCount(kRyValueTypeCodeNumber), 31u);
    EXPECT_EQ(RyNumberFetchAsReal(reused), 1.5);
    RyValueRelease(reused);
}

TEST(Value, OnlyAnUnsharedNumberTakesANewValueInPlace)
{
    RyOwned<RyNumber> number = Integer(4);
    // The replacement may also change the kind: an integer becomes a real here, and an integer
    // again below.
    ASSERT_TRUE(RyNumberReplaceRealIfUnshared(number, 2.5));
    EXPECT_TRUE(RyNumberIsReal(number));
    EXPECT_EQ(RyNumberFetchAsReal(number), 2.5);
    ASSERT_TRUE(RyNumberReplaceIntegerIfUnshared(number, -3));
    EXPECT_TRUE(RyNumberIsInteger(number));
    EXPECT_EQ(RyNumberFetchAsInteger(number), -3);
    // Equal to a number made with the value: same hash, same order.
    RyOwned<RyNumber> fresh = Integer(-3);
    EXPECT_EQ(RyValueHash(number), RyValueHash(fresh));
    EXPECT_EQ(RyNumberCompareTo(number, fresh), 0);

    // A second holder would see the change: refused, nothing changed.
    RyOwned<RyNumber> shared = Integer(7);
    // This second reference raises the count to 2, which is what makes the replacements fail.
    RyOwned<RyValue> other(RyValueRetain(shared.get()));
    EXPECT_FALSE(RyNumberReplaceRealIfUnshared(shared, 1.5));
    EXPECT_FALSE(RyNumberReplaceIntegerIfUnshared(shared, 1));
    EXPECT_TRUE(RyNumberIsInteger(shared));
    EXPECT_EQ(RyNumberFetchAsInteger(shared), 7);

    // A uniqued number is found by its value in the table, whoever holds it.
    RyOwned<RyValue> unique;
    // The temporary number is gone at the end of this statement, so the count of 1 below is the
    // reference in unique alone. The table adds none, and the refusal must therefore come from the
    // number being interned, not from its count.
    ASSERT_TRUE(RyValueInter(Integer(8123).get(), unique.out()));
    ASSERT_EQ(RyValueGetRetainCount(unique), 1u);
    auto *interned = static_cast<RyNumberRef>(unique.get());
    EXPECT_FALSE(RyNumberReplaceIntegerIfUnshared(interned, 9));
    EXPECT_EQ(RyNumberFetchAsInteger(interned), 8123);
}

// Numbers cut from a run are numbers like any other, each released on its own, in any order,
// before or after the run ends: a block that went early would be a use after free to the
// sanitizer, one that never went a leak.
TEST(Value, NumbersOfARunGoOneByOne)
{
    constexpr int kCount = 2500; // more than two blocks' worth
    std::vector<RyNumberRef> numbers(kCount);
    // A run starts out empty, and its blocks come with the numbers cut from it.
    RyNumberRun run{};
    for (int i = 0; i < kCount; i++)
        ASSERT_TRUE(RyNumberRunCreateWithReal(run, i * 0.5, numbers[size_t(i)]));
    // A number of the run equals one made alone, hash and order alike, and changes in place
    // while it is unshared.
    RyOwned<RyNumber> alone = Real(0.5);
    // Counted after the one made alone, which may have taken a pooled cell.
    uint32_t pooled = RyValuePoolGetCount(kRyValueTypeCodeNumber);
    EXPECT_EQ(RyValueHash(numbers[1]), RyValueHash(alone));
    EXPECT_EQ(RyNumberCompareTo(numbers[1], alone), 0);
    ASSERT_TRUE(RyNumberReplaceIntegerIfUnshared(numbers[2], 41));
    EXPECT_EQ(RyNumberFetchAsInteger(numbers[2]), 41);
    // With two holders, number 3 must refuse a change just as a number made alone does.
    RyOwned<RyValue> second(RyValueRetain(numbers[3]));
    EXPECT_FALSE(RyNumberReplaceRealIfUnshared(numbers[3], 9));

    // The even numbers go while the run is still open, the odd ones after its end and from 2499
    // down to 1. Each block thus loses numbers in both directions, and no number is released twice
    // by the loops.
    for (int i = 0; i < kCount; i += 2)
        RyValueRelease(numbers[size_t(i)]);
    RyNumberRunEnd(run);
    for (int i = kCount - 1; i > 0; i -= 2)
    {
        // Each survivor is read just before its release, after its even neighbours and the run
        // have gone, so a block freed too soon would be noticed here.
        EXPECT_EQ(RyNumberFetchAsReal(numbers[size_t(i)]), i * 0.5) << i;
        RyValueRelease(numbers[size_t(i)]);
    }
    // The second holder's number outlives its neighbours and its run.
    EXPECT_EQ(RyNumberFetchAsReal(static_cast<RyNumberRef>(second.get())), 1.5);
    // None of them went to the pool of free cells, which gives its cells to malloc's free.
    EXPECT_EQ(RyValuePoolGetCount(kRyValueTypeCodeNumber), pooled);
}

TEST(Value, EqualValuesShareTheirHash)
{
    // In Latin-1 the byte 0xE9 is also the code point of the letter, so this text equals the
    // UTF-16 one below although it is stored in another form.
    RyOwned<RyString> native = MakeNative("caf\xE9");
    RyOwned<RyString> unicode;
    ASSERT_TRUE(RyStringCreateUnicodeWithChars(u"caf\u00E9", 4, unicode.out()));
    RyOwned<RyString> mutable_text = MakeMutable(u"caf\u00E9");
    RyOwned<RyString> other = MakeNative("cafe");
    RyOwned<RyName> upper = Name("Foo");
    RyOwned<RyName> lower = Name("foo");
    RyOwned<RyError> first_error;
    RyOwned<RyError> second_error;
    // The two messages differ on purpose: errors are equal by type alone.
    ASSERT_TRUE(RyErrorCreateWithMessage(kRyGenericErrorTypeInfo, RySTR("one"), nullptr,
                                         first_error.out()));
    ASSERT_TRUE(RyErrorCreateWithMessage(kRyGenericErrorTypeInfo, RySTR("two"), nullptr,
                                         second_error.out()));
    RyOwned<RyError> other_error;
    ASSERT_TRUE(RyErrorCreate(kRyUnimplementedErrorTypeInfo, nullptr, other_error.out()));
    RyOwned<RyNumber> seven = Integer(7);
    RyOwned<RyNumber> seven_real = Real(7.0);
    RyOwned<RyNumber> minus_seven = Integer(-7);
    RyOwned<RyNumber> seven_and_a_half = Real(7.5);

    struct Row
    {
        const char *what;
        RyValueRef left;
        RyValueRef right;
        bool equal;
    } rows[] = {
        {"7 and 7.0", seven, seven_real, true},
        {"7 and -7", seven, minus_seven, false},
        {"7 and 7.5", seven, seven_and_a_half, false},
        {"native and UTF-16 text", native, unicode, true},
        {"immutable and mutable text", native, mutable_text, true},
        {"different text", native, other, false},
        {"names differing in case", upper, lower, false},
        {"true and false", kRyTrue, kRyFalse, false},
        {"errors of one type", first_error, second_error, true},
        {"errors of two types", first_error, other_error, false},
        {"a string and a name", native, upper, false},
    };
    for (const Row &row : rows)
    {
        // Both directions are checked, because either side's kind could decide the comparison.
        EXPECT_EQ(RyValueIsEqualTo(row.left, row.right), row.equal) << row.what;
        EXPECT_EQ(RyValueIsEqualTo(row.right, row.left), row.equal) << row.what;
        // Equal values must share a hash, or a table would miss one of them. The reverse is not
        // asked, since unequal values may collide: RyHashInteger gives 7 and -7 the same hash.
        if (row.equal)
        {
            EXPECT_EQ(RyValueHash(row.left), RyValueHash(row.right)) << row.what;
        }
    }
    EXPECT_EQ(RyValueHash(kRyNull), 0xDEADBEEFu);
    EXPECT_EQ(RyValueHash(kRyTrue), 0xFEEDBEEFu);
    EXPECT_EQ(RyValueHash(kRyFalse), 0xDEADFEEDu);
    // The message cannot take part in the hash, as errors with different messages are equal.
    EXPECT_EQ(RyValueHash(first_error), 0u);
}

TEST(Value, HashFunctions)
{
    // The products are unsigned and wrap at 32 bits: 7 times K is 18581050327, which leaves
    // 1401181143.
    constexpr uint32_t K = 2654435761u;
    EXPECT_EQ(RyHashInteger(7), 7u * K);
    EXPECT_EQ(RyHashInteger(-7), 7u * K);
    // The hash works on the magnitude, and that of INT32_MIN is 2147483648, which fits an unsigned
    // 32-bit integer but not a signed one.
    EXPECT_EQ(RyHashInteger(INT32_MIN), 2147483648u * K);
    // A real that holds a whole number has to hash like the integer, because 7 and 7.0 are equal
    // values.
    for (double value : {0.0, 7.0, -7.0, 123456789.0, -2147483648.0})
        EXPECT_EQ(RyHashDouble(value), RyHashInteger(int32_t(value))) << value;
    EXPECT_NE(RyHashDouble(7.25), RyHashDouble(7.0));
    // The magnitude is 2 to the power 32 plus 3, so its high half is 1 and its low half 3. The
    // halves are added before the multiplication.
    EXPECT_EQ(RyHashInt64(-(int64_t(1) << 32) - 3), (1u + 3u) * K);
    EXPECT_EQ(RyHashBool(1), 1u);

    // One step over a native character is two FNV steps over the unit with a zero high byte.
    const char native[] = "Abc\x7F\xFF";
    const char16_t widened[] = {u'A', u'b', u'c', 0x7F, 0xFF};
    EXPECT_EQ(RyHashNativeChars(native, 5), RyHashChars(widened, 5));
    EXPECT_EQ(RyHashNativeCharsSpan({native, 5}), RyHashChars(widened, 5));

    // The ELF hash folds the top nibble back in, so long inputs never overflow 28 bits.
    std::string long_text(100, 'z');
    EXPECT_LT(RyHashBytes(long_text.data(), long_text.size()), 0x10000000u);
    // The hash of the first part is the whole state needed to go on, so a text can be hashed in
    // pieces.
    EXPECT_EQ(RyHashBytesStream(RyHashBytes("ab", 2), "cd", 2), RyHashBytes("abcd", 4));
    EXPECT_EQ(RyHashBytes("", 0), 0u);
    EXPECT_EQ(RyHashBytes("a", 1), uint32_t('a'));
}

TEST(Value, Descriptions)
{
    RyOwned<RyNumber> seven = Integer(7);
    RyOwned<RyNumber> half = Real(2.5);
    RyOwned<RyString> text = MakeNative("a \"b\"");
    RyOwned<RyName> name = Name("Key");
    RyOwned<RyArray> array;
    ASSERT_TRUE(RyArrayCreateMutable(array.out()));
    ASSERT_TRUE(RyArrayStoreValue(array, false, name, seven));
    RyOwned<RyError> error;
    ASSERT_TRUE(
        RyErrorCreateWithMessage(kRyGenericErrorTypeInfo, RySTR("it broke"), nullptr, error.out()));
    // Reals are written with six decimals, and a string stands in quotes while the quotes inside
    // it are left as they are.
    struct Row
    {
        RyValueRef value;
        const char *description;
    } rows[] = {
        {kRyNull, "<null>"}, {kRyTrue, "true"},
        {kRyFalse, "false"}, {seven, "7"},
        {half, "2.500000"},  {text, "\"a \"b\"\""},
        {name, "Key"},       {kRyEmptyArray, "{}"},
        {array, "{Key: 7}"}, {kRyStringTypeInfo, "<type: vantrel.lang.string>"},
        {error, "it broke"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Describe(row.value), row.description);

    RyOwned<RyTypeInfo> optional;
    ASSERT_TRUE(RyOptionalTypeInfoCreate(kRyStringTypeInfo, optional.out()));
    // With a start position of 0, rfind can match only at the beginning, so this asks whether the
    // description starts with the text and leaves the rest of it open.
    EXPECT_EQ(Describe(optional).rfind("<type: optional unnamed[", 0), 0u);
}

TEST(Value, InterningGivesOneValuePerText)
{
    RyOwned<RyString> first = MakeMutable(u"interned text");
    RyOwned<RyString> second = MakeMutable(u"interned text");
    RyOwned<RyValue> a;
    RyOwned<RyValue> b;
    ASSERT_TRUE(RyValueInter(first, a.out()));
    // The count is read after the first text went in, so the second, equal text must leave it
    // unchanged.
    uint32_t count = RyUniqueTableGetCount();
    ASSERT_TRUE(RyValueInter(second, b.out()));
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(RyUniqueTableGetCount(), count);
    EXPECT_TRUE(RyValueIsUnique(a));
    // The source was mutable, but the interned value must not be: if its text changed, it would no
    // longer match the hash it is filed under.
    EXPECT_FALSE(RyStringIsMutable(static_cast<RyStringRef>(a.get())));

    // Values that are unique by nature are answered as they are.
    RyOwned<RyValue> name;
    RyOwned<RyName> source = Name("unique by nature");
    ASSERT_TRUE(RyValueInter(source, name.out()));
    EXPECT_EQ(name.get(), source.get());
    // A name needs no entry in the table, since it is already the only one of its text.
    EXPECT_EQ(RyUniqueTableGetCount(), count);
}

TEST(Value, UniquingTableGrowsThroughTheCapacitySteps)
{
    // The live count never passes three quarters of the capacity, and growing moves one
    // capacity step up at a time.
    std::vector<RyValueRef> interned;
    int growths = 0;
    for (int i = 0; i < 300; i++)
    {
        uint32_t capacity = RyUniqueTableGetCapacity();
        uint32_t count = RyUniqueTableGetCount();
        // Each text is new, so the count rises by exactly one. All of them are held until the end,
        // because a released member would not keep the table filling up.
        interned.push_back(InternFormatted("growth %d", i));
        ASSERT_EQ(RyUniqueTableGetCount(), count + 1);
        // Multiplying both sides avoids a rounded division, and 64 bits keep the products from
        // overflowing. At capacity 13, nine members pass with 36 against 39, and ten would fail
        // with 40.
        EXPECT_LE(uint64_t(RyUniqueTableGetCount()) * 4, uint64_t(RyUniqueTableGetCapacity()) * 3);
        if (RyUniqueTableGetCapacity() != capacity)
        {
            growths++;
            EXPECT_EQ(CapacityStep(RyUniqueTableGetCapacity()), CapacityStep(capacity) + 1);
        }
    }
    EXPECT_GE(growths, 1);
    for (RyValueRef value : interned)
        RyValueRelease(value);
}

TEST(Value, UniquingTableKeepsItsMembersThroughChurn)
{
    // Members that come and go leave deleted slots, which fill the table as live ones do until
    // it is rebuilt without them: the table stays within a few times the size its live members
    // need, and every member that stayed is still found.
    std::vector<RyValueRef> kept;
    for (int i = 0; i < 100; i++)
        kept.push_back(InternFormatted("kept %d", i));
    uint32_t capacity = RyUniqueTableGetCapacity();
    // Each text is interned and released at once, so the number of live members stays put while
    // 20000 different texts pass through the slots.
    for (int i = 0; i < 20000; i++)
        RyValueRelease(InternFormatted("passing %d", i));
    // The bound follows the live members, not the texts that passed: with just the 100 kept ones
    // it is 505, or the starting capacity if that is larger.
    EXPECT_LE(RyUniqueTableGetCapacity(), std::max(capacity, 5 * (RyUniqueTableGetCount() + 1)));
    for (int i = 0; i < 100; i++)
    {
        RyValueRef again = InternFormatted("kept %d", i);
        // The same pointer means that the old member was found; a new value would mean that a
        // rebuild or a deleted slot had cut it off.
        EXPECT_EQ(again, kept[size_t(i)]) << i;
        // The lookup added a reference, which goes back here so that the one in kept stays the
        // last.
        RyValueRelease(again);
    }
    for (RyValueRef value : kept)
        RyValueRelease(value);
}

TEST(Value, CapacityTables)
{
    EXPECT_EQ(kRyHashTableCapacities[0], 0u);
    EXPECT_EQ(kRyHashTableCapacities[40], 4294967295u);
    EXPECT_EQ(kRyHashTableLimits[40], 4294967295u);
    // Capacities must rise strictly, since CapacityStep and the growth test count steps by a
    // capacity's place in the table. Entry 40, the largest 32-bit number, is checked above and
    // left out here.
    for (uint32_t i = 1; i < 40; i++)
    {
        EXPECT_LT(kRyHashTableCapacities[i - 1], kRyHashTableCapacities[i]);
        EXPECT_LE(kRyHashTableLimits[i], kRyHashTableCapacities[i]);
    }
    // A capacity is not always filled to the brim: 3 takes three entries, but 7 takes only six, so
    // seven entries go to 13, and twelve go on to 23.
    struct Row
    {
        uint32_t entries;
        uint32_t capacity;
    } rows[] = {{0, 3}, {3, 3}, {4, 7}, {6, 7}, {7, 13}, {8, 13}, {12, 23}, {50630, 132607}};
    for (const Row &row : rows)
        EXPECT_EQ(kRyHashTableCapacities[RyHashTableCapacityIndexFor(row.entries)], row.capacity)
            << row.entries;
}

TEST(Value, CustomValuesWithoutCallbacks)
{
    RyOwned<RyTypeInfo> type = CustomType({});
    RyOwned<RyCustomValue> a = Custom(type, 42);
    RyOwned<RyCustomValue> b = Custom(type, 42);
    // Without an equal callback only identity counts: both payloads are 42, yet the values differ.
    // The hash follows the same rule and comes from the pointer.
    EXPECT_FALSE(RyValueIsEqualTo(a, b));
    EXPECT_EQ(RyValueHash(a), RyHashPointer(a));
    RyOwned<RyValue> copy;
    ASSERT_TRUE(RyValueCopy(a, copy.out()));
    // The value is not mutable, so its copy is the value itself.
    EXPECT_EQ(copy.get(), a.get());
    EXPECT_FALSE(RyValueIsMutable(a));
    RyOwned<RyValue> mutable_copy;
    EXPECT_FALSE(RyValueMutableCopy(a, mutable_copy.out()));
    // A refused mutable copy returns false without raising an error, so a caller cannot count on
    // one being there to catch.
    EXPECT_FALSE(RyErrorIsPending());
    EXPECT_EQ(Describe(a).rfind("<custom: ", 0), 0u);
    EXPECT_EQ(RyValueGetTypeInfo(a), type.get());
}

namespace
{

int s_equal_calls = 0;

// This calls any two values equal, so an answer of false must have been reached without it, and
// the counter shows whether it was asked.
bool CountingEqual(RyValueRef, RyValueRef)
{
    s_equal_calls++;
    return true;
}

} // namespace

TEST(Value, CustomTypeFlagsAndCallbacks)
{
    RyValueCustomCallbacks unique_callbacks{};
    unique_callbacks.flags = kRyCustomTypeFlagUnique;
    unique_callbacks.equal = CountingEqual;
    RyOwned<RyTypeInfo> unique_type = CustomType(unique_callbacks);
    RyOwned<RyCustomValue> value = Custom(unique_type, 1);
    uint32_t count = RyUniqueTableGetCount();
    RyOwned<RyValue> interned;
    ASSERT_TRUE(RyValueInter(value, interned.out()));
    // The flag makes each value of the type unique by nature: interning answers with the value
    // itself and adds nothing to the table.
    EXPECT_EQ(interned.get(), value.get());
    EXPECT_EQ(RyUniqueTableGetCount(), count);

    RyValueCustomCallbacks plain_callbacks{};
    plain_callbacks.equal = CountingEqual;
    RyOwned<RyTypeInfo> plain_type = CustomType(plain_callbacks);
    RyOwned<RyTypeInfo> other_type = CustomType(plain_callbacks);
    RyOwned<RyCustomValue> a = Custom(plain_type, 1);
    RyOwned<RyCustomValue> b = Custom(plain_type, 2);
    RyOwned<RyCustomValue> c = Custom(other_type, 1);
    // The counter is shared by the whole file, so it starts afresh here whatever the checks above
    // did to it.
    s_equal_calls = 0;
    EXPECT_TRUE(RyValueIsEqualTo(a, b));
    // The payloads 1 and 2 differ, so the answer of true can only come from the callback.
    EXPECT_EQ(s_equal_calls, 1);
    EXPECT_FALSE(RyValueIsEqualTo(a, c));
    // Values of different types are unequal before the callback is asked, even with the same
    // callback and the same payload, so the counter stays at 1.
    EXPECT_EQ(s_equal_calls, 1);
}

TEST(Value, OversizedCustomPayloadFails)
{
    RyOwned<RyTypeInfo> type = CustomType({});
    RyOwned<RyCustomValue> value;
    // Adding more than four bytes for the value's own header to this size would wrap round to a
    // small number, so the overflow has to be noticed before memory is requested.
    EXPECT_FALSE(RyValueCreateCustom(type, SIZE_MAX - 4, value.out()));
    EXPECT_EQ(value.get(), nullptr);
    RyErrorRef error;
    // Unlike the refused mutable copy, this failure leaves an error pending. Catching it hands the
    // reference to the caller, who releases it below.
    ASSERT_TRUE(RyErrorCatch(error));
    EXPECT_EQ(RyValueGetTypeInfo(error), kRyOutOfMemoryErrorTypeInfo);
    RyValueRelease(error);
}

TEST(Value, BooleansAreTheTwoConstants)
{
    RyBooleanRef yes;
    RyBooleanRef no;
    ASSERT_TRUE(RyBooleanCreateWithBool(true, yes));
    ASSERT_TRUE(RyBooleanCreateWithBool(false, no));
    // These compare pointers: no new value is made, so code may test a boolean against the two
    // constants.
    EXPECT_EQ(yes, kRyTrue);
    EXPECT_EQ(no, kRyFalse);
    EXPECT_TRUE(RyValueIsUnique(yes));
    // The create calls hand out references as they do for other kinds, so each is given back even
    // though the constants live on.
    RyValueRelease(yes);
    RyValueRelease(no);
}
