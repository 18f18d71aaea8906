// The abort key while a shell command runs: the command is ended at once and the shell
// function raises 538 with the command as its hint, instead of waiting for it to finish.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "exec/tests/exec_files_support.h"
#include "platform/interface/screen_context.h"

namespace
{

using Files = RyExecFiles;

class ShellAbort : public ProcessTest
{
};

TEST_F(ShellAbort, TheAbortKeyEndsTheCommandWith538)
{
    RyOwned<RyString> output;
    auto started = std::chrono::steady_clock::now();
    // The key as the user would press it while the engine waits for the command.
    std::thread presser(
        []
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            RyScreenContext::SetAbortKeyPressed();
        });
    Run([&](RyExecContext &c) { Files::EvalShell(c, TestString("exec sleep 30"), output.out()); },
        true);
    presser.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(ExecErrorText().substr(0, 4), "538,") << ExecErrorText();
    EXPECT_NE(ExecErrorText().find("exec sleep 30"), std::string::npos) << ExecErrorText();
    // The key was taken by the abort, and the next command runs to its end.
    EXPECT_FALSE(RyScreenContext::AbortKeyIsPending());
    RyExecErrors->Clear();
    Run([&](RyExecContext &c) { Files::EvalShell(c, TestString("printf done"), output.out()); });
    EXPECT_EQ(Utf8(output), "done");
}

} // namespace
