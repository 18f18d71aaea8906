// "lookandfeel" from a button's handler, over platform themes the test makes: the platform's
// look made anew or kept, a theme that does not load keeping the old one, and the other looks
// dropping the theme.
#include <gtest/gtest.h>

#include <string>

#include "exec/interface/interface.h"
#include "exec/tests/home_stack_test_support.h"
#include "objects/engine/startup.h"
#include "platform/interface/native_theme.h"
#include "stack/window/engine_view.h"

namespace
{

int g_made = 0;
int g_finalized = 0;
int g_destroyed = 0;
// What the next theme the platform makes is: its kind, the look it emulates, and whether it
// loads.
uint32_t g_next_kind = 6;
uint32_t g_next_look = kRyLookWindows95;
bool g_next_loads = true;

class TestTheme : public RyNativeTheme
{
  public:
    TestTheme() : m_kind(g_next_kind), m_look(g_next_look), m_loads(g_next_loads) { g_made++; }
    ~TestTheme() override { g_destroyed++; }
    bool Load() override { return m_loads; }
    uint32_t GetThemeId() const override { return m_kind; }
    uint32_t GetLookAndFeel() const override { return m_look; }
    void Finalize() override { g_finalized++; }

  private:
    uint32_t m_kind;
    uint32_t m_look;
    bool m_loads;
};

RyNativeTheme *MakeTestTheme()
{
    return new TestTheme;
}

class InterfaceLookTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        HomeStackTest::SetUp();
        m_saved_create = RyPlatformThemeCreate;
        m_saved_look = RyLookAndFeel;
        RyPlatformThemeCreate = MakeTestTheme;
        g_made = g_finalized = g_destroyed = 0;
        g_next_kind = 6;
        g_next_look = kRyLookWindows95;
        g_next_loads = true;
        RyLookAndFeel = kRyLookMotif;
    }
    void TearDown() override
    {
        RunInButton("set the lookAndFeel to \"Windows 95\"");
        EXPECT_EQ(RyEngineTheme, nullptr);
        EXPECT_EQ(RyThemeEmulatedLook, 0u);
        EXPECT_EQ(g_made, g_destroyed);
        RyPlatformThemeCreate = m_saved_create;
        RyLookAndFeel = m_saved_look;
        HomeStackTest::TearDown();
    }
    // Runs the line and answers the setting then, with the first error it recorded, if any.
    std::string Look(const std::string &line)
    {
        RunInButton(line);
        std::string error = FirstExecError();
        std::string out = RunInButton("put the lookAndFeel into gOut");
        return error.empty() ? out : out + " (" + error + ")";
    }

    RyNativeTheme *(*m_saved_create)() = nullptr;
    uint32_t m_saved_look = 0;
};

TEST_F(InterfaceLookTest, TheOtherLooksStoreAndDropTheTheme)
{
    EXPECT_EQ(Look("put 1 into gOut"), "Motif");
    EXPECT_EQ(Look("set the lookAndFeel to \"Macintosh\""), "Macintosh");
    EXPECT_EQ(RyLookAndFeel, uint32_t(kRyLookMacintosh));
    EXPECT_EQ(Look("set the lookAndFeel to \"Windows 95\""), "Windows 95");
    EXPECT_EQ(Look("set the lookAndFeel to \"Aqua\""), "Windows 95 (855)");
    EXPECT_EQ(g_made, 0);
}

// The controls draw through the theme only while it is current: they emulate its own look then,
// and each of the other looks, chosen, has them draw in it again.
TEST_F(InterfaceLookTest, TheThemeSetsTheEmulatedLookWhileItIsCurrent)
{
    for (const char *look : {"Motif", "Macintosh", "Windows 95"})
    {
        SCOPED_TRACE(look);
        g_next_look = kRyLookMacintosh;
        EXPECT_EQ(Look("set the lookAndFeel to \"Appearance Manager\""), "Appearance Manager");
        EXPECT_EQ(RyThemeEmulatedLook, uint32_t(kRyLookMacintosh));
        EXPECT_EQ(RyLookAndFeel, uint32_t(kRyLookMacintosh));
        EXPECT_EQ(Look(std::string("set the lookAndFeel to \"") + look + "\""), look);
        EXPECT_EQ(RyEngineTheme, nullptr);
        EXPECT_EQ(RyThemeEmulatedLook, 0u);
    }
}

TEST_F(InterfaceLookTest, ThePlatformsLookMakesItsThemeOnce)
{
    EXPECT_EQ(Look("set the lookAndFeel to \"Appearance Manager\""), "Appearance Manager");
    ASSERT_NE(RyEngineTheme, nullptr);
    EXPECT_EQ(&RyNativeThemeGet(), RyEngineTheme);
    // The theme's own look is kept underneath; the setting reads the theme's while it is current.
    EXPECT_EQ(RyLookAndFeel, uint32_t(kRyLookWindows95));
    RyNativeTheme *first = RyEngineTheme;
    EXPECT_EQ(Look("set the lookAndFeel to \"Appearance Manager\""), "Appearance Manager");
    EXPECT_EQ(RyEngineTheme, first);
    EXPECT_EQ(g_made, 1);
    EXPECT_EQ(Look("set the lookAndFeel to \"Motif\""), "Motif");
    EXPECT_EQ(RyEngineTheme, nullptr);
    EXPECT_NE(&RyNativeThemeGet(), first);
    EXPECT_EQ(g_finalized, 1);
    EXPECT_EQ(g_destroyed, 1);
}

// A current theme of another kind gives way to a new one; one that does not load changes nothing.
TEST_F(InterfaceLookTest, AThemeOfAnotherKindIsReplacedUnlessTheNewOneFails)
{
    g_next_kind = 3;
    EXPECT_EQ(Look("set the lookAndFeel to \"Appearance Manager\""), "Appearance Manager");
    RyNativeTheme *first = RyEngineTheme;
    g_next_kind = 7;
    g_next_loads = false;
    EXPECT_EQ(Look("set the lookAndFeel to \"Appearance Manager\""), "Appearance Manager");
    EXPECT_EQ(RyEngineTheme, first);
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(g_finalized, 0);
    g_next_loads = true;
    EXPECT_EQ(Look("set the lookAndFeel to \"Appearance Manager\""), "Appearance Manager");
    EXPECT_NE(RyEngineTheme, first);
    EXPECT_EQ(RyEngineTheme->GetThemeId(), 7u);
    EXPECT_EQ(g_finalized, 1);
    EXPECT_EQ(g_destroyed, 2);
}

TEST_F(InterfaceLookTest, WithoutAThemeThatLoadsTheLookStays)
{
    g_next_loads = false;
    EXPECT_EQ(Look("set the lookAndFeel to \"Appearance Manager\""), "Motif");
    EXPECT_EQ(RyEngineTheme, nullptr);
    EXPECT_EQ(RyThemeEmulatedLook, 0u);
    EXPECT_EQ(g_destroyed, 1);
}

} // namespace
