// What start-up makes beside the objects of scripts, and shut-down frees: the tool-tip stack,
// the clipboards, the printer, the theme, the widget router, pixel scaling and the extensions;
// and the screen and theme start-up takes from the makers the application installed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_entry.h"
#include "app/tests/lifecycle/engine_test_support.h"
#include "foundation/collections/proper_list.h"
#include "foundation/system/system.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "modules/extension/extension_registry.h"
#include "modules/widget/event_router.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/startup.h"
#include "objects/system/clipboard.h"
#include "platform/interface/native_theme.h"
#include "platform/interface/printer.h"
#include "platform/interface/screen_context.h"
#include "stack/core/engine_hooks.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "stack/window/tool_tip.h"
#include "vm/script.h"

namespace
{

// Drives the engine's real start-up and shut-down in process and reads the outcome from its global
// pointers and settings. Start builds an argument list by hand and runs RyEngineStartup; Stop runs
// RyEngineShutdown, after which a test checks that the globals are null or zero again. The derived
// InstalledMakersTest swaps the two maker pointers before Start, and its screen and theme count
// their own creation and destruction. All of this state is process-wide, so what a test changes
// has to be put back before the next one runs.
class EngineServicesTest : public EngineStartupTest
{
  protected:
    // Made by Start and owned here; a second Start in one test would overwrite it without a
    // release, so call Start once per test.
    RyStringRef path = nullptr;

