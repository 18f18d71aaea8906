// Many items extracted to files at once on worker threads: every file whole, with its mode and
// the MD5 that md5sum gives it, each item reported once on the calling thread; an item that
// fails leaves its previous file whole and nothing beside it, and the others still arrive. A
// batch of more items than may wait for their writeback at once, over several folders, with a
// large streamed item among them, arrives whole too. Without threads of its own the extraction
// does every step on the calling thread and survives every host failure the same way; a wait
// for a file's writeback that fails fails exactly that item, before its rename.
#include "installer/tests/payload_fixtures.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include "installer/payload_archive_internal.h"
#include "platform/host/tests/fault_sweep.h"

namespace
{

namespace fs = std::filesystem;

struct Source
{
    const char *name;
    std::string bytes;
    // Both the mode set on the file before zipping and the one expected after extraction. No
    // source mode has a bit that the umask 022 would remove.
    uint32_t mode;
};

// Zips the sources once as they are and keeps a second copy with one wrong checksum. The inputs
// and helper output live in one folder and the extracted files in another, so leftovers in the
// target can be counted.
class PayloadManyFiles : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_mask = umask(022);
        std::string files = m_folder.PathOf("files");
        RunCommand("mkdir -p " + files + "/sub");
        for (const Source &source : m_sources)
        {
            WriteFileBytes(files + "/" + source.name, source.bytes);
            ASSERT_EQ(chmod((files + "/" + source.name).c_str(), source.mode), 0);
        }
        // Stored and deflated items alike; the 3 MiB one streams rather than decoding whole.
        RunCommand("cd " + files + " && zip -q -6 -n .txt " + m_folder.PathOf("p.zip") +
                   " empty.bin small.txt tool sub/big.bin sub/huge.bin");
        // The same archive with the central checksum of sub/big.bin changed.
        std::string damaged = ReadFileBytes(m_folder.PathOf("p.zip"));
        // Starts at the first central record. The loop compares the 11 characters at the name's
        // place, 46 bytes in, and moves on by 4 so that it doesn't find the same signature again.
        size_t central = damaged.find(std::string("PK\x01\x02", 4));
        while (damaged.compare(central + 46, 11, "sub/big.bin") != 0)
            central = damaged.find(std::string("PK\x01\x02", 4), central + 4);
        // One flipped bit in the checksum is enough. The data still decodes to its full size, so
        // this item fails only when the checksums are compared.
        damaged[central + 16] = char(damaged[central + 16] ^ 1);
        WriteFileBytes(m_folder.PathOf("damaged.zip"), damaged);
    }
    void TearDown() override { umask(m_mask); }

    // Gives the 32 hex digits that md5sum prints before the file's name. Each call overwrites the
    // same output file, which lies outside the target folder and so isn't counted there.
    std::string Md5sum(const std::string &path)
    {
        std::string out = m_folder.PathOf("md5.txt");
        RunCommand("md5sum '" + path + "' > " + out);
        return ReadFileBytes(out).substr(0, 32);
    }

    // The order matters: the test of failed items takes tool as number 2 and sub/huge.bin as
    // number 4. The sizes cover an empty item, a small stored one, two that are larger than one
    // piece of 65,536 bytes and one of 3 MiB.
    const std::vector<Source> m_sources = {
        {"empty.bin", "", 0644},
        {"small.txt", "a small stored text\n", 0600},
        {"tool", PatternBytes(70000, 3), 0755},
        {"sub/big.bin", PatternBytes(200000, 4), 0644},
        {"sub/huge.bin", PatternBytes(3 << 20, 5), 0640},
    };
    RyTemporaryFolder m_folder{"ry_payload_many"};
    RyTemporaryFolder m_target{"ry_payload_many_target"};
    mode_t m_mask = 0;
};

// Writes the high half of each byte first and in lower case, as md5sum does, so 0xA5 becomes "a5"
// and the two strings compare directly.
std::string Hex(const uint8_t digest[16])
{
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (int k = 0; k < 16; k++)
    {
        hex += kHex[digest[k] >> 4];
        hex += kHex[digest[k] & 15];
    }
    return hex;
}

