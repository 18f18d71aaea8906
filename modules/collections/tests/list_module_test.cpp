// The list module called directly: stores that nest and splices that flatten, inserts at the
// ends, searches around positions, pushes and pops, and changes refused without a trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/collections/list_module.h"
#include "testing/caught_error.h"

namespace
{

// Changes, searches, pushes and pops run on short lists of numbers, and the outcome is mostly
// compared as bracketed text. The global environment starts the foundation before the first test
// of the program and shuts it down after the last. List makes a fresh list whose one reference the
// caller must release, while Number returns an owner. After a refused call the test takes the
// pending error's message, which both checks the wording and clears the way for the next call.
class CollectionsEnvironment : public testing::Environment
{
  public:
    void SetUp() override { ASSERT_TRUE(RyFoundationStartup()); }
    void TearDown() override { RyFoundationShutdown(); }
};

// The constant exists for its initialiser: registering has to happen before the tests run, and a
// namespace-scope variable gets that done during static initialisation. GoogleTest takes over the
// environment and deletes it, so nothing here may.
const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new CollectionsEnvironment);

RyOwned<RyValue> Number(int32_t value)
{
    RyNumberRef number = nullptr;
    EXPECT_TRUE(RyNumberCreateWithInteger(value, number));
    return RyOwned<RyValue>(RyValueOf(number));
}

// The owners in held keep the numbers alive until the list is created; they let go on return, and
// from then on the list's own references keep the elements. With no values the count is 0 and the
// data pointer may be null.
RyProperListRef List(const std::vector<int32_t> &values)
{
    std::vector<RyOwned<RyValue>> held;
    std::vector<RyValueRef> elements;
    for (int32_t value : values)
    {
        held.push_back(Number(value));
        // The plain reference stays good when held grows later, because growth moves the owners
        // and not the values they refer to.
        elements.push_back(held.back());
    }
    RyProperListRef list = nullptr;
    EXPECT_TRUE(RyProperListCreate(elements.data(), uint32_t(elements.size()), list));
    return list;
}

// The list written out, nested lists in brackets.
std::string Show(RyValueRef value)
{
    // Whatever is not a list is read as a number, so this suits just numbers and lists of them.
    // The recursion adds the inner brackets: a list of 1, the list 8 9, and 4 gives [1 [8 9] 4].
    if (RyValueGetTypeCode(value) != kRyValueTypeCodeProperList)
        return std::to_string(RyNumberFetchAsInteger(RyValueAs<RyNumber>(value)));
    RyProperListRef list = RyValueAs<RyProperList>(value);
    std::string text = "[";
    for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
        text += (i > 0 ? " " : "") + Show(RyProperListFetchElementAtIndex(list, i));
    return text + "]";
}

// One row of the table: the change is run on the target [1 2 3 4] with the source [8 9], and the
// result is the target's text afterwards.
struct Change
{
    const char *name;
    // A plain function pointer is enough because the rows' lambdas capture nothing. The target
    // goes by reference, since a change may leave another list in the caller's variable.
    bool (*change)(RyProperListRef source, RyProperListRef &x_target);
    const char *result; // nullptr: refused with "chunk index out of range"
};

