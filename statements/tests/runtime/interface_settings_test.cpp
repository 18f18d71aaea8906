// The engine-wide interface settings from a button's handler: each reads its start-up value
// after the engine's reset, reads back what was set or what its clamp made of it, and refuses a
// value of the wrong kind. Then the idle timing in both units and the counted screen lock.
#include <gtest/gtest.h>

#include <string>

#include "controls/image/image_rep_cache.h"
#include "controls/image/interface_settings.h"
#include "exec/interface/interface.h"
#include "exec/tests/home_stack_test_support.h"
#include "objects/engine/startup.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/window/redraw.h"

namespace
{

// Drives the settings by running short scripts in a button, reading the answer back from the
// global gOut and checking with FirstExecError whether the run was refused. Most tests loop over a
// table of rows, with the row's text as the trace so that a failure names it. The settings live in
// engine-wide state that outlasts a test, so the fixture puts the defaults back both before and
// after each one. A second fixture, built on this one, swaps in a recording screen to see which
// calls a setting makes on the platform.
class InterfaceSettingsTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        HomeStackTest::SetUp();
        // Needs m_home from the base fixture, so it follows the base set-up; the tear-down resets
        // before the base tear-down for the same reason.
        Reset();
    }
    void TearDown() override
    {
        Reset();
        HomeStackTest::TearDown();
    }
    // The settings belong to several modules with a reset each, so restoring the start values in
    // kRows takes all these calls together. The beep sound, the image cache budget and the default
    // stack are put back by hand.
    void Reset()
    {
        // The screen lock is counted and a test may end with it still held, so it is forced open
        // here rather than released by one step.
        RyRedrawForceUnlockScreen();
        RyScreenContextGet().SetLockMoves(false);
        RyEngineResetDefaults();
        RyInterfaceSettingsResetDefaults();
        RyResetLockState(true);
        // The top-level reset leaves the cursor lock to the script that set it.
        RyLockCursor = false;
        RyInterfaceSettingsReset();
        RyInterfaceScreenSettingsReset();
        (void)RyScreenContextGet().SetBeepSound(Text("system").get());
        RyImageRepCacheSetBudget(kRyImageRepCacheDefaultBudget);
        RyObjectHandle::AssignFromObject(RyDefaultStack, m_home);
    }
};

// One setting's round trip: the value it starts with, a value it accepts and what that reads back
// as, then a value it refuses and the error code recorded. Everything is text because scripts both
// supply and read the values.
struct SettingRow
{
    const char *word;
    const char *start;
    const char *set;
    const char *read_back;
    const char *bad;
    const char *bad_error;
};

// Where set and read_back differ, the setter adjusted an accepted value: an idleRate of 0 becomes
// 1, a jpegQuality of 150 is held to 100, and "INTERNAL" reads back in lower case. The bad values
// fail in different ways: "x" is no number (535), 70000 is a number the blinkRate does not take
// (453), and "tiff" is a word outside the accepted names (855).
const SettingRow kRows[] = {
    {"idleTicks", "12", "3", "3", "x", "535"},
    {"idleRate", "200", "0", "1", "x", "535"},
    {"blinkRate", "600", "0", "1", "70000", "453"},
    {"extendKey", "5", "0", "0", "x", "535"},
    {"pointerFocus", "true", "false", "false", "maybe", "535"},
    {"emacsKeyBindings", "false", "true", "true", "maybe", "535"},
    {"raiseMenus", "true", "false", "false", "maybe", "535"},
    {"activatePalettes", "true", "false", "false", "maybe", "535"},
    {"raisePalettes", "true", "false", "false", "maybe", "535"},
    {"raiseWindows", "false", "true", "true", "maybe", "535"},
    {"hideBackdrop", "false", "true", "true", "maybe", "535"},
    {"dontUseNS", "false", "true", "true", "maybe", "535"},
    {"screenSharedMemory", "false", "true", "true", "maybe", "535"},
    {"relayerGroupedControls", "false", "true", "true", "maybe", "535"},
    {"showInvisibles", "false", "true", "true", "maybe", "535"},
    {"lockMessages", "false", "true", "true", "maybe", "535"},
    {"lockRecent", "false", "true", "true", "maybe", "535"},
    {"lockErrorDialogs", "false", "true", "true", "maybe", "535"},
    {"lockCursor", "false", "true", "true", "maybe", "535"},
    {"lockMenus", "false", "true", "true", "maybe", "535"},
    {"lockMoves", "false", "true", "true", "maybe", "535"},
    {"lockScreen", "false", "true", "true", "maybe", "535"},
    {"jpegQuality", "100", "150", "100", "x", "535"},
    {"screenGamma", "2.2", "1.8", "1.8", "x", "535"},
    {"paintCompression", "rle", "gif", "gif", "tiff", "855"},
    {"imageCacheLimit", "268435456", "1024", "1024", "x", "535"},
    {"processType", "foreground", "background", "foreground", "sometimes", "855"},
    // A sound the screen does not know fails the setter, which the property reports.
    {"beepSound", "system", "INTERNAL", "internal", "bell", "535"},
    {"icon", "0", "7", "7", "x", "535"},
    {"statusIcon", "0", "7", "7", "x", "535"},
    {"underlineLinks", "true", "false", "false", "maybe", "535"},
    {"showGroups", "true", "false", "false", "maybe", "535"},
    {"systemPrintSelector", "true", "false", "false", "maybe", "535"},
    {"windowBoundingRect", "0,0,0,0", "10,20,300,400", "10,20,300,400", "x", "535"},
    {"cursor", "", "7", "7", "x", "535"},
    {"defaultCursor", "0", "9", "9", "x", "535"},
};