struct Reports
{
    // Taken when the object is made, so it has to be made on the thread that then calls the
    // extraction.
    std::thread::id caller = std::this_thread::get_id();
    std::map<uint32_t, int> times;
    bool elsewhere = false;
};

// Changes the map without a lock, which is sound only while every report comes on the calling
// thread. A report from another thread sets the flag that the tests check afterwards.
void Count(void *context, uint32_t index)
{
    auto &reports = *static_cast<Reports *>(context);
    reports.times[index]++;
    if (std::this_thread::get_id() != reports.caller) reports.elsewhere = true;
}

TEST_F(PayloadManyFiles, EveryItemArrivesWholeWithItsModeAndDigest)
{
    OpenedArchive archive(ReadFileBytes(m_folder.PathOf("p.zip")));
    ASSERT_TRUE(archive.IsOpen());
    // The extraction doesn't make missing folders; an item whose folder is absent ends as not
    // created, as the next test shows.
    fs::create_directories(m_target.PathOf("sub"));
    std::vector<RyOwned<RyString>> names;
    std::vector<std::string> paths;
    // Names and paths are all gathered before any item is built. The items keep pointers from
    // c_str(), and a vector that grew later would move its strings and leave those pointers
    // dangling.
    for (const Source &source : m_sources)
    {
        names.push_back(Name(source.name));
        paths.push_back(m_target.PathOf(source.name));
    }
    std::vector<RyPayloadFileItem> items;
    // Each outcome starts as failed, so that an item the extraction never touched can't pass for a
    // written one.
    for (size_t k = 0; k < m_sources.size(); k++)
        items.push_back({names[k], paths[k].c_str(), 0, kRyPayloadFileFailed, {}});
    Reports reports;
    ASSERT_TRUE(RyPayloadArchiveExtractToFiles(archive.get(), items.data(), uint32_t(items.size()),
                                               Count, &reports));
    EXPECT_FALSE(reports.elsewhere);
    for (size_t k = 0; k < m_sources.size(); k++)
    {
        const Source &source = m_sources[k];
        SCOPED_TRACE(source.name);
        // An index that was never reported reads as 0 here, so this catches both a missing and a
        // repeated report.
        EXPECT_EQ(reports.times[uint32_t(k)], 1);
        ASSERT_EQ(items[k].outcome, kRyPayloadFileWritten);
        EXPECT_EQ(items[k].size, source.bytes.size());
        EXPECT_EQ(ReadFileBytes(paths[k]), source.bytes);
        // The reported digest is compared with one that md5sum computes from the file on disk, not
        // from the source bytes.
        EXPECT_EQ(Hex(items[k].md5), Md5sum(paths[k]));
        struct stat status;
        ASSERT_EQ(stat(paths[k].c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, source.mode);
    }
    // Nothing but the items themselves is left in the target.
    size_t entries = 0;
    // Recurses because two items lie in sub, and counts regular files only, so that the folder
    // itself doesn't add to the five.
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(m_target.Path()))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, m_sources.size());
}

