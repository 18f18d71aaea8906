/*
 * Runs the file layer against real files in a temporary folder: path conversion, whole-file reads
 * and replaces, directories, positioned streams and the standard streams. Failures are taken from
 * the pending-error slot by Catch, which copies the details into plain strings so that they can be
 * compared after the error is released. Two tests repeat an operation while host calls are made to
 * fail, and check what is left on disk or reported. Host-side helpers prepare and inspect the
 * files, so the layer is not checked only against itself.
 */
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/io/file.h"
#include "foundation/strings/string_internal.h"
#include "foundation/system/system.h"
#include "foundation/values/error_internal.h"
#include "foundation/values/name.h"
#include "foundation/values/number_internal.h"
#include "platform/host/tests/fault_sweep.h"
#include "test_support.h"
#include "testing/temporary_folder.h"

namespace
{

namespace fs = std::filesystem;

// The system layer started, and a fresh temporary folder that is removed afterwards.
class Files : public testing::Test
{
  protected:
    // The layer is started once for the whole suite, not for each test, so a test that shuts it
    // down must start it again before it ends.
    static void SetUpTestSuite() { ASSERT_TRUE(RySInitialize()); }
    static void TearDownTestSuite() { RySFinalize(); }
    // An error nobody caught fails the test that left it, and the reset keeps it from reaching the
    // next one. Every expected failure therefore has to be followed by a catch, unless it leaves
    // no error.
    void TearDown() override
    {
        EXPECT_FALSE(RyErrorIsPending());
        RyErrorReset();
    }
    // PathOf serves the host-side helpers and Path the functions under test; both name the same
    // file.
    std::string PathOf(const std::string &name) const { return m_temporary.PathOf(name); }
    RyOwned<RyString> Path(const std::string &name) const { return MakeNative(PathOf(name)); }
    // Names starting with a dot are listed too, so a leftover temporary such as ".notes.txt.…"
    // shows up. The set makes the order of the listing irrelevant.
    std::set<std::string> FolderContents() const
    {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_temporary.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Each test runs on its own fixture object and so gets its own folder, which lasts until after
    // TearDown.
    RyTemporaryFolder m_temporary{"ry_files"};
};

RyOwned<RyData> MakeData(const std::string &text)
{
    RyOwned<RyData> data;
    EXPECT_TRUE(RyDataCreateWithBytes(text.data(), uint32_t(text.size()), data.out()));
    return data;
}

// The length comes from the data and not from a terminator, so zero bytes would be kept.
std::string TextOfData(RyDataRef data)
{
    return std::string(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                       RyDataGetLength(data));
}

// The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
// closed before the caller goes on. Existing contents are replaced.
void WriteFile(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What the pending error says, which is then dropped.
struct CaughtError
{
    // These defaults are also what Catch returns when nothing is pending, so a missing error shows
    // as a failed comparison and not as a crash.
    RyTypeInfoRef type = nullptr;
    std::string message;
    std::string path;
    std::string description;
    int32_t error_code = -1;
};

std::string InfoText(RyArrayRef info, const char *key)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(key, uint32_t(std::strlen(key)), name.out()));
    RyValueRef value;
    if (info == nullptr || !RyArrayFetchValue(info, true, name, value)) return "<none>";
    return NativeTextOf(static_cast<RyStringRef>(value));
}

// Everything is read out before the release at the end, because the message and the info array are
// reached through the error. The code stays -1 if the info array has no such key.
CaughtError Catch(void)
{
    CaughtError caught;
    RyErrorRef error = nullptr;
    if (!RyErrorCatch(error)) return caught;
    caught.type = error->type;
    caught.message = NativeTextOf(RyErrorGetMessage(error));
    RyArrayRef info = RyErrorGetInfo(error);
    caught.path = InfoText(info, "path");
    caught.description = InfoText(info, "description");
    RyOwned<RyName> key;
    EXPECT_TRUE(RyNameCreateWithNativeChars("error_code", 10, key.out()));
    RyValueRef code;
    if (info != nullptr && RyArrayFetchValue(info, true, key, code))
        caught.error_code = RyNumberFetchAsInteger(static_cast<RyNumberRef>(code));
    RyValueRelease(error);
    return caught;
}

std::vector<std::string> EntriesOf(RyProperListRef list)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
        names.push_back(
            NativeTextOf(static_cast<RyStringRef>(RyProperListFetchElementAtIndex(list, i))));
    // The host promises no order for directory entries, so they are sorted before a comparison.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_F(Files, PathsBecomeNativeOnlyWhenValid)
{
    // Backslashes, control characters and the empty path are refused. So is a component whose part
    // before the dot is a device name such as con, com1 or lpt9, in whatever case. Near misses
    // pass: "console", "com10" with its second digit, and ".con", where nothing precedes the dot.
    // The path that starts with two slashes may end in con.
    const struct
    {
        std::u16string path;
        bool valid;
    } rows[] = {
        {u"C:/dir/file.txt", true},
        {u"/tmp/a b/c.txt", true},
        {u"relative/x", true},
        {u"dir\\file", false},
        {u"tab\there", false},
        {u"", false},
        {u"dir/con.txt", false},
        {u"Com1", false},
        {u"x/LPT9.log", false},
        {u"//server/share/con", true},
        {u"console.txt", true},
        {u"com10", true},
        {u".con", true},
        {u"a\nb", false},
        {u"caf\u00E9/\u4E16", true},
    };
    for (const auto &row : rows)
    {
        RyOwned<RyString> native;
        EXPECT_EQ(RySFilePathToNative(MakeString(row.path), native.out()), row.valid);
        if (row.valid)
        {
            // A valid path comes out unchanged, so the conversion is a check and not a rewrite
            // here.
            EXPECT_EQ(TextOf(native), row.path);
            continue;
        }
        CaughtError error = Catch();
        EXPECT_EQ(error.type, kRySFileInvalidPathErrorTypeInfo);
        EXPECT_EQ(error.message, "No valid native path representation for path '" +
                                     NativeTextOf(MakeString(row.path)) + "'");
    }
}

TEST_F(Files, NativePathsComeBackInEngineForm)
{
    // The explicit lengths keep the embedded zero in the string. Conversion stops at that zero:
    // the five units of "a/b\0c" give "a/b", while the ten units of the last row are cut to
    // "x\nul", which ends in a device name and is refused.
    const struct
    {
        std::u16string native;
        std::u16string path;
    } rows[] = {{u"C:\\dir\\file.txt", u"C:/dir/file.txt"},
                {u"", u""},
                {std::u16string(u"a/b\0c", 5), u"a/b"},
                {std::u16string(u"x\\nul\0.txt", 10), u""}};
    for (const auto &row : rows)
    {
        RyOwned<RyString> path;
        bool ok = RySFilePathFromNative(MakeString(row.native), path.out());
        // An empty expected path marks a refused row, except where the input is empty as well:
        // that converts successfully to an empty path.
        EXPECT_EQ(ok, !row.path.empty() || row.native.empty());
        if (ok)
            EXPECT_EQ(TextOf(path), row.path);
        else
            EXPECT_EQ(Catch().type, kRySFileInvalidPathErrorTypeInfo);
    }
    // A drive letter makes a path absolute only with a slash after the colon, so "C:x" counts as
    // relative.
    const struct
    {
        const char *path;
        bool absolute;
    } absolutes[] = {{"C:/x", true}, {"/x", true}, {"C:x", false}, {"x/y", false}, {"", false}};
    for (const auto &row : absolutes)
        EXPECT_EQ(RySFilePathIsAbsolute(MakeNative(row.path)), row.absolute) << row.path;
}

TEST_F(Files, ReadsAndReplacesWholeFiles)
{
    RyOwned<RyString> path = Path("notes.txt");
    // The order matters: the long text follows a short one, and the empty text follows the long
    // one, so a replace that left an old tail behind would be noticed. The first text also shows
    // that line endings are not translated.
    const std::string contents[] = {"first\r\nversion\n", std::string(200000, 'x'), ""};
    for (const std::string &text : contents)
    {
        ASSERT_TRUE(RySFileSetContents(path, MakeData(text)));
        EXPECT_EQ(ReadFile(PathOf("notes.txt")), text);
        RyOwned<RyData> data;
        ASSERT_TRUE(RySFileGetContents(path, data.out()));
        EXPECT_EQ(TextOfData(data), text);
    }
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(FolderContents(), std::set<std::string>{"notes.txt"});
    // The replaced file has the permissions any newly made file gets.
    WriteFile(PathOf("plain.txt"), "");
    // Comparing with a file made by the same process avoids fixing a mode that depends on its
    // umask.
    EXPECT_EQ(fs::status(PathOf("notes.txt")).permissions(),
              fs::status(PathOf("plain.txt")).permissions());
}

TEST_F(Files, FailuresCarryThePathTheDescriptionAndTheCode)
{
    RyOwned<RyData> data;
    EXPECT_FALSE(RySFileGetContents(Path("missing"), data.out()));
    CaughtError error = Catch();
    EXPECT_EQ(error.type, kRySFileIOErrorTypeInfo);
    EXPECT_EQ(error.message,
              "Failed to open file '" + PathOf("missing") + "': No such file or directory");
    EXPECT_EQ(error.path, PathOf("missing"));
    EXPECT_EQ(error.description, "No such file or directory");
    EXPECT_EQ(error.error_code, ENOENT);

    // The three operations share a signature, and each message takes the path at its %s.
    const struct
    {
        bool (*operation)(RyStringRef path);
        const char *message;
    } rows[] = {
        {RySFileDelete, "Failed to delete file %s: No such file or directory"},
        {RySFileDeleteDirectory, "Failed to delete directory %s: No such file or directory"},
        {RySFileCreateDirectory, "Failed to create directory %s: No such file or directory"},
    };
    for (const auto &row : rows)
    {
        // The parent folder is missing too, which is what makes creating a directory fail with
        // ENOENT like the two deletions.
        std::string target = PathOf("missing/deeper");
        EXPECT_FALSE(row.operation(MakeNative(target)));
        error = Catch();
        char expected[512];
        std::snprintf(expected, sizeof expected, row.message, target.c_str());
        EXPECT_EQ(error.message, expected);
        EXPECT_EQ(error.path, target);
        EXPECT_EQ(error.error_code, ENOENT);
    }
    RySFileType type;
    EXPECT_FALSE(RySFileGetType(Path("missing"), true, type));
    EXPECT_EQ(Catch().message, "Failed to get attributes from file '" + PathOf("missing") +
                                   "': No such file or directory");
}

TEST_F(Files, AFailedReplaceLeavesTheOldFileAndNoTemporary)
{
    // A folder in the target's place cannot be replaced by a file.
    fs::create_directory(PathOf("taken"));
    WriteFile(PathOf("taken/inside"), "kept");
    EXPECT_FALSE(RySFileSetContents(Path("taken"), MakeData("new")));
    CaughtError error = Catch();
    EXPECT_EQ(error.type, kRySFileIOErrorTypeInfo);
    // The temporary's name starts with a dot, the target's name and another dot, and the rest
    // can't be foreseen. Searching backwards from position 0 finds the text only at the very
    // start, so this is a prefix check.
    EXPECT_EQ(error.message.rfind(
                  "Failed to rename file '" + m_temporary.Path().string() + "/.taken.", 0),
              0u)
        << error.message;
    // The info names the target the caller asked for, although the message begins with the
    // temporary.
    EXPECT_EQ(error.path, PathOf("taken"));
    EXPECT_EQ(FolderContents(), std::set<std::string>{"taken"});
    EXPECT_EQ(ReadFile(PathOf("taken/inside")), "kept");

    // A write cut short by the file-size limit fails before the old file is touched.
    WriteFile(PathOf("old.txt"), "old contents");
    rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = 4096;
    // Going over the file-size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with "File too large" instead.
    auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked only after the limit and the handler are restored, so that
    // neither affects the checks or the later writes. The 100000 bytes are far above the limit of
    // 4096.
    bool replaced = RySFileSetContents(Path("old.txt"), MakeData(std::string(100000, 'n')));
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);
    EXPECT_FALSE(replaced);
    error = Catch();
    EXPECT_EQ(error.type, kRySStreamIOErrorTypeInfo);
    EXPECT_EQ(error.message, "Failed to write to stream: File too large");
    EXPECT_EQ(ReadFile(PathOf("old.txt")), "old contents");
    EXPECT_EQ(FolderContents(), (std::set<std::string>{"old.txt", "taken"}));

