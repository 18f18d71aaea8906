// Saving stacks by path: the file written and read back, its permissions, the refusals and
// their messages, and the promise that a failed save leaves the old file whole, shown by
// failing every host call of a save in turn and by a real file-size limit in a child process.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/stack_file_format.h"
#include "objects/modes/mode_hooks.h"
#include "objects/modes/variant_factories.h"
#include "objects/system/facade.h"
#include "objects/tests/stream_bytes.h"
#include "platform/host/tests/fault_sweep.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "stack/core/stack.h"
#include "testing/temporary_folder.h"
#include "testing/test_text.h"

namespace
{

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Where two files part, for a failure message that does not print megabytes.
std::string FirstDifference(const std::string &left, const std::string &right)
{
    size_t at = 0;
    while (at < left.size() && at < right.size() && left[at] == right[at])
        at++;
    return "sizes " + std::to_string(left.size()) + " and " + std::to_string(right.size()) +
           ", first difference at " + std::to_string(at);
}

RyOwned<RyString> Text(const std::string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

std::string ResultText()
{
    RyValueRef value = RyTheResult->GetValueRef();
    if (RyValueGetTypeCode(value) != kRyValueTypeCodeString) return "";
    return Utf8(RyValueAs<RyString>(value));
}

class StackSaveTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
        // A first main stack, as a running engine has; the stacks saved here are others.
        RyDispatcher->AppendStack(NewStack("Installer", false));
    }
    void TearDown() override
    {
        for (RyStack *stack : m_stacks)
            delete stack;
        delete RyDispatcher;
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    RyStack *NewStack(const char *name, bool owned = true)
    {
        RyStack *stack = nullptr;
        EXPECT_TRUE(RyModeCreateStack(stack));
        RyOwned<RyName> text(RyNAME(name));
        stack->SetName(text);
        stack->SetId(1000);
        if (owned) m_stacks.push_back(stack);
        return stack;
    }

    RyStack *ScriptOnly(const char *name, const char *script)
    {
        RyStack *stack = NewStack(name);
        stack->InitializeScriptOnly(Text(script));
        return stack;
    }

    std::string PathOf(const char *name) const { return m_folder.PathOf(name); }

    std::set<std::string> FolderContents() const
    {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(m_folder.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    RyIOStatus Save(RyStack *stack, const std::string &path, int32_t version = -1)
    {
        return RyDispatcher->SaveStack(stack, path.empty() ? nullptr : Text(path).get(), version);
    }

    // The stack the file holds, loaded as a main stack.
    RyStack *Load(const std::string &path)
    {
        RyIOHandle *handle = RySystemOpenFile(Text(path), kRySystemOpenRead, false, false, 0);
        EXPECT_NE(handle, nullptr);
        if (handle == nullptr) return nullptr;
        RyStack *stack = nullptr;
        EXPECT_EQ(RyDispatcher->LoadStackFile(Text(path), Text(path), handle, stack),
                  kRyIOStatusNormal);
        RyIOHandleClose(handle);
        return stack;
    }

    RyTemporaryFolder m_folder{"ry_stack_save"};
    std::vector<RyStack *> m_stacks;
};

TEST_F(StackSaveTest, ABinaryStackSavesUnderItsPathAndLoadsBack)
{
    RyStack *stack = NewStack("Saved");
    stack->SetScript(Text("on mouseUp\n  beep\nend mouseUp"));
    std::string path = PathOf("saved.ry");
    ASSERT_EQ(Save(stack, path), kRyIOStatusNormal);
    EXPECT_EQ(Utf8(stack->GetFileName()), path);
    EXPECT_EQ(ReadFile(path).substr(0, 8), "VURA7000");
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"saved.ry"}));

