// The default folder read and set from scripts: what relative names and the listings of files
// and folders start from, and a folder that cannot be entered leaving the old one in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "script/tests/command_run_support.h"
#include "testing/temporary_folder.h"

namespace
{

// Runs short scripts that read or set the default folder and compares what they leave in gOut. The
// state they share is the process's current folder, which outlasts a script and even a test. SetUp
// therefore remembers it and TearDown puts it back, while the loops set it again before each row.
// InFolder fills the temporary folder's path into scripts and expected texts, as it is known only
// at run time.
class DefaultFolderTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        m_start = std::filesystem::current_path();
        std::ofstream(m_folder.PathOf("a.txt")) << "a";
        std::filesystem::create_directory(m_folder.Path() / "sub");
    }
    void TearDown() override
    {
        // Leaves the temporary folder before the fixture's members, and that folder with them, are
        // destroyed.
        std::filesystem::current_path(m_start);
        CommandRunTest::TearDown();
    }

    // The body with every "@" replaced by the test folder's path.
    std::string InFolder(const char *body) const
    {
        std::string text = body, path = m_folder.Path().string();
        // The search resumes after the inserted path, so an "@" within the path itself is not
        // replaced again. With the path "/t/x", "@/sub" becomes "/t/x/sub" and the search goes on
        // from index 4.
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
        {
            text.replace(at, 1, path);
            at += path.size();
        }
        return text;
    }

    std::filesystem::path m_start;
    RyTemporaryFolder m_folder{"ry_default_folder"};
};

TEST_F(DefaultFolderTest, ReadsTheCurrentFolder)
{
    EXPECT_EQ(Run("put the defaultFolder into gOut"), m_start.string()) << ExecErrorText();
    EXPECT_EQ(Run("put the directory into gOut"), m_start.string()) << ExecErrorText();
}

TEST_F(DefaultFolderTest, SetFolderIsWhereNamesAndListingsStart)
{
    // In the row on the result, the first set fails and leaves a message, which the second must
    // clear; the brackets make an empty result visible.
    const CommandRow rows[] = {
        {"reads back what was set",
         "set the defaultFolder to \"@\"\nput the defaultFolder into gOut", "@"},
        {"clears the result",
         "set the defaultFolder to \"@/missing\"\nset the defaultFolder to \"@\"\n"
         "put \"[\" & the result & \"]\" into gOut",
         "[]"},
        {"the files of it", "set the defaultFolder to \"@\"\nput the files into gOut", "a.txt"},
        {"the folders of it", "set the defaultFolder to \"@\"\nput the folders into gOut",
         "..\nsub"},
        {"a relative name",
         "set the defaultFolder to \"@\"\nput there is a file \"a.txt\" into gOut", "true"},
        {"a folder below",
         "set the defaultFolder to \"@\"\nset the defaultFolder to \"sub\"\n"
         "put the defaultFolder into gOut",
         "@/sub"},
    };
    for (const CommandRow &row : rows)
    {
        // Without this a row would start in the folder set by the row before, and could pass
        // though its own set did nothing.
        std::filesystem::current_path(m_start);
        EXPECT_EQ(Run(InFolder(row.body)), InFolder(row.expected))
            << row.name << ": " << ExecErrorText();
    }
}

TEST_F(DefaultFolderTest, AFolderThatCannotBeEnteredKeepsTheOld)
{
    const struct
    {
        const char *name;
        const char *body;
    } rows[] = {
        {"a missing folder", "@/missing"},
        {"a file", "@/a.txt"},
    };
    for (const auto &row : rows)
    {
        // Starts from a known folder, which must still be current after the failed set.
        std::filesystem::current_path(m_folder.Path());
        std::string body = "set the defaultFolder to \"" + InFolder(row.body) +
                           "\"\nput the result & \",\" & the defaultFolder into gOut";
        EXPECT_EQ(Run(body), "can't open directory," + m_folder.Path().string())
            << row.name << ": " << ExecErrorText();
    }
}

} // namespace
