// "answer" and "ask" through scripted dialog stacks made here: each test's dialog is a stack
// of the running program whose "respond" handler plays the user, reading Rydialogdata and
// leaving its answer there. The screen of these tests delivers one "respond" per wait and then
// closes the dialog, as a click on its button would; without a dialog stack nothing opens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "exec/interface/dialog.h"
#include "exec/interface/interface.h"
#include "exec/security/secure_mode.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "platform/interface/printer.h"
#include "platform/interface/screen_context.h"
#include "script/run_state.h"
#include "script/tests/command_run_support.h"
#include "stack/core/stack.h"

namespace
{

// The user at the dialog: one "respond" to the open dialog per wait, then the dialog closes
// unless its script put "true" into gStayOpen.
class DialogScreen : public RyScreenContext
{
  public:
    RyStack *dialog = nullptr;
    uint32_t waits = 0;
    uint32_t mode = 0;
    bool tracing = false;
    // Whether the screen offers the system's print dialogs.
    bool print_dialogs = false;
    bool HasFeature(uint32_t feature) override { return print_dialogs && feature == 3; }

    bool Wait(double, bool, bool) override
    {
        waits++;
        if (dialog == nullptr || dialog->GetOpenCount() == 0) return false;
        mode = dialog->GetMode();
        tracing = RyDebugTracing;
        RyOwned<RyName> respond;
        EXPECT_TRUE(RyNameCreateWithNativeChars("respond", 7, respond.out()));
        (void)dialog->Message(respond, nullptr, true, true);
        RyVariable *stay = RyVariableFindGlobalWithCString("gStayOpen");
        bool stay_open = false;
        if (stay != nullptr && stay->GetValueRef() != nullptr)
        {
            RyExecContext context;
            RyOwned<RyString> text;
            stay_open = context.ConvertToString(stay->GetValueRef(), text.out()) &&
                        RyStringIsEqualToCString(text.get(), "true", kRyStringOptionCaseless);
        }
        if (!stay_open) dialog->CloseWindow();
        return false;
    }
};

class AnswerAskTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
        RyScreenContextSet(&screen);
    }
    void TearDown() override
    {
        RyScreenContextSet(nullptr);
        RySecureModeMask = 0;
        RyDebugTracing = false;
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyPredefinedNamesFinalize();
        CommandRunTest::TearDown();
    }

    // A dialog stack of the name whose "respond" handler is the body; what the dialog was
    // handed is in gSeen.
    RyStack *AddDialog(const char *name, const std::string &body)
    {
        std::string text = std::string("script \"") + name +
                           "\"\nglobal Rydialogdata, gSeen, gStayOpen\non respond\n"
                           "put Rydialogdata into gSeen\n" +
                           body + "\nend respond\n";
        RyStack *stack = RyDispatcher->CreateScriptOnlyStack(text.data(), uint32_t(text.size()),
                                                             kRyStringEncodingUTF8);
        EXPECT_NE(stack, nullptr) << text;
        if (stack == nullptr) return nullptr;
        RyDispatcher->AppendStack(stack);
        screen.dialog = stack;
        return stack;
    }

    // The body run, then "it" and the result as "it=…;result=…", NULs shown as "|".
    std::string RunDialog(const std::string &body)
    {
        return Shown(Run("global gOut\n" + body +
                         "\nput \"it=\" & it & \";result=\" & the result into gOut"));
    }

    static std::string Shown(std::string text)
    {
        for (char &c : text)
            if (c == '\0') c = '|';
        return text;
    }

    DialogScreen screen;
};

