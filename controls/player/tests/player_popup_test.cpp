// The controller bar's rate and volume popups over the recording platform player: where they
// open, what their tracks and knobs mean, the input the player hands on to them, the first
// release of a new rate popup, and how they close.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "controls/player/player_popup.h"
#include "controls/player/tests/player_test_support.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/display_screen.h"

namespace
{

std::tuple<int, int, int, int> Box(const RyRectangle &rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

// A screen with displays, whose modifier keys the test sets.
class ModifierScreen : public DisplayScreen
{
  public:
    uint16_t modifiers = 0;
    uint16_t GetModifierState() override { return modifiers; }
};

constexpr int16_t kLeft = 40;

class PlayerPopupTest : public PlayerFixture
{
  protected:
    RyPlayer *player = nullptr;
    ModifierScreen screen;
    void SetUp() override
    {
        PlayerFixture::SetUp();
        RyScreenContextSet(&screen);
        RyCurrentTool = kRyToolBrowse;
        Preset() = {{kRyPlatformPlayerDuration, 2000}, {kRyPlatformPlayerTimeScale, 1000}};
        // Away from the screen's edges, where a popup would be pushed inside.
        player = AddPlayer({kLeft, 100, 200, 26});
        player->SetFlag(false, kRyObjectFlagShowBorder);
        player->SetFlag(true, kRyPlayerFlagShowController);
        ASSERT_TRUE(Write(*player, kRyPropertyFileName, "/media/clip.ogg"));
    }
    void TearDown() override
    {
        RyPlayerPopupsFree();
        RyScreenContextSet(nullptr);
        PlayerFixture::TearDown();
    }
    // A press and release at a point of the card, with Shift held or not.
    void Click(int16_t x, int16_t y, bool shift = false)
    {
        screen.modifiers = shift ? 1 : 0;
        (void)player->MouseMove(x, y);
        ASSERT_TRUE(player->MouseDown(1));
        screen.modifiers = 0;
        ASSERT_TRUE(player->MouseUp(1, false));
    }
    // The player hears points of the screen while a popup is open; the popup's own point is
    // turned into one.
    void PopupMove(RyPlayerPopup &popup, int16_t x, int16_t y)
    {
        (void)player->MouseMove(int16_t(popup.GetRect().x + x), int16_t(popup.GetRect().y + y));
    }
};

TEST_F(PlayerPopupTest, TheRateTrackRunsFromMinusThreeThroughZeroToThree)
{
    RyPlayerRatePopup *popup = RyPlayerRatePopupGet();
    ASSERT_NE(popup, nullptr);
    RyRectangle track = popup->GetPartRect(kRyPlayerPopupRateTrack);
    EXPECT_EQ(Box(track), std::make_tuple(5, 10, 42, 6));
    const struct
    {
        int x;
        double rate;
    } rows[] = {
        {track.x + track.width / 2, 0},
        {track.x, -3},
        {track.x + track.width, 3},
        {track.x - 20, -3},
        {track.x + 60, 3},
        {track.x + track.width / 2 + 7, 1},
    };
    for (const auto &row : rows)
        EXPECT_DOUBLE_EQ(RyPlayerRatePopup::RateAtX(int16_t(row.x)), row.rate) << row.x;
    // The knob (half the popup's height) is centred on the track at rate 0 and at its ends
    // at -3 and 3, past them for higher rates.
    popup->OpenFor(*player, {kLeft + 148, 100});
    ASSERT_TRUE(popup->IsShowing());
    const struct
    {
        const char *rate;
        int centre;
    } knobs[] = {{"0", 26}, {"-3", 8}, {"3", 44}, {"7", 44}, {"1.5", 35}};
    for (const auto &knob : knobs)
    {
        ASSERT_TRUE(Set(*player, kRyPropertyPlayRate, knob.rate));
        RyRectangle part = popup->GetPartRect(kRyPlayerPopupRateKnob);
        EXPECT_EQ(part.x + part.width / 2, knob.centre) << knob.rate;
        EXPECT_EQ(Box(part), std::make_tuple(part.x, 6, 13, 13));
    }
}

TEST_F(PlayerPopupTest, ShiftOnAStepButtonOpensTheRatePopupWhoseFirstReleaseSaysNothing)
{
    FakePlatformPlayer &platform = Platform(player);
    MessageLog().clear();
    Click(kLeft + 190, 110, true);
    RyPlayerRatePopup *popup = RyPlayerRatePopupGet();
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_EQ(popup->GetPlayer(), player);
    EXPECT_EQ(Box(popup->GetRect()), std::make_tuple(kLeft + 148, 100, 52, 26))
        << "over the two step buttons";
    EXPECT_EQ(Sent(), (std::vector<std::string>{"mouseDown 1"}))
        << "the release of the opening press is the popup's, and it reports nothing";
    EXPECT_EQ(popup->GetPressedPart(), 0);

    // The knob dragged to the track's right end: rate 3, told to the movie.
    RyRectangle knob = popup->GetPartRect(kRyPlayerPopupRateKnob);
    PopupMove(*popup, int16_t(knob.x + 6), int16_t(knob.y + 6));
    ASSERT_TRUE(player->MouseDown(1));
    EXPECT_EQ(popup->GetPressedPart(), int32_t(kRyPlayerPopupRateKnob));
    PopupMove(*popup, 47, 13);
    EXPECT_EQ(Read(*player, kRyPropertyPlayRate), "3");
    EXPECT_DOUBLE_EQ(platform.rate, 3.0);
    EXPECT_TRUE(platform.playing);
    ASSERT_TRUE(player->MouseUp(1, false));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"playStarted", "playRateChanged"}));

    // A press on the track's centre stops the movie; its release reports it too.
    PopupMove(*popup, 26, 12);
    ASSERT_TRUE(player->MouseDown(1));
    EXPECT_EQ(Read(*player, kRyPropertyPlayRate), "0");
    EXPECT_FALSE(platform.playing);
    ASSERT_TRUE(player->MouseUp(1, false));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"playPaused", "playRateChanged"}));

    // Escape closes it and the player hears its own input again.
    EXPECT_TRUE(player->KeyDown("", 0xFF1B));
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(RyPlayerPopupServing(player), nullptr);
    // Opened again, its first release is again the opening press's.
    Click(kLeft + 150, 110, true);
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"mouseDown 1"}));
    // A press outside it lets it go.
    PopupMove(*popup, -40, 10);
    ASSERT_TRUE(player->MouseDown(1));
    EXPECT_FALSE(popup->IsShowing());
}

