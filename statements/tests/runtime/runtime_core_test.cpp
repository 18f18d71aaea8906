// The execution core run from compiled scripts: permissions, message sending and the context
// stack, the control structures, value and do, the engine commands and the context and engine
// properties. Waits go to a screen that records them instead of waiting.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/program_entry.h"
#include "exec/engine/engine.h"
#include "exec/security/secure_mode.h"
#include "objects/engine/context_stack.h"
#include "objects/engine/startup.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/chunk_text.h"
#include "script/run_state.h"
#include "script/tests/command_run_support.h"

namespace
{

// Records each wait instead of waiting, answering the abort it is told to.
class RecordingScreen : public RyScreenContext
{
  public:
    // Offers two separate ways to abort. Returning aborts makes the wait itself report an abort,
    // while abort_key_on_wait leaves the key pressed and lets the wait end normally, so that the
    // next place that looks at the key is the one that stops.
    bool Wait(double duration, bool dispatch, bool any_event) override
    {
        waits.push_back({duration, dispatch, any_event});
        if (abort_key_on_wait) SetAbortKeyPressed();
        return aborts;
    }
    struct Record
    {
        double duration;
        bool dispatch;
        bool any_event;
    };
    void Beep() override { beeps++; }
    std::vector<Record> waits;
    uint32_t beeps = 0;
    bool aborts = false;
    bool abort_key_on_wait = false;
};

class RuntimeCoreTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        RyScreenContextSet(&screen);
    }
    void TearDown() override
    {
        RyScreenContextSet(nullptr);
        (void)RyScreenContext::AbortKeyPressed();
        // Some tests leave the process-wide mask restricted, and nothing a script does lifts a
        // restriction, so it is cleared here for the tests that follow.
        RySecureModeMask = 0;
        RyTryDepth = 0;
        CommandRunTest::TearDown();
    }

    // The codes of the execution-error lines, innermost first, separated by spaces.
    static std::string ErrorCodes()
    {
        // Keeps the part of each line before its first comma, so the single line "679,0,0" gives
        // "679". A last line without a newline ends at the end of the text, and no errors at all
        // give an empty result.
        std::string errors = ExecErrorText(), codes;
        for (size_t start = 0; start < errors.size();)
        {
            size_t end = errors.find('\n', start);
            if (end == std::string::npos) end = errors.size();
            std::string line = errors.substr(start, end - start);
            codes += (codes.empty() ? "" : " ") + line.substr(0, line.find(','));
            start = end + 1;
        }
        return codes;
    }

    // Takes a pointer and a count, so a test can run part of its table, look at engine state, and
    // then run the rest. Every row must finish without leaving a recorded error.
    void ExpectRows(const CommandRow *rows, size_t count, const char *handlers = "")
    {
        for (size_t i = 0; i < count; i++)
        {
            EXPECT_EQ(Run(rows[i].body, handlers), rows[i].expected) << rows[i].name;
            EXPECT_EQ(ErrorCodes(), "") << rows[i].name;
        }
    }

    // Rows whose run must fail: what gOut holds and the codes recorded.
    struct FailRow
    {
        const char *name;
        const char *body;
        const char *expected;
        // The leading codes only, innermost first. Whatever is recorded after them is not
        // compared.
        const char *codes;
    };
    void ExpectFailures(const FailRow *rows, size_t count, const char *handlers = "")
    {
        for (size_t i = 0; i < count; i++)
        {
            EXPECT_EQ(Run(rows[i].body, handlers), rows[i].expected) << rows[i].name;
            // The lines the error adds on its way out of the handler follow.
            std::string codes = ErrorCodes() + " ";
            // The space added to both sides makes the prefix end at a whole code: "573" matches
            // "573 253 " but would not match a list that starts with "5731".
            EXPECT_EQ(codes.substr(0, strlen(rows[i].codes) + 1), std::string(rows[i].codes) + " ")
                << rows[i].name << ": " << codes;
        }
    }

    RecordingScreen screen;
};

TEST_F(RuntimeCoreTest, APermissionOnceTakenNeverComesBack)
{
    const CommandRow rows[] = {
        {"two categories forbid the nine others",
         "set the securityPermissions to \"disk,network\"\nput the securityPermissions into gOut",
         "disk,network"},
        {"naming a forbidden one again permits nothing",
         "set the securityPermissions to \"disk,network,process\"\n"
         "put the securityPermissions && the secureMode into gOut",
         "disk,network false"},
        {"a name in another case names nothing",
         "set the securityPermissions to \"Disk\"\nput the securityPermissions into gOut", ""},
    };
    // The mask is deliberately not reset between the rows. The first leaves disk and network, and
    // the second asks for process as well but still gets only those two.
    ExpectRows(rows, 2);
    // A set bit forbids its category, so the two lowest bits being clear stand for the two
    // permissions that remain.
    EXPECT_EQ(RySecureModeMask, kRySecureModeAll & ~3u);
    // Run apart from the others so that the mask could be checked in between. "Disk" matches no
    // category, so the set permits nothing and the last two permissions go as well.
    ExpectRows(rows + 2, 1);
    EXPECT_EQ(RySecureModeMask, kRySecureModeAll);
}

