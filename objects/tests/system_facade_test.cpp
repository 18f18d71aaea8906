// The system-services facade over real files in a temporary folder: byte-order marks and line
// endings on reading and writing, the three file messages, path rules, the folder listing
// against stat, the shell, memory and custom handles, and the interfaces this platform lacks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "objects/system/facade.h"
#include "platform/linux/system_services_windows.h"
#include "script/exec_context.h"
#include "script/result_variable.h"
#include "script/secure_mode_mask.h"
#include "script/variable.h"
#include "testing/temporary_folder.h"
#include "testing/test_text.h"

namespace
{

// Calls the facade on real files, environment variables and shell commands, and compares what
// comes back as UTF-8. Str and Utf8Of convert between test text and engine strings, while
// WriteFile and ReadFile go round the facade, so that a mistake in its reading cannot hide one in
// its writing. The URL and shell calls take an execution context and leave their message in the
// result, which Result reads. The SystemFacade fixture starts the services and resets the
// process-wide flags around each test. The last tests need no fixture and work on memory and
// custom handles directly.
RyOwned<RyString> Str(const std::string &utf8)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithBytes(utf8.data(), uint32_t(utf8.size()), kRyStringEncodingUTF8,
                                        false, string.out()));
    return string;
}

std::string Utf8Of(RyStringRef string)
{
    return Utf8(TextOf(string));
}

void WriteFile(const std::string &path, const std::string &bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller goes on. Binary mode keeps line endings as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that can't be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// "the result" as text: a number in its shortest form, "<unset>" when cleared.
std::string Result()
{
    if (RyTheResult->IsUnset()) return "<unset>";
    RyValueRef value = RyTheResult->GetValueRef();
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeNumber)
        return std::to_string(RyNumberFetchAsInteger(RyValueAs<RyNumber>(value)));
    // A value that is not a number is taken to be a string, with no check of its type.
    return Utf8Of(RyValueAs<RyString>(value));
}

// The flags are reset on both sides of a test because TearDown runs even when an ASSERT leaves the
// body early, and so one test's secure mode or abort can't reach the next. Each test gets a
// fixture of its own, and with it a fresh folder and context.
class SystemFacade : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(RySystemServicesInitialize());
        RySecureModeMask = 0;
        RyIOAbortFlag = false;
    }
    void TearDown() override
    {
        RySecureModeMask = 0;
        RyIOAbortFlag = false;
        // A facade call that fails must report it by its answer or the result, not leave an error
        // pending.
        EXPECT_FALSE(RyErrorIsPending());
    }

    std::string GetText(const std::string &path)
    {
        RyOwned<RyString> text;
        // The marker text keeps a failed read apart from an empty file, which gives "".
        if (!RyUrlGetTextFile(m_context, Str(path), text.out())) return "<failed>";
        return Utf8Of(text);
    }

    RyTemporaryFolder m_folder{"ry_facade"};
    RyExecContext m_context;
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ReadRow
{
    const char *name;
    std::string bytes;
    std::string text;
};

class TextFileReading : public SystemFacade, public testing::WithParamInterface<ReadRow>
{
};

TEST_P(TextFileReading, DecodesByMarkAndFoldsLineEndings)
{
    std::string path = m_folder.PathOf("text");
    WriteFile(path, GetParam().bytes);
    // A good read must clear the message of an earlier command, not merely leave it alone.
    m_context.SetTheResultToStaticCString("stale");
    EXPECT_EQ(GetText(path), GetParam().text);
    EXPECT_EQ(Result(), "<unset>");
}

