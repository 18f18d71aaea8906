// The file, shell and registry functions run from compiled scripts: their forms, what they
// hand back, and the parse and execution errors of their operands.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "exec/tests/runtime_values.h"
#include "objects/engine/startup.h"
#include "platform/interface/wait_state.h"
#include "platform/linux/system_services_windows.h"
#include "script/result_variable.h"
#include "script/run_state.h"
#include "script/tests/command_run_support.h"
#include "testing/temporary_folder.h"

namespace
{

// Runs short scripts through the command test base and checks what they leave in gOut and in the
// result, or which parse or execution error code they raise. Bodies write the test folder as "@",
// and InFolder puts in the real path before the script runs. The folder is a member of the
// fixture, so each test starts with a new one, while the rows of one test share it. Several tables
// rely on that: a row may read, close or delete what an earlier row opened or created, so their
// order matters.
class FileNodesTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        // The store lives in the test's folder, never in the user's configuration.
        RyWindowsSetRegistryPath(m_folder.PathOf("registry.db").c_str());
    }
    void TearDown() override
    {
        // The registry path is dropped while the folder still exists, since the fixture's members
        // are destroyed only after TearDown.
        RyWindowsSetRegistryPath(nullptr);
        CommandRunTest::TearDown();
    }

    // The body with every "@" replaced by the test folder's path.
    std::string InFolder(const char *body) const
    {
        std::string text = body, path = m_folder.Path().string();
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
        {
            text.replace(at, 1, path);
            // Steps over the path just put in. Otherwise an "@" in the path itself would be found
            // again and the loop would never end.
            at += path.size();
        }
        return text;
    }

    RyTemporaryFolder m_folder{"ry_file_nodes"};
};

TEST_F(FileNodesTest, FunctionForms)
{
    // One byte long, which is the "1" in the detailed listing "a.txt,1".
    std::ofstream(m_folder.PathOf("a.txt")) << "a";
    // Shows up in folders() after "..", and must not show up in files().
    std::filesystem::create_directory(m_folder.Path() / "sub");
    // Ends in a backslash, so that a value name can follow it directly: "%KEYname" becomes the
    // key's path, a backslash and "name".
    const char *key = "HKEY_CURRENT_USER\\Software\\Vantrel Nodes\\";
    // The registry row expects "true,Tool,Tool,string,true,": set succeeds, the value is read, it
    // is read again with its type put into tType, the key is deleted, and the last query gives
    // empty, which leaves the closing comma. "%DIR" is the key without its last backslash, the
    // form used to delete the key as a whole.
    const CommandRow rows[] = {
        {"files of a folder", "put files(\"@\") into gOut", "a.txt"},
        {"files with an empty kind", "put files(\"@\", \"\") into gOut", "a.txt"},
        {"detailed files in capitals", "put item 1 to 2 of files(\"@\", \"DETAILED\") into gOut",
         "a.txt,1"},
        {"folders of a folder", "put folders(\"@\") into gOut", "..\nsub"},
        {"the files lists the default folder", "put the files is files() into gOut", "true"},
        {"special folder", "put specialFolderPath(\"temporary\") is not empty into gOut", "true"},
        {"shell output", "put shell(\"printf hi\") into gOut", "hi"},
        {"set, query and delete a registry value",
         "put setRegistry(\"%KEYname\", \"Tool\") into gOut\n"
         "put \",\" & queryRegistry(\"%KEYname\") after gOut\n"
         "put \",\" & queryRegistry(\"%KEYname\", tType) & \",\" & tType after gOut\n"
         "put \",\" & deleteRegistry(\"%DIR\") after gOut\n"
         "put \",\" & queryRegistry(\"%KEYname\") after gOut",
         "true,Tool,Tool,string,true,"},
        {"registry value with a type",
         "put setRegistry(\"%KEYcount\", 7, \"dword\") into gOut\n"
         "get queryRegistry(\"%KEYcount\", tType)\nput \",\" & tType after gOut",
         "true,dword"},
    };
    for (const CommandRow &row : rows)
    {
        std::string body = InFolder(row.body);
        // The search starts again at the same place after a replacement; it ends because the key's
        // path holds no "%DIR".
        for (size_t at = body.find("%DIR"); at != std::string::npos; at = body.find("%DIR", at))
            body.replace(at, 4, std::string(key, std::strlen(key) - 1));
        for (size_t at = body.find("%KEY"); at != std::string::npos; at = body.find("%KEY", at))
            body.replace(at, 4, key);
        EXPECT_EQ(Run(body), row.expected) << row.name << ": " << ExecErrorText();
    }
}