TEST_F(RuntimeCoreTest, SecureMode)
{
    const CommandRow rows[] = {
        {"the empty permissions forbid everything",
         "set the securityPermissions to empty\nput the secureMode into gOut", "true"},
        {"setting secure mode to false turns it on",
         "set the secureMode to false\nput the secureMode into gOut", "true"},
        {"the categories are always all eleven", "put the securityCategories into gOut",
         "disk,network,process,registryRead,registryWrite,printing,privacy,applescript,"
         "doalternate,external,extension"},
    };
    for (const CommandRow &row : rows)
    {
        // Cleared for each row, because the first row forbids everything and would make the second
        // one read true whatever setting secureMode did.
        RySecureModeMask = 0;
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
        EXPECT_EQ(ErrorCodes(), "") << row.name;
    }
}

TEST_F(RuntimeCoreTest, AFailingCheckRecordsItsCodeAtLineZero)
{
    // Only the disk bit is set, so the network check passes and records nothing, while the disk
    // check fails with 679.
    RySecureModeMask = 1u << kRySecureModeDisk;
    EXPECT_TRUE(RySecureModeCheckNetwork());
    EXPECT_EQ(ExecErrorText(), "");
    EXPECT_FALSE(RySecureModeCheckDisk());
    EXPECT_EQ(ExecErrorText(), "679,0,0");
    RyExecErrors->Clear();
    // While the lock is above zero the check still answers false but records no error. It is a
    // counter, so the increment needs its matching decrement.
    RyErrorLock++;
    EXPECT_FALSE(RySecureModeCheckDisk());
    RyErrorLock--;
    EXPECT_EQ(ExecErrorText(), "");
}

TEST_F(RuntimeCoreTest, TheNoFilesSettingOnlyAddsRestrictions)
{
    const struct
    {
        const char *value;
        uint32_t mask;
    } rows[] = {{nullptr, 0},
                {"0", 0},
                {"0yes", 0},
                {"1", kRySecureModeAll},
                {"yes", kRySecureModeAll},
                {"no", kRySecureModeAll},
                {"", kRySecureModeAll}};
    // No setting at all, or one that starts with 0 such as "0yes", leaves the mask alone. Words
    // are not read for their meaning: "no" restricts just as "yes" does.
    for (const auto &row : rows)
    {
        RySecureModeMask = 0;
        RySecureModeApplyNoFilesSetting(row.value);
        EXPECT_EQ(RySecureModeMask, row.mask) << (row.value != nullptr ? row.value : "(none)");
    }
    // A restricted engine stays restricted whatever the setting says.
    RySecureModeApplyNoFilesSetting("0");
    // The mask is still full from the last row, which the loop does not clear afterwards. A
    // setting of "0" that lifted restrictions would therefore show here.
    EXPECT_EQ(RySecureModeMask, kRySecureModeAll);
}

// The count at the end of foo's answer tells an empty parameter from an absent one: "1||2" had an
// empty second parameter, "7||1" had none. relay sends a foo of its own while the parameters of an
// outer foo are still being evaluated, and secret is private so that a message to it can be
// refused.
const char *const kMessageHandlers = "on foo a, b\nput a & \"|\" & b & \"|\" & paramCount() "
                                     "into gOut\nend foo\n"
                                     "private command secret\nend secret\n"
                                     "function relay\nsend \"foo 9\"\nreturn 8\nend relay\n";

// The repeated rows would show a split or a value kept from an earlier send: "foo i, i * 2" must
// give 1 and 2, then 2 and 4, then 3 and 6. In the relay row the inner foo writes gOut first and
// the outer one overwrites it, so "8|4|2" shows that the outer parameters 8 and 4 survived the
// nested send.
TEST_F(RuntimeCoreTest, MessageTextsSplitIntoNameAndParameters)
{
    const CommandRow rows[] = {
        {"parameters are evaluated", "put 5 into bar\nsend \"foo 1+1, bar\"", "2|5|2"},
        {"a parameter that does not evaluate is its text", "send \"foo 1+1, bar baz\"",
         "2|bar baz|2"},
        {"commas inside quotes do not split", "send \"foo\" && quote & \"a,b\" & quote & \", 3\"",
         "a,b|3|2"},
        {"a trailing comma gives an empty last parameter", "send \"foo 1,\"", "1||2"},
        {"a tab separates the name", "send \"foo\" & tab & \"7\"", "7||1"},
        {"call splits alike", "call \"foo 2*3\"", "6||1"},
        {"a text sent again evaluates its parameters anew",
         "repeat with i = 1 to 3\nsend \"foo i, i * 2\"\nput gOut & \";\" after t\nend repeat\n"
         "put t into gOut",
         "1|2|2;2|4|2;3|6|2;"},
        {"texts sent in turn each split their own",
         "repeat 2\nsend \"foo 1\"\nput gOut & \";\" after t\nsend \"foo 2, 3\"\n"
         "put gOut & \";\" after t\nend repeat\nput t into gOut",
         "1||1;2|3|2;1||1;2|3|2;"},
        {"a parameter that sends another text", "send \"foo relay(), 4\"", "8|4|2"},
    };
    ExpectRows(rows, sizeof rows / sizeof rows[0], kMessageHandlers);
}

