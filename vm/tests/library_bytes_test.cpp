// The byte and binary modules through the VM: chunk fetches, stores and deletes by the
// library's position rules, a repeat over the bytes, searches before a position and codes.
#include <string>
#include <utility>

#include "foundation/collections/data.h"
#include "vm/tests/vm_test_support.h"

namespace
{

// Reports a failed creation with EXPECT, because the ASSERT macros return without a value and
// cannot be used in a function that returns one. The length comes from the string, so a zero byte
// would not cut the data short.
RyOwned<RyValue> Data(const std::string &bytes)
{
    RyDataRef data = nullptr;
    EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data));
    return RyOwned<RyValue>(RyValueOf(data));
}

std::string BytesOf(RyValueRef value)
{
    RyDataRef data = RyValueAs<RyData>(value);
    return std::string(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                       RyDataGetLength(data));
}

class LibraryBytesTest : public ModuleTest
{
  protected:
    void SetUp() override { m_module = LoadUsable(FixtureText("library_bytes.vma")); }

    // The arguments are plain references that nothing here retains. Temporaries such as
    // Data("abc") written in the call live until the end of the full expression, which covers the
    // whole call.
    bool Run(const char *handler, std::vector<RyValueRef> arguments, RyOwned<RyValue> &r_result)
    {
        return Call(m_module, handler, std::move(arguments), r_result);
    }

    RyScriptModuleRef m_module = nullptr;
};

// An empty string in `bytes` is not the same as nullptr: it expects a successful call that yields
// no bytes, as in the fetch from 3 to 1.
struct Row
{
    const char *name;
    const char *handler;
    int32_t first, last;
    // The resulting bytes, or nullptr when the positions are refused.
    const char *bytes;
};

TEST_F(LibraryBytesTest, ChunksFollowThePositionRules)
{
    // Positions count from 1 at the front and from -1 at the back. In "abcd", 2 to -2 therefore
    // means 2 to 3, which is "bc". A store into 3 to 1 replaces nothing and inserts before the
    // third byte, giving "abxyzcd", while a store into 9 to 1 lands at the end. Position 0 and
    // positions beyond either end are refused when first and last are equal.
    const Row rows[] = {
        {"fetch 3 to 2", "Range", 3, 2, nullptr},
        {"fetch 3 to 1", "Range", 3, 1, ""},
        {"fetch -1", "Range", -1, -1, "d"},
        {"fetch 2 to -2", "Range", 2, -2, "bc"},
        {"fetch 0", "Range", 0, 0, nullptr},
        {"fetch -5", "Range", -5, -5, nullptr},
        {"fetch INT_MIN to INT_MAX", "Range", INT32_MIN, INT32_MAX, nullptr},
        {"store into 2", "Stored", 2, 2, "axyzcd"},
        {"store into 3 to 1", "Stored", 3, 1, "abxyzcd"},
        {"store into 9 to 1", "Stored", 9, 1, "abcdxyz"},
        {"store into 5", "Stored", 5, 5, nullptr},
        {"delete 2 to 3", "Deleted", 2, 3, "ad"},
        {"delete -1", "Deleted", -1, -1, "abc"},
        {"delete 0", "Deleted", 0, 0, nullptr},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyValue> target = Data("abcd"), value = Data("xyz"), result;
        RyOwned<RyValue> first = Integer(row.first), last = Integer(row.last);
        std::vector<RyValueRef> arguments = {first, last, target};
        // "Stored" takes the new bytes ahead of the positions and the target, while the other two
        // handlers start with the first position.
        if (std::string(row.handler) == "Stored") arguments.insert(arguments.begin(), value);
        bool ok = Run(row.handler, arguments, result);
        if (row.bytes == nullptr)
        {
            EXPECT_FALSE(ok);
            EXPECT_EQ(TakeErrorMessage(), "chunk index out of range");
        }
        else
        {
            ASSERT_TRUE(ok) << TakeErrorMessage();
            EXPECT_EQ(BytesOf(result), row.bytes);
        }
        // Checked after successes and refusals alike: a store or delete must work on the handler's
        // own value and leave the caller's data as it was.
        EXPECT_EQ(BytesOf(target), "abcd");
    }
}

TEST_F(LibraryBytesTest, RepeatsOverEveryByteAndEndsAtOnceOverNone)
{
    RyOwned<RyValue> result;
    ASSERT_TRUE(Run("Reversed", {Data("abc")}, result)) << TakeErrorMessage();
    EXPECT_EQ(BytesOf(result), "cba");
    ASSERT_TRUE(Run("Reversed", {Data("")}, result)) << TakeErrorMessage();
    // With no bytes to visit, the answer is the null value and not empty data, so BytesOf must not
    // be used on it.
    EXPECT_EQ(result.get(), kRyNull);
}

TEST_F(LibraryBytesTest, SearchesBeforeAPositionAndMakesBytesFromCodes)
{
    // "b" stands at 2 and 4 in "abcb". Before 4 the match is 2, since a match at the position
    // itself does not count; before 2 there is none, which answers 0. A position of 0 searches
    // from the end and finds 4, as does 5, one past the last byte.
    struct Search
    {
        int32_t before;
        uint32_t offset;
    } searches[] = {{4, 2}, {0, 4}, {2, 0}, {5, 4}};
    for (const Search &search : searches)
    {
        RyOwned<RyValue> result;
        ASSERT_TRUE(
            Run("OffsetOfBefore", {Data("b"), Integer(search.before), Data("abcb")}, result))
            << search.before;
        EXPECT_EQ(IntegerOf(result), search.offset) << search.before;
    }
    RyOwned<RyValue> result;
    // For four bytes, 5 is still accepted as the position just past the end, so 6 is the first one
    // refused.
    EXPECT_FALSE(Run("OffsetOfBefore", {Data("b"), Integer(6), Data("abcb")}, result));
    EXPECT_EQ(TakeErrorMessage(), "chunk index out of range");
    ASSERT_TRUE(Run("ByteWithCode", {Integer(255)}, result));
    EXPECT_EQ(BytesOf(result), "\xFF");
    EXPECT_FALSE(Run("ByteWithCode", {Integer(256)}, result));
    EXPECT_EQ(TakeErrorMessage(), "overflow in byte operation");
}

} // namespace
