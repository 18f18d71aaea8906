/*
 * Checks sets of integer indices kept as bits in 32-bit limbs, covering membership, set algebra,
 * equality, hashing, descriptions and copies. SetOf makes a fixed set, MutableOf a changeable copy
 * of one, and Members lists what iteration yields, so results compare as plain vectors. Some tests
 * also read limb_count, since the number of limbs may differ between sets that are equal.
 */
#include <vector>

#include "foundation/collections/set_internal.h"
#include "test_support.h"

namespace
{

RyOwned<RySet> SetOf(std::initializer_list<uint32_t> indices)
{
    RyOwned<RySet> set;
    EXPECT_TRUE(RySetCreateWithIndices(indices.begin(), uint32_t(indices.size()), set.out()));
    return set;
}

RyOwned<RySet> MutableOf(std::initializer_list<uint32_t> indices)
{
    RyOwned<RySet> set;
    EXPECT_TRUE(RySetMutableCopy(SetOf(indices), set.out()));
    return set;
}

// The order of iteration is kept, so the ascending vectors in the tests check the order as well as
// the content.
std::vector<uint32_t> Members(RySetRef set)
{
    std::vector<uint32_t> members;
    uint32_t cursor = 0;
    uint32_t index;
    while (RySetIterate(set, cursor, index))
        members.push_back(index);
    return members;
}

} // namespace

TEST(Set, MembershipAcrossLimbs)
{
    RyOwned<RySet> set;
    ASSERT_TRUE(RySetCreateMutable(set.out()));
    ASSERT_TRUE(RySetIncludeIndex(set, 40));
    // 40 / 32 is 1, so the bit lies in the second limb and two limbs are needed.
    EXPECT_EQ(set->limb_count, 2u);
    EXPECT_TRUE(RySetContainsIndex(set, 40));
    EXPECT_FALSE(RySetContainsIndex(set, 39));
    EXPECT_FALSE(RySetContainsIndex(set, 1000));
    ASSERT_TRUE(RySetExcludeIndex(set, 40));
    // Excluding an index far beyond the stored limbs succeeds and changes nothing.
    ASSERT_TRUE(RySetExcludeIndex(set, 5000));
    EXPECT_TRUE(RySetIsEmpty(set));

    RyOwned<RySet> frozen = SetOf({3});
    EXPECT_FALSE(RySetIncludeIndex(frozen, 4));
    EXPECT_EQ(Members(frozen), std::vector<uint32_t>{3});
}

TEST(Set, Algebra)
{
    struct Row
    {
        const char *operation;
        std::initializer_list<uint32_t> left;
        std::initializer_list<uint32_t> right;
        std::vector<uint32_t> result;
    } rows[] = {
        {"union", {1, 40}, {2, 70}, {1, 2, 40, 70}},
        {"difference", {1, 40, 70}, {40}, {1, 70}},
        {"intersect", {1, 40}, {1}, {1}},
        {"intersect", {1, 40}, {}, {}},
        {"union", {}, {}, {}},
    };
    for (const Row &row : rows)
    {
        RyOwned<RySet> left = MutableOf(row.left);
        RyOwned<RySet> right = SetOf(row.right);
        std::string operation = row.operation;
        // The result replaces left, which is why left is a mutable copy while right may be fixed.
        // A name other than union or difference runs as an intersection.
        bool done = operation == "union"        ? RySetUnion(left, right)
                    : operation == "difference" ? RySetDifference(left, right)
                                                : RySetIntersect(left, right);
        ASSERT_TRUE(done);
        EXPECT_EQ(Members(left), row.result) << row.operation;
    }
    RyOwned<RySet> trimmed = MutableOf({1, 40});
    ASSERT_TRUE(RySetIntersect(trimmed, SetOf({1})));
    // Intersection drops the limb that held 40, whereas excluding an index keeps its limb, as the
    // next test shows.
    EXPECT_EQ(trimmed->limb_count, 1u);

    EXPECT_TRUE(RySetContains(SetOf({1, 2, 40}), SetOf({2, 40})));
    EXPECT_FALSE(RySetContains(SetOf({1, 2}), SetOf({2, 40})));
    EXPECT_TRUE(RySetIntersects(SetOf({1, 40}), SetOf({40, 90})));
    EXPECT_FALSE(RySetIntersects(SetOf({1}), SetOf({2})));
}

TEST(Set, TrailingZeroLimbsChangeNothing)
{
    RyOwned<RySet> plain = SetOf({1, 5});
    RyOwned<RySet> padded = MutableOf({1, 5, 100});
    // 100 / 32 is 3, so four limbs exist, and the last three are zero once 100 is gone. Equality
    // and hash must ignore them, or equal sets would hash differently.
    ASSERT_TRUE(RySetExcludeIndex(padded, 100));
    EXPECT_EQ(padded->limb_count, 4u);
    EXPECT_TRUE(RyValueIsEqualTo(plain, padded));
    EXPECT_EQ(RyValueHash(plain), RyValueHash(padded));
    EXPECT_EQ(RyValueHash(kRyEmptySet), 0u);
}

TEST(Set, DescriptionsAndCopies)
{
    struct Row
    {
        std::initializer_list<uint32_t> indices;
        std::u16string description;
    } rows[] = {{{0, 3, 32}, u"{0,3,32}"}, {{}, u"{}"}, {{7}, u"{7}"}};
    for (const Row &row : rows)
    {
        RyOwned<RyString> description;
        ASSERT_TRUE(RyValueCopyDescription(SetOf(row.indices), description.out()));
        EXPECT_EQ(TextOf(description), row.description);
    }

    RyOwned<RySet> original = MutableOf({1});
    RyOwned<RySet> copy;
    ASSERT_TRUE(RySetCopy(original, copy.out()));
    // Changing the original after the copy shows that the copy does not see later changes.
    ASSERT_TRUE(RySetIncludeIndex(original, 2));
    EXPECT_EQ(Members(copy), std::vector<uint32_t>{1});
    EXPECT_FALSE(RySetIsMutable(copy));
}