TEST_F(FileNodesTest, ThereIs)
{
    std::ofstream(m_folder.PathOf("a.txt")) << "a";
    // The negated forms are tested both ways: true for the missing file, false for the folder that
    // exists. "directory" is taken as another word for folder, and a plain file does not count as
    // one.
    const CommandRow rows[] = {
        {"a file", "put there is a file \"@/a.txt\" into gOut", "true"},
        {"a missing file", "put there is a file \"@/b.txt\" into gOut", "false"},
        {"not a file", "put there is not a file \"@/b.txt\" into gOut", "true"},
        {"a folder", "put there is a folder \"@\" into gOut", "true"},
        {"a file is no folder", "put there is a directory \"@/a.txt\" into gOut", "false"},
        {"not a folder", "put there is not a folder \"@\" into gOut", "false"},
    };
    for (const CommandRow &row : rows)
        EXPECT_EQ(Run(InFolder(row.body)), row.expected) << row.name << ": " << ExecErrorText();
}

TEST_F(FileNodesTest, OperandErrors)
{
    // These bodies parse, and fail only when an operand is evaluated or used: an unknown kind, or
    // a literal 3 where a variable must receive the type.
    const CommandRow rows[] = {
        {"an unknown files kind", "put files(\"@\", \"long\") into gOut", "905"},
        {"an unknown folders kind", "put folders(\"@\", \"long\") into gOut", "906"},
        {"a query type into a literal", "put queryRegistry(\"HKEY_CURRENT_USER\\x\", 3) into gOut",
         "677"},
    };
    for (const CommandRow &row : rows)
    {
        // The failing statement never reaches its put, so gOut stays empty.
        EXPECT_EQ(Run(InFolder(row.body)), "") << row.name;
        // Compares only the first code, as one failure may leave several; the full text is printed
        // on a mismatch.
        EXPECT_EQ(FirstExecError(), row.expected) << row.name << ": " << ExecErrorText();
    }
}

TEST_F(FileNodesTest, ParseErrors)
{
    // files and folders take an optional kind, so it needs three arguments to be one too many.
    // setRegistry, deleteRegistry and listRegistry share the code 376, while queryRegistry has its
    // own.
    const CommandRow rows[] = {
        {"files with three arguments", "get files(1, 2, 3)", "575"},
        {"folders with three arguments", "get folders(1, 2, 3)", "576"},
        {"specialFolderPath without its argument", "get specialFolderPath()", "386"},
        {"shell with two arguments", "get shell(1, 2)", "377"},
        {"queryRegistry with three arguments", "get queryRegistry(1, 2, 3)", "303"},
        {"setRegistry with one argument", "get setRegistry(1)", "376"},
        {"deleteRegistry with two arguments", "get deleteRegistry(1, 2)", "376"},
        {"listRegistry without its argument", "get listRegistry()", "376"},
    };
    for (const CommandRow &row : rows)
        EXPECT_TRUE(HasParseError(row.body, row.expected))
            << row.name << ": " << ParseErrorCodes(row.body);
}

