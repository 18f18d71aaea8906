// The two-phase install run straight over an archive: killed at every host call in a child
// process, failed at every host call, refused for want of room, for a name it keeps for itself
// or a target it cannot use, kept out by the lock, and the removal that never follows a link
// nor deletes a file the user changed. After every kill the uninstall leaves the target as it
// was before the first install, and an install completes it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "installer/install_files_internal.h"
#include "installer/install_transaction.h"
#include "installer/tests/installer_runs.h"
#include "installer/tests/payload_fixtures.h"
#include "platform/host/host_faults.h"
#include "platform/host/host_files.h"
#include "platform/host/tests/fault_sweep.h"
#include "testing/temporary_folder.h"

namespace
{

namespace fs = std::filesystem;

// A file's bytes in one read: the snapshots of hundreds of runs read every file each time.
std::string Contents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(size_t(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

// Every file, link and folder below the folder with what it holds, one line each, sorted; the
// manifest too unless left out. Empty when the folder is not there.
std::string Snapshot(const std::string &folder, bool with_records = true)
{
    std::map<std::string, std::string> entries;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder, error))) return "";
    for (auto at = fs::recursive_directory_iterator(folder, error);
         at != fs::recursive_directory_iterator(); at.increment(error))
    {
        std::string name = fs::relative(at->path(), folder).string();
        if (!with_records && (name.rfind(".install-", 0) == 0)) continue;
        if (at->is_symlink())
            entries[name] = "link " + fs::read_symlink(at->path()).string();
        else if (at->is_directory())
            entries[name] = "folder";
        else
            entries[name] = Contents(at->path().string());
    }
    std::string snapshot = ".\n";
    for (const auto &[name, content] : entries)
        snapshot += name + " " + std::to_string(std::hash<std::string>()(content)) + "\n";
    return snapshot;
}

class InstallTransaction : public testing::Test
{
  protected:
    void SetUp() override
    {
        // Hundreds of runs, none of which needs the disk: a file system in memory, where there
        // is one, keeps them from waiting on it.
        std::error_code error;
        m_folder = fs::is_directory("/dev/shm", error)
                       ? std::make_unique<RyTemporaryFolder>("ry_transaction", "/dev/shm")
                       : std::make_unique<RyTemporaryFolder>("ry_transaction");
        // Forty items in a few folders; the newer payload drops five, changes five and adds five.
        for (int k = 0; k < 40; k++)
            Put("v1/" + ItemName(k), PatternBytes(size_t(100 + k * 97), uint32_t(k + 1)));
        RunCommand("cp -a " + Quoted(PathOf("v1")) + " " + Quoted(PathOf("v2")));
        for (int k = 0; k < 5; k++)
        {
            fs::remove(PathOf("v2/" + ItemName(k)));
            Put("v2/" + ItemName(10 + k), "changed " + std::to_string(k));
            Put("v2/added/new" + std::to_string(k) + ".txt", "added " + std::to_string(k));
        }
        m_v1 = Zip("v1");
        m_v2 = Zip("v2");
        ASSERT_TRUE(m_v1->IsOpen() && m_v2->IsOpen());
        // A kill or a failed call needs no durability, and the syncs of hundreds of runs would
        // only wait for the disk.
        HostFaultTurnSyncOff();
    }

    void TearDown() override { HostFaultLiftLimits(); }

    static std::string ItemName(int k)
    {
        return "folder" + std::to_string(k % 4) + "/sub" + std::to_string(k % 3) + "/item" +
               std::to_string(k) + ".bin";
    }

    void Put(const std::string &name, const std::string &bytes)
    {
        fs::create_directories(fs::path(PathOf(name)).parent_path());
        WriteFileBytes(PathOf(name), bytes);
    }

    std::unique_ptr<OpenedArchive> Zip(const std::string &folder)
    {
        std::string zip = PathOf(folder + ".zip");
        RunCommand("cd " + Quoted(PathOf(folder)) + " && zip -q -r -X -D " + Quoted(zip) + " .");
        return std::make_unique<OpenedArchive>(ReadFileBytes(zip));
    }