TEST(ListModuleTest, StoresNestSplicesFlattenAndInsertsReachBothEnds)
{
    // With four elements, "after 0" is the front and "before 5" the end, while "after 5" and
    // "before 0" fall outside and are refused. Negative positions count from the end: -1 is
    // element 4 and -2 element 3, so deleting 2 to -2 removes 2 and 3 and leaves [1 4].
    const Change rows[] = {
        {"store into 2 to 3",
         [](RyProperListRef s, RyProperListRef &t)
         { return RyListStoreElementRangeOf(RyValueOf(s), 2, 3, t); },
         "[1 [8 9] 4]"},
        {"splice into 2 to 3",
         [](RyProperListRef s, RyProperListRef &t)
         { return RyListSpliceIntoElementRangeOf(s, 2, 3, t); },
         "[1 8 9 4]"},
        {"store after 0",
         [](RyProperListRef, RyProperListRef &t)
         { return RyListStoreAfterElementOf(Number(7), 0, t); },
         "[7 1 2 3 4]"},
        {"store before 5",
         [](RyProperListRef, RyProperListRef &t)
         { return RyListStoreBeforeElementOf(Number(7), 5, t); },
         "[1 2 3 4 7]"},
        {"store after 5",
         [](RyProperListRef, RyProperListRef &t)
         { return RyListStoreAfterElementOf(Number(7), 5, t); },
         nullptr},
        {"store before 0",
         [](RyProperListRef, RyProperListRef &t)
         { return RyListStoreBeforeElementOf(Number(7), 0, t); },
         nullptr},
        {"splice before",
         [](RyProperListRef s, RyProperListRef &t) { return RyListSpliceBefore(s, t); },
         "[8 9 1 2 3 4]"},
        {"splice after -1",
         [](RyProperListRef s, RyProperListRef &t) { return RyListSpliceAfterElementOf(s, -1, t); },
         "[1 2 3 4 8 9]"},
        {"delete 2 to -2",
         [](RyProperListRef, RyProperListRef &t)
         { return RyListExecDeleteElementRangeOf(2, -2, t); },
         "[1 4]"},
        {"delete 0",
         [](RyProperListRef, RyProperListRef &t) { return RyListExecDeleteElementOf(0, t); },
         nullptr},
        {"reverse",
         [](RyProperListRef, RyProperListRef &t) { return RyListExecReverseElementsOf(t); },
         "[4 3 2 1]"},
    };
    // Each change once on a target held once, which changes in place, and once on a target that
    // a second holder shares, which must keep seeing the list as it was.
    for (const Change &row : rows)
        for (bool shared : {false, true})
        {
            SCOPED_TRACE(std::string(row.name) + (shared ? ", shared" : ", held once"));
            RyOwned<RyProperList> source(List({8, 9}));
            RyProperListRef target = List({1, 2, 3, 4});
            // The extra retain is what makes the target shared. In the other pass this owner stays
            // null, so it may be looked at only under the check for shared below.
            RyOwned<RyProperList> other(shared ? RyValueRetain(target) : nullptr);
            bool ok = row.change(source, target);
            if (row.result == nullptr)
            {
                EXPECT_FALSE(ok);
                // The message is taken before anything else runs, so no error is left pending for
                // the next row. The target must still read as it did before the refused call.
                EXPECT_EQ(TakeErrorMessage(), "chunk index out of range");
                EXPECT_EQ(Show(RyValueOf(target)), "[1 2 3 4]");
            }
            else
            {
                ASSERT_TRUE(ok) << TakeErrorMessage();
                EXPECT_EQ(Show(RyValueOf(target)), row.result);
            }
            if (shared)
            {
                EXPECT_EQ(Show(RyValueOf(other.get())), "[1 2 3 4]");
            }
            // However the change went about its work, and also after a refusal, the caller must be
            // left with an immutable list.
            EXPECT_FALSE(RyProperListIsMutable(target));
            RyValueRelease(target);
        }
}

TEST(ListModuleTest, SearchesAroundPositions)
{
    RyOwned<RyProperList> list(List({2, 1, 2}));
    // The value 99 is no answer expected here, so a search that succeeds without setting the index
    // fails the first check.
    uint32_t index = 99;
    // Positions are counted from the start of the list, not from where the search begins: the
    // match after 2 is answered as 3, not 1.
    ASSERT_TRUE(RyListEvalIndexOfElementAfter(false, Number(2), 2, list, index));
    EXPECT_EQ(index, 3u);
    ASSERT_TRUE(RyListEvalIndexOfElementBefore(false, Number(2), 3, list, index));
    EXPECT_EQ(index, 1u);
    // Before 0 takes in the whole list, and of the matches at 1 and 3 the later one is answered.
    ASSERT_TRUE(RyListEvalIndexOfElementBefore(false, Number(2), 0, list, index));
    EXPECT_EQ(index, 3u);
    // The flag true asks for the last match, 3 rather than 1.
    ASSERT_TRUE(RyListEvalIndexOfElement(true, Number(2), list, index));
    EXPECT_EQ(index, 3u);
    // Finding nothing is no failure: the call succeeds and answers 0, which can't be mistaken for
    // a position because those start at 1.
    ASSERT_TRUE(RyListEvalIndexOfElement(false, Number(5), list, index));
    EXPECT_EQ(index, 0u);
    RyOwned<RyProperList> needle(List({1, 2}));
    ASSERT_TRUE(RyListEvalOffsetOfListAfter(false, needle, 1, list, index));
    EXPECT_EQ(index, 2u);
    // The needle fills elements 2 and 3, but before 3 leaves just 1 and 2 to search, so no whole
    // match fits and the answer is 0.
    ASSERT_TRUE(RyListEvalOffsetOfListBefore(false, needle, 3, list, index));
    EXPECT_EQ(index, 0u);
    RyOwned<RyProperList> empty(List({}));
    ASSERT_TRUE(RyListEvalIndexOfElement(false, Number(2), empty, index));
    EXPECT_EQ(index, 0u);
}

