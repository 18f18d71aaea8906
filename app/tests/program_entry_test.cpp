// The program entry: the elevated switch, the arguments and the environment as the engine gets
// them, bytes that are no UTF-8, and the main-loop fiber's size with its retries and the
// recursion limit it sets. The executable itself is run as a child for its exit codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program_entry.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "platform/host/host_fiber.h"
#include "platform/host/tests/run_command.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "testing/test_text.h"

namespace
{

TEST(ProgramEntry, TheElevatedSwitch)
{
    struct Row
    {
        const char *tail;
        bool elevated;
    };
    const Row rows[] = {
        {"-elevated-slave0000abcd", true},
        {"-elevated-slave000abcd", false},
        {"-elevated-slave00000abcd", false},
        {"-elevated-salve0000abcd", false},
        {"", false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.tail);
        EXPECT_EQ(RyEntryIsElevatedSlave(row.tail), row.elevated);
    }
    // Two arguments make one command line of the same length.
    const char *split[] = {"program", "-elevated-slave", "1234567"};
    char *tail;
    ASSERT_TRUE(RyEntryBuildTail(3, split, tail));
    EXPECT_TRUE(RyEntryIsElevatedSlave(tail));
    std::free(tail);
}

TEST(ProgramEntry, ArgumentsEnvironmentAndTail)
{
    struct Row
    {
        const char *name;
        std::vector<const char *> argv;
        const char *tail;
        std::vector<std::string> arguments;
    };
    const Row rows[] = {
        {"no arguments", {"vantrel"}, "", {}},
        {"backslashes become slashes",
         {"vantrel", "C:\\dir\\file.txt", "x"},
         "C:/dir/file.txt x",
         {"C:/dir/file.txt", "x"}},
        {"spaces come back quoted",
         {"vantrel", "two words", ""},
         "\"two words\" \"\"",
         {"two words", ""}},
        {"bad bytes read as U+FFFD",
         {"vantrel", "a\xff\xc3"},
         "a\xef\xbf\xbd\xef\xbf\xbd",
         {"a\xef\xbf\xbd\xef\xbf\xbd"}},
    };
    const char *environment[] = {"HOME=/home/x", "BAD=\x80", nullptr};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyEntryArguments arguments;
        ASSERT_TRUE(RyEntryCaptureArguments(int(row.argv.size()), row.argv.data(),
                                            "/opt/bin/vantrel", environment, arguments));
        ASSERT_EQ(arguments.argc, int32_t(row.argv.size()));
        EXPECT_EQ(Utf8(arguments.argv[0]), "/opt/bin/vantrel");
        for (size_t i = 0; i < row.arguments.size(); i++)
            EXPECT_EQ(Utf8(arguments.argv[i + 1]), row.arguments[i]);
        EXPECT_EQ(Utf8(arguments.tail), row.tail);
        EXPECT_EQ(Utf8(arguments.envp[0]), "HOME=/home/x");
        EXPECT_EQ(Utf8(arguments.envp[1]), "BAD=\xef\xbf\xbd");
        EXPECT_EQ(arguments.envp[2], nullptr);
        RyEntryReleaseArguments(arguments);
    }
}

void Idle(void *) {}

TEST(ProgramEntry, MainLoopFiberSizes)
{
    struct Row
    {
        const char *name;
        uint32_t requested;
        size_t reserve_limit;
        uint32_t recursion_limit;
        uint32_t effective;
        uint32_t recursion_after;
    };
    const Row rows[] = {
        {"100,000 bytes", 100000, 0, 400000, 100000, 34464},
        {"raised to 64 KiB, leaving no room for handlers", 1000, 0, 400000, 65536, 0},
        {"the same size replaces nothing", 8388608, 0, 400000, 8388608, 400000},
        {"a failed reservation steps down by 1 MiB", 8388608, 5 * 1048576 + 1, 400000, 5 * 1048576,
         400000},
        {"after 1 MiB comes the default reserve", 8388608, 1048575, 9000000, 0,
         uint32_t(8388608 - 65536)},
    };
    HostFiber *home;
    ASSERT_TRUE(HostFiberConvertThread(home));
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyRequestedStackSize = row.requested;
        RyRecursionLimit = row.recursion_limit;
        HostFiberSetReserveLimit(row.reserve_limit);
        HostFiber *fiber;
        ASSERT_TRUE(RyEntryCreateMainLoopFiber(Idle, nullptr, fiber));
        EXPECT_EQ(RyEffectiveStackSize, row.effective);
        EXPECT_EQ(RyRequestedStackSize, row.effective);
        EXPECT_EQ(RyRecursionLimit, row.recursion_after);
        HostFiberDelete(fiber);
    }
    HostFiberSetReserveLimit(0);
    RyRequestedStackSize = RyEffectiveStackSize = 8388608;
    RyRecursionLimit = 400000;
}

