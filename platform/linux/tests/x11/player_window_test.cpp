// A player in a window on the X server, on the colour bars gst-launch-1.0 makes: the window read
// back with XGetImage shows the bars in the video rectangle and, below them, the controller bar
// exactly as the same card drawn into memory; the volume popup opens as a window of its own over
// the bar and shows what it draws. The windows are saved as pictures.
#include <cstdlib>

#include "controls/player/player.h"
#include "controls/player/player_popup.h"
#include "platform/linux/tests/engine/test_movies.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "script/property_ids.h"
#include "stack/control/kinds.h"
#include "stack/tests/property_test_support.h"

namespace
{

constexpr uint32_t kWidth = 340, kHeight = 290;
constexpr int kLeft = 10, kTop = 10;

// Within 12 of the colour in each channel, for decoded video.
bool Near(uint32_t pixel, uint32_t expected)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 12)
            return false;
    return true;
}

class X11Player : public X11Fixture
{
  protected:
    RyPlayer *player = nullptr;
    RyExecContext context;

    void SetUp() override
    {
        X11Fixture::SetUp();
        ASSERT_TRUE(TheMovies().made) << "gst-launch-1.0 comes with gstreamer1.0-tools";
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyPlayerRegisterKind();
        stack->SetCurrentCard(card);
        player = static_cast<RyPlayer *>(RyControlKindCreate(kRyKindPlayer));
        player->SetId(stack->NextObjectId());
        player->SetRect({kLeft, kTop, 320, 240});
        player->SetFlag(false, kRyObjectFlagShowBorder);
        card->AttachControl(player, nullptr);
        (void)player->Open();
    }
    void TearDown() override
    {
        RyPlayerPopupsFree();
        stack->SetCurrentCard(nullptr);
        X11Fixture::TearDown();
        RyControlKindRegister(kRyKindPlayer, nullptr);
        RyPredefinedNamesFinalize();
    }
    bool Set(uint32_t property, const char *text)
    {
        context.SetStatus(kRyExecStatusNormal);
        RyOwned<RyString> string = MakeString(text);
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(string.get());
        value.type = kRyExecValueTypeValueRef;
        return player->SetProperty(context, 0, property, nullptr, false, value);
    }
};

TEST_F(X11Player, TheWindowShowsTheBarsAndTheControllerAsDrawn)
{
    ASSERT_TRUE(Set(kRyPropertyFileName, TheMovies().bars.c_str()));
    ASSERT_TRUE(player->IsPrepared());
    ASSERT_TRUE(Set(kRyPropertyShowController, "true"));
    ASSERT_EQ(player->GetRect().height, 266);
    ASSERT_TRUE(Set(kRyPropertyCurrentTime, "1000"));
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, kWidth, kHeight});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntilViewable(window));
    RedrawWhole(kWidth, kHeight);
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(ReadBack(window, kWidth, kHeight, shown, drawn));
    SaveScreenshot("player_window", kWidth, kHeight, shown);
    auto At = [&](int x, int y) { return shown[size_t(y) * kWidth + size_t(x)]; };
    // The bars' first and last colours at either end of the video.
    EXPECT_TRUE(Near(At(kLeft + 4, kTop + 60), 0xFFFFFF)) << std::hex << At(kLeft + 4, kTop + 60);
    EXPECT_TRUE(Near(At(kLeft + 315, kTop + 60), 0x0000FF))
        << std::hex << At(kLeft + 315, kTop + 60);
    // The controller bar below the video: its background, and pixel for pixel its drawing.
    int bar = kTop + 240;
    EXPECT_EQ(At(kLeft + 2, bar + 1), 0x222222u);
    uint32_t differing = 0;
    for (int y = bar; y < bar + kRyPlayerControllerHeight; y++)
        for (int x = kLeft; x < kLeft + 320; x++)
            if (shown[size_t(y) * kWidth + size_t(x)] != drawn[size_t(y) * kWidth + size_t(x)])
                differing++;
    EXPECT_EQ(differing, 0u);
}

TEST_F(X11Player, TheVolumePopupOpensAboveTheBarAndShowsItsDrawing)
{
    ASSERT_TRUE(Set(kRyPropertyFileName, TheMovies().tone.c_str()));
    ASSERT_TRUE(Set(kRyPropertyShowController, "true"));
    player->SetRect({kLeft, 200, 200, 26});
    ASSERT_TRUE(Set(kRyPropertyPlayLoudness, "40"));
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, kWidth, kHeight});
    ASSERT_TRUE(WaitUntilViewable(window));
    RyCurrentTool = kRyToolBrowse;
    (void)player->MouseMove(int16_t(kLeft + 5), 210);
    ASSERT_TRUE(player->MouseDown(1));
    RyPlayerVolumePopup *popup = RyPlayerVolumePopupGet();
    ASSERT_TRUE(popup->IsShowing());
    ASSERT_NE(popup->GetWindow(), nullptr);
    Window shown_popup = Window(reinterpret_cast<uintptr_t>(popup->GetWindow()->handle));
    ASSERT_TRUE(WaitUntilViewable(shown_popup));
    // Over the bar's volume button, ending a pixel above the bar, on the screen.
    Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(client, window, DefaultRootWindow(client), kLeft, 200, &x, &y, &child);
    int px = 0, py = 0;
    XTranslateCoordinates(client, shown_popup, DefaultRootWindow(client), 0, 0, &px, &py, &child);
    EXPECT_EQ(px, x);
    EXPECT_EQ(py + 80, y - 1);
    RedrawWhole(26, 80, popup);
    std::vector<uint32_t> pixels, drawn;
    ASSERT_TRUE(ReadBack(shown_popup, 26, 80, pixels, drawn, popup));
    SaveScreenshot("player_volume_popup", 26, 80, pixels);
    EXPECT_EQ(CountDiffering(pixels, drawn), 0u);
    EXPECT_EQ(pixels[size_t(40) * 26 + 2], 0x222222u) << "the background beside the bar";
    EXPECT_EQ(pixels[size_t(58) * 26 + 12], 0x000080u) << "the level below the knob at 40";
    // Escape closes the popup's window and gives the player its input back.
    EXPECT_TRUE(player->KeyDown("", 0xFF1B));
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_TRUE(PumpUntil([&] { return !Viewable(shown_popup); }));
    EXPECT_EQ(RyDispatcher->GetScreenMenuButton(), nullptr);
}

} // namespace
