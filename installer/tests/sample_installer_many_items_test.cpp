// The sample installer over a folder of more files than a classic ZIP end record can count:
// the builder's zip writes a ZIP64 end record, and every file is listed, installed, recorded
// in the manifest and removed again, none past the 65,535th left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "installer/tests/sample_installer_fixture.h"

namespace
{

constexpr int kFiles = 70000;

size_t CountLines(const std::string &text)
{
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(SampleInstaller, SeventyThousandFilesAreListedInstalledAndRemovedWhole)
{
    std::string folder = PathOf("many");
    for (int k = 0; k < kFiles; k++)
    {
        std::string part = folder + "/d" + std::to_string(k / 1000);
        if (k % 1000 == 0) std::filesystem::create_directories(part);
        WriteFileBytes(part + "/f" + std::to_string(k) + ".txt", std::to_string(k) + "\n");
    }
    Build("many-installer", "--payload " + Quoted(folder));
    RyShellOutcome listed = Run("many-installer", "list");
    ASSERT_EQ(listed.exit_code, 0) << listed.output.substr(0, 2000);
    // The listing names each folder too, as "d0/", beside the files.
    EXPECT_EQ(CountLines(listed.output), size_t(kFiles + kFiles / 1000));
    EXPECT_NE(listed.output.find("6\td69/f69999.txt\n"), std::string::npos);

    RyShellOutcome installed = Install("many-installer");
    ASSERT_EQ(installed.exit_code, 0) << installed.output.substr(0, 2000);
    EXPECT_NE(installed.output.find("Installed 70000 files,"), std::string::npos);
    EXPECT_EQ(RunShell("find " + Quoted(Target()) + " -type f -name 'f*.txt' | wc -l").output,
              std::to_string(kFiles) + "\n");
    EXPECT_EQ(ReadFileBytes(Target() + "/d69/f69999.txt"), "69999\n");
    EXPECT_EQ(
        RunShell("grep -c '\td[0-9]*/f[0-9]*\\.txt$' " + Quoted(Target() + "/.install-manifest"))
            .output,
        std::to_string(kFiles) + "\n");

    RyShellOutcome removed = Run("many-installer", "uninstall --target " + Quoted(Target()));
    EXPECT_EQ(removed.exit_code, 0) << removed.output.substr(0, 2000);
    EXPECT_NE(removed.output.find("Removed 70000 files"), std::string::npos) << removed.output;
    EXPECT_FALSE(std::filesystem::exists(Target() + "/d69"));
}

} // namespace
