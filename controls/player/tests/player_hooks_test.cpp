// The stacks' hooks into their players, over the recording stand-in platform player: a new tool
// other than browse and help pauses a playing movie, browse leaves it playing, and a stack whose
// window goes stops its players and lets their movies go; a stack about to render tells its own
// players, and no others, where they draw before it draws them.
#include <gtest/gtest.h>

#include "controls/player/tests/player_test_support.h"
#include "stack/core/lock_state.h"
#include "stack/window/engine_view.h"
#include "stack/window/memory_surface.h"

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

TEST_F(PlayerHooksTest, RenderingTellsTheStacksPlayersWhereToDrawFirst)
{
    RyStack other;
    other.SetOwner(&root);
    auto *other_card = new RyCard;
    other_card->SetId(other.NextObjectId());
    other.AddCard(other_card);
    auto *elsewhere = static_cast<RyPlayer *>(RyControlKindCreate(kRyKindPlayer));
    elsewhere->SetId(other.NextObjectId());
    elsewhere->SetRect({0, 0, 64, 64});
    other_card->AttachControl(elsewhere, nullptr);
    (void)elsewhere->Open();
    ASSERT_TRUE(Write(*elsewhere, kRyPropertyFileName, "/media/other.ogv"));
    Platform(player).calls.clear();
    Platform(elsewhere).calls.clear();

    RyMemoryStackSurface surface;
    ASSERT_TRUE(surface.Create(400, 400, true));
    RyGRegionRef all = nullptr;
    ASSERT_TRUE(RyGRegionCreate(all));
    ASSERT_TRUE(RyGRegionSetRect(all, {0, 0, 400, 400}));
    ASSERT_TRUE(surface.Lock());
    stack->Render(surface, all);
    surface.Unlock();
    RyGRegionDestroy(all);

    // Told it draws into the card ("set 3") before the card's drawing asks it ("get 3").
    const std::vector<std::string> &calls = Platform(player).calls;
    auto told = std::find(calls.begin(), calls.end(), "set 3");
    auto asked = std::find(calls.begin(), calls.end(), "get 3");
    ASSERT_NE(told, calls.end());
    ASSERT_NE(asked, calls.end()) << "the player was drawn";
    EXPECT_LT(told, asked);
    EXPECT_TRUE(Platform(elsewhere).calls.empty()) << "another stack's player is left alone";
    other_card->DetachControl(elsewhere);
    delete elsewhere;
}

} // namespace