TEST_F(RuntimeCoreTest, MessagesNoHandlerTakes)
{
    // No handler is called add, so the text is run as a statement: 2 is added to the empty gOut,
    // and the statement after the send still runs.
    EXPECT_EQ(Run("send \"add 2 to gOut\"\nput \"|after\" after gOut", kMessageHandlers),
              "2|after");
    EXPECT_EQ(ErrorCodes(), "");
    // The target's own private handler is not reached by a message, nor is the text run.
    EXPECT_EQ(Run("send \"secret\"\nput \"after\" into gOut", kMessageHandlers), "");
    // Only the first code is compared, since leaving the handler can add more after it. The empty
    // gOut above shows that the failed send also ended the handler.
    EXPECT_EQ(ErrorCodes().substr(0, 3), "529") << ErrorCodes();
}

// The pauses lie between beeps, so three beeps make two waits of half a second. When the first
// pause is aborted one beep has sounded and one wait is recorded, and the command fails with 624.
TEST_F(RuntimeCoreTest, BeepsCountAndPause)
{
    struct Row
    {
        const char *name;
        const char *body;
        bool aborts;
        uint32_t beeps;
        size_t waits;
        const char *codes;
    };
    const Row rows[] = {
        {"a sent beep no handler takes is the built-in command", "send \"beep\" to me", false, 1, 0,
         ""},
        {"three beeps pause twice", "beep 3", false, 3, 2, ""},
        {"beep 0 does nothing", "beep 0", false, 0, 0, ""},
        {"an aborted pause stops it", "beep 3", true, 1, 1, "624"},
        {"a count that is no number", "beep \"x\"", false, 0, 0, "44"},
    };
    for (const Row &row : rows)
    {
        // The screen lives for the whole test, so its counters are cleared before each row.
        screen.beeps = 0;
        screen.waits.clear();
        screen.aborts = row.aborts;
        (void)Run(row.body);
        EXPECT_EQ(screen.beeps, row.beeps) << row.name;
        ASSERT_EQ(screen.waits.size(), row.waits) << row.name;
        for (const RecordingScreen::Record &wait : screen.waits)
            EXPECT_EQ(wait.duration, 0.5) << row.name;
        EXPECT_EQ(ErrorCodes().substr(0, strlen(row.codes)), row.codes) << row.name;
    }
}

TEST_F(RuntimeCoreTest, TheContextStackStopsAt100AndUnwinds)
{
    RyExecContext context;
    std::vector<std::unique_ptr<RyExecContextPush>> pushes;
    // Half as many again as the stack holds. Index 99 is the hundredth push and the last one
    // accepted; the push at index 100 is refused and says so through Pushed.
    for (int i = 0; i < 150; i++)
        pushes.push_back(std::make_unique<RyExecContextPush>(context));
    EXPECT_EQ(RyExecContextStackDepth(), 100u);
    EXPECT_TRUE(pushes[99]->Pushed());
    EXPECT_FALSE(pushes[100]->Pushed());
    // Destroyed from the back, newest first, as nested calls would unwind. The 50 refused pushes
    // go before the accepted ones, and the depth must still come out at exactly 0.
    while (!pushes.empty())
        pushes.pop_back();
    EXPECT_EQ(RyExecContextStackDepth(), 0u);
}

// Counting n from 150 down to 0 nests 151 calls of deep inside the test handler, well past the 100
// entries of the context stack. Calls that find no entry must still run and return, and must not
// take off an entry that belongs to another call.
TEST_F(RuntimeCoreTest, DeepHandlerCallsLeaveTheStackWhereTheyFoundIt)
{
    EXPECT_EQ(
        Run("deep 150\nput \"back\" into gOut", "on deep n\nif n > 0 then deep n - 1\nend deep\n"),
        "back");
    EXPECT_EQ(ErrorCodes(), "");
    EXPECT_EQ(RyExecContextStackDepth(), 0u);
}

TEST_F(RuntimeCoreTest, AbortBeforeACallIs240)
{
    // The wait itself ends normally with the key now pressed, so it is the call of foo that
    // notices. An empty gOut shows that foo did not run, as it would have written "1||1".
    screen.abort_key_on_wait = true;
    EXPECT_EQ(Run("wait 0\nfoo 1\nput \"after\" into gOut", kMessageHandlers), "");
    EXPECT_EQ(ErrorCodes().substr(0, 3), "240") << ErrorCodes();
}

TEST_F(RuntimeCoreTest, TimedMessagesAreNumberedAndCancelled)
{
    RyScreenContext &base = RyScreenContextGet();
    // The later counts are compared with this one, so the test does not depend on the list being
    // empty at the start.
    uint32_t before = base.PendingMessageCount();
    std::string id =
        Run("send \"foo\" to me in 0 seconds\nput the result into gOut", kMessageHandlers);
    EXPECT_EQ(ErrorCodes(), "");
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(base.PendingMessageCount(), before + 1);
    // The id that send left in the result is pasted into the script as a number. Cancelling 0 and
    // 99999 as well must raise no error and must not change the count any further.
    EXPECT_EQ(
        Run("cancel " + id + "\ncancel 0\ncancel 99999\nput \"x\" into gOut", kMessageHandlers),
        "x");
    EXPECT_EQ(ErrorCodes(), "");
    EXPECT_EQ(base.PendingMessageCount(), before);
}