    // The missing parent folder stops the replace at its first step, the making of the temporary,
    // so the message speaks of that step.
    EXPECT_FALSE(RySFileSetContents(Path("no/such/folder.txt"), MakeData("x")));
    error = Catch();
    EXPECT_EQ(
        error.message,
        "Failed to create temporary file; GetTempFileNameW() failed: No such file or directory");
}

TEST_F(Files, AReplaceCutShortAtAnyHostCallLeavesThePreviousStateWhole)
{
    // Text larger than the host's buffer is written at once, smaller text when it is synced.
    const std::string large(100000, 'n');
    const struct
    {
        const char *name;
        bool existing;
        std::string text;
        HostErrorKind kind;
        const char *description;
        int code;
    } rows[] = {
        {"over a file, disk full", true, large, kHostErrorNoSpace, "No space left on device",
         ENOSPC},
        {"over a file, disk failing", true, "new", kHostErrorInputOutput, "Input/output error",
         EIO},
        {"where no file was, access denied", false, large, kHostErrorAccessDenied,
         "Permission denied", EACCES},
    };
    const std::string old_text = "old contents";
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string target = PathOf("notes.txt");
        // The listing a failed replace has to leave behind: the old file alone, or nothing where
        // there was none.
        std::set<std::string> before;
        if (row.existing) before.insert("notes.txt");
        // Puts the starting state back, since a replace that completed leaves the new text in
        // place. Removing a file that is not there is no error.
        auto prepare = [&]
        {
            fs::remove(target);
            if (row.existing) WriteFile(target, old_text);
        };
        // The text is made before the sweep, so that only the replace's own calls are cut.
        RyOwned<RyData> text = MakeData(row.text);
        auto replace = [&] { return RySFileSetContents(Path("notes.txt"), text); };
        auto check = [&](const HostFaultCase &fault, bool completed)
        {
            // A completed run must show the whole new text, and any other run the whole old state;
            // no mixture of the two is accepted.
            if (completed)
            {
                EXPECT_FALSE(RyErrorIsPending());
                EXPECT_EQ(ReadFile(target), row.text);
                EXPECT_EQ(FolderContents(), std::set<std::string>{"notes.txt"});
                return;
            }
            // A failed replace has to remove its own temporary, or the listing would hold one name
            // more.
            EXPECT_EQ(FolderContents(), before);
            if (row.existing)
            {
                EXPECT_EQ(ReadFile(target), old_text);
            }
            CaughtError error = Catch();
            EXPECT_EQ(error.description, row.description);
            EXPECT_EQ(error.error_code, row.code);
            std::string ending = ": " + std::string(row.description);
            // The wording tells which step was cut. Writing and syncing report alike, because both
            // appear as a failed write to the stream.
            switch (fault.family)
            {
            case kHostFaultOpen:
                EXPECT_EQ(error.message, "Failed to create temporary file; "
                                         "GetTempFileNameW() failed" +
                                             ending);
                break;
            case kHostFaultWrite:
            case kHostFaultSync:
                EXPECT_EQ(error.type, kRySStreamIOErrorTypeInfo);
                EXPECT_EQ(error.message, "Failed to write to stream" + ending);
                break;
            case kHostFaultRename:
                EXPECT_EQ(error.path, target);
                EXPECT_EQ(error.message.rfind("Failed to rename file '" +
                                                  m_temporary.Path().string() + "/.notes.txt.",
                                              0),
                          0u)
                    << error.message;
                // The unknown part of the temporary's name lies in the middle of the message, so
                // its start and its end are compared separately.
                EXPECT_TRUE(error.message.ends_with("' to '" + target + "'" + ending))
                    << error.message;
                break;
            default:
                // A failure in some other family of calls means the replace has gained a step that
                // this test does not know yet.
                ADD_FAILURE() << "an unexpected failure: " << error.message;
            }
        };
        HostFaultCalls calls = SweepHostFaults(row.kind, prepare, replace, check);
        // Every step of the replace was cut short once.
        for (HostFaultFamily family :
             {kHostFaultOpen, kHostFaultWrite, kHostFaultSync, kHostFaultRename})
            EXPECT_GE(calls.counts[family], 1u) << HostFaultFamilyName(family);
    }
}