    void TearDown() override
    {
        // The base goes first, so the program path is still held while it tears down.
        EngineStartupTest::TearDown();
        if (path != nullptr) RyValueRelease(path);
    }
    // Without a user interface unless asked for one.
    bool Start(bool user_interface = false)
    {
        const char text[] = "/opt/app/vantrel";
        // The size leaves out the terminating zero: 17 bytes in the array, 16 decoded.
        EXPECT_TRUE(RyEntryDecodeBytes(text, sizeof text - 1, path));
        RyStringRef argv[] = {path, nullptr};
        // "-u" as a string of its own, released with the arguments.
        EXPECT_TRUE(RyEntryDecodeBytes("-u", 2, argv[1]));
        RyStringRef envp[] = {nullptr};
        // The count alone decides whether "-u" is seen: with a user interface it is 1 and argv[1]
        // lies past the end, though it is still made and released. The environment is just its
        // closing null.
        RyEngineStartupArgs args = {user_interface ? 1 : 2, argv, envp, nullptr, nullptr};
        // Set before the call, so that a start-up that returns false is still marked as started.
        started = true;
        bool answer = RyEngineStartup(args);
        RyValueRelease(argv[1]);
        return answer;
    }
    void Stop()
    {
        // Cleared first, so the fixture no longer counts the engine as running once a test has
        // shut it down itself.
        started = false;
        RyEngineShutdown();
    }
};

// The builtin modules that start-up takes as extensions: the libraries and widgets.
uint32_t CountBuiltinExtensions()
{
    uint32_t count = 0;
    EXPECT_TRUE(RyScriptForEachBuiltinModule(
        [](void *context, RyScriptModuleRef module)
        {
            // The null check comes before the two queries, and a module that answers to both is
            // counted once.
            if (module != nullptr &&
                (RyScriptIsLibraryModule(module) || RyScriptIsWidgetModule(module)))
                ++*static_cast<uint32_t *>(context);
            return true;
        },
        &count));
    return count;
}

uint32_t CountLoadedExtensions()
{
    RyExecContext context;
    RyOwned<RyProperList> list;
    RyExtensionListLoaded(context, list.out());
    EXPECT_NE(list.get(), nullptr);
    // A missing list fails the expectation above but does not end the test, so it counts as 0 here
    // instead of being measured.
    return list.get() == nullptr ? 0 : RyProperListGetLength(list);
}

TEST_F(EngineServicesTest, StartUpMakesEachServiceAndShutDownFreesIt)
{
    ASSERT_TRUE(Start());

    // The cast gives null both for a dead handle and for an object of another class, and the
    // assertion stops the test before tip is used.
    auto *tip = dynamic_cast<RyToolTip *>(RyObjectHandle::Get(RyToolTipStack));
    ASSERT_NE(tip, nullptr);
    // Among the root's own stacks, where no script finds it by name.
    EXPECT_TRUE(RyDispatcher->IsInternalStack(tip));
    // The root is open, once, with its font.
    EXPECT_EQ(RyDispatcher->GetOpenCount(), 1u);
    EXPECT_NE(RyDispatcher->GetOpenFont(), nullptr);

    ASSERT_NE(RyMainClipboard, nullptr);
    ASSERT_NE(RySelectionClipboard, nullptr);
    ASSERT_NE(RyDragBoard, nullptr);
    EXPECT_TRUE(RyMainClipboard->IsEmpty());

    ASSERT_NE(RyCurrentPrinter, nullptr);
    EXPECT_EQ(RyCurrentPrinter, RySystemPrinter);
    RyRectangle page = RyCurrentPrinter->GetPageRectangle();
    EXPECT_EQ(page.width, 612);
    EXPECT_EQ(page.height, 792);
    EXPECT_EQ(RyCurrentPrinter->GetCopies(), 1);

    // No platform look loads here: no theme kept, the classic look in effect.
    EXPECT_EQ(RyEngineTheme, nullptr);
    EXPECT_EQ(RyLookAndFeel, uint32_t(kRyLookWindows95));
    EXPECT_EQ(RyThemeEmulatedLook, 0u);

    EXPECT_NE(RyWidgetRouter, nullptr);
    EXPECT_TRUE(RyUsePixelScaling);
    EXPECT_EQ(RyPixelScale, 1.0);
    // Measured against the modules built into this executable, so adding a library or widget needs
    // no new number here.
    EXPECT_EQ(CountLoadedExtensions(), CountBuiltinExtensions());

    // The tip itself is gone after Stop, so its pointer can't be used then; a retained handle can
    // still be asked whether its object lives.
    RyObjectHandle *tip_handle = RyObjectHandle::Retain(tip->GetHandle());
    Stop();
    EXPECT_FALSE(RyObjectHandle::IsValid(tip_handle));
    RyObjectHandle::Release(tip_handle);
    EXPECT_EQ(RyToolTipStack, nullptr);
    EXPECT_EQ(RyMainClipboard, nullptr);
    EXPECT_EQ(RyDragBoard, nullptr);
    EXPECT_EQ(RyCurrentPrinter, nullptr);
    EXPECT_EQ(RySystemPrinter, nullptr);
    EXPECT_EQ(RyWidgetRouter, nullptr);
    EXPECT_EQ(CountLoadedExtensions(), 0u);
}

TEST_F(EngineServicesTest, ClearingTheToolTipCancelsItsMessages)
{
    ASSERT_TRUE(Start());
    auto *tip = static_cast<RyToolTip *>(RyObjectHandle::Get(RyToolTipStack));
    RyOwned<RyName> name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("showTip", 7, name.out()));
    ASSERT_TRUE(RyScreenContextGet().DelayMessage(tip->GetHandle(), name, 60000));
    // The same name sent to another object: only the target tells the two messages apart, so the
    // count falling from 2 to 1 shows that clearing goes by target. No main-loop pass runs here,
    // so neither message leaves by being delivered.
    ASSERT_TRUE(RyScreenContextGet().DelayMessage(RyDispatcher->GetHandle(), name, 60000));
    ASSERT_EQ(RyScreenContextGet().PendingMessageCount(), 2u);
    RyToolTipClearCurrent();
    // Only the tip's own message goes.
    EXPECT_EQ(RyScreenContextGet().PendingMessageCount(), 1u);
    RyScreenContextGet().ClearTimedMessages();
    Stop();
}

// What the application installs in place of the desktop's makers: each counts what it made.
int s_screens_made = 0;
// The "gone" counts rise in the destructors, which lets a test confirm a deletion without touching
// the deleted object.
int s_screens_gone = 0;
int s_themes_made = 0;
int s_themes_gone = 0;

class InstalledScreen : public RyScreenContext
{
  public:
    bool opened = false;
    ~InstalledScreen() override { s_screens_gone++; }
    // The assignment is also the answer: opening is recorded and reported as a success.
    bool Open() override { return opened = true; }
};

