// The two-phase install run straight over an archive: killed at every host call in a child
// process, failed at every host call, refused for want of room, for a name it keeps for itself
// or a target it cannot use, kept out by the lock, and the removal that never follows a link
// nor deletes a file the user changed; names of any script and the modes kept. After every kill the
// uninstall leaves the target as it was before the first install, and an install completes it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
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

// The same over 9,000 items, killed at 25 calls spread evenly over the run, the same ones each
// time: a kill among the many renames, syncs and writes of a large run is undone and completed
// as one among the few of a small one.
TEST_F(InstallTransaction, ALargeInstallKilledAtSampledCallsIsUndoneByUninstallAndCompleted)
{
    for (int k = 0; k < 9000; k++)
        Put("large/folder" + std::to_string(k % 90) + "/item" + std::to_string(k) + ".txt",
            PatternBytes(size_t(16 + k % 200), uint32_t(k + 1)));
    std::unique_ptr<OpenedArchive> large = Zip("large");
    ASSERT_TRUE(large->IsOpen());
    const std::string payload = Snapshot(PathOf("large"));
    HostFaultStartCounting();
    RyInstallOutcome counted = RyInstallRun(large->get(), Target(), false, nullptr, nullptr);
    uint64_t calls = 0;
    for (uint32_t family = 0; family < kHostFaultFamilyCount; family++)
        calls += HostFaultGetCallCount(HostFaultFamily(family));
    HostFaultReset();
    ASSERT_EQ(counted.code, kRyInstallDone) << counted.message;
    ASSERT_EQ(RyInstallRemove(Target(), false).code, kRyInstallDone);
    ASSERT_GT(calls, 9000u * 3);
    constexpr uint64_t kPoints = 25;
    for (uint64_t point = 0; point < kPoints; point++)
    {
        auto nth = uint32_t(1 + (calls - 1) * point / (kPoints - 1));
        SCOPED_TRACE(testing::Message() << "killed at call " << nth << " of " << calls);
        fs::remove_all(Target());
        bool killed = KilledAt(large->get(), Target(), nth);
        EXPECT_TRUE(killed || point == kPoints - 1);
        CopyTarget();
        RyInstallOutcome removed = RyInstallRemove(Target(), false);
        EXPECT_EQ(Snapshot(Target()), "") << removed.message;
        if (!fs::exists(PathOf("copy"))) continue;
        RyInstallOutcome again =
            RyInstallRun(large->get(), PathOf("copy"), false, nullptr, nullptr);
        ASSERT_EQ(again.code, kRyInstallDone) << again.message;
        EXPECT_EQ(Snapshot(PathOf("copy"), false), payload);
        EXPECT_EQ(RyInstallVerify(PathOf("copy")).code, kRyInstallDone);
    }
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

// Each refused name beside a fine one: the run names every item it refuses, with why, and
// writes nothing.
TEST_F(InstallTransaction, NamesTheInstallerKeepsOrCannotInstallAreRefused)
{
    const struct
    {
        const char *name;
        const char *reason;
    } rows[] = {
        {".install-manifest", "a name the installer keeps for its records"},
        {".install-record/journal", "a name the installer keeps for its records"},
        {".Install-Record/new/0", "a name the installer keeps for its records"},
        {"tab\there", "control character in the name"},
        {"up/../../there", "a \"..\" part leaves the target"},
        {"/absolute", "absolute name"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RunPython(*m_folder, std::string("with zipfile.ZipFile(out, 'w') as z:\n"
                                         "    z.writestr('fine.txt', 'x')\n"
                                         "    z.writestr('") +
                                 row.name +
                                 "', 'y')\n"
                                 "    z.writestr('../second', 'z')\n");
        OpenedArchive archive(ReadFileBytes(PathOf("made.zip")));
        ASSERT_TRUE(archive.IsOpen());
        RyInstallOutcome outcome = RyInstallRun(archive.get(), Target(), false, nullptr, nullptr);
        std::string first = std::string(row.name) + ": unsafe name: " + row.reason;
        EXPECT_EQ(outcome.code, kRyInstallFailed);
        EXPECT_EQ(outcome.message, first + ", and 1 more items refused");
        EXPECT_EQ(outcome.notes,
                  (std::vector<std::string>{
                      first, "../second: unsafe name: a \"..\" part leaves the target"}));
        EXPECT_EQ(Snapshot(Target()), "");
    }
    // Named like the temporary files of earlier versions, an item is only an item.
    RunPython(*m_folder, "with zipfile.ZipFile(out, 'w') as z:\n"
                         "    z.writestr('.foo.0123456789abcdef', 'mine')\n");
    OpenedArchive archive(ReadFileBytes(PathOf("made.zip")));
    ASSERT_EQ(RyInstallRun(archive.get(), Target(), false, nullptr, nullptr).code, kRyInstallDone);
    EXPECT_EQ(ReadFileBytes(Target() + "/.foo.0123456789abcdef"), "mine");
}

// Names of many scripts, made as files by Python and packed by zip as their bytes: each is
// installed under its own bytes, the manifest stays UTF-8 (a byte that is no UTF-8 escaped),
// and verify and uninstall find every one.
TEST_F(InstallTransaction, NamesOfAnyScriptInstallVerifyAndUninstallToNothing)
{
    const struct
    {
        const char *name;
        std::string file;
        // How the manifest writes it.
        std::string recorded;
    } rows[] = {
        {"Greek", "\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac.txt", ""},
        {"Han", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e/\xe6\x96\x87\xe4\xbb\xb6.txt", ""},
        {"emoji", "\xf0\x9f\x98\x80.txt", ""},
        {"combining marks", "e\xcc\x81te\xcc\x81.txt", ""},
        {"no UTF-8", "latin-\xe9t\xe9.txt", "latin-%E9t%E9.txt"},
        {"a percent sign", "100% sure.txt", "100%25 sure.txt"},
        {"a colon", "co:lon.txt", ""},
    };
    std::string script = "import os, sys\nroot = os.fsencode(sys.argv[1])\n";
    for (const auto &row : rows)
    {
        std::string escaped;
        for (unsigned char c : row.file)
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            escaped += hex;
        }
        script += "path = os.path.join(root, b'" + escaped +
                  "')\nos.makedirs(os.path.dirname(path), exist_ok=True)\n"
                  "open(path, 'wb').write(path)\n";
    }
    WriteFileBytes(PathOf("names.py"), script);
    RunCommand("python3 " + Quoted(PathOf("names.py")) + " " + Quoted(PathOf("names")));
    std::unique_ptr<OpenedArchive> archive = Zip("names");
    ASSERT_TRUE(archive->IsOpen());

    RyInstallOutcome installed = RyInstallRun(archive->get(), Target(), false, nullptr, nullptr);
    ASSERT_EQ(installed.code, kRyInstallDone) << installed.message;
    EXPECT_EQ(installed.files, std::size(rows));
    EXPECT_EQ(Snapshot(Target(), false), Snapshot(PathOf("names")));
    std::string manifest = ReadFileBytes(Target() + "/.install-manifest");
    EXPECT_EQ(manifest.rfind("installer manifest 2\n", 0), 0u);
    RyOwned<RyString> decoded;
    EXPECT_TRUE(RyStringCreateWithBytes(manifest.data(), uint32_t(manifest.size()),
                                        kRyStringEncodingUTF8, false, decoded.out()))
        << "the manifest is UTF-8";
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(fs::is_regular_file(Target() + "/" + row.file));
        const std::string &recorded = row.recorded.empty() ? row.file : row.recorded;
        EXPECT_NE(manifest.find("\t" + recorded + "\n"), std::string::npos) << manifest;
    }
    RyInstallOutcome verified = RyInstallVerify(Target());
    EXPECT_EQ(verified.code, kRyInstallDone) << testing::PrintToString(verified.notes);
    EXPECT_EQ(verified.files, std::size(rows));
    RyInstallOutcome removed = RyInstallRemove(Target(), false);
    EXPECT_EQ(removed.code, kRyInstallDone) << removed.message;
    EXPECT_EQ(removed.files, std::size(rows));
    EXPECT_EQ(Snapshot(Target()), "");
}

// Permission bits as the archive gives them, with the owner's read and write always and never
// a set-id or sticky bit; folders too, empty ones among them; verify tells a changed mode.
TEST_F(InstallTransaction, ModesAreKeptWithTheOwnersReadAndWrite)
{
    mode_t saved = umask(022);
    const struct
    {
        const char *name;
        const char *entry;
        uint32_t mode;
    } rows[] = {
        {"a private folder", "private/", 0700}, {"a file in it", "private/secret.txt", 0600},
        {"an executable", "bin/tool", 0755},    {"no right for the owner", "odd.txt", 0601},
        {"set-id and sticky", "setid", 0755},   {"an empty folder", "empty/", 0755},
    };
    const uint32_t archived[] = {040700, 0100600, 0100755, 0100001, 0106755, 041755};
    std::string script = "with zipfile.ZipFile(out, 'w') as z:\n";
    for (size_t k = 0; k < std::size(rows); k++)
        script += std::string("    i = zipfile.ZipInfo('") + rows[k].entry +
                  "'); i.create_system = 3; i.external_attr = " + std::to_string(archived[k]) +
                  " << 16; z.writestr(i, '" + (k % 2 == 0 ? "" : "bytes") + "')\n";
    RunPython(*m_folder, script);
    OpenedArchive archive(ReadFileBytes(PathOf("made.zip")));
    ASSERT_TRUE(archive.IsOpen());
    RyInstallOutcome installed = RyInstallRun(archive.get(), Target(), false, nullptr, nullptr);
    umask(saved);
    ASSERT_EQ(installed.code, kRyInstallDone) << installed.message;
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string path = Target() + "/" + row.entry;
        if (path.back() == '/') path.pop_back();
        EXPECT_EQ(uint32_t(fs::status(path).permissions()), row.mode);
    }
    EXPECT_EQ(RyInstallVerify(Target()).code, kRyInstallDone);
    fs::permissions(Target() + "/bin/tool", fs::perms(0700));
    fs::permissions(Target() + "/private", fs::perms(0755));
    RyInstallOutcome verified = RyInstallVerify(Target());
    EXPECT_EQ(verified.code, kRyInstallFailed);
    EXPECT_EQ(verified.notes,
              (std::vector<std::string>{"private: mode differs", "bin/tool: mode differs"}));
    fs::permissions(Target() + "/bin/tool", fs::perms(0755));
    EXPECT_EQ(RyInstallRemove(Target(), false).code, kRyInstallDone);
    EXPECT_EQ(Snapshot(Target()), "") << "the empty folder goes too";
}

