// The file module called directly: contents round trip through a temporary folder, entries
// are listed, and a missing file fails with the system layer's error pending.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/system/file_module.h"
#include "testing/temporary_folder.h"

namespace
{

// Takes one file through its whole life on disk: its folder is made, it is written, read back,
// listed and deleted, and then the folder goes too. The order matters, since each step works on
// what the earlier ones left. The helper makes an owned string of a path; used as a temporary, it
// lives until the handler it is passed to has returned.
RyOwned<RyString> Path(const std::filesystem::path &path)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithCString(path.string().c_str(), string));
    return RyOwned<RyString>(string);
}

TEST(FileModuleTest, ContentsRoundTripThroughATemporaryFolder)
{
    RyTemporaryFolder temporary("vm_file_module");
    std::filesystem::path folder = temporary.Path() / "inner";
    ASSERT_TRUE(RyFileExecCreateDirectory(Path(folder)));
    // The zero and the 255 would expose handling that stops at a NUL or treats the bytes as text.
    const uint8_t bytes[] = {0, 1, 2, 255, 'x'};
    RyOwned<RyData> data;
    ASSERT_TRUE(RyDataCreateWithBytes(bytes, sizeof bytes, data.out()));
    ASSERT_TRUE(RyFileExecSetContents(data, Path(folder / "file")));
    RyOwned<RyData> back;
    ASSERT_TRUE(RyFileExecGetContents(Path(folder / "file"), back.out()));
    EXPECT_TRUE(RyDataIsEqualTo(back, data));
    RyOwned<RyProperList> entries;
    ASSERT_TRUE(RyFileExecGetDirectoryEntries(Path(folder), entries.out()));
    EXPECT_EQ(RyProperListGetLength(entries), 1u);
    // The folder still holds the file, so this delete must fail.
    EXPECT_FALSE(RyFileExecDeleteDirectory(Path(folder)));
    // Cleared so that the pending check below can only see the error of the failed read.
    RyErrorReset();
    ASSERT_TRUE(RyFileExecDeleteFile(Path(folder / "file")));
    EXPECT_FALSE(RyFileExecGetContents(Path(folder / "file"), back.out()));
    EXPECT_TRUE(RyErrorIsPending());
    RyErrorReset();
    ASSERT_TRUE(RyFileExecDeleteDirectory(Path(folder)));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