// Without a dialog stack nothing opens and "it" holds the dialog data text: the command word,
// the dialog type and each argument after a NUL (a missing one only the NUL).
TEST_F(AnswerAskTest, WithoutADialogStackItHoldsTheDialogData)
{
    const CommandRow rows[] = {
        {"notify with buttons", "answer \"Hello\" with \"OK\" or \"Cancel\" titled \"T\"",
         "it=answer plain|T|Hello|OK\nCancel|false;result="},
        {"notify kind", "answer information \"Note\"",
         "it=answer information||Note||false;result="},
        {"warning", "answer warning \"W\" with \"Go\" and \"Stop\"",
         "it=answer warning||W|Go\nStop|false;result="},
        {"right-to-left prompt", "answer textDecode(\"\xD7\x90\", \"UTF-8\") with \"OK\"",
         "it=answer plain||\xD7\x90|OK|true;result="},
        {"ask question", "ask \"Name?\" with \"Bob\"", "it=ask question||Name?|Bob|false;result="},
        {"ask kind", "ask warning \"Sure?\"", "it=ask warning||Sure?||false;result="},
        {"ask color starts the question", "ask color with \"x\"",
         "it=ask question||color|x|false;result="},
        {"ask password", "ask password \"Key\" with \"k\"", "it=ask password||Key|k;result="},
        {"ask password clear", "ask password clear \"Key\"", "it=ask clear||Key|;result="},
        {"answer file with filter", "answer file \"Pick\" with \"a.txt\" with filter \"*.txt\"",
         "it=answer file||Pick|*.txt|a.txt|;result="},
        {"answer file of type", "answer file \"Pick\" of type \"TEXT\"",
         "it=answer file||Pick|TEXT||;result="},
        {"answer files with types",
         "answer files \"Pick\" with \"d\" with type \"A|a\" or type \"B|b\"",
         "it=answer files||Pick||d|A|a\nB|b;result="},
        {"a path with a slash is resolved", "answer file \"P\" with \"/tmp/./a.txt\"",
         "it=answer file||P||/tmp/a.txt|;result="},
        {"answer folder", "answer folder \"Where\" with \"here\"",
         "it=answer folder||Where||here;result="},
        {"ask file", "ask file \"Save\" with \"out.txt\" with filter \"*.txt\" titled \"S\"",
         "it=ask file|S|Save|*.txt|out.txt|;result="},
        {"ask file with types", "ask file \"Save\" with type \"Text|txt\"",
         "it=ask file||Save|||Text|txt;result="},
        {"answer color", "answer color", "it=answer color||;result="},
        {"answer color with a colour", "answer color with \"255,0,0\"",
         "it=answer color||255,0,0;result="},
    };
    for (const CommandRow &row : rows)
    {
        EXPECT_EQ(RunDialog(row.body), row.expected) << row.name;
        EXPECT_EQ(FirstExecError(), "") << row.name;
    }
}

TEST_F(AnswerAskTest, NotifyDialogAnswersTheButton)
{
    ASSERT_NE(AddDialog("Answer Dialog", "put \"Cancel\" into Rydialogdata"), nullptr);
    EXPECT_EQ(RunDialog("answer error \"Oops\" with \"Retry\" or \"Cancel\""), "it=Cancel;result=");
    EXPECT_EQ(Shown(Global("gSeen")), "answer error||Oops|Retry\nCancel|false");
    // Modal, and the running context's tracing off while the dialog runs.
    EXPECT_EQ(screen.mode, 5u);
    EXPECT_FALSE(screen.tracing);
}

TEST_F(AnswerAskTest, AnEmptyAnswerIsACancel)
{
    ASSERT_NE(AddDialog("Answer Dialog", "put empty into Rydialogdata"), nullptr);
    EXPECT_EQ(RunDialog("answer \"Go?\" with \"OK\""), "it=;result=Cancel");
}

TEST_F(AnswerAskTest, TheDialogRunsUntilItCloses)
{
    // The first event types, the second closes.
    ASSERT_NE(AddDialog("Ask Dialog", "if gStayOpen is empty then\n"
                                      "put \"true\" into gStayOpen\n"
                                      "put \"half\" into Rydialogdata\n"
                                      "else\n"
                                      "put \"false\" into gStayOpen\n"
                                      "put Rydialogdata && \"done\" into Rydialogdata\n"
                                      "end if"),
              nullptr);
    EXPECT_EQ(RunDialog("ask \"Name?\" as sheet"), "it=half done;result=");
    EXPECT_EQ(screen.waits, 2u);
    EXPECT_EQ(screen.mode, 6u);
    EXPECT_EQ(screen.dialog->GetOpenCount(), 0u);
    EXPECT_EQ(screen.dialog->GetMode(), 0u);
}