// Links as zip -y packs them: one that stays inside the target is installed as a link, verified
// by what it holds and removed without following it; one that leaves is refused by name.
TEST_F(InstallTransaction, LinksThatStayInsideAreInstalledAsLinks)
{
    RunCommand("mkdir -p " + Quoted(PathOf("linked/docs/v2")) + " && cd " +
               Quoted(PathOf("linked")) + " && echo text > docs/v2/readme && " +
               "ln -s v2 docs/latest && ln -s docs/v2/readme top-readme && ln -s ../v2/readme "
               "docs/v2/again");
    RunCommand("cd " + Quoted(PathOf("linked")) + " && zip -q -r -X -y " +
               Quoted(PathOf("linked.zip")) + " .");
    OpenedArchive archive(ReadFileBytes(PathOf("linked.zip")));
    ASSERT_TRUE(archive.IsOpen());
    RyInstallOutcome installed = RyInstallRun(archive.get(), Target(), false, nullptr, nullptr);
    ASSERT_EQ(installed.code, kRyInstallDone) << installed.message;
    EXPECT_EQ(Snapshot(Target(), false), Snapshot(PathOf("linked")));
    EXPECT_EQ(fs::read_symlink(Target() + "/docs/latest"), "v2");
    EXPECT_EQ(RyInstallVerify(Target()).code, kRyInstallDone);
    fs::remove(Target() + "/docs/latest");
    fs::create_symlink("/etc", Target() + "/docs/latest");
    EXPECT_EQ(RyInstallVerify(Target()).notes,
              std::vector<std::string>{"docs/latest: link differs"});
    RyInstallOutcome removed = RyInstallRemove(Target(), true);
    EXPECT_EQ(removed.notes,
              std::vector<std::string>{"docs/latest: kept, changed since it was installed"});
    EXPECT_TRUE(fs::exists("/etc/passwd"));
    fs::remove_all(Target());

    RunCommand("cd " + Quoted(PathOf("linked")) +
               " && ln -s ../../outside docs/out && zip -q -r -X -y " +
               Quoted(PathOf("leaving.zip")) + " .");
    OpenedArchive leaving(ReadFileBytes(PathOf("leaving.zip")));
    ASSERT_TRUE(leaving.IsOpen());
    RyInstallOutcome refused = RyInstallRun(leaving.get(), Target(), false, nullptr, nullptr);
    EXPECT_EQ(refused.code, kRyInstallFailed);
    EXPECT_EQ(refused.message, "docs/out: unsafe name: a link that leaves the target");
    EXPECT_EQ(Snapshot(Target()), "");
}