// Sets "stacklimit" from a timed message, as a script would.
class StackLimitSetter : public RyObject
{
  public:
    uint32_t limit = 0;
    std::vector<size_t> reserves;
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef, RyParameter *, RyObject *) override
    {
        RyRequestedStackSize = limit;
        return kRyExecStatusNormal;
    }
};

TEST(ProgramEntry, ChangingTheStackLimitReplacesTheFiberAfterTheIteration)
{
    HostFiber *home;
    ASSERT_TRUE(HostFiberConvertThread(home));
    RyObject root;
    StackLimitSetter setter;
    setter.SetOwner(&root);
    setter.limit = 100000;
    RyOwned<RyName> name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("m", 1, name.out()));
    ASSERT_TRUE(RyScreenContextGet().PostMessageNow(setter.GetHandle(), name, nullptr));
    // A run-loop action sees every pass from inside the fiber running it.
    static std::vector<size_t> s_reserves;
    s_reserves.clear();
    RyRunloopAction *action;
    ASSERT_TRUE(RyScreenContextGet().AddRunloopAction(
        [](void *) { s_reserves.push_back(HostFiberGetReserve(HostFiberGetCurrent())); }, nullptr,
        action));
    ASSERT_TRUE(RyEntryRunMainLoop(home));
    RyScreenContextGet().RemoveRunloopAction(action);
    // The first iteration waited and fired the message on the 8 MiB fiber; the next, on a
    // 100,000-byte fiber, found nothing left and quit.
    ASSERT_EQ(s_reserves.size(), 1u);
    EXPECT_GE(s_reserves[0], 8388608u);
    EXPECT_EQ(RyEffectiveStackSize, 100000u);
    EXPECT_EQ(RyRecursionLimit, 34464u);
    EXPECT_EQ(RyQuitFlag, 1u);
    RyQuitFlag = 0;
    RyRequestedStackSize = RyEffectiveStackSize = 8388608;
    RyRecursionLimit = 400000;
}

// Runs the engine executable with the arguments (shell words).
int RunExecutable(const std::string &arguments, std::string &r_output)
{
    return RyRunCommand(std::string(RY_VANTREL) + " " + arguments, r_output);
}

TEST(ProgramEntry, TheExecutable)
{
    struct Row
    {
        const char *arguments;
        int exit_code;
        const char *output;
    };
    const Row rows[] = {
        // Only the elevated service runs: with no parent to serve it ends at once, with 0 as
        // always.
        {"-elevated-slave0000abcd", 0, ""},
        // Otherwise the engine starts, and the installer finds no application in an executable
        // without one: the start-up error, and -1 as the shell sees it.
        {"-elevated-slave000abcd", 255, "ERROR: Initialization Error: installer corrupted\n"},
        {"-elevated-slave00000abcd", 255, "ERROR: Initialization Error: installer corrupted\n"},
        {"", 255, "ERROR: Initialization Error: installer corrupted\n"},
        {"'two words' $'\\xff'", 255, "ERROR: Initialization Error: installer corrupted\n"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.arguments);
        std::string output;
        EXPECT_EQ(RunExecutable(row.arguments, output), row.exit_code);
        EXPECT_EQ(output, row.output);
    }
}

} // namespace