TEST(ListModuleTest, PushesPopsAndTheEndsOfEmptyLists)
{
    RyProperListRef target = List({});
    // The flag picks the end: false pushes at the back, true at the front. The three pushes give
    // [1], then [0 1], then [0 1 nothing].
    ASSERT_TRUE(RyListExecPushSingleElementOnto(Number(1), false, target));
    ASSERT_TRUE(RyListExecPushSingleElementOnto(Number(0), true, target));
    // A null reference is stored as the null value, so what is fetched or popped later is kRyNull
    // and not a null pointer.
    ASSERT_TRUE(RyListExecPushSingleElementOnto(nullptr, false, target));
    ASSERT_EQ(RyProperListGetLength(target), 3u);
    EXPECT_EQ(RyProperListFetchElementAtIndex(target, 2), kRyNull);
    // Popping hands over a reference, which the owner releases. As a stored nothing comes back as
    // kRyNull, a null pointer is left to mean that the pop failed.
    RyOwned<RyValue> last(RyListExecPopElement(false, target));
    EXPECT_EQ(last.get(), kRyNull);
    RyOwned<RyValue> first(RyListExecPopElement(true, target));
    EXPECT_EQ(Show(first), "0");
    EXPECT_EQ(Show(RyValueOf(target)), "[1]");
    RyOwned<RyValue> only(RyListExecPopElement(true, target));
    // The list is empty by now, so this pop fails and leaves an error pending that must be taken
    // before the next check.
    EXPECT_EQ(RyListExecPopElement(true, target), nullptr);
    EXPECT_EQ(TakeErrorMessage(), "pop from empty list");
    RyValueRef head = nullptr;
    EXPECT_FALSE(RyListEvalHeadOf(target, head));
    EXPECT_EQ(TakeErrorMessage(), "chunk index out of range");
    uint32_t iterator = 0;
    // On an empty list the loop call answers false at once, so a loop body would not run at all.
    EXPECT_FALSE(RyListRepeatForEachElement(iterator, head, target));
    RyValueRelease(target);
}

// A list changed in place still freezes what it was given: a mutable string pushed onto it
// stays as it was pushed when its owner changes it afterwards.
TEST(ListModuleTest, AnElementPushedInPlaceIsFrozenWithTheList)
{
    RyProperListRef target = List({1});
    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringCreateMutable(0, text.out()));
    ASSERT_TRUE(RyStringAppendNativeChars(text, "ab", 2));
    ASSERT_TRUE(RyListExecPushSingleElementOnto(RyValueOf(text.get()), false, target));
    // The pushed string is still mutable for its owner: this append succeeds and makes it "abcd",
    // while the list's element has to stay "ab".
    ASSERT_TRUE(RyStringAppendNativeChars(text, "cd", 2));
    // The element is borrowed from the list, so it is checked before the target is released.
    RyValueRef element = RyProperListFetchElementAtIndex(target, 1);
    ASSERT_EQ(RyValueGetTypeCode(element), kRyValueTypeCodeString);
    EXPECT_FALSE(RyStringIsMutable(RyValueAs<RyString>(element)));
    EXPECT_TRUE(RyStringIsEqualTo(RyValueAs<RyString>(element), RySTR("ab"), kRyStringOptionExact));
    RyValueRelease(target);
}

} // namespace
