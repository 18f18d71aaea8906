// Mappings of whole files and of ELF sections that objcopy added at unaligned offsets, and the
// permission bits a replacing file is given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/host/host_errors.h"
#include "platform/host/host_mapping.h"
#include "platform/host/host_modes.h"

namespace
{

namespace fs = std::filesystem;

// Gives each test a folder of its own, which is removed with everything in it afterwards.
class HostMappings : public testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ry_host_mapping_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::string PathOf(const std::string &name) const { return (m_folder / name).string(); }
    std::string Write(const std::string &name, const std::string &bytes) const
    {
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // its path is handed out.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
        return PathOf(name);
    }
    // A copy of a real executable with the section added by objcopy.
    std::string WithSection(const std::string &section, const std::string &bytes) const
    {
        // objcopy takes the contents of a new section from a file, so the bytes are written out
        // first.
        std::string data = Write("section.bin", bytes);
        std::string elf = PathOf("program");
        // /bin/true is just read; the result goes to the copy in the test folder.
        std::string command = "objcopy --add-section " + section + "=" + data +
                              " --set-section-flags " + section + "=noload,readonly /bin/true " +
                              elf;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return elf;
    }

    fs::path m_folder;
};

// Builds the text from pointer and length, so zero bytes are kept and compared too. The size has
// 32 bits, which is enough for the small contents passed here; the test past 4 GiB looks at its
// mapping directly.
std::string Bytes(const uint8_t *bytes, uint32_t size)
{
    return std::string(reinterpret_cast<const char *>(bytes), size);
}

TEST_F(HostMappings, FileMapsWholeAndEmptyFileMapsNothing)
{
    // The explicit length keeps the part behind the zero byte: 13 characters, the zero and 4 more
    // make 18.
    for (const std::string &content : {std::string("payload bytes\0here", 18), std::string()})
    {
        HostMapping *mapping = nullptr;
        const uint8_t *bytes = nullptr;
        // The odd start value shows that the size is really set to 0 for the empty file.
        uint64_t size = 99;
        ASSERT_TRUE(HostMappingOpenFile(Write("file", content).c_str(), mapping, bytes, size));
        EXPECT_EQ(Bytes(bytes, size), content);
        HostMappingClose(mapping);
    }
    HostMapping *mapping = nullptr;
    const uint8_t *bytes = nullptr;
    uint64_t size = 0;
    EXPECT_FALSE(HostMappingOpenFile(PathOf("missing").c_str(), mapping, bytes, size));
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorNotFound);
}

// A file past 4 GiB maps whole, and only the bytes touched are read: the last one here.
TEST_F(HostMappings, FilePastFourGibibytesMapsWhole)
{
    std::string path = PathOf("huge");
    std::ofstream(path).close();
    // truncate lengthens the file without writing data, so it takes next to no disk space. The
    // size is one byte more than 32 bits can count, and cut to 32 bits it would be 1.
    ASSERT_EQ(truncate(path.c_str(), (off_t(1) << 32) + 1), 0);
    HostMapping *mapping = nullptr;
    const uint8_t *bytes = nullptr;
    uint64_t size = 0;
    ASSERT_TRUE(HostMappingOpenFile(path.c_str(), mapping, bytes, size));
    EXPECT_EQ(size, (uint64_t(1) << 32) + 1);
    // The last byte lies at offset 4294967296, which no 32-bit offset reaches. A part of a file
    // that was never written reads as zero.
    EXPECT_EQ(bytes[size - 1], 0);
    HostMappingClose(mapping);
}