// Every row starts from the engine's reset, so that a lock set by one row (locked messages stop
// the next handler) cannot reach the next.
TEST_F(InterfaceSettingsTest, EachSettingStartsSetsClampsAndRefuses)
{
    for (const SettingRow &row : kRows)
    {
        SCOPED_TRACE(row.word);
        Reset();
        const std::string word = row.word;
        EXPECT_EQ(RunInButton("put the " + word + " into gOut"), row.start);
        EXPECT_EQ(FirstExecError(), "");
        // The refused value is tried before the good one, so the read after it shows that a failed
        // set leaves the start value in place.
        RunInButton("put empty into gOut\nset the " + word + " to \"" + row.bad + "\"");
        EXPECT_EQ(FirstExecError(), row.bad_error);
        EXPECT_EQ(RunInButton("put the " + word + " into gOut"), row.start);
        // Setting and reading share one handler because a setting such as lockMessages would keep
        // a second handler from running.
        EXPECT_EQ(RunInButton("set the " + word + " to \"" + row.set + "\"\nput the " + word +
                              " into gOut"),
                  row.read_back);
        EXPECT_EQ(FirstExecError(), "");
    }
}

// The recent cards of every stack, newest first: long ids, or short names under both words.
TEST_F(InterfaceSettingsTest, TheRecentCardsListTheHistoryNewestFirst)
{
    EXPECT_EQ(RunInButton("put the recentCards into gOut"), "");
    RyCard *first = m_home->GetCurrentCard();
    // The history is filled directly, since the test opens no other card; before this the list
    // reads as empty.
    ASSERT_TRUE(RyRecentCards->Add(first));
    std::string id = RunInButton("put the long id of this card into gOut");
    EXPECT_EQ(RunInButton("put the recentCards into gOut"), id);
    std::string name = RunInButton("put the short name of this card into gOut");
    EXPECT_EQ(RunInButton("put the recentNames into gOut"), name);
    EXPECT_EQ(RunInButton("put the backList into gOut"), name);
    // The list is read-only to scripts, so even empty is refused.
    RunInButton("set the recentCards to empty");
    EXPECT_EQ(FirstExecError(), "448");
}

// The global is the default stack's own property: it reads the stack's, and setting it on a
// closed stack fails, as setting the stack's does.
TEST_F(InterfaceSettingsTest, EditBackgroundIsTheDefaultStacks)
{
    EXPECT_EQ(RunInButton("put the editBackground & \",\" & the editBackground of this stack "
                          "into gOut"),
              "false,false");
    // A failing set ends the handler, so gOut keeps "unchanged" only if the second put was not
    // reached.
    RunInButton("put \"unchanged\" into gOut\nset the editBackground of this stack to true\n"
                "put \"changed\" into gOut");
    EXPECT_NE(FirstExecError(), "");
    // Taken now because the next run overwrites gOut.
    std::string stack_out = Global("gOut");
    RunInButton("put \"unchanged\" into gOut\nset the editBackground to true\n"
                "put \"changed\" into gOut");
    EXPECT_EQ(Global("gOut"), stack_out);
    // Equality alone would also hold if both sets had succeeded; this pins down that both stopped
    // their handlers.
    EXPECT_EQ(stack_out, "unchanged");
    EXPECT_NE(FirstExecError(), "");
}

