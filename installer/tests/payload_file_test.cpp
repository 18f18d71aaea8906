// Extraction to files: the new file replaces the target only when complete, gets its
// permission bits from where the archive says it was made, never follows a link at the target,
// and every host failure along the way leaves the previous file whole with an error.
#include "installer/tests/payload_fixtures.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/tests/fault_sweep.h"

namespace
{

namespace fs = std::filesystem;

// Uses lstat, so a link left at the path would show its own mode and not that of the file behind
// it. The mask 07777 keeps the set-id and sticky bits, so a row expecting 0777 fails if any of
// them survives.
uint32_t ModeOf(const std::string &path)
{
    struct stat status;
    EXPECT_EQ(lstat(path.c_str(), &status), 0);
    return uint32_t(status.st_mode) & 07777;
}

// Counts entries of every kind directly in the folder, so a leftover temporary file shows up as a
// second one.
size_t EntriesIn(const fs::path &folder)
{
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Builds three archives afresh for each test: one by zip with real Unix modes, one with entries
// that claim another system, and one with Unix modes of little use. Targets go to a second folder,
// so that its entries can be counted.
class PayloadFiles : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The umask belongs to the whole process. It is fixed here so that modes don't depend on
        // who runs the tests, and the old one is kept for TearDown.
        m_mask = umask(022);
        // zip records the Unix bits, set-id and sticky bits included.
        std::string files = m_folder.PathOf("files");
        RunCommand("mkdir -p " + files);
        WriteFileBytes(files + "/tool", PatternBytes(200000, 9));
        WriteFileBytes(files + "/setid", "#!/bin/sh\n");
        ASSERT_EQ(chmod((files + "/tool").c_str(), 0757), 0);
        // The modes have to be set before zip runs, since it records what it finds on disk at that
        // moment.
        ASSERT_EQ(chmod((files + "/setid").c_str(), 07777), 0);
        RunCommand("cd " + files + " && zip -q -6 " + m_folder.PathOf("unix.zip") + " tool setid");
        // Entries made as on another system carry no Unix bits.
        std::string script = m_folder.PathOf("make.py");
        WriteFileBytes(script, "import zipfile, sys\n"
                               "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                               "    info = zipfile.ZipInfo('plain.txt')\n"
                               "    info.create_system = 0\n"
                               "    z.writestr(info, 'plain text')\n");
        // Has to run before the script's file is written again below, since both scripts share one
        // path.
        RunCommand("python3 " + script + " " + m_folder.PathOf("other.zip"));
        // Entries made on Unix whose bits no file would be of use with: only the others'
        // execute bit, or none at all.
        WriteFileBytes(script, "import zipfile, sys\n"
                               "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                               "    for name, mode in (('odd', 0o100001), ('bare', 0o100000)):\n"
                               "        info = zipfile.ZipInfo(name)\n"
                               "        info.create_system = 3\n"
                               "        info.external_attr = mode << 16\n"
                               "        z.writestr(info, name * 1000, zipfile.ZIP_DEFLATED)\n");
        // In these entries the upper 16 bits of external_attr hold the Unix mode, hence the shift
        // in the script.
        RunCommand("python3 " + script + " " + m_folder.PathOf("odd.zip"));
    }
    // Runs even after a failed assertion, so a mask set by a row doesn't reach later tests.
    void TearDown() override { umask(m_mask); }

    RyTemporaryFolder m_folder{"ry_payload"};
    RyTemporaryFolder m_target{"ry_payload_target"};
    mode_t m_mask = 0;
};

