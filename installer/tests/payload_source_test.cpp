// Where payload bytes come from: the running executable's sections by exact name, a mapped ZIP
// file, and the length field in front of the archive in a section.
#include "installer/tests/payload_fixtures.h"

#include "installer/payload_source.h"

#include <string>

namespace
{

// Follows payload bytes from their container to the archive reader: a section of the running test
// program, a mapped file, and the header that tells where the archive lies inside a section.
// Lookups hand back a mapping together with a pointer and size, and the mapping is released once
// the bytes are done with. The header checks need no real section, only a string and a stated
// size.
TEST(PayloadSource, ExecutableSectionsAreFoundByExactName)
{
    RyPayloadMapping *mapping = nullptr;
    const uint8_t *bytes = nullptr;
    uint64_t size = 0;
    EXPECT_FALSE(RyPayloadFindSection(".payload", mapping, bytes, size));
    // An absent section is an ordinary answer with no error pending, unlike the missing file in
    // the next test.
    EXPECT_FALSE(RyErrorIsPending());
    // A prefix of ".text", which must not match it.
    EXPECT_FALSE(RyPayloadFindSection(".tex", mapping, bytes, size));
    ASSERT_TRUE(RyPayloadFindSection(".text", mapping, bytes, size));
    EXPECT_GT(size, 0u);
    RyPayloadMappingRelease(mapping);
}

TEST(PayloadSource, MappedZipFileOpensAsAnArchive)
{
    RyTemporaryFolder folder("ry_payload");
    WriteFileBytes(folder.PathOf("item.txt"), "mapped item");
    RunCommand("cd " + folder.Path().string() + " && zip -q -9 made.zip item.txt");
    RyPayloadMapping *mapping = nullptr;
    const uint8_t *bytes = nullptr;
    uint64_t size = 0;
    ASSERT_TRUE(RyPayloadMapFile(folder.PathOf("made.zip").c_str(), mapping, bytes, size));
    RyPayloadArchive *archive = nullptr;
    ASSERT_TRUE(RyPayloadArchiveOpen(bytes, size, archive));
    Collected collected;
    // The item was stored as "item.txt", so this lookup also shows that letter case is ignored.
    EXPECT_TRUE(RyPayloadArchiveExtract(archive, Name("ITEM.txt"), CollectPiece, &collected));
    EXPECT_EQ(collected.bytes, "mapped item");
    // The archive was opened over the mapped bytes, so it closes before the mapping goes.
    RyPayloadArchiveClose(archive);
    RyPayloadMappingRelease(mapping);
    EXPECT_FALSE(RyPayloadMapFile(folder.PathOf("missing.zip").c_str(), mapping, bytes, size));
    EXPECT_TRUE(RyErrorIsPending());
    RyErrorReset();
}

std::string Little(uint64_t value, int count)
{
    std::string bytes;
    for (int k = 0; k < count; k++)
        bytes += char(value >> (8 * k) & 0xff);
    return bytes;
}

// The 4-byte length, and the long header of an archive too large for it, whose 0 no length of
// the first form may be.
TEST(PayloadSource, SectionLengthMustFitTheSection)
{
    // The zeros are built by count because a literal starting with a zero byte would convert to an
    // empty string.
    const std::string long_mark = std::string(4, '\0') + "RY64";
    const uint64_t past_4_gib = (uint64_t(1) << 32) + 100;
    struct Row
    {
        const char *name;
        std::string header;
        uint64_t section_size;
        bool accepted;
        size_t archive_at;
        uint64_t archive_size;
    };
    // The length counts its own header: 17 leaves 13 archive bytes after the 4-byte form, and 29
    // leaves 13 after the 16-byte form. One less leaves 12 and is refused in both. A length below
    // the section size is accepted, as 20 in 29 gives 16 bytes and ignores the rest.
    const Row rows[] = {
        {"17 accepted", Little(17, 4), 17, true, 4, 13},
        {"16 refused", Little(16, 4), 17, false, 0, 0},
        {"longer than the section", Little(30, 4), 29, false, 0, 0},
        {"shorter than the section", Little(20, 4), 29, true, 4, 16},
        {"0 without the long mark", Little(0, 4) + "RY65" + Little(29, 8), 29, false, 0, 0},
        {"long header, 29 accepted", long_mark + Little(29, 8), 29, true, 16, 13},
        {"long header, 28 refused", long_mark + Little(28, 8), 29, false, 0, 0},
        {"long header cut short", long_mark + Little(29, 8), 15, false, 0, 0},
        {"long length past the section", long_mark + Little(past_4_gib, 8), past_4_gib - 1, false,
         0, 0},
        {"long length past 4 GiB", long_mark + Little(past_4_gib, 8), past_4_gib, true, 16,
         past_4_gib - 16},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Only the header is read, so a section stated larger than these bytes shows the sizes.
        std::string section = row.header + std::string(32, '\0');
        auto *start = reinterpret_cast<const uint8_t *>(section.data());
        const uint8_t *bytes = nullptr;
        uint64_t size = 0;
        EXPECT_EQ(RyPayloadSectionGetArchive(start, row.section_size, bytes, size), row.accepted);
        EXPECT_EQ(RyErrorIsPending(), !row.accepted);
        RyErrorReset();
        // Refused rows expect 0, so a refusal must leave the size as it was set above.
        EXPECT_EQ(size, row.archive_size);
        if (row.accepted)
        {
            // The archive is a view into the section itself, not a copy.
            EXPECT_EQ(bytes, start + row.archive_at);
        }
    }
}

} // namespace
