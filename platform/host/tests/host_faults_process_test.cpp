// The fault switch's settings for whole programs: the kill at the nth call, the interrupt, the
// free-space limit, the syncs turned off and a refused elevation, armed from the environment,
// and the lock and the plain-file opening that the installer's records rely on.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/host/host_elevation.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_faults.h"
#include "platform/host/host_files.h"
#include "platform/host/host_interrupt.h"

namespace
{

namespace fs = std::filesystem;

// A fresh folder for one test, removed with what it holds.
class Folder
{
  public:
    explicit Folder(const std::string &prefix)
    {
        std::random_device seed;
        do
            m_path = fs::temp_directory_path() / (prefix + "_" + std::to_string(seed()));
        while (!fs::create_directory(m_path));
    }
    ~Folder() { fs::remove_all(m_path); }
    std::string PathOf(const std::string &name) const { return (m_path / name).string(); }

  private:
    fs::path m_path;
};

// Three calls of three families: armed at the third the process ends there, at the fourth it
// ends by itself.
void ThreeCallsThenExit(const std::string &path, uint32_t nth)
{
    HostFaultArmKill(kHostFaultFamilyCount, nth);
    static_cast<void>(HostDirectoryCreate(path.c_str()));
    static_cast<void>(HostFileRename(path.c_str(), (path + "-moved").c_str()));
    static_cast<void>(HostDirectoryDelete((path + "-moved").c_str()));
    std::exit(0);
}

TEST(HostFaultKill, TheNthCallOfAnyFamilyEndsTheProcess)
{
    Folder folder("ry_fault_kill");
    EXPECT_EXIT(ThreeCallsThenExit(folder.PathOf("a"), 3), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EXIT(ThreeCallsThenExit(folder.PathOf("b"), 4), testing::ExitedWithCode(0), "");
}

TEST(HostFaultKill, TheEnvironmentArmsEachSetting)
{
    const struct
    {
        const char *value;
        bool known;
        uint64_t free_limit;
        bool sync_off;
    } rows[] = {
        {"free=1000", true, 1000, false},         {"sync=off", true, UINT64_MAX, true},
        {"free=5,sync=off", true, 5, true},       {"free=lots", false, UINT64_MAX, false},
        {"frobnicate", false, UINT64_MAX, false},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.value);
        setenv("RY_HOST_FAULTS", row.value, 1);
        EXPECT_EQ(HostFaultArmFromEnvironment(), row.known);
        EXPECT_EQ(HostFaultGetFreeSpaceLimit(), row.free_limit);
        EXPECT_EQ(HostFaultSyncIsOff(), row.sync_off);
        uint64_t free = 0;
        ASSERT_TRUE(HostGetFreeSpace("/", free));
        EXPECT_LE(free, row.free_limit);
        HostFaultLiftLimits();
        HostFaultReset();
    }
    unsetenv("RY_HOST_FAULTS");
    EXPECT_TRUE(HostFaultArmFromEnvironment());
}

TEST(HostFaultKill, AnInterruptAtTheNthCallRaisesTheSignal)
{
    ASSERT_TRUE(HostInterruptInstall());
    static_cast<void>(HostInterruptTake());
    setenv("RY_HOST_FAULTS", "interrupt=delete:2", 1);
    ASSERT_TRUE(HostFaultArmFromEnvironment());
    unsetenv("RY_HOST_FAULTS");
    Folder folder("ry_fault_interrupt");
    static_cast<void>(HostFileDelete(folder.PathOf("none").c_str()));
    EXPECT_FALSE(HostInterruptIsPending());
    static_cast<void>(HostFileDelete(folder.PathOf("none").c_str()));
    HostFaultReset();
    EXPECT_TRUE(HostInterruptTake());
}

// An elevation armed to fail from the environment is refused as the user's "no" is: before any
// launcher starts, with access denied, once; the next asks again for real (here a launcher that
// never speaks, which is a failure, not a refusal).
TEST(HostFaultElevate, TheArmedElevationIsRefusedOnceBeforeAnythingStarts)
{
    setenv("RY_HOST_FAULTS", "fail=elevate:1", 1);
    ASSERT_TRUE(HostFaultArmFromEnvironment());
    unsetenv("RY_HOST_FAULTS");
    HostChild *child = nullptr;
    HostErrorSetLast(0);
    EXPECT_EQ(HostElevatedStart(nullptr, "/bin/true", "", 0, child), kHostElevationRefused);
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorAccessDenied);
    EXPECT_TRUE(HostFaultHasFired());
    EXPECT_EQ(HostElevatedStart(nullptr, "/bin/true", "", 0, child), kHostElevationFailed);
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(HostFaultGetCallCount(kHostFaultElevate), 2u);
    HostFaultReset();
}

TEST(HostFileLock, ASecondHolderIsRefusedUntilTheFirstLetsGo)
{
    Folder folder("ry_lock");
    std::string path = folder.PathOf("lock");
    HostFile *first = nullptr, *second = nullptr;
    ASSERT_TRUE(HostFileLock(path.c_str(), first));
    EXPECT_FALSE(HostFileLock(path.c_str(), second));
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorBusy);
    ASSERT_TRUE(HostFileClose(first));
    ASSERT_TRUE(HostFileLock(path.c_str(), second));
    ASSERT_TRUE(HostFileClose(second));
}

TEST(HostFileOpenRegularToRead, ALinkOrAFolderIsRefused)
{
    Folder folder("ry_regular");
    std::string file = folder.PathOf("file"), link = folder.PathOf("link");
    HostFile *made = HostFileOpen(file.c_str(), kHostFileAccessWrite, kHostFileCreateAlways, false);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(HostFileClose(made));
    fs::create_symlink(file, link);
    HostFile *opened = HostFileOpenRegularToRead(file.c_str());
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(HostFileClose(opened));
    EXPECT_EQ(HostFileOpenRegularToRead(link.c_str()), nullptr);
    EXPECT_EQ(HostFileOpenRegularToRead(folder.PathOf("").c_str()), nullptr);
}

} // namespace