TEST_F(RuntimeCoreTest, AFullPendingListRefusesTheNextWith807)
{
    RyScreenContext &base = RyScreenContextGet();
    object.SetOwner(&owner);
    RyOwned<RyName> name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("foo", 3, name.out()));
    // The assertion also ends the loop: if a post were refused before the list was full, the count
    // would stop growing and the loop would not finish.
    while (base.PendingMessageCount() < 65535)
        ASSERT_TRUE(base.PostScriptMessage(object.GetHandle(), name, 1e9, nullptr));
    EXPECT_EQ(Run("send \"foo\" to me in 10 seconds\nput \"after\" into gOut", kMessageHandlers),
              "");
    EXPECT_EQ(ErrorCodes().substr(0, 3), "807") << ErrorCodes();
    // With no name given, the messages are cancelled by their object alone, and the count must
    // drop to 0.
    base.CancelMessages(object.GetHandle(), nullptr);
    EXPECT_EQ(base.PendingMessageCount(), 0u);
}

// In the second row, exit test inside finally would normally leave the handler, but the try drops
// that status, so "n" still follows "t". The loops over nothing differ: an empty text leaves the
// loop variable empty, while an empty array leaves its old value. The huge count leaves on its
// first pass, because running up to the 32-bit limit would take billions of passes.
TEST_F(RuntimeCoreTest, ControlStructures)
{
    const CommandRow rows[] = {
        {"an empty try-list runs nothing",
         "try\ncatch e\nput \"c\" after gOut\nfinally\nput \"f\" after gOut\nend try", ""},
        {"a status other than normal in finally ends the try normally",
         "try\nput \"t\" after gOut\nfinally\nexit test\nend try\nput \"n\" after gOut", "tn"},
        {"counting down", "repeat with i = 3 down to 1\nput i after gOut\nend repeat", "321"},
        {"from 1 to 1 runs once", "repeat with i = 1 to 1\nput i after gOut\nend repeat", "1"},
        {"from 2 up to 1 runs nothing", "repeat with i = 2 to 1\nput i after gOut\nend repeat", ""},
        {"elements by key",
         "put \"c\" into a[3]\nput \"a\" into a[1]\nput \"b\" into a[2]\n"
         "repeat for each element e in a\nput e after gOut\nend repeat",
         "abc"},
        {"over an empty text the variable ends empty",
         "put \"x\" into v\nrepeat for each line v in empty\nend repeat\nput \"[\" & v & \"]\" "
         "into gOut",
         "[]"},
        {"over an empty array the variable is untouched",
         "put \"x\" into v\nput empty into a\nrepeat for each element v in a\nend repeat\n"
         "put \"[\" & v & \"]\" into gOut",
         "[x]"},
        {"a huge count is taken at the 32-bit limit",
         "repeat 1e20 times\nput \"r\" after gOut\nexit repeat\nend repeat", "r"},
        {"a very negative count runs nothing",
         "repeat -1e20 times\nput \"r\" after gOut\nend repeat\nput \"n\" after gOut", "n"},
    };
    ExpectRows(rows, sizeof rows / sizeof rows[0]);
}

// nobody and somebody are commands without a handler, which fail with 573. The structure around
// them then adds its own code, giving "573 253" for an if and "573 490" for a repeat. In the last
// row the catch writes "c" and then fails itself, so neither the finally list nor the statement
// after the try runs.
TEST_F(RuntimeCoreTest, FailuresInsideControlStructures)
{
    const FailRow rows[] = {
        {"if records 253", "if true then\nnobody\nend if", "", "573 253"},
        {"switch records 587", "switch 1\ncase 1\nnobody\nend switch", "", "573 587"},
        {"repeat records 490", "repeat 2 times\nnobody\nend repeat", "", "573 490"},
        {"a step of 0 is 495", "repeat with i = 1 to 3 step 0\nend repeat", "", "495"},
        {"a start that is no number records 494 twice", "repeat with i = \"a\" to 3\nend repeat",
         "", "494 494"},
        {"a count that is NaN is 489", "put \"nan\" into n\nrepeat n times\nend repeat", "", "489"},
        {"a failure in catch ends the try without finally",
         "try\nnobody\ncatch e\nput \"c\" after gOut\nsomebody\nput \"x\" after gOut\n"
         "finally\nput \"f\" after gOut\nend try\nput \"n\" after gOut",
         "c", "573"},
    };
    ExpectFailures(rows, sizeof rows / sizeof rows[0]);
    // A try left through an error must still lower the depth it raised. A value left above 0 would
    // make later code look as if it ran inside a try.
    EXPECT_EQ(RyTryDepth, 0u);
}

// The 573 raised in the inner catch becomes the error of the outer try, whose variable holds the
// error text beginning with that code. Since the outer catch handles it, no error may remain
// recorded afterwards.
TEST_F(RuntimeCoreTest, AFailureInCatchGoesOnOutwards)
{
    EXPECT_EQ(Run("try\ntry\nnobody\ncatch e\nsomebody\nend try\ncatch outer\n"
                  "put char 1 to 3 of outer into gOut\nend try"),
              "573");
    EXPECT_EQ(ErrorCodes(), "");
    EXPECT_EQ(RyTryDepth, 0u);
}

TEST_F(RuntimeCoreTest, AbortBetweenIterationsIs488)
{
    // The abort key is pressed while the first pass waits.
    screen.abort_key_on_wait = true;
    // The first pass writes "x" and its wait leaves the key pressed. The check before the second
    // pass finds it, so no second "x" appears.
    EXPECT_EQ(Run("repeat 3 times\nput \"x\" after gOut\nwait 0\nend repeat"), "x");
    EXPECT_EQ(ErrorCodes().substr(0, 3), "488") << ErrorCodes();
}

