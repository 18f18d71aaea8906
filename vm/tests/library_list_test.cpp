// The list module through the VM: pushes and pops on an in-out list, fetches and stores by
// the position rules, a repeat that ends at once over the empty list, a refused store that
// leaves the caller's list alone, pops in a loop that fail once the list is empty, and scalars
// of several types pushed through one parameter.
#include <iterator>
#include <string>
#include <utility>

#include "foundation/collections/proper_list.h"
#include "vm/tests/vm_test_support.h"

namespace
{

// An empty vector gives the empty list, which the repeat test relies on. A failed creation is
// reported but does not stop the test, since a function with a return value cannot use ASSERT.
RyOwned<RyValue> List(std::vector<RyValueRef> elements)
{
    RyProperListRef list = nullptr;
    EXPECT_TRUE(RyProperListCreate(elements.data(), uint32_t(elements.size()), list));
    return RyOwned<RyValue>(RyValueOf(list));
}

// Turns the list into a vector so that one comparison covers length, order and values. It suits
// lists of integers only; mixed or nested ones are read with RealOf or Show.
std::vector<int64_t> Integers(RyValueRef value)
{
    std::vector<int64_t> integers;
    RyProperListRef list = RyValueAs<RyProperList>(value);
    for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
        integers.push_back(IntegerOf(RyProperListFetchElementAtIndex(list, i)));
    return integers;
}

class LibraryListTest : public ModuleTest
{
  protected:
    void SetUp() override { m_module = LoadUsable(FixtureText("library_list.vma")); }

    bool Run(const char *handler, std::vector<RyValueRef> arguments, RyOwned<RyValue> &r_result)
    {
        return Call(m_module, handler, std::move(arguments), r_result);
    }

    RyScriptModuleRef m_module = nullptr;
};

TEST_F(LibraryListTest, PushesPopsAndRepeats)
{
    RyOwned<RyValue> result;
    ASSERT_TRUE(Run("PushPushPop", {List({Integer(1)}), Integer(5)}, result)) << TakeErrorMessage();
    EXPECT_EQ(Integers(result), (std::vector<int64_t>{5, 5}));
    ASSERT_TRUE(Run("Reversed", {List({Integer(1), Integer(2), Integer(3)})}, result))
        << TakeErrorMessage();
    EXPECT_EQ(Integers(result), (std::vector<int64_t>{3, 2, 1}));
    ASSERT_TRUE(Run("Reversed", {List({})}, result)) << TakeErrorMessage();
    EXPECT_TRUE(Integers(result).empty());
}

TEST_F(LibraryListTest, PopsInALoopStopAtTheEmptyListWithTheCallersListWhole)
{
    // One owned list serves all three calls. Two pops leave [1] and three leave the empty list;
    // five fail, because the fourth finds nothing to take. Had a call changed the caller's list,
    // the next would start with fewer than three elements and its result would differ.
    RyOwned<RyValue> target = List({Integer(1), Integer(2), Integer(3)}), result;
    ASSERT_TRUE(Run("PoppedTimes", {target, Integer(2)}, result)) << TakeErrorMessage();
    EXPECT_EQ(Integers(result), (std::vector<int64_t>{1}));
    ASSERT_TRUE(Run("PoppedTimes", {target, Integer(3)}, result)) << TakeErrorMessage();
    EXPECT_TRUE(Integers(result).empty());
    EXPECT_FALSE(Run("PoppedTimes", {target, Integer(5)}, result));
    EXPECT_EQ(TakeErrorMessage(), "pop from empty list");
    EXPECT_EQ(Integers(target), (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(LibraryListTest, ScalarsOfSeveralTypesThroughOneParameterKeepTheirOwnValues)
{
    RyOwned<RyValue> result;
    ASSERT_TRUE(Run("PushedScalars", {Integer(3), Integer(-2), Real(0.5)}, result))
        << TakeErrorMessage();
    RyProperListRef list = RyValueAs<RyProperList>(result);
    // Five pushes come from three arguments, with the first two used again at the end. A value
    // left over from an earlier push of another type would show up in the last places. RealOf
    // reads the integers as well, so one array of doubles covers both kinds.
    const double expected[] = {3, -2, 0.5, 3, -2};
    ASSERT_EQ(RyProperListGetLength(list), std::size(expected));
    for (uint32_t i = 0; i < std::size(expected); i++)
        EXPECT_EQ(RealOf(RyProperListFetchElementAtIndex(list, i)), expected[i]) << i;
}

TEST_F(LibraryListTest, ElementsFollowThePositionRules)
{
    RyOwned<RyValue> target = List({Integer(1), Integer(2), Integer(3)}), result;
    ASSERT_TRUE(Run("Element", {Integer(-1), target}, result));
    EXPECT_EQ(IntegerOf(result), 3);
    EXPECT_FALSE(Run("Element", {Integer(0), target}, result));
    EXPECT_EQ(TakeErrorMessage(), "chunk index out of range");
    // INT32_MIN has no positive counterpart in 32 bits, which makes it the edge case for counting
    // back from the end. It must be refused like any other position outside the list.
    EXPECT_FALSE(Run("Element", {Integer(INT32_MIN), target}, result));
    EXPECT_EQ(TakeErrorMessage(), "chunk index out of range");
    ASSERT_TRUE(Run("Stored", {Integer(9), Integer(2), target}, result));
    EXPECT_EQ(Integers(result), (std::vector<int64_t>{1, 9, 3}));
    // Position 4 is one past the end of three elements: a store replaces an element and does not
    // extend the list. The arguments run value, position, target.
    EXPECT_FALSE(Run("Stored", {Integer(9), Integer(4), target}, result));
    EXPECT_EQ(TakeErrorMessage(), "chunk index out of range");
    EXPECT_EQ(Integers(target), (std::vector<int64_t>{1, 2, 3}));
}

// Writes nested lists as text by calling itself for each element, so [1, [1]] becomes "[1 [1]]".
// Whatever is not a list must be an integer. The recursion ends only because no list contains
// itself.
std::string Show(RyValueRef value)
{
    if (RyValueGetTypeCode(value) != kRyValueTypeCodeProperList)
        return std::to_string(IntegerOf(value));
    RyProperListRef list = RyValueAs<RyProperList>(value);
    std::string text = "[";
    for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
        text += (i > 0 ? " " : "") + Show(RyProperListFetchElementAtIndex(list, i));
    return text + "]";
}

TEST_F(LibraryListTest, AListChangedInPlaceKeepsWhatWasSharedBefore)
{
    RyOwned<RyValue> result;
    ASSERT_TRUE(Run("PushedAfterSharing", {Integer(4)}, result)) << TakeErrorMessage();
    EXPECT_EQ(Integers(result), (std::vector<int64_t>{4, 4}));
    // The later pushes take the direct call path, which must not lend a list that is also the
    // value pushed.
    ASSERT_TRUE(Run("PushedOntoItself", {Integer(1)}, result)) << TakeErrorMessage();
    // Each push adds the list as it was just before: [1] becomes [1 [1]], and pushing that onto
    // itself gives [1 [1] [1 [1]]]. If the pushed value were the list being changed, its inner
    // copies would grow along with it.
    EXPECT_EQ(Show(result), "[1 [1] [1 [1]]]");
}

} // namespace