// Mixes good items with ones that fail for different reasons in one call, and checks that each
// failure stays with its own item.
TEST_F(PayloadManyFiles, FailedItemsKeepTheirOldFilesAndTheOthersStillArrive)
{
    OpenedArchive archive(ReadFileBytes(m_folder.PathOf("damaged.zip")));
    ASSERT_TRUE(archive.IsOpen());
    fs::create_directories(m_target.PathOf("sub"));
    struct Row
    {
        const char *name;
        const char *item;
        // Below the target; empty for no path at all.
        std::string path;
        RyPayloadFileOutcome outcome;
    };
    // Failed means that the item couldn't be delivered from the archive, through a wrong checksum
    // or an absent name. Not created means that no new file could be made at its path. The last
    // row shows that an item after the failures still arrives.
    const Row rows[] = {
        {"a good item", "tool", "tool", kRyPayloadFileWritten},
        {"a checksum mismatch", "sub/big.bin", "sub/big.bin", kRyPayloadFileFailed},
        {"a missing item", "nothing.txt", "nothing.txt", kRyPayloadFileFailed},
        {"a missing folder", "small.txt", "none/small.txt", kRyPayloadFileNotCreated},
        {"no path", "small.txt", "", kRyPayloadFileNotCreated},
        {"a large good item", "sub/huge.bin", "sub/huge.bin", kRyPayloadFileWritten},
    };
    WriteFileBytes(m_target.PathOf("sub/big.bin"), "previous");
    std::vector<RyOwned<RyString>> names;
    std::vector<std::string> paths;
    for (const Row &row : rows)
    {
        names.push_back(Name(row.item));
        // An empty path has to stay empty; joined to the target it would name the folder itself.
        paths.push_back(row.path.empty() ? "" : m_target.PathOf(row.path));
    }
    std::vector<RyPayloadFileItem> items;
    // The outcomes start as written, the opposite of the other tests, so each expected failure has
    // to be set by the call.
    for (size_t k = 0; k < std::size(rows); k++)
        items.push_back({names[k], paths[k].c_str(), 0, kRyPayloadFileWritten, {}});
    Reports reports;
    // The call answers true although four of the seven items fail. Failures are told by each
    // item's outcome, and no error stays pending, so a caller has to look at every item.
    ASSERT_TRUE(RyPayloadArchiveExtractToFiles(archive.get(), items.data(), uint32_t(items.size()),
                                               Count, &reports));
    EXPECT_FALSE(RyErrorIsPending());
    for (size_t k = 0; k < std::size(rows); k++)
    {
        SCOPED_TRACE(rows[k].name);
        EXPECT_EQ(reports.times[uint32_t(k)], 1);
        EXPECT_EQ(items[k].outcome, rows[k].outcome);
    }
    EXPECT_EQ(ReadFileBytes(m_target.PathOf("tool")), m_sources[2].bytes);
    EXPECT_EQ(ReadFileBytes(m_target.PathOf("sub/huge.bin")), m_sources[4].bytes);
    EXPECT_EQ(ReadFileBytes(m_target.PathOf("sub/big.bin")), "previous");
    EXPECT_FALSE(fs::exists(m_target.PathOf("nothing.txt")));
    std::vector<std::string> left;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(m_target.Path()))
        if (entry.is_regular_file()) left.push_back(entry.path().filename().string());
    // A directory is walked in no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    // Here big.bin is the previous file, still in place. Neither the missing item nor the two
    // without a usable path left anything.
    EXPECT_EQ(left, (std::vector<std::string>{"big.bin", "huge.bin", "tool"}));
}

// The items of the sources, each with a previous file at its path, extracted on at most
// `threads` threads of the extraction's own.
class PayloadManyFilesOverPrevious : public PayloadManyFiles
{
  protected:
    void SetUp() override
    {
        // The base has to run first, because it builds the archives that the tests open.
        PayloadManyFiles::SetUp();
        fs::create_directories(m_target.PathOf("sub"));
        for (const Source &source : m_sources)
        {
            m_names.push_back(Name(source.name));
            m_paths.push_back(m_target.PathOf(source.name));
        }
    }
    // Called before every round, since a round that wrote an item has replaced its previous file.
    // It also lets each check tell old bytes from new ones.
    void WritePrevious()
    {
        for (const std::string &path : m_paths)
            WriteFileBytes(path, "previous");
    }
    // Whether every item was written.
    bool Extract(RyPayloadArchive *archive, uint32_t threads)
    {
        // The items are built anew for each round, so an outcome or digest from an earlier round
        // can't be mistaken for a new one.
        m_items.clear();
        for (size_t k = 0; k < m_sources.size(); k++)
            m_items.push_back({m_names[k], m_paths[k].c_str(), 0, kRyPayloadFileFailed, {}});
        // A fresh object forgets the earlier counts and takes the current thread as the caller.
        m_reports = Reports{};
        bool ran = RyPayloadArchiveExtractToFilesOnThreads(
            archive, m_items.data(), uint32_t(m_items.size()), Count, &m_reports, threads);
        // Expected even while a host fault is armed: a fault in one item shows in its outcome and
        // doesn't fail the call. The returned value is therefore false when some item wasn't
        // written.
        EXPECT_TRUE(ran);
        EXPECT_FALSE(RyErrorIsPending());
        return ran && std::all_of(m_items.begin(), m_items.end(),
                                  [](const RyPayloadFileItem &item)
                                  { return item.outcome == kRyPayloadFileWritten; });
    }
    size_t FilesInTarget()
    {
        size_t files = 0;
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(m_target.Path()))
            files += entry.is_regular_file() ? 1 : 0;
        return files;
    }

    std::vector<RyOwned<RyString>> m_names;
    std::vector<std::string> m_paths;
    std::vector<RyPayloadFileItem> m_items;
    Reports m_reports;
};

