// What the player hands its platform player and how the platform's reports come back: the
// order of the sets of a preparation, the primed values of gets the platform does not answer,
// the player list's order, and reports for deleted players and for players behind them.
#include <gtest/gtest.h>

#include "controls/player/tests/player_test_support.h"
#include "script/result_variable.h"
#include "script/variable.h"

namespace
{

using PlayerInterfaceTest = PlayerFixture;

TEST_F(PlayerInterfaceTest, PreparingSendsThePlayersStateInItsOrder)
{
    Preset() = {{kRyPlatformPlayerDuration, 2000}};
    RyPlayer *player = AddPlayer();
    // Opening makes the platform player; with an empty file name nothing is opened in it.
    ASSERT_EQ(Made().size(), 1u);
    FakePlatformPlayer &platform = Platform(player);
    EXPECT_FALSE(player->IsPrepared());
    ASSERT_TRUE(Write(*player, kRyPropertyCallbacks, "100,foo"));
    EXPECT_EQ(platform.TakeSets(), std::vector<uint32_t>{}) << "no times without a file";
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, "/media/clip.ogv"));
    EXPECT_EQ(platform.opened, "/media/clip.ogv");
    std::vector<uint32_t> sets = platform.TakeSets();
    // The open, the state, the selection (start and finish differ from the unset ends, so both
    // go, finish first), play selection twice, the callback times, offscreen, the loudness.
    EXPECT_EQ(sets, (std::vector<uint32_t>{1, 10, 22, 20, 23, 12, 11, 21, 21, 15, 3, 14}));
    EXPECT_EQ(platform.callback_times, (std::vector<uint64_t>{100}));
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_EQ(Read(*player, kRyPropertyPaused), "true");
}

TEST_F(PlayerInterfaceTest, UnansweredGetsKeepThePrimedValues)
{
    RyPlayer *player = AddPlayer();
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, "/media/clip.ogv"));
    ASSERT_TRUE(player->IsPrepared());
    struct Row
    {
        uint32_t property;
        const char *expected;
    };
    const Row rows[] = {
        {kRyPropertyDuration, "0"},
        {kRyPropertyTimeScale, "0"},
        {kRyPropertyCurrentTime, "0"},
        {kRyPropertyLoadedTime, "0"},
        {kRyPropertyMediaTypes, ""},
        {kRyPropertyTrackCount, "0"},
        {kRyPropertyTracks, ""},
        {kRyPropertyPan, "0"},
        {kRyPropertyCurrentNode, "0"},
        {kRyPropertyPlayLoudness, "100"},
        {kRyPropertyLeftBalance, "100"},
        {kRyPropertyAudioPan, "0"},
        {kRyPropertyConstraints, "0.000000,0.000000\n0.000000,0.000000\n0.000000,0.000000"},
        {kRyPropertyNodes, ""},
        {kRyPropertyHotSpots, ""},
        {kRyPropertyMovieControllerId, "0"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Read(*player, row.property), row.expected) << row.property;
}

TEST_F(PlayerInterfaceTest, TheListIsNewestFirst)
{
    RyPlayer *a = AddPlayer();
    RyPlayer *b = AddPlayer();
    ASSERT_EQ(RyPlayerListFirst(), b);
    EXPECT_EQ(b->GetNextPlayer(), a);
    RyControl *copy = a->Clone(false, 0, false);
    EXPECT_EQ(RyPlayerListFirst(), copy);
    delete copy;
    EXPECT_EQ(RyPlayerListFirst(), b);
}

TEST_F(PlayerInterfaceTest, ReportsForADeletedPlayerDoNothingAndOlderPlayersStillHearTheirs)
{
    RyPlayer *older = AddPlayer();
    ASSERT_TRUE(Write(*older, kRyPropertyFileName, "/media/a.ogv"));
    RyPlayer *newer = AddPlayer();
    ASSERT_TRUE(Write(*newer, kRyPropertyFileName, "/media/b.ogv"));
    RyPlatformPlayer *newer_platform = newer->GetPlatformPlayer();
    RyPlatformPlayer *older_platform = older->GetPlatformPlayer();
    // Deleted but not yet destroyed: the newer player stays at the head of the list, dead.
    newer_platform->Retain();
    newer->RemoveReferences();
    ASSERT_EQ(RyPlayerListFirst(), newer);
    EXPECT_EQ(RyPlayerFindByPlatformPlayer(newer_platform), nullptr);
    RyPlayerNotifyFinished(newer_platform);
    RyPlayerNotifyCurrentTimeChanged(newer_platform);
    EXPECT_TRUE(RyScreenContextGet().GetTimedMessages().empty());
    newer_platform->Release();
    EXPECT_EQ(RyPlayerFindByPlatformPlayer(older_platform), older);
    RyPlayerNotifyFinished(older_platform);
    MessageLog().clear();
    Deliver();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"playStopped"}));
}

} // namespace