// A file of 3 GiB, sparse so that it costs no disk, is digested in pieces: its size is past 32
// bits and past what a whole read could hold. The digest is md5sum's of the same file.
TEST_F(InstallTransaction, AFileOfThreeGigabytesIsDigestedInPieces)
{
    std::string path = PathOf("sparse");
    fs::remove(path);
    {
        std::ofstream(path, std::ios::binary);
    }
    fs::resize_file(path, uint64_t(3) << 30);
    std::string md5;
    uint64_t size = 0;
    ASSERT_TRUE(RyInstallDigestFile(path, md5, size));
    fs::remove(path);
    EXPECT_EQ(size, uint64_t(3) << 30);
    EXPECT_EQ(md5, "c698c87fb53058d493492b61f4c74189");
}

// A manifest of the first format, which named items as they were and held no modes, is read:
// verify and uninstall work over an install it records.
TEST_F(InstallTransaction, AManifestOfTheFirstFormatIsStillRead)
{
    ASSERT_EQ(RyInstallRun(m_v1->get(), Target(), false, nullptr, nullptr).code, kRyInstallDone);
    std::string manifest = ReadFileBytes(Target() + "/.install-manifest");
    std::string first = "installer manifest 1\n";
    std::istringstream lines(manifest);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
    {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        ASSERT_EQ(fields.size(), 6u) << line;
        if (fields[0] == "file")
            first += fields[5] + "\t" + fields[2] + "\t" + fields[3] + "\t" + fields[4] + "\n";
    }
    WriteFileBytes(Target() + "/.install-manifest", first);
    RyInstallOutcome verified = RyInstallVerify(Target());
    EXPECT_EQ(verified.code, kRyInstallDone) << testing::PrintToString(verified.notes);
    EXPECT_EQ(verified.files, 40u);
    EXPECT_EQ(RyInstallRemove(Target(), false).code, kRyInstallDone);
    EXPECT_EQ(Snapshot(Target()), "");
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
        {"below a file", PathOf("a-file/none/target"), kRyInstallFailed,
         "could not use folder " + PathOf("a-file/none/target") + ": not a directory"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyInstallOutcome outcome = RyInstallRun(m_v1->get(), row.target, false, nullptr, nullptr);
        EXPECT_EQ(outcome.code, row.code);
        EXPECT_EQ(outcome.message, row.message);
    }
    EXPECT_EQ(ReadFileBytes(PathOf("a-file")), "x");
}