TEST_F(PayloadManyFilesOverPrevious, WithoutThreadsEveryHostFailureLeavesOldFilesOrWholeNewOnes)
{
    OpenedArchive archive(ReadFileBytes(m_folder.PathOf("p.zip")));
    ASSERT_TRUE(archive.IsOpen());
    std::vector<std::string> md5sums;
    // The expected digests come from the source files and are computed once, before the sweep
    // starts.
    for (const Source &source : m_sources)
        md5sums.push_back(Md5sum(m_folder.PathOf("files/") + source.name));
    // With 0 threads every host call is made on this thread, so scheduling can't change which call
    // a fault meets.
    SweepHostFaults(
        kHostErrorInputOutput, [&] { WritePrevious(); }, [&] { return Extract(archive.get(), 0); },
        [&](const HostFaultCase &fault, bool completed)
        {
            EXPECT_FALSE(m_reports.elsewhere);
            size_t failed = 0;
            for (size_t k = 0; k < m_sources.size(); k++)
            {
                SCOPED_TRACE(m_sources[k].name);
                EXPECT_EQ(m_reports.times[uint32_t(k)], 1);
                std::string bytes = ReadFileBytes(m_paths[k]);
                if (m_items[k].outcome == kRyPayloadFileWritten)
                {
                    EXPECT_EQ(bytes, m_sources[k].bytes);
                    EXPECT_EQ(Hex(m_items[k].md5), md5sums[k]);
                    continue;
                }
                // Several items may fail in one round here; the check ties each item's outcome to
                // its own file and sets no limit on their number.
                failed++;
                // Every failure comes before the rename, so the previous file stays.
                EXPECT_EQ(bytes, "previous") << HostFaultFamilyName(fault.family);
            }
            EXPECT_EQ(completed, failed == 0);
            // Every path had a file before the round, so the count stays at five whether items
            // were written or not. A sixth file would be an unfinished one.
            EXPECT_EQ(FilesInTarget(), m_sources.size()) << "a new file was left behind";
        });
}

// A first run without faults counts the waits, then one round for each wait makes just that one
// fail.
TEST_F(PayloadManyFilesOverPrevious, AFailedWritebackWaitFailsExactlyThatItemBeforeItsRename)
{
    OpenedArchive archive(ReadFileBytes(m_folder.PathOf("p.zip")));
    ASSERT_TRUE(archive.IsOpen());
    WritePrevious();
    HostFaultStartCounting();
    ASSERT_TRUE(Extract(archive.get(), 32));
    // Read before the reset on the next line, which ends the counting.
    uint32_t waits = HostFaultGetCallCount(kHostFaultSync);
    HostFaultReset();
    // One wait per file on the worker threads, and no sync of a folder after them.
    ASSERT_EQ(waits, m_sources.size());
    // Calls are numbered from 1, so with five sources the rounds arm waits 1 to 5.
    for (uint32_t nth = 1; nth <= waits; nth++)
    {
        SCOPED_TRACE(nth);
        WritePrevious();
        HostFaultArm(kHostFaultSync, nth, kHostErrorInputOutput);
        // Which item makes the nth wait depends on how the threads run, so the checks below count
        // the failures and don't expect a certain item.
        EXPECT_FALSE(Extract(archive.get(), 32));
        // Shows that the armed fault was really met, so the failure isn't due to something else.
        EXPECT_TRUE(HostFaultHasFired());
        HostFaultReset();
        std::vector<uint32_t> failed;
        for (uint32_t k = 0; k < m_sources.size(); k++)
        {
            EXPECT_EQ(m_reports.times[k], 1);
            bool written = m_items[k].outcome == kRyPayloadFileWritten;
            // The failed item still has its previous bytes, so its wait came before the rename
            // that would have replaced them.
            EXPECT_EQ(ReadFileBytes(m_paths[k]), written ? m_sources[k].bytes : "previous")
                << m_sources[k].name;
            if (!written) failed.push_back(k);
        }
        EXPECT_EQ(failed.size(), 1u);
        EXPECT_EQ(FilesInTarget(), m_sources.size()) << "a new file was left behind";
    }
}

