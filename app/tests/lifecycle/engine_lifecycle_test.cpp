// The engine's whole life in process: start-up from a command line and an environment, the main
// loop until it quits on its own, and shut-down. Each test runs the engine's own start-up, so
// these run apart from the object tests' shared environment.
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "app/program_entry.h"
#include "app/tests/lifecycle/engine_test_support.h"
#include "exec/date/date.h"
#include "exec/files/files.h"
#include "exec/files/font_files.h"
#include "exec/security/secure_mode.h"
#include "foundation/system/system.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "objects/appearance/patterns.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/io/primitives.h"
#include "platform/host/tests/run_command.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/exec_context.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "stack/card/card.h"
#include "stack/control/kinds.h"
#include "stack/core/engine_hooks.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/group/group.h"
#include "testing/test_text.h"
#include "vm/script.h"

namespace
{

std::vector<std::string> &Log()
{
    static std::vector<std::string> log;
    return log;
}

std::string NameText(RyNameRef name)
{
    return Utf8(TextOf(RyNameGetString(name)));
}

// A card whose handlers only write down what reached them.
class LoggingCard : public RyCard
{
  public:
    std::string tag = "card";
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef message, RyParameter *, RyObject *) override
    {
        Log().push_back(tag + " " + NameText(message));
        return kRyExecStatusNormal;
    }
};

class EngineLifecycleTest : public EngineStartupTest
{
  protected:
    std::vector<RyStringRef> argv;
    std::vector<RyStringRef> envp;

    void TearDown() override
    {
        EngineStartupTest::TearDown();
        for (RyStringRef each : argv)
            RyValueRelease(each);
        for (RyStringRef each : envp)
            if (each != nullptr) RyValueRelease(each);
        Log().clear();
    }
    static RyStringRef Make(const std::string &text)
    {
        // As the program entry reads them: bytes that are no UTF-8 become U+FFFD.
        RyStringRef string = nullptr;
        EXPECT_TRUE(RyEntryDecodeBytes(text.data(), uint32_t(text.size()), string));
        return string;
    }
    // Starts the engine on "/opt/app/vantrel" and the arguments.
    bool Start(const std::vector<std::string> &arguments,
               const std::vector<std::string> &environment = {})
    {
        argv.push_back(Make("/opt/app/vantrel"));
        for (const std::string &each : arguments)
            argv.push_back(Make(each));
        for (const std::string &each : environment)
            envp.push_back(Make(each));
        envp.push_back(nullptr);
        RyEngineStartupArgs args = {int32_t(argv.size()), argv.data(), envp.data(), nullptr,
                                    nullptr};
        started = true;
        return RyEngineStartup(args);
    }
    static std::string Global(const std::string &name)
    {
        RyVariable *variable = RyVariableFindGlobalWithCString(name.c_str());
        if (variable == nullptr) return "<none>";
        RyExecContext context;
        RyOwned<RyString> text;
        if (!context.ConvertToString(variable->GetValueRef(), text.out())) return "<bad>";
        return Utf8(TextOf(text));
    }
    static int RunUntilQuit()
    {
        int passes = 0;
        while (RyQuitFlag == 0 && passes < 1000)
        {
            RyMainLoopIteration();
            passes++;
        }
        return passes;
    }
};

TEST_F(EngineLifecycleTest, ArgumentsBecomeNumberedGlobals)
{
    ASSERT_TRUE(Start({"-u", "a", "-files", "b", "-h", "-i", "-p", "-w", "-U", "-g", "=0+0"}));
    EXPECT_EQ(Global("$0"), "/opt/app/vantrel");
    EXPECT_EQ(Global("$1"), "a");
    EXPECT_EQ(Global("$2"), "b");
    // "-h" cannot reach the usage once "$0" exists; the others are no switches here.
    EXPECT_EQ(Global("$3"), "-h");
    EXPECT_EQ(Global("$4"), "-i");
    EXPECT_EQ(Global("$7"), "-U");
    EXPECT_EQ(Global("$8"), "<none>");
    EXPECT_EQ(Global("$#"), "8");
    EXPECT_TRUE(RyNoUI);
    EXPECT_TRUE(RySecureFlag);
    EXPECT_EQ(RySecureModeMask, 2047u);
    EXPECT_EQ(RyStartupArgumentCount, 8u);
}