TEST_F(HostMappings, SectionIsFoundByExactName)
{
    // 8 + 5000 + 3 = 5011 bytes, more than one page of 4096, so the section cannot fit in a single
    // such page.
    std::string content = "capsule!" + std::string(5000, 'x') + "end";
    std::string elf = WithSection(".project", content);
    HostMapping *mapping = nullptr;
    const uint8_t *bytes = nullptr;
    uint64_t size = 0;
    ASSERT_TRUE(HostMappingOpenSection(elf.c_str(), ".project", mapping, bytes, size));
    EXPECT_EQ(Bytes(bytes, size), content);
    HostMappingClose(mapping);
    // One name is a beginning of the real one, one continues it and one is unrelated; a comparison
    // that stops early would accept one of the first two.
    for (const char *name : {".projec", ".project2", ".payload"})
    {
        EXPECT_FALSE(HostMappingOpenSection(elf.c_str(), name, mapping, bytes, size)) << name;
        EXPECT_EQ(HostErrorGetLastKind(), kHostErrorNotFound) << name;
    }
}

TEST_F(HostMappings, RunningExecutableShowsItsOwnSections)
{
    HostMapping *mapping = nullptr;
    const uint8_t *bytes = nullptr;
    uint64_t size = 0;
    // The test program has code and therefore a .text section, but no .project section was added
    // to it.
    ASSERT_TRUE(HostMappingOpenSection(kHostExecutableSelf, ".text", mapping, bytes, size));
    EXPECT_GT(size, 0u);
    HostMappingClose(mapping);
    EXPECT_FALSE(HostMappingOpenSection(kHostExecutableSelf, ".project", mapping, bytes, size));
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorNotFound);
    char *path = HostGetExecutablePath();
    ASSERT_NE(path, nullptr);
    // This compares the files themselves, so a different spelling of the path would not matter.
    EXPECT_TRUE(fs::equivalent(path, "/proc/self/exe"));
    std::free(path);
}

TEST_F(HostMappings, DamagedHeadersAreRefused)
{
    std::string elf = WithSection(".project", "data");
    std::ifstream in(elf, std::ios::binary);
    // Reads the whole file into memory for cutting and changing. The extra parentheses around the
    // first iterator keep the line from being read as a function declaration.
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Damage
    {
        const char *name;
        std::string bytes;
    };
    // The first row changes the last letter of the ELF mark. Its literal is split after \x7f
    // because the E would otherwise be taken as another hexadecimal digit. The last row keeps 40
    // bytes, fewer than the 64 of a 64-bit ELF header.
    const Damage damages[] = {
        {"not ELF", "\x7f"
                    "ELG" +
                        image.substr(4)},
        {"cut inside the section table", image.substr(0, image.size() - 16)},
        {"cut inside the header", image.substr(0, 40)},
    };
    for (const Damage &damage : damages)
    {
        HostMapping *mapping = nullptr;
        const uint8_t *bytes = nullptr;
        uint64_t size = 0;
        EXPECT_FALSE(HostMappingOpenSection(Write("damaged", damage.bytes).c_str(), ".project",
                                            mapping, bytes, size))
            << damage.name;
        // A damaged file is reported as invalid, unlike an intact file without the section, which
        // gives not found.
        EXPECT_EQ(HostErrorGetLastKind(), kHostErrorInvalid) << damage.name;
    }
}

TEST_F(HostMappings, ModesPassOnlyPermissionBitsAndRefuseLinks)
{
    // umask sets the new mask and returns the old one, which is put back before the file is
    // written.
    mode_t mask = umask(027);
    EXPECT_EQ(HostGetUmask(), 027u);
    umask(mask);
    std::string path = Write("file", "x");
    // 06755 holds the set-user and set-group bits on top of 0755; just 0755 may be read back.
    ASSERT_TRUE(HostFileSetMode(path.c_str(), 06755));
    uint32_t mode = 0;
    ASSERT_TRUE(HostFileGetMode(path.c_str(), mode));
    EXPECT_EQ(mode, 0755u);
    ASSERT_EQ(symlink(path.c_str(), PathOf("link").c_str()), 0);
    EXPECT_FALSE(HostFileSetMode(PathOf("link").c_str(), 0600));
    // The refusal must also have left the file behind the link unchanged.
    ASSERT_TRUE(HostFileGetMode(path.c_str(), mode));
    EXPECT_EQ(mode, 0755u);
}

} // namespace
