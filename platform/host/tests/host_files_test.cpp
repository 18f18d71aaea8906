#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"

namespace
{

namespace fs = std::filesystem;

class HostFiles : public testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ry_host_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::string PathOf(const std::string &name) const { return (m_folder / name).string(); }

    fs::path m_folder;
};

std::string ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Collect(void *context, const char *name)
{
    static_cast<std::vector<std::string> *>(context)->push_back(name);
    return true;
}

} // namespace

TEST_F(HostFiles, OpensWithTheAskedCreation)
{
    std::string path = PathOf("f");
    EXPECT_LT(HostFileOpen(path.c_str(), kHostFileAccessRead, kHostFileOpenExisting, false), 0);
    EXPECT_EQ(HostErrorGetLast(), uint32_t(ENOENT));
    std::ofstream(path) << "abc";
    EXPECT_LT(HostFileOpen(path.c_str(), kHostFileAccessWrite, kHostFileCreateNew, false), 0);
    EXPECT_EQ(HostErrorGetLast(), uint32_t(EEXIST));

    int append = HostFileOpen(path.c_str(), kHostFileAccessWrite, kHostFileOpenAlways, true);
    ASSERT_GE(append, 0);
    FILE *file = HostFileStreamOpen(append, "ab");
    ASSERT_NE(file, nullptr);
    std::fputs("de", file);
    EXPECT_TRUE(HostFileStreamSync(file));
    std::fclose(file);
    EXPECT_EQ(ReadFile(path), "abcde");

    int reader = HostFileOpen(path.c_str(), kHostFileAccessRead, kHostFileOpenExisting, false);
    ASSERT_GE(reader, 0);
    uint64_t size = 0;
    ASSERT_TRUE(HostFileGetSize(reader, size));
    EXPECT_EQ(size, 5u);
    char buffer[8];
    size_t got = 0;
    ASSERT_TRUE(HostFileRead(reader, buffer, sizeof buffer, got));
    EXPECT_EQ(std::string(buffer, got), "abcde");
    ASSERT_TRUE(HostFileRead(reader, buffer, sizeof buffer, got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(HostFileClose(reader));

    int truncating = HostFileOpen(path.c_str(), kHostFileAccessWrite, kHostFileCreateAlways, false);
    ASSERT_GE(truncating, 0);
    EXPECT_TRUE(HostFileClose(truncating));
    EXPECT_EQ(ReadFile(path), "");
}

TEST_F(HostFiles, TemporaryFilesSitBesideTheirTargetAndRenameOverIt)
{
    std::string target = PathOf("target.txt");
    std::ofstream(target) << "old";
    char *first = nullptr;
    char *second = nullptr;
    int first_descriptor = -1;
    int second_descriptor = -1;
    ASSERT_TRUE(HostFileCreateTemporary(target.c_str(), first, first_descriptor));
    ASSERT_TRUE(HostFileCreateTemporary(target.c_str(), second, second_descriptor));
    EXPECT_STRNE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), m_folder);
    FILE *file = HostFileStreamOpen(first_descriptor, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    ASSERT_TRUE(HostFileStreamSync(file));
    std::fclose(file);
    EXPECT_TRUE(HostFileClose(second_descriptor));
    ASSERT_TRUE(HostFileRename(first, target.c_str()));
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_TRUE(HostFileDelete(second));
    EXPECT_FALSE(HostFileDelete(second));
    std::free(first);
    std::free(second);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);

    // A name as long as the system allows still leaves room for its temporary's.
    std::string longest = PathOf(std::string(255, 'n'));
    char *beside = nullptr;
    int beside_descriptor;
    ASSERT_TRUE(HostFileCreateTemporary(longest.c_str(), beside, beside_descriptor));
    EXPECT_TRUE(HostFileClose(beside_descriptor));
    EXPECT_TRUE(HostFileRename(beside, longest.c_str()));
    std::free(beside);

    char *missing = nullptr;
    int descriptor;
    EXPECT_FALSE(HostFileCreateTemporary(PathOf("none/x").c_str(), missing, descriptor));
    EXPECT_EQ(HostErrorGetLast(), uint32_t(ENOENT));
}

TEST_F(HostFiles, ListsFoldersAndTellsKinds)
{
    ASSERT_TRUE(HostDirectoryCreate(PathOf("d").c_str()));
    EXPECT_FALSE(HostDirectoryCreate(PathOf("d").c_str()));
    std::ofstream(PathOf("d/file"));
    fs::create_symlink("file", PathOf("d/link"));
    std::vector<std::string> names;
    ASSERT_TRUE(HostDirectoryList(PathOf("d").c_str(), Collect, &names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"file", "link"}));
    EXPECT_FALSE(HostDirectoryList(PathOf("d/file").c_str(), Collect, &names));
    EXPECT_EQ(HostErrorGetLast(), uint32_t(ENOTDIR));

    const struct
    {
        const char *name;
        bool follow;
        HostFileKind kind;
    } rows[] = {{"d", false, kHostFileKindDirectory},
                {"d/file", false, kHostFileKindFile},
                {"d/link", false, kHostFileKindLink},
                {"d/link", true, kHostFileKindFile}};
    for (const auto &row : rows)
    {
        HostFileKind kind;
        ASSERT_TRUE(HostFileGetKind(PathOf(row.name).c_str(), row.follow, kind));
        EXPECT_EQ(kind, row.kind) << row.name;
    }
    EXPECT_FALSE(HostDirectoryDelete(PathOf("d").c_str()));
    EXPECT_EQ(HostErrorGetLast(), uint32_t(ENOTEMPTY));

    char *current = HostGetCurrentDirectory();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(fs::path(current), fs::current_path());
    std::free(current);
}
