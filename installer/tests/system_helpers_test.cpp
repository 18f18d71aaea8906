// The system questions of an uninstall, asked of this machine: this test's own process and
// files it and a child hold open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "installer/system_helpers.h"
#include "installer/tests/payload_fixtures.h"
#include "platform/host/host_mapping.h"
#include "testing/temporary_folder.h"

namespace
{

// Puts the uninstall's questions to the running Linux system and checks the answers against facts
// the test arranges or can read for itself. The process tests look for this very test program,
// using the executable path the host layer reports as the expected image, while the file tests
// change who holds a file open or who may write its folder and ask again after each change. The
// registry key and balloon text tests need nothing from the machine and work on text alone,
// through tables of inputs and edge cases.
std::string OwnExecutable()
{
    char *path = HostGetExecutablePath();
    std::string text = path != nullptr ? path : "";
    std::free(path);
    return text;
}

TEST(SystemHelpers, TheOwnProcessIsListedWithItsImageAndAnEmptyDescription)
{
    struct Seen
    {
        bool own = false;
        std::string image;
        // Starts as "?" so that an empty description at the end proves the callback filled it in.
        std::string description = "?";
    } seen;
    // The walk answers the callback's last answer: false, as it stopped at this process.
    EXPECT_FALSE(RyEnumerateProcesses(
        [](void *context, uint32_t id, RyStringRef image, RyStringRef description)
        {
            // The callback captures nothing; its state comes in through the context pointer, which
            // is the address of seen given as the last argument.
            auto &seen = *static_cast<Seen *>(context);
            if (id != uint32_t(getpid())) return true;
            // Both texts are copied into strings of the test's own, to be compared after the walk
            // is over.
            seen = {true, Utf8(image), Utf8(description)};
            return false;
        },
        &seen));
    EXPECT_TRUE(seen.own);
    EXPECT_EQ(seen.image, OwnExecutable());
    EXPECT_EQ(seen.description, "");
}

TEST(SystemHelpers, ProcessesWithAModuleMatchItsPathCaselessly)
{
    std::string own = OwnExecutable();
    std::string upper = own;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    struct Row
    {
        const char *name;
        std::string module;
        bool listed;
    };
    const Row rows[] = {
        {"its own executable", own, true},
        {"in another case", upper, true},
        {"a file nobody maps", own + ".none", false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyString> lines, programs;
        ASSERT_TRUE(RyFindProcessesWithModule(Name(row.module), lines.out(), programs.out()));
        // Line breaks are put around the text so that the first and last lines can be matched
        // whole like the others: "/bin/app" is then not found inside "/usr/bin/app,".
        std::string text = "\n" + Utf8(lines) + "\n";
        // Each line is the image path and a comma: there are no descriptions here.
        EXPECT_EQ(text.find("\n" + own + ",\n") != std::string::npos, row.listed) << text;
        // The same process by its id and path.
        std::string ours = "\n" + std::to_string(getpid()) + "\t" + own + "\n";
        // Each entry here is the process id, a tab and the image path, as in
        // "1234\t/path/of/image".
        EXPECT_EQ(("\n" + Utf8(programs) + "\n").find(ours) != std::string::npos, row.listed)
            << Utf8(programs);
    }
}

TEST(SystemHelpers, ALibraryTheProcessMapsFindsIt)
{
    // The C library is mapped by every process here, this one included.
    std::string libc = ReadFileBytes("/proc/self/maps");
    size_t at = libc.find("/libc.so");
    ASSERT_NE(at, std::string::npos);
    // In a maps line the path is the last field, after padding spaces, so it runs from behind the
    // last space before the match to the end of the line: "... 1234    /usr/lib/libc.so.6" gives
    // "/usr/lib/libc.so.6".
    size_t start = libc.rfind(' ', at) + 1;
    std::string path = libc.substr(start, libc.find('\n', at) - start);
    RyOwned<RyString> lines, programs;
    ASSERT_TRUE(RyFindProcessesWithModule(Name(path), lines.out(), programs.out()));
    EXPECT_NE(Utf8(lines).find(OwnExecutable() + ","), std::string::npos);
}

TEST(SystemHelpers, RegistryKeysUnderTheThreeRootsCanBeDeleted)
{
    struct Row
    {
        const char *key;
        bool deletable;
    };
    // Accepted are the three short root names, in whatever case, with a key below them. The long
    // names are refused, even the one for the same root as HKCU, and so are HKU, a root standing
    // alone and the empty text.
    const Row rows[] = {
        {"HKCU\\Software\\Missing", true},
        {"HKCR\\.txt", true},
        {"hklm\\Software\\X", true},
        {"HkCu\\a", true},
        {"HKEY_CURRENT_USER\\Software", false},
        {"HKU\\S-1-5-18", false},
        {"HKEY_USERS\\S-1-5-18", false},
        {"HKCU", false},
        {"", false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(RyCanDeleteRegistryKey(Name(row.key)), row.deletable);
    }
}

TEST(SystemHelpers, AFileCanBeDeletedOnlyWhenNobodyHoldsItOpen)
{
    RyTemporaryFolder folder("ry_helpers");
    std::string path = folder.PathOf("held.txt");
    WriteFileBytes(path, "bytes");
    // A file that does not exist is answered with false, the same as one in use.
    EXPECT_FALSE(RyCanDeleteFile(Name(folder.PathOf("missing.txt"))));
    EXPECT_TRUE(RyCanDeleteFile(Name(path)));

    // Held open by this process.
    int held = open(path.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    EXPECT_FALSE(RyCanDeleteFile(Name(path)));

    // Held open by a child only: the descriptor stays open across its exec.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The sleep is bounded, so a child whose parent dies early goes away by itself after half
        // a minute.
        execl("/bin/sleep", "sleep", "30", static_cast<char *>(nullptr));
        // Reached only if the exec fails. _exit ends the child without running the test program's
        // exit handlers or flushing its copied buffers a second time.
        _exit(127);
    }
    // From here the child's inherited descriptor is the only one left on the file.
    close(held);
    // Wait until the child runs sleep, so that the check sees its descriptors.
    for (int i = 0;
         i < 200 && ReadFileBytes("/proc/" + std::to_string(child) + "/comm") != "sleep\n"; i++)
        usleep(10000);
    // The wait above gives up after 200 turns of 10 ms, about two seconds, so a child that never
    // starts sleep cannot hang the test.
    EXPECT_FALSE(RyCanDeleteFile(Name(path)));
    kill(child, SIGKILL);
    // Waiting for the child to be gone, and not just signalled, makes sure its descriptor is
    // closed before the last check.
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(RyCanDeleteFile(Name(path)));
}

TEST(SystemHelpers, AFileInAFolderWeMayNotWriteCannotBeDeleted)
{
    if (geteuid() == 0) GTEST_SKIP() << "the superuser may write every folder";
    RyTemporaryFolder folder("ry_helpers");
    std::string inner = folder.PathOf("locked");
    ASSERT_EQ(mkdir(inner.c_str(), 0700), 0);
    WriteFileBytes(inner + "/file", "x");
    // Deleting a file takes write permission on its folder, not on the file, so the folder is what
    // gets locked. Giving 0700 back below shows that the mode alone made the difference, and lets
    // the temporary folder be cleared away.
    ASSERT_EQ(chmod(inner.c_str(), 0500), 0);
    EXPECT_FALSE(RyCanDeleteFile(Name(inner + "/file")));
    ASSERT_EQ(chmod(inner.c_str(), 0700), 0);
    EXPECT_TRUE(RyCanDeleteFile(Name(inner + "/file")));
}

TEST(SystemHelpers, BalloonTextsAreCutToTheirFields)
{
    struct Row
    {
        const char *name;
        int title_units;
        int message_units;
        uint32_t shown_title;
        uint32_t shown_message;
    };
    // The limits are 63 units for a title and 255 for a message. Rows one unit past them must be
    // cut back to the limit, and -1 leaves the string unset, which must give an empty text and not
    // a failure.
    const Row rows[] = {
        {"within", 63, 255, 63, 255},
        {"too long", 64, 256, 63, 255},
        {"missing", -1, -1, 0, 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyString> title, message, shown_title, shown_message;
        if (row.title_units >= 0) title = Name(std::string(size_t(row.title_units), 't'));
        if (row.message_units >= 0) message = Name(std::string(size_t(row.message_units), 'm'));
        ASSERT_TRUE(RyBalloonMakeTexts(title, message, shown_title.out(), shown_message.out()));
        EXPECT_EQ(RyStringGetLength(shown_title), row.shown_title);
        EXPECT_EQ(RyStringGetLength(shown_message), row.shown_message);
    }
}

TEST(SystemHelpers, BalloonCutsGoBeforeASurrogatePair)
{
    // U+1F600 takes two units: at units 63-64 of the title and 255-256 of the message.
    std::u16string title = std::u16string(62, u't') + u"\U0001F600";
    // The message has 254 + 2 = 256 units, one too many. A cut at 255 would keep the first half of
    // the pair, so the whole character goes and 254 remain; the title goes from 64 to 62 in the
    // same way.
    std::u16string message = std::u16string(254, u'm') + u"\U0001F600";
    RyOwned<RyString> title_text, message_text, shown_title, shown_message;
    ASSERT_TRUE(RyStringCreateWithChars(title.data(), uint32_t(title.size()), title_text.out()));
    ASSERT_TRUE(
        RyStringCreateWithChars(message.data(), uint32_t(message.size()), message_text.out()));
    ASSERT_TRUE(
        RyBalloonMakeTexts(title_text, message_text, shown_title.out(), shown_message.out()));
    EXPECT_EQ(RyStringGetLength(shown_title), 62u);
    EXPECT_EQ(RyStringGetLength(shown_message), 254u);
}

} // namespace
