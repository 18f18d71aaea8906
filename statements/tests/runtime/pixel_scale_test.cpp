// The global pixel-scale properties from a button's handler, over a screen of two displays of
// scales 1 and 2: the readings follow the displays, and setting the scale or switching scaling
// is refused with the error that says why, leaving both as they were.
#include <gtest/gtest.h>

#include <string>

#include "exec/tests/home_stack_test_support.h"
#include "platform/interface/screen_context.h"
#include "stack/window/pixel_scale.h"

namespace
{

// Serves ListDisplays from its own array, so a test changes what the engine finds just by writing
// count before it runs a script.
class TwoScaleScreen : public RyScreenContext
{
  public:
    RyDisplayInfo displays[2] = {{0, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0f},
                                 {1, {1920, 0, 1280, 1024}, {1920, 0, 1280, 984}, 2.0f}};
    uint32_t count = 2;

    bool ListDisplays(bool, RyDisplayInfo *&r_displays, uint32_t &r_count) override
    {
        // With no displays the call fails and leaves both out-parameters unset. The rows that use
        // a count of 0 expect a scale of 1 in that case.
        if (count == 0) return false;
        r_displays = displays;
        r_count = count;
        return true;
    }
};

class PixelScaleTest : public HomeStackTest
{
  protected:
    TwoScaleScreen screen;
    // Both initialisers run when the fixture is constructed, which gtest does before SetUp, so
    // they hold the values from before SetUp overwrites the globals.
    bool saved_enabled = RyUsePixelScaling;
    double saved_scale = RyPixelScale;

    void SetUp() override
    {
        // Installed before the base set-up and removed only after the base tear-down, so both run
        // with the two displays in place. The pointer must be cleared before the fixture, which
        // owns the screen, is destroyed.
        RyScreenContextSet(&screen);
        HomeStackTest::SetUp();
        RyUsePixelScaling = true;
        RyPixelScale = 1.0;
    }
    void TearDown() override
    {
        HomeStackTest::TearDown();
        RyScreenContextSet(nullptr);
        RyUsePixelScaling = saved_enabled;
        RyPixelScale = saved_scale;
    }
};

TEST_F(PixelScaleTest, TheReadingsFollowTheDisplays)
{
    const struct
    {
        const char *name;
        uint32_t displays;
        const char *property;
        const char *out;
    } rows[] = {
        {"the engine's scale", 2, "pixelscale", "1"},
        {"scaling in use", 2, "usepixelscaling", "true"},
        {"the largest display scale", 2, "systempixelscale", "2"},
        {"the first display's scale", 2, "screenpixelscale", "1"},
        {"every display's scale", 2, "screenpixelscales", "1\n2"},
        {"no display: the largest", 0, "systempixelscale", "1"},
        {"no display: each", 0, "screenpixelscales", "1"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        screen.count = row.displays;
        EXPECT_EQ(RunInButton(std::string("put the ") + row.property + " into gOut"), row.out);
        EXPECT_EQ(FirstExecError(), "");
    }
}

TEST_F(PixelScaleTest, SettingTheScaleOrSwitchingScalingIsRefused)
{
    const struct
    {
        const char *name;
        const char *body;
        const char *error;
    } rows[] = {
        {"a scale of 0", "set the pixelscale to 0", "801"},
        {"a negative scale", "set the pixelscale to -1", "801"},
        {"a scale of 2", "set the pixelscale to 2", "803"},
        {"scaling off", "set the usepixelscaling to false", "804"},
        {"scaling on", "set the usepixelscaling to true", "804"},
    };
    // A refused set changes nothing, so the rows need no reset between them. The last row asks for
    // the value scaling already has and is refused all the same.
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        RunInButton(row.body);
        EXPECT_EQ(FirstExecError(), row.error);
        EXPECT_EQ(RyPixelScaleGet(), 1.0);
        EXPECT_TRUE(RyPixelScaleIsEnabled());
    }
}

TEST_F(PixelScaleTest, WithScalingOffTheScaleIsOne)
{
    // Written straight to the global, so the 1.0 expected below has to come from scaling being off
    // and not from the stored scale.
    RyPixelScale = 2.0;
    RyUsePixelScaling = false;
    RyPixelScaleSet(3.0f);
    EXPECT_EQ(RyPixelScaleGet(), 1.0);
    EXPECT_EQ(RyPixelScaleGetRelative(), 1.0);
    RyUsePixelScaling = true;
    RyPixelScaleSet(3.0f);
    EXPECT_EQ(RyPixelScaleGet(), 3.0);
    RyPixelScaleSet(0.0f);
    EXPECT_EQ(RyPixelScaleGet(), 3.0) << "a scale of 0 changes nothing";
}

} // namespace
