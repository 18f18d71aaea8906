// Archives edited after zipfile made them: sizes and offsets past the data, a stored item with
// two sizes, a deflated one inflating past or short of its size, damaged data and checksums.
// Each is refused at open or at extraction, with no read outside the bytes, and extraction to a
// file leaves the previous file whole and nothing beside it.
#include "installer/tests/payload_fixtures.h"

#include <cstring>
#include <filesystem>

namespace
{

const std::string kStored = "stored item text, long enough to see\n";
// At 150,000 bytes the item is larger than two pieces of 65,536, so a refusal can come after some
// pieces were already delivered.
const std::string kDeflated = PatternBytes(150000, 5);

// Finds a zip header by its signature and by the name at its fixed distance from it. Compressed
// data can hold the four signature bytes by chance, so both have to match. The name is compared as
// a prefix and the first match wins, so no item's name may begin with another's. When nothing
// matches, the test is marked failed and 0 comes back, so the caller's edit still runs, counted
// from the start of the archive.
size_t HeaderOf(const std::string &bytes, const char *signature, size_t name_at,
                const std::string &name)
{
    for (size_t at = 0; at + name_at + name.size() <= bytes.size(); at++)
        if (bytes.compare(at, 4, signature) == 0 &&
            bytes.compare(at + name_at, name.size(), name) == 0)
            return at;
    ADD_FAILURE() << "no header for " << name;
    return 0;
}

// In a central directory record the name follows 46 fixed bytes.
size_t CentralOf(const std::string &bytes, const std::string &name)
{
    return HeaderOf(bytes, "PK\x01\x02", 46, name);
}

// In a local header the name follows 30 fixed bytes, and the item's data comes after the name and
// any extra field.
size_t LocalOf(const std::string &bytes, const std::string &name)
{
    return HeaderOf(bytes, "PK\x03\x04", 30, name);
}

// Copies instead of casting, since zip fields have no alignment. The value is taken in the host's
// byte order, which agrees with the little-endian fields of a zip on a little-endian host.
uint32_t Get32(const std::string &bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Overwrites in place and never changes the length, so offsets found before an edit stay right
// after it.
void Put32(std::string &x_bytes, size_t at, uint32_t value)
{
    std::memcpy(x_bytes.data() + at, &value, 4);
}

void Put16(std::string &x_bytes, size_t at, uint16_t value)
{
    std::memcpy(x_bytes.data() + at, &value, 2);
}

// An archive refused at extraction must still open and describe the item; one refused at open
// gives nothing to ask.
enum Refusal
{
    kRefusedAtOpen,
    kRefusedAtExtraction,
};

struct Damage
{
    const char *name;
    const char *item;
    Refusal refusal;
    // A plain function pointer, so the edits are lambdas without captures that find their place in
    // the bytes they are given.
    void (*edit)(std::string &x_bytes);
};

// Offsets in the edits count from the start of a header. In the central record 10 is the method,
// 16 the checksum, 20 the compressed size, 24 the uncompressed size and 42 the local header's
// offset; in the local header 26 is the name's length. An offset of 0xfffffff0 also tries 32-bit
// sums: adding the 30 bytes of a local header would wrap to 14, which lies inside the data.
const Damage kDamages[] = {
    {"compressed size past the data", "deflated.bin", kRefusedAtOpen,
     [](std::string &x) { Put32(x, CentralOf(x, "deflated.bin") + 20, 0x7fffffff); }},
    {"local header offset past the directory", "stored.txt", kRefusedAtOpen,
     [](std::string &x) { Put32(x, CentralOf(x, "stored.txt") + 42, 0xfffffff0); }},
    {"local header pointing at other bytes", "deflated.bin", kRefusedAtExtraction,
     [](std::string &x) { Put32(x, CentralOf(x, "deflated.bin") + 42, 7); }},
    {"local name running past the data", "stored.txt", kRefusedAtExtraction,
     [](std::string &x) { Put16(x, LocalOf(x, "stored.txt") + 26, 0xffff); }},
    {"stored item with two sizes", "stored.txt", kRefusedAtExtraction,
     [](std::string &x)
     {
         // A stored item has equal sizes, here 37 and 37; raising the uncompressed one makes them
         // 37 and 38.
         size_t at = CentralOf(x, "stored.txt") + 24;
         Put32(x, at, Get32(x, at) + 1);
     }},
    {"deflated item inflating past its size", "deflated.bin", kRefusedAtExtraction,
     [](std::string &x)
     {
         // The directory now says 149,999 while the stream still holds 150,000 bytes, so the
         // inflater has one byte too many.
         size_t at = CentralOf(x, "deflated.bin") + 24;
         Put32(x, at, Get32(x, at) - 1);
     }},
    {"deflated item ending short of its size", "deflated.bin", kRefusedAtExtraction,
     [](std::string &x)
     {
         // The directory now says 150,001, and the stream ends after 150,000.
         size_t at = CentralOf(x, "deflated.bin") + 24;
         Put32(x, at, Get32(x, at) + 1);
     }},
    {"damaged deflate data", "deflated.bin", kRefusedAtExtraction,
     [](std::string &x)
     {
         // The data starts 30 + 12 = 42 bytes after the local header's start, as zipfile writes no
         // extra field for this item.
         size_t data = LocalOf(x, "deflated.bin") + 30 + std::strlen("deflated.bin");
         for (size_t i = 2000; i < 2400; i++)
             x[data + i] = char(0xff);
     }},
    {"checksum of a stored item", "stored.txt", kRefusedAtExtraction,
     [](std::string &x) { x[CentralOf(x, "stored.txt") + 16] ^= 1; }},
    {"checksum of a deflated item", "deflated.bin", kRefusedAtExtraction,
     [](std::string &x) { x[CentralOf(x, "deflated.bin") + 16] ^= 1; }},
    {"unknown method", "stored.txt", kRefusedAtExtraction,
     [](std::string &x) { Put16(x, CentralOf(x, "stored.txt") + 10, 12); }},
};

// Each row edits one thing in a good archive, then asks for the item in pieces, in memory and as a
// file. All three have to refuse it.
TEST(PayloadDamage, DamagedArchivesAreRefusedAndLeaveFilesWhole)
{
    RyTemporaryFolder folder("ry_payload");
    WriteFileBytes(folder.PathOf("stored.in"), kStored);
    WriteFileBytes(folder.PathOf("deflated.in"), kDeflated);
    std::string script = folder.PathOf("make.py");
    WriteFileBytes(script, "import zipfile, sys\n"
                           "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                           "    z.writestr('stored.txt', open(sys.argv[2], 'rb').read())\n"
                           "    z.writestr('deflated.bin', open(sys.argv[3], 'rb').read(),\n"
                           "               zipfile.ZIP_DEFLATED)\n");
    RunCommand("python3 " + script + " " + folder.PathOf("made.zip") + " " +
               folder.PathOf("stored.in") + " " + folder.PathOf("deflated.in"));
    const std::string original = ReadFileBytes(folder.PathOf("made.zip"));
    {
        // The unedited archive has to extract first, so that a later refusal can only come from
        // the row's edit.
        OpenedArchive archive(original);
        ASSERT_TRUE(archive.IsOpen());
        Collected collected;
        ASSERT_TRUE(
            RyPayloadArchiveExtract(archive.get(), Name("deflated.bin"), CollectPiece, &collected));
        ASSERT_EQ(collected.bytes, kDeflated);
    }
    for (const Damage &damage : kDamages)
    {
        SCOPED_TRACE(damage.name);
        std::string bytes = original;
        damage.edit(bytes);
        OpenedArchive archive(bytes);
        if (damage.refusal == kRefusedAtOpen)
        {
            EXPECT_FALSE(archive.IsOpen());
            EXPECT_TRUE(RyErrorIsPending());
            // A pending error left here would satisfy the next row's check even if that row raised
            // none.
            RyErrorReset();
            continue;
        }
        ASSERT_TRUE(archive.IsOpen());
        RyPayloadItemDescription description;
        ASSERT_TRUE(RyPayloadArchiveDescribe(archive.get(), Name(damage.item), description));
        Collected collected;
        EXPECT_FALSE(
            RyPayloadArchiveExtract(archive.get(), Name(damage.item), CollectPiece, &collected));
        EXPECT_TRUE(RyErrorIsPending());
        RyErrorReset();
        // Never a byte past what the archive said the item holds.
        EXPECT_LE(collected.bytes.size(), description.uncompressed_size);
        void *item = nullptr;
        uint32_t size = 0;
        EXPECT_FALSE(RyPayloadArchiveReadItem(archive.get(), Name(damage.item), item, size));
        RyErrorReset();

        // A folder of its own for each row, so that the count of one entry below means the target
        // alone; a partial new file left beside it would make two.
        RyTemporaryFolder target_folder("ry_payload_target");
        std::string target = target_folder.PathOf("target");
        WriteFileBytes(target, "previous");
        EXPECT_FALSE(
            RyPayloadArchiveExtractToFile(archive.get(), Name(damage.item), target.c_str()));
        RyErrorReset();
        EXPECT_EQ(ReadFileBytes(target), "previous");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target_folder.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(PayloadDamage, ChecksumIsKnownOnlyAfterEveryByteWasDelivered)
{
    RyTemporaryFolder folder("ry_payload");
    RunPython(folder, "with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                      "    z.writestr('item', b'x' * 300000)\n");
    std::string bytes = ReadFileBytes(folder.PathOf("made.zip"));
    // Flips one bit of the recorded checksum and leaves the data as it was, so only the comparison
    // at the end can fail.
    bytes[CentralOf(bytes, "item") + 16] ^= 1;
    OpenedArchive archive(bytes);
    ASSERT_TRUE(archive.IsOpen());
    Collected collected;
    EXPECT_FALSE(RyPayloadArchiveExtract(archive.get(), Name("item"), CollectPiece, &collected));
    RyErrorReset();
    // All 300,000 bytes arrive although the extraction answers false. A callback therefore can't
    // treat its pieces as verified until the call has returned true.
    EXPECT_EQ(collected.bytes, std::string(300000, 'x'));
}

} // namespace

namespace
{

TEST(PayloadDamage, LargeItemDeliversWhatCameBeforeTheDamage)
{
    RyTemporaryFolder folder("ry_payload");
    WriteFileBytes(folder.PathOf("large.in"), PatternBytes(3 << 20, 13));
    std::string script = folder.PathOf("make.py");
    WriteFileBytes(script, "import zipfile, sys\n"
                           "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                           "    z.writestr('large', open(sys.argv[2], 'rb').read())\n");
    RunCommand("python3 " + script + " " + folder.PathOf("made.zip") + " " +
               folder.PathOf("large.in"));
    std::string bytes = ReadFileBytes(folder.PathOf("made.zip"));
    // The name "large" has 5 bytes, so the data starts 35 bytes after the header.
    size_t data = LocalOf(bytes, "large") + 30 + 5;
    size_t compressed = Get32(bytes, CentralOf(bytes, "large") + 20);
    // Overwrites 64 bytes three quarters into the compressed data: with 1,000,000 compressed
    // bytes, those from 750,000 to 750,063. This leaves a long good stretch before the damage.
    for (size_t i = compressed * 3 / 4; i < compressed * 3 / 4 + 64; i++)
        bytes[data + i] = char(0xff);
    OpenedArchive archive(bytes);
    ASSERT_TRUE(archive.IsOpen());
    Collected collected;
    EXPECT_FALSE(RyPayloadArchiveExtract(archive.get(), Name("large"), CollectPiece, &collected));
    RyErrorReset();
    // What was decoded well before the damage arrived as it was; the damaged stretch itself
    // may decode to anything before the decoder sees that it is wrong.
    ASSERT_GT(collected.bytes.size(), size_t(1) << 20);
    // Relies on PatternBytes giving the same beginning for a seed whatever the length. A plain
    // truth check keeps a failure from printing a megabyte of bytes.
    EXPECT_TRUE(collected.bytes.compare(0, 1 << 20, PatternBytes(1 << 20, 13)) == 0);
}

} // namespace
