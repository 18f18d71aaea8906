// A player driven through its properties over the recording platform player: the play
// messages, the end of play, the coalesced time message, the callbacks text and its messages,
// names that do not resolve or may not be fetched, and the temporary file of the play command.
#include <gtest/gtest.h>

#include "controls/player/tests/player_test_support.h"
#include "objects/object/owned_handle.h"
#include "script/secure_mode_mask.h"
#include "stack/window/engine_view.h"

namespace
{

// Drives a loaded player through its properties and the platform's reports, then compares the
// messages logged and what the recording platform player was told. Messages caused by a property
// set are logged at once, while those caused by a platform report wait until Deliver() runs.
// Sent() hands over what was logged since its last call, so each expectation covers only the steps
// just before it. The fixture starts every test with an empty log and no secure mode restriction
// left behind.
class PlayerPlaybackTest : public LoadedPlayerFixture
{
  protected:
    void SetUp() override
    {
        LoadedPlayerFixture::SetUp();
        // Must follow the base set-up, so that anything logged while the movie was loaded is not
        // counted in a test's first Sent().
        MessageLog().clear();
    }
    void TearDown() override
    {
        // The mask is global: a test that stops at a failed ASSERT with the network bit set would
        // otherwise pass the restriction on to later tests.
        RySecureModeMask = 0;
        LoadedPlayerFixture::TearDown();
    }
};

TEST_F(PlayerPlaybackTest, PlayingAndPausingSendTheirMessagesAndTheEndComesQueued)
{
    FakePlatformPlayer &platform = Platform(player);
    platform.calls.clear();
    ASSERT_TRUE(Set(*player, kRyPropertyPaused, "false"));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"playStarted"}));
    EXPECT_TRUE(platform.playing);
    EXPECT_EQ(Read(*player, kRyPropertyPaused), "false");
    EXPECT_EQ(Read(*player, kRyPropertyStatus), "playing");
    ASSERT_TRUE(Set(*player, kRyPropertyPaused, "false"));
    EXPECT_EQ(Sent(), std::vector<std::string>{}) << "already playing";
    ASSERT_TRUE(Set(*player, kRyPropertyPaused, "true"));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"playPaused"}));
    EXPECT_EQ(Read(*player, kRyPropertyPlayRate), "0");
    // A nonzero rate starts a paused player by itself, with no separate write to the paused
    // property, and the rate reaches the platform in the start call.
    ASSERT_TRUE(Set(*player, kRyPropertyPlayRate, "2"));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"playStarted"}));
    EXPECT_EQ(platform.calls.back(), "start 2");
    platform.playing = false;
    RyPlayerNotifyFinished(&platform);
    EXPECT_EQ(Read(*player, kRyPropertyPlayRate), "0");
    EXPECT_EQ(Sent(), std::vector<std::string>{}) << "queued, not sent at once";
    Deliver();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"playStopped"}));
    EXPECT_TRUE(player->HasState(kRyPlayerStatePaused));
}

TEST_F(PlayerPlaybackTest, TimeReportsGiveOnePendingMessageWithTheTimeAtDelivery)
{
    FakePlatformPlayer &platform = Platform(player);
    platform.times[kRyPlatformPlayerCurrentTime] = 100;
    RyPlayerNotifyCurrentTimeChanged(&platform);
    platform.times[kRyPlatformPlayerCurrentTime] = 200;
    RyPlayerNotifyCurrentTimeChanged(&platform);
    EXPECT_EQ(RyScreenContextGet().GetTimedMessages().size(), 1u);
    // Changed after both reports, while the message is still pending. Delivery gives 300, not 100
    // or 200, so the time is read when the message goes out.
    platform.times[kRyPlatformPlayerCurrentTime] = 300;
    Deliver();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"currentTimeChanged 300"}));
    RyPlayerNotifyCurrentTimeChanged(&platform);
    Deliver();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"currentTimeChanged 300"})) << "pending again";
}