// Without a mark the bytes are native text, where 0x80 is the euro sign. CR LF and a lone CR each
// fold to one LF; in the marked UTF-8 row U+2029 becomes LF and U+2028 a vertical tab. Rows
// holding zero bytes give their length, since a plain literal would end at the first zero. The
// literals are split after the mark because an A straight after \xFE or \0 could be read as part
// of the escape or hide where the mark ends.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextFileReading,
    testing::Values(ReadRow{"Empty", "", ""},
                    ReadRow{"NativeCrLfAndCr", "a\r\nb\rc\n\x80", "a\nb\nc\n\xE2\x82\xAC"},
                    ReadRow{"Utf8Separators", "\xEF\xBB\xBFp\xE2\x80\xA9q\xE2\x80\xA8r", "p\nq\vr"},
                    ReadRow{"Utf16LE",
                            std::string("\xFF\xFE"
                                        "A\0\r\0\n\0B\0",
                                        10),
                            "A\nB"},
                    ReadRow{"Utf16BE", std::string("\xFE\xFF\0A\0\r", 6), "A\n"},
                    ReadRow{"Utf32LENotUtf16",
                            std::string("\xFF\xFE\0\0"
                                        "A\0\0\0",
                                        8),
                            "A"},
                    ReadRow{"Utf16MarkAlone", "\xFF\xFE", ""}),
    [](const testing::TestParamInfo<ReadRow> &info) { return info.param.name; });

// The UTF-32LE mark begins with the two bytes of the UTF-16LE mark, so the longer one has to be
// tried first. Two of the three UTF-8 mark bytes are no mark at all and count as native text.
TEST(TextEncodingMarks, DetectionOrderAndLengths)
{
    struct Row
    {
        std::string bytes;
        RyTextFileEncoding encoding;
        uint32_t length;
    } rows[] = {
        {std::string("\xFF\xFE\0\0", 4), kRyTextFileUTF32LE, 4},
        {std::string("\0\0\xFE\xFF", 4), kRyTextFileUTF32BE, 4},
        {"\xFF\xFE", kRyTextFileUTF16LE, 2},
        {"\xFE\xFFxy", kRyTextFileUTF16BE, 2},
        {"\xEF\xBB\xBF", kRyTextFileUTF8, 3},
        {"\xEF\xBB", kRyTextFileNative, 0},
        {"", kRyTextFileNative, 0},
    };
    for (const Row &row : rows)
    {
        // Starts at a value no row expects, which shows that the length is set to 0 when there is
        // no mark.
        uint32_t length = 99;
        EXPECT_EQ(RyDetectTextEncodingOfBytes(row.bytes.data(), row.bytes.size(), length),
                  row.encoding);
        EXPECT_EQ(length, row.length);
    }
    EXPECT_EQ(RyTextFileEncodingToStringEncoding(kRyTextFileUTF16),
              uint32_t(kRyStringEncodingUTF16));
    // A value outside the enumeration still gets a defined answer, 1.
    EXPECT_EQ(RyTextFileEncodingToStringEncoding(RyTextFileEncoding(42)), 1u);
}

TEST_F(SystemFacade, WritingTextGivesCrLfAndNativeBytes)
{
    std::string path = m_folder.PathOf("out.txt");
    // A result left by an earlier command must not make a good write look failed.
    m_context.SetTheResultToStaticCString("stale");
    EXPECT_TRUE(RyUrlPutTextFile(m_context, Str(path), Str("a\nb\xE2\x82\xAC\n")));
    // Each LF becomes CR LF, and the three UTF-8 bytes of the euro sign become the single native
    // byte 0x80.
    EXPECT_EQ(ReadFile(path), "a\r\nb\x80\r\n");
    RyOwned<RyData> data;
    ASSERT_TRUE(RyDataCreateWithBytes("\0\x01\r\n", 4, data.out()));
    // Binary data passes unchanged: the zero byte does not end it and its CR LF is not doubled.
    // The 4 bytes replace the 7 written before, so nothing of the longer text may remain.
    EXPECT_TRUE(RyUrlPutBinaryFile(m_context, Str(path), data));
    EXPECT_EQ(ReadFile(path), std::string("\0\x01\r\n", 4));
    RyOwned<RyData> back;
    ASSERT_TRUE(RyUrlGetBinaryFile(m_context, Str(path), back.out()));
    EXPECT_EQ(RyDataGetLength(back), 4u);
}

