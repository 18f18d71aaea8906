// The controller bar over the recording platform player: its parts' geometry at the widths
// where parts come and go, the ends of the playhead and the volume knob, the hit test's order,
// what it draws (read back from pixels), and presses on the play, step and well parts.
#include <gtest/gtest.h>

#include <tuple>

#include "controls/player/tests/player_test_support.h"
#include "stack/drawing/graphics_context.h"
#include "stack/window/engine_view.h"

namespace
{

// Turns the rectangle into a tuple of plain ints, so that one comparison checks all four numbers
// and a failure prints them.
std::tuple<int, int, int, int> Box(const RyRectangle &rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

// Each test starts with the bar alone, 200 wide and 26 high at 0, 100, so y 110 is inside it. From
// left to right lie the volume button at 0, play at 26, the well at 52, step back at 148 and step
// forward at 174.
class PlayerControllerTest : public PlayerFixture
{
  protected:
    RyPlayer *player = nullptr;
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // In place before the file name is written below. The times expected in the tests are
        // fractions of this duration: half the well is 1000.
        Preset() = {{kRyPlatformPlayerDuration, 2000}, {kRyPlatformPlayerTimeScale, 1000}};
        player = AddPlayer({0, 100, 200, 26});
        // Without a border the parts start at the player's own edges, which keeps the expected
        // numbers free of an inset.
        player->SetFlag(false, kRyObjectFlagShowBorder);
        player->SetFlag(true, kRyPlayerFlagShowController);
        ASSERT_TRUE(Write(*player, kRyPropertyFileName, "/media/clip.ogg"));
        // No video: the player is the bar alone.
        ASSERT_EQ(Box(player->GetRect()), std::make_tuple(0, 100, 200, 26));
    }
    // Goes through SetRect with only the width changed, so the parts are asked for again at the
    // same place and height.
    void Resize(int width)
    {
        RyRectangle rect = player->GetRect();
        rect.width = uint16_t(width);
        player->SetRect(rect);
    }
};

TEST_F(PlayerControllerTest, PartsComeAndGoWithTheWidth)
{
    using B = std::tuple<int, int, int, int>;
    struct Row
    {
        int width;
        B step_back, step_forward, well;
    };
    // A part that does not fit answers an all-zero rectangle.
    const B none{0, 0, 0, 0};
    // Volume, play and the two step buttons take 104, so at 156 the well has 52 left and the step
    // buttons stay. At 155 it would have 51: they go, and the well gets 155 - 52 = 103. At 78 it
    // is down to 26, and at 77 it goes too.
    const Row rows[] = {
        {200, {148, 100, 26, 26}, {174, 100, 26, 26}, {52, 100, 96, 26}},
        {156, {104, 100, 26, 26}, {130, 100, 26, 26}, {52, 100, 52, 26}},
        {155, none, none, {52, 100, 103, 26}},
        {78, none, none, {52, 100, 26, 26}},
        {77, none, none, none},
    };
    for (const Row &row : rows)
    {
        Resize(row.width);
        EXPECT_EQ(Box(player->GetPartRect(kRyPlayerPartStepBack)), row.step_back) << row.width;
        EXPECT_EQ(Box(player->GetPartRect(kRyPlayerPartStepForward)), row.step_forward)
            << row.width;
        EXPECT_EQ(Box(player->GetPartRect(kRyPlayerPartWell)), row.well) << row.width;
        EXPECT_EQ(Box(player->GetPartRect(kRyPlayerPartPlay)), B(26, 100, 26, 26));
        EXPECT_EQ(Box(player->GetPartRect(kRyPlayerPartVolumeButton)), B(0, 100, 26, 26));
        // The playhead and the selection handle lie in the well, so they must vanish with it.
        if (std::get<2>(row.well) == 0)
        {
            EXPECT_EQ(Box(player->GetPartRect(kRyPlayerPartPlayhead)), none);
            EXPECT_EQ(Box(player->GetPartRect(kRyPlayerPartSelectionEnd)), none);
        }
    }
}

TEST_F(PlayerControllerTest, ThePlayheadAndTheKnobMeetTheirEnds)
{
    FakePlatformPlayer &platform = Platform(player);
    platform.times[kRyPlatformPlayerCurrentTime] = 2000;
    // Well at 52, 96 wide: the playhead runs over 96 - 13 pixels from 54.
    EXPECT_EQ(player->GetPartRect(kRyPlayerPartPlayhead).x, 54 + 83);
    platform.times[kRyPlatformPlayerCurrentTime] = 1000;
    // Half of 83 is 41.5, and the fraction is dropped.
    EXPECT_EQ(player->GetPartRect(kRyPlayerPartPlayhead).x, 54 + 41);
    // With a duration of 0 there is nothing to divide by: the playhead rests at its start and the
    // selection's end handle at the far end of the well.
    platform.times[kRyPlatformPlayerDuration] = 0;
    EXPECT_EQ(player->GetPartRect(kRyPlayerPartPlayhead).x, 54) << "no duration";
    EXPECT_EQ(player->GetPartRect(kRyPlayerPartSelectionEnd).x, 52 + 96 - 13);
    RyRectangle bar = player->GetPartRect(kRyPlayerPartVolumeBar);
    player->SetLoudness(0);
    // The knob's position is its top edge, so at loudness 0 it stands 13 above the bar's bottom,
    // and at 100 level with its top.
    EXPECT_EQ(player->GetPartRect(kRyPlayerPartVolumeKnob).y, bar.y + bar.height - 13);
    player->SetLoudness(100);
    EXPECT_EQ(player->GetPartRect(kRyPlayerPartVolumeKnob).y, bar.y);
}

TEST_F(PlayerControllerTest, TheHitTestTakesPartsInItsOrder)
{
    FakePlatformPlayer &platform = Platform(player);
    platform.times[kRyPlatformPlayerCurrentTime] = 0;
    // The selection is shown and given both ends so that each handle has a place where it can be
    // hit.
    ASSERT_TRUE(Set(*player, kRyPropertyShowSelection, "true"));
    ASSERT_TRUE(Set(*player, kRyPropertyStartTime, "0"));
    ASSERT_TRUE(Set(*player, kRyPropertyEndTime, "1000"));
    struct Row
    {
        int x, y;
        uint32_t part;
    };
    // With the end time at half the duration its handle stands near the middle of the well: x 100
    // hits it, and 130 is past it on the bare well. Near the top of the bar, at y 102, the start
    // handle answers instead of the playhead.
    const Row rows[] = {
        {30, 110, kRyPlayerPartPlay},
        {5, 110, kRyPlayerPartVolumeButton},
        {150, 110, kRyPlayerPartStepBack},
        {190, 110, kRyPlayerPartStepForward},
        // The playhead at 54 over the start handle at 52: its grip is the playhead.
        {56, 110, kRyPlayerPartPlayhead},
        {63, 102, kRyPlayerPartSelectionStart},
        {100, 110, kRyPlayerPartSelectionEnd},
        {130, 110, kRyPlayerPartWell},
        // The volume parts answer only while the popup is open.
        {12, 80, kRyPlayerPartNone},
    };
    for (const Row &row : rows)
        EXPECT_EQ(player->PartAt(int16_t(row.x), int16_t(row.y)), row.part)
            << row.x << "," << row.y;
    // The same point above the bar now answers, so the flag alone decides whether the volume parts
    // can be hit.
    player->SetControllerFlags(player->GetControllerFlags() | kRyPlayerControllerVolumeOpen);
    EXPECT_EQ(player->PartAt(12, 80), uint32_t(kRyPlayerPartVolumeBar));
}

TEST_F(PlayerControllerTest, TheBarDrawsItsBackgroundPlayIconAndPlayedRange)
{
    FakePlatformPlayer &platform = Platform(player);
    platform.times[kRyPlatformPlayerCurrentTime] = 1000;
    // Each call draws into a fresh zeroed buffer as wide as the player, so buffer and card
    // coordinates are the same. The inner block ends the context before the pixels are returned.
    auto Draw = [&]
    {
        std::vector<uint32_t> pixels(size_t(200) * 130, 0);
        {
            RyGraphicsContext context(200, 130, true, pixels.data(), 200 * 4);
            player->Draw(context, {0, 0, 200, 130}, false, false);
        }
        return pixels;
    };
    // The mask drops the top byte, so the comparisons look at the colour alone.
    auto At = [](const std::vector<uint32_t> &pixels, int x, int y)
    { return pixels[size_t(y) * 200 + size_t(x)] & 0xFFFFFF; };
    std::vector<uint32_t> stopped = Draw();
    EXPECT_EQ(At(stopped, 2, 101), 0x222222u) << "the bar's background";
    // The triangle's middle, right of its left edge at 0.35 of the button.
    EXPECT_EQ(At(stopped, 26 + 12, 113), 0xFFFFFFu);
    // The played range: from the well's start to the playhead's middle, in the hilite colour.
    EXPECT_EQ(At(stopped, 70, 112), 0x000080u);
    // At time 1000 the playhead starts at 95, so x 70 is inside the played range and x 140 well
    // outside it.
    EXPECT_NE(At(stopped, 140, 112), 0x000080u) << "not beyond the current time";
    ASSERT_TRUE(Set(*player, kRyPropertyPaused, "false"));
    std::vector<uint32_t> playing = Draw();
    // Two bars at 0.3 and 0.55 of the button, the gap between them left as background.
    EXPECT_EQ(At(playing, 26 + 9, 113), 0xFFFFFFu);
    // The button starts at 26 and is 26 wide, so the two bars begin about 7.8 and 14.3 pixels into
    // it: 9 and 16 fall on them and 13 between.
    EXPECT_EQ(At(playing, 26 + 13, 113), 0x222222u);
    EXPECT_EQ(At(playing, 26 + 16, 113), 0xFFFFFFu);
}

TEST_F(PlayerControllerTest, PressesPlayStepAndSeek)
{
    // The tool is global, so each test that presses or types sets it and does not rely on what an
    // earlier test left.
    RyCurrentTool = kRyToolBrowse;
    FakePlatformPlayer &platform = Platform(player);
    // The press and the release carry no position: they act at the point of the last move, which
    // therefore has to come first.
    auto Click = [&](int16_t x, int16_t y)
    {
        (void)player->MouseMove(x, y);
        ASSERT_TRUE(player->MouseDown(1));
        ASSERT_TRUE(player->MouseUp(1, false));
    };
    // Drops what setting up the player may have logged, so that the list below is exact.
    MessageLog().clear();
    Click(30, 110);
    EXPECT_TRUE(platform.playing);
    // The play message precedes mouseDown: the bar acts on the press before the script hears of
    // it.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"playStarted", "mouseDown 1", "mouseUp 1"}));
    Click(30, 110);
    EXPECT_FALSE(platform.playing);
    // Nothing of the first click is left in this list, so Sent also takes out of the log what it
    // returns.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"playPaused", "mouseDown 1", "mouseUp 1"}));
    platform.calls.clear();
    Click(190, 110);
    // Exactly one step for the press and release together; a second on the release would show
    // here.
    EXPECT_EQ(std::count(platform.calls.begin(), platform.calls.end(), "step 1"), 1);
    EXPECT_FALSE(platform.playing) << "a stopped movie stays stopped";
    // The well's middle: half the duration.
    Click(52 + 48, 110);
    // x 100 is 48 into a well 96 wide, and 48 / 96 of 2000 is 1000.
    EXPECT_EQ(platform.times[kRyPlatformPlayerCurrentTime], 1000u);
}

TEST_F(PlayerControllerTest, DraggingThePlayheadSeeksWithinTheWell)
{
    RyCurrentTool = kRyToolBrowse;
    FakePlatformPlayer &platform = Platform(player);
    RyRectangle head = player->GetPartRect(kRyPlayerPartPlayhead);
    RyRectangle well = player->GetPartRect(kRyPlayerPartWell);
    (void)player->MouseMove(int16_t(head.x + head.width / 2), int16_t(head.y + head.height / 2));
    ASSERT_TRUE(player->MouseDown(1));
    // Checked before the drag, because a press that took the well instead would also seek and
    // could hide the mistake.
    ASSERT_EQ(player->GetPressedPart(), uint32_t(kRyPlayerPartPlayhead));
    // While dragging, the time follows the pointer over the whole 96 pixels of the well, not the
    // 83 the playhead travels: 72 / 96 gives 1500 and 24 / 96 gives 500. Points beyond either end
    // are held at 2000 and 0.
    const struct
    {
        int x;
        uint64_t time;
    } rows[] = {
        {well.x + well.width * 3 / 4, 1500},
        {well.x + well.width + 40, 2000},
        {well.x - 30, 0},
        {well.x + well.width / 4, 500},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.x);
        (void)player->MouseMove(int16_t(row.x), 110);
        EXPECT_EQ(platform.times[kRyPlatformPlayerCurrentTime], row.time);
    }
    ASSERT_TRUE(player->MouseUp(1, false));
    EXPECT_EQ(player->GetPressedPart(), uint32_t(kRyPlayerPartNone));
    // Released, the mouse no longer moves the playhead.
    (void)player->MouseMove(int16_t(well.x + well.width), 110);
    // The move to the right end would have given 2000; the time stays at the last one dragged to.
    EXPECT_EQ(platform.times[kRyPlatformPlayerCurrentTime], 500u);
}

