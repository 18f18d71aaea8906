// The folder page's refusals of a typed path, read out of the installer's own script and run by
// the script runner over a table of paths: empty, relative, "." and ".." as folder names,
// control characters, a path longer than the system takes, a file, and paths that pass.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "installer/tests/installer_runs.h"
#include "installer/tests/x11/pages_session.h"
#include "testing/temporary_folder.h"

namespace
{

// The handler of the script, from its first line to its end line.
std::string Handler(const std::string &script, const std::string &kind, const std::string &name)
{
    size_t start = script.find("\n" + kind + " " + name + " ");
    std::string end = "\nend " + name + "\n";
    size_t stop = script.find(end, start);
    if (start == std::string::npos || stop == std::string::npos) return "";
    return script.substr(start + 1, stop + end.size() - start - 1);
}

struct RefusalRow
{
    const char *name;
    // A script expression for the path typed, FOLDER standing for the test's folder.
    const char *path;
    // The start of the refusal; empty when the path passes.
    const char *refusal;
};

const RefusalRow kRows[] = {
    {"Empty", "empty", "Type the folder to install in."},
    {"Relative", "\"apps/sample\"", "The path must be absolute"},
    {"DotDot", "\"FOLDER/../sample\"", "The path may not hold \"..\" as a folder name."},
    {"Dot", "\"FOLDER/./sample\"", "The path may not hold \".\" as a folder name."},
    {"Tab", "\"FOLDER/a\" & tab & \"b\"", "The path holds a control character"},
    {"LineBreak", "\"FOLDER/a\" & return & \"b\"", "The path holds a control character"},
    {"Delete", "\"FOLDER/a\" & numToChar(127)", "The path holds a control character"},
    {"TenThousandCharacters", "\"/\" & repeatedA(9999)",
     "The path is too long: the system takes at most 4095 characters."},
    {"AFile", "\"FOLDER/plain.txt\"", "FOLDER/plain.txt is a file, not a folder."},
    {"NewFolder", "\"FOLDER/new/sample\"", ""},
    {"DotsInANameAreAName", "\"FOLDER/sample..1/.config\"", ""},
};

TEST(FolderRefusals, EachTypedPathIsRefusedWithWhyOrTaken)
{
    RyTemporaryFolder folder("ry_refusals");
    std::ofstream(folder.PathOf("plain.txt")) << "a file\n";
    std::string installer = pages::ReadAll(kRySample + "Installer.script");
    std::string handlers;
    for (const char *name :
         {"pageFolderRefusal", "pageFolderDiskRefusal", "pageRoom", "pageMegabytes"})
    {
        std::string handler = Handler(installer, "function", name);
        ASSERT_FALSE(handler.empty()) << name;
        handlers += handler;
    }
    // What the back end's handlers answer for a folder on a disk with room enough, and a
    // payload of one byte.
    std::string script =
        "script \"Refusals\"\nconstant kPathLimit = 4095\nlocal sPayloadBytes\n" + handlers +
        "function instNearestFolder pPath\n  return \"" + folder.Path().string() +
        "\"\nend instNearestFolder\n"
        "function instFolderRefusal pFolder\n  return empty\nend instFolderRefusal\n"

        "function repeatedA pCount\n  repeat pCount times\n    put \"a\" after tText\n"
        "  end repeat\n  return tText\nend repeatedA\n"
        "function whyNot pPath\n  put pageFolderRefusal(pPath) into tWhy\n"
        "  if tWhy is empty then put pageFolderDiskRefusal(pPath) into tWhy\n"
        "  if tWhy is empty then return \"taken\"\n  return tWhy\nend whyNot\n"
        "on startUp\n  put 1 into sPayloadBytes\n";
    for (const RefusalRow &row : kRows)
    {
        std::string path = row.path;
        for (size_t at = path.find("FOLDER"); at != std::string::npos; at = path.find("FOLDER"))
            path.replace(at, 6, folder.Path().string());
        script += "  put \"" + std::string(row.name) + ": \" & whyNot(" + path + ")\n";
    }
    script += "end startUp\n";
    std::string file = folder.PathOf("refusals.script");
    std::ofstream(file, std::ios::binary) << script;
    RyShellOutcome outcome = RunShell(std::string(RY_SCRIPT_RUNNER_PATH) + " " + Quoted(file) +
                                      " 2>&1 | grep -v makecontext");
    ASSERT_EQ(outcome.exit_code, 0) << outcome.output;
    for (const RefusalRow &row : kRows)
    {
        std::string expected = row.refusal;
        for (size_t at = expected.find("FOLDER"); at != std::string::npos;
             at = expected.find("FOLDER"))
            expected.replace(at, 6, folder.Path().string());
        if (expected.empty()) expected = "taken";
        std::string line = std::string(row.name) + ": " + expected;
        EXPECT_NE(outcome.output.find(line), std::string::npos) << row.name << "\n"
                                                                << outcome.output;
    }
}

} // namespace