    // A second save of the stack goes to its own file, through a backup that is gone after.
    stack->SetScript(Text("on mouseUp\n  beep 2\nend mouseUp"));
    ASSERT_EQ(Save(stack, ""), kRyIOStatusNormal);
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"saved.ry"}));
    m_stacks.clear();
    delete stack;
    RyStack *loaded = Load(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Utf8(RyNameGetString(loaded->GetName())), "Saved");
    EXPECT_EQ(Utf8(loaded->GetScript()), "on mouseUp\n  beep 2\nend mouseUp");
    EXPECT_EQ(Utf8(loaded->GetFileName()), path);
}

TEST_F(StackSaveTest, TheSavedFileIsRunnableOnlyByThoseWhoMayReadIt)
{
    const struct
    {
        uint16_t mask, mode;
    } rows[] = {{022, 0755}, {027, 0750}, {077, 0700}, {066, 0700}, {002, 0775}};
    RyStack *stack = NewStack("Modes");
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.mask);
        uint16_t previous = RySystemSetUmask(row.mask);
        std::string path = PathOf("modes.ry");
        RyIOStatus status = Save(stack, path);
        RySystemSetUmask(previous);
        ASSERT_EQ(status, kRyIOStatusNormal);
        struct stat info = {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, row.mode);
    }
}

TEST_F(StackSaveTest, RefusedSavesSayWhyAndTouchNothing)
{
    std::filesystem::create_directory(m_folder.Path() / "folder");
    WriteFile(PathOf("locked.ry"), "locked bytes");
    std::filesystem::permissions(PathOf("locked.ry"), std::filesystem::perms::owner_read);
    // The superuser may write any file, so for it the read-only rows only show that the file is
    // overwritten in place of being refused; they are checked for everyone else.
    std::string read_only = geteuid() == 0 ? PathOf("folder") : PathOf("locked.ry");
    const struct
    {
        const char *name;
        bool script_only;
        std::string path;
        const char *message;
    } rows[] = {
        {"no file name", false, "", "stack does not have a filename"},
        {"a folder", false, PathOf("folder"), "can't open stack file, no permission"},
        {"a read-only file", false, read_only, "can't open stack file, no permission"},
        {"a missing folder", false, PathOf("missing/file.ry"), "can't open stack file"},
        {"script only, no file name", true, "", "stack does not have a filename"},
        {"script only, a folder", true, PathOf("folder"),
         "can't open stack script file, no permission"},
        {"script only, a read-only file", true, read_only,
         "can't open stack script file, no permission"},
        {"script only, a missing folder", true, PathOf("missing/file.ry"),
         "can't open stack script file"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyStack *stack =
            row.script_only ? ScriptOnly("Refused", "on x\nend x") : NewStack("Refused");
        EXPECT_EQ(Save(stack, row.path), kRyIOStatusError);
        EXPECT_EQ(ResultText(), row.message);
        EXPECT_EQ(stack->GetFileName(), nullptr);
        EXPECT_EQ(ReadFile(PathOf("locked.ry")), "locked bytes");
        EXPECT_EQ(FolderContents(), (std::set<std::string>{"folder", "locked.ry"}));
    }
}

// What the deploy mode says before a save; the installer's own answer is tested with the
// installer.
TEST_F(StackSaveTest, TheModesCheckComesBeforeAnyFileIsTouched)
{
    // With no mode installed every stack may be saved, the first main stack too.
    ASSERT_EQ(RyModeStackSaveCheck, nullptr);
    ASSERT_EQ(Save(RyDispatcher->GetStacks(), PathOf("first.ry")), kRyIOStatusNormal);
    EXPECT_FALSE(ReadFile(PathOf("first.ry")).empty());
    static RyStack *s_asked;
    static std::string s_asked_path;
    RyModeStackSaveCheck = [](RyStack *stack, RyStringRef file_name)
    {
        s_asked = stack;
        s_asked_path = Utf8(file_name);
        RyStackFileSetResult("refused by the mode");
        return kRyIOStatusError;
    };
    const struct
    {
        const char *name;
        bool script_only;
    } rows[] = {{"binary", false}, {"script only", true}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyStack *stack = row.script_only ? ScriptOnly("Kept", "on x\nend x") : NewStack("Kept");
        s_asked = nullptr;
        EXPECT_EQ(Save(stack, PathOf("kept.ry")), kRyIOStatusError);
        EXPECT_EQ(ResultText(), "refused by the mode");
        EXPECT_EQ(s_asked, stack);
        EXPECT_EQ(s_asked_path, PathOf("kept.ry"));
    }
    RyModeStackSaveCheck = nullptr;
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"first.ry"}));
}