TEST_F(EngineLifecycleTest, SwitchesWithValues)
{
    ASSERT_TRUE(Start({"-u", "-v", "42", "-display", ":1", "-m", "-n", "-x", "+s"}));
    EXPECT_EQ(RyVisualId, 42u);
    EXPECT_EQ(Utf8(TextOf(RyDisplayName)), ":1");
    EXPECT_FALSE(RyMemoryMappedFiles);
    EXPECT_TRUE(RyScreenNoPixmaps);
    EXPECT_FALSE(RyAntialiasedFonts);
    EXPECT_TRUE(RySharedMemoryOn);
    EXPECT_EQ(Global("$#"), "1");
    EXPECT_EQ(RySecureModeMask, 0u);
}

TEST_F(EngineLifecycleTest, BadSwitchesFailWithTheirMessage)
{
    struct Row
    {
        const char *name;
        std::vector<std::string> arguments;
        const char *message;
    };
    const Row rows[] = {
        {"display without a value", {"-u", "-d"}, "bad display name"},
        {"display before a switch", {"-u", "-d", "-u"}, "bad display name"},
        {"visual id before a switch", {"-u", "-v", "-1"}, "bad visual id"},
        {"visual id that is no number", {"-u", "-visualid", "x1"}, "bad visual id"},
        {"geometry last", {"-u", "-geometry"}, "bad geometry"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Start(row.arguments));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("/opt/app/vantrel: ") + row.message + "\n");
        RyEngineShutdown();
        started = false;
        for (RyStringRef each : argv)
            RyValueRelease(each);
        argv.clear();
        for (RyStringRef each : envp)
            if (each != nullptr) RyValueRelease(each);
        envp.clear();
    }
}

// A start after a run that changed them finds the runtime's settings at their defaults again.
TEST_F(EngineLifecycleTest, StartUpResetsTheRuntimeSettings)
{
    RyExecContext context;
    RyExecDate::SetTwelveHourTime(context, false);
    RyExecFiles::SetHideConsoleWindows(context, true);
    ASSERT_TRUE(Start({"-u"}));
    bool twelve = false, hidden = true;
    RyExecDate::GetTwelveHourTime(context, twelve);
    RyExecFiles::GetHideConsoleWindows(context, hidden);
    EXPECT_TRUE(twelve);
    EXPECT_FALSE(hidden);
}

// Stack files are big-endian and the hosts little-endian: the reset clears the swap flag and
// start-up sets it, so every stack file the engine reads or writes is in the one byte order.
TEST_F(EngineLifecycleTest, StartUpSetsTheStackFilesByteOrder)
{
    (void)RyIOByteOrderSwitch(true);
    RyEngineResetDefaults();
    EXPECT_FALSE(RyIOByteOrderGetSwap());
    ASSERT_TRUE(Start({"-u"}));
    EXPECT_TRUE(RyIOByteOrderGetSwap());
}

TEST_F(EngineLifecycleTest, TheEnvironment)
{
    ASSERT_TRUE(Start({"-u"}, {"PATH=/bin", "PATH=/usr/bin", "HOME=/home/x", "LONELY", "A-B=1",
                               "#x=2", "1x=3", "=", "EMPTY=", "RYNOFILES=0", "HOME"}));
    auto value = [](const char *name)
    {
        RyOwned<RyName> key;
        RyValueRef found;
        if (!RyNameCreateWithNativeChars(name, uint32_t(strlen(name)), key.out()) ||
            !RyArrayFetchValue(RyEnvironment, false, key, found))
            return std::string("<none>");
        return Utf8(TextOf(RyValueAs<RyString>(found)));
    };
    EXPECT_EQ(value("PATH"), "/bin");
    EXPECT_EQ(value("path"), "/bin");
    EXPECT_EQ(value("HOME"), "/home/x");
    EXPECT_EQ(value("LONELY"), "");
    EXPECT_EQ(value("A-B"), "1");
    EXPECT_EQ(value("EMPTY"), "");
    EXPECT_EQ(Global("$PATH"), "/bin");
    EXPECT_EQ(RyVariableFindGlobalWithCString("$A-B"), nullptr);
    EXPECT_EQ(RyVariableFindGlobalWithCString("$#x"), nullptr);
    EXPECT_EQ(RyVariableFindGlobalWithCString("$1x"), nullptr);
    // A value beginning with "0" leaves the restrictions off.
    EXPECT_EQ(RySecureModeMask, 0u);
}

TEST_F(EngineLifecycleTest, NoFilesFromTheEnvironment)
{
    ASSERT_TRUE(Start({"-u"}, {"RYNOFILES=yes"}));
    EXPECT_TRUE(RySecureFlag);
    EXPECT_EQ(RySecureModeMask, 2047u);
}