TEST_F(RuntimeCoreTest, WithTracingAFailingStatementIsReportedOnceAndRetried)
{
    // A process-wide switch, and the fixture's TearDown does not touch it, so the test turns it
    // off itself at the end.
    RyDebugTracing = true;
    // The running object hears "traceError" once for the failure and asks for no retry; as a
    // debugger does, it lets the handler go on.
    EXPECT_EQ(Run("put 0 into gTraced\nput \"x\" + 1 into t",
                  "on traceError\nglobal gTraced\nadd 1 to gTraced\nset the traceReturn to true\n"
                  "end traceError\n"),
              "");
    EXPECT_EQ(Global("gTraced"), "1");
    EXPECT_NE(ErrorCodes(), "");
    // A debugger that mends the cause and asks again sees the statement run again. (A handled
    // debug message leaves tracing off while no stack is traced: turn it on again.)
    RyDebugTracing = true;
    // Static so that the hook can count without capturing anything. A static keeps its value if
    // the test is run again in the same process, which is why it is set to 0 separately.
    static int s_reports;
    s_reports = 0;
    // Returning true asks for the failed statement to be run again. The hook does so only once
    // gFix really holds "1"; if the global cannot be found or the string cannot be made, it
    // answers false and the failure stands.
    RyDebugTraceErrorHook = [](RyExecContext &, uint16_t, uint16_t, uint16_t) -> bool
    {
        s_reports++;
        RyVariable *fix = RyVariableFindGlobalWithCString("gFix");
        RyOwned<RyString> one;
        return fix != nullptr && RyStringCreateWithCString("1", one.out()) &&
               fix->SetValue(RyValueOf(one.get()));
    };
    // gFix starts as "x", so adding 1 fails and calls the hook. With the value replaced, the
    // retried statement computes 1 + 1 and leaves 2.
    EXPECT_EQ(Run("global gFix\nput \"x\" into gFix\nrepeat 1 times\nput gFix + 1 into gOut\n"
                  "end repeat"),
              "2");
    // The hook is global as well and would go on mending failures in later tests if it stayed
    // installed.
    RyDebugTraceErrorHook = nullptr;
    RyDebugTracing = false;
    // One report means that the retry succeeded and that the failure was not announced a second
    // time.
    EXPECT_EQ(s_reports, 1);
}

// A do text shares the variables of the handler that runs it, but not everything it does reaches
// that handler: its item delimiter is dropped at the end, and its exit repeat ends only the text,
// so the loop around it completes all three passes. With "in caller" the text works on the
// variables one call further out, which is why test sees x become 5.
TEST_F(RuntimeCoreTest, ValueAndDo)
{
    const CommandRow rows[] = {
        {"value of empty", "put \"[\" & value(empty) & \"]\" into gOut", "[]"},
        {"value sees the handler's locals", "put 4 into x\nput value(\"x * 2\") into gOut", "8"},
        {"do changes a handler local", "put 1 into x\ndo \"put 2 into x\"\nput x into gOut", "2"},
        {"do keeps the caller's item delimiter",
         "do \"set the itemDelimiter to tab\"\nput the itemDelimiter into gOut", ","},
        {"exit repeat inside do ends only the text",
         "repeat 3 times\nput \"a\" after gOut\ndo \"exit repeat\"\nend repeat", "aaa"},
        {"do in caller runs among the caller's variables",
         "put 1 into x\nsetInCaller\nput x into gOut", "5"},
        {"an error in debugdo leaves the status normal",
         "debugdo \"nobody\"\nput \"after\" into gOut", "after"},
    };
    const char *handlers = "on setInCaller\ndo \"put 5 into x\" in caller\nend setInCaller\n";
    for (const CommandRow &row : rows)
    {
        EXPECT_EQ(Run(row.body, handlers), row.expected) << row.name;
        // The debugdo row is left out because its error may stay recorded although the handler
        // carries on.
        if (std::string(row.name).find("debugdo") == std::string::npos)
        {
            EXPECT_EQ(ErrorCodes(), "") << row.name;
        }
    }
}

TEST_F(RuntimeCoreTest, ValueAndDoFailures)
{
    EXPECT_EQ(Run("get value(\"1 +\")\nput \"after\" into gOut"), "");
    EXPECT_EQ(ErrorCodes().substr(0, 3), "618") << ErrorCodes();
    // No code containing 16 may appear anywhere in the list. The codes that a do text which does
    // not parse may record, checked further down, all start with those digits, so value must
    // report such a text by its own 618 instead.
    EXPECT_EQ(ErrorCodes().find("16"), std::string::npos) << ErrorCodes();
    // A text that parses but fails while it runs: its own errors come first, innermost out, and
    // the 618 of value after them, as every level that unwinds adds its code.
    EXPECT_EQ(Run("get value(\"+f\")\nput \"after\" into gOut"), "");
    // Eleven characters are exactly the three codes with the spaces between them.
    EXPECT_EQ(ErrorCodes().substr(0, 11), "395 831 618") << ErrorCodes();

    EXPECT_EQ(Run("do \"put\"\nput \"after\" into gOut"), "");
    std::string codes = ErrorCodes();
    // One of the four codes is enough, and it may stand anywhere in the list.
    EXPECT_TRUE(codes.find("161") != std::string::npos || codes.find("165") != std::string::npos ||
                codes.find("166") != std::string::npos || codes.find("167") != std::string::npos)
        << codes;

    // The test handler was not called by another handler, so there is no caller whose variables
    // the text could use. The do fails with 778 and ends the handler.
    EXPECT_EQ(Run("do \"put 1 into x\" in caller\nput \"after\" into gOut"), "");
    EXPECT_EQ(ErrorCodes().substr(0, 3), "778") << ErrorCodes();
}