    std::string PathOf(const std::string &name) const { return m_folder->PathOf(name); }
    std::string Target() const { return PathOf("target"); }

    // What a kill left in the target, copied whole (links as links) to "copy"; nothing when the
    // kill left no target.
    void CopyTarget() const
    {
        fs::remove_all(PathOf("copy"));
        if (fs::exists(fs::symlink_status(Target())))
            fs::copy(Target(), PathOf("copy"),
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }

    // Runs the install in a child process that is killed at the nth host call; false when the
    // child finished first.
    static bool KilledAt(RyPayloadArchive *archive, const std::string &target, uint32_t nth)
    {
        pid_t child = fork();
        if (child == 0)
        {
            HostFaultArmKill(kHostFaultFamilyCount, nth);
            RyInstallOutcome outcome = RyInstallRun(archive, target, false, nullptr, nullptr);
            _exit(int(outcome.code));
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    std::unique_ptr<RyTemporaryFolder> m_folder;
    std::unique_ptr<OpenedArchive> m_v1, m_v2;
};

TEST_F(InstallTransaction, AFreshInstallKilledAtAnyCallIsUndoneByUninstallAndCompletedByInstall)
{
    const std::string payload = Snapshot(PathOf("v1"));
    uint32_t nth = 1;
    for (; KilledAt(m_v1->get(), Target(), nth); nth++)
    {
        SCOPED_TRACE(testing::Message() << "killed at call " << nth);
        CopyTarget();
        RyInstallOutcome removed = RyInstallRemove(Target(), false);
        EXPECT_EQ(Snapshot(Target()), "") << removed.message;
        if (!fs::exists(PathOf("copy"))) continue;
        RyInstallOutcome again = RyInstallRun(m_v1->get(), PathOf("copy"), false, nullptr, nullptr);
        ASSERT_EQ(again.code, kRyInstallDone) << again.message;
        EXPECT_EQ(Snapshot(PathOf("copy"), false), payload);
        EXPECT_EQ(RyInstallVerify(PathOf("copy")).code, kRyInstallDone);
    }
    EXPECT_GT(nth, 40u * 4) << "fewer calls than the items need";
    EXPECT_EQ(Snapshot(Target(), false), payload) << "the run that was not killed is whole";
}

TEST_F(InstallTransaction, AnUpgradeKilledAtAnyCallGivesBackTheEarlierInstallOrCompletes)
{
    const std::string newer = Snapshot(PathOf("v2"));
    ASSERT_EQ(RyInstallRun(m_v1->get(), PathOf("earlier"), false, nullptr, nullptr).code,
              kRyInstallDone);
    const std::string earlier = Snapshot(PathOf("earlier"));
    for (uint32_t nth = 1;; nth++)
    {
        fs::remove_all(Target());
        fs::copy(PathOf("earlier"), Target(), fs::copy_options::recursive);
        if (!KilledAt(m_v2->get(), Target(), nth)) break;
        SCOPED_TRACE(testing::Message() << "killed at call " << nth);
        if (nth % 4 == 0) CopyTarget();
        RyInstallOutcome removed = RyInstallRemove(Target(), false);
        EXPECT_EQ(removed.code, kRyInstallDone) << removed.message;
        // Killed before the commit, the earlier install is back, manifest and all; after it,
        // the uninstall removed the newer one.
        std::string left = Snapshot(Target());
        if (left != "")
        {
            EXPECT_EQ(left, earlier);
            EXPECT_EQ(RyInstallVerify(Target()).code, kRyInstallDone);
        }
        // Completing the upgrade is the fresh install's check over again: a sample of the
        // kill points keeps the test short.
        if (nth % 4 != 0) continue;
        RyInstallOutcome again = RyInstallRun(m_v2->get(), PathOf("copy"), false, nullptr, nullptr);
        ASSERT_EQ(again.code, kRyInstallDone) << again.message;
        EXPECT_EQ(Snapshot(PathOf("copy"), false), newer);
        EXPECT_EQ(RyInstallVerify(PathOf("copy")).code, kRyInstallDone);
    }
}

// Every host call of an upgrade failing in turn as on a full disk, the manifest's write among
// them: the run either completes or fails saying why, with the earlier install whole.
TEST_F(InstallTransaction, AnUpgradeFailingAtAnyCallLeavesTheEarlierInstallWhole)
{
    std::string earlier;
    RyInstallOutcome outcome;
    SweepHostFaults(
        kHostErrorNoSpace,
        [&]
        {
            fs::remove_all(Target());
            RyInstallOutcome first = RyInstallRun(m_v1->get(), Target(), false, nullptr, nullptr);
            ASSERT_EQ(first.code, kRyInstallDone) << first.message;
            earlier = Snapshot(Target());
        },
        [&]
        {
            outcome = RyInstallRun(m_v2->get(), Target(), false, nullptr, nullptr);
            return outcome.code == kRyInstallDone;
        },
        [&](const HostFaultCase &, bool completed)
        {
            if (completed)
            {
                EXPECT_EQ(RyInstallVerify(Target()).code, kRyInstallDone);
                return;
            }
            EXPECT_EQ(outcome.code, kRyInstallFailed) << outcome.message;
            EXPECT_NE(outcome.message, "");
            EXPECT_EQ(Snapshot(Target()), earlier) << outcome.message;
        });
}

TEST_F(InstallTransaction, TooLittleRoomIsRefusedBeforeAnythingIsWritten)
{
    HostFaultLimitFreeSpace(100000);
    RyInstallOutcome outcome = RyInstallRun(m_v1->get(), Target(), false, nullptr, nullptr);
    EXPECT_EQ(outcome.code, kRyInstallNoRoom);
    EXPECT_EQ(outcome.message, "not enough space in " + Target() + ": needs 2 MB, 0 MB free");
    EXPECT_EQ(Snapshot(Target()), "");
}

TEST_F(InstallTransaction, NamesTheInstallerKeepsOrCannotInstallAreRefused)
{
    const char *const names[] = {".install-manifest", ".install-record/journal",
                                 ".Install-Record/new/0", "a:b", "tab\there"};
    for (const char *name : names)
    {
        SCOPED_TRACE(name);
        RunPython(*m_folder, std::string("with zipfile.ZipFile(out, 'w') as z:\n"
                                         "    z.writestr('fine.txt', 'x')\n"
                                         "    z.writestr('") +
                                 name + "', 'y')\n");
        OpenedArchive archive(ReadFileBytes(PathOf("made.zip")));
        if (!archive.IsOpen()) continue;
        RyInstallOutcome outcome = RyInstallRun(archive.get(), Target(), false, nullptr, nullptr);
        EXPECT_EQ(outcome.code, kRyInstallFailed);
        EXPECT_EQ(outcome.message, std::string(name) + ": unsafe name");
        EXPECT_EQ(Snapshot(Target()), "");
    }
    // Named like the temporary files of earlier versions, an item is only an item.
    RunPython(*m_folder, "with zipfile.ZipFile(out, 'w') as z:\n"
                         "    z.writestr('.foo.0123456789abcdef', 'mine')\n");
    OpenedArchive archive(ReadFileBytes(PathOf("made.zip")));
    ASSERT_EQ(RyInstallRun(archive.get(), Target(), false, nullptr, nullptr).code, kRyInstallDone);
    EXPECT_EQ(ReadFileBytes(Target() + "/.foo.0123456789abcdef"), "mine");
}

TEST_F(InstallTransaction, ATargetThatCannotServeStopsTheRunWithOneReason)
{
    WriteFileBytes(PathOf("a-file"), "x");
    const struct
    {
        const char *name;
        std::string target;
        RyInstallCode code;
        std::string message;
    } rows[] = {
        {"empty", "", kRyInstallUsage, "the target folder is empty"},
        {"a file", PathOf("a-file"), kRyInstallFailed,
         "could not use folder " + PathOf("a-file") + ": not a folder"},
        {"a missing parent", PathOf("none/target"), kRyInstallFailed,
         "could not create folder " + PathOf("none/target") + ": no such file or directory"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyInstallOutcome outcome = RyInstallRun(m_v1->get(), row.target, false, nullptr, nullptr);
        EXPECT_EQ(outcome.code, row.code);
        EXPECT_EQ(outcome.message, row.message);
    }
    EXPECT_EQ(ReadFileBytes(PathOf("a-file")), "x");
    EXPECT_FALSE(fs::exists(PathOf("none")));
}

TEST_F(InstallTransaction, ARelativeTargetIsMadeAbsolute)
{
    std::string saved = fs::current_path().string();
    fs::current_path(m_folder->PathOf(""));
    RyInstallOutcome outcome =
        RyInstallRun(m_v1->get(), "./sub/../target", false, nullptr, nullptr);
    fs::current_path(saved);
    EXPECT_EQ(outcome.code, kRyInstallDone) << outcome.message;
    EXPECT_EQ(outcome.target, fs::canonical(Target()).string());
}

TEST_F(InstallTransaction, ASecondRunIntoTheSameTargetIsKeptOut)
{
    fs::create_directories(Target() + "/.install-record");
    HostFile *lock = nullptr;
    ASSERT_TRUE(HostFileLock((Target() + "/.install-record/lock").c_str(), lock));
    RyInstallOutcome outcome = RyInstallRun(m_v1->get(), Target(), false, nullptr, nullptr);
    RyInstallOutcome removed = RyInstallRemove(Target(), false);
    ASSERT_TRUE(HostFileClose(lock));
    EXPECT_EQ(outcome.code, kRyInstallBusy);
    EXPECT_EQ(outcome.message, "another install into " + Target() + " is in progress");
    EXPECT_EQ(removed.code, kRyInstallBusy);
    EXPECT_EQ(RyInstallRun(m_v1->get(), Target(), false, nullptr, nullptr).code, kRyInstallDone);
}

// A folder of the target replaced by a link to the user's own folder, and a file the user
// edited: the uninstall reaches neither, says so, and --force removes only the edited file.
TEST_F(InstallTransaction, RemovalNeverFollowsALinkNorDeletesAChangedFile)
{
    ASSERT_EQ(RyInstallRun(m_v1->get(), Target(), false, nullptr, nullptr).code, kRyInstallDone);
    RunCommand("mkdir -p " + Quoted(PathOf("mine")) + " && cp -a " +
               Quoted(Target() + "/folder1/sub1/.") + " " + Quoted(PathOf("mine")) + " && rm -r " +
               Quoted(Target() + "/folder1/sub1") + " && ln -s " + Quoted(PathOf("mine")) + " " +
               Quoted(Target() + "/folder1/sub1"));
    const std::string mine = Snapshot(PathOf("mine"));
    WriteFileBytes(Target() + "/" + ItemName(0), "edited by the user");

    RyInstallOutcome verified = RyInstallVerify(Target());
    EXPECT_EQ(verified.code, kRyInstallFailed);
    EXPECT_NE(
        std::find(verified.notes.begin(), verified.notes.end(), ItemName(0) + ": size differs"),
        verified.notes.end());
    RyInstallOutcome removed = RyInstallRemove(Target(), false);
    EXPECT_EQ(removed.code, kRyInstallDone) << removed.message;
    EXPECT_EQ(removed.notes,
              std::vector<std::string>{ItemName(0) + ": kept, changed since it was installed"});
    EXPECT_EQ(Snapshot(PathOf("mine")), mine);
    EXPECT_EQ(ReadFileBytes(Target() + "/" + ItemName(0)), "edited by the user");

    // A link where the payload has a folder stops an install before it writes anything.
    RyInstallOutcome blocked = RyInstallRun(m_v1->get(), Target(), true, nullptr, nullptr);
    EXPECT_EQ(blocked.code, kRyInstallFailed);
    EXPECT_EQ(blocked.message,
              "folder1/sub1: could not create folder " + Target() + "/folder1/sub1: not a folder");
    fs::remove(Target() + "/folder1/sub1");
    ASSERT_EQ(RyInstallRun(m_v1->get(), Target(), true, nullptr, nullptr).code, kRyInstallDone);
    WriteFileBytes(Target() + "/" + ItemName(0), "edited again");
    EXPECT_EQ(RyInstallRemove(Target(), true).code, kRyInstallDone);
    EXPECT_EQ(Snapshot(Target()), "");
    EXPECT_EQ(Snapshot(PathOf("mine")), mine);
}

TEST_F(InstallTransaction, AnUpgradeKeepsAFileTheUserChanged)
{
    ASSERT_EQ(RyInstallRun(m_v1->get(), Target(), false, nullptr, nullptr).code, kRyInstallDone);
    // Item 10 changes in the newer payload, item 0 is dropped by it.
    WriteFileBytes(Target() + "/" + ItemName(10), "the user's");
    WriteFileBytes(Target() + "/" + ItemName(0), "the user's too");
    RyInstallOutcome upgraded = RyInstallRun(m_v2->get(), Target(), false, nullptr, nullptr);
    EXPECT_EQ(upgraded.code, kRyInstallDone) << upgraded.message;
    EXPECT_EQ(upgraded.notes,
              (std::vector<std::string>{ItemName(10) + ": kept, changed since it was installed",
                                        ItemName(0) + ": kept, changed since it was installed"}));
    EXPECT_EQ(ReadFileBytes(Target() + "/" + ItemName(10)), "the user's");
    EXPECT_EQ(ReadFileBytes(Target() + "/" + ItemName(0)), "the user's too");
}

// Records damaged by hand: reported with their line, and nothing is deleted.
TEST_F(InstallTransaction, ADamagedRecordIsReportedAndDeletesNothing)
{
    const struct
    {
        const char *name;
        const char *file;
        std::string text;
        std::string line;
    } rows[] = {
        {"a manifest naming a file outside", ".install-manifest",
         "installer manifest 1\n../outside\t1\t2\t" + std::string(32, 'a') + "\n",
         "../outside\t1\t2\t" + std::string(32, 'a')},
        {"a manifest cut short", ".install-manifest",
         "installer manifest 1\nfolder0/sub0/item0.bin\t100\t", "folder0/sub0/item0.bin\t100\t"},
        {"a journal naming a file outside", ".install-record/journal",
         "installer journal 1\nmade-target\tno\nprevious-manifest\tno\nitem\t0\tnew\t/etc/passwd\n"
         "end\n",
         "item\t0\tnew\t/etc/passwd"},
        {"a journal without its end", ".install-record/journal",
         "installer journal 1\nmade-target\tno\nprevious-manifest\tno\nitem\t0\tnew\tfolder0/a\n",
         "item\t0\tnew\tfolder0/a"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        fs::remove_all(Target());
        ASSERT_EQ(RyInstallRun(m_v1->get(), Target(), false, nullptr, nullptr).code,
                  kRyInstallDone);
        WriteFileBytes(PathOf("outside"), "the user's");
        fs::create_directories(fs::path(Target() + "/" + row.file).parent_path());
        WriteFileBytes(Target() + "/" + row.file, row.text);
        // The lock file a run makes stays; nothing else may change.
        if (fs::exists(Target() + "/.install-record/journal"))
            WriteFileBytes(Target() + "/.install-record/lock", "");
        const std::string before = Snapshot(Target());
        RyInstallOutcome removed = RyInstallRemove(Target(), false);
        EXPECT_EQ(removed.code, kRyInstallFailed);
        EXPECT_EQ(removed.message, "install record damaged: " + row.line);
        EXPECT_EQ(Snapshot(Target()), before);
        EXPECT_EQ(ReadFileBytes(PathOf("outside")), "the user's");
    }
}

} // namespace
