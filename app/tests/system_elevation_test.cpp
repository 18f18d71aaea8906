// The elevated launch through the engine's own executable as the launcher: the process's pipes
// arrive whole, a wrapper that refuses gives "access denied", the launcher started by hand ends
// at once, and the launch stream carries exactly what the launcher reads.
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <vector>

#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "objects/engine/open_tables.h"
#include "objects/system/facade.h"
#include "platform/host/host_elevation.h"
#include "platform/linux/system_services_windows.h"
#include "script/result_variable.h"
#include "script/variable.h"

namespace
{

// Starts processes with the elevated flag set and follows them through the open-process table:
// input goes to the row's output handle, the reply comes from its input handle, and polling reaps
// the child. The fixture sets the launcher before each test, and tests swap it or add a wrapper to
// provoke a failure, which shows as a false return, a text in the result variable and an empty
// table. The remaining tests run the launcher from a shell, or build and parse the launch stream
// without starting a process.
RyOwned<RyString> Text(const char *text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
    return string;
}

std::string ResultText()
{
    RyValueRef value = RyTheResult->GetValueRef();
    if (RyValueGetTypeCode(value) != kRyValueTypeCodeString) return "";
    auto *string = RyValueAs<RyString>(value);
    std::string text;
    for (uint32_t i = 0; i < RyStringGetLength(string); i++)
        text += char(RyStringGetCharAtIndex(string, i));
    return text;
}

class Elevation : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(RySystemServicesInitialize());
        RyWindowsSetElevationCommands(RY_VANTREL, nullptr);
    }
    void TearDown() override
    {
        RyWindowsSetElevationCommands(nullptr, nullptr);
        RySystemKillAllProcesses();
        RyOpenTablesClose();
    }
    std::string ReadAll(uint32_t index)
    {
        std::string text;
        char buffer[4096];
        for (int spins = 0; spins < 5000; spins++)
        {
            size_t count = 0;
            RyIOStatus status =
                RyIOHandleReadUpTo(buffer, sizeof buffer, RyOpenProcesses[index].input, count);
            // Appended before the status is looked at, so bytes that come together with the end of
            // data are kept.
            text.append(buffer, count);
            if (status == kRyIOStatusEndOfData) return text;
            // Sleeps only when a pass brought nothing; 5000 passes of 2 ms give up after about 10
            // seconds.
            if (count == 0) RySystemSleep(0.002);
        }
        ADD_FAILURE() << "the output never ended";
        return text;
    }
    void ExpectCatEchoes()
    {
        ASSERT_TRUE(RySystemStartProcess(Text("cat"), Text(""), 5, true)) << ResultText();
        uint32_t index = RyOpenProcessCount - 1;
        RyOpenProcess &row = RyOpenProcesses[index];
        ASSERT_NE(row.input, nullptr);
        ASSERT_NE(row.output, nullptr);
        ASSERT_EQ(RyIOHandleWrite("through the launcher\n", 1, 21, row.output), kRyIOStatusNormal);
        // Closing the write end is what gives cat its end of input; without it cat would go on
        // waiting and ReadAll would run out of passes. The cleared pointer keeps the row from
        // naming a closed handle.
        RyIOHandleClose(row.output);
        row.output = nullptr;
        EXPECT_EQ(ReadAll(index), "through the launcher\n");
        // The process is the engine's own child once the launcher has gone: it is reaped here.
        for (int spins = 0; spins < 2500 && row.process_id != 0; spins++)
        {
            RySystemCheckProcesses();
            if (row.process_id != 0) RySystemSleep(0.002);
        }
        EXPECT_EQ(row.process_id, 0u);
        EXPECT_EQ(row.exit_status, 0);
    }
};

TEST_F(Elevation, AnElevatedProcessEchoesItsInput)
{
    ExpectCatEchoes();
}

TEST_F(Elevation, AWrapperThatKeepsTheChannelWorks)
{
    // env runs the command it is given and leaves inherited descriptors open, so the launcher
    // behind it can still answer.
    RyWindowsSetElevationCommands(RY_VANTREL, "/usr/bin/env");
    ExpectCatEchoes();
}

TEST_F(Elevation, AWrapperThatRefusesIsAccessDenied)
{
    RyWindowsSetElevationCommands(RY_VANTREL, "/bin/false");
    EXPECT_FALSE(RySystemStartProcess(Text("cat"), Text(""), 5, true));
    EXPECT_EQ(ResultText(), "access denied");
    EXPECT_EQ(RyOpenProcessCount, 0);
}

