// The services object's simpler operations: environment, file tests, listings, folders,
// temporary names, aliases, launching through the desktop's opener, name servers, code pages,
// the time base and the alarm.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/io/handle.h"
#include "objects/system/facade.h"
#include "platform/linux/system_services_windows.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "testing/temporary_folder.h"

namespace
{

// Passes the byte count and the encoding, so names beyond ASCII are decoded as UTF-8.
RyOwned<RyString> Text(const std::string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithBytes(text.data(), uint32_t(text.size()), kRyStringEncodingUTF8,
                                        false, string.out()));
    return string;
}

// The conversion allocates the buffer and leaves it to the caller, so the bytes are copied out
// before it is freed.
std::string Utf8(RyStringRef string)
{
    char *bytes = nullptr;
    uint32_t count = 0;
    EXPECT_TRUE(RyStringConvertToUTF8(string, bytes, count));
    std::string text(bytes, count);
    RyMemoryDeallocate(bytes);
    return text;
}

// The operations that return nothing, such as the launches, report through the script's result
// variable. Text is read from it, and any other type counts as empty.
std::string ResultText()
{
    RyValueRef value = RyTheResult->GetValueRef();
    return RyValueGetTypeCode(value) == kRyValueTypeCodeString ? Utf8(RyValueAs<RyString>(value))
                                                               : "";
}

// Called anew in each test, so creating the services has to succeed when they already exist.
RySystemServices &Services()
{
    EXPECT_TRUE(RySystemServicesCreate());
    return *RySystemServicesGet();
}

// Sets an environment variable for one test.
class ScopedVariable
{
  public:
    ScopedVariable(const char *name, const std::string &value) : m_name(name)
    {
        const char *old = getenv(name);
        m_had = old != nullptr;
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        if (m_had) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    // Removes a variable that was unset before instead of leaving it empty, since programs may
    // treat the two differently.
    ~ScopedVariable()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

  private:
    // Only the pointer is kept, so the name has to outlive the object; the tests pass literals.
    const char *m_name;
    bool m_had;
    std::string m_old;
};

void WriteFile(const std::string &path, const std::string &text)
{
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the function returns.
    std::ofstream(path) << text;
}

TEST(SystemServices, EnvironmentEmptyIsNotUnset)
{
    RySystemServices &services = Services();
    ASSERT_TRUE(services.SetEnv(Text("RY_EMPTY_VARIABLE"), Text("")));
    RyOwned<RyString> value;
    ASSERT_TRUE(services.GetEnv(Text("RY_EMPTY_VARIABLE"), value.out()));
    EXPECT_EQ(Utf8(value), "");
    // A null value removes the variable, while the empty text above kept it set.
    ASSERT_TRUE(services.SetEnv(Text("RY_EMPTY_VARIABLE"), nullptr));
    EXPECT_FALSE(services.GetEnv(Text("RY_EMPTY_VARIABLE"), value.out()));
}

TEST(SystemServices, FileTestsDropOneTrailingSeparator)
{
    RyTemporaryFolder folder("ry_services");
    std::string file = folder.PathOf("file"), sub = folder.PathOf("sub");
    WriteFile(file, "x");
    std::filesystem::create_directory(sub);
    struct Row
    {
        std::string path;
        bool file;
        bool folder;
    };
    // One final separator is dropped before the test, so "file/" still counts as a file although
    // the system itself would reject that path. The root must not shrink to nothing, and "sub//"
    // becomes "sub/", which is still a folder.
    const Row rows[] = {
        {file, true, false},
        {file + "/", true, false},
        {sub, false, true},
        {sub + "/", false, true},
        {"/", false, true},
        {sub + "//", false, true},
        {folder.PathOf("missing"), false, false},
    };
    RySystemServices &services = Services();
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(services.FileExists(Text(row.path)), row.file);
        EXPECT_EQ(services.FolderExists(Text(row.path)), row.folder);
    }
}

// The context is the set to fill. Folders get a final "/", so one comparison checks both the names
// and their kinds.
bool Collect(void *context, const RySystemFolderEntry &entry)
{
    static_cast<std::set<std::string> *>(context)->insert(Utf8(entry.name) +
                                                          (entry.is_folder ? "/" : ""));
    return true;
}

TEST(SystemServices, ListingsHaveTheParentButNotThemselves)
{
    RyTemporaryFolder folder("ry_services");
    WriteFile(folder.PathOf("a file"), "x");
    std::filesystem::create_directory(folder.PathOf("sub"));
    // A set, because the order in which a folder lists its entries is not fixed.
    std::set<std::string> names;
    ASSERT_TRUE(Services().ListFolderEntries(Text(folder.Path().string()), Collect, &names));
    // The parent is expected as "..", but the folder's own "." must be left out.
    EXPECT_EQ(names, (std::set<std::string>{"../", "a file", "sub/"}));
    EXPECT_FALSE(Services().ListFolderEntries(Text(folder.PathOf("missing")), Collect, &names));
}

