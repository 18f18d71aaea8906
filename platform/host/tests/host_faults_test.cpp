/*
 * Arms the fault switch of the host layer and checks that the chosen call fails with the error a
 * real failure would leave. A test names a family of calls, which call of it is to fail and the
 * kind of error, then runs host calls and looks at the last error, the fired flag and the call
 * count. Whatever the calls did to the disk is checked through the standard library, not through
 * the host layer. The switch keeps its state between calls, so it is reset before a table row's
 * disk check and again when a test ends.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/host/host_errors.h"
#include "platform/host/host_faults.h"
#include "platform/host/host_files.h"

namespace
{

namespace fs = std::filesystem;

// A fresh folder holding the file "f" with "abc", and the fault switch reset afterwards.
class HostFaults : public testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/ry_host_faults_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // it, so the three bytes are on disk before the test opens the file.
        std::ofstream(PathOf("f")) << "abc";
    }
    void TearDown() override
    {
        // Runs even when an ASSERT ended the test early, so an armed fault cannot leak into the
        // next test.
        HostFaultReset();
        fs::remove_all(m_folder);
    }
    std::string PathOf(const std::string &name) const { return (m_folder / name).string(); }

    fs::path m_folder;
};

// False when either step fails; a null file is never passed to the close.
bool OpenAndClose(const std::string &path)
{
    HostFile *file = HostFileOpen(path.c_str(), kHostFileAccessRead, kHostFileOpenExisting, false);
    return file != nullptr && HostFileClose(file);
}

} // namespace

TEST_F(HostFaults, TheNthCallFailsOnceAsARealFailureDoes)
{
    HostFaultArm(kHostFaultOpen, 2, kHostErrorNotFound);
    EXPECT_TRUE(OpenAndClose(PathOf("f")));
    EXPECT_FALSE(HostFaultHasFired());
    // The file does exist, so with the last error cleared the ENOENT below can only come from the
    // armed call.
    HostErrorSetLast(0);
    EXPECT_FALSE(OpenAndClose(PathOf("f")));
    EXPECT_EQ(HostErrorGetLast(), uint32_t(ENOENT));
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorNotFound);
    EXPECT_TRUE(HostFaultHasFired());
    EXPECT_TRUE(OpenAndClose(PathOf("f")));
    // The failed call counts too: one success, one failure and one more success make 3.
    EXPECT_EQ(HostFaultGetCallCount(kHostFaultOpen), 3u);
    EXPECT_EQ(HostFaultGetCallCount(kHostFaultRead), 0u);

    // Reset, nothing counts or fails.
    HostFaultReset();
    EXPECT_TRUE(OpenAndClose(PathOf("f")));
    EXPECT_EQ(HostFaultGetCallCount(kHostFaultOpen), 0u);
    EXPECT_FALSE(HostFaultHasFired());
}

TEST_F(HostFaults, EachFamilyFailsItsCallsAndLeavesTheFilesAlone)
{
    const std::string f = PathOf("f");
    const std::string g = PathOf("g");
    // Opens "f", uses it and closes it: false when a step fails.
    auto with_file = [&](HostFileAccess access, const std::function<bool(HostFile *)> &use)
    {
        HostFile *file = HostFileOpen(f.c_str(), access, kHostFileOpenExisting, false);
        if (file == nullptr) return false;
        bool used = use(file);
        // The close stands on the left of && so that the file is closed even when its use failed.
        return HostFileClose(file) && used;
    };
    // In each row, call runs with the fault armed and must return false; check runs after the
    // reset and looks at what is left on disk.
    const struct
    {
        const char *name;
        HostFaultFamily family;
        std::function<bool()> call;
        std::function<void()> check;
    } rows[] = {
        {"open", kHostFaultOpen, [&] { return OpenAndClose(f); }, [] {}},
        {"create a folder", kHostFaultOpen, [&] { return HostDirectoryCreate(g.c_str()); },
         [&] { EXPECT_FALSE(fs::exists(g)); }},
        {"list a folder", kHostFaultOpen,
         [&]
         {
             return HostDirectoryList(
                 m_folder.c_str(), [](void *, const char *) { return true; }, nullptr);
         },
         [] {}},
        {"create a temporary", kHostFaultOpen,
         [&]
         {
             char *path = nullptr;
             HostFile *file = nullptr;
             if (!HostFileCreateTemporary(f.c_str(), path, file)) return false;
             EXPECT_TRUE(HostFileClose(file));
             std::free(path);
             // Only "f" may be left, so a failed creation must leave no temporary behind; the
             // count of 1 also relies on the earlier rows leaving no "g".
             return true;
         },
         [&] { EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), {}), 1); }},
        {"read", kHostFaultRead,
         [&]
         {
             return with_file(kHostFileAccessRead,
                              [](HostFile *file)
                              {
                                  char buffer[4];
                                  size_t got;
                                  return HostFileRead(file, buffer, sizeof buffer, got);
                              });
         },
         [] {}},
        {"write", kHostFaultWrite,
         [&]
         {
             // Three bytes may wait in the file's buffer, so the fault may strike in the write or
             // only in the close; the row is false either way.
             return with_file(kHostFileAccessWrite,
                              [](HostFile *file) { return HostFileWrite(file, "xyz", 3); });
         },
         [&]
         {
             std::ifstream file(f);
             EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "abc");
         }},
        {"sync", kHostFaultSync, [&] { return with_file(kHostFileAccessWrite, HostFileSync); },
         [] {}},
        {"rename", kHostFaultRename, [&] { return HostFileRename(f.c_str(), g.c_str()); },
         [&]
         {
             EXPECT_TRUE(fs::exists(f));
             EXPECT_FALSE(fs::exists(g));
         }},
        {"delete a file", kHostFaultDelete, [&] { return HostFileDelete(f.c_str()); },
         [&] { EXPECT_TRUE(fs::exists(f)); }},
        {"delete a folder", kHostFaultDelete,
         [&]
         {
             fs::create_directory(g);
             return HostDirectoryDelete(g.c_str());
         },
         [&]
         {
             EXPECT_TRUE(fs::exists(g));
             fs::remove(g);
         }},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        HostFaultArm(row.family, 1, kHostErrorNoSpace);
        EXPECT_FALSE(row.call());
        // In the read row the file is closed after the failure, so this also needs a successful
        // close to leave the last error alone.
        EXPECT_EQ(HostErrorGetLast(), uint32_t(ENOSPC));
        EXPECT_TRUE(HostFaultHasFired());
        HostFaultReset();
        row.check();
    }
}

TEST_F(HostFaults, AFileWhoseBufferCannotBeHadGoesStraightToTheSystem)
{
    HostFile *file =
        HostFileOpen(PathOf("f").c_str(), kHostFileAccessReadWrite, kHostFileOpenExisting, false);
    ASSERT_NE(file, nullptr);
    // Armed after the open, so the allocation that fails is one made during the first read, which
    // must still succeed.
    HostFaultArm(kHostFaultAllocate, 1, kHostErrorOutOfMemory);
    char buffer[4] = {};
    size_t got = 0;
    ASSERT_TRUE(HostFileRead(file, buffer, 1, got));
    EXPECT_TRUE(HostFaultHasFired());
    ASSERT_TRUE(HostFileWrite(file, "X", 1));
    // The read took "a" and the write replaced "b", so the position is 2 and only "c" is left: two
    // bytes asked for, one got, and still a success.
    ASSERT_TRUE(HostFileRead(file, buffer, 2, got));
    EXPECT_EQ(std::string(buffer, got), "c");
    EXPECT_TRUE(HostFileClose(file));
    std::ifstream written(PathOf("f"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "aXc");
}
