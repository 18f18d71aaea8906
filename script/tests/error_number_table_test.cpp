// The error numbers' table as the generator reads it: the table in the tree is whole, and a
// number or a name given twice in one kind stops the build with both lines named.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "script/error_numbers.h"
#include "script/generator/error_number_table.h"
#include "testing/temporary_folder.h"

namespace
{

// One source text for the generator with the verdict it should get. The complaint starts at the
// file name, because the folder in front of it is temporary and is known only while the test runs.
struct TableCase
{
    const char *name;
    const char *table;
    // What the generator says on standard error; empty when the table is good.
    const char *complaint;
};

const TableCase kCases[] = {
    {"good", "1 parse First a\n2 parse Second b\n1 exec First c\n", ""},
    {"number twice", "7 exec Seven a\n# between\n7 exec Other b\n",
     "table.txt:3: exec error 7 is already named on line 1"},
    {"name twice", "7 exec Seven a\n8 exec Seven b\n",
     "table.txt:2: kRyExecErrorSeven already names the number on line 1"},
    {"unknown kind", "7 command Seven a\n",
     "table.txt:1: expected \"NUMBER parse|exec NAME MESSAGE\""},
    {"no message", "7 exec Seven\n", "table.txt:1: expected \"NUMBER parse|exec NAME MESSAGE\""},
    {"lower-case name", "7 exec seven a\n",
     "table.txt:1: expected \"NUMBER parse|exec NAME MESSAGE\""},
    {"above 16 bits", "65536 exec Big a\n", "table.txt:1: error numbers are 16-bit"},
    {"backslash", "7 exec Seven a \\\n", "table.txt:1: messages are written in printable ASCII"},
};

TEST(ErrorNumberTable, EachTableIsTakenOrRefusedWithItsReason)
{
    RyTemporaryFolder folder("ry_error_numbers");
    std::string source = (folder.Path() / "table.txt").string();
    std::string header = (folder.Path() / "error_numbers.h").string();
    for (const TableCase &row : kCases)
    {
        SCOPED_TRACE(row.name);
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the generator opens it. Opening it again for the next row drops the previous row's text.
        std::ofstream(source) << row.table;
        testing::internal::CaptureStderr();
        bool made = RyErrorNumberTableGenerate(source.c_str(), header.c_str());
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(made, *row.complaint == '\0');
        // The 9 is the length of "table.txt". Cutting it off the path leaves the folder and its
        // separator, and the complaint then supplies the file name again, so the whole path has to
        // appear in the message. Renaming the file means changing this number too.
        if (*row.complaint != '\0')
            EXPECT_EQ(said, source.substr(0, source.size() - 9) + row.complaint + "\n");
        else
            EXPECT_EQ(said, "");
    }
}

TEST(ErrorNumberTable, AGoodTableNamesEachNumberOnceWithItsMessage)
{
    RyTemporaryFolder folder("ry_error_numbers");
    std::string source = (folder.Path() / "table.txt").string();
    std::string header = (folder.Path() / "error_numbers.h").string();
    // Both entries share a number and a name, so only the kind keeps the two constants apart. The
    // comment and the blank line must be skipped, and the message must keep its inner spaces.
    std::ofstream(source) << "# a comment\n\n1 parse First a message\n1 exec First another one\n";
    ASSERT_TRUE(RyErrorNumberTableGenerate(source.c_str(), header.c_str()));
    std::ifstream input(header);
    // Stream buffer iterators keep white space, so the searches below can match up to the line's
    // end. The extra parentheses stop the line from being read as a function declaration.
    std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("inline constexpr uint16_t kRyParseErrorFirst = 1; // a message\n"),
              std::string::npos);
    EXPECT_NE(text.find("inline constexpr uint16_t kRyExecErrorFirst = 1; // another one\n"),
              std::string::npos);
}

TEST(ErrorNumberTable, TheTableInTheTreeIsWhole)
{
    RyTemporaryFolder folder("ry_error_numbers");
    // The generated header goes to a temporary folder and is not read back. The constants compared
    // below come from the included script/error_numbers.h.
    std::string header = (folder.Path() / "error_numbers.h").string();
    std::string source = std::string(RY_SOURCE_DIR) + "/script/error_numbers.txt";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(RyErrorNumberTableGenerate(source.c_str(), header.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The numbers the engine's users see, as the language has always had them.
    EXPECT_EQ(kRyExecErrorOutOfMemory, 1);
    EXPECT_EQ(kRyExecErrorRecursionLimit, 2);
    EXPECT_EQ(kRyExecErrorFormat, 218);
    EXPECT_EQ(kRyParseErrorNoCloseParenthesis, 125);
}

} // namespace