TEST_F(PlayerControllerTest, SpaceTogglesPlayAndTheArrowsStepAndPause)
{
    RyCurrentTool = kRyToolBrowse;
    FakePlatformPlayer &platform = Platform(player);
    (void)player->KeyDown(" ", 32);
    EXPECT_TRUE(platform.playing);
    (void)player->KeyDown("", 0xFF0D);
    // This key pauses a movie that is playing.
    EXPECT_FALSE(platform.playing);
    platform.calls.clear();
    (void)player->KeyDown("", 0xFF53);
    EXPECT_EQ(std::count(platform.calls.begin(), platform.calls.end(), "step 1"), 1);
    // Stepping a stopped movie must not start it.
    EXPECT_FALSE(platform.playing);
    (void)player->KeyDown(" ", 32);
    // Asserted because the check after the next step would prove nothing if the movie had not been
    // started again.
    ASSERT_TRUE(platform.playing);
    platform.calls.clear();
    (void)player->KeyDown("", 0xFF51);
    EXPECT_EQ(std::count(platform.calls.begin(), platform.calls.end(), "step -1"), 1);
    EXPECT_FALSE(platform.playing) << "a step pauses a playing movie";
    EXPECT_EQ(Read(*player, kRyPropertyPaused), "true");
}

// A screen whose modifier keys the test sets.
class ModifierScreen : public RyScreenContext
{
  public:
    // The tests set 1 for Shift, 2 for Control and 4 for Option.
    uint16_t modifiers = 0;
    uint16_t GetModifierState() override { return modifiers; }
};