TEST_F(EngineLifecycleTest, ManyAndOddArguments)
{
    constexpr int kMany = 3000;
    std::vector<std::string> arguments = {"-u", "", "\xff\xfe", "="};
    for (int i = 0; i < kMany; i++)
        arguments.push_back("x");
    ASSERT_TRUE(Start(arguments));
    EXPECT_EQ(Global("$#"), std::to_string(kMany + 4));
    EXPECT_EQ(Global("$1"), "");
    EXPECT_EQ(Global("$2"), "\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(Global("$3"), "=");
    EXPECT_EQ(Global("$" + std::to_string(kMany + 3)), "x");
}

TEST_F(EngineLifecycleTest, NumberedGlobalsCountPast16Bits)
{
    ASSERT_TRUE(Start({"-u"}));
    // As after 65,535 arguments: the next ones go on counting instead of wrapping onto "$0".
    RyNumberedGlobalCount = 65535;
    RyStringRef argument = Make("late");
    ASSERT_TRUE(RyEngineAddArgumentGlobal(argument));
    ASSERT_TRUE(RyEngineAddArgumentGlobal(argument));
    RyValueRelease(argument);
    EXPECT_EQ(Global("$65535"), "late");
    EXPECT_EQ(Global("$65536"), "late");
    EXPECT_EQ(Global("$0"), "/opt/app/vantrel");
    EXPECT_EQ(RyNumberedGlobalCount, 65537u);
}

TEST_F(EngineLifecycleTest, ListsThatCannotBeMadeFailStartUpWithAReason)
{
    RyEngineStackHooks saved = RyEngineStackLayer;
    RyEngineStackLayer.create = [] { return false; };
    EXPECT_FALSE(Start({"-u"}));
    RyEngineStackLayer = saved;
    ASSERT_NE(RyTheResult, nullptr);
    RyExecContext context;
    RyOwned<RyString> reason;
    ASSERT_TRUE(context.ConvertToString(RyTheResult->GetValueRef(), reason.out()));
    EXPECT_EQ(Utf8(TextOf(reason)), "can't create the engine's templates and lists");
}

TEST_F(EngineLifecycleTest, AHeadlessRunSendsShutDownOnceAndEndsWithZero)
{
    ASSERT_TRUE(Start({"-u"}));
    RyStack *stack = new RyStack;
    LoggingCard *card = new LoggingCard;
    card->SetId(stack->NextObjectId());
    stack->AddCard(card);
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    Log().clear();
    RunUntilQuit();
    EXPECT_EQ(Log(), std::vector<std::string>{"card shutDown"});
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    delete stack;
    started = false;
    EXPECT_EQ(RyEngineShutdown(), 0);
}

// A use of a pattern nobody gave back, as a crash in a close would leave.
RyObject s_patterned_image;

RyPatternRef LeakPatternUse()
{
    RyPatternCacheSetImageHooks([](RyObject *, uint32_t) { return &s_patterned_image; },
                                [](RyObject *) -> RyPatternRef
                                {
                                    uint32_t pixel = 0xFF000000;
                                    RyGRaster raster = {kRyGRasterFormatARGB, 1, 1, 4, &pixel};
                                    RyPatternRef pattern = nullptr;
                                    EXPECT_TRUE(RyPatternCreateWithImage(raster, 1, 0, pattern));
                                    return pattern;
                                });
    RyPatternRef pattern = RyPatternCacheAcquire(1, nullptr);
    RyPatternCacheSetImageHooks(nullptr, nullptr);
    return pattern;
}

TEST_F(EngineLifecycleTest, StartUpAndShutDownEmptyThePatternCache)
{
    ASSERT_NE(LeakPatternUse(), nullptr);
    ASSERT_EQ(RyPatternCacheCount(), 1u);
    ASSERT_TRUE(Start({"-u"}));
    EXPECT_EQ(RyPatternCacheCount(), 0u) << "start-up begins with no pattern in use";
    ASSERT_NE(LeakPatternUse(), nullptr);
    started = false;
    EXPECT_EQ(RyEngineShutdown(), 0);
    EXPECT_EQ(RyPatternCacheCount(), 0u) << "shut-down drops what is left";
}

TEST_F(EngineLifecycleTest, TheDefaultContextAnswersForTheRootUntilShutDown)
{
    RyObjectHandle *handle = nullptr;
    RyExecContext::GetDefaultObjectHandle(handle);
    EXPECT_EQ(handle, nullptr);
    ASSERT_TRUE(Start({"-u"}));
    RyExecContext::GetDefaultObjectHandle(handle);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(RyObjectHandle::Get(handle), RyDispatcher);
    started = false;
    EXPECT_EQ(RyEngineShutdown(), 0);
    // The caller's reference outlives the root; the object it names has gone.
    EXPECT_FALSE(RyObjectHandle::IsValid(handle));
    RyObjectHandle::Release(handle);
    RyExecContext::GetDefaultObjectHandle(handle);
    EXPECT_EQ(handle, nullptr);
}

TEST_F(EngineLifecycleTest, APendingMessageAndTheTraceTarget)
{
    ASSERT_TRUE(Start({"-u"}));
    RyStack *stack = new RyStack;
    LoggingCard *card = new LoggingCard;
    card->SetId(stack->NextObjectId());
    stack->AddCard(card);
    LoggingCard *traced = new LoggingCard;
    traced->tag = "traced";
    traced->SetOwner(stack);
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    RyObjectHandle::AssignFromObject(RyTraceTarget, traced);
    RyOwned<RyName> later;
    ASSERT_TRUE(RyNameCreateWithNativeChars("later", 5, later.out()));
    uint32_t id;
    ASSERT_TRUE(RyScreenContextGet().AddTimedMessage(RyObjectHandle::Retain(card->GetHandle()),
                                                     RyValueRetain(later.get()),
                                                     RyScreenGetCurrentTime() + 0.05, nullptr, id));
    Log().clear();
    int passes = RunUntilQuit();
    EXPECT_GE(passes, 2);
    EXPECT_EQ(Log(), (std::vector<std::string>{"card later", "traced traceDone", "card shutDown"}));

    // A target that died before the pass is owed nothing.
    RyQuitFlag = 0;
    RyObjectHandle::AssignFromObject(RyTraceTarget, traced);
    delete traced;
    ASSERT_TRUE(RyScreenContextGet().AddTimedMessage(RyObjectHandle::Retain(card->GetHandle()),
                                                     RyValueRetain(later.get()),
                                                     RyScreenGetCurrentTime() + 0.01, nullptr, id));
    Log().clear();
    RunUntilQuit();
    EXPECT_EQ(Log(), (std::vector<std::string>{"card later", "card shutDown"}));
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    delete stack;
}

TEST_F(EngineLifecycleTest, StacksCloseAtShutDownBeforeMessagesAreLocked)
{
    ASSERT_TRUE(Start({"-u"}));
    RyOwned<RyName> closing;
    ASSERT_TRUE(RyNameCreateWithNativeChars("closeStack", 10, closing.out()));
    auto *stack = new RyStack;
    LoggingCard *card = new LoggingCard;
    card->SetId(stack->NextObjectId());
    stack->AddCard(card);
    stack->OpenWindow(kRyStackModeTopLevel);
    ASSERT_TRUE(RyOpenStacks->Add(stack));
    Log().clear();
    // An open stack keeps the engine running, here for as long as a pass waits for a message.
    uint32_t id;
    ASSERT_TRUE(RyScreenContextGet().AddTimedMessage(RyObjectHandle::Retain(card->GetHandle()),
                                                     RyValueRetain(closing.get()),
                                                     RyScreenGetCurrentTime() + 0.01, nullptr, id));
    EXPECT_TRUE(RyMainLoopIteration());
    EXPECT_EQ(RyQuitFlag, 0u);
    // The engine's deletion pools free it at the end of shut-down.
    stack->ScheduleDeletion(false);
    EXPECT_EQ(Log(), std::vector<std::string>{"card closeStack"});
    Log().clear();
    started = false;
    EXPECT_EQ(RyEngineShutdown(), 0);
    // The close of the window tells the card's scripts, before messages are locked.
    EXPECT_EQ(Log(), (std::vector<std::string>{"card closeCard", "card closeStack"}));
    // Shut-down leaves the messages locked: nothing sent afterwards reaches a script.
    EXPECT_TRUE(RyLockMessages);
}

// A control class registered for the button kind, as the button class registers itself.
class KindControl : public RyControl
{
  public:
    uint32_t GetType() const override { return kRyTypeButton; }
    const char *GetTypeName() const override { return "button"; }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
    RyControl *Clone(bool, uint32_t, bool) override { return nullptr; }
};

TEST_F(EngineLifecycleTest, StartUpMakesATemplateOfEveryKindThatHasAClass)
{
    RyControlKindRegister(kRyKindButton, []() -> RyControl * { return new KindControl; });
    RyControlKindRegister(kRyKindField, nullptr);
    ASSERT_TRUE(Start({"-u"}));
    EXPECT_NE(dynamic_cast<RyStack *>(RyTemplateGet(kRyTemplateStack)), nullptr);
    EXPECT_NE(dynamic_cast<RyCard *>(RyTemplateGet(kRyTemplateCard)), nullptr);
    EXPECT_NE(dynamic_cast<RyGroup *>(RyTemplateGet(kRyTemplateGroup)), nullptr);
    EXPECT_NE(dynamic_cast<KindControl *>(RyTemplateGet(kRyTemplateButton)), nullptr);
    // No class, no template; start-up goes on all the same.
    EXPECT_EQ(RyTemplateGet(kRyTemplateField), nullptr);
    EXPECT_EQ(RyTemplateGet(3), nullptr);
    EXPECT_EQ(RyTemplateGet(16), nullptr);

    // What a script set on a template goes with a reset.
    RyObject *button = RyTemplateGet(kRyTemplateButton);
    button->SetFlags(button->GetFlags() & ~uint32_t(kRyObjectFlagVisible));
    EXPECT_TRUE(RyTemplateReset(kRyTemplateButton));
    EXPECT_NE(RyTemplateGet(kRyTemplateButton)->GetFlags() & kRyObjectFlagVisible, 0u);
    EXPECT_FALSE(RyTemplateReset(kRyTemplateField));

    started = false;
    RyEngineShutdown();
    RyControlKindRegister(kRyKindButton, nullptr);
    EXPECT_EQ(RyTemplateGet(kRyTemplateStack), nullptr);
    EXPECT_EQ(RyTemplateGet(kRyTemplateButton), nullptr);
}

// A screen that loads every font file it is given, writes down every unload it is asked for
// and refuses to unload the one path it is told to keep.
class FontFileScreen : public RyScreenContext
{
  public:
    std::vector<std::string> unloaded;
    std::string refused;
    bool LoadFontFile(RyStringRef, bool, void *&r_handle) override
    {
        r_handle = this;
        return true;
    }
    bool UnloadFontFile(RyStringRef path, bool, void *) override
    {
        unloaded.push_back(Utf8(TextOf(path)));
        return unloaded.back() != refused;
    }
};

// Which path the screen keeps, if any.
class ShutDownFontFiles : public EngineLifecycleTest,
                          public testing::WithParamInterface<const char *>
{
};

TEST_P(ShutDownFontFiles, UnloadEveryFileOnceNewestFirst)
{
    ASSERT_TRUE(Start({"-u"}));
    FontFileScreen screen;
    screen.refused = GetParam();
    RyScreenContextSet(&screen);
    RyOwned<RyString> first, second;
    ASSERT_TRUE(RyStringCreateWithCString("/fonts/a.ttf", first.out()));
    ASSERT_TRUE(RyStringCreateWithCString("/fonts/b.ttf", second.out()));
    ASSERT_TRUE(RyFontLoadFile(first, false));
    ASSERT_TRUE(RyFontLoadFile(second, true));
    started = false;
    RyEngineShutdown();
    RyScreenContextSet(nullptr);
    // A file the screen keeps is not asked about again, and shut-down goes on to the next.
    EXPECT_EQ(screen.unloaded, (std::vector<std::string>{"/fonts/b.ttf", "/fonts/a.ttf"}));
    // None left behind for the next engine.
    uint32_t count = 1;
    RyStringRef *paths = nullptr;
    ASSERT_TRUE(RyFontListLoadedFiles(count, paths));
    RyMemoryDeleteArray(paths);
    EXPECT_EQ(count, 0u);
}

INSTANTIATE_TEST_SUITE_P(EngineLifecycle, ShutDownFontFiles,
                         testing::Values("", "/fonts/b.ttf", "/fonts/a.ttf"));

} // namespace

namespace
{

// Runs the engine executable with the arguments (shell words).
int RunExecutable(const std::string &arguments, std::string &r_output)
{
    return RyRunCommand(std::string(RY_VANTREL) + " " + arguments, r_output);
}

TEST(EngineExecutable, HeadlessRunsAndBadSwitches)
{
    // The engine is an installer: past its command line, start-up ends in the deploy mode, and
    // an executable that carries no application stops there with its error.
    const std::string no_application = "ERROR: Initialization Error: installer corrupted\n";
    struct Row
    {
        const char *arguments;
        const char *switch_error;
    };
    const Row rows[] = {
        {"-u", nullptr},
        {"-u a -files b", nullptr},
        {"-u -h -i 1 -p -w 2 -U", nullptr},
        {"-u -d", ": bad display name\n"},
        {"-u -v -3", ": bad visual id\n"},
        {"-u -g", ": bad geometry\n"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.arguments);
        std::string output;
        EXPECT_EQ(RunExecutable(row.arguments, output), 255);
        if (row.switch_error == nullptr)
            EXPECT_EQ(output, no_application);
        else
            EXPECT_EQ(output.substr(0, output.find('\n') + 1),
                      std::string(RY_VANTREL) + row.switch_error);
    }
}

} // namespace