TEST(SystemServices, TemporaryNamesAreFreshAndInTheTemporaryFolder)
{
    RyTemporaryFolder folder("ry_services");
    // Declared after the folder, so TMPDIR is restored before the folder object is destroyed.
    ScopedVariable tmpdir("TMPDIR", folder.Path().string());
    std::set<std::string> seen;
    for (int i = 0; i < 20; i++)
    {
        RyOwned<RyString> path;
        ASSERT_TRUE(Services().GetTemporaryFileName(path.out()));
        std::string text = Utf8(path);
        // A search from the end that may only match at position 0 is a test for the prefix. The
        // added "/" rules out a sibling folder whose name merely starts the same.
        EXPECT_EQ(text.rfind(folder.Path().string() + "/", 0), 0u) << text;
        // The insert reports false for a name seen before, so a single repeat among the twenty
        // fails the test.
        EXPECT_TRUE(seen.insert(text).second);
    }
}

TEST(SystemServices, StandardFoldersFollowTheXdgVariables)
{
    RyTemporaryFolder folder("ry_services");
    ScopedVariable data("XDG_DATA_HOME", folder.PathOf("data"));
    ScopedVariable home("HOME", folder.PathOf("home"));
    struct Row
    {
        const char *name;
        std::string path;
    };
    // Two names may mean one folder, as "support" and "28" do. The data and home folders are not
    // created here, so the paths have to follow from the variables without a check that they
    // exist.
    const Row rows[] = {
        {"support", folder.PathOf("data")},
        {"28", folder.PathOf("data")},
        {"Fonts", folder.PathOf("data") + "/fonts"},
        {"start", folder.PathOf("data") + "/applications"},
        {"home", folder.PathOf("home")},
        {"system", "/usr"},
        {"no such folder", ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyString> path;
        // An unknown name is no failure: the call succeeds and gives an empty path.
        ASSERT_TRUE(Services().GetStandardFolder(Text(row.name), path.out()));
        EXPECT_EQ(Utf8(path), row.path);
    }
}

TEST(SystemServices, AliasesGiveTheirTargetsBack)
{
    RyTemporaryFolder folder("ry_services");
    // Spaces, percent signs, quotes and dollar signs have special meaning in desktop entries, so
    // they must be escaped on writing and restored on reading.
    const std::string targets[] = {folder.PathOf("a document 100%.txt"),
                                   folder.PathOf("a \"program\" $x")};
    WriteFile(targets[0], "text");
    WriteFile(targets[1], "#!/bin/sh\n");
    // Makes the second target an executable program, so that aliases to both a document and a
    // program are tried.
    std::filesystem::permissions(targets[1], std::filesystem::perms::owner_all);
    int index = 0;
    for (const std::string &target : targets)
    {
        SCOPED_TRACE(target);
        std::string alias = folder.PathOf("alias" + std::to_string(index++) + ".desktop");
        ASSERT_TRUE(Services().CreateAlias(Text(target), Text(alias)));
        RyOwned<RyString> back;
        ASSERT_TRUE(Services().ResolveAlias(Text(alias), back.out()));
        EXPECT_EQ(Utf8(back), target);
        // The validator is optional: without it on the machine this check is skipped and the round
        // trip alone counts.
        if (system("command -v desktop-file-validate >/dev/null 2>&1") == 0)
        {
            EXPECT_EQ(system(("desktop-file-validate '" + alias + "'").c_str()), 0);
        }
    }
    // An entry whose type is not a known one must be refused, with the reason left in the result
    // variable.
    WriteFile(folder.PathOf("broken.desktop"), "[Desktop Entry]\nType=Nonsense\n");
    RyOwned<RyString> back;
    EXPECT_FALSE(Services().ResolveAlias(Text(folder.PathOf("broken.desktop")), back.out()));
    EXPECT_EQ(ResultText(), "can't get");
}

TEST(SystemServices, LaunchingGoesThroughTheOpener)
{
    RyTemporaryFolder folder("ry_services");
    std::string opener = folder.PathOf("xdg-open"), record = folder.PathOf("record");
    WriteFile(opener, "#!/bin/sh\nprintf %s \"$1\" > '" + record +
                          "'\ncase \"$1\" in *missing*) exit 2;; *broken*) exit 4;; esac\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    {
        // The folder comes first in PATH, so the script above is found before any real xdg-open.
        ScopedVariable path("PATH", folder.Path().string() + ":/usr/bin:/bin");
        // Holds a space, a semicolon, a command substitution and quotes. It is recorded unchanged
        // only if it reaches the opener as one argument that no shell has read.
        const std::string document = "/tmp/a b; $(touch x) 'q'";
        Services().LaunchDocument(Text(document));
        EXPECT_EQ(ResultText(), "");
        // Read right after the launch, so the launch must not return before the opener has
        // finished.
        std::ifstream in(record);
        std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(written, document);
        Services().LaunchUrl(Text("https://example.org/missing"));
        // The opener's exit status 2 becomes this text, and 4 becomes the one below.
        EXPECT_EQ(ResultText(), "can't open file");
        Services().LaunchUrl(Text("https://example.org/broken"));
        EXPECT_EQ(ResultText(), "request failed");
    }
    std::filesystem::create_directory(folder.PathOf("empty"));
    // With nothing but an empty folder in PATH no opener can be found, which is reported
    // differently from an opener that fails.
    ScopedVariable path("PATH", folder.PathOf("empty"));
    Services().LaunchDocument(Text("/tmp"));
    EXPECT_EQ(ResultText(), "no association");
}

TEST(SystemServices, LaunchAnswersBecomeResultTexts)
{
    struct Row
    {
        uint32_t answer;
        const char *text;
    };
    // Null means that there is nothing to report. It is the answer for 32 and 42, but also for
    // small numbers without a text, such as 1 and 4.
    const Row rows[] = {
        {0, "no memory"},        {8, "no memory"},       {2, "can't open file"},
        {3, "can't open file"},  {5, "can't open file"}, {11, "can't open file"},
        {26, "can't open file"}, {27, "no association"}, {31, "no association"},
        {28, "request failed"},  {30, "request failed"}, {32, nullptr},
        {42, nullptr},           {1, nullptr},           {4, nullptr},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.answer);
        const char *text = RyWindowsLaunchResultText(row.answer);
        // Null is checked apart from the texts, so a row that expects a text stops at ASSERT_NE
        // when none comes back.
        if (row.text == nullptr)
        {
            EXPECT_EQ(text, nullptr);
        }
        else
        {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, row.text);
        }
    }
}

