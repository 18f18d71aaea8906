// A shell command the caller calls off: the command is killed at the next question, whatever
// it was doing, and the answer says it was stopped rather than failed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/host/host_process.h"

namespace
{

// Stops at the given question, counting them.
struct Stopper
{
    int asked = 0;
    int stop_at;
    static bool Ask(void *context)
    {
        auto &stopper = *static_cast<Stopper *>(context);
        return ++stopper.asked >= stopper.stop_at;
    }
};

TEST(HostShellRunUntil, AStopKillsTheCommandAndSaysSo)
{
    const struct
    {
        const char *name;
        const char *command;
    } rows[] = {
        {"a command that writes nothing", "exec sleep 30"},
        {"a command that writes all the time", "exec yes"},
        {"a command that closed its output", "exec sleep 30 >/dev/null 2>&1"},
    };
    for (const auto &row : rows)
    {
        Stopper stopper{0, 5};
        std::string output = "kept";
        int status = -1;
        bool stopped = false;
        auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(
            HostShellRunUntil(row.command, Stopper::Ask, &stopper, output, status, stopped))
            << row.name;
        EXPECT_TRUE(stopped) << row.name;
        EXPECT_EQ(stopper.asked, 5) << row.name;
        EXPECT_EQ(output, "kept") << row.name;
        EXPECT_EQ(status, -1) << row.name;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << row.name;
    }
}

TEST(HostShellRunUntil, ACommandThatEndsFirstIsNotStopped)
{
    Stopper stopper{0, 1000000};
    std::string output;
    int status = -1;
    bool stopped = true;
    ASSERT_TRUE(
        HostShellRunUntil("printf out; exit 4", Stopper::Ask, &stopper, output, status, stopped));
    EXPECT_FALSE(stopped);
    EXPECT_EQ(output, "out");
    EXPECT_EQ(status, 4);
}

} // namespace