TEST_F(PlayerControllerTest, ShiftPressesEditThenPlayTheSelection)
{
    RyCurrentTool = kRyToolBrowse;
    ModifierScreen screen;
    // From here the player reads its modifier keys from this local screen, so the global pointer
    // has to be set back before the screen goes out of scope.
    RyScreenContextSet(&screen);
    FakePlatformPlayer &platform = Platform(player);
    ASSERT_TRUE(Write(*player, kRyPropertyShowSelection, "true"));
    RyRectangle well = player->GetPartRect(kRyPlayerPartWell);
    screen.modifiers = 1;
    // No selection at time 0: the press at three quarters moves the end there.
    (void)player->MouseMove(int16_t(well.x + well.width * 3 / 4), 110);
    ASSERT_TRUE(player->MouseDown(1));
    // The press does more than set the end: it takes hold of the end handle, so the moves that
    // follow drag it.
    EXPECT_EQ(player->GetPressedPart(), uint32_t(kRyPlayerPartSelectionEnd));
    EXPECT_EQ(Read(*player, kRyPropertyStartTime), "0");
    // Three quarters of the well, 72 / 96 of 2000, is 1500; the start stays at the current time,
    // 0.
    EXPECT_EQ(Read(*player, kRyPropertyEndTime), "1500");
    // Dragged below the start the end stays at it; then back to the middle.
    (void)player->MouseMove(int16_t(well.x - 20), 110);
    EXPECT_EQ(Read(*player, kRyPropertyEndTime), "0");
    (void)player->MouseMove(int16_t(well.x + well.width / 2), 110);
    ASSERT_TRUE(player->MouseUp(1, false));
    EXPECT_EQ(Read(*player, kRyPropertyEndTime), "1000");
    // Editing the selection with Shift must not start the movie.
    EXPECT_FALSE(platform.playing);
    // Shift on the play button and Shift+Space play the selection and pause it again.
    (void)player->MouseMove(30, 110);
    ASSERT_TRUE(player->MouseDown(1));
    ASSERT_TRUE(player->MouseUp(1, false));
    EXPECT_TRUE(platform.playing);
    // Shift is still held, so the space key acts on the selection's play and pauses what the click
    // started.
    EXPECT_TRUE(player->KeyDown(" ", 32));
    EXPECT_FALSE(platform.playing);
    RyScreenContextSet(nullptr);
}

