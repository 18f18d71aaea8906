/*
 * Checks the ordered list type through its public calls: copying, editing, sorting, searching,
 * mapping and converting to and from arrays. The helpers turn plain integers into lists and read
 * lists back into vectors, so a test can state its input and expected result as literals. Several
 * tests run a table of cases through one loop, with the case name or range printed on failure.
 * Ownership is part of what is tested: a raw reference from a create, copy or pop call must be
 * released once, or handed to RyOwned, while fetched and iterated elements are borrowed.
 */
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/collections/proper_list_internal.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number_internal.h"
#include "test_support.h"

namespace
{

// The caller owns the returned reference and has to release it. EXPECT is used because the ASSERT
// macros of GoogleTest only compile in functions that return void.
RyValueRef Integer(int32_t value)
{
    RyNumberRef number;
    EXPECT_TRUE(RyNumberCreateWithInteger(value, number));
    return number;
}

// A list of integer numbers, mutable or immutable.
RyOwned<RyProperList> Numbers(const std::vector<int32_t> &values, bool mutable_list = false)
{
    RyOwned<RyProperList> list;
    EXPECT_TRUE(RyProperListCreateMutable(list.out()));
    for (int32_t value : values)
    {
        RyValueRef number = Integer(value);
        EXPECT_TRUE(RyProperListPushElementOntoBack(list, number));
        // The push gave the list its own reference, so the one made by Integer is dropped here;
        // otherwise every element would leak.
        RyValueRelease(number);
    }
    if (!mutable_list)
    {
        RyProperListRef frozen;
        EXPECT_TRUE(RyProperListCopy(list, frozen));
        // RyOwned takes over the reference that the copy call returned. The mutable list is
        // released on leaving the function, and the immutable copy lives on without it.
        return RyOwned<RyProperList>(frozen);
    }
    return list;
}

std::vector<int32_t> Contents(RyProperListRef list)
{
    std::vector<int32_t> values;
    // The cursor must start at 0 and is advanced by the iterator itself. Elements come back
    // borrowed, so nothing is released in the loop.
    uint32_t cursor = 0;
    RyValueRef element;
    while (RyProperListIterate(list, cursor, element))
        values.push_back(RyNumberFetchAsInteger(static_cast<RyNumberRef>(element)));
    return values;
}

// Receives pointers to the array slots, as a qsort comparator does, hence the extra dereference.
// It compares instead of subtracting, because the difference of two distant int32_t values can
// overflow.
int CompareIntegers(const void *left, const void *right)
{
    int32_t a = RyNumberFetchAsInteger(*static_cast<const RyNumberRef *>(left));
    int32_t b = RyNumberFetchAsInteger(*static_cast<const RyNumberRef *>(right));
    return a < b ? -1 : a > b ? 1 : 0;
}

// Orders pairs [key, tag] by their keys only.
int CompareKeys(void *context, RyValueRef left, RyValueRef right)
{
    *static_cast<int *>(context) += 1;
    auto key = [](RyValueRef pair)
    {
        return RyNumberFetchAsInteger(
            static_cast<RyNumberRef>(RyProperListFetchHead(static_cast<RyProperListRef>(pair))));
    };
    // Subtraction cannot overflow here, since the keys used with this comparator run from 0 to 9.
    // The tag is left out of the result, so pairs such as [3, 0] and [3, 2] count as equal.
    return key(left) - key(right);
}

} // namespace

