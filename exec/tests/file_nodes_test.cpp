// The file, shell and registry functions run from compiled scripts: their forms, what they
// hand back, and the parse and execution errors of their operands.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/windows/system_services_windows.h"
#include "script/tests/command_run_support.h"
#include "testing/temporary_folder.h"

namespace
{

// Runs short scripts that call the file, shell and registry functions and compares the text they
// leave in gOut, or the error they raise, with a table row. Script bodies write the test folder as
// "@", which InFolder turns into the real path. SetUp points the registry at a store inside that
// folder before a script runs, and TearDown takes the path away again. The three tests cover calls
// that succeed, calls that parse but fail when run, and calls the parser refuses.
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
        // The folder is a member of the fixture, so it outlives this call and the store's path is
        // dropped while the folder still exists.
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
            // Searching on from behind the inserted path keeps an "@" in the path itself from
            // being replaced again, which would never end.
            at += path.size();
        }
        return text;
    }

    RyTemporaryFolder m_folder{"ry_file_nodes"};
};

TEST_F(FileNodesTest, FunctionForms)
{
    // The unnamed stream closes at the end of the statement, so the file is complete before a
    // script lists the folder.
    std::ofstream(m_folder.PathOf("a.txt")) << "a";
    std::filesystem::create_directory(m_folder.Path() / "sub");
    // The closing backslash lets "%KEYname" become a full value path. "%DIR" drops it to name the
    // key itself.
    const char *key = "HKEY_CURRENT_USER\\Software\\Vantrel Nodes\\";
    // The rows share one folder and one store. The long registry row appends each answer after a
    // comma, and its expected text ends in a comma because the query after the delete gives empty.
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
        // Both loops search again from the place just replaced, and they end because the key's
        // text holds neither marker.
        for (size_t at = body.find("%DIR"); at != std::string::npos; at = body.find("%DIR", at))
            body.replace(at, 4, std::string(key, std::strlen(key) - 1));
        for (size_t at = body.find("%KEY"); at != std::string::npos; at = body.find("%KEY", at))
            body.replace(at, 4, key);
        EXPECT_EQ(Run(body), row.expected) << row.name << ": " << ExecErrorText();
    }
}

TEST_F(FileNodesTest, OperandErrors)
{
    // Each of these calls has an argument count the parser accepts, so the error comes from the
    // operand's value when the script runs.
    const CommandRow rows[] = {
        {"an unknown files kind", "put files(\"@\", \"long\") into gOut", "905"},
        {"an unknown folders kind", "put folders(\"@\", \"long\") into gOut", "906"},
        {"a query type into a literal", "put queryRegistry(\"HKEY_CURRENT_USER\\x\", 3) into gOut",
         "677"},
    };
    for (const CommandRow &row : rows)
    {
        // The failing call stops the put, so gOut must be empty as well as the code right.
        EXPECT_EQ(Run(InFolder(row.body)), "") << row.name;
        EXPECT_EQ(FirstExecError(), row.expected) << row.name << ": " << ExecErrorText();
    }
}

TEST_F(FileNodesTest, ParseErrors)
{
    // The operands are plain numbers because just their count matters here. Two arguments to
    // queryRegistry parse, as the table above shows, and three do not.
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

} // namespace