TEST_F(PlayerControllerTest, TheVolumePartsAboveTheBarSetTheLoudnessWhileItsPopupIsOpen)
{
    RyCurrentTool = kRyToolBrowse;
    // Marked open without its popup stack, the bar's own volume parts take the press.
    player->SetControllerFlags(player->GetControllerFlags() | kRyPlayerControllerVolumeOpen);
    // The loudness grows upwards, so the press is placed by its distance from the bar's bottom.
    RyRectangle bar = player->GetPartRect(kRyPlayerPartVolumeBar);
    (void)player->MouseMove(12, int16_t(bar.y + bar.height - 29));
    ASSERT_TRUE(player->MouseDown(1));
    ASSERT_TRUE(player->MouseUp(1, false));
    EXPECT_EQ(Read(*player, kRyPropertyPlayLoudness), "50") << "half way up the bar";
}

// The player's "internal" messages now due, one pass of the wait.
size_t DeliverOnePass()
{
    // Counted before the delivery, because handling a message takes it off the list and may queue
    // the next one. The result is thus what was waiting, not what is left.
    size_t due = 0;
    for (const RyPendingMessage &entry : RyScreenContextGet().GetTimedMessages())
        if (Utf8(TextOf(RyNameGetString(entry.message))) == "internal") due++;
    // The time handed over lies 10 ahead of the clock, so a repeat queued for a moment later is
    // delivered without a real wait.
    double now = RyScreenGetCurrentTime() + 10, next = now + 10;
    (void)RyScreenContextGet().HandlePendingMessages(now, next, true);
    return due;
}

