// Where payload bytes come from: the running executable's sections by exact name, a mapped ZIP
// file, and the length field in front of the archive in a section.
#include "installer/tests/payload_fixtures.h"

#include "installer/payload_source.h"

namespace
{

TEST(PayloadSource, ExecutableSectionsAreFoundByExactName)
{
    RyPayloadMapping *mapping = nullptr;
    const uint8_t *bytes = nullptr;
    uint32_t size = 0;
    EXPECT_FALSE(RyPayloadFindSection(".payload", mapping, bytes, size));
    EXPECT_FALSE(RyErrorIsPending());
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
    uint32_t size = 0;
    ASSERT_TRUE(RyPayloadMapFile(folder.PathOf("made.zip").c_str(), mapping, bytes, size));
    RyPayloadArchive *archive = nullptr;
    ASSERT_TRUE(RyPayloadArchiveOpen(bytes, size, archive));
    Collected collected;
    EXPECT_TRUE(RyPayloadArchiveExtract(archive, Name("ITEM.txt"), CollectPiece, &collected));
    EXPECT_EQ(collected.bytes, "mapped item");
    RyPayloadArchiveClose(archive);
    RyPayloadMappingRelease(mapping);
    EXPECT_FALSE(RyPayloadMapFile(folder.PathOf("missing.zip").c_str(), mapping, bytes, size));
    EXPECT_TRUE(RyErrorIsPending());
    RyErrorReset();
}

TEST(PayloadSource, SectionLengthMustFitTheSection)
{
    struct Row
    {
        const char *name;
        uint32_t length;
        uint32_t section_size;
        bool accepted;
    };
    const Row rows[] = {
        {"17 accepted", 17, 17, true},
        {"16 refused", 16, 17, false},
        {"longer than the section", 30, 29, false},
        {"shorter than the section", 20, 29, true},
    };
    uint8_t section[32] = {};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        section[0] = uint8_t(row.length);
        const uint8_t *bytes = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(RyPayloadSectionGetArchive(section, row.section_size, bytes, size), row.accepted);
        EXPECT_EQ(RyErrorIsPending(), !row.accepted);
        RyErrorReset();
        EXPECT_EQ(size, row.accepted ? row.length - 4 : 0u);
    }
}

} // namespace
