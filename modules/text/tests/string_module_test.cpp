// The string module called directly: puts onto targets that hold nothing, replacement,
// joining, case mapping and the exact comparisons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/text/string_module.h"

namespace
{

// Starts the foundation once before the first test and shuts it down after the last. A fatal
// failure in SetUp keeps the tests from running on a foundation that did not start.
class TextEnvironment : public testing::Environment
{
  public:
    void SetUp() override { ASSERT_TRUE(RyFoundationStartup()); }
    void TearDown() override { RyFoundationShutdown(); }
};

// The framework takes ownership of the environment, so nothing here may delete it. Registering it
// during static initialization puts it in place before the tests are run.
const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new TextEnvironment);

// A failed conversion gives an empty text, which then shows up as a mismatch where the expected
// text is not empty.
std::string Text(RyValueRef value)
{
    char *chars = nullptr;
    std::string text;
    if (RyStringConvertToUTF8String(RyValueAs<RyString>(value), chars)) text = chars;
    std::free(chars);
    return text;
}

// The length leaves out the terminating zero. EXPECT is used because ASSERT cannot be used in a
// function that returns a value.
RyOwned<RyString> Make(const char *text)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithBytes(text, uint32_t(std::strlen(text)), kRyStringEncodingUTF8,
                                        false, string));
    return RyOwned<RyString>(string);
}

TEST(StringModuleTest, PutsOntoTargetsThatMayHoldNothing)
{
    // The test owns one reference to whatever the target holds. Null takes "b", then becomes "ab"
    // and "abc", and the last value is released by hand.
    RyValueRef target = RyValueRetain(kRyNull);
    ASSERT_TRUE(RyStringExecPutStringAfter(Make("b"), target));
    ASSERT_TRUE(RyStringExecPutStringBefore(Make("a"), target));
    ASSERT_TRUE(RyStringExecPutStringAfter(Make("c"), target));
    EXPECT_EQ(Text(target), "abc");
    RyValueRelease(target);
}

TEST(StringModuleTest, ReplacesJoinsAndMapsCase)
{
    RyStringRef target = Make("a-b-c").take();
    // The replacement contains the pattern itself, so "a+-b+-c" also shows that inserted text is
    // not searched again.
    ASSERT_TRUE(RyStringExecReplace(Make("-"), Make("+-"), target));
    EXPECT_EQ(Text(RyValueOf(target)), "a+-b+-c");
    RyValueRelease(target);

    RyOwned<RyString> joined;
    ASSERT_TRUE(RyStringEvalConcatenateWithSpace(Make("to"), Make("be"), joined.out()));
    EXPECT_EQ(Text(RyValueOf(joined.get())), "to be");
    ASSERT_TRUE(RyStringEvalConcatenate(Make("to"), Make("be"), joined.out()));
    EXPECT_EQ(Text(RyValueOf(joined.get())), "tobe");
    RyOwned<RyString> cased;
    ASSERT_TRUE(RyStringEvalUppercaseOf(Make("àbç"), cased.out()));
    EXPECT_EQ(Text(RyValueOf(cased.get())), "ÀBÇ");
    ASSERT_TRUE(RyStringEvalLowercaseOf(Make("ÀB"), cased.out()));
    EXPECT_EQ(Text(RyValueOf(cased.get())), "àb");
}

TEST(StringModuleTest, ComparesExactly)
{
    // Comparison is by code units without folding or normalization: "a" (0x61) is above "A"
    // (0x41), a prefix is below the longer string, and "e" with a combining accent (0x65 first) is
    // below the single letter 0xE9.
    struct Row
    {
        const char *left, *right;
        bool equal, less, greater;
    } rows[] = {
        {"a", "A", false, false, true},
        {"a", "a", true, false, false},
        {"ab", "abc", false, true, false},
        {"e\xCC\x81", "\xC3\xA9", false, true, false},
    };
    for (const Row &row : rows)
    {
        // Names the row in a failure message, since all rows share the same expectations.
        SCOPED_TRACE(std::string(row.left) + " / " + row.right);
        bool answer = false;
        ASSERT_TRUE(RyStringEvalIsEqualTo(Make(row.left), Make(row.right), answer));
        EXPECT_EQ(answer, row.equal);
        ASSERT_TRUE(RyStringEvalIsNotEqualTo(Make(row.left), Make(row.right), answer));
        EXPECT_EQ(answer, !row.equal);
        ASSERT_TRUE(RyStringEvalIsLessThan(Make(row.left), Make(row.right), answer));
        EXPECT_EQ(answer, row.less);
        ASSERT_TRUE(RyStringEvalIsGreaterThan(Make(row.left), Make(row.right), answer));
        EXPECT_EQ(answer, row.greater);
    }
    RyOwned<RyString> empty;
    ASSERT_TRUE(RyStringEvalEmpty(empty.out()));
    EXPECT_EQ(RyStringGetLength(empty), 0u);
}

} // namespace