// A target below missing folders (as the default one under a fresh home is) is made with them.
// A run that fails at any call, or is cancelled, removes exactly the folders it made: a folder
// that was there stays, and so does a file the user put into it.
TEST_F(InstallTransaction, MissingFoldersAboveTheTargetAreMadeAndGoWithARunThatStops)
{
    const struct
    {
        const char *name;
        bool above_there;
    } rows[] = {
        {"two levels below a missing folder", false},
        {"two levels below a folder that was there", true},
    };
    const std::string above = PathOf("above");
    const std::string target = above + "/middle/target";
    auto prepare = [&](bool above_there)
    {
        fs::remove_all(above);
        if (!above_there) return;
        fs::create_directories(above);
        WriteFileBytes(above + "/mine.txt", "the user's");
    };
    auto cancel = [](void *, RyStringRef, uint64_t, uint64_t) { return false; };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        prepare(row.above_there);
        const std::string before = Snapshot(above);
        RyInstallOutcome cancelled = RyInstallRun(m_v1->get(), target, false, cancel, nullptr);
        EXPECT_EQ(cancelled.code, kRyInstallCancelled) << cancelled.message;
        EXPECT_EQ(Snapshot(above), before);

        RyInstallOutcome outcome;
        SweepHostFaults(
            kHostErrorNoSpace, [&] { prepare(row.above_there); },
            [&]
            {
                outcome = RyInstallRun(m_v1->get(), target, false, nullptr, nullptr);
                return outcome.code == kRyInstallDone;
            },
            [&](const HostFaultCase &, bool completed)
            {
                if (completed)
                {
                    EXPECT_EQ(RyInstallVerify(target).code, kRyInstallDone);
                    EXPECT_EQ(Snapshot(target, false), Snapshot(PathOf("v1")));
                }
                else
                    EXPECT_EQ(Snapshot(above), before) << outcome.message;
            });
    }
}

