/*
 * Exercises the system layer against a real Linux process: its type registration, integer text
 * conversion, random data, command line, last error and dynamic libraries. One fixture starts the
 * layer for the whole suite and checks after each test that no error is left pending, so a test
 * that provokes an error has to take it with CatchType. Because the layer stays up between tests,
 * its globals are shared state, and a test that shuts it down must start it again. Tables of rows
 * drive the type and integer checks, while the other tests run as short sequences whose steps
 * depend on one another.
 */
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <zlib.h>

#include "foundation/collections/data_internal.h"
#include "foundation/collections/proper_list.h"
#include "foundation/io/file.h"
#include "foundation/io/stream.h"
#include "foundation/strings/string_internal.h"
#include "foundation/system/system.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/custom_internal.h"
#include "foundation/values/error_internal.h"
#include "foundation/values/name.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_process.h"
#include "test_support.h"
#include "testing/temporary_folder.h"

namespace
{

// Start-up and shutdown run once per suite, not per test. The check in TearDown also gives meaning
// to bare failure checks: where a test expects false and catches nothing, the call must have
// failed without raising an error.
class SystemLayer : public testing::Test
{
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RySInitialize()); }
    static void TearDownTestSuite() { RySFinalize(); }
    void TearDown() override { EXPECT_FALSE(RyErrorIsPending()); }
};

std::u16string NameOf(RyTypeInfoRef type)
{
    return TextOf(RyNameGetString(RyNamedTypeInfoGetName(type)));
}

// The type of the pending error, which is dropped.
RyTypeInfoRef CatchType(void)
{
    RyErrorRef error = nullptr;
    // With nothing pending the result is null, so a comparison with an expected type fails instead
    // of reading through a null error.
    if (!RyErrorCatch(error)) return nullptr;
    // The type is read before the release, since the error may not outlive it. No reference is
    // taken for the caller, who should only compare the pointer.
    RyTypeInfoRef type = error->type;
    RyValueRelease(error);
    return type;
}

} // namespace

// Uses no fixture, so this test does not call RySInitialize itself; the stream type has to exist
// already.
TEST(SystemStartup, TheFoundationMadeTheStreamType)
{
    ASSERT_NE(RyStreamTypeInfo(), nullptr);
    EXPECT_EQ(NameOf(RyStreamTypeInfo()), u"vantrel.lang.Stream");
}

TEST_F(SystemLayer, StartUpMakesItsTypesAndShutDownReleasesThem)
{
    // Rows hold the addresses of the globals, not their values, so the same table can show them
    // set now and null after RySFinalize.
    const struct
    {
        RyTypeInfoRef *type;
        std::u16string name;
    } rows[] = {
        {&kRySLibraryTypeInfo, u"vantrel.system.Library"},
        {&kRySFileIOErrorTypeInfo, u"vantrel.lang.FileIOError"},
        {&kRySFileEndOfFileErrorTypeInfo, u"vantrel.lang.EndOfFileError"},
        {&kRySFileInvalidPathErrorTypeInfo, u"vantrel.lang.InvalidFilenameError"},
        {&kRySStreamIOErrorTypeInfo, u"com.vantrel.stream.IOError"},
        {&kRySStreamEndOfFileErrorTypeInfo, u"com.vantrel.stream.EndOfFileError"},
    };
    for (const auto &row : rows)
    {
        ASSERT_NE(*row.type, nullptr);
        EXPECT_EQ(NameOf(*row.type), row.name);
    }
    RySFinalize();
    for (const auto &row : rows)
        EXPECT_EQ(*row.type, nullptr);
    // Later tests compare against these types, and the suite's teardown finalizes once more, so
    // the layer must be running again here.
    ASSERT_TRUE(RySInitialize());
}

TEST_F(SystemLayer, ReportsTheArchitecture)
{
    RyOwned<RyString> architecture;
    ASSERT_TRUE(RySInfoGetArchitecture(architecture.out()));
    EXPECT_EQ(NativeTextOf(architecture), "x86_64");
}