TEST_F(PlayerPopupTest, TheVolumeButtonOpensItsPopupAboveTheBar)
{
    Click(kLeft + 5, 110);
    RyPlayerVolumePopup *popup = RyPlayerVolumePopupGet();
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_NE(player->GetControllerFlags() & kRyPlayerControllerVolumeOpen, 0);
    EXPECT_EQ(Box(popup->GetRect()), std::make_tuple(kLeft, 19, 26, 80))
        << "ending a pixel above the bar";
    RyRectangle bar = popup->GetPartRect(kRyPlayerPopupVolumeBar);
    EXPECT_EQ(Box(bar), std::make_tuple(10, 10, 5, 60));
    // The knob at the bar's ends for 0 and 100, its level below it.
    const struct
    {
        uint16_t loudness;
        int knob_y;
    } rows[] = {{0, 70 - 13}, {100, 10}, {50, 70 - 23 - 13}};
    for (const auto &row : rows)
    {
        player->SetLoudness(row.loudness);
        RyRectangle knob = popup->GetPartRect(kRyPlayerPopupVolumeKnob);
        EXPECT_EQ(Box(knob), std::make_tuple(6, row.knob_y, 13, 13)) << row.loudness;
        RyRectangle level = popup->GetPartRect(kRyPlayerPopupVolumeLevel);
        EXPECT_EQ(level.y, row.knob_y + 2);
        EXPECT_EQ(level.y + level.height, 70 - 4 + 2) << row.loudness;
    }

    // A press on the bar's middle sets half loudness; the knob dragged to the bottom, none.
    PopupMove(*popup, 12, 40);
    ASSERT_TRUE(player->MouseDown(1));
    EXPECT_EQ(Read(*player, kRyPropertyPlayLoudness), "50");
    ASSERT_TRUE(player->MouseUp(1, false));
    RyRectangle knob = popup->GetPartRect(kRyPlayerPopupVolumeKnob);
    PopupMove(*popup, int16_t(knob.x + 6), int16_t(knob.y + 6));
    ASSERT_TRUE(player->MouseDown(1));
    PopupMove(*popup, 12, 200);
    EXPECT_EQ(Read(*player, kRyPropertyPlayLoudness), "0");
    PopupMove(*popup, 12, -50);
    EXPECT_EQ(Read(*player, kRyPropertyPlayLoudness), "100");
    ASSERT_TRUE(player->MouseUp(1, false));
    PopupMove(*popup, 12, 60);
    EXPECT_EQ(Read(*player, kRyPropertyPlayLoudness), "100") << "released, the knob stays";

    // A press outside the popup closes it and the button shows up again.
    PopupMove(*popup, 100, 100);
    ASSERT_TRUE(player->MouseDown(1));
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(player->GetControllerFlags() & kRyPlayerControllerVolumeOpen, 0);
}