TEST_F(Files, AReadCutShortAtAnyHostCallNamesTheFile)
{
    WriteFile(PathOf("notes.txt"), "contents");
    // True only if the bytes are right as well, so a short read reported as a success does not
    // count as one.
    auto read = [&]
    {
        RyOwned<RyData> data;
        return RySFileGetContents(Path("notes.txt"), data.out()) && TextOfData(data) == "contents";
    };
    auto check = [&](const HostFaultCase &fault, bool completed)
    {
        if (completed) return;
        CaughtError error = Catch();
        // Only a cut open says "open"; every other cut call is reported as a failed read. The
        // message names the file in both cases.
        const char *verb = fault.family == kHostFaultOpen ? "open" : "read from";
        EXPECT_EQ(error.message, "Failed to " + std::string(verb) + " file '" +
                                     PathOf("notes.txt") + "': Input/output error");
    };
    // Reading changes nothing on disk, so there is nothing to prepare between runs.
    HostFaultCalls calls = SweepHostFaults(
        kHostErrorInputOutput, [] {}, read, check);
    EXPECT_GE(calls.counts[kHostFaultRead], 1u);
}

TEST_F(Files, ListsFoldersAndTellsKinds)
{
    ASSERT_TRUE(RySFileCreateDirectory(Path("dir")));
    ASSERT_TRUE(RySFileCreateDirectory(Path("dir/sub")));
    WriteFile(PathOf("dir/a.txt"), "a");
    WriteFile(PathOf("dir/caf\xC3\xA9"), "b");
    // The link's target is resolved from the folder that holds the link, so "sub" means dir/sub.
    fs::create_symlink("sub", PathOf("dir/link"));

    RyOwned<RyProperList> entries;
    ASSERT_TRUE(RySFileGetDirectoryEntries(Path("dir"), entries.out()));
    // The name is two bytes of UTF-8 on disk, C3 A9, and becomes the single character E9 in the
    // list. The link is listed under its own name.
    EXPECT_EQ(EntriesOf(entries), (std::vector<std::string>{"a.txt", "caf\xE9", "link", "sub"}));
    ASSERT_TRUE(RySFileGetDirectoryEntries(Path("dir/sub"), entries.out()));
    // An empty folder gives the shared empty list itself, so comparing pointers is enough.
    EXPECT_EQ(entries.get(), kRyEmptyProperList);

    EXPECT_FALSE(RySFileGetDirectoryEntries(Path("dir/a.txt"), entries.out()));
    std::string file = PathOf("dir/a.txt");
    EXPECT_EQ(Catch().message,
              "Failed to get entries of directory " + file + ": " + file + " is not a directory");

    const struct
    {
        const char *name;
        bool follow;
        RySFileType type;
    } kinds[] = {{"dir", false, kRySFileTypeDirectory},
                 {"dir/a.txt", false, kRySFileTypeFile},
                 {"dir/link", false, kRySFileTypeLink},
                 {"dir/link", true, kRySFileTypeDirectory}};
    for (const auto &row : kinds)
    {
        RySFileType type;
        ASSERT_TRUE(RySFileGetType(Path(row.name), row.follow, type)) << row.name;
        EXPECT_EQ(type, row.type) << row.name;
    }

    // A folder that still has entries is refused and not emptied; dir/sub can go because nothing
    // was put in it.
    EXPECT_FALSE(RySFileDeleteDirectory(Path("dir")));
    EXPECT_EQ(Catch().error_code, ENOTEMPTY);
    ASSERT_TRUE(RySFileDelete(Path("dir/a.txt")));
    EXPECT_FALSE(fs::exists(PathOf("dir/a.txt")));
    ASSERT_TRUE(RySFileDeleteDirectory(Path("dir/sub")));
    EXPECT_FALSE(fs::exists(PathOf("dir/sub")));
}