// A fresh target below missing folders, the run killed at any call: what the killed run made
// is known from its journal (or, once it committed, from its manifest), and whichever run comes
// next takes it over. An uninstall removes the target and the folders above it that the run
// made; an install completes the target and its manifest keeps them, so that its uninstall
// removes them too. Updates keep them, and a folder the user put a file into stays.
TEST_F(InstallTransaction, FoldersAKilledRunMadeAboveItsTargetGoWithTheRunThatTakesOver)
{
    const std::string payload = Snapshot(PathOf("v1"));
    const std::string above = PathOf("above"), again = PathOf("again");
    const std::string target = above + "/middle/target";
    const std::string again_target = again + "/middle/target";
    uint32_t nth = 1;
    for (; KilledAt(m_v1->get(), target, nth); nth++)
    {
        SCOPED_TRACE(testing::Message() << "killed at call " << nth);
        // Killed in its first calls, which make the folders and the record folder, a run
        // leaves nothing that tells what it made; then its count of them does, then its journal.
        bool known = fs::exists(target + "/.install-record/made") ||
                     fs::exists(target + "/.install-record/journal") ||
                     fs::exists(target + "/.install-manifest");
        fs::remove_all(again);
        if (fs::exists(above))
            fs::copy(above, again, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        RyInstallOutcome removed = RyInstallRemove(target, false);
        if (known)
            EXPECT_FALSE(fs::exists(fs::symlink_status(above))) << removed.message;
        else
            EXPECT_EQ(Snapshot(target), "") << removed.message;
        fs::remove_all(above);
        if (!fs::exists(again)) continue;

        RyInstallOutcome installed =
            RyInstallRun(m_v1->get(), again_target, false, nullptr, nullptr);
        ASSERT_EQ(installed.code, kRyInstallDone) << installed.message;
        EXPECT_EQ(Snapshot(again_target, false), payload);
        EXPECT_EQ(RyInstallVerify(again_target).code, kRyInstallDone);
        RyInstallOutcome uninstalled = RyInstallRemove(again_target, false);
        EXPECT_EQ(uninstalled.code, kRyInstallDone) << uninstalled.message;
        if (known)
            EXPECT_FALSE(fs::exists(fs::symlink_status(again)));
        else
            EXPECT_EQ(Snapshot(again_target), "");
    }
    EXPECT_GT(nth, 40u * 4) << "fewer calls than the items need";

    // The run that was not killed, updated, then removed.
    EXPECT_EQ(RyInstallVerify(target).code, kRyInstallDone);
    RyInstallOutcome updated = RyInstallRun(m_v2->get(), target, false, nullptr, nullptr);
    ASSERT_EQ(updated.code, kRyInstallDone) << updated.message;
    EXPECT_EQ(ReadFileBytes(target + "/.install-manifest")
                  .rfind("installer manifest 3\nmade-target\t3\n", 0),
              0u);
    EXPECT_EQ(RyInstallRemove(target, false).code, kRyInstallDone);
    EXPECT_FALSE(fs::exists(fs::symlink_status(above)));

    ASSERT_EQ(RyInstallRun(m_v1->get(), target, false, nullptr, nullptr).code, kRyInstallDone);
    WriteFileBytes(above + "/middle/mine.txt", "the user's");
    EXPECT_EQ(RyInstallRemove(target, false).code, kRyInstallDone);
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    EXPECT_EQ(ReadFileBytes(above + "/middle/mine.txt"), "the user's");
}

// The journal goes to the disk while the first files are written: a run killed before it is
// in place still tells the next run which folders above the target it made.
TEST_F(InstallTransaction, ARunKilledBeforeItsJournalIsInPlaceLeavesNoFolderItMade)
{
    const std::string above = PathOf("above"), target = above + "/middle/target";
    for (bool uninstall : {true, false})
    {
        SCOPED_TRACE(uninstall ? "then uninstalled" : "then installed and uninstalled");
        fs::remove_all(above);
        pid_t child = fork();
        if (child == 0)
        {
            // The run's first rename puts its count of the folders it made in place, the
            // second its journal.
            HostFaultArmKill(kHostFaultRename, 2);
            _exit(int(RyInstallRun(m_v1->get(), target, false, nullptr, nullptr).code));
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_FALSE(fs::exists(target + "/.install-record/journal"));
        if (!uninstall)
        {
            RyInstallOutcome installed = RyInstallRun(m_v1->get(), target, false, nullptr, nullptr);
            ASSERT_EQ(installed.code, kRyInstallDone) << installed.message;
        }
        RyInstallOutcome removed = RyInstallRemove(target, false);
        EXPECT_EQ(removed.code, kRyInstallDone) << removed.message;
        EXPECT_FALSE(fs::exists(fs::symlink_status(above)));
    }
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

// A removal tells of the files it takes, named by a file it took, their bytes as done and
// total, and runs to its end whatever the answer: a file the user changed is kept and not told.
TEST_F(InstallTransaction, ARemovalTellsOfTheFilesItTakesAndRunsToItsEnd)
{
    ASSERT_EQ(RyInstallRun(m_v1->get(), Target(), false, nullptr, nullptr).code, kRyInstallDone);
    WriteFileBytes(Target() + "/" + ItemName(0), "edited by the user");
    std::map<std::string, std::pair<uint64_t, uint64_t>> told;
    auto tell = [](void *x_told, RyStringRef item, uint64_t done, uint64_t total)
    {
        auto &into = *static_cast<std::map<std::string, std::pair<uint64_t, uint64_t>> *>(x_told);
        EXPECT_TRUE(into.emplace(Utf8(item), std::make_pair(done, total)).second) << Utf8(item);
        return false;
    };
    RyInstallOutcome removed = RyInstallRemove(Target(), false, tell, &told);
    EXPECT_EQ(removed.code, kRyInstallDone) << removed.message;
    EXPECT_EQ(removed.files, 39u);
    std::map<std::string, uint64_t> sizes;
    uint64_t all = 0;
    for (int k = 1; k < 40; k++)
        all += sizes[ItemName(k)] = uint64_t(100 + k * 97);
    uint64_t told_bytes = 0;
    EXPECT_FALSE(told.empty());
    for (const auto &[item, bytes] : told)
    {
        EXPECT_TRUE(sizes.contains(item)) << item;
        EXPECT_EQ(bytes.first, bytes.second) << item;
        told_bytes += bytes.first;
    }
    EXPECT_EQ(told_bytes, all);
    std::vector<std::string> left;
    for (const auto &entry : fs::recursive_directory_iterator(Target()))
        if (entry.is_regular_file()) left.push_back(fs::relative(entry.path(), Target()).string());
    EXPECT_EQ(left, std::vector<std::string>{ItemName(0)});
    EXPECT_EQ(ReadFileBytes(Target() + "/" + ItemName(0)), "edited by the user");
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
        // The heading that counts made folders always counts some above the target.
        {"a manifest of made folders counting the target alone", ".install-manifest",
         "installer manifest 3\nmade-target\tyes\n", "made-target\tyes"},
        {"a manifest of made folders without the count", ".install-manifest",
         "installer manifest 3\nfolder\t0755\t0\t0\t-\tfolder0\n",
         "folder\t0755\t0\t0\t-\tfolder0"},
        {"a manifest counting made folders under the earlier heading", ".install-manifest",
         "installer manifest 2\nmade-target\t3\n", "made-target\t3"},
        {"a journal naming a file outside", ".install-record/journal",
         "installer journal 1\nmade-target\tno\nprevious-manifest\tno\nitem\t0\tnew\t/etc/passwd\n"
         "end\n",
         "item\t0\tnew\t/etc/passwd"},
        {"a journal counting more made folders than a path holds", ".install-record/journal",
         "installer journal 2\nmade-target\t5000\nprevious-manifest\tno\nend\n",
         "made-target\t5000"},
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
