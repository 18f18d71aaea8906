// Chunks of a url's contents in scripts: reading text levels and bytes of "file:" and "binfile:"
// urls, putting into the url itself or into a chunk of its contents (the whole changed contents
// are written back), and the errors of puts a url cannot take.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "exec/security/secure_mode.h"
#include "script/tests/command_run_support.h"
#include "testing/temporary_folder.h"

namespace
{

// All tests work on one file, "f", in the fixture's folder. They write and read it directly with
// C++ streams, so what a script did is judged by the bytes on disk and not by a second url read.
class UrlChunksTest : public CommandRunTest
{
  protected:
    void Write(const std::string &bytes)
    {
        // Binary mode keeps line endings as given. The stream is a temporary that closes at the
        // end of the statement, so the bytes are in the file before a script opens it.
        std::ofstream(m_folder.PathOf("f"), std::ios::binary) << bytes;
    }
    std::string Contents() const
    {
        std::ifstream file(m_folder.PathOf("f"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // The body with "@" standing for the path of the test's file.
    std::string Body(const char *body) const
    {
        std::string text = body, path = m_folder.PathOf("f");
        // Text after the "@" is kept, so "@.gone" becomes the path of a neighbouring file that
        // does not exist.
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1))
            text.replace(at, 1, path);
        return text;
    }

    RyTemporaryFolder m_folder{"ry_url_chunks"};
};

// A null "before" leaves the file as it is, and a null "after" skips the check of its bytes.
struct UrlRow
{
    const char *name;
    const char *before;
    const char *body;
    const char *out;
    // The file's bytes afterwards.
    const char *after;
};

TEST_F(UrlChunksTest, ReadsAndPutsThroughTheContents)
{
    // A "file:" url turns CRLF into a single return on reading and back on writing: "one\r\ntwo"
    // reads as "one\ntwo", and putting a return writes "\r\n". The "binfile:" rows expect bytes
    // unchanged. An item past the end is reached by adding commas, so item 3 of "a" gives "a,,c".
    const UrlRow rows[] = {
        {"the whole contents", "one\r\ntwo", "put url \"file:@\" into gOut", "one\ntwo",
         "one\r\ntwo"},
        {"a line", "one\r\ntwo\r\nthree", "put line 2 of url \"file:@\" into gOut", "two",
         "one\r\ntwo\r\nthree"},
        {"a word of an item", "a b,c d", "put word 2 of item 1 of url \"file:@\" into gOut", "b",
         "a b,c d"},
        {"bytes of a binary file", "\x01\x02\x03",
         "put byteToNum(byte 3 of url \"binfile:@\") into gOut", "3", "\x01\x02\x03"},
        {"put into the url itself", "old", "put \"a\" & return & \"b\" into url \"file:@\"", "",
         "a\r\nb"},
        {"put after the url", "one", "put \"two\" after url \"binfile:@\"", "", "onetwo"},
        {"put before the url", "one", "put \"zero\" before url \"binfile:@\"", "", "zeroone"},
        {"put into a line", "one\r\ntwo\r\nthree", "put \"TWO\" into line 2 of url \"file:@\"", "",
         "one\r\nTWO\r\nthree"},
        {"put after a word", "a b c", "put \"X\" after word 2 of url \"file:@\"", "", "a bX c"},
        {"put into an item past the end pads", "a", "put \"c\" into item 3 of url \"file:@\"", "",
         "a,,c"},
        {"put into a byte of a binary file", "abc", "put \"Z\" into byte 2 of url \"binfile:@\"",
         "", "aZc"},
        {"a missing file reads empty", nullptr,
         "put the number of lines of url \"file:@.gone\" into gOut", "0", nullptr},
    };
    for (const UrlRow &row : rows)
    {
        if (row.before != nullptr) Write(row.before);
        EXPECT_EQ(Run(Body(row.body)), row.out) << row.name << ": " << ExecErrorText();
        if (row.after != nullptr)
        {
            EXPECT_EQ(Contents(), row.after) << row.name;
        }
    }
}

TEST_F(UrlChunksTest, AByteInsideALineCannotBeWrittenBack)
{
    Write("one\r\ntwo");
    Run(Body("put \"x\" into byte 1 of line 2 of url \"binfile:@\""));
    EXPECT_EQ(FirstExecError(), "97");
    EXPECT_EQ(Contents(), "one\r\ntwo");
}

TEST_F(UrlChunksTest, AForbiddenDiskIsNeitherReadNorWritten)
{
    Write("one");
    // The mask is global, so it is put back before the checks. The fixture's own reading and
    // writing do not go through it.
    uint32_t saved = RySecureModeMask;
    RySecureModeMask = kRySecureModeAll;
    // The refusal arrives in "the result" and does not stop the handler, so the second line still
    // runs and hands it to gOut.
    std::string out =
        Run(Body("put \"two\" into line 1 of url \"file:@\"\nput the result into gOut"));
    RySecureModeMask = saved;
    EXPECT_EQ(out, "can't open file");
    EXPECT_EQ(Contents(), "one");
}

} // namespace