TEST_F(SystemFacade, TheThreeFileMessages)
{
    std::string missing = m_folder.PathOf("missing");
    EXPECT_EQ(GetText(missing), "<failed>");
    EXPECT_EQ(Result(), "can't open file");

    std::string path = m_folder.PathOf("present");
    WriteFile(path, "bytes");
    // The file exists and can be opened, so the abort shows up as a failure to read, with a
    // message different from that of a missing file.
    RyIOAbortFlag = true;
    EXPECT_EQ(GetText(path), "<failed>");
    EXPECT_EQ(Result(), "error reading file");
    RyIOAbortFlag = false;

    // On Linux /dev/full can be opened for writing but refuses the data with "no space left",
    // which separates a failed write from a failed open.
    EXPECT_FALSE(RyUrlPutTextFile(m_context, Str("/dev/full"), Str("x")));
    EXPECT_EQ(Result(), "error writing file");

    // The constant is a bit number, hence the shift. A read refused by secure mode gives the same
    // message as a file that can't be opened, and the refused write must leave the old bytes in
    // place.
    RySecureModeMask = 1u << kRySecureModeDisk;
    EXPECT_EQ(GetText(path), "<failed>");
    EXPECT_EQ(Result(), "can't open file");
    EXPECT_FALSE(RyUrlPutTextFile(m_context, Str(path), Str("x")));
    EXPECT_EQ(ReadFile(path), "bytes");
}

// The second argument picks the question: true asks for a file, false for a folder. An empty path
// is neither.
TEST_F(SystemFacade, FileExistsTellsFilesFromFolders)
{
    std::string file = m_folder.PathOf("f");
    WriteFile(file, "x");
    std::string folder = m_folder.Path().string();
    EXPECT_TRUE(RySystemFileExists(Str(file), true));
    EXPECT_FALSE(RySystemFileExists(Str(file), false));
    EXPECT_TRUE(RySystemFileExists(Str(folder), false));
    EXPECT_FALSE(RySystemFileExists(Str(folder), true));
    EXPECT_FALSE(RySystemFileExists(kRyEmptyString, true));
    EXPECT_FALSE(RySystemFileExists(kRyEmptyString, false));
    // A folder counts as read-only here even though the test has just written a file into it.
    EXPECT_TRUE(RySystemFileIsReadOnly(Str(folder)));
}

TEST(SystemPaths, AppendPutsExactlyOneSlash)
{
    // All leading slashes of the leaf are dropped and one is put in unless the folder already ends
    // in a separator: "a" and "///b" give "a/b". An empty folder leaves the leaf as it is, slashes
    // included, and an empty leaf adds no slash. "c:" counts as ended already, so "c:" and "x"
    // give "c:x".
    struct Row
    {
        const char *folder, *leaf, *path;
    } rows[] = {
        {"a", "b", "a/b"},  {"a/", "b", "a/b"}, {"a", "///b", "a/b"}, {"a/", "//b", "a/b"},
        {"", "//b", "//b"}, {"a", "", "a"},     {"c:", "x", "c:x"},   {"/", "/x", "/x"},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> path;
        ASSERT_TRUE(RySystemPathAppend(Str(row.folder), Str(row.leaf), path.out()));
        EXPECT_EQ(Utf8Of(path), row.path) << row.folder << " + " << row.leaf;
    }
    // The scheme is matched without regard to case, and "file:" is not taken as a URL.
    EXPECT_TRUE(RySystemPathIsUrl(Str("HTTPS://x")));
    EXPECT_FALSE(RySystemPathIsUrl(Str("file:x")));
    // Drive-letter paths keep their meaning on this platform too: "c:x" is absolute and "c:" ends
    // a folder.
    EXPECT_TRUE(RySystemPathIsAbsolute(Str("c:x")));
    EXPECT_TRUE(RySystemPathIsFolderTerminated(Str("c:")));
}