TEST(SystemServices, NameServersFromTheResolverFile)
{
    struct Row
    {
        const char *name;
        std::string text;
        std::string servers;
    };
    // Traps for the parser: a commented line, a tab as separator, a comment after the address, a
    // keyword with no address, and "nameservers", which must not match by its beginning. The last
    // line may lack a line feed, and a carriage return is not part of the address.
    const Row rows[] = {
        {"two servers", "nameserver 10.0.0.1\nnameserver ::1\n", "10.0.0.1\n::1"},
        {"comments and tabs", "# nameserver 1.1.1.1\nsearch x\nnameserver\t8.8.8.8 # main\n",
         "8.8.8.8"},
        {"no address", "nameserver\nnameserver   \nnameservers 1.2.3.4", ""},
        {"no final line feed", "nameserver 9.9.9.9", "9.9.9.9"},
        {"carriage returns", "nameserver 1.0.0.1\r\n", "1.0.0.1"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string list;
        ASSERT_TRUE(RyWindowsParseDnsServers(row.text.data(), row.text.size(), list));
        EXPECT_EQ(list, row.servers);
    }
    // Starts with text so that the clearing shows. A file that cannot be opened counts as success
    // with no servers.
    std::string list = "x";
    EXPECT_TRUE(RyWindowsReadDnsServers("/nonexistent/resolv.conf", list));
    EXPECT_EQ(list, "");
}

TEST(SystemServices, TextToUnicodeByCodePage)
{
    RySystemServices &services = Services();
    char16_t units[8] = {};
    // Starts at 99 so that the zero expected below must have been written by the call.
    uint32_t written = 99;
    // Below 1024 is no code page: nothing written, success.
    EXPECT_TRUE(services.TextToUnicode(10, "abc", 3, units, sizeof units, written));
    EXPECT_EQ(written, 0u);
    // UTF-8 as code page 65001, with too small a buffer first.
    const char *text = "h\xc3\xa9!";
    // The buffer size is in bytes. The four UTF-8 bytes make three units, thus six bytes, which do
    // not fit into four. The call fails but still reports the six it needs, so a caller can try
    // again with enough room.
    EXPECT_FALSE(services.TextToUnicode(65536 + 65001, text, 4, units, 4, written));
    EXPECT_EQ(written, 6u);
    ASSERT_TRUE(services.TextToUnicode(65536 + 65001, text, 4, units, sizeof units, written));
    EXPECT_EQ(written, 6u);
    EXPECT_EQ(std::u16string(units, 3), u"h\u00e9!");
    // In code page 1252 the byte 0x80 is the euro sign, so a plain widening to U+0080 would fail
    // here.
    ASSERT_TRUE(services.TextToUnicode(65536 + 1252, "\x80", 1, units, sizeof units, written));
    EXPECT_EQ(units[0], u'\u20ac');
    // A code page that is not supported fails, unlike the numbers below 1024, which succeed and
    // write nothing.
    EXPECT_FALSE(services.TextToUnicode(65536 + 932, "x", 1, units, sizeof units, written));
}

TEST(SystemServices, FileStreamsPutBackAByteAndEndShort)
{
    RyTemporaryFolder folder("ry_services");
    WriteFile(folder.PathOf("ten"), "0123456789");
    RyIOHandle *file =
        Services().OpenFileMapped(Text(folder.PathOf("ten")), kRySystemOpenRead, true);
    ASSERT_NE(file, nullptr);
    char bytes[20];
    size_t count = 0;
    ASSERT_TRUE(file->Read(bytes, 1, count));
    ASSERT_EQ(count, 1u);
    // The byte 0xFF is negative where char is signed, so it would show a mix-up with an end mark.
    // There is room for only one byte, and the second put-back is refused.
    ASSERT_TRUE(file->PutBack(char(0xFF)));
    EXPECT_FALSE(file->PutBack('x'));
    // One byte was read and one put back, so the position is 0 again.
    EXPECT_EQ(file->Tell(), 0);
    // Crosses from the byte put back into the file: the first byte is the 0xFF and the second is
    // the file's own '1'.
    ASSERT_TRUE(file->Read(bytes, 2, count));
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(uint8_t(bytes[0]), 0xFF);
    EXPECT_EQ(bytes[1], '1');
    EXPECT_FALSE(file->IsExhausted());
    // Two of the ten bytes are used up, so a request for twenty gets eight. The short read still
    // succeeds, and only now does the stream count as exhausted.
    ASSERT_TRUE(file->Read(bytes, 20, count));
    EXPECT_EQ(count, 8u);
    EXPECT_TRUE(file->IsExhausted());
    file->Close();
    EXPECT_EQ(Services().OpenFile(Text(folder.PathOf("missing")), kRySystemOpenRead), nullptr);
    // Opening for update creates a missing file, while opening for reading just above gives null.
    RyIOHandle *created = Services().OpenFile(Text(folder.PathOf("new")), kRySystemOpenUpdate);
    ASSERT_NE(created, nullptr);
    created->Close();
    EXPECT_TRUE(Services().FileExists(Text(folder.PathOf("new"))));
}

TEST(SystemServices, TimeFollowsTheWallClock)
{
    // The time base is static and shared by the process, so it is set afresh before the comparison
    // with the wall clock.
    RyWindowsSystemServices::ResetTime();
    double now = Services().GetCurrentTime();
    EXPECT_NEAR(now, double(time(nullptr)), 2.0);
    // A short pause, so that the later time can be required to be strictly greater.
    RySystemSleep(0.01);
    double later = Services().GetCurrentTime();
    EXPECT_GT(later, now);
    EXPECT_EQ(RyWindowsSystemServices::GetLastTime(), later);
}

TEST(SystemServices, TheFirstAlarmStays)
{
    RySystemServices &services = Services();
    services.Alarm(0.02);
    // Ignored, because an alarm is already pending. Had it replaced the first one, nothing would
    // be due after the short sleep below.
    services.Alarm(1000);
    EXPECT_FALSE(RyWindowsSystemServices::TakeAlarm());
    RySystemSleep(0.05);
    EXPECT_TRUE(RyWindowsSystemServices::TakeAlarm());
    // Taking the alarm clears it, so one alarm is reported once.
    EXPECT_FALSE(RyWindowsSystemServices::TakeAlarm());
    // Zero sets no alarm: even after the sleep there is nothing to take.
    services.Alarm(0);
    RySystemSleep(0.05);
    EXPECT_FALSE(RyWindowsSystemServices::TakeAlarm());
}

TEST(SystemServices, PollWaitsForItsDescriptor)
{
    RySystemServices &services = Services();
    // The poll watches the read end, ends[0], and the test makes it ready by writing to ends[1].
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Nothing to read: the poll sleeps its time and answers false.
    double before = services.GetCurrentTime();
    EXPECT_FALSE(services.Poll(0.05, ends[0]));
    // Slightly less than the 0.05 asked for, to leave room for the precision of the clock.
    EXPECT_GE(services.GetCurrentTime() - before, 0.04);
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    // The byte is already waiting, so the poll can answer true without using up its limit of 5.
    EXPECT_TRUE(services.Poll(5, ends[0]));
    close(ends[0]);
    close(ends[1]);
}

} // namespace