// The popup drawn into pixels of its own size; each pixel's colour without alpha.
std::vector<uint32_t> Drawn(RyPlayerPopup &popup)
{
    const RyRectangle &r = popup.GetPartRect(popup.PartAt(0, 0));
    std::vector<uint32_t> pixels(size_t(r.width) * r.height, 0);
    {
        RyGraphicsContext context(r.width, r.height, true, pixels.data(), r.width * 4);
        popup.DrawContent(context, r);
    }
    for (uint32_t &pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

TEST_F(PlayerPopupTest, ThePopupsDrawTrackKnobAndLevel)
{
    Click(kLeft + 5, 110);
    RyPlayerVolumePopup *volume = RyPlayerVolumePopupGet();
    ASSERT_TRUE(volume->IsShowing());
    player->SetLoudness(50);
    std::vector<uint32_t> pixels = Drawn(*volume);
    auto At = [&](int x, int y) { return pixels[size_t(y) * 26 + size_t(x)]; };
    EXPECT_EQ(At(2, 40), 0x222222u) << "the background beside the bar";
    EXPECT_EQ(At(11, 20), 0x000000u) << "the bar above the knob";
    // The knob's shine: white across its middle, grey towards its top and bottom.
    EXPECT_EQ(At(12, 40), 0xFFFFFFu) << "the knob's middle";
    EXPECT_LT(At(12, 35) & 0xFF, 0xF0u) << "towards its top";
    EXPECT_EQ(At(11, 60), 0x000080u) << "the level below the knob, in the hilite colour";
    // Shift on a step button: the rate popup in the player's own hilite colour.
    ASSERT_TRUE(player->KeyDown("", 0xFF1B));
    ASSERT_TRUE(Set(*player, kRyPropertyHiliteColor, "255,0,0"));
    Click(kLeft + 190, 110, true);
    RyPlayerRatePopup *rate = RyPlayerRatePopupGet();
    ASSERT_TRUE(rate->IsShowing());
    ASSERT_TRUE(Set(*player, kRyPropertyPlayRate, "-3"));
    pixels = Drawn(*rate);
    auto AtRate = [&](int x, int y) { return pixels[size_t(y) * 52 + size_t(x)]; };
    EXPECT_EQ(AtRate(2, 2), 0xFF0000u);
    EXPECT_EQ(AtRate(40, 12), 0x000000u) << "the track, away from the knob";
    // The track's grey shine lies in the track's inner shadow, darker than its own grey.
    EXPECT_GT(AtRate(30, 14) & 0xFF, 0x10u);
    EXPECT_LT(AtRate(30, 14) & 0xFF, 0x38u) << std::hex << AtRate(30, 14);
    EXPECT_EQ(AtRate(8, 12), 0xFFFFFFu) << "the knob at the track's left end";
}

TEST_F(PlayerPopupTest, APopupGoesWithItsPlayer)
{
    Click(kLeft + 5, 110);
    RyPlayerVolumePopup *popup = RyPlayerVolumePopupGet();
    ASSERT_TRUE(popup->IsShowing());
    (void)player->Close();
    EXPECT_FALSE(popup->IsShowing()) << "closing the player closes its popup";
    ASSERT_NE(player->Open(), 0u);
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, "/media/clip.ogg"));
    Click(kLeft + 190, 110, true);
    RyPlayerRatePopup *rate = RyPlayerRatePopupGet();
    ASSERT_TRUE(rate->IsShowing());
    // Another player keeps the popups; the last one to go takes them.
    RyPlayer *other = AddPlayer({kLeft, 200, 200, 26});
    card->DetachControl(player);
    delete player;
    player = other;
    EXPECT_FALSE(rate->IsShowing()) << "a deleted player's popup closes";
    EXPECT_EQ(rate->GetPlayer(), nullptr);
    EXPECT_EQ(RyPlayerPopupServing(other), nullptr);
}

} // namespace
