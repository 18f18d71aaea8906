/*
 * Runs the split, combine, key and set routines of RyExecArrays on small arrays and checks their
 * results mostly as text. Each call gets an RyExecContext, which carries the comparison options in
 * and the error state out, and delivers its result through an output argument that is then read
 * back by key, by count or as a string. The inputs sit in owning variables declared ahead of the
 * arrays and rows built from them, so they outlive these. Tests that change the options or expect
 * an error use a context of their own or make the change after the checks that need the defaults.
 */
#include "exec/text/arrays.h"

#include "exec/tests/runtime_values.h"

namespace
{

class ExecArrays : public ExecTest
{
};

// Returns the key list as the routine wrote it, without sorting. The tests here use it on arrays
// of no key or one key, where order cannot matter.
std::string KeysOf(RyExecContext &context, RyArrayRef array)
{
    RyOwned<RyString> keys;
    RyExecArrays::EvalKeys(context, array, keys.out());
    return Utf8(keys);
}

TEST_F(ExecArrays, Split)
{
    RyExecContext context;
    RyOwned<RyArray> array;
    // Without a second delimiter the pieces get the number keys 1, 2 and 3.
    RyExecArrays::ExecSplit(context, Text(u"a,b,c"), Text(u","), nullptr, array.out());
    EXPECT_EQ(RyArrayGetCount(array), 3u);
    EXPECT_EQ(ElementText(context, array, "1"), "a");
    EXPECT_EQ(ElementText(context, array, "2"), "b");
    EXPECT_EQ(ElementText(context, array, "3"), "c");

    RyOwned<RyArray> pairs;
    // With a second delimiter each piece is divided again: "x=1" becomes the key "x" with the
    // value "1".
    RyExecArrays::ExecSplit(context, Text(u"x=1;y=2"), Text(u";"), Text(u"="), pairs.out());
    EXPECT_EQ(ElementText(context, pairs, "x"), "1");
    EXPECT_EQ(ElementText(context, pairs, "y"), "2");

    RyOwned<RyArray> set;
    // The pieces become the keys and each value is "true". The repeated "a" falls on the key
    // already there, so three pieces leave two elements.
    RyExecArrays::ExecSplitAsSet(context, Text(u"a,b,a"), Text(u","), set.out());
    EXPECT_EQ(RyArrayGetCount(set), 2u);
    EXPECT_EQ(ElementText(context, set, "a"), "true");
    EXPECT_EQ(ElementText(context, set, "b"), "true");
}

TEST_F(ExecArrays, SplitByColumn)
{
    RyExecContext context;
    RyOwned<RyArray> columns;
    // Three rows of three, one and two cells; the widest one sets the number of columns.
    RyExecArrays::ExecSplitByColumn(context, Text(u"a\tb\tc\nd\ne\tf"), columns.out());
    EXPECT_EQ(RyArrayGetCount(columns), 3u);
    EXPECT_EQ(ElementText(context, columns, "1"), "a\nd\ne");
    // The short second row leaves an empty cell in each column it did not reach.
    EXPECT_EQ(ElementText(context, columns, "2"), "b\n\nf");
    // One cell with text and two empty ones, joined by two newlines: a column keeps a place for
    // each row.
    EXPECT_EQ(ElementText(context, columns, "3"), "c\n\n");

    // And back: combining the columns gives the rows, short ones padded with empty cells.
    RyOwned<RyString> rows;
    RyExecArrays::ExecCombineByColumn(context, columns, rows.out());
    EXPECT_EQ(Utf8(rows), "a\tb\tc\nd\t\t\ne\tf\t");
}

TEST_F(ExecArrays, Combine)
{
    RyExecContext context;
    // Ten values are needed so that a key of two digits, 10, takes part in the ordering checked
    // below.
    const char *letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    RyOwned<RyArray> array;
    ASSERT_TRUE(RyArrayCreateMutable(array.out()));
    // Keeps each string owned for as long as the array that uses it is in play.
    std::vector<RyOwned<RyString>> values;
    for (int i = 0; i < 10; i++)
    {
        values.push_back(Text(std::u16string(1, char16_t(letters[i][0]))));
        RyOwned<RyName> key;
        // Number keys count from 1, so letters[i] is stored under i + 1 and "j" under 10.
        ASSERT_TRUE(RyNameCreateWithIndex(i + 1, key.out()));
        ASSERT_TRUE(RyArrayStoreValue(array, true, key, RyValueOf(values.back().get())));
    }
    RyOwned<RyString> text;
    RyExecArrays::ExecCombine(context, array, Text(u","), nullptr, text.out());
    // The elements are ordered by their keys as text, where "10" comes before "2"; so "j" follows
    // "a" directly.
    EXPECT_EQ(Utf8(text), "a,j,b,c,d,e,f,g,h,i");

    RyOwned<RyNumber> one = Integer(1);
    RyOwned<RyArray> pairs = ArrayOf({{"y", RyValueOf(one.get())}, {"x", RyValueOf(one.get())}});
    RyOwned<RyString> keyed, set, by_row;
    RyExecArrays::ExecCombine(context, pairs, Text(u";"), Text(u"="), keyed.out());
    // The array was built with "y" first, yet "x" leads: the order comes from the keys and not
    // from the insertion.
    EXPECT_EQ(Utf8(keyed), "x=1;y=1");
    RyExecArrays::ExecCombineAsSet(context, pairs, Text(u","), set.out());
    // The keys come in iteration order, whichever that is.
    EXPECT_TRUE(Utf8(set) == "y,x" || Utf8(set) == "x,y") << Utf8(set);
    RyExecArrays::ExecCombineByRow(context, pairs, by_row.out());
    // Both values are 1, so this text is the same in whichever order the rows come.
    EXPECT_EQ(Utf8(by_row), "1\n1");
}

TEST_F(ExecArrays, CombineByColumnNeedsConsecutiveNumberKeys)
{
    RyOwned<RyString> cell = Text(u"v");
    // Key 2 is absent. This is no error: the call succeeds and gives an empty text, unlike a key
    // that is no number or is 0.
    RyOwned<RyArray> gap = ArrayOf({{"1", RyValueOf(cell.get())}, {"3", RyValueOf(cell.get())}});
    RyOwned<RyArray> named = ArrayOf({{"x", RyValueOf(cell.get())}});
    RyOwned<RyArray> zero = ArrayOf({{"0", RyValueOf(cell.get())}});
    RyExecContext context;
    RyOwned<RyString> text;
    RyExecArrays::ExecCombineByColumn(context, gap, text.out());
    EXPECT_TRUE(context.Succeeded());
    EXPECT_EQ(Utf8(text), "");
    for (RyArrayRef bad : {named.get(), zero.get()})
    {
        // A new context for each array, so the error of the first cannot be taken for one of the
        // second.
        RyExecContext failing;
        // A plain reference that starts as null; the failing call must leave it so, and there is
        // nothing to release.
        RyStringRef result = nullptr;
        RyExecArrays::ExecCombineByColumn(failing, bad, result);
        EXPECT_TRUE(failing.HasError());
        EXPECT_EQ(result, nullptr);
    }
}

TEST_F(ExecArrays, Tests)
{
    RyExecContext context;
    RyOwned<RyNumber> one = Integer(1);
    RyOwned<RyArray> array = ArrayOf({{"Key", RyValueOf(one.get())}});
    // Starts as true so that the first check can only pass if the routine wrote its answer. The
    // empty array does not count as an array here.
    bool is = true;
    RyExecArrays::EvalIsAnArray(context, RyValueOf(kRyEmptyArray), is);
    EXPECT_FALSE(is);
    RyExecArrays::EvalIsNotAnArray(context, RyValueOf(array.get()), is);
    EXPECT_FALSE(is);
    // A new context compares without regard to case, so "key" finds the stored "Key".
    RyExecArrays::EvalIsAmongTheKeysOf(context, Key("key"), array, is);
    EXPECT_TRUE(is);
    // From here on this context compares exactly, and the same lookup fails.
    context.SetCompareOptions(kRyStringOptionExact);
    RyExecArrays::EvalIsAmongTheKeysOf(context, Key("key"), array, is);
    EXPECT_FALSE(is);
    EXPECT_EQ(KeysOf(context, kRyEmptyArray), "");
    // The key comes back in the spelling it was stored with.
    EXPECT_EQ(KeysOf(context, array), "Key");
}

using SetCommand = void (*)(RyExecContext &, RyValueRef, RyValueRef, RyValueRef &);

TEST_F(ExecArrays, SetCommands)
{
    RyOwned<RyNumber> one = Integer(1), two = Integer(2), three = Integer(3);
    RyOwned<RyString> text = Text(u"text");
    // Only "b" is in both arrays, with 2 here and 3 in the other, so its value in a result tells
    // which operand it was taken from.
    RyOwned<RyArray> ab = ArrayOf({{"a", RyValueOf(one.get())}, {"b", RyValueOf(two.get())}});
    RyOwned<RyArray> bc = ArrayOf({{"b", RyValueOf(three.get())}, {"c", RyValueOf(three.get())}});
    struct Row
    {
        const char *name;
        SetCommand command;
        RyValueRef left, right;
        const char *keys;
        const char *b;
    };
    // In a union or an intersection the left value wins for a shared key. A text on the left adds
    // no keys to either the union or the symmetric difference, so both give the right array as it
    // is.
    const Row rows[] = {
        {"union", RyExecArrays::ExecUnion, RyValueOf(ab.get()), RyValueOf(bc.get()), "a b c", "2"},
        {"intersect", RyExecArrays::ExecIntersect, RyValueOf(ab.get()), RyValueOf(bc.get()), "b",
         "2"},
        {"difference", RyExecArrays::ExecDifference, RyValueOf(ab.get()), RyValueOf(bc.get()), "a",
         "<none>"},
        {"symmetric difference", RyExecArrays::ExecSymmetricDifference, RyValueOf(ab.get()),
         RyValueOf(bc.get()), "a c", "<none>"},
        {"union of a text and an array", RyExecArrays::ExecUnion, RyValueOf(text.get()),
         RyValueOf(bc.get()), "b c", "3"},
        {"symmetric difference of a text", RyExecArrays::ExecSymmetricDifference,
         RyValueOf(text.get()), RyValueOf(bc.get()), "b c", "3"},
    };
    for (const Row &row : rows)
    {
        RyExecContext context;
        RyOwned<RyValue> result;
        row.command(context, row.left, row.right, result.out());
        // The result is a general value that need not be an array, so its type is settled before
        // it is read as one.
        ASSERT_EQ(RyValueGetTypeCode(result), kRyValueTypeCodeArray) << row.name;
        RyArrayRef array = RyValueAs<RyArray>(result);
        std::string keys;
        // Asks for the keys in a fixed order, which keeps the expected text independent of how the
        // array iterates.
        for (const char *key : {"a", "b", "c"})
            if (ElementText(context, array, key) != "<none>")
                keys += keys.empty() ? key : std::string(" ") + key;
        EXPECT_EQ(keys, row.keys) << row.name;
        EXPECT_EQ(ElementText(context, array, "b"), row.b) << row.name;
    }

    RyExecContext context;
    RyOwned<RyValue> result;
    // With a text on the right there are no keys to share: the result is empty and is not even an
    // array.
    RyExecArrays::ExecIntersect(context, RyValueOf(ab.get()), RyValueOf(text.get()), result.out());
    EXPECT_EQ(ElementTextOf(context, result), "");
    EXPECT_NE(RyValueGetTypeCode(result), kRyValueTypeCodeArray);
    RyOwned<RyValue> unchanged;
    // Here the left operand is the text, and there are no keys to take from it, so it comes back
    // unchanged.
    RyExecArrays::ExecDifference(context, RyValueOf(text.get()), RyValueOf(ab.get()),
                                 unchanged.out());
    EXPECT_EQ(ElementTextOf(context, unchanged), "text");
}

TEST_F(ExecArrays, UnionKeysFollowCaseSensitivity)
{
    RyOwned<RyNumber> one = Integer(1), two = Integer(2);
    RyOwned<RyArray> lower = ArrayOf({{"a", RyValueOf(one.get())}});
    RyOwned<RyArray> upper = ArrayOf({{"A", RyValueOf(two.get())}});
    RyExecContext caseless;
    RyOwned<RyValue> merged;
    RyExecArrays::ExecUnion(caseless, RyValueOf(lower.get()), RyValueOf(upper.get()), merged.out());
    // Under the default comparison "a" and "A" are one key, and the left value 1 stays.
    EXPECT_EQ(RyArrayGetCount(RyValueAs<RyArray>(merged)), 1u);
    EXPECT_EQ(ElementText(caseless, RyValueAs<RyArray>(merged), "a"), "1");
    RyExecContext sensitive;
    sensitive.SetCompareOptions(kRyStringOptionExact);
    RyOwned<RyValue> both;
    RyExecArrays::ExecUnion(sensitive, RyValueOf(lower.get()), RyValueOf(upper.get()), both.out());
    // Under exact comparison they are two keys, so both elements survive.
    EXPECT_EQ(RyArrayGetCount(RyValueAs<RyArray>(both)), 2u);
}

TEST_F(ExecArrays, RecursiveForms)
{
    RyOwned<RyNumber> one = Integer(1), two = Integer(2);
    RyOwned<RyString> text = Text(u"t");
    RyOwned<RyArray> inner_left = ArrayOf({{"x", RyValueOf(one.get())}});
    RyOwned<RyArray> inner_right =
        ArrayOf({{"x", RyValueOf(two.get())}, {"y", RyValueOf(two.get())}});
    // Under "n" both sides hold an array; under "m" only this side does, as the other has a text
    // there.
    RyOwned<RyArray> left =
        ArrayOf({{"n", RyValueOf(inner_left.get())}, {"m", RyValueOf(inner_left.get())}});
    RyOwned<RyArray> right =
        ArrayOf({{"n", RyValueOf(inner_right.get())}, {"m", RyValueOf(text.get())}});
    RyExecContext context;
    RyOwned<RyValue> merged, common;
    RyExecArrays::ExecUnionRecursively(context, RyValueOf(left.get()), RyValueOf(right.get()),
                                       merged.out());
    RyValueRef n;
    ASSERT_TRUE(RyArrayFetchValue(RyValueAs<RyArray>(merged), true, Key("n"), n));
    // The inner arrays were merged rather than replaced: "x" is in both and keeps the left 1,
    // while "y" comes from the right with 2.
    EXPECT_EQ(ElementText(context, RyValueAs<RyArray>(n), "x"), "1");
    EXPECT_EQ(ElementText(context, RyValueAs<RyArray>(n), "y"), "2");

    // The operands are swapped, so the text under "m" is now in the first one. It is kept although
    // the other side holds an array there.
    RyExecArrays::ExecIntersectRecursively(context, RyValueOf(right.get()), RyValueOf(left.get()),
                                           common.out());
    RyValueRef m;
    ASSERT_TRUE(RyArrayFetchValue(RyValueAs<RyArray>(common), true, Key("n"), n));
    // Of "x" and "y" only "x" is also in the other inner array.
    EXPECT_EQ(RyArrayGetCount(RyValueAs<RyArray>(n)), 1u);
    ASSERT_TRUE(RyArrayFetchValue(RyValueAs<RyArray>(common), true, Key("m"), m));
    EXPECT_EQ(ElementTextOf(context, m), "t");
}

} // namespace