TEST_F(RuntimeCoreTest, DoInCallerIsRefusedOnceTheStackIsFull)
{
    // Contexts of handlers further out fill the stack: the entry below the top would be one of
    // theirs, so the text must not run there.
    RyExecContext outer;
    std::vector<std::unique_ptr<RyExecContextPush>> pushes;
    // These 99 entries and the test handler fill all 100, so setInCaller gets no entry of its own.
    // The top entry is then the test handler and the one below it is outer, not the caller that
    // setInCaller means.
    for (int i = 0; i < 99; i++)
        pushes.push_back(std::make_unique<RyExecContextPush>(outer));
    EXPECT_EQ(Run("put 1 into x\nsetInCaller\nput x into gOut",
                  "on setInCaller\ndo \"put 5 into x\" in caller\nend setInCaller\n"),
              "");
    EXPECT_NE(ErrorCodes().find("778"), std::string::npos) << ErrorCodes();
    pushes.clear();
    EXPECT_EQ(RyExecContextStackDepth(), 0u);
}

// Thirty ticks are half a second, at 60 ticks to the second. The while row needs no wait because n
// is 0 and its condition is already false when first looked at. Waiting for messages asks for 60
// seconds but sets any_event, so that the first event ends it.
TEST_F(RuntimeCoreTest, Waits)
{
    const struct
    {
        const char *name;
        const char *body;
        size_t waits;
        double seconds;
        bool any_event;
    } rows[] = {
        {"ticks by default", "wait 30", 1, 0.5, false},
        {"a true condition does not wait", "wait until true", 0, 0, false},
        {"a condition looks again every quarter second", "put 0 into n\nwait while n = 1", 0, 0,
         false},
        {"for messages returns on the first event", "wait for messages", 1, 60, true},
    };
    for (const auto &row : rows)
    {
        screen.waits.clear();
        (void)Run(row.body);
        EXPECT_EQ(ErrorCodes(), "") << row.name;
        // Must stop the test when the count is wrong, because the lines below read the first
        // record.
        ASSERT_EQ(screen.waits.size(), row.waits) << row.name;
        if (row.waits == 0) continue;
        EXPECT_DOUBLE_EQ(screen.waits[0].duration, row.seconds) << row.name;
        EXPECT_EQ(screen.waits[0].any_event, row.any_event) << row.name;
    }
}

TEST_F(RuntimeCoreTest, WaitFailures)
{
    // Stays set for the second script too. The screen returns from a wait at once, so without the
    // abort "wait until false" would loop for ever.
    screen.aborts = true;
    EXPECT_EQ(Run("wait 10\nput \"after\" into gOut"), "");
    EXPECT_EQ(ErrorCodes().substr(0, 3), "624") << ErrorCodes();
    EXPECT_EQ(Run("wait until false\nput \"after\" into gOut"), "");
    EXPECT_EQ(ErrorCodes().substr(0, 3), "624") << ErrorCodes();
    ASSERT_FALSE(screen.waits.empty());
    // Records from both scripts are kept, so the last one belongs to the wait with a condition: a
    // quarter of a second between looks.
    EXPECT_DOUBLE_EQ(screen.waits.back().duration, 0.25);
    // Switched off so that the 625 below can only come from "maybe", which is neither true nor
    // false, and not from an aborted wait.
    screen.aborts = false;
    EXPECT_EQ(Run("wait until \"maybe\"\nput \"after\" into gOut"), "");
    EXPECT_EQ(ErrorCodes().substr(0, 3), "625") << ErrorCodes();
}

TEST_F(RuntimeCoreTest, QuitRecordsTheExitCode)
{
    int32_t code = RyExitCode;
    (void)Run("quit 3");
    EXPECT_EQ(RyExitCode, 3);
    EXPECT_TRUE(RyExitToTop);
    // quit sets process-wide state and then returns to the test. The code and the two quit
    // variables are put back so that later tests do not run in an engine that is quitting.
    RyExitCode = code;
    RyQuitFlag = 0;
    RyQuitting = false;
}

// A put without a destination replaces what the message box held, and msg names the same
// container. Both rows begin by replacing the text, so neither depends on what an earlier script
// left there.
TEST_F(RuntimeCoreTest, PutWithoutADestinationGoesToTheMessageBox)
{
    const CommandRow rows[] = {
        {"put replaces and after appends", "put \"a\"\nput \"b\" after msg\nput msg into gOut",
         "ab"},
        {"before prepends", "put \"a\" into msg\nput \"b\" before msg\nput msg into gOut", "ba"},
    };
    ExpectRows(rows, sizeof rows / sizeof rows[0]);
}

