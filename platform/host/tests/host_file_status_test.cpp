// File status, permissions, the creation mask, truncation, moves that never replace and that
// copy across file systems, exclusive temporary files, and the shell run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/host_faults.h"
#include "platform/host/host_files.h"
#include "platform/host/host_process.h"
#include "platform/host/host_time.h"

namespace
{

namespace fs = std::filesystem;

// Gives each test an empty folder of its own. Write and Read use standard streams, so the effect
// of a host call is judged without relying on the host layer itself.
class HostStatusFiles : public testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ry_host_status_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::string PathOf(const std::string &name) const { return (m_folder / name).string(); }
    void Write(const std::string &name, const std::string &bytes)
    {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    // Takes a whole path, where Write takes a name in the folder, because one test also reads a
    // file outside it. A file that cannot be opened reads as empty.
    std::string Read(const std::string &path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    fs::path m_folder;
};

TEST_F(HostStatusFiles, StatusAndPermissions)
{
    Write("f", "12345");
    // Set outright, so the mode expected below does not depend on the creation mask the tests were
    // started with.
    ASSERT_TRUE(HostFileSetPermissions(PathOf("f").c_str(), 0640));
    HostFileStatus status;
    ASSERT_TRUE(HostFileGetStatus(PathOf("f").c_str(), status));
    struct stat expected;
    ASSERT_EQ(stat(PathOf("f").c_str(), &expected), 0);
    EXPECT_EQ(status.size, 5u);
    EXPECT_EQ(status.permissions, 0640u);
    EXPECT_EQ(status.modification_time, int64_t(expected.st_mtime));
    EXPECT_EQ(status.owner, uint32_t(expected.st_uid));
    EXPECT_EQ(status.kind, kHostFileKindFile);
    EXPECT_FALSE(HostFileGetStatus(PathOf("none").c_str(), status));
    // Setting the mask returns the one before it. The second call therefore proves that 027 was in
    // force and also puts back the old mask, which the whole process shares.
    uint32_t mask = HostFileSetCreationMask(027);
    EXPECT_EQ(HostFileSetCreationMask(mask), 027u);
}

TEST_F(HostStatusFiles, TruncateAtThePosition)
{
    Write("t", "abcdef");
    HostFile *file =
        HostFileOpen(PathOf("t").c_str(), kHostFileAccessReadWrite, kHostFileOpenExisting, false);
    ASSERT_NE(file, nullptr);
    char bytes[2];
    size_t read;
    // Moves the position to 2. The cut must come there, even if more of the six bytes were read
    // ahead into the buffer.
    ASSERT_TRUE(HostFileRead(file, bytes, 2, read));
    ASSERT_TRUE(HostFileTruncate(file));
    ASSERT_TRUE(HostFileClose(file));
    EXPECT_EQ(Read(PathOf("t")), "ab");
}

TEST_F(HostStatusFiles, MovesNeverReplaceAndCrossFileSystems)
{
    Write("a", "first");
    Write("b", "second");
    EXPECT_FALSE(HostFileMove(PathOf("a").c_str(), PathOf("b").c_str()));
    EXPECT_EQ(Read(PathOf("b")), "second");
    ASSERT_TRUE(HostFileMove(PathOf("a").c_str(), PathOf("c").c_str()));
    EXPECT_FALSE(fs::exists(PathOf("a")));

    // A plain rename cannot cross devices, so different device numbers force the move to copy.
    // Without a second file system the rest is skipped.
    struct stat here, there;
    if (stat("/dev/shm", &there) != 0 || stat(m_folder.c_str(), &here) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system to move to";
    // An unusual mode, so a copy that took default permissions instead of the original's would
    // show.
    ASSERT_TRUE(HostFileSetPermissions(PathOf("c").c_str(), 0604));
    // The process id keeps runs at the same time apart. The target lies outside the test's folder,
    // so TearDown does not remove it and the test does so itself.
    std::string target = "/dev/shm/ry_host_move_" + std::to_string(getpid());
    ASSERT_TRUE(HostFileMove(PathOf("c").c_str(), target.c_str()));
    EXPECT_FALSE(fs::exists(PathOf("c")));
    EXPECT_EQ(Read(target), "first");
    HostFileStatus status;
    ASSERT_TRUE(HostFileGetStatus(target.c_str(), status));
    EXPECT_EQ(status.permissions, 0604u);
    // A failed copy leaves the original whole.
    Write("d", "kept");
    HostFaultArm(kHostFaultWrite, 1, kHostErrorNoSpace);
    std::string second = target + "_2";
    EXPECT_FALSE(HostFileMove(PathOf("d").c_str(), second.c_str()));
    // Reset here because this fixture's TearDown does not touch the fault switch.
    HostFaultReset();
    EXPECT_EQ(Read(PathOf("d")), "kept");
    EXPECT_FALSE(fs::exists(second));
    fs::remove(target);
}

TEST_F(HostStatusFiles, TemporaryFilesAreCreatedPrivately)
{
    char *path;
    // The call leaves an empty file in place, not just a name. The caller has to unlink the file
    // and free the path.
    ASSERT_TRUE(HostFileCreateTemporaryName(path));
    HostFileStatus status;
    ASSERT_TRUE(HostFileGetStatus(path, status));
    EXPECT_EQ(status.size, 0u);
    // No permission bit may be set for the group or for others.
    EXPECT_EQ(status.permissions & 077, 0u);
    unlink(path);
    free(path);
}

TEST(HostShell, OutputAndExitStatus)
{
    std::string output;
    int status;
    // The text on standard error lands in the same output, after what was printed before it.
    ASSERT_TRUE(HostShellRun("printf 'a\\nb'; printf e >&2; exit 3", output, status));
    EXPECT_EQ(output, "a\nbe");
    EXPECT_EQ(status, 3);
    // $$ is the shell's own process id, so the shell dies by signal 9, reported as 128 + 9 = 137.
    ASSERT_TRUE(HostShellRun("kill -9 $$", output, status));
    EXPECT_EQ(status, 128 + 9);
    EXPECT_NE(HostGetProcessId(), 0u);
    std::string name, version, machine;
    EXPECT_TRUE(HostGetHostName(name));
    EXPECT_FALSE(name.empty());
    ASSERT_TRUE(HostGetSystemVersion(version, machine));
    EXPECT_EQ(version.rfind("Linux ", 0), 0u);
    double before = HostTimeGetWallClock();
    HostTimeSleep(0.01);
    // The limit is a millisecond short of the sleep, which leaves room for rounding in the clock.
    EXPECT_GE(HostTimeGetWallClock() - before, 0.009);
}

} // namespace