class InstalledTheme : public RyNativeTheme
{
  public:
    ~InstalledTheme() override { s_themes_gone++; }
    bool Load() override { return true; }
    // Differs from the classic Windows 95 look the other tests expect, so a test can tell that the
    // theme's answer was taken.
    uint32_t GetLookAndFeel() const override { return kRyLookMotif; }
};

class InstalledMakersTest : public EngineServicesTest
{
  protected:
    // Member initializers run when the fixture is constructed, before SetUp, so these hold the
    // makers that were in place before the test.
    RyScreenContext *(*saved_screen)() = RyPlatformScreenCreate;
    RyNativeTheme *(*saved_theme)() = RyPlatformThemeCreate;

    void SetUp() override
    {
        // The counters are statics and would otherwise carry over from the previous test.
        s_screens_made = s_screens_gone = s_themes_made = s_themes_gone = 0;
        // The makers are plain function pointers, so the lambda can capture nothing and counts
        // through the file's statics.
        RyPlatformScreenCreate = []() -> RyScreenContext *
        {
            s_screens_made++;
            return new InstalledScreen;
        };
        RyPlatformThemeCreate = []() -> RyNativeTheme *
        {
            s_themes_made++;
            return new InstalledTheme;
        };
    }
    void TearDown() override
    {
        // The makers are restored only after the base has finished, so its teardown still runs
        // with the installed ones.
        EngineServicesTest::TearDown();
        RyPlatformScreenCreate = saved_screen;
        RyPlatformThemeCreate = saved_theme;
        // A run with the installed theme leaves Motif in this global; other tests compare it with
        // the Windows 95 look.
        RyLookAndFeel = kRyLookWindows95;
    }
};

TEST_F(InstalledMakersTest, StartUpOpensTheInstalledScreenAndKeepsTheThemeThatLoads)
{
    ASSERT_TRUE(Start(true));
    EXPECT_EQ(s_screens_made, 1);
    auto *screen = dynamic_cast<InstalledScreen *>(RyEngineScreen);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->opened);
    // Compares addresses: the screen the rest of the engine reaches is the very object start-up
    // made, not a copy or a stand-by.
    EXPECT_EQ(&RyScreenContextGet(), RyEngineScreen);
    EXPECT_EQ(s_themes_made, 1);
    ASSERT_NE(dynamic_cast<InstalledTheme *>(RyEngineTheme), nullptr);
    EXPECT_EQ(&RyNativeThemeGet(), RyEngineTheme);
    EXPECT_EQ(RyLookAndFeel, uint32_t(kRyLookMotif));
    // The controls draw themed, emulating the theme's own look, until shut-down drops it.
    EXPECT_EQ(RyThemeEmulatedLook, uint32_t(kRyLookMotif));
    Stop();
    // From here screen and the theme are deleted, so only the counters and globals are read.
    EXPECT_EQ(s_screens_gone, 1);
    EXPECT_EQ(s_themes_gone, 1);
    EXPECT_EQ(RyEngineScreen, nullptr);
    EXPECT_EQ(RyEngineTheme, nullptr);
    EXPECT_EQ(RyThemeEmulatedLook, 0u);
}

TEST_F(InstalledMakersTest, WithoutAUserInterfaceNoScreenIsMade)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(s_screens_made, 0);
    EXPECT_EQ(RyEngineScreen, nullptr);
    // "-u" holds back the screen alone; the theme maker is still called once.
    EXPECT_EQ(s_themes_made, 1);
    Stop();
}

TEST_F(InstalledMakersTest, WithNothingInstalledTheBaseServesAndNoLookLoads)
{
    // Replaces what SetUp has just installed; TearDown puts back the saved makers all the same.
    RyPlatformScreenCreate = nullptr;
    RyPlatformThemeCreate = nullptr;
    ASSERT_TRUE(Start(true));
    EXPECT_EQ(RyEngineScreen, nullptr);
    // RyScreenContextGet returns a reference even with no engine screen, so the check is on the
    // class of what it refers to.
    EXPECT_EQ(dynamic_cast<InstalledScreen *>(&RyScreenContextGet()), nullptr);
    EXPECT_EQ(RyEngineTheme, nullptr);
    EXPECT_EQ(RyLookAndFeel, uint32_t(kRyLookWindows95));
    Stop();
}

} // namespace