// In the first row the bytes 200, 201, 202 become 200, 7, 201, 202 and then 200, 7, 201, 202, 9,
// so bytes 1, 2 and 5 read 200, 7 and 9. In the second, one byte takes the place of two, leaving 1
// and 255.
TEST_F(RuntimeCoreTest, PutsIntoBytesOfDataKeepData)
{
    const CommandRow rows[] = {
        {"before and after bytes",
         "put binaryEncode(\"CCC\", 200, 201, 202) into tX\n"
         "put binaryEncode(\"C\", 7) before byte 2 of tX\n"
         "put binaryEncode(\"C\", 9) after byte 4 of tX\n"
         "put byteToNum(byte 1 of tX) && byteToNum(byte 2 of tX) && byteToNum(byte 5 of tX) && "
         "the number of bytes of tX into gOut",
         "200 7 9 5"},
        {"into a byte range",
         "put binaryEncode(\"CCC\", 1, 2, 3) into tX\n"
         "put binaryEncode(\"C\", 255) into byte 2 to 3 of tX\n"
         "put byteToNum(byte 2 of tX) && the number of bytes of tX into gOut",
         "255 2"},
    };
    ExpectRows(rows, sizeof rows / sizeof rows[0]);
}

TEST_F(RuntimeCoreTest, AChunkPutNeedsAContainerItCanEvaluate)
{
    // The index 1/0 cannot be evaluated, so the container of the chunk cannot be either. The
    // statement fails before anything is written, and the handler ends without reaching the last
    // put.
    for (const char *body : {"put \"x\" into char 1 of tV[1/0]", "put \"x\" into byte 1 of tV[1/0]",
                             "delete char 1 of tV[1/0]"})
    {
        EXPECT_EQ(Run("put \"ab\" into tV\n" + std::string(body) + "\nput tV into gOut"), "")
            << body;
        // Spaces around both the list and the code make this look for 96 as a whole code, wherever
        // it stands, and not as part of 196 or 960.
        EXPECT_NE((" " + ErrorCodes() + " ").find(" 96 "), std::string::npos)
            << body << ": " << ErrorCodes();
    }
    // A chunk without a container cannot come from the parser; the routine still refuses it.
    RyExecErrors->Clear();
    // A fresh context, so the error status checked below can only come from this one call.
    RyExecContext context;
    RyChunkSpan span;
    RyExecEngine::EvalChunkContainerText(context, nullptr, false, span);
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    EXPECT_EQ(ExecErrorText().substr(0, 3), "65,");
}

// setFormat changes the format to one decimal, yet 1/3 still prints as 0.33, because the change
// ends with that handler. aThird returns the number itself and not its text: three times it prints
// as 1.00, where three times the text 0.33 would give 0.99.
TEST_F(RuntimeCoreTest, ContextProperties)
{
    const CommandRow rows[] = {
        {"the default number format", "put the numberFormat into gOut", "0.######"},
        {"two fixed digits",
         "set the numberFormat to \"0.00\"\nput the numberFormat & \"|\" & "
         "1/3 & \"|\" & 3/2 into gOut",
         "0.00|0.33|1.50"},
        {"optional digits read back with a zero",
         "set the numberFormat to \"#.###\"\nput the numberFormat & \"|\" & 1/3 & \"|\" & 3/2 "
         "into gOut",
         "0.###|0.333|1.5"},
        {"the number format ends with the handler",
         "set the numberFormat to \"0.00\"\nsetFormat\nput 1/3 & empty into gOut", "0.33"},
        {"case sensitivity",
         "set the caseSensitive to true\nput the caseSensitive && "
         "(\"a\" = \"A\") into gOut",
         "true false"},
        {"the century cut-off", "set the centuryCutoff to 50\nput the centuryCutoff into gOut",
         "50"},
        {"whole matches", "set the wholeMatches to true\nput the wholeMatches into gOut", "true"},
        {"a returned number takes the caller's format",
         "set the numberFormat to \"0.00\"\nput aThird() & \"|\" & aThird() * 3 into gOut",
         "0.33|1.00"},
        {"the error texts are empty",
         "put \"[\" & the scriptExecutionErrors & the scriptParsingErrors & \"]\" into gOut", "[]"},
    };
    ExpectRows(rows, sizeof rows / sizeof rows[0],
               "on setFormat\nset the numberFormat to \"0.#\"\nend setFormat\n"
               "function aThird\nreturn 1/3\nend aThird\n");
}