// Steps are folded in the text, and the folders named are not made first. In "a/./b/../c" the "."
// goes and ".." takes "b" with it, which leaves "a/c" after the current folder. An absolute path
// does not get the current folder, and its double slash becomes one.
TEST_F(SystemFacade, ResolvingFoldsStepsAfterTheCurrentFolder)
{
    RyOwned<RyString> current, resolved;
    ASSERT_TRUE(RySystemGetCurrentFolder(current.out()));
    ASSERT_TRUE(RySystemResolvePath(Str("a/./b/../c"), resolved.out()));
    EXPECT_EQ(Utf8Of(resolved), Utf8Of(current) + "/a/c");
    ASSERT_TRUE(RySystemResolvePath(Str("/x//y/../z"), resolved.out()));
    EXPECT_EQ(Utf8Of(resolved), "/x/z");
}

// A line end at the very end of the text adds no empty line, because getline stops there.
std::vector<std::string> Lines(RyStringRef text)
{
    std::vector<std::string> lines;
    std::stringstream stream(Utf8Of(text));
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(SystemFacade, ListingsOfFilesAndFolders)
{
    WriteFile(m_folder.PathOf("b"), "12345");
    WriteFile(m_folder.PathOf("a file,1"), "");
    mkdir(m_folder.PathOf("sub").c_str(), 0750);
    RyOwned<RyString> folder = Str(m_folder.Path().string()), text;

    ASSERT_TRUE(RySystemListFolder(folder, true, false, true, text.out()));
    std::vector<std::string> files = Lines(text);
    // Sorted because a folder gives its entries in no fixed order.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"a file,1", "b"}));

    ASSERT_TRUE(RySystemListFolder(folder, false, false, true, text.out()));
    // The folder listing includes the parent "..", which comes first; with a single subfolder no
    // sorting is needed.
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"..", "sub"}));

    ASSERT_TRUE(RySystemListFolder(folder, true, true, true, text.out()));
    std::vector<std::string> detailed = Lines(text);
    std::sort(detailed.begin(), detailed.end());
    struct stat status;
    ASSERT_EQ(stat(m_folder.PathOf("b").c_str(), &status), 0);
    char expected[200];
    // A detailed line holds the encoded name, the size, an empty field, the change, modification
    // and access times, three empty fields, the permissions in octal and a last empty field. The
    // expected values come from stat, so the test does not depend on the umask in force.
    snprintf(expected, sizeof expected, "b,5,,%ld,%ld,%ld,,,,%03o,", long(status.st_ctime),
             long(status.st_mtime), long(status.st_atime), unsigned(status.st_mode & 0777));
    ASSERT_EQ(detailed.size(), 2u);
    // Names are URL-encoded, a space as "+" and a comma as "%2C", so that a comma in a name can't
    // be taken for the end of a field.
    EXPECT_EQ(detailed[0].substr(0, 11), "a+file%2C1,");
    EXPECT_EQ(detailed[1], expected);

    EXPECT_FALSE(RySystemListFolder(Str(m_folder.PathOf("none")), true, false, true, text.out()));
}

TEST_F(SystemFacade, ShellGivesOutputAndExitStatus)
{
    RyOwned<RyString> text;
    // Put there to show that a command ending with status 0 clears the result.
    m_context.SetTheResultToStaticCString("stale");
    ASSERT_EQ(RySystemShell(m_context, Str("printf x"), text.out()), kRyIOStatusNormal);
    EXPECT_EQ(Utf8Of(text), "x");
    EXPECT_EQ(Result(), "<unset>");
    // The doubled backslashes leave \r\n for the shell's printf to expand. The CR LF it prints is
    // folded to LF, and the exit status 3 arrives in the result.
    ASSERT_EQ(RySystemShell(m_context, Str("printf 'a\\r\\nb'; exit 3"), text.out()),
              kRyIOStatusNormal);
    EXPECT_EQ(Utf8Of(text), "a\nb");
    EXPECT_EQ(Result(), "3");
}