TEST_F(StackSaveTest, AScriptOnlyStackReplacesItsFileKeepingItsPermissions)
{
    std::string path = PathOf("library.txt");
    WriteFile(path, "script \"Library\"\r\non old\r\nend old\r\n");
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    RyStack *loaded = Load(path);
    ASSERT_NE(loaded, nullptr);
    loaded->SetScript(Text("on new\nend new\n"));
    ASSERT_EQ(Save(loaded, ""), kRyIOStatusNormal);
    // The line endings the file had come back, after a UTF-8 signature.
    EXPECT_EQ(ReadFile(path), "\xEF\xBB\xBFscript \"Library\"\r\non new\r\nend new\r\n");
    struct stat info = {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"library.txt"}));
}

// Every host call of a save fails once in turn: the save either completes or leaves the old
// file byte for byte, with a message and no stray file beside it.
TEST_F(StackSaveTest, ASaveCutShortAtAnyHostCallLeavesTheOldFileWhole)
{
    const std::string old_bytes = "the old stack file";
    const std::string large(100000, 'x');
    for (bool script_only : {false, true})
    {
        SCOPED_TRACE(script_only ? "script only" : "binary");
        RyStack *stack = script_only ? ScriptOnly("Swept", ("on x\n--" + large + "\nend x").c_str())
                                     : NewStack("Swept");
        if (!script_only) stack->SetScript(Text("on x\n--" + large + "\nend x"));
        std::string path = PathOf("swept.ry");
        std::string new_bytes;
        HostFaultCalls calls = SweepHostFaults(
            kHostErrorNoSpace, [&] { WriteFile(path, old_bytes); },
            [&] { return Save(stack, path) == kRyIOStatusNormal; },
            [&](const HostFaultCase &fault, bool completed)
            {
                std::string bytes = ReadFile(path);
                if (fault.family == kHostFaultFamilyCount) new_bytes = bytes;
                if (completed)
                {
                    EXPECT_TRUE(bytes == new_bytes) << FirstDifference(bytes, new_bytes);
                    return;
                }
                EXPECT_TRUE(bytes == old_bytes) << FirstDifference(bytes, old_bytes);
                EXPECT_NE(ResultText(), "");
                EXPECT_EQ(FolderContents(), (std::set<std::string>{"swept.ry"}));
            });
        EXPECT_GT(calls.counts[kHostFaultWrite], 0u);
        EXPECT_GT(calls.counts[kHostFaultSync], 0u);
        EXPECT_GT(calls.counts[kHostFaultRename], 0u);
        EXPECT_NE(new_bytes, old_bytes);
    }
}

// A real limit: the new file is larger than the process may write, so its writes fail with
// EFBIG when the buffer goes out, after the old file was moved to the backup.
TEST_F(StackSaveTest, AFileSizeLimitBelowTheStackLeavesTheOldFileWhole)
{
    const std::string old_bytes(1000, 'o');
    std::string path = PathOf("limited.ry");
    WriteFile(path, old_bytes);
    RyStack *stack = NewStack("Limited");
    stack->SetScript(Text("on x\n--" + std::string(200000, 'x') + "\nend x"));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {65536, 65536};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        RyIOStatus status = Save(stack, path);
        _exit(status == kRyIOStatusError && ResultText() == "Error writing stack (disk full?)" ? 0
                                                                                               : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(path), old_bytes);
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"limited.ry"}));
}

} // namespace