// Ticks convert to milliseconds as ticks * 1000 / 60, and back as rate * 60 / 1000. 3 ticks give
// 50 ms. 65535 ticks would give 1092250 ms, which is held to 65535 and reads back as 3932 ticks. 0
// ticks give 0 ms, which is raised to 1 and still reads as 0 ticks.
TEST_F(InterfaceSettingsTest, IdleTicksAreSixtiethsOfTheIdleRate)
{
    const struct
    {
        const char *set;
        const char *rate;
        const char *ticks;
    } rows[] = {
        {"set the idleRate to 0", "1", "0"},
        {"set the idleTicks to 3", "50", "3"},
        {"set the idleTicks to 0", "1", "0"},
        // The idle rate is 16 bits wide: the product is held to what it can answer.
        {"set the idleTicks to 65535", "65535", "3932"},
        {"set the idleRate to 1000", "1000", "60"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.set);
        EXPECT_EQ(RunInButton(std::string(row.set) +
                              "\nput the idleRate & \",\" & the idleTicks into gOut"),
                  std::string(row.rate) + "," + row.ticks);
        EXPECT_EQ(FirstExecError(), "");
    }
    // The last row leaves 1000, so the engine's variable holds milliseconds whichever property set
    // it.
    EXPECT_EQ(RyIdleRate, 1000u);
}

// The count carries over from one handler to the next: two trues and a false leave 1, so the lock
// still reads true until the following run releases it.
TEST_F(InterfaceSettingsTest, TheScreenLockCountsItsSettings)
{
    RunInButton("set the lockScreen to true\nset the lockScreen to true\n"
                "set the lockScreen to false\nput the lockScreen into gOut");
    EXPECT_EQ(Global("gOut"), "true");
    EXPECT_EQ(RyLockScreenCount, 1u);
    RunInButton("set the lockScreen to false\nput the lockScreen into gOut");
    EXPECT_EQ(Global("gOut"), "false");
    // A false too many leaves the count at 0.
    RunInButton("set the lockScreen to false\nset the lockScreen to true\n"
                "put the lockScreen into gOut");
    EXPECT_EQ(Global("gOut"), "true");
    // Had the extra false taken the count below 0, the true after it would not have brought it to
    // 1.
    EXPECT_EQ(RyLockScreenCount, 1u);
}

// The names reach the image code as the export format ids it stores painted pixels by.
TEST_F(InterfaceSettingsTest, PaintCompressionNamesTheStoredForm)
{
    const struct
    {
        const char *name;
        RyPaintCompression stored;
    } rows[] = {
        {"png", kRyPaintCompressionPNG},
        {"jpeg", kRyPaintCompressionJPEG},
        {"gif", kRyPaintCompressionGIF},
        {"rle", kRyPaintCompressionRLE},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RunInButton(std::string("set the paintCompression to \"") + row.name + "\"");
        EXPECT_EQ(FirstExecError(), "");
        // Checks the stored id as well as the absence of an error, since a name could be accepted
        // yet mapped to the wrong format.
        EXPECT_EQ(RyInterfaceGetPaintCompression(), row.stored);
    }
}

// A known type other than the current one raises no error: the handler carries on, the result says
// "not supported" and the type stays. An unknown word is an error instead, as the processType row
// of kRows shows.
TEST_F(InterfaceSettingsTest, TheProcessTypeCannotChange)
{
    EXPECT_EQ(RunInButton("set the processType to \"background\"\n"
                          "put the result & \",\" & the processType into gOut"),
              "not supported,foreground");
}

// Only the last part of the path counts, and case matters: a directory called vur does not select
// the first type, nor does Vurserver, nor the shorter vu. An empty or null path gets the second
// type. No fixture is needed, as the function is called directly with the path.
TEST(StackFileType, FollowsTheExecutablesName)
{
    const struct
    {
        const char *path;
        const char *type;
    } rows[] = {
        {"/usr/bin/vurserver", "RYRDMSTK"},
        {"vur", "RYRDMSTK"},
        {"/opt/vur/vantrel", "VuraRSTK"},
        {"/usr/bin/Vurserver", "VuraRSTK"},
        {"/usr/bin/vu", "VuraRSTK"},
        {"", "VuraRSTK"},
        {nullptr, "VuraRSTK"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.path != nullptr ? row.path : "(none)");
        EXPECT_STREQ(RyInterfaceStackFileTypeFor(row.path), row.type);
    }
}