TEST_F(PlayerControllerTest, AHeldStepButtonRunsTheMovieFastWhileOverIt)
{
    RyCurrentTool = kRyToolBrowse;
    FakePlatformPlayer &platform = Platform(player);
    // A rate of 1 can be told apart from the fast 2 and the held 0, so the check after the release
    // shows that it was restored.
    platform.rate = 1.0;
    (void)player->MouseMove(190, 110);
    ASSERT_TRUE(player->MouseDown(1));
    // The press itself queues the first message; the fast rate comes with its delivery, not with
    // the press.
    EXPECT_EQ(DeliverOnePass(), 1u);
    EXPECT_DOUBLE_EQ(platform.rate, 2.0);
    (void)player->MouseMove(100, 60);
    EXPECT_EQ(DeliverOnePass(), 1u) << "it comes again while the press lasts";
    EXPECT_DOUBLE_EQ(platform.rate, 0.0) << "moved off the button the movie holds still";
    (void)player->MouseMove(185, 105);
    // The pointer is back on the button, but no message has been delivered since, so the rate goes
    // from 0 straight to the one before the press.
    ASSERT_TRUE(player->MouseUp(1, false));
    EXPECT_DOUBLE_EQ(platform.rate, 1.0) << "the rate before the press";
    EXPECT_EQ(DeliverOnePass(), 0u) << "released, nothing repeats";
    // Backwards, the other way.
    (void)player->MouseMove(150, 110);
    ASSERT_TRUE(player->MouseDown(1));
    EXPECT_EQ(DeliverOnePass(), 1u);
    EXPECT_DOUBLE_EQ(platform.rate, -2.0);
    ASSERT_TRUE(player->MouseUp(1, false));
}

TEST_F(PlayerControllerTest, ControlAndOptionOnTheStepButtons)
{
    RyCurrentTool = kRyToolBrowse;
    ModifierScreen screen;
    RyScreenContextSet(&screen);
    FakePlatformPlayer &platform = Platform(player);
    // Away from both 0 and 2000, so that a jump or a step in either direction would show.
    platform.times[kRyPlatformPlayerCurrentTime] = 700;
    const struct
    {
        uint16_t modifiers;
        int x;
        double rate;
        uint64_t time;
    } rows[] = {
        {2, 190, 1.0, 700},  // Control forward: the movie's own speed, no step
        {2, 150, -1.0, 700}, // Control back: backwards
        {4, 190, 1.0, 2000}, // Option forward: to the end
        {4, 150, 1.0, 0},    // Option back: to the start
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.x);
        // The row before may have left the rate at -1, so each starts again from 1 and an empty
        // call list.
        platform.rate = 1.0;
        platform.calls.clear();
        screen.modifiers = row.modifiers;
        (void)player->MouseMove(int16_t(row.x), 110);
        ASSERT_TRUE(player->MouseDown(1));
        ASSERT_TRUE(player->MouseUp(1, false));
        // Read after the release: the speed Control sets stays, whereas the fast run of a held
        // button ends with the press.
        EXPECT_DOUBLE_EQ(platform.rate, row.rate);
        EXPECT_EQ(platform.times[kRyPlatformPlayerCurrentTime], row.time);
        // Counts calls that begin with "step", so a step in either direction would be caught.
        EXPECT_EQ(std::count_if(platform.calls.begin(), platform.calls.end(),
                                [](const std::string &call) { return call.rfind("step", 0) == 0; }),
                  0);
        // The Option rows move the time to an end, so it is put back for the next row.
        platform.times[kRyPlatformPlayerCurrentTime] = 700;
    }
    RyScreenContextSet(nullptr);
}

} // namespace
