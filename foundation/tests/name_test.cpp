/*
 * Checks that equal text gives the same name object, so that names can be compared by pointer, and
 * that names differing only in case form a group whose key is its first name. Later members hold a
 * reference to that first name, which ties the order of creation and release to what lookups find.
 * The tests also reach names through native text, UTF-16 strings and integers, and follow the
 * shared table as it grows and shrinks. They look at process-wide state, so each gives back the
 * names it makes.
 */
#include <cstring>
#include <vector>

#include "foundation/values/name_internal.h"
#include "test_support.h"

namespace
{

RyOwned<RyName> Name(const std::u16string &text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithChars(text.data(), uint32_t(text.size()), name.out()));
    return name;
}

} // namespace

TEST(Name, CaselessGroupsShareOneKey)
{
    // Must be made before "foo": the first name of a group becomes its key, and the checks below
    // expect that to be this one.
    RyOwned<RyName> upper = Name(u"Foo");
    RyOwned<RyName> lower = Name(u"foo");
    RyOwned<RyName> again = Name(u"Foo");
    RyOwned<RyName> other = Name(u"bar");
    EXPECT_NE(upper.get(), lower.get());
    EXPECT_EQ(upper.get(), again.get());
    // Two holders, and the member foo keeps its group's first name alive.
    EXPECT_EQ(RyValueGetRetainCount(upper), 3u);
    EXPECT_EQ(RyNameGetCaselessSearchKey(upper), RyNameGetCaselessSearchKey(lower));
    EXPECT_TRUE(RyNameIsEqualToCaseless(upper, lower));
    // An exact comparison tells the case variants apart; the folded and caseless ones go by the
    // group.
    EXPECT_FALSE(RyNameIsEqualTo(upper, lower, kRyStringOptionExact));
    EXPECT_TRUE(RyNameIsEqualTo(upper, lower, kRyStringOptionFolded));
    EXPECT_TRUE(RyNameIsEqualTo(upper, lower, kRyStringOptionCaseless));
    EXPECT_FALSE(RyNameIsEqualToCaseless(upper, other));
    EXPECT_EQ(RyValueHash(upper), RyValueHash(lower));
    // Finds the group from a spelling that was never made into a name and returns its first name,
    // not a member. No reference comes with it, so nothing is released.
    EXPECT_EQ(RyNameLookupCaseless(MakeNative("FOO")), upper.get());
    EXPECT_EQ(RyNameLookupCaseless(MakeNative("no such name")), nullptr);

    // Storage form does not matter: a UTF-16 copy of the text finds the same name.
    RyOwned<RyString> unicode;
    ASSERT_TRUE(RyStringCreateUnicodeWithChars(u"Foo", 3, unicode.out()));
    RyOwned<RyName> from_unicode;
    ASSERT_TRUE(RyNameCreate(unicode, from_unicode.out()));
    EXPECT_EQ(from_unicode.get(), upper.get());
}

// Uses plain references instead of owners, because the order of the releases is what is tested.
TEST(Name, TheFirstNameOfAGroupOutlivesItsMembers)
{
    RyNameRef first;
    ASSERT_TRUE(RyNameCreateWithNativeChars("Group", 5, first));
    RyNameRef member;
    ASSERT_TRUE(RyNameCreateWithNativeChars("GROUP", 5, member));
    RyValueRelease(first);
    // The member's reference keeps the first name, and with it the group's key.
    EXPECT_EQ(RyNameGetCaselessSearchKey(member), first);
    RyNameRef back;
    // Asking for the text again finds the first name still in the table and adds a reference,
    // rather than making a second "Group".
    ASSERT_TRUE(RyNameCreateWithNativeChars("Group", 5, back));
    EXPECT_EQ(back, first);
    RyValueRelease(back);
    // The last member goes and drops its hold on the first name, so the whole group leaves the
    // table.
    RyValueRelease(member);
    EXPECT_EQ(RyNameLookupCaseless(MakeNative("group")), nullptr);
}

