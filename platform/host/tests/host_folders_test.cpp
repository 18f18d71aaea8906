/*
 * Checks how folder names and numbers resolve to paths, and what generated temporary names look
 * like. The fixture points HOME at a fresh folder and clears the other variables, so that expected
 * paths can be built from m_folder. PathOf joins the lookup of a folder with the query for its
 * path and turns a failed query into a text that matches no expected path. The environment belongs
 * to the whole process, so a test that changes another variable must also add it to the list saved
 * in SetUp.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/host/host_errors.h"
#include "platform/host/host_folders.h"

namespace
{

namespace fs = std::filesystem;

// Sets the variables for one test and puts the old values back after it.
class HostFolders : public testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char pattern[] = "/tmp/ry_host_folders_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"})
        {
            const char *value = std::getenv(name);
            // The value is copied because a later setenv or unsetenv may invalidate the pointer
            // from getenv. The flag keeps an unset variable apart from one set to empty text.
            m_saved.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        Set("HOME", m_folder);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        unsetenv("TMPDIR");
    }
    void TearDown() override
    {
        for (const Saved &saved : m_saved)
            if (saved.present)
                setenv(saved.name, saved.value.c_str(), 1);
            else
                unsetenv(saved.name);
        fs::remove_all(m_folder);
    }
    static void Set(const char *name, const std::string &value) { setenv(name, value.c_str(), 1); }
    static std::string PathOf(const char *name)
    {
        // A name that is not found fails the test but does not stop it.
        HostFolder folder;
        EXPECT_TRUE(HostFolderFind(name, folder)) << name;
        char *path = nullptr;
        if (!HostFolderGetPath(folder, path)) return "(failed)";
        // The path is allocated for the caller, so it is copied and then freed.
        std::string result = path;
        std::free(path);
        return result;
    }

    struct Saved
    {
        const char *name;
        bool present;
        std::string value;
    };
    std::string m_folder;
    std::vector<Saved> m_saved;
};

} // namespace

TEST_F(HostFolders, FollowTheDesktopVariablesAndTheirFallbacks)
{
    std::string home = m_folder;
    // Names match in any case, as "FONTS" shows, and a decimal number works like a name: "28"
    // gives the same folder as "support". Without its variable, Documents falls back to the home
    // folder itself and not to a subfolder.
    const struct
    {
        const char *name;
        std::string without_variables;
    } fallbacks[] = {
        {"desktop", home + "/Desktop"},
        {"Documents", home},
        {"start", home + "/.local/share/applications"},
        {"FONTS", home + "/.local/share/fonts"},
        {"support", home + "/.local/share"},
        {"28", home + "/.local/share"},
        {"home", home},
        {"40", home},
        {"system", "/usr"},
        {"temporary", "/tmp"},
    };
    for (const auto &row : fallbacks)
        EXPECT_EQ(PathOf(row.name), row.without_variables) << row.name;

    // The slash at the end must not reach the results: "/srv/data/" gives "/srv/data" for 26 and
    // "/srv/data/applications" for start.
    Set("XDG_DATA_HOME", "/srv/data/");
    Set("XDG_CONFIG_HOME", m_folder + "/config");
    Set("TMPDIR", "/var/tmp/");
    fs::create_directories(m_folder + "/config");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the lookups read it.
    std::ofstream(m_folder + "/config/user-dirs.dirs")
        << "# written by the session\n"
        << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
        << "XDG_DOCUMENTS_DIR=\"/data/Dokumente mit Leerzeichen\"\n";
    // $HOME inside the file is expanded, and the spaces in a quoted path are kept.
    const struct
    {
        const char *name;
        std::string with_variables;
    } set[] = {
        {"desktop", home + "/Schreibtisch"},
        {"0", home + "/Schreibtisch"},
        {"documents", "/data/Dokumente mit Leerzeichen"},
        {"5", "/data/Dokumente mit Leerzeichen"},
        {"start", "/srv/data/applications"},
        {"20", "/srv/data/fonts"},
        {"26", "/srv/data"},
        {"temporary", "/var/tmp"},
    };
    for (const auto &row : set)
        EXPECT_EQ(PathOf(row.name), row.with_variables) << row.name;

    // A relative setting is ignored, as if it were not set.
    Set("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(PathOf("support"), home + "/.local/share");
}

TEST_F(HostFolders, TheEngineFolderHoldsTheExecutable)
{
    std::string engine = PathOf("engine");
    EXPECT_EQ(PathOf("resources"), engine);
    // The link is resolved first; its own parent would be a folder under /proc.
    EXPECT_EQ(fs::canonical("/proc/self/exe").parent_path().string(), engine);
}

TEST_F(HostFolders, UnknownNamesAreNotFolders)
{
    // Near misses of valid entries: 20 is a known number, but its hexadecimal form and the form
    // with a space behind it are refused.
    for (const char *name : {"", "desk", "7", "-1", "0x14", "20 "})
    {
        HostFolder folder;
        EXPECT_FALSE(HostFolderFind(name, folder)) << name;
    }
}

TEST_F(HostFolders, TemporaryNamesAreUnguessable)
{
    Set("TMPDIR", m_folder);
    std::set<std::string> names;
    for (int i = 0; i < 100; i++)
    {
        char *path = nullptr;
        ASSERT_TRUE(HostFolderMakeTemporaryName(path));
        std::string name = path;
        std::free(path);
        // The folder is followed by one slash, the three letters "tmp" and 16 hexadecimal digits.
        ASSERT_EQ(name.size(), m_folder.size() + 1 + 3 + 16) << name;
        EXPECT_EQ(name.compare(0, m_folder.size() + 4, m_folder + "/tmp"), 0) << name;
        // The search starts behind the slash and "tmp", four characters past the folder.
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef", m_folder.size() + 4),
                  std::string::npos)
            << name;
        // Just a name is made; creating the file is left to the caller.
        EXPECT_FALSE(fs::exists(name));
        names.insert(name);
    }
    // The set drops duplicates, so 100 entries mean that no name came twice.
    EXPECT_EQ(names.size(), 100u);
}