// gOut is filled before the closing set to empty, so the expected text is the type as it was first
// stored.
TEST_F(InterfaceSettingsTest, TheStackFileTypeStoresWhatIsSet)
{
    EXPECT_EQ(RunInButton("set the stackFileType to \"ABCDEFGH\"\n"
                          "put the stackFileType into gOut\nset the stackFileType to empty"),
              "ABCDEFGH");
}

TEST_F(InterfaceSettingsTest, TheErrorDialogLockRemembersWhoSetIt)
{
    RunInButton("set the lockErrorDialogs to true");
    // The setting also keeps a handle to the object whose handler turned the lock on, here the
    // button.
    EXPECT_EQ(RyObjectHandle::Get(RyErrorDialogObject), m_button);
}

// A screen that records what the settings hand it.
class RecordingScreen : public RyScreenContext
{
  public:
    void SetStatusIcon(uint32_t id, RyStringRef menu, RyStringRef tooltip) override
    {
        log += std::to_string(id) + "|" + Utf8(menu) + "|" + Utf8(tooltip) + ";";
    }
    void SetRaiseWindows(bool value) override { log += value ? "raise;" : "lower;"; }
    void SetApplicationIcon(uint32_t id) override { log += "icon " + std::to_string(id) + ";"; }
    void SetIconMenu(RyStringRef menu) override { log += "menu " + Utf8(menu) + ";"; }
    // Property ids 37 to 39 map to the three slots of beep, so any other id would index outside
    // the array. The pitch is slot 1, as setting it to 880 leaves the 100 on either side alone.
    void GetBeepProperty(uint32_t which, int32_t &r_value) override { r_value = beep[which - 37]; }
    void SetBeepProperty(uint32_t which, int32_t value) override { beep[which - 37] = value; }

    std::string log;
    int32_t beep[3] = {100, 440, 100};
};

class InterfaceScreenSettingsTest : public InterfaceSettingsTest
{
  protected:
    void SetUp() override
    {
        InterfaceSettingsTest::SetUp();
        // Installed after the base set-up, so the reset there goes to the previous screen and is
        // not logged. The tear-down removes it first, for the same reason.
        RyScreenContextSet(&m_screen);
    }
    void TearDown() override
    {
        RyScreenContextSet(nullptr);
        InterfaceSettingsTest::TearDown();
    }

    RecordingScreen m_screen;
};

// The rows build on each other and cannot be reordered: the menu and tooltip set earlier still
// appear when the icon goes to 0. Setting the same statusIcon twice reaches the screen once, while
// setting the same tooltip twice reaches it twice. The beep row expects an empty log because the
// beep overrides store values without logging.
TEST_F(InterfaceScreenSettingsTest, SettingsReachTheScreen)
{
    const struct
    {
        const char *body;
        const char *log;
        const char *out;
    } rows[] = {
        {"set the statusIcon to 5\nset the statusIcon to 5", "5||;", ""},
        {"set the statusIconMenu to \"Quit\"", "5|Quit|;", ""},
        {"set the statusIconToolTip to \"Hi\"\nset the statusIconToolTip to \"Hi\"",
         "5|Quit|Hi;5|Quit|Hi;", ""},
        {"set the statusIcon to 0\nput the statusIconMenu into gOut", "0|Quit|Hi;", "Quit"},
        {"set the raiseWindows to true", "raise;", ""},
        {"set the icon to 9\nset the iconMenu to \"A\"\nput the iconMenu into gOut",
         "icon 9;menu A;", "A"},
        {"set the beepPitch to 880\nput the beepLoudness & \",\" & the beepPitch & \",\" & "
         "the beepDuration into gOut",
         "", "100,880,100"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.body);
        // Only the log is cleared between rows; the settings themselves carry over.
        m_screen.log.clear();
        EXPECT_EQ(RunInButton(row.body), row.out);
        EXPECT_EQ(FirstExecError(), "");
        EXPECT_EQ(m_screen.log, row.log);
    }
}

} // namespace
