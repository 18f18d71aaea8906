/*
 * Checks that desktop entries are written, formatted and read back correctly, both for
 * applications (an Exec line) and for links (a file URL). Written files must satisfy the external
 * desktop-file-validate tool as well as this code's own reader, so the tool has to be installed.
 * Other tests compare the formatted text byte for byte and feed the parser entries in other
 * writers' styles or malformed ones. Text and targets handed back are released with free.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/host/host_desktop_entry.h"
#include "platform/host/host_errors.h"

namespace
{

namespace fs = std::filesystem;

class HostDesktopEntries : public testing::Test
{
  protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X's in place with the name it chose.
        char pattern[] = "/tmp/ry_host_desktop_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

// What desktop-file-validate says of the file: empty when it has nothing to say.
std::string Validate(const std::string &path)
{
    // The path stands between single quotes in a shell command, so it must not contain one; the
    // caller's folder and file names have none. Joining stderr to stdout collects complaints from
    // either.
    std::string command = "desktop-file-validate '" + path + "' 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "(could not run the validator)";
    std::string said;
    char buffer[512];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        said.append(buffer, got);
    int status = pclose(pipe);
    // A failing status counts as something said, so a missing validator cannot pass for a clean
    // file. The number is the raw wait status: on Linux, exit code 127 appears as 32512.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        said += "(exit status " + std::to_string(status) + ")";
    return said;
}

} // namespace

TEST_F(HostDesktopEntries, WhatIsWrittenValidatesAndReadsBack)
{
    // These paths hold characters with a meaning in some layer of the format: percent signs start
    // field codes in Exec and escapes in URLs, while quotes, backticks, dollars and backslashes
    // need escaping inside a quoted argument. The root alone has no last component to take a name
    // from.
    const char *targets[] = {
        "/usr/bin/plain",
        "/opt/My Apps/with spaces.bin",
        "/data/100% sure/%f and %%u",
        "/data/\"quoted\" 'single' `tick` $(id) $HOME",
        "/data/back\\slash\\\\twice",
        "/data/Ünïcödé/日本語 😀",
        "/data/#hash;semi&amp|pipe<less>more~tilde*star?q(paren)",
        "/ leading space",
        "/",
    };
    // Gives each pairing of target and kind its own file, alias0 to alias17.
    int index = 0;
    for (const char *target : targets)
        for (HostDesktopEntryKind kind : {kHostDesktopEntryApplication, kHostDesktopEntryLink})
        {
            std::string path =
                (m_folder / ("alias" + std::to_string(index++) + ".desktop")).string();
            ASSERT_TRUE(HostDesktopEntryWrite(path.c_str(), kind, target, nullptr)) << target;
            // On a mismatch the message includes the whole written file.
            EXPECT_EQ(Validate(path), "") << target << "\n" << std::ifstream(path).rdbuf();
            HostDesktopEntryKind read_kind;
            char *read_target = nullptr;
            ASSERT_TRUE(HostDesktopEntryRead(path.c_str(), read_kind, read_target)) << target;
            EXPECT_EQ(read_kind, kind) << target;
            EXPECT_STREQ(read_target, target);
            std::free(read_target);
        }
}

TEST_F(HostDesktopEntries, AnApplicationStartsInItsOwnFolder)
{
    char *text = nullptr;
    size_t size = 0;
    // The dollar is escaped twice: quoting the argument turns it into \$, and the escaping of
    // string values then doubles the backslash, so the file holds two backslashes before it. Path
    // is the folder of the target.
    ASSERT_TRUE(HostDesktopEntryFormat(kHostDesktopEntryApplication, "/opt/a b/run $x", "Run it",
                                       text, size));
    EXPECT_EQ(std::string(text, size),
              "[Desktop Entry]\nVersion=1.0\nType=Application\n"
              "Name=Run it\nExec=\"/opt/a b/run \\\\$x\"\nPath=/opt/a b\n");
    std::free(text);
    ASSERT_TRUE(
        HostDesktopEntryFormat(kHostDesktopEntryLink, "/home/u/a b%.txt", nullptr, text, size));
    EXPECT_EQ(std::string(text, size), "[Desktop Entry]\nVersion=1.0\nType=Link\n"
                                       "Name=a b%.txt\nURL=file:///home/u/a%20b%25.txt\n");
    std::free(text);
}

TEST_F(HostDesktopEntries, RefusesTargetsItCannotWrite)
{
    // In order: nothing, a path that is not absolute, a line break, a tab, and bytes that are not
    // valid UTF-8.
    for (const char *target : {"", "relative/path", "/new\nline", "/tab\there", "/\xff\xfe"})
    {
        char *text = nullptr;
        size_t size = 0;
        EXPECT_FALSE(HostDesktopEntryFormat(kHostDesktopEntryLink, target, nullptr, text, size))
            << target;
        EXPECT_EQ(HostErrorGetLastKind(), kHostErrorInvalid) << target;
    }
}

TEST_F(HostDesktopEntries, ReadsEntriesOfOtherWritersAndRefusesMalformedOnes)
{
    const struct
    {
        const char *name;
        const char *text;
        // The path the parser must hand back, or null when it must refuse the entry. Arguments and
        // field codes after the program are dropped, so both "/a b" -x and gedit %U yield just the
        // program.
        const char *target;
    } rows[] = {
        {"unquoted program with field code",
         "[Desktop Entry]\nType=Application\nName=x\n"
         "Exec=/usr/bin/gedit %U\n",
         "/usr/bin/gedit"},
        {"comments, spaces around = and a later group",
         "# made by hand\n[Desktop Entry]\nName[de]=y\nType = Application\nExec = \"/a b\" -x\n"
         "[Desktop Action New]\nExec=/other\n",
         "/a b"},
        {"localhost URL", "[Desktop Entry]\nType=Link\nURL=file://localhost/tmp/a%20b\r\n",
         "/tmp/a b"},
        {"no group", "Type=Application\nExec=/x\n", nullptr},
        {"another group first", "[Other]\nType=Application\n[Desktop Entry]\nExec=/x\n", nullptr},
        {"no type", "[Desktop Entry]\nExec=/x\n", nullptr},
        {"unknown type", "[Desktop Entry]\nType=Directory\nExec=/x\n", nullptr},
        {"no exec", "[Desktop Entry]\nType=Application\n", nullptr},
        {"quote left open", "[Desktop Entry]\nType=Application\nExec=\"/x y\n", nullptr},
        {"lone percent", "[Desktop Entry]\nType=Application\nExec=\"/x%\"\n", nullptr},
        {"unknown escape", "[Desktop Entry]\nType=Application\nExec=/x\\q\n", nullptr},
        {"remote URL", "[Desktop Entry]\nType=Link\nURL=http://example.org/\n", nullptr},
        {"cut percent escape", "[Desktop Entry]\nType=Link\nURL=file:///a%2\n", nullptr},
        {"bad percent escape", "[Desktop Entry]\nType=Link\nURL=file:///a%zz\n", nullptr},
        {"encoded NUL", "[Desktop Entry]\nType=Link\nURL=file:///a%00b\n", nullptr},
        {"line without =", "[Desktop Entry]\nType=Link\ngarbage\n", nullptr},
    };
    for (const auto &row : rows)
    {
        HostDesktopEntryKind kind;
        char *target = nullptr;
        bool ok = HostDesktopEntryParse(row.text, std::strlen(row.text), kind, target);
        // A refusal has to come with the invalid kind, not merely a false answer.
        if (row.target == nullptr)
        {
            EXPECT_FALSE(ok) << row.name;
            EXPECT_EQ(HostErrorGetLastKind(), kHostErrorInvalid) << row.name;
            continue;
        }
        // Ends the test on failure, before a target that was not filled in could be compared.
        ASSERT_TRUE(ok) << row.name;
        EXPECT_STREQ(target, row.target) << row.name;
        std::free(target);
    }
}
