// Engine-side values: JavaScript-object values (release once, equality and description by id)
// and counted byte strings made into, compared with and taken from values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/js_object.h"
#include "objects/engine/open_tables.h"
#include "objects/utilities/counted_string.h"
#include "testing/test_text.h"

namespace
{

// Checks three small helpers: values wrapping a script object's id, counted byte strings, and the
// lookup of an open entry by its name. The first test hands Release to the value under test, and
// Release leaves its trace in the two globals here, which are read once the owners have gone out
// of scope. The string test makes its comparison strings with Native, so both sides begin as
// native bytes. The lookup test needs no engine state, only a table of its own.
int s_released = 0;
void *s_released_id = nullptr;

// Counts instead of freeing, because the ids are plain numbers and own no memory. A second call
// for the same value would show as a count of 2.
void Release(void *id)
{
    s_released++;
    s_released_id = id;
}

// The pointer is only compared and printed here, so it need not point at anything.
void *Id(uintptr_t n)
{
    return reinterpret_cast<void *>(n);
}

TEST(JSObjectValue, CopiesShareOneValueReleasedOnceByItsFunction)
{
    ASSERT_TRUE(RyJSObjectTypeInfoInitialize());
    RyTypeInfoRef type = kRyJSObjectTypeInfo;
    ASSERT_TRUE(RyJSObjectTypeInfoInitialize());
    EXPECT_EQ(kRyJSObjectTypeInfo, type) << "a second initialisation keeps the type";

    // The count is reset before the block and read after it, because the release happens when the
    // last owner in the block is destroyed.
    s_released = 0;
    {
        RyValueRef value = nullptr;
        ASSERT_TRUE(RyJSObjectCreate(Id(42), Release, value));
        RyOwned<RyValue> first(value);
        EXPECT_EQ(RyJSObjectGetID(first), Id(42));
        // Retaining adds a reference to the same value, so two owners let go of it but the release
        // function may run only once.
        RyOwned<RyValue> copy(RyValueRetain(first.get()));
        RyValueRef same = nullptr;
        // A separate value with the same id. Its null release function means that destroying it
        // adds nothing to the count.
        ASSERT_TRUE(RyJSObjectCreate(Id(42), nullptr, same));
        RyOwned<RyValue> other_value(same);
        RyValueRef different = nullptr;
        ASSERT_TRUE(RyJSObjectCreate(Id(7), nullptr, different));
        RyOwned<RyValue> other_id(different);

        EXPECT_TRUE(RyValueIsEqualTo(first, other_value)) << "equal ids are equal values";
        // Equal values must hash alike, or a table keyed by hash would miss one of them.
        EXPECT_EQ(RyValueHash(first), RyValueHash(other_value));
        EXPECT_FALSE(RyValueIsEqualTo(first, other_id));
        RyStringRef description = nullptr;
        ASSERT_TRUE(RyValueCopyDescription(first, description));
        RyOwned<RyString> owned(description);
        EXPECT_EQ(Utf8(description), "<javascript object 42>");
        EXPECT_EQ(s_released, 0);
    }
    EXPECT_EQ(s_released, 1) << "the value with a release function lets go once";
    EXPECT_EQ(s_released_id, Id(42));
}

// The length comes from strlen, so the text must hold no zero byte. EXPECT is used since ASSERT
// needs a function that returns void.
RyOwned<RyString> Native(const char *text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithNativeChars(text, uint32_t(strlen(text)), string.out()));
    return string;
}

TEST(CountedString, RoundTripsThroughStringsAndData)
{
    const char bytes[] = "Caf\xe9 au lait";
    RyLegacyString counted;
    counted.chars = bytes;
    // No zero follows the fourth byte, so reading past the length would bring in " au lait".
    counted.length = 4; // "Caf" and the native e-acute
    RyStringRef string = nullptr;
    ASSERT_TRUE(RyCountedString::CreateString(counted, string));
    RyOwned<RyString> owned(string);
    EXPECT_EQ(Utf8(string), "Caf\xc3\xa9");

    RyOwned<RyString> upper = Native("CAF\xc9");
    struct Row
    {
        const char *label;
        RyStringRef string;
        RyStringOptions options;
        bool equal;
    };
    // The first four characters match, so only the extra space makes the strings differ.
    RyOwned<RyString> longer = Native("Caf\xe9 ");
    const Row rows[] = {
        {"exact", string, kRyStringOptionExact, true},
        {"other case, exact", upper, kRyStringOptionExact, false},
        {"other case, caseless", upper, kRyStringOptionCaseless, true},
        {"longer", longer, kRyStringOptionCaseless, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(RyCountedString::IsEqualToString(counted, row.string, row.options), row.equal);
    }

    RyDataRef data = nullptr;
    ASSERT_TRUE(RyDataCreateWithBytes(bytes, 4, data));
    RyOwned<RyData> owned_data(data);
    // The result points into the data's own bytes and not at a copy, so it may be used only while
    // owned_data holds the data.
    RyLegacyString borrowed = RyCountedString::FromData(data);
    EXPECT_EQ(borrowed.length, 4u);
    EXPECT_EQ(static_cast<const void *>(borrowed.chars),
              static_cast<const void *>(RyDataGetBytePtr(data)));
    EXPECT_EQ(std::string(borrowed.chars, borrowed.length), std::string(bytes, 4));
}

TEST(OpenEntryByName, FindsTheLastRowOfTheExactName)
{
    struct Row
    {
        RyNameRef name;
    };
    RyOwned<RyName> log(RyNAME("log")), other(RyNAME("other")), upper(RyNAME("LOG"));
    const Row rows[] = {{log}, {other}, {log}, {upper}};
    // 99 is no row's index, so a changed value proves that the lookup wrote it.
    uint32_t index = 99;
    ASSERT_TRUE(RyIOFindOpenEntryByName(rows, 4, log.get(), index));
    EXPECT_EQ(index, 2u) << "the latest opening wins";
    ASSERT_TRUE(RyIOFindOpenEntryByName(rows, 4, upper.get(), index));
    EXPECT_EQ(index, 3u) << "names compare exactly";
    index = 99;
    RyOwned<RyName> absent(RyNAME("absent"));
    EXPECT_FALSE(RyIOFindOpenEntryByName(rows, 4, absent.get(), index));
    // A failed lookup leaves the caller's index as it was.
    EXPECT_EQ(index, 99u);
    // The name is in row 0, but a count of zero means that no row is looked at.
    EXPECT_FALSE(RyIOFindOpenEntryByName(rows, 0, log.get(), index));
}

} // namespace