TEST_F(FileNodesTest, StreamCommands)
{
    // Two lines of nine characters each, counting the newline. Position 6 is the "o" of "one", as
    // positions after "at" count from 1.
    std::ofstream(m_folder.PathOf("in.txt")) << "line one\nline two\n";
    // Has a fourth column, unlike CommandRow, because stream commands report failures in the
    // result and not as execution errors.
    const struct
    {
        const char *name;
        // Rows go on from each other. The first opens in.txt, the second reads from it while it is
        // still open, and the third closes and reopens it. The moved.txt made by the rename row is
        // the file that the delete row removes, so neither can be moved or run alone.
        const char *body;
        // A read up to a terminator keeps it, hence "line " with its space. In the append row each
        // reopening adds one letter, so "abcd" shows that none of the three append spellings cut
        // the file short.
        const char *expected;
        // Holds what the last command left. A body ending with a read to the end of the file shows
        // "eof"; one that closes the file after such a read expects empty.
        const char *result;
    } rows[] = {
        {"read a whole file",
         "open file \"@/in.txt\" for binary read\nread from file \"@/in.txt\" until EOF\n"
         "put it into gOut",
         "line one\nline two\n", "eof"},
        {"read a count of lines at a position",
         "read from file \"@/in.txt\" at 6 for 1 line\nput it into gOut", "one\n", ""},
        {"read until a terminator after a close and an open",
         "close file \"@/in.txt\"\nopen file \"@/in.txt\"\n"
         "put \"-\" into gOut\nread from file \"@/in.txt\" until space in 2 seconds\n"
         "put it after gOut\nclose file \"@/in.txt\"",
         "-line ", ""},
        {"write, rename and read back",
         "open file \"@/new.txt\" for binary write\nwrite \"abc\" & return to file "
         "\"@/new.txt\"\nclose file \"@/new.txt\"\n"
         "rename file \"@/new.txt\" to \"@/moved.txt\"\n"
         "open file \"@/moved.txt\" for text read\nread from file \"@/moved.txt\" for 10\n"
         "put it into gOut\nclose file \"@/moved.txt\"",
         "abc\n", ""},
        {"write at the end",
         "open file \"@/end.txt\" for update\nwrite \"a\" to file \"@/end.txt\"\n"
         "write \"b\" to file \"@/end.txt\" at eof\nclose file \"@/end.txt\"\n"
         "open file \"@/end.txt\" for read\nread from file \"@/end.txt\" until eof\n"
         "put it into gOut\nclose file \"@/end.txt\"",
         "ab", ""},
        {"append, in each spelling and with text or binary",
         "open file \"@/add.txt\" for write\nwrite \"a\" to file \"@/add.txt\"\n"
         "close file \"@/add.txt\"\nopen file \"@/add.txt\" for append\n"
         "write \"b\" to file \"@/add.txt\"\nclose file \"@/add.txt\"\n"
         "open file \"@/add.txt\" for binary appending\nwrite \"c\" to file \"@/add.txt\"\n"
         "close file \"@/add.txt\"\nopen file \"@/add.txt\" for text append\n"
         "write \"d\" to file \"@/add.txt\"\nclose file \"@/add.txt\"\n"
         "open file \"@/add.txt\" for read\nread from file \"@/add.txt\" until eof\n"
         "put it into gOut\nclose file \"@/add.txt\"",
         "abcd", ""},
        {"a bad write position",
         "open file \"@/bad.txt\" for write\nwrite \"a\" to file \"@/bad.txt\" at \"middle\"", "",
         "error seeking in file"},
        {"reading a file not open", "read from file \"@/none.txt\" for 1", "",
         "file is not open for read"},
        {"create and delete a folder",
         "create folder \"@/made\"\nput there is a folder \"@/made\" into gOut\n"
         "delete folder \"@/made\"\nput \",\" & there is a folder \"@/made\" after gOut",
         "true,false", ""},
        {"delete a file",
         "delete file \"@/moved.txt\"\nput there is a file \"@/moved.txt\" into gOut", "false", ""},
        {"delete a missing file", "delete file \"@/none.txt\"", "", "can't delete that file"},
        {"renaming a missing file", "rename \"@/none.txt\" to \"@/other.txt\"", "",
         "can't rename file"},
    };
    for (const auto &row : rows)
    {
        // Rows that never write gOut expect it to be empty even after a row that filled it, so
        // they count on Run starting with a cleared variable.
        EXPECT_EQ(Run(InFolder(row.body)), row.expected) << row.name << ": " << ExecErrorText();
        // A context of its own for turning the result into text. It is read before the next row
        // runs, since that row's commands would replace it.
        RyExecContext context;
        EXPECT_EQ(ElementTextOf(context, RyTheResult->GetValueRef()), row.result) << row.name;
    }
}

TEST_F(FileNodesTest, QuitEndsTheEngineWithItsCode)
{
    // The put after "quit 3" must not take effect, which is why gOut is expected to be empty in
    // each row.
    const struct
    {
        const char *name;
        const char *body;
        // The second row takes an expression, not just a number: x is 2, so x * 2 gives 4.
        int32_t code;
    } rows[] = {
        {"a code", "quit 3\nput \"after\" into gOut", 3},
        {"an expression", "put 2 into x\nquit x * 2", 4},
        {"no code", "quit", 0},
    };
    for (const auto &row : rows)
    {
        // A value that no row expects. Without it, the row with no code could pass on a 0 that was
        // there before.
        RyExitCode = -1;
        EXPECT_EQ(Run(row.body), "") << row.name;
        EXPECT_EQ(RyExitCode, row.code) << row.name;
        EXPECT_NE(RyQuitFlag, 0u) << row.name;
        // These globals outlive the script, so they are cleared by hand after each row. A quit
        // flag left set would let the next row's check pass by itself, and would carry the
        // quitting state into later tests.
        RyQuitFlag = 0;
        RyQuitting = false;
        RyExitToTop = false;
        RyExitCode = 0;
    }
}