// A computed number indexes an array by its text under the number format, whether the
// variable holds it unboxed (after add) or as the loop's counter.
TEST_F(RuntimeCoreTest, ArrayKeysOfNumbersFollowTheNumberFormat)
{
    // Under "0.00" the number 2 is stored with the key "2.00", so a["2"] is empty while a[i] finds
    // the element again. Under "00", 5 becomes "05" but -5 stays "-5", since the sign counts
    // towards the width, and 10 is already wide enough. In the last row b is filled through texts
    // and a through the bare counter; both must list their keys in the same order, and 150 + 151
    // gives 301.
    const CommandRow rows[] = {
        {"the default format",
         "put 1 into i\nadd 1 to i\nput \"x\" into a[i]\nput the keys of a into gOut", "2"},
        {"forced decimals",
         "set the numberFormat to \"0.00\"\nput 1 into i\nadd 1 to i\nput \"x\" into a[i]\n"
         "put a[\"2.00\"] & \"|\" & a[\"2\"] & \"|\" & a[i] into gOut",
         "x||x"},
        {"a padded width",
         "set the numberFormat to \"000\"\nrepeat with i = 1 to 2\nput i into a[i]\nend repeat\n"
         "put a[\"002\"] & \"|\" & a[\"2\"] into gOut",
         "002|"},
        {"a fraction",
         "put 1 into i\nadd 0.5 to i\nput \"x\" into a[i]\nput the keys of a into gOut", "1.5"},
        {"a counter and the text of its number are one key",
         "put \"x\" into a[\"7\"]\nput 7 into i\nput \"y\" into a[i]\n"
         "put the number of lines of the keys of a & a[\"7\"] into gOut",
         "1y"},
        {"other texts of the number are other keys",
         "put -3 into i\nput \"n\" into a[i]\nput 0 into j\nput \"z\" into a[j]\n"
         "put a[\"-3\"] & a[\"0\"] & \"|\" & a[\"-0\"] & a[\"03\"] & a[\"0.0\"] into gOut",
         "nz|"},
        {"appending to an element under a counter",
         "repeat with i = 1 to 2\nput \"a\" into e[i]\nput \"b\" after e[i]\n"
         "put \"c\" before e[i]\nend repeat\nput e[2] & e[\"1\"] into gOut",
         "cabcab"},
        {"counters under case sensitivity",
         "set the caseSensitive to true\nput 5 into i\nput \"c\" into a[i]\n"
         "put a[\"5\"] & a[5] into gOut",
         "cc"},
        {"a width that pads with zeros",
         "set the numberFormat to \"00\"\nput 5 into i\nput -5 into j\nput 10 into k\n"
         "put \"p\" into a[i]\nput \"m\" into a[j]\nput \"t\" into a[k]\n"
         "put a[\"05\"] & a[\"5\"] & a[\"-5\"] & a[\"10\"] into gOut",
         "pmt"},
        {"keys of counters in the order of keys of texts",
         "repeat with i = 1 to 300\nput i into a[i]\nput i into b[i & empty]\nend repeat\n"
         "put (the keys of a = the keys of b) && a[150] + b[\"151\"] into gOut",
         "true 301"},
    };
    ExpectRows(rows, sizeof rows / sizeof rows[0]);
}

// A literal operand that reads as another number under convertOctals is read at each use.
TEST_F(RuntimeCoreTest, LiteralOperandsFollowConvertOctals)
{
    // Read as octal, "010" is 8, so adding 1 gives 9 instead of 11. The other product has no
    // leading zero and stays 3 under both settings. Spaces around a quoted number are ignored, so
    // " 4 " + 1 is 5.
    const CommandRow rows[] = {
        {"decimal by default", "put 010 + 1 & \"|\" & 2 * 1.5 into gOut", "11|3"},
        {"octal when asked",
         "set the convertOctals to true\nput \"010\" + 1 & \"|\" & 2 * 1.5 into gOut", "9|3"},
        {"a quoted literal", "put \"7\" - 2 & \"|\" & \" 4 \" + 1 into gOut", "5|5"},
    };
    ExpectRows(rows, sizeof rows / sizeof rows[0]);
}

TEST_F(RuntimeCoreTest, TheRecursionLimitStaysWithinTheStack)
{
    // The tests share this limit and the effective stack size changed below, so both are saved and
    // put back.
    uint32_t saved = RyRecursionLimit;
    // The highest limit a script may set: the stack less a reserve of 64 KiB. The size is widened
    // before the subtraction so that the result is not cut to 32 bits.
    uint64_t room = uint64_t(RyEffectiveStackSize) - 65536;
    // The floor is three times the stack in use, and never below 64 KiB.
    uint64_t floor =
        std::stoull(Run("set the recursionLimit to 0\nput the recursionLimit into gOut"));
    EXPECT_GE(floor, 65536u);
    EXPECT_LE(floor, room);
    // Four thousand million still fits in 32 unsigned bits, so it is the clamp to the room and not
    // an overflow that brings it down.
    EXPECT_EQ(Run("set the recursionLimit to 4000000000\nput the recursionLimit into gOut"),
              std::to_string(room));
    // A stack smaller than the reserve leaves no room rather than wrapping.
    uint32_t effective = RyEffectiveStackSize;
    // Subtracting the reserve of 65536 from 1000 without a sign would wrap to a huge limit. The
    // expected 0 also shows that the room wins over the floor of 64 KiB when the two conflict.
    RyEffectiveStackSize = 1000;
    EXPECT_EQ(Run("set the recursionLimit to 500000\nput the recursionLimit into gOut"), "0");
    RyEffectiveStackSize = effective;
    RyRecursionLimit = saved;
}

// Reading a library that has no mapping is an error, 907, and does not simply answer empty. Names
// are matched without regard to case, so a mapping set for "Lib" is found under "lib".
TEST_F(RuntimeCoreTest, LibraryMapping)
{
    EXPECT_EQ(Run("put the vurLibraryMapping[\"never\"] into gOut"), "");
    EXPECT_EQ(ErrorCodes().substr(0, 3), "907") << ErrorCodes();
    EXPECT_EQ(Run("set the vurLibraryMapping[\"Lib\"] to \"/x\"\n"
                  "put the vurLibraryMapping[\"lib\"] into gOut"),
              "/x");
    EXPECT_EQ(ErrorCodes(), "");
}

} // namespace