// The mode comes from the archive when it has Unix bits, else from the file being replaced, else
// from a default, and the umask applies to each.
TEST_F(PayloadFiles, ModesComeFromTheArchiveTheOldFileOrTheDefault)
{
    OpenedArchive unix_archive(ReadFileBytes(m_folder.PathOf("unix.zip")));
    OpenedArchive other_archive(ReadFileBytes(m_folder.PathOf("other.zip")));
    OpenedArchive odd_archive(ReadFileBytes(m_folder.PathOf("odd.zip")));
    ASSERT_TRUE(unix_archive.IsOpen());
    ASSERT_TRUE(other_archive.IsOpen());
    ASSERT_TRUE(odd_archive.IsOpen());
    struct Row
    {
        const char *name;
        RyPayloadArchive *archive;
        const char *item;
        // 0 when no file is there before.
        uint32_t old_mode;
        uint32_t mask;
        uint32_t mode;
    };
    // The first row gives 0757 without 022, which is 0755, and the old file's 0600 plays no part.
    // An old 0666 under 027 becomes 0640. The mode 0001 gains the owner's 0600 and ends as 0601,
    // whereas a mode of 0 counts as none and gives 0644.
    const Row rows[] = {
        {"unix bits under the mask", unix_archive.get(), "tool", 0600, 022, 0755},
        {"set-id and sticky bits dropped", unix_archive.get(), "setid", 0, 0, 0777},
        {"old file's bits", other_archive.get(), "plain.txt", 0640, 0, 0640},
        {"old file's bits under the mask", other_archive.get(), "plain.txt", 0666, 027, 0640},
        {"default bits", other_archive.get(), "plain.txt", 0, 022, 0644},
        {"others' execute alone: the owner still reads and writes", odd_archive.get(), "odd", 0,
         022, 0601},
        {"no bits at all: the default", odd_archive.get(), "bare", 0, 022, 0644},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string target = m_target.PathOf("target");
        // The rows share one target, and those with no old mode need it absent; removing a missing
        // file is no error.
        fs::remove(target);
        if (row.old_mode != 0)
        {
            WriteFileBytes(target, "old");
            // Set explicitly, because the umask applies when the file is created and could take
            // bits off.
            ASSERT_EQ(chmod(target.c_str(), row.old_mode), 0);
        }
        // Holds for both extractions of the row and is put back to 022 before the next row writes
        // its old file.
        umask(row.mask);
        ASSERT_TRUE(RyPayloadArchiveExtractToFile(row.archive, Name(row.item), target.c_str()));
        EXPECT_EQ(ModeOf(target), row.mode);
        Collected collected;
        ASSERT_TRUE(RyPayloadArchiveExtract(row.archive, Name(row.item), CollectPiece, &collected));
        EXPECT_EQ(ReadFileBytes(target), collected.bytes);
        // Many files at once give each its bits the same way, over the file just written.
        RyOwned<RyString> name = Name(row.item);
        // The outcome starts as failed, so a written one must come from the call. The file being
        // replaced now has the row's mode, and masking it again changes nothing: 0640 under 027
        // stays 0640.
        RyPayloadFileItem item{name, target.c_str(), 0, kRyPayloadFileFailed, {}};
        ASSERT_TRUE(RyPayloadArchiveExtractToFiles(row.archive, &item, 1, nullptr, nullptr));
        umask(022);
        EXPECT_EQ(item.outcome, kRyPayloadFileWritten);
        EXPECT_EQ(ModeOf(target), row.mode);
        EXPECT_EQ(ReadFileBytes(target), collected.bytes);
        EXPECT_EQ(EntriesIn(m_target.Path()), 1u);
    }
}

TEST_F(PayloadFiles, LinkAtTheTargetIsReplacedNotFollowed)
{
    OpenedArchive archive(ReadFileBytes(m_folder.PathOf("other.zip")));
    ASSERT_TRUE(archive.IsOpen());
    std::string victim = m_folder.PathOf("victim");
    WriteFileBytes(victim, "untouched");
    std::string target = m_target.PathOf("target");
    // The link leads into the other folder, so writing through it would change the victim while
    // the target folder looked the same.
    ASSERT_EQ(symlink(victim.c_str(), target.c_str()), 0);
    ASSERT_TRUE(RyPayloadArchiveExtractToFile(archive.get(), Name("plain.txt"), target.c_str()));
    EXPECT_EQ(ReadFileBytes(victim), "untouched");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadFileBytes(target), "plain text");
    // The link's own mode, 0777 on Linux, isn't taken for an old file's bits; under 022 that would
    // have given 0755.
    EXPECT_EQ(ModeOf(target), 0644u);
}

// Each round puts the previous file back, extracts with a host fault in play and checks the
// result. The target has to hold either all of the new bytes with no error or all of the old ones
// with an error, never a mixture.
TEST_F(PayloadFiles, EveryHostFailureLeavesThePreviousFileWhole)
{
    OpenedArchive archive(ReadFileBytes(m_folder.PathOf("unix.zip")));
    ASSERT_TRUE(archive.IsOpen());
    std::string target = m_target.PathOf("target");
    std::string tool = ReadFileBytes(m_folder.PathOf("files/tool"));
    for (HostErrorKind kind : {kHostErrorNoSpace, kHostErrorInputOutput})
        SweepHostFaults(
            kind, [&] { WriteFileBytes(target, "previous"); },
            [&]
            { return RyPayloadArchiveExtractToFile(archive.get(), Name("tool"), target.c_str()); },
            [&](const HostFaultCase &, bool completed)
            {
                EXPECT_EQ(ReadFileBytes(target), completed ? tool : "previous");
                EXPECT_EQ(RyErrorIsPending(), !completed);
                RyErrorReset();
                // One entry whether or not the extraction completed, so a failed one has to remove
                // its unfinished file.
                EXPECT_EQ(EntriesIn(m_target.Path()), 1u);
            });
}

} // namespace
