// An option array's elements read as file paths, which the system services resolve, and as
// enumerations: the one conversion of the language core whose answers come from the desktop.
#include <gtest/gtest.h>

#include "foundation/collections/array.h"
#include "foundation/values/name.h"
#include "script/enum_tables.h"
#include "script/tests/exec_test_support.h"

namespace
{

using ExecConversionsTest = ExecTest;

// Paths come back absolute with "." and ".." folded, one per line for the list form; an
// enumeration element is read by its tag, and a tag that names nothing is 855.
TEST_F(ExecConversionsTest, OptionElementsAsPathsAndEnumerations)
{
    RyExecContext context;
    RyOwned<RyArray> options;
    ASSERT_TRUE(RyArrayCreateMutable(options.out()));
    RyOwned<RyName> path_key, list_key, align_key, bad_key, missing;
    ASSERT_TRUE(RyNameCreateWithNativeChars("path", 4, path_key.out()));
    ASSERT_TRUE(RyNameCreateWithNativeChars("list", 4, list_key.out()));
    ASSERT_TRUE(RyNameCreateWithNativeChars("align", 5, align_key.out()));
    ASSERT_TRUE(RyNameCreateWithNativeChars("bad", 3, bad_key.out()));
    ASSERT_TRUE(RyNameCreateWithNativeChars("missing", 7, missing.out()));
    ASSERT_TRUE(
        RyArrayStoreValue(options, false, path_key, RyValueOf(TestString("/a/./b/../c").get())));
    ASSERT_TRUE(RyArrayStoreValue(options, false, list_key,
                                  RyValueOf(TestString("/x//y\n/p/q/../r").get())));
    ASSERT_TRUE(
        RyArrayStoreValue(options, false, align_key, RyValueOf(TestString("Center").get())));
    ASSERT_TRUE(RyArrayStoreValue(options, false, bad_key, RyValueOf(TestString("middle").get())));

    RyOwned<RyString> path;
    ASSERT_TRUE(context.CopyElementAsFilePath(options, path_key, false, path.out()));
    EXPECT_EQ(Utf8(path), "/a/c");
    RyOwned<RyString> no_path;
    ASSERT_TRUE(context.CopyOptionalElementAsFilePath(options, missing, false, no_path.out()));
    EXPECT_EQ(Utf8(no_path), "");
    RyOwned<RyString> unread;
    EXPECT_FALSE(context.CopyElementAsFilePath(options, missing, false, unread.out()));

    RyOwned<RyArray> paths;
    ASSERT_TRUE(context.CopyElementAsFilePathList(options, list_key, false, paths.out()));
    ASSERT_EQ(RyArrayGetCount(paths), 2u);
    const char *expected[] = {"/x/y", "/p/r"};
    for (int32_t index = 1; index <= 2; index++)
    {
        RyValueRef element;
        ASSERT_TRUE(RyArrayFetchValueAtIndex(paths, index, element));
        RyOwned<RyString> text;
        ASSERT_TRUE(context.ConvertToString(element, text.out()));
        EXPECT_EQ(Utf8(text), expected[index - 1]);
    }
    RyOwned<RyArray> no_paths;
    ASSERT_TRUE(context.CopyOptionalElementAsFilePathList(options, missing, false, no_paths.out()));
    EXPECT_EQ(RyArrayGetCount(no_paths), 0u);

    uint32_t align = 0;
    ASSERT_TRUE(context.CopyElementAsEnum(options, align_key, false, kRyTextAlignEnum, align));
    EXPECT_EQ(align, 512u);
    EXPECT_FALSE(context.CopyElementAsEnum(options, missing, false, kRyTextAlignEnum, align));
    EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal);
    EXPECT_FALSE(context.CopyElementAsEnum(options, bad_key, false, kRyTextAlignEnum, align));
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    EXPECT_EQ(ExecErrorText().substr(0, 4), "855,");
}

} // namespace