// Native text finds the names made from strings of either storage, each case variant its own.
TEST(Name, NativeCharsFindTheNamesMadeFromStrings)
{
    RyOwned<RyName> first = Name(u"Alpha");
    RyOwned<RyString> unicode;
    ASSERT_TRUE(RyStringCreateUnicodeWithChars(u"ALPHA", 5, unicode.out()));
    RyOwned<RyName> member;
    ASSERT_TRUE(RyNameCreate(unicode, member.out()));
    struct Row
    {
        const char *text;
        // Borrowed from the owners above, which outlive the rows.
        RyNameRef expected;
    } rows[] = {{"Alpha", first}, {"ALPHA", member}, {"", kRyEmptyName}};
    for (const Row &row : rows)
    {
        RyOwned<RyName> found;
        ASSERT_TRUE(
            RyNameCreateWithNativeChars(row.text, uint32_t(std::strlen(row.text)), found.out()));
        EXPECT_EQ(found.get(), row.expected) << row.text;
    }
    // A third spelling gets a name of its own, but its key is still the group's first name, not
    // the latest member.
    RyOwned<RyName> variant;
    ASSERT_TRUE(RyNameCreateWithNativeChars("alpha", 5, variant.out()));
    EXPECT_NE(variant.get(), first.get());
    EXPECT_NE(variant.get(), member.get());
    EXPECT_EQ(RyNameGetCaselessSearchKey(variant), first.get());
    EXPECT_EQ(TextOf(RyNameGetString(variant)), u"alpha");
}

// An index names the same object as its decimal text. INT32_MIN is included because its positive
// counterpart does not fit in 32 bits.
TEST(Name, IndexNames)
{
    struct Row
    {
        int32_t index;
        const char *text;
    } rows[] = {{-5, "-5"}, {0, "0"}, {42, "42"}, {INT32_MIN, "-2147483648"}};
    for (const Row &row : rows)
    {
        RyOwned<RyName> from_text;
        ASSERT_TRUE(RyNameCreateWithNativeChars(row.text, uint32_t(std::strlen(row.text)),
                                                from_text.out()));
        RyOwned<RyName> from_index;
        ASSERT_TRUE(RyNameCreateWithIndex(row.index, from_index.out()));
        EXPECT_EQ(from_index.get(), from_text.get()) << row.text;
        EXPECT_EQ(RyNameLookupIndex(row.index), from_text.get());
    }
    // A lookup does not create: an index nobody has named gives null.
    EXPECT_EQ(RyNameLookupIndex(987654321), nullptr);

    RyOwned<RyName> made;
    ASSERT_TRUE(RyNameCreateWithIndex(123456, made.out()));
    EXPECT_EQ(TextOf(RyNameGetString(made)), u"123456");
}

TEST(Name, ConstantsAndEmptyText)
{
    RyOwned<RyName> empty = Name(u"");
    EXPECT_EQ(empty.get(), kRyEmptyName);
    EXPECT_TRUE(RyNameIsEmpty(empty));
    // Case matters for identity even with the constants: "TRUE" is a separate name that shares the
    // group of the constant.
    EXPECT_EQ(Name(u"TRUE").get() != kRyTrueName, true);
    EXPECT_EQ(RyNameGetCaselessSearchKey(Name(u"TRUE")), RyNameGetCaselessSearchKey(kRyTrueName));
    EXPECT_EQ(RyNAME("false"), kRyFalseName);
    RyValueRelease(kRyFalseName);
}

// The table doubles when the groups outnumber the buckets: 1024 groups still fit 1024 buckets, and
// the next one makes 2048. The test therefore needs the table to be at 1024 buckets when it
// starts.
TEST(Name, TableDoublesAndHalves)
{
    uint32_t base_groups = RyNameTableGetGroupCount();
    uint32_t buckets = RyNameTableGetBucketCount();
    ASSERT_EQ(buckets, 1024u);
    std::vector<RyNameRef> names;
    while (RyNameTableGetGroupCount() < buckets)
    {
        RyNameRef name;
        // Digits have no case, so each new index adds a group of its own and the loop reaches the
        // limit.
        ASSERT_TRUE(RyNameCreateWithIndex(int32_t(names.size()) + 5000000, name));
        names.push_back(name);
    }
    EXPECT_EQ(RyNameTableGetBucketCount(), 1024u);
    RyNameRef one_more;
    ASSERT_TRUE(RyNameCreateWithIndex(-5000000, one_more));
    // Stored last, as its index is outside the run from 5000000; the search loop below stops one
    // short of it.
    names.push_back(one_more);
    EXPECT_EQ(RyNameTableGetBucketCount(), 2048u);

    // Every name is still found after the move.
    for (size_t i = 0; i + 1 < names.size(); i++)
        ASSERT_EQ(RyNameLookupIndex(int32_t(i) + 5000000), names[i]);

    for (RyNameRef name : names)
        RyValueRelease(name);
    EXPECT_EQ(RyNameTableGetBucketCount(), 1024u);
    // Back to the starting count, which also shows that the lookups above took no references.
    EXPECT_EQ(RyNameTableGetGroupCount(), base_groups);
}