// An ask dialog that leaves exactly one NUL is cancelled; an empty answer is an answer.
TEST_F(AnswerAskTest, AskCancelIsASingleNul)
{
    ASSERT_NE(AddDialog("Ask Dialog", "global gReply\nput gReply into Rydialogdata"), nullptr);
    EXPECT_EQ(RunDialog("global gReply\nput numToChar(0) into gReply\nask \"Name?\" with \"Bob\""),
              "it=;result=Cancel");
    EXPECT_EQ(RunDialog("global gReply\nput empty into gReply\nput \"x\" into it\nask \"Name?\""),
              "it=;result=");
}

// The typed password is the caller's alone: Rydialogdata is emptied once it is read.
TEST_F(AnswerAskTest, TypedPasswordLeavesNoTrace)
{
    ASSERT_NE(AddDialog("Ask Dialog", "put \"s3cret\" into Rydialogdata"), nullptr);
    EXPECT_EQ(RunDialog("ask password \"Key\""), "it=s3cret;result=");
    EXPECT_EQ(Shown(Global("Rydialogdata")), "");
    EXPECT_EQ(Run("put the dialogData into gOut"), "");
    // A question keeps its answer where the dialog left it.
    EXPECT_EQ(RunDialog("ask \"Name?\""), "it=s3cret;result=");
    EXPECT_EQ(Global("Rydialogdata"), "s3cret");
}

TEST_F(AnswerAskTest, FileAndFolderDialogsNeedDiskAccess)
{
    ASSERT_NE(AddDialog("File Selector", "put \"/tmp/x\" into Rydialogdata"), nullptr);
    RySecureModeMask = 1u << kRySecureModeDisk;
    const char *bodies[] = {"answer file \"P\"", "answer files \"P\" with type \"T|t\"",
                            "answer folder \"P\"", "ask file \"P\"",
                            "ask file \"P\" with type \"T|t\""};
    for (const char *body : bodies)
    {
        Run(body);
        EXPECT_EQ(FirstExecError(), "679") << body;
    }
    EXPECT_EQ(screen.waits, 0u);
    RySecureModeMask = 0;
    EXPECT_EQ(RunDialog("answer file \"P\""), "it=/tmp/x;result=");
    EXPECT_EQ(Shown(Global("gSeen")), "answer file||P|||");
}

TEST_F(AnswerAskTest, PrinterDialogsNeedPrinting)
{
    RySecureModeMask = 1u << kRySecureModePrinting;
    Run("answer printer");
    EXPECT_EQ(FirstExecError(), "684");
    RySecureModeMask = 0;
    EXPECT_EQ(RunDialog("answer page setup"), "it=answer pagesetup;result=");
    EXPECT_EQ(RunDialog("answer effect"), "it=;result=Cancel");
}

// A printer whose own dialogs answer as set: 0 done, 1 cancelled, 2 failed.
class DialogPrinter final : public RyPrinter
{
  public:
    int32_t answer = 0;
    uint32_t shown = 0;

  protected:
    int32_t DoPrinterSetup(bool) override { return ++shown, answer; }
    int32_t DoPageSetup(bool) override { return ++shown, answer; }
};