TEST_F(SystemLayer, FormatsIntegersInAnyBase)
{
    // Sign and magnitude are passed separately, which is why zero can come out as "-0" and why
    // UINT32_MAX can be negated. In base 36, 1Z141Z3 is 4294967295, the largest magnitude.
    const struct
    {
        uint32_t magnitude;
        bool negative;
        uint32_t base;
        std::string text;
    } rows[] = {
        {255, false, 16, "FF"},
        {0, true, 2, "-0"},
        {0, false, 10, "0"},
        {UINT32_MAX, false, 36, "1Z141Z3"},
        {UINT32_MAX, true, 2, "-" + std::string(32, '1')},
        {35, false, 36, "Z"},
        {8, false, 8, "10"},
    };
    for (const auto &row : rows)
    {
        RyOwned<RyString> text;
        ASSERT_TRUE(RyIntegerFormatInBase(row.magnitude, row.negative, row.base, text.out()));
        EXPECT_EQ(NativeTextOf(text), row.text);
    }
    RyOwned<RyString> text;
    // These bases lie just outside the accepted range of 2 to 36. Each must raise the generic
    // error, and catching it inside the loop keeps one round from hiding the next.
    for (uint32_t base : {0u, 1u, 37u})
    {
        EXPECT_FALSE(RyIntegerFormatInBase(7, false, base, text.out()));
        EXPECT_EQ(CatchType(), kRyGenericErrorTypeInfo);
    }
}

TEST_F(SystemLayer, ParsesIntegersInAnyBase)
{
    // A lone sign parses as zero, but empty text fails. Digits may be in either case, and one that
    // is too large for the base, such as 2 in base 2, rejects the whole text. Overflow is not a
    // failure: 4294967296 is 2^32 and wraps to 0.
    const struct
    {
        std::string text;
        uint32_t base;
        bool ok;
        bool negative;
        uint32_t magnitude;
    } rows[] = {
        {"-ff", 16, true, true, 255},
        {"12", 2, false, false, 0},
        {"+", 10, true, false, 0},
        {"", 10, false, false, 0},
        {"1Z141Z3", 36, true, false, UINT32_MAX},
        {"4294967296", 10, true, false, 0},
        {"+z", 36, true, false, 35},
        {"1 ", 10, false, false, 0},
        {"--1", 10, false, false, 0},
        {"\xE9", 36, false, false, 0},
    };
    for (const auto &row : rows)
    {
        bool negative = false;
        uint32_t magnitude = 0;
        bool failed = false;
        EXPECT_EQ(RyIntegerParseInBase(MakeNative(row.text), row.base, negative, magnitude, failed),
                  row.ok)
            << row.text;
        // The out flag must mirror the return value. Rejected text raises no pending error, and
        // the sign and magnitude of failing rows are not compared.
        EXPECT_EQ(failed, !row.ok) << row.text;
        if (!row.ok) continue;
        EXPECT_EQ(negative, row.negative) << row.text;
        EXPECT_EQ(magnitude, row.magnitude) << row.text;
    }
}

TEST_F(SystemLayer, RandomDataFillsAndRealsStayInRange)
{
    RyOwned<RyData> first;
    RyOwned<RyData> second;
    ASSERT_TRUE(RySRandomData(64, first.out()));
    ASSERT_TRUE(RySRandomData(64, second.out()));
    EXPECT_EQ(RyDataGetLength(first), 64u);
    EXPECT_FALSE(RyValueIsEqualTo(first, second));
    // Starting at the opposite ends lets the first draws replace both values. For uniform draws,
    // the chance that 10000 of them all miss the lowest hundredth is 0.99^10000, about 10^-44, so
    // a failure below points to the generator and not to bad luck.
    double smallest = 1;
    double largest = 0;
    for (int i = 0; i < 10000; i++)
    {
        double real = RySRandomReal();
        ASSERT_GE(real, 0.0);
        ASSERT_LT(real, 1.0);
        smallest = std::min(smallest, real);
        largest = std::max(largest, real);
    }
    EXPECT_LT(smallest, 0.01);
    EXPECT_GT(largest, 0.99);
}