TEST_F(PlayerPlaybackTest, TheCallbacksTextBecomesEntriesAndTheirMessages)
{
    struct Row
    {
        const char *text;
        std::vector<std::string> entries;
    };
    // The text before the comma is the time and, when nothing follows the message name, also the
    // parameter. In "500,  halfway  there" the spaces after the comma are dropped, the name ends
    // at the next space, and the parameter keeps both of its leading spaces; the joining space
    // makes three. A line without a comma ends the parsing, so 200,bar is lost. A time that is no
    // number counts as 0.
    const Row rows[] = {
        {"100,foo", {"100 foo 100"}},
        {"500,  halfway  there\n1500,late", {"500 halfway   there", "1500 late 1500"}},
        {"100,foo\nno comma\n200,bar", {"100 foo 100"}},
        {"x,start", {"0 start x"}},
        {"", {}},
    };
    for (const Row &row : rows)
    {
        ASSERT_TRUE(Write(*player, kRyPropertyCallbacks, row.text));
        std::vector<std::string> entries;
        for (const RyPlayerCallback &entry : player->GetCallbackEntries())
            entries.push_back(std::to_string(entry.time) + " " +
                              Text(RyNameGetString(entry.message)) + " " +
                              Text(RyNameGetString(entry.parameter)));
        EXPECT_EQ(entries, row.entries) << row.text;
        std::vector<uint64_t> times;
        for (const RyPlayerCallback &entry : player->GetCallbackEntries())
            times.push_back(entry.time);
        EXPECT_EQ(Platform(player).callback_times, times) << row.text;
    }
    // Two entries share time 100: one report sends both in text order and leaves the one at 200
    // alone. The parameter " baz" keeps its space, hence two in the log.
    ASSERT_TRUE(Write(*player, kRyPropertyCallbacks, "100,foo\n100,bar baz\n200,late"));
    RyPlayerNotifyCallbackReached(player->GetPlatformPlayer(), 100);
    Deliver();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"foo 100", "bar  baz"}));
}

TEST_F(PlayerPlaybackTest, NamesThatDoNotResolveOrMayNotBeFetchedGiveTheMovieError)
{
    // The write itself succeeds even though the name does not resolve; the failure shows only in
    // the result and in the player staying unprepared.
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, "no such movie.ogv"));
    EXPECT_EQ(Result(), "could not create movie reference");
    EXPECT_FALSE(player->IsPrepared());
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, ""));
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, "/media/clip.ogv"));
    ASSERT_TRUE(player->IsPrepared());
    RySecureModeMask = 1u << kRySecureModeNetwork;
    FakePlatformPlayer &platform = Platform(player);
    // Forgets the clip opened just before, so that an empty value afterwards proves the refused
    // address was never passed on.
    platform.opened.clear();
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, "http://127.0.0.1:9/clip.ogv"));
    EXPECT_EQ(Result(), "could not create movie reference");
    EXPECT_EQ(platform.opened, "") << "nothing handed to the platform";
    // A refused name also costs the player the movie it had prepared; it does not fall back to the
    // earlier clip.
    EXPECT_FALSE(player->IsPrepared());
    RySecureModeMask = 0;
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, "http://127.0.0.1:9/other.ogv"));
    EXPECT_EQ(platform.opened, "http://127.0.0.1:9/other.ogv");
    EXPECT_TRUE(player->IsPrepared());
}

TEST_F(PlayerPlaybackTest, AnEmptyFileNameOpensUnprepared)
{
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, ""));
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(Read(*player, kRyPropertyDuration), "0");
    EXPECT_EQ(Read(*player, kRyPropertyCurrentTime), "0");
    EXPECT_EQ(Read(*player, kRyPropertyTrackCount), "0");
    EXPECT_EQ(Read(*player, kRyPropertyPaused), "true");
}

TEST_F(PlayerPlaybackTest, ANameSetAfterATemporaryFileIsNotTakenForTheEnginesFile)
{
    // The engine's file did not prepare, so no stop removed it before the user named another.
    RyPlayer *played = AddPlayer();
    // The true marks the file as the engine's temporary one. That mark has to go when another name
    // is written, or PlayStop would treat the user's file as its own to remove.
    played->InitForPlayCommand(MakeString("made by the engine.ogv"), true);
    ASSERT_FALSE(played->Prepare());
    ASSERT_TRUE(Write(*played, kRyPropertyFileName, "/media/mine.ogv"));
    ASSERT_TRUE(played->IsPrepared());
    // Taken before the stop, because the last check asks about the player after PlayStop has
    // disposed of it.
    RyOwnedHandle self = RyOwnedHandle::Retaining(played->GetHandle());
    played->PlayStop();
    // Stopping removes only what the engine made: the user's name stays as it was.
    EXPECT_EQ(Text(played->GetFileName()), "/media/mine.ogv");
    EXPECT_FALSE(RyObjectHandle::IsValid(self)) << "the play command's player goes with its stop";
}

TEST_F(PlayerPlaybackTest, APressSendsItsMessages)
{
    RyCurrentTool = kRyToolBrowse;
    ASSERT_TRUE(player->MouseDown(1));
    ASSERT_TRUE(player->MouseUp(1, true));
    ASSERT_TRUE(player->MouseDown(3));
    ASSERT_TRUE(player->MouseUp(3, true));
    // With true as its second argument, MouseUp reports mouseRelease, and each message carries its
    // button's number.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"mouseDown 1", "mouseRelease 1", "mouseDown 3",
                                                "mouseRelease 3"}));
}

} // namespace
