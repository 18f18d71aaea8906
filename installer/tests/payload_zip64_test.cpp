// ZIP64 payloads: more items than a classic end record counts, an item past 4 GiB extracted
// in pieces into a sink that keeps nothing, both held against what unzip and Python's zipfile
// read from the same file, and ZIP64 records that cannot be used, each refusing the archive
// with its reason rather than giving a listing of part of it.
#include "installer/tests/payload_fixtures.h"

#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "installer/payload_archive_internal.h"
#include "installer/tests/zip64_writer.h"

namespace
{

struct Listed
{
    uint64_t size;
    uint64_t compressed;
    uint32_t crc;
};

// Python's zipfile's view of every entry, by name.
std::map<std::string, Listed> ZipfileList(const RyTemporaryFolder &folder, const std::string &zip)
{
    std::string script = folder.PathOf("list.py");
    WriteFileBytes(script, "import zipfile, sys\n"
                           "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                           "    print(i.file_size, i.compress_size, i.CRC, i.filename)\n");
    std::map<std::string, Listed> listed;
    FILE *pipe = popen(("python3 " + script + " " + zip).c_str(), "r");
    char line[1024];
    while (fgets(line, sizeof line, pipe) != nullptr)
    {
        std::istringstream in(line);
        Listed entry;
        std::string name;
        in >> entry.size >> entry.compressed >> entry.crc >> name;
        listed[name] = entry;
    }
    EXPECT_EQ(pclose(pipe), 0);
    return listed;
}

// unzip's view: the size of every entry, by name, and the count on its closing line.
std::map<std::string, uint64_t> UnzipList(const std::string &zip, uint64_t &r_count)
{
    std::map<std::string, uint64_t> listed;
    FILE *pipe = popen(("unzip -l " + zip).c_str(), "r");
    char line[1024];
    r_count = 0;
    bool in_table = false;
    while (fgets(line, sizeof line, pipe) != nullptr)
    {
        std::string text(line);
        if (text.rfind("---------", 0) == 0)
        {
            in_table = !in_table;
            continue;
        }
        std::istringstream in(text);
        uint64_t size;
        std::string date, time, name;
        uint64_t count;
        if (!in_table && in >> size >> count) r_count = count;
        if (in_table && in >> size >> date >> time >> name) listed[name] = size;
    }
    EXPECT_EQ(pclose(pipe), 0);
    return listed;
}

// The reader's own view of every entry, read from its index in one pass.
std::map<std::string, Listed> ReaderList(RyPayloadArchive *archive)
{
    std::map<std::string, Listed> listed;
    for (uint32_t k = 0; k < archive->count; k++)
    {
        const RyPayloadEntry &entry = archive->entries[k];
        listed[Utf8(entry.name)] = {entry.uncompressed_size, entry.compressed_size, entry.crc};
    }
    return listed;
}

bool SameListing(const std::map<std::string, Listed> &a, const std::map<std::string, Listed> &b)
{
    if (a.size() != b.size()) return false;
    for (const auto &[name, entry] : a)
    {
        auto other = b.find(name);
        if (other == b.end() || other->second.size != entry.size ||
            other->second.compressed != entry.compressed || other->second.crc != entry.crc)
            return false;
    }
    return true;
}

// 70,000 stored items, written by zipfile, which counts them in a ZIP64 end record once the
// classic one cannot.
TEST(PayloadZip64, MoreItemsThanAClassicEndRecordCountsAllList)
{
    constexpr uint64_t kItems = 70000;
    RyTemporaryFolder folder("ry_payload");
    RunPython(folder, "with zipfile.ZipFile(out, 'w') as z:\n"
                      "    for i in range(70000):\n"
                      "        z.writestr('d%02d/f%05d.txt' % (i // 1000, i), b'%d\\n' % i)\n");
    std::string zip = folder.PathOf("made.zip");
    OpenedArchive archive(ReadFileBytes(zip));
    ASSERT_TRUE(archive.IsOpen());
    ASSERT_EQ(RyPayloadArchiveGetCount(archive.get()), kItems);
    std::map<std::string, Listed> ours = ReaderList(archive.get());
    EXPECT_TRUE(SameListing(ours, ZipfileList(folder, zip)));
    uint64_t count = 0;
    std::map<std::string, uint64_t> unzip = UnzipList(zip, count);
    EXPECT_EQ(count, kItems);
    EXPECT_EQ(unzip.size(), kItems);
    size_t differing = 0;
    for (const auto &[name, size] : unzip)
        if (ours.count(name) == 0 || ours[name].size != size) differing++;
    EXPECT_EQ(differing, 0u);
    Collected last;
    ASSERT_TRUE(
        RyPayloadArchiveExtract(archive.get(), Name("d69/f69999.txt"), CollectPiece, &last));
    EXPECT_EQ(last.bytes, "69999\n");
}

// Counts the bytes it is handed and keeps none of them.
struct CountingSink
{
    uint64_t delivered = 0;
    uint64_t pieces = 0;
    uint32_t largest = 0;
    bool in_order = true;
    uint64_t total = 0;
    bool all_zero = true;
};

bool Count(void *context, const void *bytes, uint32_t count, uint64_t offset, uint64_t total)
{
    auto &sink = *static_cast<CountingSink *>(context);
    sink.in_order = sink.in_order && offset == sink.delivered;
    sink.delivered += count;
    sink.pieces++;
    sink.largest = std::max(sink.largest, count);
    sink.total = total;
    // The first and last bytes of each piece stand for it; the CRC-32 covers the rest.
    const auto *piece = static_cast<const uint8_t *>(bytes);
    if (count > 0 && (piece[0] != 0 || piece[count - 1] != 0)) sink.all_zero = false;
    return true;
}

// An item of 4 GiB and more: its sizes stand only in its ZIP64 field, and it arrives whole, in
// pieces of 64 KiB, with its CRC-32 checked at the end; an item after it is found by the
// offset its own ZIP64 field gives.
TEST(PayloadZip64, AnItemPastFourGibibytesArrivesWholeInPieces)
{
    const uint64_t kSize = (uint64_t(1) << 32) + 12345;
    RyTemporaryFolder folder("ry_payload");
    Zip64Item zeros = Zip64DeflatedZeros("zeros.bin", kSize);
    Zip64Archive made =
        WriteZip64({zeros, Zip64Stored("after.txt", "after the large item\n", true)});
    std::string zip = folder.PathOf("made.zip");
    WriteFileBytes(zip, made.bytes);
    OpenedArchive archive(made.bytes);
    ASSERT_TRUE(archive.IsOpen());
    RyPayloadItemDescription description;
    ASSERT_TRUE(RyPayloadArchiveDescribe(archive.get(), Name("zeros.bin"), description));
    EXPECT_EQ(description.uncompressed_size, kSize);
    EXPECT_EQ(description.compressed_size, zeros.data.size());
    EXPECT_EQ(description.crc, zeros.crc);
    std::map<std::string, Listed> ours = ReaderList(archive.get());
    EXPECT_TRUE(SameListing(ours, ZipfileList(folder, zip)));
    uint64_t count = 0;
    std::map<std::string, uint64_t> unzip = UnzipList(zip, count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(unzip["zeros.bin"], kSize);

    CountingSink sink;
    ASSERT_TRUE(RyPayloadArchiveExtract(archive.get(), Name("zeros.bin"), Count, &sink));
    EXPECT_EQ(sink.delivered, kSize);
    EXPECT_EQ(sink.total, kSize);
    EXPECT_TRUE(sink.in_order);
    EXPECT_TRUE(sink.all_zero);
    EXPECT_LE(sink.largest, 65536u);
    EXPECT_EQ(sink.pieces, (kSize + 65535) / 65536);
    Collected after;
    ASSERT_TRUE(RyPayloadArchiveExtract(archive.get(), Name("after.txt"), CollectPiece, &after));
    EXPECT_EQ(after.bytes, "after the large item\n");
    // Read whole, it would need a block past what a size of 32 bits can give.
    void *bytes = nullptr;
    uint32_t size = 0;
    EXPECT_FALSE(RyPayloadArchiveReadItem(archive.get(), Name("zeros.bin"), bytes, size));
    EXPECT_TRUE(RyErrorIsPending());
    RyErrorReset();
}

struct Unusable
{
    const char *name;
    // Part of the reason the refusal gives.
    const char *reason;
    std::function<void(Zip64Archive &x_made)> edit;
};

const Unusable kUnusable[] = {
    {"locator pointing past the archive", "points outside the archive",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.locator + 8, x.bytes.size() + 100, 8); }},
    {"locator pointing into its own bytes", "points outside the archive",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.locator + 8, x.locator - 10, 8); }},
    {"locator pointing at other bytes", "no ZIP64 end record",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.locator + 8, x.centrals[0], 8); }},
    {"locator naming a second disk", "another disk",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.locator + 16, 2, 4); }},
    {"end record counting less than its fixed part", "truncated",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.zip64_end + 4, 40, 8); }},
    {"end record running into the locator", "truncated",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.zip64_end + 4, 60, 8); }},
    {"entries on this disk short of the total", "several disks",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.zip64_end + 24, 1, 8); }},
    {"classic count disagreeing", "disagrees with the end record",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.end + 10, 1, 2); }},
    {"classic offset disagreeing", "disagrees with the end record",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.end + 16, 7, 4); }},
    {"directory past the end record", "outside the archive",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.zip64_end + 48, x.zip64_end + 1, 8); }},
    {"directory size past the end record", "outside the archive",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.zip64_end + 40, uint64_t(1) << 40, 8); }},
    {"count past what the directory holds", "too small for its entries",
     [](Zip64Archive &x)
     {
         Zip64Set(x.bytes, x.zip64_end + 24, 1000, 8);
         Zip64Set(x.bytes, x.zip64_end + 32, 1000, 8);
     }},
    {"count whose headers' size would wrap", "too many items",
     [](Zip64Archive &x)
     {
         Zip64Set(x.bytes, x.zip64_end + 24, UINT64_MAX / 46 + 1, 8);
         Zip64Set(x.bytes, x.zip64_end + 32, UINT64_MAX / 46 + 1, 8);
     }},
    {"count short of the directory", "size disagrees with its entries",
     [](Zip64Archive &x)
     {
         Zip64Set(x.bytes, x.zip64_end + 24, 1, 8);
         Zip64Set(x.bytes, x.zip64_end + 32, 1, 8);
     }},
    {"extra field missing", "lacks",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.centrals[0] + 46 + 5, 0x9999, 2); }},
    {"extra field too short for the values asked", "extra field truncated",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.centrals[1] + 46 + 8 + 2, 16, 2); }},
    {"size past what its data can hold", "larger than its data",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.centrals[0] + 46 + 5 + 4, uint64_t(1) << 62, 8); }},
    {"compressed size past the directory", "directory damaged",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.centrals[0] + 46 + 5 + 12, 1 << 20, 8); }},
    {"local header offset past the directory", "directory damaged",
     [](Zip64Archive &x) { Zip64Set(x.bytes, x.centrals[1] + 46 + 8 + 20, 1 << 20, 8); }},
};