TEST_F(SystemLayer, CapturesTheCommandLine)
{
    RyOwned<RyProperList> arguments;
    RyOwned<RyString> name;
    ASSERT_TRUE(RySCommandLineGetArguments(arguments.out()));
    // Compares identity, not just length: before any capture the list is the shared empty one.
    EXPECT_EQ(arguments.get(), kRyEmptyProperList);
    ASSERT_TRUE(RySCommandLineGetName(name.out()));
    EXPECT_EQ(RyStringGetLength(name), 0u);

    const char *const argv[] = {"/usr/bin/vantrel", "-ui", "caf\xC3\xA9.txt"};
    // RySCommandLineCaptureWindows takes no arguments and reads what is set here. Three entries
    // become a name and two arguments, and the UTF-8 bytes C3 A9 become the single character
    // U+00E9.
    HostSetCommandLine(3, argv);
    ASSERT_TRUE(RySCommandLineCaptureWindows());
    ASSERT_TRUE(RySCommandLineGetName(name.out()));
    EXPECT_EQ(TextOf(name), u"/usr/bin/vantrel");
    ASSERT_TRUE(RySCommandLineGetArguments(arguments.out()));
    ASSERT_EQ(RyProperListGetLength(arguments), 2u);
    EXPECT_EQ(TextOf(static_cast<RyStringRef>(RyProperListFetchElementAtIndex(arguments, 1))),
              u"caf\u00E9.txt");

    ASSERT_TRUE(RySCommandLineCapture(1, argv));
    ASSERT_TRUE(RySCommandLineGetArguments(arguments.out()));
    EXPECT_EQ(RyProperListGetLength(arguments), 0u);
    // A count of zero with a null array is valid and clears the name captured before.
    ASSERT_TRUE(RySCommandLineCapture(0, nullptr));
    ASSERT_TRUE(RySCommandLineGetName(name.out()));
    EXPECT_EQ(RyStringGetLength(name), 0u);

    RyOwned<RyString> filename = MakeNative("stack.rev");
    RySCommandLineSetFilename(filename);
    RyOwned<RyString> stored;
    ASSERT_TRUE(RySCommandLineGetFilename(stored.out()));
    EXPECT_EQ(TextOf(stored), u"stack.rev");
    // The name is set from a mutable string, yet must come back immutable.
    RyOwned<RyString> renamed = MakeMutable(u"engine");
    RySCommandLineSetName(renamed);
    ASSERT_TRUE(RySCommandLineGetName(name.out()));
    EXPECT_FALSE(RyStringIsMutable(name));
    EXPECT_EQ(TextOf(name), u"engine");
}

TEST_F(SystemLayer, DescribesTheLastError)
{
    RySErrorReset();
    EXPECT_EQ(RySErrorGetCode(), 0u);
    RyOwned<RyString> description;
    ASSERT_TRUE(RySErrorGetDescription(description.out()));
    EXPECT_EQ(RyStringGetLength(description), 0u);
    // A failing system call leaves its code.
    EXPECT_NE(access("/nonexistent/ry", F_OK), 0);
    // Read straight after the failing call, because another system call in between could replace
    // the code.
    EXPECT_EQ(RySErrorGetCode(), uint32_t(ENOENT));
    ASSERT_TRUE(RySErrorGetDescription(description.out()));
    EXPECT_EQ(NativeTextOf(description), "No such file or directory");
    // A code with no system message still succeeds, giving an empty description.
    HostErrorSetLast(100000);
    ASSERT_TRUE(RySErrorGetDescription(description.out()));
    EXPECT_EQ(RyStringGetLength(description), 0u);
}

