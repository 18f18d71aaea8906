// Processes on the installer's road: polling a child's output with reads that never wait,
// writing to its input, its row staying until its output is read, kill, and the shell.
#include "exec/security/secure_mode.h"
#include "exec/tests/exec_files_support.h"
#include "objects/system/facade.h"

namespace
{

using Files = RyExecFiles;

// ReadLine and Write go through Run and return what the command left behind, so the tests read as
// a sequence of pipe operations.
class Processes : public ProcessTest
{
  protected:
    // A wait of 0 makes this a poll. Callers check the result too, since an empty text alone does
    // not tell a timeout from a refused read.
    ReadAnswer ReadLine(const char *name, double milliseconds)
    {
        return Run(
            [&](RyExecContext &c)
            {
                Files::ExecReadFromProcessFor(c, Name(name), 1, Files::kUnitLine, milliseconds,
                                              Files::kTimeMilliseconds);
            });
    }
    std::string Write(const char *name, const char16_t *text)
    {
        return Run([&](RyExecContext &c)
                   { Files::ExecWriteToProcess(c, Name(name), Text(text), Files::kUnitChar); })
            .result;
    }
    // The loops that wait for a child call only this and RySystemSleep, so one of the two must
    // notice that it ended.
    std::string OpenProcesses()
    {
        RyOwned<RyString> list;
        Run([&](RyExecContext &c) { Files::EvalOpenProcesses(c, list.out()); });
        return Utf8(list);
    }
};

TEST_F(Processes, APollThatFindsNoLineTimesOutAndALineArrivesWithItsLineFeed)
{
    // The child blocks in read until it gets a line, so the first poll finds nothing however fast
    // the child starts.
    Start("backend", "read x; echo \"got $x\"", Files::kOpenUpdate, Files::kEncodingBinary);
    ReadAnswer nothing = ReadLine("backend", 0);
    EXPECT_EQ(nothing.it, "");
    EXPECT_EQ(nothing.result, "timed out");
    EXPECT_EQ(Write("backend", u"cancel\n"), "");
    ReadAnswer line = ReadLine("backend", 5000);
    EXPECT_EQ(line.it, "got cancel\n");
    EXPECT_EQ(line.result, "");
}

TEST_F(Processes, ABinaryWriteSendsExactlyItsBytes)
{
    // The word and its line feed are 7 bytes, so head ends while the input stays open. A line feed
    // sent as a carriage return pair would show 0d in seventh place.
    Start("backend", "head -c 7 | od -An -tx1 | tr -s ' '; echo done", Files::kOpenUpdate,
          Files::kEncodingBinary);
    EXPECT_EQ(Write("backend", u"cancel\n"), "");
    EXPECT_EQ(ReadLine("backend", 5000).it, " 63 61 6e 63 65 6c 0a\n");
    EXPECT_EQ(ReadLine("backend", 5000).it, "done\n");
}

TEST_F(Processes, AnEndedChildStaysListedUntilItsOutputIsRead)
{
    Start("short", "echo last", Files::kOpenRead, Files::kEncodingNative);
    // Give the child time to write and end.
    for (int i = 0; i < 40; i++)
    {
        // At most 40 rounds of 0.05 seconds, so 2 seconds. A process_id of 0 marks a child that
        // ended while its row remains; row 0 is the right one only because nothing else is open.
        RySystemCheckProcesses();
        if (RyOpenProcesses[0].process_id == 0) break;
        RySystemSleep(0.05);
    }
    EXPECT_EQ(OpenProcesses(), "short");
    ReadAnswer line = ReadLine("short", 0);
    EXPECT_EQ(line.it, "last\n");
    EXPECT_EQ(OpenProcesses(), "");
}

TEST_F(Processes, AClosedProcessLosesItsPipesAndStaysListedUntilItEnds)
{
    Start("closed", "read x; sleep 0.5", Files::kOpenUpdate, Files::kEncodingBinary);
    Run([&](RyExecContext &c) { Files::ExecCloseProcess(c, Name("closed")); });
    EXPECT_EQ(Write("closed", u"x\n"), "process is not open for write");
    EXPECT_EQ(ReadLine("closed", 0).result, "process is not open for read");
    // Its input closed, the child's read ends at once and its sleep begins.
    EXPECT_EQ(OpenProcesses(), "closed");
    // At most 5 seconds of sleeps, ten times the child's own. Running out ends the loop too, hence
    // the check after it.
    for (int i = 0; i < 100 && !OpenProcesses().empty(); i++)
        RySystemSleep(0.05);
    EXPECT_EQ(OpenProcesses(), "");
}

TEST_F(Processes, TextWritesEndTheInputAtEndOfTransmission)
{
    // cat returns only at the end of its input, so the word end can appear only once the write has
    // closed the pipe.
    Start("cat", "cat; echo end", Files::kOpenUpdate, Files::kEncodingNative);
    // The hex escape stops at 04 because i is not a hex digit; a letter from a to f there would be
    // swallowed into it. The text before the mark is sent, the rest dropped.
    EXPECT_EQ(Write("cat", u"hello\x04ignored"), "");
    ReadAnswer line = ReadLine("cat", 5000);
    EXPECT_EQ(line.it, "helloend\n");
    EXPECT_EQ(Write("cat", u"more"), "process is not open for write");
}

TEST_F(Processes, OpeningANameAlreadyOpenStartsNothing)
{
    Start("sleeper", "sleep 100", Files::kOpenRead, Files::kEncodingNative);
    Run(
        [&](RyExecContext &c) {
            // The mode and encoding differ from the first open, yet the name alone is enough to
            // refuse it.
            Files::ExecOpenProcess(c, Name("sleeper"), Files::kOpenUpdate, Files::kEncodingDetect);
        });
    EXPECT_EQ(ResultText(), "process is already open");
    EXPECT_EQ(RyOpenProcessCount, 1);
    bool there = false;
    Run([&](RyExecContext &c) { Files::EvalThereIsAProcess(c, TestString("sleeper"), there); });
    EXPECT_TRUE(there);
    EXPECT_EQ(Run(
                  [&](RyExecContext &c)
                  {
                      Files::ExecReadFromProcessFor(c, Name("nobody"), 1, Files::kUnitLine, 0,
                                                    Files::kTimeMilliseconds);
                  })
                  .result,
              "process is not open for read");
}

TEST_F(Processes, AProgramThatCannotStartIsNotOpened)
{
    Run(
        [&](RyExecContext &c)
        {
            Files::ExecOpenProcess(c, Name("/nonexistent/program"), Files::kOpenUpdate,
                                   Files::kEncodingDetect);
        });
    EXPECT_EQ(ResultText(), "not opened");
    EXPECT_EQ(RyOpenProcessCount, 0);
}

TEST_F(Processes, KillOfTheEnginesOwnIdOrOfAReapedChildDoesNothing)
{
    // A kill that went through would end the test program itself.
    std::string own = std::to_string(RySystemGetProcessId());
    EXPECT_EQ(
        Run([&](RyExecContext &c) { Files::ExecKill(c, nullptr, TestString(own.c_str())); }).result,
        "");
    // Opened for neither reading nor writing, the child has no unread output to keep its row once
    // it ends.
    Start("quick", "true", Files::kOpenNeither, Files::kEncodingNative);
    for (int i = 0; i < 40 && OpenProcesses() == "quick"; i++)
        RySystemSleep(0.05);
    ASSERT_EQ(OpenProcesses(), "");
    EXPECT_EQ(
        Run([&](RyExecContext &c) { Files::ExecKill(c, nullptr, TestString("quick")); }).result,
        "");
}

TEST_F(Processes, TheProcessTestNeedsTheProcessPermission)
{
    RySecureModeMask |= 1u << kRySecureModeProcess;
    bool there = true;
    Run([&](RyExecContext &c) { Files::EvalThereIsAProcess(c, TestString("any"), there); }, true);
    // The mask is global, so it is cleared before the checks; a leftover bit would deny process
    // commands to later tests.
    RySecureModeMask = 0;
    EXPECT_NE(ExecErrorText().find("681"), std::string::npos) << ExecErrorText();
    RyExecErrors->Clear();
}

TEST_F(Processes, KillWithASignalEndsAListedChild)
{
    // With exec the sleep replaces the shell, so the signal reaches it directly. The wait below
    // sleeps 2 seconds at most, far short of 100, so a natural end cannot pass for a kill.
    Start("sleeper", "exec sleep 100", Files::kOpenRead, Files::kEncodingNative);
    Run([&](RyExecContext &c) { Files::ExecKill(c, TestString("2"), TestString("sleeper")); });
    for (int i = 0; i < 40 && OpenProcesses() == "sleeper"; i++)
        RySystemSleep(0.05);
    EXPECT_EQ(OpenProcesses(), "");
}

TEST_F(Processes, ShellAnswersOutputAndPutsTheExitCodeIntoTheResult)
{
    RyOwned<RyString> output;
    Run([&](RyExecContext &c) { Files::EvalShell(c, TestString("exit 3"), output.out()); });
    EXPECT_EQ(Utf8(output), "");
    EXPECT_EQ(ResultText(), "3");
    // Far more than one pipe's worth of both streams comes back whole.
    output.reset();
    // Each stream carries 22890 bytes: 10 lines of 5, 90 of 6, 900 of 7 and 2000 of 8. Finding
    // both last lines shows that neither stream was cut short.
    Run(
        [&](RyExecContext &c)
        {
            Files::EvalShell(
                c,
                TestString("i=0; while [ $i -lt 3000 ]; do echo out$i; echo err$i >&2; "
                           "i=$((i+1)); done"),
                output.out());
        });
    std::string text = Utf8(output);
    EXPECT_GT(text.size(), 16384u);
    EXPECT_NE(text.find("out2999\n"), std::string::npos);
    EXPECT_NE(text.find("err2999\n"), std::string::npos);
    EXPECT_EQ(ResultText(), "");
}

TEST_F(Processes, ShellWithoutAShellOrPermissionRaises)
{
    RyOwned<RyString> saved, output;
    RyExecContext context;
    Files::GetShellCommand(context, saved.out());
    Files::SetShellCommand(context, kRyEmptyString);
    Run([&](RyExecContext &c) { Files::EvalShell(c, TestString("true"), output.out()); }, true);
    EXPECT_NE(ExecErrorText().find("539"), std::string::npos) << ExecErrorText();
    EXPECT_NE(ExecErrorText().find("no shell"), std::string::npos) << ExecErrorText();
    RyExecErrors->Clear();
    // The shell is restored before the permission is taken away, so that error 541 comes from the
    // permission and not from a missing shell.
    Files::SetShellCommand(context, saved);
    RySecureModeMask |= 1u << kRySecureModeProcess;
    Run([&](RyExecContext &c) { Files::EvalShell(c, TestString("true"), output.out()); }, true);
    RySecureModeMask = 0;
    EXPECT_NE(ExecErrorText().find("541"), std::string::npos) << ExecErrorText();
    RyExecErrors->Clear();
}

} // namespace