// Copies in both directions, immutable from mutable and mutable from immutable, and changes one
// side after each copy to prove that the other side keeps its contents.
TEST(ProperList, CopiesAreIsolated)
{
    RyOwned<RyProperList> list = Numbers({1, 2}, true);
    RyOwned<RyProperList> copy;
    ASSERT_TRUE(RyProperListCopy(list, copy.out()));
    EXPECT_FALSE(RyProperListIsMutable(copy));
    RyValueRef three = Integer(3);
    // The copy was taken before this push, so it must stay at {1, 2} even if both lists shared
    // storage until now.
    ASSERT_TRUE(RyProperListPushElementOntoBack(list, three));
    EXPECT_EQ(Contents(copy), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Contents(list), (std::vector<int32_t>{1, 2, 3}));

    RyOwned<RyProperList> writer;
    ASSERT_TRUE(RyProperListMutableCopy(copy, writer.out()));
    ASSERT_TRUE(RyProperListPushElementOntoFront(writer, three));
    // The number has gone into two lists by now, and each holds its own reference, so the local
    // one can go.
    RyValueRelease(three);
    EXPECT_EQ(Contents(copy), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Contents(writer), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(RyValueHash(writer), 3u);
    // Compares against a list built separately, so equality has to come from the contents and not
    // from the identity of the object.
    EXPECT_TRUE(RyValueIsEqualTo(copy, Numbers({1, 2})));
    EXPECT_FALSE(RyValueIsEqualTo(list, writer));

    // A mutable element is frozen by the copy: changing it later leaves the copy alone.
    RyOwned<RyString> text = MakeMutable(u"ab");
    RyOwned<RyProperList> holder;
    ASSERT_TRUE(RyProperListCreateMutable(holder.out()));
    ASSERT_TRUE(RyProperListPushElementOntoBack(holder, text));
    RyOwned<RyProperList> frozen;
    ASSERT_TRUE(RyProperListCopy(holder, frozen.out()));
    ASSERT_TRUE(RyStringAppendChar(text, u'c'));
    // Borrowed from the frozen list, so it is not released and must not be used after that list is
    // gone.
    auto element = static_cast<RyStringRef>(RyProperListFetchHead(frozen));
    EXPECT_FALSE(RyStringIsMutable(element));
    EXPECT_EQ(TextOf(element), u"ab");
}

TEST(ProperList, UniquedListsStayAsTheyAre)
{
    RyOwned<RyProperList> list = Numbers({4, 5}, true);
    // Taken before the list is uniqued, so that the later count shows whether the entry added by
    // uniquing has gone again.
    uint32_t members = RyUniqueTableGetCount();
    RyValueRef unique;
    ASSERT_TRUE(RyValueInter(list, unique));
    // The uniqued list now lives only through the mutable list that shares it.
    RyValueRelease(unique);
    RyValueRef six = Integer(6);
    // Writing forces the mutable list away from the uniqued storage it shares. That drops the last
    // reference to the uniqued list, which must then leave the table.
    ASSERT_TRUE(RyProperListPushElementOntoBack(list, six));
    RyValueRelease(six);

    // The uniquing table must not hold on to the list that just died.
    EXPECT_EQ(RyUniqueTableGetCount(), members);
    EXPECT_EQ(Contents(list), (std::vector<int32_t>{4, 5, 6}));

    // Even its only reference does not make a uniqued list writable in place.
    RyValueRef eight = Integer(8);
    RyProperListRef sole;
    ASSERT_TRUE(RyProperListCreate(&eight, 1, sole));
    RyValueRelease(eight);
    RyValueRef interned;
    // This call consumes the reference in sole, so from here on only interned may be used.
    ASSERT_TRUE(RyValueInterAndRelease(sole, interned));
    ASSERT_TRUE(RyValueIsUnique(interned));
    RyProperListRef writable;
    // Consumes interned as well, which leaves writable as the one reference to release at the end.
    // The result must be a separate mutable list, although nobody else holds the uniqued one.
    ASSERT_TRUE(
        RyProperListMutableCopyAndRelease(static_cast<RyProperListRef>(interned), writable));
    EXPECT_FALSE(RyValueIsUnique(writable));
    EXPECT_TRUE(RyProperListIsMutable(writable));
    RyValueRelease(writable);
}

TEST(ProperList, ChangesKeepIndicesWithinTheList)
{
    // One edit and the contents it must leave behind; the name only labels a failure.
    struct Case
    {
        const char *name;
        std::function<bool(RyProperListRef)> change;
        std::vector<int32_t> expected;
    };
    auto with = [](int32_t value, std::function<bool(RyProperListRef, RyValueRef)> f)
    {
        // Captures by value because the returned function runs later, from the case table, when
        // the parameters of this lambda no longer exist. The number is created and released within
        // one call, so the list has to keep its own reference.
        return [value, f](RyProperListRef list)
        {
            RyValueRef number = Integer(value);
            bool ok = f(list, number);
            RyValueRelease(number);
            return ok;
        };
    };
    // Positions count from 0: inserting 9 at 2 puts it before the old element 2, giving {0, 1, 9,
    // 2, 3}. Positions and lengths beyond the end are clamped and still return true, so removing
    // index 4 of a four-element list succeeds and changes nothing. The last two cases pass the
    // list as its own source, where the elements to insert must be those from before the change:
    // inserting at 1 gives 0, then 0 1 2 3, then 1 2 3.
    const Case cases[] = {
        {"insert inside",
         with(9, [](auto l, auto v) { return RyProperListInsertElement(l, v, 2); }),
         {0, 1, 9, 2, 3}},
        {"insert past the end appends",
         with(9, [](auto l, auto v) { return RyProperListInsertElement(l, v, 99); }),
         {0, 1, 2, 3, 9}},
        {"push a run onto the front",
         with(9,
              [](auto l, auto v)
              {
                  // The same number fills both slots, so the list must count a reference for each
                  // place it occupies.
                  RyValueRef run[] = {v, v};
                  return RyProperListPushElementsOntoFront(l, run, 2);
              }),
         {9, 9, 0, 1, 2, 3}},
        {"insert a list",
         [](auto l) {
             // The temporary list dies when this statement ends, so the target needs its own
             // references to 7 and 8.
             return RyProperListInsertList(l, Numbers({7, 8}), 1);
         },
         {0, 7, 8, 1, 2, 3}},
        {"remove a run", [](auto l) { return RyProperListRemoveElements(l, 1, 2); }, {0, 3}},
        {"remove past the end clamps",
         [](auto l) { return RyProperListRemoveElements(l, 2, 99); },
         {0, 1}},
        {"remove outside the list",
         [](auto l) { return RyProperListRemoveElement(l, 4); },
         {0, 1, 2, 3}},
        {"remove the last", [](auto l) { return RyProperListRemoveElement(l, 3); }, {0, 1, 2}},
        {"remove everything", [](auto l) { return RyProperListRemoveElements(l, 0, 4); }, {}},
        {"reverse", [](auto l) { return RyProperListReverse(l); }, {3, 2, 1, 0}},
        {"append itself",
         [](auto l) { return RyProperListAppendList(l, l); },
         {0, 1, 2, 3, 0, 1, 2, 3}},
        {"insert itself",
         [](auto l) { return RyProperListInsertList(l, l, 1); },
         {0, 0, 1, 2, 3, 1, 2, 3}},
    };
    for (const Case &c : cases)
    {
        // Every change starts from a list that shares its elements with an immutable copy.
        RyOwned<RyProperList> original = Numbers({0, 1, 2, 3});
        RyOwned<RyProperList> list;
        ASSERT_TRUE(RyProperListMutableCopy(original, list.out()));
        ASSERT_TRUE(c.change(list)) << c.name;
        EXPECT_EQ(Contents(list), c.expected) << c.name;
        EXPECT_EQ(Contents(original), (std::vector<int32_t>{0, 1, 2, 3})) << c.name;
    }
}

TEST(ProperList, PopsAndFetchesAtTheEnds)
{
    RyOwned<RyProperList> list = Numbers({1, 2, 3}, true);
    RyValueRef element;
    ASSERT_TRUE(RyProperListPopFront(list, element));
    EXPECT_EQ(RyNumberFetchAsInteger(static_cast<RyNumberRef>(element)), 1);
    // A count of 1 shows that the pop handed the list's reference over to the caller: the list
    // kept none, and none leaked.
    EXPECT_EQ(RyValueGetRetainCount(element), 1u);
    RyValueRelease(element);
    ASSERT_TRUE(RyProperListPopBack(list, element));
    EXPECT_EQ(RyNumberFetchAsInteger(static_cast<RyNumberRef>(element)), 3);
    RyValueRelease(element);
    // Only the 2 is left, so both ends are the same object. Index 1 is then one past the end and
    // fetches null.
    EXPECT_EQ(RyProperListFetchHead(list), RyProperListFetchTail(list));
    EXPECT_EQ(RyProperListFetchElementAtIndex(list, 1), kRyNull);
    ASSERT_TRUE(RyProperListPopBack(list, element));
    RyValueRelease(element);

    // An empty list has nothing to give: null from fetches, false from pops.
    EXPECT_EQ(RyProperListFetchHead(list), kRyNull);
    EXPECT_EQ(RyProperListFetchTail(list), kRyNull);
    EXPECT_FALSE(RyProperListPopFront(list, element));
    EXPECT_FALSE(RyProperListPopBack(list, element));
    // A pop from an empty list is an ordinary false answer, not a failure that raises an error.
    EXPECT_FALSE(RyErrorIsPending());
}

// Pushes grow the element array with room to spare and pops give room back: neither may let a
// copy see the other's elements, nor lose one.
TEST(ProperList, ManyPushesAndPopsKeepEveryElementAndCopiesApart)
{
    std::vector<int32_t> expected;
    for (int32_t i = 1; i <= 1000; i++)
        expected.push_back(i);
    RyOwned<RyProperList> list = Numbers(expected, true);
    RyProperListRef copy;
    ASSERT_TRUE(RyProperListCopy(list, copy));
    // The raw reference from the copy call is adopted here, so frozen releases it at the end of
    // the test.
    RyOwned<RyProperList> frozen(copy);
    RyValueRef extra = Integer(1001);
    // This push happens while the copy is still alive, so the new element must not show up in it.
    ASSERT_TRUE(RyProperListPushElementOntoBack(list, extra));
    RyValueRelease(extra);
    EXPECT_EQ(Contents(frozen), expected);
    expected.push_back(1001);
    EXPECT_EQ(Contents(list), expected);

    // Pops 1001 down to 7 and checks each value, so an element lost or moved while the storage
    // shrinks is noticed at once. Six elements remain.
    for (int32_t i = 1001; i > 6; i--)
    {
        RyValueRef element;
        ASSERT_TRUE(RyProperListPopBack(list, element));
        EXPECT_EQ(RyNumberFetchAsInteger(static_cast<RyNumberRef>(element)), i);
        RyValueRelease(element);
    }
    EXPECT_EQ(Contents(list), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    // Removing three elements from index 1 turns {1, 2, 3, 4, 5, 6} into {1, 5, 6}; the push then
    // puts 0 in front.
    ASSERT_TRUE(RyProperListRemoveElements(list, 1, 3));
    RyValueRef zero = Integer(0);
    ASSERT_TRUE(RyProperListPushElementOntoFront(list, zero));
    RyValueRelease(zero);
    EXPECT_EQ(Contents(list), (std::vector<int32_t>{0, 1, 5, 6}));
    EXPECT_EQ(RyProperListGetLength(frozen), 1000u);
}

// Sorts pairs with many repeated keys and compares the result with std::stable_sort, in both
// directions.
TEST(ProperList, StableSortKeepsTheOrderOfEqualKeys)
{
    // Pairs [key, tag]; the tags tell equal keys apart.
    std::mt19937 random(7);
    // The generator has a fixed seed, so each run sees the same pairs. With 200 pairs and ten
    // possible keys, duplicates are certain, and tags rise in insertion order.
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t tag = 0; tag < 200; tag++)
        pairs.push_back({int32_t(random() % 10), tag});

    for (bool descending : {false, true})
    {
        RyOwned<RyProperList> list;
        ASSERT_TRUE(RyProperListCreateMutable(list.out()));
        for (auto [key, tag] : pairs)
        {
            RyValueRef members[] = {Integer(key), Integer(tag)};
            RyProperListRef pair;
            ASSERT_TRUE(RyProperListCreate(members, 2, pair));
            ASSERT_TRUE(RyProperListPushElementOntoBack(list, pair));
            // The list holds the pair and the pair holds its members, so all three local
            // references are dropped once the push is done.
            RyValueRelease(pair);
            RyValueRelease(members[0]);
            RyValueRelease(members[1]);
        }
        int calls = 0;
        // The same comparator serves both directions; the descending flag alone turns the order
        // round. The context pointer carries the call counter to CompareKeys.
        ASSERT_TRUE(RyProperListStableSort(list, descending, CompareKeys, &calls));
        EXPECT_GT(calls, 0);

        std::vector<std::pair<int32_t, int32_t>> expected = pairs;
        // Descending order is not the ascending result reversed, since equal keys keep their
        // insertion order. For (3,0), (5,1), (3,2) it is (5,1), (3,0), (3,2), while reversing
        // would put tag 2 before tag 0.
        std::stable_sort(expected.begin(), expected.end(),
                         [descending](auto a, auto b)
                         { return descending ? a.first > b.first : a.first < b.first; });
        std::vector<std::pair<int32_t, int32_t>> sorted;
        for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
        {
            auto pair = static_cast<RyProperListRef>(RyProperListFetchElementAtIndex(list, i));
            std::vector<int32_t> members = Contents(pair);
            sorted.push_back({members[0], members[1]});
        }
        EXPECT_EQ(sorted, expected) << (descending ? "descending" : "ascending");
    }
}

// The two 3s look alike, so this checks the order of values only and says nothing about stability.
// The second sort starts from the ascending result of the first.
TEST(ProperList, QuickSortOrdersBothWays)
{
    RyOwned<RyProperList> list = Numbers({5, 3, 9, 1, 3}, true);
    ASSERT_TRUE(RyProperListSort(list, false, CompareIntegers));
    EXPECT_EQ(Contents(list), (std::vector<int32_t>{1, 3, 3, 5, 9}));
    ASSERT_TRUE(RyProperListSort(list, true, CompareIntegers));
    EXPECT_EQ(Contents(list), (std::vector<int32_t>{9, 5, 3, 3, 1}));
}

TEST(ProperList, SearchesClampTheirRanges)
{
    RyOwned<RyProperList> list = Numbers({5, 7, 5, 7, 5});
    // The offset is only compared when found is true; in the other cases its 0 is a filler.
    struct Case
    {
        const char *name;
        std::function<bool(uint32_t &)> search;
        bool found;
        uint32_t offset;
    };
    // Borrowed from the list, which outlives the cases below, so there is no release.
    RyValueRef five = RyProperListFetchHead(list);
    RyOwned<RyProperList> needle = Numbers({7, 5});
    RyOwned<RyProperList> empty = Numbers({});
    // Offsets are reported relative to the start of the searched range, not of the list. In {5, 7,
    // 5, 7, 5}, the first 5 from index 1 sits at index 2 and gives 1. The range {1, 0xFFFFFFFF}
    // has to be clamped without adding offset and length, which would wrap to 0 in 32 bits; the
    // last 5 at index 4 then gives 3. A match must fit in the range: {2, 2} covers 5, 7, and the 5
    // that would complete the needle lies outside.
    const Case cases[] = {
        {"first element from a start",
         [&](uint32_t &r) { return RyProperListFirstIndexOfElement(list, five, 1, r); }, true, 1},
        {"first element in a range",
         [&](uint32_t &r) {
             return RyProperListFirstIndexOfElementInRange(list, five, {1, 1}, r);
         },
         false, 0},
        {"last element, range past the end",
         [&](uint32_t &r) {
             return RyProperListLastIndexOfElementInRange(list, five, {1, 0xFFFFFFFF}, r);
         },
         true, 3},
        {"start past the end",
         [&](uint32_t &r) { return RyProperListFirstIndexOfElement(list, five, 9, r); }, false, 0},
        {"first sub-list",
         [&](uint32_t &r) { return RyProperListFirstOffsetOfList(list, needle, 0, r); }, true, 1},
        {"first sub-list from a start",
         [&](uint32_t &r) { return RyProperListFirstOffsetOfList(list, needle, 2, r); }, true, 1},
        {"last sub-list",
         [&](uint32_t &r) {
             return RyProperListLastOffsetOfListInRange(list, needle, {0, 0xFFFFFFFF}, r);
         },
         true, 3},
        {"sub-list must lie wholly inside",
         [&](uint32_t &r) {
             return RyProperListFirstOffsetOfListInRange(list, needle, {1, 3}, r);
         },
         true, 0},
        {"sub-list cut by the range",
         [&](uint32_t &r) {
             return RyProperListLastOffsetOfListInRange(list, needle, {2, 2}, r);
         },
         false, 0},
        {"range shorter than the needle",
         [&](uint32_t &r) {
             return RyProperListFirstOffsetOfListInRange(list, needle, {1, 1}, r);
         },
         false, 0},
        {"empty needle",
         [&](uint32_t &r) { return RyProperListFirstOffsetOfList(list, empty, 0, r); }, false, 0},
    };
    for (const Case &c : cases)
    {
        uint32_t offset = 0;
        EXPECT_EQ(c.search(offset), c.found) << c.name;
        if (c.found)
        {
            EXPECT_EQ(offset, c.offset) << c.name;
        }
    }

    EXPECT_TRUE(RyProperListBeginsWithList(list, Numbers({5, 7})));
    EXPECT_FALSE(RyProperListBeginsWithList(list, needle));
    EXPECT_TRUE(RyProperListEndsWithList(list, needle));
    // An empty list counts as the beginning and end of any list, even of an empty one, although
    // searching for it above finds nothing.
    EXPECT_TRUE(RyProperListBeginsWithList(list, empty));
    EXPECT_TRUE(RyProperListEndsWithList(empty, empty));
    EXPECT_FALSE(RyProperListEndsWithList(needle, list));
}

TEST(ProperList, TypeQueries)
{
    // Starts as a code that no check here expects, so the null code below proves that the call
    // wrote its result.
    RyValueTypeCode code = kRyValueTypeCodeArray;
    RyOwned<RyProperList> empty = Numbers({});
    EXPECT_TRUE(RyProperListIsHomogeneous(empty, code));
    EXPECT_EQ(code, kRyValueTypeCodeNull);
    // With no elements there is none of the wrong type, so the answer is true for a type that
    // never occurs.
    EXPECT_TRUE(RyProperListIsListOfType(empty, kRyValueTypeCodeString));

    RyOwned<RyProperList> numbers = Numbers({1, 2});
    EXPECT_TRUE(RyProperListIsHomogeneous(numbers, code));
    EXPECT_EQ(code, kRyValueTypeCodeNumber);
    RyOwned<RyString> text = MakeNative("x");
    RyValueRef mixed[] = {RyProperListFetchHead(numbers), text};
    RyOwned<RyProperList> list;
    ASSERT_TRUE(RyProperListCreate(mixed, 2, list.out()));
    EXPECT_FALSE(RyProperListIsHomogeneous(list, code));
    EXPECT_FALSE(RyProperListIsListOfType(list, kRyValueTypeCodeNumber));
}

TEST(ProperList, ConversionToAndFromArrays)
{
    RyOwned<RyString> x = MakeNative("x");
    RyOwned<RyString> y = MakeNative("y");
    RyValueRef values[] = {x, y};
    RyOwned<RyProperList> list;
    ASSERT_TRUE(RyProperListCreate(values, 2, list.out()));
    RyOwned<RyArray> array;
    ASSERT_TRUE(RyProperListConvertToArray(list, array.out()));
    EXPECT_FALSE(RyArrayIsMutable(array));
    EXPECT_EQ(RyArrayGetCount(array), 2u);
    RyValueRef found;
    // Lists count from 0 but the converted array counts from 1, so key 2 holds the second element.
    // The pointer comparison shows that the array refers to the same string and not to a copy.
    ASSERT_TRUE(RyArrayFetchValueAtIndex(array, 2, found));
    EXPECT_EQ(found, static_cast<RyValueRef>(y.get()));

    RyOwned<RyProperList> back;
    ASSERT_TRUE(RyArrayConvertToProperList(array, back.out()));
    EXPECT_TRUE(RyProperListIsEqualTo(back, list));

    RyOwned<RyArray> empty_array;
    ASSERT_TRUE(RyProperListConvertToArray(Numbers({}), empty_array.out()));
    // Empty results are compared by address: both conversions must return the shared empty
    // constant, not a new empty object.
    EXPECT_EQ(empty_array.get(), kRyEmptyArray);
    ASSERT_TRUE(RyArrayConvertToProperList(kRyEmptyArray, back.out()));
    EXPECT_EQ(back.get(), kRyEmptyProperList);
}

TEST(ProperList, DescriptionsMapsAndSublists)
{
    RyOwned<RyString> a = MakeNative("a");
    RyValueRef one = Integer(1);
    RyValueRef values[] = {a, one};
    RyOwned<RyProperList> list;
    ASSERT_TRUE(RyProperListCreate(values, 2, list.out()));
    RyValueRelease(one);
    RyOwned<RyString> description;
    ASSERT_TRUE(RyValueCopyDescription(list, description.out()));
    // Strings inside a list are described with quotes and numbers without.
    EXPECT_EQ(TextOf(description), u"[\"a\", 1]");
    ASSERT_TRUE(RyValueCopyDescription(kRyEmptyProperList, description.out()));
    EXPECT_EQ(TextOf(description), u"[]");

    RyOwned<RyProperList> numbers = Numbers({1, 2, 3});
    auto doubled = [](void *, RyValueRef element, RyValueRef &r_value)
    {
        // The callback hands a reference it owns to the map call, which is why the number is not
        // released here.
        r_value = Integer(2 * RyNumberFetchAsInteger(static_cast<RyNumberRef>(element)));
        return true;
    };
    RyOwned<RyProperList> mapped;
    ASSERT_TRUE(RyProperListMap(numbers, doubled, nullptr, mapped.out()));
    EXPECT_EQ(Contents(mapped), (std::vector<int32_t>{2, 4, 6}));
    EXPECT_FALSE(RyProperListIsMutable(mapped));

    // A failing callback gives no list and releases the results made before it.
    int budget = 2;
    auto limited = [](void *context, RyValueRef element, RyValueRef &r_value)
    {
        if ((*static_cast<int *>(context))-- == 0) return false;
        // Retained because the element is only borrowed, while the result must be a reference that
        // the map call may release.
        r_value = RyValueRetain(element);
        return true;
    };
    EXPECT_FALSE(RyProperListMap(numbers, limited, &budget, mapped.out()));

    struct Case
    {
        RyRange range;
        std::vector<int32_t> expected;
    };
    // Ranges are {offset, length} and are clamped to the three elements. For {1, 0xFFFFFFFF} only
    // two elements remain after the offset, giving {2, 3}; adding offset and length would wrap to
    // 0. An offset past the end, as in {5, 1}, still succeeds and gives an empty list.
    const Case cases[] = {
        {{1, 1}, {2}}, {{1, 0xFFFFFFFF}, {2, 3}}, {{2, 9}, {3}}, {{5, 1}, {}}, {{0, 0}, {}},
    };
    for (const Case &c : cases)
    {
        RyOwned<RyProperList> sublist;
        ASSERT_TRUE(RyProperListCopySublist(numbers, c.range, sublist.out()));
        EXPECT_EQ(Contents(sublist), c.expected) << c.range.offset << "," << c.range.length;
    }
}
