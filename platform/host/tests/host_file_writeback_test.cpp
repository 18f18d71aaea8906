// Writeback started early, waited for, and syncs by path: starting or waiting for writeback
// hands the buffered bytes to the system at once, and the fault switch fails the wait as a real
// failure would, a later wait still succeeding; a file or a folder syncs by its path, a missing
// one gives the kind of error a caller can tell apart, a link is refused, and the fault switch
// fails a sync by path as a real failure would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/host/host_errors.h"
#include "platform/host/host_faults.h"
#include "platform/host/host_files.h"

namespace
{

namespace fs = std::filesystem;

class HostFileWriteback : public testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ry_host_writeback_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::string PathOf(const std::string &name) const { return (m_folder / name).string(); }

    fs::path m_folder;
};

std::string ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(HostFileWriteback, StartingWritebackHandsTheBufferedBytesToTheSystem)
{
    std::string path = PathOf("f");
    HostFile *file = HostFileOpen(path.c_str(), kHostFileAccessWrite, kHostFileCreateNew, false);
    ASSERT_NE(file, nullptr);
    // Small enough to stay in the file's own buffer until something writes it out.
    ASSERT_TRUE(HostFileWrite(file, "buffered", 8));
    EXPECT_EQ(ReadFile(path), "");
    ASSERT_TRUE(HostFileStartWriteback(file));
    EXPECT_EQ(ReadFile(path), "buffered");
    ASSERT_TRUE(HostFileWrite(file, " and more", 9));
    ASSERT_TRUE(HostFileClose(file));
    EXPECT_EQ(ReadFile(path), "buffered and more");
}

TEST_F(HostFileWriteback, WaitingForTheWritebackHandsTheBytesOverOrFailsWithItsKind)
{
    std::string path = PathOf("f");
    HostFile *file = HostFileOpen(path.c_str(), kHostFileAccessWrite, kHostFileCreateNew, false);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(HostFileWrite(file, "first", 5));
    ASSERT_TRUE(HostFileWaitWriteback(file));
    EXPECT_EQ(ReadFile(path), "first");
    ASSERT_TRUE(HostFileWrite(file, " second", 7));
    HostFaultArm(kHostFaultSync, 1, kHostErrorInputOutput);
    bool waited = HostFileWaitWriteback(file);
    bool fired = HostFaultHasFired();
    HostErrorKind kind = HostErrorGetLastKind();
    HostFaultReset();
    EXPECT_FALSE(waited);
    EXPECT_TRUE(fired);
    EXPECT_EQ(kind, kHostErrorInputOutput);
    ASSERT_TRUE(HostFileWaitWriteback(file));
    EXPECT_EQ(ReadFile(path), "first second");
    ASSERT_TRUE(HostFileClose(file));
}

TEST_F(HostFileWriteback, FilesAndFoldersSyncByPathAndOtherPathsFailWithTheirKind)
{
    std::ofstream(PathOf("plain")) << "x";
    std::filesystem::create_symlink(PathOf("plain"), PathOf("link"));
    struct Row
    {
        const char *name;
        std::string path;
        bool synced;
        HostErrorKind kind;
    };
    const Row rows[] = {
        {"a folder", m_folder.string(), true, kHostErrorNone},
        {"a missing folder", PathOf("missing"), false, kHostErrorNotFound},
        {"a plain file", PathOf("plain"), true, kHostErrorNone},
        {"a link is not followed", PathOf("link"), false, kHostErrorNone},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        HostErrorSetLast(0);
        EXPECT_EQ(HostFileSyncPath(row.path.c_str()), row.synced);
        if (!row.synced && row.kind != kHostErrorNone)
        {
            EXPECT_EQ(HostErrorGetLastKind(), row.kind);
        }
    }
}

TEST_F(HostFileWriteback, TheFaultSwitchFailsASyncByPath)
{
    HostFaultArm(kHostFaultSync, 1, kHostErrorInputOutput);
    bool synced = HostFileSyncPath(m_folder.c_str());
    bool fired = HostFaultHasFired();
    HostErrorKind kind = HostErrorGetLastKind();
    HostFaultReset();
    EXPECT_FALSE(synced);
    EXPECT_TRUE(fired);
    EXPECT_EQ(kind, kHostErrorInputOutput);
    EXPECT_TRUE(HostFileSyncPath(m_folder.c_str()));
}

} // namespace