TEST_F(FileNodesTest, StreamParseErrors)
{
    // Most rows break a statement off one word later than the row before, and each place has its
    // own code: "open" alone gives 264, "open file" 261, and a "for" with nothing after it 263. A
    // wrong word in the same place gives another code than a missing one, as with 263 and 260.
    const CommandRow rows[] = {
        {"open without a kind", "open", "264"},
        {"open what is neither a kind nor a go", "open )", "262"},
        {"open file without a name", "open file", "261"},
        {"open for nothing", "open file \"x\" for", "263"},
        {"open for a bad mode", "open file \"x\" for binary sideways", "260"},
        {"open binary with an encoding", "open file \"x\" for \"utf-8\" binary read", "547"},
        {"close without a kind", "close", "52"},
        {"close file without a name", "close file", "51"},
        {"read without from", "read file \"x\" for 1", "311"},
        {"read from nothing", "read from", "313"},
        {"read from a bad kind", "read from stdout for 1", "309"},
        {"read without a condition", "read from file \"x\"", "310"},
        {"read with a bad condition", "read from file \"x\" while 1", "312"},
        {"read for nothing", "read from file \"x\" for", "306"},
        {"write nothing", "write", "454"},
        {"write without to", "write \"a\"", "457"},
        {"write to nothing", "write \"a\" to", "458"},
        {"write to a bad kind", "write \"a\" to stdin", "456"},
        {"write to file without a name", "write \"a\" to file", "455"},
        {"rename without a target", "rename \"a\" to", "318"},
        {"delete file without a path", "delete file", "77"},
        {"create folder without a path", "create folder", "69"},
    };
    // The bodies go in without InFolder: they are only parsed, and their file names are never
    // opened.
    for (const CommandRow &row : rows)
        EXPECT_TRUE(HasParseError(row.body, row.expected))
            << row.name << ": " << ParseErrorCodes(row.body);
    // Two forms that must parse without an error: a lone parenthesis after quit, and a type after
    // "as" when writing to stdout.
    EXPECT_EQ(ParseErrorCodes("quit (\nwrite \"a\" to stdout as char"), "");
    // Every word of the open-mode table is a mode, the one whose id is 0 as well.
    for (const char *mode : {"append", "appending", "neither", "read", "reading", "write",
                             "writing", "update", "updating", "text read", "binary append"})
        EXPECT_EQ(ParseErrorCodes(std::string("open file \"x\" for ") + mode), "") << mode;
}

} // namespace