TEST_F(SystemFacade, OpenModesAndWritingAtAnOffset)
{
    RyOwned<RyString> path = Str(m_folder.PathOf("modes"));
    // Opening to read does not create a missing file, while opening to write does.
    EXPECT_EQ(RySystemOpenFile(path, kRySystemOpenRead, false, false, 0), nullptr);
    RyIOHandle *handle = RySystemOpenFile(path, kRySystemOpenWrite, false, false, 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(RyIOHandleWrite("0000abcd", 1, 8, handle), kRyIOStatusNormal);
    // Writes two bytes at offset 1, so "0000abcd" becomes "0120abcd". The position must still be 8
    // afterwards, as a write at an offset does not move it.
    EXPECT_EQ(RyIOHandleWriteAt("12", 2, 1, handle), kRyIOStatusNormal);
    EXPECT_EQ(RyIOHandleTell(handle), 8);
    RyIOHandleClose(handle);
    EXPECT_EQ(ReadFile(m_folder.PathOf("modes")), "0120abcd");

    handle = RySystemOpenFile(path, kRySystemOpenAppend, false, false, 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(RyIOHandleWrite("!", 1, 1, handle), kRyIOStatusNormal);
    RyIOHandleClose(handle);
    // Opens the file without emptying it and starts at offset 4, past "0120", so the first read
    // gives "abcd".
    handle = RySystemOpenFile(path, kRySystemOpenUpdate, false, false, 4);
    ASSERT_NE(handle, nullptr);
    char bytes[4];
    EXPECT_EQ(RyIOHandleRead(bytes, 4, handle), kRyIOStatusNormal);
    EXPECT_EQ(std::string(bytes, 4), "abcd");
    EXPECT_EQ(RyIOHandleSeekSet(handle, 2), kRyIOStatusNormal);
    // Cuts the file at the current position, 2. That leaves "01" and nothing more to read, not
    // even the "!" appended earlier.
    EXPECT_EQ(RyIOHandleTruncate(handle), kRyIOStatusNormal);
    size_t count;
    EXPECT_EQ(RyIOHandleReadUpTo(bytes, 4, handle, count), kRyIOStatusEndOfData);
    RyIOHandleClose(handle);
    EXPECT_EQ(ReadFile(m_folder.PathOf("modes")), "01");

    // This mode empties a file that is already there.
    handle = RySystemOpenFile(path, kRySystemOpenReadWriteNew, false, false, 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(RyIOHandleGetFileSize(handle), 0);
    RyIOHandleClose(handle);
}

// A stack as far as the resources folder cares: an object with a file.
class FiledObject : public RyObject
{
  public:
    explicit FiledObject(const char *file) : m_file(Str(file)) {}
    // Lends the object's own string, which lives as long as the object does.
    RyStringRef GetFileName() const override { return m_file; }

  private:
    RyOwned<RyString> m_file;
};

// The substack has an empty file name, so its folder has to come from its owner, the main stack.
// With no default stack the call still succeeds and gives an empty path.
TEST_F(SystemFacade, ResourcesFolderOfTheDefaultStack)
{
    FiledObject main_stack("/apps/tool/main.rev"), substack("");
    substack.SetOwner(&main_stack);
    RyObjectHandle *saved = RyDefaultStack;
    RyDefaultStack = main_stack.GetHandle();
    RyOwned<RyString> folder;
    ASSERT_TRUE(RySystemGetResourcesFolder(false, folder.out()));
    EXPECT_EQ(Utf8Of(folder), "/apps/tool");
    RyDefaultStack = substack.GetHandle();
    ASSERT_TRUE(RySystemGetResourcesFolder(false, folder.out()));
    EXPECT_EQ(Utf8Of(folder), "/apps/tool");
    RyDefaultStack = nullptr;
    ASSERT_TRUE(RySystemGetResourcesFolder(false, folder.out()));
    EXPECT_EQ(Utf8Of(folder), "");
    // Put back before the two local stacks go, since the default stack is shared by the whole
    // process.
    RyDefaultStack = saved;
    ASSERT_TRUE(RySystemGetResourcesFolder(true, folder.out()));
    // The folder asked for with true depends on where the tests run, so only its not being empty
    // is checked.
    EXPECT_NE(Utf8Of(folder), "");
}

TEST_F(SystemFacade, WritesToStandardInputAreIgnored)
{
    ASSERT_NE(RyIOStandardInput, nullptr);
    EXPECT_EQ(RyIOHandleWrite("x", 1, 1, RyIOStandardInput), kRyIOStatusNormal);
    // Ignoring the write belongs to the standard input handle; a null handle is an error.
    EXPECT_EQ(RyIOHandleWrite("x", 1, 1, nullptr), kRyIOStatusError);
    EXPECT_FALSE(RySystemIsConsole(-1));
}

TEST_F(SystemFacade, RenameNeverReplacesAndTemporaryFilesExist)
{
    WriteFile(m_folder.PathOf("one"), "1");
    WriteFile(m_folder.PathOf("two"), "2");
    // "two" exists, so the rename is refused and both files stay as they were, which lets the next
    // rename still find "one".
    EXPECT_FALSE(RySystemRenameFile(Str(m_folder.PathOf("one")), Str(m_folder.PathOf("two"))));
    EXPECT_EQ(ReadFile(m_folder.PathOf("two")), "2");
    EXPECT_TRUE(RySystemRenameFile(Str(m_folder.PathOf("one")), Str(m_folder.PathOf("three"))));
    EXPECT_EQ(ReadFile(m_folder.PathOf("three")), "1");
    RyOwned<RyString> temporary;
    ASSERT_TRUE(RySystemGetTempFileName(temporary.out()));
    // The call creates the file as well as naming it, so the caller has to delete it.
    EXPECT_TRUE(RySystemFileExists(temporary, true));
    EXPECT_TRUE(RySystemDeleteFile(temporary));
    EXPECT_TRUE(RySystemCreateFolder(Str(m_folder.PathOf("new"))));
    EXPECT_TRUE(RySystemDeleteFolder(Str(m_folder.PathOf("new"))));
    uint16_t mask = RySystemGetUmask();
    // POSIX can read the umask only by setting it, so a second call giving the same value shows
    // that the first one put it back.
    EXPECT_EQ(RySystemGetUmask(), mask);
}

TEST_F(SystemFacade, EnvironmentGoesThroughTheServices)
{
    ASSERT_TRUE(RySystemSetEnv(Str("RY_FACADE_TEST"), Str("v\xC3\xA9")));
    RyOwned<RyString> value;
    ASSERT_TRUE(RySystemGetEnv(Str("RY_FACADE_TEST"), value.out()));
    EXPECT_EQ(Utf8Of(value), "v\xC3\xA9");
    // "=" separates name from value in the environment, so a name that contains it is refused.
    EXPECT_FALSE(RySystemSetEnv(Str("A=B"), Str("x")));
    EXPECT_TRUE(RySystemUnsetEnv(Str("RY_FACADE_TEST")));
    EXPECT_FALSE(RySystemGetEnv(Str("RY_FACADE_TEST"), value.out()));
    // Holds for a clock that counts seconds from the Unix epoch, not from the start of the
    // process.
    EXPECT_GT(RySystemGetCurrentTime(), 1.6e9);
    EXPECT_NE(RySystemGetProcessId(), 0u);
    RyOwned<RyString> address, version, machine;
    ASSERT_TRUE(RySystemGetAddress(address.out()));
    std::string text = Utf8Of(address);
    EXPECT_NE(text.find(":/"), std::string::npos) << text;
    // The address contains the name of the running program, so this check depends on the test
    // binary being called objects_tests.
    EXPECT_NE(text.find("objects_tests"), std::string::npos) << text;
    ASSERT_TRUE(RySystemGetVersion(version.out()));
    EXPECT_EQ(Utf8Of(version).rfind("Linux ", 0), 0u);
    ASSERT_TRUE(RySystemGetMachine(machine.out()));
    EXPECT_FALSE(Utf8Of(machine).empty());
}

TEST_F(SystemFacade, RegistryAnswersAndMediaControlIsNotSupported)
{
    RyTemporaryFolder folder("ry_facade_registry");
    // The registry is kept in a file here, pointed at a fresh temporary folder so that the key is
    // sure to be missing.
    RyWindowsSetRegistryPath(folder.PathOf("registry.db").c_str());
    RyValueRef value = nullptr;
    RyStringRef type = nullptr, error = nullptr;
    // A missing key is not a failed call: the answer is true and the error string says what went
    // wrong. The caller releases all three values.
    EXPECT_TRUE(RySystemQueryRegistry(Str("HKEY_CURRENT_USER\\x"), value, type, error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(Utf8Of(error), "can't find key");
    RyValueRelease(value);
    RyValueRelease(type);
    RyValueRelease(error);
    // Drops the path before the temporary folder goes, so later tests don't use it.
    RyWindowsSetRegistryPath(nullptr);
    RyStringRef result = nullptr;
    bool is_error = false;
    EXPECT_TRUE(RySystemMciSendString(Str("play"), result, is_error));
    EXPECT_EQ(Utf8Of(result), "not supported");
    RyValueRelease(result);
    RyOwned<RyData> data;
    RyUrlGetResourceFork(m_context, Str("x"), data.out());
    EXPECT_EQ(Result(), "not supported");
}

TEST(MemoryHandle, ViewsAndSeeks)
{
    RyIOHandle *view;
    ASSERT_TRUE(RyIOHandleCreateWithData("abc", 3, view));
    EXPECT_EQ(RyIOHandleWrite("x", 1, 1, view), kRyIOStatusError);
    // Positions 0 to 3 are valid in a view of three bytes: 3 is the end, 4 is refused, and so is 4
    // back from the end, which would be -1.
    EXPECT_EQ(RyIOHandleSeekSet(view, 4), kRyIOStatusError);
    EXPECT_EQ(RyIOHandleSeekSet(view, 3), kRyIOStatusNormal);
    EXPECT_TRUE(RyIOHandleIsAtEnd(view));
    EXPECT_EQ(RyIOHandleSeekEnd(view, -4), kRyIOStatusError);
    // Putting back the last byte moves the position from 3 to 2. Looking for a mark there finds
    // none and must leave the position at 2.
    EXPECT_EQ(RyIOHandlePutBack('c', view), kRyIOStatusNormal);
    uint32_t mark;
    EXPECT_EQ(RyIOHandleDetectTextEncoding(view, mark), kRyTextFileNative);
    EXPECT_EQ(RyIOHandleTell(view), 2);
    RyIOHandleClose(view);
}

// A handle that claims to hold 4 GiB.
class HugeHandle final : public RyIOHandle
{
  public:
    // The handle deletes itself, so it has to be made with new and not touched once closed.
    void Close() override { delete this; }
    bool IsExhausted() override { return false; }
    bool Read(void *, size_t, size_t &) override { return false; }
    bool Write(const void *, size_t) override { return false; }
    bool Seek(int64_t, int32_t) override { return false; }
    bool Truncate() override { return false; }
    bool Sync() override { return true; }
    bool Flush() override { return true; }
    bool PutBack(char) override { return false; }
    int64_t Tell() override { return 0; }
    void *GetNativeHandle() override { return nullptr; }
    // 4,294,967,296 is one more than a 32-bit size can hold, the smallest size that must be
    // refused.
    int64_t GetFileSize() override { return int64_t(1) << 32; }
    bool TakeBuffer(void *&r_bytes, size_t &r_size) override
    {
        // Sixteen real bytes stand behind the claimed 4 GiB, so there is a block to free without
        // allocating that much. Nothing may read up to the claimed size.
        r_bytes = std::malloc(16);
        r_size = size_t(1) << 32;
        return r_bytes != nullptr;
    }
};

TEST(MemoryHandle, TakingFourGiBInto32BitsFailsAndFrees)
{
    void *bytes = nullptr;
    uint32_t size = 0;
    // The buffer has been taken by the time its size proves too large, so the call must free it
    // itself; the caller gets null and has nothing to release.
    EXPECT_EQ(RyIOHandleCloseTakingBuffer32(new HugeHandle, bytes, size), kRyIOStatusError);
    EXPECT_EQ(bytes, nullptr);
    RyIOHandle *memory;
    ASSERT_TRUE(RyIOHandleCreateMemory(memory));
    EXPECT_EQ(RyIOHandleWrite("abc", 1, 3, memory), kRyIOStatusNormal);
    ASSERT_EQ(RyIOHandleCloseTakingBuffer32(memory, bytes, size), kRyIOStatusNormal);
    EXPECT_EQ(std::string(static_cast<char *>(bytes), size), "abc");
    // On success the buffer belongs to the caller and is released with free.
    std::free(bytes);
}

// Stands behind the custom handle as its context: answer is the status the read callback returns,
// and position is what the seeks change.
struct Source
{
    uint32_t answer;
    int64_t position;
};

TEST(CustomHandle, ReadStatusesAndSeeks)
{
    // In order: read, tell, seek to a position and seek by an offset, where 0 from a seek means
    // success. The read always claims the full count, so the statuses below can come only from its
    // answer.
    static const RyIOHandleCallbacks kCallbacks = {
        [](void *context, void *, size_t size, size_t &r_count) -> uint32_t
        {
            r_count = size;
            return static_cast<Source *>(context)->answer;
        },
        [](void *context) -> int64_t { return static_cast<Source *>(context)->position; },
        [](void *context, int64_t offset) -> uint32_t
        {
            static_cast<Source *>(context)->position = offset;
            return 0;
        },
        [](void *context, int64_t offset) -> uint32_t
        {
            static_cast<Source *>(context)->position += offset;
            return 0;
        },
    };
    Source source = {0, 0};
    RyIOHandle *handle;
    ASSERT_TRUE(RyIOHandleCreateCustom(&kCallbacks, &source, handle));
    char buffer[4];
    size_t count;
    EXPECT_EQ(RyIOHandleReadUpTo(buffer, 4, handle, count), kRyIOStatusNormal);
    // An answer of 0 is a normal read, 3 is the end of the data, and another value such as 7 is an
    // error.
    source.answer = 3;
    EXPECT_EQ(RyIOHandleReadUpTo(buffer, 4, handle, count), kRyIOStatusEndOfData);
    source.answer = 7;
    EXPECT_EQ(RyIOHandleReadUpTo(buffer, 4, handle, count), kRyIOStatusError);
    EXPECT_EQ(RyIOHandleSeekSet(handle, 10), kRyIOStatusNormal);
    EXPECT_EQ(RyIOHandleSeekCurrent(handle, 5), kRyIOStatusNormal);
    EXPECT_EQ(RyIOHandleTell(handle), 15);
    // The callbacks offer neither a seek from the end nor a write, so both are errors. The
    // position reached before, 10 + 5 = 15, came from the two seeks they do offer.
    EXPECT_EQ(RyIOHandleSeekEnd(handle, 0), kRyIOStatusError);
    EXPECT_EQ(RyIOHandleWrite("x", 1, 1, handle), kRyIOStatusError);
    RyIOHandleClose(handle);
}

} // namespace