// With the system's print selector on and a screen that has print dialogs, the printer's own
// dialog answers without a dialog stack; otherwise the scripted dialog runs as before.
TEST_F(AnswerAskTest, PrinterDialogsOfTheSystem)
{
    struct Row
    {
        const char *name;
        bool print_selector, file_selector, screen_dialogs;
        int32_t answer;
        const char *command, *expected;
        uint32_t shown;
    };
    const char *unsupported = "it=non-system page setup dialogs not supported;result=Cancel";
    const Row rows[] = {
        {"done", true, true, true, 0, "answer printer", "it=;result=", 1},
        {"cancelled", true, true, true, 1, "answer printer as sheet", "it=cancel;result=Cancel", 1},
        {"failed", true, true, true, 2, "answer page setup",
         "it=unable to open dialog;result=Cancel", 1},
        {"no file selector", true, false, true, 0, "answer printer", unsupported, 0},
        {"no print selector", false, true, true, 0, "answer printer",
         "it=answer printer;result=", 0},
        {"no screen dialogs", true, true, false, 0, "answer page setup",
         "it=answer pagesetup;result=", 0},
    };
    DialogPrinter printer;
    printer.Reset();
    RyCurrentPrinter = &printer;
    bool print_selector = false;
    RyExecContext context;
    RyExecInterface::GetSystemPrintSelector(context, print_selector);
    const bool file_selector = RySystemFileSelector;
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        printer.answer = row.answer;
        printer.shown = 0;
        RyExecInterface::SetSystemPrintSelector(context, row.print_selector);
        RySystemFileSelector = row.file_selector;
        screen.print_dialogs = row.screen_dialogs;
        EXPECT_EQ(RunDialog(row.command), row.expected);
        EXPECT_EQ(printer.shown, row.shown);
    }
    RyExecInterface::SetSystemPrintSelector(context, print_selector);
    RySystemFileSelector = file_selector;
    RyCurrentPrinter = nullptr;
    printer.Finalize();
}

TEST_F(AnswerAskTest, FileDialogCancel)
{
    ASSERT_NE(AddDialog("File Selector", "global gReply\nput gReply into Rydialogdata"), nullptr);
    EXPECT_EQ(RunDialog("global gReply\nput empty into gReply\nanswer folder \"P\""),
              "it=;result=Cancel");
    EXPECT_EQ(RunDialog("global gReply\nput numToChar(0) into gReply\nask file \"P\""),
              "it=;result=Cancel");
}

TEST_F(AnswerAskTest, ColorChooser)
{
    ASSERT_NE(AddDialog("Color Chooser", "global gReply\nput gReply into Rydialogdata"), nullptr);
    EXPECT_EQ(RunDialog("global gReply\nput \"0,128,255\" into gReply\n"
                        "answer color with \"#102030\" titled \"Ink\""),
              "it=0,128,255;result=");
    EXPECT_EQ(Shown(Global("gSeen")), "answer color|Ink|16,32,48");
    // A value that is no colour starts the chooser without one.
    EXPECT_EQ(RunDialog("global gReply\nput empty into gReply\nanswer color with \"no colour\""),
              "it=;result=Cancel");
    EXPECT_EQ(Shown(Global("gSeen")), "answer color||");
}

TEST_F(AnswerAskTest, ColorDialogColors)
{
    std::string black13(13, '\n');
    EXPECT_EQ(Run("set the colorDialogColors to \"255,0,0\" & cr & cr & \"0,0,255\"\n"
                  "put the colorDialogColors into gOut"),
              "255,0,0\n\n0,0,255" + black13);
    // A line that is no colour stores nothing.
    EXPECT_EQ(Run("set the colorDialogColors to \"1,2,3\" & cr & \"no colour\"\n"
                  "put the colorDialogColors into gOut"),
              "255,0,0\n\n0,0,255" + black13);
    EXPECT_EQ(Run("set the colorDialogColors to empty\nput the colorDialogColors into gOut"),
              std::string(15, '\n'));
}

TEST_F(AnswerAskTest, ParseErrors)
{
    EXPECT_TRUE(HasParseError("answer page", "11"));
    EXPECT_TRUE(HasParseError("answer", "12"));
    EXPECT_TRUE(HasParseError("answer file \"x\" with filter", "12"));
    EXPECT_TRUE(HasParseError("answer \"x\" as window", "12"));
    EXPECT_TRUE(HasParseError("answer \"x\" titled", "13"));
    EXPECT_TRUE(HasParseError("ask", "19"));
    EXPECT_TRUE(HasParseError("ask \"x\" with", "20"));
    EXPECT_EQ(ParseErrorCodes("answer page setup\nask \"x\" with hint \"y\""), "");
}

} // namespace
