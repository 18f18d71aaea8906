// Folders, paths and the registry: listings, existence tests, deleting and renaming, special
// folders, registry types and permissions, and the resource functions that are never there.
#include <sys/stat.h>

#include <fstream>

#include "exec/security/secure_mode.h"
#include "exec/tests/exec_files_support.h"
#include "platform/linux/system_services_windows.h"

namespace
{

using Files = RyExecFiles;

class Folders : public FilesTest
{
  protected:
    // The same path as m_folder.PathOf gives, but as the engine string that the folder calls take.
    RyOwned<RyString> Path(const std::string &leaf)
    {
        return TestString(m_folder.PathOf(leaf).c_str());
    }
    void Touch(const std::string &leaf, const char *bytes = "")
    {
        // The stream is a temporary that is closed at the end of the statement, so the bytes are
        // on disk before an engine call looks at them.
        std::ofstream(m_folder.PathOf(leaf), std::ios::binary) << bytes;
    }
    // `files` chooses between the files and the folders of the test's folder, and `detailed`
    // between bare names and one line of comma-separated fields for each entry.
    std::string Listing(bool files, bool detailed)
    {
        RyOwned<RyString> text;
        Run(
            [&](RyExecContext &c)
            {
                Files::EvalFolderListing(c, TestString(m_folder.Path().c_str()), files, detailed,
                                         false, text.out());
            });
        return Utf8(text);
    }
};

TEST_F(Folders, ListingsKeepFilesAndFoldersApart)
{
    Touch("file.txt", "0123456789");
    ASSERT_EQ(mkdir(m_folder.PathOf("sub").c_str(), 0755), 0);
    EXPECT_EQ(Listing(true, false), "file.txt");
    // The folder listing begins with the parent entry, which the file listing lacks.
    EXPECT_EQ(Listing(false, false), "..\nsub");
    chmod(m_folder.PathOf("file.txt").c_str(), 0444);
    std::string line = Listing(true, true);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix: the
    // name, then the size of the ten bytes written above.
    EXPECT_EQ(line.rfind("file.txt,10,,", 0), 0u) << line;
    // The permissions come as the system keeps them, in octal.
    EXPECT_EQ(line.substr(line.size() - 8), ",,,,444,") << line;
}

TEST_F(Folders, ExistenceTestsIgnoreATrailingSlash)
{
    Touch("there");
    struct
    {
        std::string path;
        bool file;
        bool folder;
    } rows[] = {{m_folder.PathOf("there"), true, false},
                {m_folder.Path().string() + "/", false, true},
                {m_folder.Path().string(), false, true},
                {m_folder.PathOf("missing"), false, false},
                {"", false, false}};
    for (const auto &row : rows)
    {
        // Each variable starts as the opposite of what is expected, so a function that fails to
        // set its answer is caught.
        bool file = !row.file, folder = !row.folder, no_file = row.file;
        Run(
            [&](RyExecContext &c)
            {
                Files::EvalThereIsAFile(c, TestString(row.path.c_str()), file);
                Files::EvalThereIsAFolder(c, TestString(row.path.c_str()), folder);
                Files::EvalThereIsNoFile(c, TestString(row.path.c_str()), no_file);
            });
        EXPECT_EQ(file, row.file) << row.path;
        EXPECT_EQ(folder, row.folder) << row.path;
        EXPECT_EQ(no_file, !row.file) << row.path;
    }
}

TEST_F(Folders, DeletingAnOpenFileClosesItFirst)
{
    std::string path = m_folder.PathOf("open.txt");
    Run([&](RyExecContext &c)
        { Files::ExecOpenFile(c, Name(path), Files::kOpenWrite, Files::kEncodingDetect); });
    // Stops the test here if the file isn't open, since the count of 0 below would otherwise prove
    // nothing.
    ASSERT_EQ(RyOpenFileCount, 1);
    EXPECT_EQ(Run([&](RyExecContext &c) { Files::ExecDeleteFile(c, Path("open.txt")); }).result,
              "");
    EXPECT_EQ(RyOpenFileCount, 0);
    // "<missing>" is what Contents gives for a file that isn't there, which sets it apart from an
    // empty one.
    EXPECT_EQ(Contents(path), "<missing>");
    EXPECT_EQ(Run([&](RyExecContext &c) { Files::ExecDeleteFile(c, Path("open.txt")); }).result,
              "can't delete that file");
}

TEST_F(Folders, RenameNeverReplacesAndFoldersAreMadeAndRemoved)
{
    Touch("a");
    Touch("b");
    EXPECT_EQ(Run([&](RyExecContext &c) { Files::ExecRename(c, Path("a"), Path("b")); }).result,
              "can't rename file");
    // This succeeds only because the refused rename left "a" where it was.
    EXPECT_EQ(Run([&](RyExecContext &c) { Files::ExecRename(c, Path("a"), Path("c")); }).result,
              "");
    EXPECT_EQ(Contents(m_folder.PathOf("c")), "");
    EXPECT_EQ(Run([&](RyExecContext &c) { Files::ExecCreateFolder(c, Path("made")); }).result, "");
    EXPECT_EQ(Run([&](RyExecContext &c) { Files::ExecCreateFolder(c, Path("made")); }).result,
              "can't create that directory");
    // The call that deletes files removes an empty folder as well.
    EXPECT_EQ(Run([&](RyExecContext &c) { Files::ExecDeleteFile(c, Path("made")); }).result, "");
}

TEST_F(Folders, UnknownSpecialFoldersAreNotFound)
{
    RyOwned<RyString> path;
    Run([&](RyExecContext &c)
        { Files::EvalSpecialFolderPath(c, TestString("no such folder"), path.out()); });
    EXPECT_EQ(Utf8(path), "");
    EXPECT_EQ(ResultText(), "folder not found");
    path.reset();
    Run([&](RyExecContext &c)
        { Files::EvalSpecialFolderPath(c, TestString("temporary"), path.out()); });
    EXPECT_NE(Utf8(path), "");
    // A successful call empties the result, so the earlier "folder not found" doesn't linger.
    EXPECT_EQ(ResultText(), "");
}

TEST_F(Folders, DiskPermissionGuardsTheListings)
{
    // A set bit takes the permission away, so this denies disk access while the other permissions
    // stay as they are.
    RySecureModeMask |= 1u << kRySecureModeDisk;
    RyOwned<RyString> text;
    Run([&](RyExecContext &c)
        { Files::EvalFolderListing(c, kRyEmptyString, true, false, false, text.out()); },
        true);
    // The mask is global, so it is put back before anything is checked and later code doesn't run
    // under the restriction.
    RySecureModeMask = 0;
    EXPECT_NE(ExecErrorText().find("679"), std::string::npos) << ExecErrorText();
    RyExecErrors->Clear();
}

// The loopback interface is on every machine the tests run on; its IPv6 address, where it has
// one, comes after every IPv4 address.
TEST_F(Folders, NetworkInterfacesListTheLoopbackAddresses)
{
    RyOwned<RyString> text;
    Run([&](RyExecContext &c) { RyNetworkListInterfaceAddresses(c, text.out()); });
    std::string lines = "\n" + Utf8(text) + "\n";
    EXPECT_NE(lines.find("\n127.0.0.1\n"), std::string::npos) << lines;
    // IPv6 addresses are told by their colons and IPv4 ones by their dots: after the first colon
    // no dot may follow.
    size_t first_ipv6 = lines.find(':');
    if (first_ipv6 != std::string::npos)
    {
        EXPECT_EQ(lines.find('.', first_ipv6), std::string::npos) << lines;
    }
    // The kernel writes these addresses as 32 hexadecimal digits without colons, so ::1 is 31
    // zeros and a one. If the file can't be opened, the loop ends at once and the IPv6 check is
    // left out.
    std::ifstream ipv6("/proc/net/if_inet6");
    std::string entry;
    bool loopback6 = false;
    while (std::getline(ipv6, entry))
        loopback6 = loopback6 || entry.rfind("00000000000000000000000000000001 ", 0) == 0;
    if (loopback6)
    {
        EXPECT_NE(lines.find("\n::1\n"), std::string::npos) << lines;
    }
}

TEST_F(Folders, RegistryTypeNames)
{
    // The codes are the numbers Windows gives its registry types. A name that isn't known, like
    // "mystery", falls back to 1, the plain string type, and so does the null name below.
    struct
    {
        const char *name;
        uint32_t code;
    } rows[] = {{"DWORD", 4},   {"dwordBigEndian", 5}, {"sz", 1},     {"none", 0},
                {"multisz", 7}, {"QWORD", 11},         {"mystery", 1}};
    for (const auto &row : rows)
        EXPECT_EQ(RyRegistryTypeFromName(TestString(row.name)), row.code);
    EXPECT_EQ(RyRegistryTypeFromName(nullptr), 1u);
}

TEST_F(Folders, RegistryRoundTripAndBadKeys)
{
    // The store lives in the test's folder, never in the user's configuration.
    RyWindowsSetRegistryPath(m_folder.PathOf("registry.db").c_str());
    // The part after the last backslash names the value; what comes before it is the key that is
    // deleted further down.
    const char *key = "HKEY_CURRENT_USER\\Software\\Vantrel Test\\greeting";
    bool done = false;
    Run(
        [&](RyExecContext &c) {
            Files::EvalSetRegistry(c, TestString(key), RyValueOf(TestString("hello").get()), done);
        });
    EXPECT_TRUE(done);
    EXPECT_EQ(ResultText(), "");
    RyOwned<RyValue> value;
    Run([&](RyExecContext &c) { Files::EvalQueryRegistry(c, TestString(key), value.out()); });
    RyExecContext context;
    EXPECT_EQ(ElementTextOf(context, value), "hello");
    // Deleting takes the whole key, and its values with it.
    Run(
        [&](RyExecContext &c) {
            Files::EvalDeleteRegistry(c, TestString("HKEY_CURRENT_USER\\Software\\Vantrel Test"),
                                      done);
        });
    EXPECT_TRUE(done) << ResultText();
    // Asking for a value that is gone gives an empty value, which replaces the "hello" from the
    // earlier query.
    Run([&](RyExecContext &c) { Files::EvalQueryRegistry(c, TestString(key), value.out()); });
    EXPECT_EQ(ElementTextOf(context, value), "");
    // False exactly when an error text comes back.
    done = true;
    // The name "k" has no root such as HKEY_CURRENT_USER. `done` was set to true just before, so
    // the false must come from the call.
    Run([&](RyExecContext &c)
        { Files::EvalSetRegistry(c, TestString("k"), RyValueOf(TestString("v").get()), done); });
    EXPECT_FALSE(done);
    EXPECT_NE(ResultText(), "");
    // The path outlives the test, so it is withdrawn here and later code doesn't go on using a
    // store in this test's folder.
    RyWindowsSetRegistryPath(nullptr);
}

TEST_F(Folders, RegistryReadPermissionIsCheckedApartFromWrite)
{
    RyWindowsSetRegistryPath(m_folder.PathOf("registry.db").c_str());
    RySecureModeMask |= 1u << kRySecureModeRegistryRead;
    RyOwned<RyValue> value;
    // The permission is checked before the key is looked at: "k" is no usable key, yet the answer
    // is the script error 682 and not a soft text.
    Run([&](RyExecContext &c) { Files::EvalQueryRegistry(c, TestString("k"), value.out()); }, true);
    EXPECT_NE(ExecErrorText().find("682"), std::string::npos) << ExecErrorText();
    // Cleared so that the write below starts without the read's error.
    RyExecErrors->Clear();
    bool done = false;
    // Writing is still allowed and reaches the services.
    Run(
        [&](RyExecContext &c)
        {
            Files::EvalSetRegistry(c, TestString("HKEY_CURRENT_USER\\Software\\Vantrel Test\\v"),
                                   RyValueOf(TestString("v").get()), done);
        });
    RySecureModeMask = 0;
    EXPECT_TRUE(done);
    EXPECT_EQ(ResultText(), "");
    RyWindowsSetRegistryPath(nullptr);
}

TEST_F(Folders, EveryResourceFunctionIsNotSupported)
{
    using Call = std::function<void(RyExecContext &, RyStringRef &)>;
    RyOwned<RyString> f = TestString("f"), t = TestString("ICON"), i = TestString("1");
    // The lambdas capture f, t and i by reference, so these strings must live until the loop below
    // has made its calls. The wrappers give functions with different parameters one common shape.
    Call calls[] = {
        [&](RyExecContext &c, RyStringRef &r) { Files::EvalGetResource(c, f, t, i, r); },
        [&](RyExecContext &c, RyStringRef &r) { Files::EvalGetResources(c, f, t, r); },
        [&](RyExecContext &c, RyStringRef &r) { Files::EvalGetAllResources(c, f, r); },
        [&](RyExecContext &c, RyStringRef &r) { Files::EvalDeleteResource(c, f, t, i, r); },
        [&](RyExecContext &c, RyStringRef &r)
        { Files::EvalCopyResource(c, f, f, t, i, nullptr, r); },
        [&](RyExecContext &c, RyStringRef &r)
        { Files::EvalCopyResourceKeepingName(c, f, f, t, i, r); },
        [&](RyExecContext &c, RyStringRef &r)
        { Files::EvalSetResource(c, f, t, i, kRyEmptyString, kRyEmptyString, kRyEmptyString, r); },
    };
    for (const Call &call : calls)
    {
        // A new holder for each call, so that no text from an earlier function can pass as this
        // one's answer.
        RyOwned<RyString> value;
        Run([&](RyExecContext &c) { call(c, value.out()); });
        EXPECT_EQ(Utf8(value), "");
        // The refusal is a soft one: an empty answer and a result text, with no script error
        // raised.
        EXPECT_EQ(ResultText(), "not supported");
    }
}

} // namespace