TEST_F(Files, StreamsReadAndWriteAtTheirPosition)
{
    RyOwned<RyCustomValue> stream;
    ASSERT_TRUE(RySFileCreateStream(Path("data.bin"), kRySFileStreamModeWrite, stream.out()));
    ASSERT_TRUE(RyStreamWrite(stream, "0123456789", 10));
    uint64_t position = 0;
    ASSERT_TRUE(RyStreamTell(stream, position));
    EXPECT_EQ(position, 10u);
    // Calling out() and ignoring its result drops the held stream. Destroying the stream closes
    // the file, so the read that follows sees all ten bytes.
    stream.out();
    EXPECT_EQ(ReadFile(PathOf("data.bin")), "0123456789");

    // With reading added, the write mode keeps the existing contents, whereas write mode alone
    // empties the file, as the end of this test shows.
    ASSERT_TRUE(RySFileCreateStream(
        Path("data.bin"), kRySFileStreamModeRead | kRySFileStreamModeWrite, stream.out()));
    char buffer[8] = {};
    ASSERT_TRUE(RyStreamRead(stream, buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "012");
    ASSERT_TRUE(RyStreamSeek(stream, 6));
    ASSERT_TRUE(RyStreamRead(stream, buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), "67");
    // Writing right after reading goes where the reading stopped, and reading after writing
    // goes on from there.
    ASSERT_TRUE(RyStreamWrite(stream, "AB", 2));
    ASSERT_TRUE(RyStreamSeek(stream, 0));
    ASSERT_TRUE(RyStreamWrite(stream, "z", 1));
    // The "z" went to offset 0, so the reading continues at 1 and gives "12". That leaves the
    // position at 3, and skipping 5 brings it to 8.
    ASSERT_TRUE(RyStreamRead(stream, buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), "12");
    EXPECT_TRUE(RyStreamSkip(stream, 5));
    ASSERT_TRUE(RyStreamTell(stream, position));
    EXPECT_EQ(position, 8u);
    // Only "AB" is left after position 8, so asking for four bytes fails instead of giving a short
    // result. The stream then reports that it is finished.
    EXPECT_FALSE(RyStreamRead(stream, buffer, 4));
    CaughtError error = Catch();
    EXPECT_EQ(error.type, kRySStreamEndOfFileErrorTypeInfo);
    EXPECT_EQ(error.message, "Reached end of file while reading from stream");
    bool finished = false;
    ASSERT_TRUE(RyStreamGetCallbacks(stream)->is_finished(stream, finished));
    EXPECT_TRUE(finished);
    stream.out();
    EXPECT_EQ(ReadFile(PathOf("data.bin")), "z1234567AB");

    // Append mode keeps the ten bytes and writes after them, with no seek needed.
    ASSERT_TRUE(RySFileCreateStream(
        Path("data.bin"), kRySFileStreamModeWrite | kRySFileStreamModeAppend, stream.out()));
    ASSERT_TRUE(RyStreamWrite(stream, "++", 2));
    stream.out();
    EXPECT_EQ(ReadFile(PathOf("data.bin")), "z1234567AB++");

    EXPECT_FALSE(RySFileCreateStream(
        Path("data.bin"), kRySFileStreamModeWrite | kRySFileStreamModeCreateOnly, stream.out()));
    error = Catch();
    EXPECT_EQ(error.message, "Failed to open file '" + PathOf("data.bin") + "': File exists");
    EXPECT_EQ(error.error_code, EEXIST);
    // A mode with neither reading nor writing is refused without a pending error, unlike the
    // failures around it, so there is nothing to catch.
    EXPECT_FALSE(RySFileCreateStream(Path("data.bin"), 0, stream.out()));
    EXPECT_FALSE(RyErrorIsPending());
    EXPECT_FALSE(RySFileCreateStream(Path("absent"), kRySFileStreamModeRead, stream.out()));
    EXPECT_EQ(Catch().error_code, ENOENT);
    ASSERT_TRUE(RySFileCreateStream(Path("data.bin"), kRySFileStreamModeWrite, stream.out()));
    stream.out();
    EXPECT_EQ(ReadFile(PathOf("data.bin")), "");
}

TEST_F(Files, StandardStreamsStayOpenWhenTheirValuesGo)
{
    RyOwned<RyCustomValue> first;
    RyOwned<RyCustomValue> second;
    ASSERT_TRUE(RySStreamGetStandardOutput(first.out()));
    ASSERT_TRUE(RySStreamGetStandardOutput(second.out()));
    // Both requests give the same stream value, while standard error has one of its own.
    EXPECT_EQ(first.get(), second.get());
    RyOwned<RyCustomValue> error_stream;
    ASSERT_TRUE(RySStreamGetStandardError(error_stream.out()));
    EXPECT_NE(first.get(), error_stream.get());
    // An empty write tries the stream without adding anything to the test program's output.
    ASSERT_TRUE(RyStreamWrite(first, "", 0));
    first.out();
    second.out();
    error_stream.out();
    // Shutting the system layer down destroys the stream values, but not the process's streams.
    RySFinalize();
    // Asking for the descriptor's flags gives -1 if it has been closed, so this checks that it is
    // still open.
    EXPECT_NE(fcntl(STDOUT_FILENO, F_GETFD), -1);
    EXPECT_NE(fcntl(STDERR_FILENO, F_GETFD), -1);
    EXPECT_GE(std::fputs("", stdout), 0);
    EXPECT_EQ(std::fflush(stdout), 0);
    // The other tests and the end of the suite rely on a running layer, so it has to be started
    // again here. Getting standard input also shows that the streams are available after a
    // restart.
    ASSERT_TRUE(RySInitialize());
    ASSERT_TRUE(RySStreamGetStandardInput(first.out()));
    EXPECT_TRUE(RyStreamIsReadable(first));
}

TEST_F(Files, KnowsTheCurrentFolder)
{
    RyOwned<RyString> path;
    ASSERT_TRUE(RySFileGetCurrentDirectory(path.out()));
    EXPECT_EQ(NativeTextOf(path), fs::current_path().string());
}
