// The player's rows as scripts see them: the defaults, the selection's two ends, the loudness
// limit, the flags that depend on others, the status, and the controller's height on visible
// and invisible players.
#include <gtest/gtest.h>

#include "controls/player/tests/player_test_support.h"

namespace
{

using PlayerPropertiesTest = LoadedPlayerFixture;

TEST_F(PlayerPropertiesTest, ANewPlayerHasItsDefaults)
{
    // Built directly because the fixture's own player already has a file, a duration of 2000 and a
    // fitted height of 26, so it no longer shows any of these defaults.
    RyPlayer fresh;
    EXPECT_EQ(fresh.GetRect().width, 128);
    EXPECT_EQ(fresh.GetRect().height, 128);
    EXPECT_NE(fresh.GetFlags() & kRyObjectFlagTraversalOn, 0u);
    struct Row
    {
        uint32_t property;
        const char *expected;
    };
    // An unset selection end reads as empty, not as "0"; a start of 0 is a real position, as the
    // endtime step of the next test shows.
    const Row rows[] = {
        {kRyPropertyPlayLoudness, "100"}, {kRyPropertyPlayRate, "1"},
        {kRyPropertyStartTime, ""},       {kRyPropertyEndTime, ""},
        {kRyPropertyFileName, ""},        {kRyPropertyDuration, "0"},
        {kRyPropertyPaused, "true"},      {kRyPropertyLooping, "false"},
        {kRyPropertyFormattedWidth, "0"}, {kRyPropertyStatus, "paused"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Read(fresh, row.property), row.expected) << row.property;
}

TEST_F(PlayerPropertiesTest, TheRowsFollowTheirRules)
{
    struct Step
    {
        const char *name;
        uint32_t property;
        const char *value;
        // The row read back is often not the one set, which is how a step checks the effect of one
        // property on another.
        uint32_t read;
        const char *expected;
    };
    // The steps share one player and each builds on the state left before it, so their order
    // matters. With a duration of 2000, a start of 500 gives the end 2000; an end of 300 then
    // pulls the start from 500 to 300. The empty start clears both ends, and without it the later
    // end of 700 would find the start still at 300 instead of 0.
    const Step steps[] = {
        {"starttime alone runs to the end", kRyPropertyStartTime, "500", kRyPropertyEndTime,
         "2000"},
        {"the start it was given", kRyPropertyStartTime, "500", kRyPropertyStartTime, "500"},
        {"endtime below starttime moves it", kRyPropertyEndTime, "300", kRyPropertyStartTime,
         "300"},
        {"endtime beyond the duration stops there", kRyPropertyEndTime, "9000", kRyPropertyEndTime,
         "2000"},
        {"empty clears the selection", kRyPropertyStartTime, "", kRyPropertyEndTime, ""},
        {"endtime alone starts at 0", kRyPropertyEndTime, "700", kRyPropertyStartTime, "0"},
        {"playloudness is at most 100", kRyPropertyPlayLoudness, "250", kRyPropertyPlayLoudness,
         "100"},
        {"alwaysbuffer on", kRyPropertyAlwaysBuffer, "true", kRyPropertyAlwaysBuffer, "true"},
        {"showbadge is fixed under alwaysbuffer", kRyPropertyShowBadge, "true",
         kRyPropertyShowBadge, "false"},
        {"alwaysbuffer off", kRyPropertyAlwaysBuffer, "false", kRyPropertyShowBadge, "false"},
        {"showbadge changes again", kRyPropertyShowBadge, "true", kRyPropertyShowBadge, "true"},
        {"audiopan is clamped", kRyPropertyAudioPan, "-300", kRyPropertyAudioPan, "-100"},
        {"leftbalance is at most 100", kRyPropertyLeftBalance, "180", kRyPropertyLeftBalance,
         "100"},
        {"a loaded stopped movie is paused", kRyPropertyLooping, "true", kRyPropertyStatus,
         "paused"},
        {"moviecontrollerid ignores sets", kRyPropertyMovieControllerId, "12",
         kRyPropertyMovieControllerId, "0"},
    };
    for (const Step &step : steps)
    {
        // Set passes the text as a script value, so "" counts as no value and clears the
        // selection. It must succeed even where the row keeps its old value, as with showbadge
        // under alwaysbuffer.
        ASSERT_TRUE(Set(*player, step.property, step.value)) << step.name;
        EXPECT_EQ(Read(*player, step.read), step.expected) << step.name;
    }
}

TEST_F(PlayerPropertiesTest, TheSelectionGoesToThePlatform)
{
    FakePlatformPlayer &platform = Platform(player);
    ASSERT_TRUE(Write(*player, kRyPropertyStartTime, "500"));
    ASSERT_TRUE(Write(*player, kRyPropertyEndTime, "1000"));
    // The fake keeps the last value set for each code, and a code never set reads as 0 or false,
    // so a set that never arrives fails here.
    EXPECT_EQ(platform.times[kRyPlatformPlayerStartTime], 500u);
    EXPECT_EQ(platform.times[kRyPlatformPlayerFinishTime], 1000u);
    ASSERT_TRUE(Write(*player, kRyPropertyPlaySelection, "true"));
    EXPECT_TRUE(platform.flags[kRyPlatformPlayerPlaySelection]);
    ASSERT_TRUE(Write(*player, kRyPropertyMirrored, "true"));
    EXPECT_TRUE(platform.flags[kRyPlatformPlayerMirrored]);
}

TEST_F(PlayerPropertiesTest, TheControllerGrowsAndShrinksThePlayerNeverBelowZero)
{
    struct Row
    {
        bool visible;
        const char *value;
        int height;
    };
    // The player was fitted to no video: 26 high.
    ASSERT_EQ(player->GetRect().height, 26);
    // One player goes through all the rows. Showing the controller adds 26 to the height and
    // hiding it takes 26 away, visible or not; the fifth row hides it a second time and must leave
    // 26 alone.
    const Row rows[] = {
        {true, "true", 52},   {true, "false", 26}, {false, "true", 52},
        {false, "false", 26}, {true, "false", 26}, {true, "true", 52},
    };
    for (const Row &row : rows)
    {
        player->SetFlag(row.visible, kRyObjectFlagVisible);
        ASSERT_TRUE(Write(*player, kRyPropertyShowController, row.value));
        EXPECT_EQ(player->GetRect().height, row.height) << row.visible << row.value;
    }
    // The last row left the controller shown, so hiding it has 26 to take from a height of 10. The
    // result of -16 would become 65520 in an unsigned 16-bit height.
    RyRectangle low = player->GetRect();
    low.height = 10;
    player->SetRect(low);
    ASSERT_TRUE(Write(*player, kRyPropertyShowController, "false"));
    EXPECT_EQ(player->GetRect().height, 0) << "no wrap below 0";
}

} // namespace