TEST_F(SystemLayer, LibrariesFindTheirSymbols)
{
    RyOwned<RyCustomValue> zlib;
    ASSERT_TRUE(RySLibraryCreateWithPath(MakeNative("libz.so.1"), zlib.out()));
    EXPECT_EQ(RyValueGetTypeInfo(zlib), kRySLibraryTypeInfo);
    void *version = RySLibraryLookupSymbol(zlib, MakeNative("zlibVersion"));
    ASSERT_NE(version, nullptr);
    // The test binary links zlib itself, so loading it by name must yield the copy already in the
    // process, with the same function address.
    EXPECT_EQ(version, reinterpret_cast<void *>(&zlibVersion));
    EXPECT_EQ(RySLibraryLookupSymbol(zlib, MakeNative("ryNoSuchSymbol")), nullptr);

    // The library that holds an address is the same library.
    RyOwned<RyCustomValue> holder;
    ASSERT_TRUE(
        RySLibraryCreateWithAddress(reinterpret_cast<const void *>(&zlibVersion), holder.out()));
    EXPECT_TRUE(RyValueIsEqualTo(zlib, holder));
    EXPECT_EQ(RyValueHash(zlib), RyValueHash(holder));
    RyOwned<RyString> path;
    ASSERT_TRUE(RySLibraryCopyPath(zlib, path.out()));
    std::string text = NativeTextOf(path);
    // Both sides are resolved through symbolic links, so a versioned file name and the libz.so.1
    // link compare equal.
    EXPECT_EQ(std::filesystem::canonical(text),
              std::filesystem::canonical("/usr/lib/x86_64-linux-gnu/libz.so.1"));
    RyOwned<RyString> description;
    EXPECT_FALSE(RyValueCopyDescription(zlib, description.out()));
}

TEST_F(SystemLayer, TheExecutableIsALibraryOfItsOwnExports)
{
    RyOwned<RyCustomValue> executable;
    ASSERT_TRUE(RySLibraryCreateWithAddress(reinterpret_cast<const void *>(&RySInfoGetArchitecture),
                                            executable.out()));
    // Succeeds only while the executable exports this function in its dynamic symbol table; a
    // change to the link options can break it.
    EXPECT_EQ(RySLibraryLookupSymbol(executable, MakeNative("RySInfoGetArchitecture")),
              reinterpret_cast<void *>(&RySInfoGetArchitecture));
    RyOwned<RyString> path;
    ASSERT_TRUE(RySLibraryCopyNativePath(executable, path.out()));
    EXPECT_EQ(std::filesystem::path(NativeTextOf(path)),
              std::filesystem::canonical("/proc/self/exe"));

    // A stack address belongs to no loaded library, so the lookup fails, without a pending error.
    int local = 0;
    EXPECT_FALSE(RySLibraryCreateWithAddress(&local, executable.out()));
}

TEST_F(SystemLayer, LoadingSearchesNeitherTheCurrentFolderNorAcceptsBadPaths)
{
    RyTemporaryFolder temporary("ry_library");
    const std::filesystem::path &folder = temporary.Path();
    // The copy gets a name that no library folder should hold, so a bare-name load could succeed
    // only by searching the current folder.
    std::filesystem::copy_file("/usr/lib/x86_64-linux-gnu/libz.so.1", folder / "libryprobe.so");
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    RyOwned<RyCustomValue> library;
    bool loaded_bare = RySLibraryCreateWithPath(MakeNative("libryprobe.so"), library.out());
    bool loaded_full =
        RySLibraryCreateWithPath(MakeNative((folder / "libryprobe.so").string()), library.out());
    // The current folder is process-wide, so it is put back before the outcomes are checked.
    std::filesystem::current_path(previous);
    EXPECT_FALSE(loaded_bare);
    EXPECT_TRUE(loaded_full);

    EXPECT_FALSE(RySLibraryCreateWithPath(MakeNative("/nonexistent/libnothing.so"), library.out()));
    EXPECT_FALSE(RyErrorIsPending());
    // Unlike a missing file, a backslash in the path raises an error, which has to be caught here.
    EXPECT_FALSE(RySLibraryCreateWithPath(MakeNative("lib\\z.so"), library.out()));
    EXPECT_EQ(CatchType(), kRySFileInvalidPathErrorTypeInfo);
}