namespace
{

TEST_F(FileNodesTest, SeekKillAndLaunch)
{
    // Eight different letters, so each character read shows the position it came from.
    std::ofstream(m_folder.PathOf("in.txt")) << "abcdefgh";
    const struct
    {
        const char *name;
        // The file stays open over the first three rows. Seeking to 3 skips "abc", so reading two
        // gives "de" and leaves the position at 5; going back 2 returns to 3, where one character
        // is "d". The fourth row closes the file.
        const char *body;
        // Killing a process that is not open is no error: the script goes on and puts "on". The
        // launched sleep lasts far longer than the test, so it is still listed when openProcesses
        // is read, and only the kill explains the empty list in the last row.
        const char *expected;
        const char *result;
    } rows[] = {
        {"seek to a position",
         "open file \"@/in.txt\" for read\nseek to 3 in file \"@/in.txt\"\n"
         "read from file \"@/in.txt\" for 2\nput it into gOut",
         "de", ""},
        {"seek relative",
         "seek relative -2 in file \"@/in.txt\"\nread from file \"@/in.txt\" for 1\n"
         "put it into gOut",
         "d", ""},
        {"seek to the end",
         "seek to eof in file \"@/in.txt\"\nread from file \"@/in.txt\" for 1\n"
         "put it into gOut",
         "", "eof"},
        {"kill a process not open",
         "close file \"@/in.txt\"\nkill process \"nothing here\"\nput \"on\" into gOut", "on", ""},
        {"kill with a signal", "kill 9 process \"nothing here\"\nput \"on\" into gOut", "on", ""},
        {"launch an application",
         "launch \"sleep 30\"\nput line 1 of the openProcesses into gOut\n"
         "kill process \"sleep 30\"",
         "sleep 30", ""},
        {"a killed application has gone", "put the openProcesses into gOut", "", ""},
    };
    for (const auto &row : rows)
    {
        EXPECT_EQ(Run(InFolder(row.body)), row.expected) << row.name << ": " << ExecErrorText();
        RyExecContext context;
        // Past the end of the file the read gives no text and the result says "eof"; the other
        // rows expect an empty result.
        EXPECT_EQ(ElementTextOf(context, RyTheResult->GetValueRef()), row.result) << row.name;
    }
}

TEST_F(FileNodesTest, LaunchUrlGoesThroughTheOpener)
{
    std::string opener = m_folder.PathOf("xdg-open"), record = m_folder.PathOf("record");
    // The script stores its first argument without a newline, then exits with 2 if that argument
    // contains "missing", which plays the part of a document that cannot be opened.
    std::ofstream(opener) << "#!/bin/sh\nprintf %s \"$1\" > '" << record
                          << "'\ncase \"$1\" in *missing*) exit 2;; esac\n";
    // A newly written file has no execute permission, and without it the script could not be run
    // as a command.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // The test folder comes first, so this opener is found before an installed one. The system
    // folders stay for the shell and its tools.
    std::string path = m_folder.Path().string() + ":/usr/bin:/bin";
    const char *saved = getenv("PATH");
    // Copied before setenv, which may make the pointer from getenv invalid.
    std::string old = saved != nullptr ? saved : "";
    setenv("PATH", path.c_str(), 1);
    const struct
    {
        const char *name;
        const char *body;
        // Only the http address has its space turned into %20; a file url and a document path
        // reach the opener with the space as it was.
        const char *sent;
        // The opener's exit code 2 comes back to the script as "can't open file".
        const char *result;
    } rows[] = {
        {"a space is escaped", "launch url \"http://example.org/a b\"", "http://example.org/a%20b",
         ""},
        {"a file url is sent as it is", "launch url \"file:/tmp/a b\"", "file:/tmp/a b", ""},
        {"a missing document", "launch url \"http://example.org/missing\"",
         "http://example.org/missing", "can't open file"},
        {"a document", "launch document \"/tmp/x y\"", "/tmp/x y", ""},
    };
    for (const auto &row : rows)
    {
        // Removed first, so a launch that never reaches the opener reads as empty and not as the
        // row before.
        std::filesystem::remove(record);
        (void)Run(row.body);
        // A failed launch is told through the result only, so the row with the missing document
        // expects no execution error either.
        EXPECT_EQ(ExecErrorText(), "") << row.name;
        // Read straight after Run, which relies on the launch having waited for the opener to end;
        // the result depends on its exit code too.
        std::ifstream in(record);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string sent((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(sent, row.sent) << row.name;
        RyExecContext context;
        EXPECT_EQ(ElementTextOf(context, RyTheResult->GetValueRef()), row.result) << row.name;
    }
    // The environment belongs to the whole process, so later tests would search the test folder
    // too. The checks above are EXPECTs, which do not return early and so always reach this line.
    setenv("PATH", old.c_str(), 1);
}

TEST_F(FileNodesTest, MoreFunctionForms)
{
    std::ofstream(m_folder.PathOf("a.txt")) << "a";
    // The division by zero in drives(1 / 0) shows that the argument is not evaluated. In the
    // numeric row, statRound takes halves to the even neighbour: 2.5 gives 2 and 0.5 gives 0. "the
    // sqrt of 9 + 1" takes only the 9, so it is 3 + 1 = 4 and not the root of 10. random(1) has a
    // single possible value, which makes it testable.
    const CommandRow rows[] = {
        {"drives", "put the drives into gOut", "/"},
        {"drives ignores its argument", "put drives(1 / 0) into gOut", "/"},
        {"driver names", "put driverNames() into gOut", ""},
        {"disk space", "put diskSpace() > 0 into gOut", "true"},
        {"temporary name", "put tempName() into t\nput there is a file t into gOut\ndelete file t",
         "true"},
        {"long file path", "put longFilePath(\"@/a.txt\") into gOut", "@/a.txt"},
        {"short file path", "put shortFilePath(\"@/a.txt\") into gOut", "@/a.txt"},
        {"process id", "put the processId is an integer into gOut", "true"},
        {"open files",
         "open file \"@/a.txt\" for read\nput the openFiles into gOut\nclose file \"@/a.txt\"",
         "@/a.txt"},
        {"open processes when none", "put the openProcesses & openProcessIds() into gOut", ""},
        {"get resources", "put getResources(\"@/a.txt\") into gOut", ""},
        {"the date", "put the date is a date into gOut", "true"},
        {"the time", "put the time is a date into gOut", "true"},
        {"the internet date", "put the number of words of the internet date into gOut", "6"},
        {"the long english date", "put the long english date is a date into gOut", "true"},
        {"ticks", "put the ticks > 0 into gOut", "true"},
        {"date format", "put the dateFormat is not empty into gOut", "true"},
        {"month names", "put line 1 of the monthNames into gOut", "January"},
        {"weekday names", "put line 1 of weekdayNames() into gOut", "Sunday"},
        {"numeric functions",
         "put sqrt(16) && the trunc of -2.5 && floor(2.5) && ceiling(2.1) && atan2(0, 1) && "
         "exp1(0) && log10(1000) && statRound(2.5) && statRound(0.5) && "
         "round(compound(0, 5)) into gOut",
         "4 -2 2 3 0 0 3 2 0 1"},
        {"the sqrt of a factor", "put the sqrt of 9 + 1 into gOut", "4"},
        {"random stays in range", "put random(1) into gOut", "1"},
    };
    // The expected text goes through InFolder as well, since the path functions and openFiles give
    // back full paths.
    for (const CommandRow &row : rows)
        EXPECT_EQ(Run(InFolder(row.body)), InFolder(row.expected))
            << row.name << ": " << ExecErrorText();
    // The table above sees only the empty value of getResources; here the second put replaces it
    // with the result, which holds the reason.
    EXPECT_EQ(Run(InFolder("put getResources(\"@/a.txt\") into gOut\nput the result into gOut")),
              "not supported");
}

TEST_F(FileNodesTest, MoreOperandErrors)
{
    // setResource is given all six arguments here, so it gets past the parser and fails on its
    // empty third one; with five it is already a parse error.
    const CommandRow rows[] = {
        {"set resource with an empty id", "get setResource(1, 2, \"\", 4, 5, 6)", "509"},
        {"seek to a word", "seek to \"middle\" in file \"x\"", "522"},
        {"acos of a word", "get acos(\"x\")", "6"},
        {"atan2 of a word", "get atan2(1, \"x\")", "32"},
        {"statRound of a word", "get statRound(\"x\")", "469"},
        {"launch url in a non-widget", "launch url \"x\" in me", "880"},
    };
    for (const CommandRow &row : rows)
    {
        // Most bodies use "get", which leaves gOut alone, and the two commands do not write it
        // either.
        EXPECT_EQ(Run(row.body), "") << row.name;
        EXPECT_EQ(FirstExecError(), row.expected) << row.name << ": " << ExecErrorText();
    }
}

TEST_F(FileNodesTest, MoreParseErrors)
{
    // Some codes are shared, so they do not tell the forms apart: "launch" and "launch url" both
    // give 212, copyResource and setResource 350, diskSpace and seconds 141. The counts tested lie
    // just outside what is accepted, such as two arguments for drives, which takes one.
    const CommandRow rows[] = {
        {"seek without a mode", "seek", "362"},
        {"seek with a bad mode", "seek around 1 in file \"x\"", "357"},
        {"seek without in", "seek to 1 file \"x\"", "361"},
        {"seek in nothing", "seek to 1 in", "363"},
        {"seek in a socket", "seek to 1 in socket \"x\"", "359"},
        {"seek in file without a name", "seek to 1 in file", "358"},
        {"kill without process", "kill 9", "211"},
        {"kill process without a name", "kill process", "210"},
        {"launch nothing", "launch", "212"},
        {"launch url without a url", "launch url", "212"},
        {"drives with two arguments", "get drives(1, 2)", "92"},
        {"driverNames with two arguments", "get driverNames(1, 2)", "91"},
        {"longFilePath without its argument", "get longFilePath()", "226"},
        {"aliasReference without its argument", "get aliasReference()", "9"},
        {"copyResource with three arguments", "get copyResource(1, 2, 3)", "350"},
        {"setResource with five arguments", "get setResource(1, 2, 3, 4, 5)", "350"},
        {"diskSpace with an argument", "get diskSpace(1)", "141"},
        {"seconds with an argument", "get seconds(1)", "141"},
        {"atan2 with one argument", "get atan2(1)", "22"},
        {"acos without its argument", "get acos()", "5"},
        {"statRound with three arguments", "get statRound(1, 2, 3)", "354"},
    };
    for (const CommandRow &row : rows)
        EXPECT_TRUE(HasParseError(row.body, row.expected))
            << row.name << ": " << ParseErrorCodes(row.body);
}

} // namespace
