// The type and type conversion modules called directly: emptiness and definedness of every
// kind, comparisons with nothing, and splitting and combining by delimiters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/collections/type_module.h"

namespace
{

// Values of several kinds are put through the emptiness, definedness and string tests, and strings
// are split and joined again. The first test keeps the expected answers in a table and checks
// opposites against the same column, so a handler and its negation can't drift apart. The second
// relies on splitting and combining undoing each other for the same delimiter.
RyOwned<RyString> Make(const char *text)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithCString(text, string));
    return RyOwned<RyString>(string);
}

TEST(TypeModuleTest, EmptyAndDefinedAsEachKindSays)
{
    RyOwned<RyNumber> zero;
    ASSERT_TRUE(RyNumberCreateWithInteger(0, zero.out()));
    // The rows below borrow their values, so this owner and the one for zero must live as long as
    // the table.
    RyOwned<RyString> text = Make("x");
    // Nothing is the odd one out: it is neither empty nor defined. The number 0 and false are not
    // empty either, as emptiness is a matter of length and not of value.
    struct Row
    {
        const char *name;
        RyValueRef value;
        bool empty, defined, string;
    } rows[] = {
        {"the empty string", RyValueOf(kRyEmptyString), true, true, true},
        {"a string", RyValueOf(text.get()), false, true, true},
        {"empty data", RyValueOf(kRyEmptyData), true, true, false},
        {"the empty list", RyValueOf(kRyEmptyProperList), true, true, false},
        {"the number 0", RyValueOf(zero.get()), false, true, false},
        {"false", RyValueOf(kRyFalse), false, true, false},
        {"nothing", kRyNull, false, false, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        bool answer = false;
        ASSERT_TRUE(RyTypeEvalIsEmpty(row.value, answer));
        EXPECT_EQ(answer, row.empty);
        ASSERT_TRUE(RyTypeEvalIsNotEmpty(row.value, answer));
        EXPECT_EQ(answer, !row.empty);
        ASSERT_TRUE(RyTypeEvalIsDefined(row.value, answer));
        EXPECT_EQ(answer, row.defined);
        ASSERT_TRUE(RyTypeEvalIsAString(row.value, answer));
        EXPECT_EQ(answer, row.string);
        // Being equal to nothing has to be the exact opposite of being defined, so both
        // comparisons are checked against that column.
        ASSERT_TRUE(RyNothingEvalIsEqualToNothing(row.value, kRyNull, answer));
        EXPECT_EQ(answer, !row.defined);
        ASSERT_TRUE(RyNothingEvalIsNothingNotEqualTo(kRyNull, row.value, answer));
        EXPECT_EQ(answer, row.defined);
    }
    bool answer = false;
    ASSERT_TRUE(RyNothingEvalIsNothingEqualToNothing(kRyNull, kRyNull, answer));
    EXPECT_TRUE(answer);
}

TEST(TypeModuleTest, SplitsAndCombines)
{
    // Neighbouring delimiters enclose an empty element, so "a,b,,c" gives a, b, an empty string
    // and c. The empty string splits into no elements at all, and combining none gives the empty
    // string back.
    struct Row
    {
        const char *text, *delimiter;
        uint32_t count;
    } rows[] = {{"a,b,,c", ",", 4}, {"abc", "", 1}, {"", ",", 0}, {"a--b", "--", 2}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::string(row.text) + " by " + row.delimiter);
        RyOwned<RyProperList> parts(
            RyTypeConvertExecSplitStringByDelimiter(Make(row.text), Make(row.delimiter)));
        ASSERT_NE(parts.get(), nullptr);
        EXPECT_EQ(RyProperListGetLength(parts), row.count);
        RyOwned<RyString> again(
            RyTypeConvertExecCombineListWithDelimiter(parts, Make(row.delimiter)));
        ASSERT_NE(again.get(), nullptr);
        EXPECT_TRUE(RyStringIsEqualToCString(again, row.text, kRyStringOptionExact));
    }
    // The empty string is a valid element, so it is the boolean in second place that makes the
    // combining fail.
    RyValueRef mixed[] = {RyValueOf(kRyEmptyString), RyValueOf(kRyTrue)};
    RyOwned<RyProperList> list;
    ASSERT_TRUE(RyProperListCreate(mixed, 2, list.out()));
    EXPECT_EQ(RyTypeConvertExecCombineListWithDelimiter(list, Make(",")), nullptr);
    EXPECT_TRUE(RyErrorIsPending());
    // The error is dropped here so that it is not still pending when another test runs.
    RyErrorReset();
}

} // namespace