TEST(PayloadManyFolders, MoreItemsThanMayWaitAtOnceAllArriveWhole)
{
    RyTemporaryFolder folder{"ry_payload_folders"};
    RyTemporaryFolder target{"ry_payload_folders_target"};
    // 150 small items over three folders, and one of 9 MiB that streams and asks for writeback
    // on its way.
    std::vector<std::string> names;
    // The remainder spreads the names evenly: f0 goes to d0, f4 to d1 and f149 to d2, with 50 in
    // each folder.
    for (int k = 0; k < 150; k++)
        names.push_back("d" + std::to_string(k % 3) + "/f" + std::to_string(k));
    names.push_back("large.bin");
    std::string files = folder.PathOf("files");
    RunCommand("mkdir -p " + files + "/d0 " + files + "/d1 " + files + "/d2 " +
               target.PathOf("d0") + " " + target.PathOf("d1") + " " + target.PathOf("d2"));
    // The small sizes run from 100 bytes to 100 + 37 * 149 = 5,613, and the last item has
    // 9,437,184. The index is also the seed, and nearly every item has its own size, so files
    // written under each other's names would be noticed.
    for (size_t k = 0; k < names.size(); k++)
        WriteFileBytes(files + "/" + names[k],
                       PatternBytes(k + 1 == names.size() ? 9 << 20 : 100 + 37 * k, uint32_t(k)));
    // Zipping the folder recursively also records entries for the folders themselves, which no
    // item asks for.
    RunCommand("cd " + files + " && zip -q -r " + folder.PathOf("p.zip") + " .");
    OpenedArchive archive(ReadFileBytes(folder.PathOf("p.zip")));
    ASSERT_TRUE(archive.IsOpen());
    std::vector<RyOwned<RyString>> items_names;
    std::vector<std::string> paths;
    // As above, the paths are complete before any item points into them.
    for (const std::string &name : names)
    {
        items_names.push_back(Name(name));
        paths.push_back(target.PathOf(name));
    }
    std::vector<RyPayloadFileItem> items;
    for (size_t k = 0; k < names.size(); k++)
        items.push_back({items_names[k], paths[k].c_str(), 0, kRyPayloadFileFailed, {}});
    Reports reports;
    ASSERT_TRUE(RyPayloadArchiveExtractToFiles(archive.get(), items.data(), uint32_t(items.size()),
                                               Count, &reports));
    EXPECT_FALSE(reports.elsewhere);
    std::string sums = folder.PathOf("sums.txt");
    // Running inside the target makes md5sum print relative names, the same strings as in the list
    // of names. The sums are written to the other folder, so they don't count as a leftover.
    RunCommand("cd " + target.Path().string() + " && md5sum d0/* d1/* d2/* large.bin > " + sums);
    std::map<std::string, std::string> md5sums;
    std::istringstream lines(ReadFileBytes(sums));
    // Splits at white space, which works because no name here contains any.
    for (std::string digest, name; lines >> digest >> name;)
        md5sums[name] = digest;
    for (size_t k = 0; k < names.size(); k++)
    {
        SCOPED_TRACE(names[k]);
        EXPECT_EQ(reports.times[uint32_t(k)], 1);
        ASSERT_EQ(items[k].outcome, kRyPayloadFileWritten);
        EXPECT_EQ(ReadFileBytes(paths[k]), ReadFileBytes(files + "/" + names[k]));
        // A file missing from the sums would give an empty string, which never equals the 32
        // digits of a digest.
        EXPECT_EQ(Hex(items[k].md5), md5sums[names[k]]);
    }
    // No new file is left beside any item.
    size_t entries = 0;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(target.Path()))
        entries += entry.is_regular_file() ? 1 : 0;
    // The 150 small files and the large one make 151.
    EXPECT_EQ(entries, names.size());
}

} // namespace
