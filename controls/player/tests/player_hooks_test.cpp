// The stacks' hooks into their players, over the recording stand-in platform player: a new tool
// other than browse and help pauses a playing movie, browse leaves it playing, and a stack whose
// window goes stops its players and lets their movies go.
#include <gtest/gtest.h>

#include "controls/player/tests/player_test_support.h"
#include "stack/core/lock_state.h"
#include "stack/window/engine_view.h"

namespace
{

using PlayerHooksTest = LoadedPlayerFixture;

TEST_F(PlayerHooksTest, EditingToolsPauseAPlayingMovieAndBrowsingKeepsIt)
{
    const struct
    {
        uint32_t tool;
        const char *paused;
    } rows[] = {
        {kRyToolBrowse, "false"},
        {kRyToolHelp, "false"},
        {kRyToolPointer, "true"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.tool);
        RyChooseTool(context, nullptr, kRyToolBrowse);
        ASSERT_TRUE(Write(*player, kRyPropertyPaused, "false"));
        ASSERT_TRUE(Platform(player).playing);
        RyChooseTool(context, nullptr, row.tool);
        EXPECT_EQ(Read(*player, kRyPropertyPaused), row.paused);
        EXPECT_EQ(Platform(player).playing, std::string(row.paused) == "false");
    }
    RyChooseTool(context, nullptr, kRyToolBrowse);
}

TEST_F(PlayerHooksTest, AStackWhoseWindowGoesStopsItsPlayers)
{
    ASSERT_TRUE(Write(*player, kRyPropertyPaused, "false"));
    ASSERT_TRUE(player->IsPrepared());
    stack->ReleaseWindow();
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(Platform(player).playing);
}

} // namespace