std::string PendingReason()
{
    std::string reason = RyErrorIsPending() ? Utf8(RyErrorGetMessage(RyErrorPeek())) : "";
    RyErrorReset();
    return reason;
}

TEST(PayloadZip64, UnusableZip64RecordsRefuseTheArchiveWithTheirReason)
{
    auto make = []
    {
        return WriteZip64({Zip64Stored("first", "the first item\n"),
                           Zip64Stored("last.txt", "the last\n", true)});
    };
    {
        Zip64Archive whole = make();
        OpenedArchive archive(whole.bytes);
        ASSERT_TRUE(archive.IsOpen());
        EXPECT_EQ(RyPayloadArchiveGetCount(archive.get()), 2u);
        Collected last;
        ASSERT_TRUE(RyPayloadArchiveExtract(archive.get(), Name("last.txt"), CollectPiece, &last));
        EXPECT_EQ(last.bytes, "the last\n");
    }
    for (const Unusable &row : kUnusable)
    {
        SCOPED_TRACE(row.name);
        Zip64Archive made = make();
        row.edit(made);
        OpenedArchive archive(made.bytes);
        EXPECT_FALSE(archive.IsOpen());
        std::string reason = PendingReason();
        EXPECT_NE(reason.find(row.reason), std::string::npos) << reason;
    }
}

// Without ZIP64, a count that wrapped at 65,536 would list the entries before it alone.
TEST(PayloadZip64, AClassicCountShortOfTheDirectoryRefusesTheArchive)
{
    RyTemporaryFolder folder("ry_payload");
    RunPython(folder, "with zipfile.ZipFile(out, 'w') as z:\n"
                      "    for i in range(3): z.writestr('f%d' % i, b'x')\n");
    std::string bytes = ReadFileBytes(folder.PathOf("made.zip"));
    size_t end = bytes.size() - 22;
    ASSERT_EQ(bytes.compare(end, 4, "PK\x05\x06"), 0);
    for (size_t field : {end + 8, end + 10})
        Zip64Set(bytes, field, 2, 2);
    OpenedArchive archive(bytes);
    EXPECT_FALSE(archive.IsOpen());
    EXPECT_NE(PendingReason().find("size disagrees with its entries"), std::string::npos);
}

} // namespace
