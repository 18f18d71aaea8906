// The payload archive on archives made by zip and by python3's zipfile: listing, describing
// against unzip's own view, extraction in pieces, caseless lookup, names, and the archives that
// must be refused.
#include "installer/tests/payload_fixtures.h"

#include <cstdio>
#include <map>

namespace
{

// Files of the sizes whose pieces matter, and a name outside ASCII.
const std::map<std::string, std::string> kFiles = {
    {"empty.txt", ""},
    {"exact.bin", PatternBytes(65536, 2)},
    {"over.bin", PatternBytes(65537, 3)},
    {"caf\xc3\xa9.txt", "accented"},
    {"manifest.txt", "the manifest\n"},
};

std::string MakeZip(const RyTemporaryFolder &folder, const std::string &options)
{
    std::string files = folder.PathOf("files");
    RunCommand("mkdir -p " + files);
    for (const auto &[name, bytes] : kFiles)
        WriteFileBytes(files + "/" + name, bytes);
    std::string zip = folder.PathOf("made.zip");
    RunCommand("cd " + files + " && rm -f " + zip + " && zip -q " + options + " " + zip +
               " * </dev/null");
    return zip;
}

// unzip's own view of an entry: CRC, compressed size and uncompressed size.
RyPayloadItemDescription UnzipDescribe(const std::string &zip, const std::string &name)
{
    FILE *pipe = popen(("unzip -Zv " + zip + " '" + name + "'").c_str(), "r");
    RyPayloadItemDescription description = {};
    char line[512];
    while (fgets(line, sizeof line, pipe) != nullptr)
    {
        unsigned long value;
        if (std::sscanf(line, " 32-bit CRC value (hex): %lx", &value) == 1)
            description.crc = uint32_t(value);
        if (std::sscanf(line, " compressed size: %lu bytes", &value) == 1)
            description.compressed_size = uint32_t(value);
        if (std::sscanf(line, " uncompressed size: %lu bytes", &value) == 1)
            description.uncompressed_size = uint32_t(value);
    }
    EXPECT_EQ(pclose(pipe), 0);
    return description;
}

bool CollectName(void *context, RyStringRef name)
{
    static_cast<std::vector<std::string> *>(context)->push_back(Utf8(name));
    return true;
}

struct Made
{
    const char *name;
    const char *options;
    bool comment;
    // Pieces the deflated items of 65,536 and 65,537 bytes arrive in; stored ones come whole.
    size_t exact_pieces;
    size_t over_pieces;
};

TEST(PayloadArchive, ZipArchivesListDescribeAndExtract)
{
    const Made rows[] = {
        {"stored", "-0", false, 1, 1},
        {"deflated", "-9", false, 1, 2},
        {"with a comment", "-6", true, 1, 2},
    };
    for (const Made &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyTemporaryFolder folder("ry_payload");
        std::string zip = MakeZip(folder, row.options);
        if (row.comment)
        {
            WriteFileBytes(folder.PathOf("comment"), "the payload of a test\n");
            RunCommand("zip -q -z " + zip + " <" + folder.PathOf("comment"));
        }
        OpenedArchive archive(ReadFileBytes(zip));
        ASSERT_TRUE(archive.IsOpen());
        std::vector<std::string> names;
        ASSERT_TRUE(RyPayloadArchiveList(archive.get(), CollectName, &names));
        ASSERT_EQ(names.size(), kFiles.size());
        for (const std::string &name : names)
        {
            SCOPED_TRACE(name);
            ASSERT_EQ(kFiles.count(name), 1u);
            RyPayloadItemDescription description, expected = UnzipDescribe(zip, name);
            ASSERT_TRUE(RyPayloadArchiveDescribe(archive.get(), Name(name), description));
            EXPECT_EQ(description.crc, expected.crc);
            EXPECT_EQ(description.compressed_size, expected.compressed_size);
            EXPECT_EQ(description.uncompressed_size, expected.uncompressed_size);
            EXPECT_EQ(description.reserved, 0u);
            Collected collected;
            ASSERT_TRUE(
                RyPayloadArchiveExtract(archive.get(), Name(name), CollectPiece, &collected));
            EXPECT_EQ(collected.bytes, kFiles.at(name));
            uint64_t offset = 0;
            for (const Piece &piece : collected.pieces)
            {
                EXPECT_EQ(piece.offset, offset);
                EXPECT_EQ(piece.total, kFiles.at(name).size());
                // A stored item comes in one piece whatever its size.
                EXPECT_TRUE(row.over_pieces == 1 || piece.count <= 65536u);
                offset += piece.count;
            }
            // A stored empty item is one delivery of nothing, a deflated one none at all.
            size_t pieces = name == "exact.bin"                ? row.exact_pieces
                            : name == "over.bin"               ? row.over_pieces
                            : name != "empty.txt"              ? 1
                            : description.compressed_size == 0 ? 1
                                                               : 0;
            EXPECT_EQ(collected.pieces.size(), pieces);
            void *bytes = nullptr;
            uint32_t size = 0;
            ASSERT_TRUE(RyPayloadArchiveReadItem(archive.get(), Name(name), bytes, size));
            EXPECT_EQ(std::string(static_cast<char *>(bytes), size), kFiles.at(name));
            RyMemoryDeallocate(bytes);
        }
    }
}

TEST(PayloadArchive, LookupIsCaselessAndTheFirstOfTwoWins)
{
    RyTemporaryFolder folder("ry_payload");
    RunPython(folder, "with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                      "    z.writestr('Manifest.txt', 'first')\n"
                      "    z.writestr('MANIFEST.txt', 'second')\n"
                      "    z.writestr('\\u00c9t\\u00e9.txt', 'summer')\n");
    OpenedArchive archive(ReadFileBytes(folder.PathOf("made.zip")));
    ASSERT_TRUE(archive.IsOpen());
    Collected collected;
    ASSERT_TRUE(
        RyPayloadArchiveExtract(archive.get(), Name("manifest.TXT"), CollectPiece, &collected));
    EXPECT_EQ(collected.bytes, "first");
    // The exact name wins over the first caseless one: this file system holds both.
    Collected exact;
    ASSERT_TRUE(RyPayloadArchiveExtract(archive.get(), Name("MANIFEST.txt"), CollectPiece, &exact));
    EXPECT_EQ(exact.bytes, "second");
    // python3 sets the UTF-8 flag on this name; the lookup folds its case too.
    Collected summer;
    ASSERT_TRUE(RyPayloadArchiveExtract(archive.get(), Name("\xc3\xa9t\xc3\xa9.TXT"), CollectPiece,
                                        &summer));
    EXPECT_EQ(summer.bytes, "summer");
    // A listing the callback stops answers false and leaves no error.
    std::vector<std::string> first;
    EXPECT_FALSE(RyPayloadArchiveList(
        archive.get(), [](void *context, RyStringRef name) { return !CollectName(context, name); },
        &first));
    EXPECT_EQ(first, std::vector<std::string>{"Manifest.txt"});
    EXPECT_FALSE(RyErrorIsPending());
    RyPayloadItemDescription description;
    EXPECT_FALSE(RyPayloadArchiveDescribe(archive.get(), Name("absent.txt"), description));
    EXPECT_FALSE(RyErrorIsPending());
    EXPECT_FALSE(
        RyPayloadArchiveExtract(archive.get(), Name("absent.txt"), CollectPiece, &collected));
    EXPECT_TRUE(RyErrorIsPending());
    RyErrorReset();
}

TEST(PayloadArchive, ArchiveZipWroteFromStandardInputExtracts)
{
    RyTemporaryFolder folder("ry_payload");
    std::string data = PatternBytes(200000, 7);
    WriteFileBytes(folder.PathOf("data"), data);
    RunCommand("zip -q - - <" + folder.PathOf("data") + " >" + folder.PathOf("made.zip"));
    OpenedArchive archive(ReadFileBytes(folder.PathOf("made.zip")));
    ASSERT_TRUE(archive.IsOpen());
    void *bytes = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(RyPayloadArchiveReadItem(archive.get(), Name("-"), bytes, size));
    EXPECT_EQ(std::string(static_cast<char *>(bytes), size), data);
    RyMemoryDeallocate(bytes);
}

// Each name beside an ordinary item: a name that would leave the folder is kept out of the
// listing and the lookup, never refusing the rest of the archive; the others are listed made
// relative, the backslash read as a separator and "." parts dropped, a colon ordinary.
TEST(PayloadArchive, NamesAreMadeRelativeAndThoseLeavingTheirFolderAreKeptOut)
{
    struct Row
    {
        const char *name;
        const char *entry;
        // The listed name; null when the item is kept out.
        const char *listed;
    };
    const Row rows[] = {
        {"parent", "'../evil'", nullptr},
        {"absolute", "'/abs'", nullptr},
        {"parent inside", "'a/../../evil'", nullptr},
        {"backslash parent", "'a\\\\..\\\\evil'", nullptr},
        {"backslash absolute", "'\\\\abs'", nullptr},
        {"control character", "'bell\\x07'", nullptr},
        {"colon", "'co:lon.txt'", "co:lon.txt"},
        {"drive letter", "'C:x'", "C:x"},
        {"backslash", "'win\\\\dir\\\\file.txt'", "win/dir/file.txt"},
        {"dot parts", "'./a/./b//c.txt'", "a/b/c.txt"},
        {"folder", "'empty/'", "empty/"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyTemporaryFolder folder("ry_payload");
        RunPython(folder, std::string("with zipfile.ZipFile(out, 'w') as z:\n"
                                      "    z.writestr('fine.txt', 'fine')\n"
                                      "    z.writestr(zipfile.ZipInfo(") +
                              row.entry + "), 'x')\n");
        OpenedArchive archive(ReadFileBytes(folder.PathOf("made.zip")));
        ASSERT_TRUE(archive.IsOpen());
        std::vector<std::string> names;
        ASSERT_TRUE(RyPayloadArchiveList(archive.get(), CollectName, &names));
        std::vector<std::string> expected{"fine.txt"};
        if (row.listed != nullptr) expected.push_back(row.listed);
        EXPECT_EQ(names, expected);
        RyPayloadItemDescription description;
        EXPECT_TRUE(RyPayloadArchiveDescribe(archive.get(), Name("fine.txt"), description));
    }
}

TEST(PayloadArchive, CommentRunningPastTheDataDisqualifiesTheEndRecord)
{
    RyTemporaryFolder folder("ry_payload");
    std::string bytes = ReadFileBytes(MakeZip(folder, "-6"));
    ASSERT_TRUE(OpenedArchive(bytes).IsOpen());
    bytes[bytes.size() - 2] = 1;
    EXPECT_FALSE(OpenedArchive(bytes).IsOpen());
    RyErrorReset();
    EXPECT_FALSE(OpenedArchive(std::string()).IsOpen());
    RyErrorReset();
}

} // namespace

namespace
{

TEST(PayloadArchive, NamesAreDecodedAsTheirWritersMeantThem)
{
    RyTemporaryFolder folder("ry_payload");
    // python3 sets the UTF-8 flag; the Unicode path field names an entry whose header name is
    // plain ASCII; \x01 stands for a byte that is edited to 0xE9 afterwards, which is no UTF-8
    // and so a native character.
    RunPython(folder, "import struct\n"
                      "with zipfile.ZipFile(out, 'w') as z:\n"
                      "    z.writestr('flag-\\u00e9', 'flag')\n"
                      "    info = zipfile.ZipInfo('field')\n"
                      "    path = 'field-\\u00e9'.encode()\n"
                      "    info.extra = struct.pack('<HHBI', 0x7075, 5 + len(path), 1,\n"
                      "                             zlib.crc32(b'field')) + path\n"
                      "    z.writestr(info, 'unicode path')\n"
                      "    z.writestr('native-\\x01', 'native')\n");
    std::string bytes = ReadFileBytes(folder.PathOf("made.zip"));
    for (size_t at = bytes.find("native-\x01"); at != std::string::npos;
         at = bytes.find("native-\x01", at))
        bytes[at + 7] = char(0xe9);
    OpenedArchive archive(bytes);
    ASSERT_TRUE(archive.IsOpen());
    std::vector<std::string> names;
    ASSERT_TRUE(RyPayloadArchiveList(archive.get(), CollectName, &names));
    EXPECT_EQ(names,
              (std::vector<std::string>{"flag-\xc3\xa9", "field-\xc3\xa9", "native-\xc3\xa9"}));
}

} // namespace
