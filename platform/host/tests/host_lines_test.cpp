// The host layer's line reader against what the files hold: the split at each newline, a last
// line with and without one, empty lines, a line longer than any buffer, and a missing file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/host/host_lines_internal.h"

namespace
{

// Gives each test an existing empty file under a unique name and removes it afterwards.
class HostLines : public testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ry_host_lines_XXXXXX";
        int descriptor = mkstemp(pattern);
        ASSERT_GE(descriptor, 0);
        // mkstemp also opens the file, but the tests work by path, so the descriptor is closed at
        // once.
        close(descriptor);
        m_path = pattern;
    }
    void TearDown() override { std::remove(m_path.c_str()); }
    void Write(const std::string &bytes)
    {
        // Opening with "wb" empties the file, so each row replaces the bytes of the row before.
        FILE *file = std::fopen(m_path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
    }
    std::string m_path;
};

TEST_F(HostLines, EachNewlineEndsALine)
{
    const std::string long_line(100000, 'x');
    // A newline ends a line and does not separate two, so "\n\na\n\n" gives four lines, not five.
    // The row with the nul byte states its lengths, because a plain literal would stop at the
    // zero: four bytes go in and three are left without the newline.
    const struct
    {
        const char *name;
        std::string bytes;
        std::vector<std::string> lines;
    } rows[] = {
        {"empty file", "", {}},
        {"ended lines", "a\nbc\n", {"a", "bc"}},
        {"last line without newline", "a\nbc", {"a", "bc"}},
        {"empty lines kept", "\n\na\n\n", {"", "", "a", ""}},
        {"carriage return is text", "a\r\n", {"a\r"}},
        {"nul byte is text", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"long line", long_line + "\nz", {long_line, "z"}},
    };
    for (const auto &row : rows)
    {
        Write(row.bytes);
        // The old entry must vanish even for the empty file, which shows that the reader replaces
        // the contents and does not append.
        std::vector<std::string> lines = {"left over"};
        ASSERT_TRUE(HostReadLines(m_path.c_str(), lines)) << row.name;
        EXPECT_EQ(lines, row.lines) << row.name;
    }
}

TEST_F(HostLines, AMissingFileLeavesTheLinesUntouched)
{
    // The removal in TearDown then finds no file, and its result is ignored.
    std::remove(m_path.c_str());
    std::vector<std::string> lines = {"kept"};
    EXPECT_FALSE(HostReadLines(m_path.c_str(), lines));
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

} // namespace