TEST_F(Elevation, FailuresAreNotOpened)
{
    struct Row
    {
        const char *name;
        const char *launcher;
        const char *program;
        const char *document;
    };
    const Row rows[] = {
        {"missing program", RY_VANTREL, "no-such-program-anywhere", ""},
        {"document with a quote", RY_VANTREL, "cat", "a \"b\""},
        {"launcher that never speaks", "/bin/true", "cat", ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // No wrapper is set in these rows, so even a launcher that exits without a word, as
        // /bin/true does, must give "not opened" and not "access denied".
        RyWindowsSetElevationCommands(row.launcher, nullptr);
        EXPECT_FALSE(RySystemStartProcess(Text(row.program), Text(row.document), 3, true));
        EXPECT_EQ(ResultText(), "not opened");
        EXPECT_EQ(RyOpenProcessCount, 0);
    }
}

TEST(ElevationLauncher, StartedByHandItEndsAtOnceWithZero)
{
    // The first suffix has the eight characters the switch needs but is no hexadecimal number. The
    // other two commands start the launcher with descriptor 3 at end of file and with descriptor 3
    // closed.
    const std::string commands[] = {
        std::string(RY_VANTREL) + " -elevated-slavezzzzzzzz",
        std::string(RY_VANTREL) + " -elevated-slave0000abcd 3</dev/null",
        std::string(RY_VANTREL) + " -elevated-slave0000abcd 3>&-",
    };
    for (const std::string &command : commands)
    {
        SCOPED_TRACE(command);
        // timeout turns a launcher that hangs into exit code 124, which fails the check for 0.
        int status = system(("timeout 10 " + command).c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST(ElevationStream, CarriesTheCommandLineAndTheEnvironment)
{
    ASSERT_TRUE(RySystemServicesCreate());
    std::string stream;
    ASSERT_TRUE(RyWindowsMakeLaunchStream(u"", stream));
    // An empty command line still has its NUL.
    ASSERT_GE(stream.size(), 8u);
    // A four-byte length, low byte first, counts the 2 bytes of the lone NUL after it. The
    // explicit 6 keeps the zero bytes, at which a plain C string would stop.
    EXPECT_EQ(stream.substr(0, 6), std::string("\x02\0\0\0\0\0", 6));
    ASSERT_TRUE(RyWindowsMakeLaunchStream(u"printf \"a b\" \u00e9", stream));
    std::vector<std::string> arguments, environment;
    ASSERT_TRUE(HostElevationParseStream(reinterpret_cast<const uint8_t *>(stream.data()),
                                         stream.size(), arguments, environment));
    // The quotes group a b into one argument and are dropped, and U+00E9 arrives as the UTF-8
    // bytes C3 A9.
    EXPECT_EQ(arguments, (std::vector<std::string>{"printf", "a b", "\xc3\xa9"}));
    std::vector<std::string> expected;
    for (char **entry = environ; *entry != nullptr; entry++)
        expected.emplace_back(*entry);
    EXPECT_EQ(environment, expected);
}

TEST(ElevationStream, RefusesMalformedStreams)
{
    auto words = [](std::initializer_list<uint8_t> bytes)
    { return std::string(bytes.begin(), bytes.end()); };
    struct Row
    {
        const char *name;
        std::string stream;
    };
    // Each part is a four-byte length, low byte first, then that many bytes of UTF-16. In "bytes
    // after the environment" both lengths are 2, each covering one NUL, and the final 1 is left
    // over. The huge length is 4294967295: added in 32 bits to the 4 bytes before it, it would
    // wrap to 3 and seem to fit.
    const Row rows[] = {
        {"too short", words({2, 0})},
        {"length past the end", words({200, 0, 0, 0, 'a', 0, 0, 0})},
        {"odd command line", words({3, 0, 0, 0, 'a', 0, 0, 2, 0, 0, 0, 0, 0})},
        {"command line without its NUL", words({2, 0, 0, 0, 'a', 0, 2, 0, 0, 0, 0, 0})},
        {"bytes after the environment", words({2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1})},
        {"entry without equals", words({2, 0, 0, 0, 0, 0, 6, 0, 0, 0, 'x', 0, 0, 0, 0, 0})},
        {"lone surrogate", words({4, 0, 0, 0, 0x00, 0xD8, 0, 0, 2, 0, 0, 0, 0, 0})},
        {"environment without its end", words({2, 0, 0, 0, 0, 0, 4, 0, 0, 0, 'a', 0, '=', 0})},
        {"huge length", words({0xff, 0xff, 0xff, 0xff})},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<std::string> arguments, environment;
        EXPECT_FALSE(HostElevationParseStream(reinterpret_cast<const uint8_t *>(row.stream.data()),
                                              row.stream.size(), arguments, environment));
    }
}

} // namespace
