// A player whose stack has a window shows its video in a child window of its own, drawn there by
// GStreamer's X sink: the stack's window read back with XGetImage shows the bars gst-launch-1.0
// made at the player's video rectangle, while the card drawn into memory has none there and
// equals the window everywhere else; the child window follows the player's moves, size,
// visibility, selection and alwaysBuffer, and goes with the player. Snapshots still draw the
// frames themselves. The windows are saved as pictures.
#include <cstdlib>

#include "controls/player/player.h"
#include "controls/player/player_popup.h"
#include "graphics/image.h"
#include "platform/interface/native_view.h"
#include "platform/linux/tests/engine/test_movies.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "script/property_ids.h"
#include "stack/control/kinds.h"
#include "stack/tests/property_test_support.h"

namespace
{

constexpr uint32_t kWidth = 360, kHeight = 300;
constexpr int kLeft = 10, kTop = 10;
// The bars' yellow and blue, the second and the last of seven across the top two thirds.
constexpr uint32_t kYellow = 0xFFFF00, kBlue = 0x0000FF;

// Within 12 of the colour in each channel, for decoded video.
bool Near(uint32_t pixel, uint32_t expected)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 12)
            return false;
    return true;
}

bool Same(const RyRectangle &a, const RyRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

int IgnoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

class X11PlayerOverlay : public X11Fixture
{
  protected:
    RyPlayer *player = nullptr;
    RyExecContext context;
    Window window = 0;
    std::vector<uint32_t> shown, drawn;

    void SetUp() override
    {
        X11Fixture::SetUp();
        ASSERT_TRUE(TheMovies().made) << "gst-launch-1.0 comes with gstreamer1.0-tools";
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyPlayerRegisterKind();
        RyCurrentTool = kRyToolBrowse;
        stack->SetCurrentCard(card);
        // The window is there before the player opens, as when a stack opens on its card; an
        // editable one, so that the tool reaches it.
        window = OpenStack(kRyStackModeEditable, {60, 60, kWidth, kHeight});
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitUntilViewable(window));
        player = static_cast<RyPlayer *>(RyControlKindCreate(kRyKindPlayer));
        player->SetId(stack->NextObjectId());
        player->SetRect({kLeft, kTop, 320, 240});
        player->SetFlag(false, kRyObjectFlagShowBorder);
        card->AttachControl(player, nullptr);
        (void)player->Open();
        ASSERT_TRUE(Set(kRyPropertyFileName, TheMovies().bars.c_str()));
        ASSERT_TRUE(player->IsPrepared());
        ASSERT_TRUE(Set(kRyPropertyShowController, "true"));
        ASSERT_TRUE(Set(kRyPropertyCurrentTime, "1000"));
    }
    void TearDown() override
    {
        // The player and its window go while the engine's connection is still open.
        if (player != nullptr) (void)player->Delete(false);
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
    // The window of the player's view; 0 without a view.
    Window Video()
    {
        RyNativeView *view = player->GetNativeView();
        return view != nullptr ? Window(view->GetNativeView()) : 0;
    }
    // Where the window is inside the stack's window, and its size.
    RyRectangle PlaceOf(Window video)
    {
        XWindowAttributes attributes;
        if (!Viewable(video, &attributes)) return {0, 0, 0, 0};
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(client, video, window, 0, 0, &x, &y, &child);
        return {int16_t(x), int16_t(y), uint16_t(attributes.width), uint16_t(attributes.height)};
    }
    bool Exists(Window video)
    {
        XSync(client, False);
        auto previous = XSetErrorHandler(IgnoreErrors);
        XWindowAttributes attributes;
        bool exists = XGetWindowAttributes(client, video, &attributes) != 0;
        XSync(client, False);
        XSetErrorHandler(previous);
        return exists;
    }
    uint32_t Shown(int x, int y) const { return shown[size_t(y) * kWidth + size_t(x)]; }
    uint32_t Drawn(int x, int y) const { return drawn[size_t(y) * kWidth + size_t(x)]; }
    // Reads the window and the card's drawing until the shown pixels hold at both points.
    bool ShowsAt(int x1, int y1, uint32_t colour1, int x2, int y2, uint32_t colour2)
    {
        return PumpUntil(
            [&]
            {
                RedrawWhole(kWidth, kHeight);
                return ReadBack(window, kWidth, kHeight, shown, drawn) &&
                       Near(Shown(x1, y1), colour1) && Near(Shown(x2, y2), colour2);
            });
    }
    // The pixels outside the rectangle where the window and the card's drawing differ.
    uint32_t DifferingOutside(const RyRectangle &rect) const
    {
        uint32_t differing = 0;
        for (int y = 0; y < int(kHeight); y++)
            for (int x = 0; x < int(kWidth); x++)
                if ((x < rect.x || x >= rect.x + rect.width || y < rect.y ||
                     y >= rect.y + rect.height) &&
                    Shown(x, y) != Drawn(x, y))
                    differing++;
        return differing;
    }
};

TEST_F(X11PlayerOverlay, TheVideoShowsInAChildWindowOverAnUntouchedCard)
{
    Window video = Video();
    ASSERT_NE(video, 0u) << "a player in a shown window takes its platform player's view";
    EXPECT_FALSE(player->IsOffscreen());
    ASSERT_TRUE(WaitUntilViewable(video));
    EXPECT_TRUE(Same(PlaceOf(video), {kLeft, kTop, 320, 240})) << "the video rectangle";
    ASSERT_TRUE(ShowsAt(kLeft + 68, kTop + 60, kYellow, kLeft + 315, kTop + 60, kBlue))
        << std::hex << Shown(kLeft + 68, kTop + 60) << " " << Shown(kLeft + 315, kTop + 60);
    SaveScreenshot("player_overlay_window", kWidth, kHeight, shown);
    SaveScreenshot("player_overlay_card", kWidth, kHeight, drawn);
    // The card draws no frame under the window; around it, the controller bar included, the
    // window shows exactly the card.
    EXPECT_FALSE(Near(Drawn(kLeft + 68, kTop + 60), kYellow));
    EXPECT_FALSE(Near(Drawn(kLeft + 315, kTop + 60), kBlue));
    EXPECT_EQ(Shown(kLeft + 2, kTop + 241), 0x222222u) << "the controller's background";
    EXPECT_EQ(DifferingOutside({kLeft, kTop, 320, 240}), 0u);
    // A snapshot takes the frame from the player itself.
    RyGImageRef snapshot = player->Snapshot(nullptr, nullptr, 1, false);
    ASSERT_NE(snapshot, nullptr);
    RyGRaster raster;
    ASSERT_TRUE(RyGImageGetRaster(snapshot, raster));
    auto Taken = [&](int x, int y)
    { return static_cast<const uint32_t *>(raster.pixels)[y * (raster.stride / 4) + x]; };
    EXPECT_TRUE(Near(Taken(68, 60), kYellow)) << std::hex << Taken(68, 60);
    EXPECT_TRUE(Near(Taken(315, 60), kBlue)) << std::hex << Taken(315, 60);
    RyGImageRelease(snapshot);
}

TEST_F(X11PlayerOverlay, TheWindowFollowsThePlayersPlaceSizeAndMirroring)
{
    Window video = Video();
    ASSERT_NE(video, 0u);
    ASSERT_TRUE(WaitUntilViewable(video));
    ASSERT_TRUE(Set(kRyPropertyRectangle, "30,20,350,286"));
    EXPECT_TRUE(PumpUntil([&] { return Same(PlaceOf(video), {30, 20, 320, 240}); }));
    ASSERT_TRUE(ShowsAt(30 + 68, 20 + 60, kYellow, 30 + 315, 20 + 60, kBlue));
    EXPECT_EQ(DifferingOutside({30, 20, 320, 240}), 0u);
    // Half the size: the window takes the video rectangle and its frame is scaled into it.
    ASSERT_TRUE(Set(kRyPropertyRectangle, "40,30,200,176"));
    EXPECT_TRUE(PumpUntil([&] { return Same(PlaceOf(video), {40, 30, 160, 120}); }));
    EXPECT_TRUE(ShowsAt(40 + 34, 30 + 30, kYellow, 40 + 157, 30 + 30, kBlue))
        << std::hex << Shown(40 + 34, 30 + 30) << " " << Shown(40 + 157, 30 + 30);
    SaveScreenshot("player_overlay_half", kWidth, kHeight, shown);
    EXPECT_EQ(DifferingOutside({40, 30, 160, 120}), 0u);
    // Mirrored, the blue comes first.
    ASSERT_TRUE(Set(kRyPropertyMirrored, "true"));
    EXPECT_TRUE(ShowsAt(40 + 2, 30 + 30, kBlue, 40 + 125, 30 + 30, kYellow))
        << std::hex << Shown(40 + 2, 30 + 30) << " " << Shown(40 + 125, 30 + 30);
}

TEST_F(X11PlayerOverlay, HidingSelectingAndBufferingGiveTheFramesBackToTheCard)
{
    Window video = Video();
    ASSERT_NE(video, 0u);
    ASSERT_TRUE(WaitUntilViewable(video));
    ASSERT_TRUE(Set(kRyPropertyVisible, "false"));
    EXPECT_TRUE(PumpUntil([&] { return !Viewable(video); }));
    // Shown again, the paused frame is drawn again into the cleared window.
    ASSERT_TRUE(Set(kRyPropertyVisible, "true"));
    EXPECT_TRUE(ShowsAt(kLeft + 68, kTop + 60, kYellow, kLeft + 315, kTop + 60, kBlue));
    EXPECT_EQ(DifferingOutside({kLeft, kTop, 320, 240}), 0u);
    enum Cause
    {
        kSelected,
        kPointerTool,
        kAlwaysBuffer,
    };
    auto Apply = [&](Cause cause, bool on)
    {
        switch (cause)
        {
        case kSelected:
            on ? player->Select() : player->Deselect();
            return;
        case kPointerTool:
            // As the tool command tells them.
            RyCurrentTool = on ? kRyToolPointer : kRyToolBrowse;
            RyNativeViewsToolChanged();
            RyPlayersToolChanged(RyCurrentTool);
            return;
        case kAlwaysBuffer:
            ASSERT_TRUE(Set(kRyPropertyAlwaysBuffer, on ? "true" : "false"));
            return;
        }
    };
    const struct Row
    {
        const char *what;
        Cause cause;
    } rows[] = {
        {"selected", kSelected}, {"pointer tool", kPointerTool}, {"alwaysBuffer", kAlwaysBuffer}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        Apply(row.cause, true);
        EXPECT_TRUE(player->IsOffscreen());
        EXPECT_TRUE(PumpUntil([&] { return Video() == 0 || !Viewable(Video()); }));
        // The card draws the frame, and the window shows the card.
        EXPECT_TRUE(ShowsAt(kLeft + 68, kTop + 60, kYellow, kLeft + 315, kTop + 60, kBlue));
        EXPECT_TRUE(Near(Drawn(kLeft + 68, kTop + 60), kYellow));
        Apply(row.cause, false);
        EXPECT_FALSE(player->IsOffscreen());
        ASSERT_NE(Video(), 0u);
        EXPECT_TRUE(WaitUntilViewable(Video()));
        EXPECT_TRUE(ShowsAt(kLeft + 68, kTop + 60, kYellow, kLeft + 315, kTop + 60, kBlue));
        EXPECT_FALSE(Near(Drawn(kLeft + 68, kTop + 60), kYellow));
    }
}

TEST_F(X11PlayerOverlay, TheWindowPlaysAndGoesWithThePlayer)
{
    Window video = Video();
    ASSERT_NE(video, 0u);
    ASSERT_TRUE(WaitUntilViewable(video));
    ASSERT_TRUE(Set(kRyPropertyCurrentTime, "0"));
    ASSERT_TRUE(Set(kRyPropertyPaused, "false"));
    // Playing, the frames keep reaching the window while the card draws none of them.
    EXPECT_TRUE(ShowsAt(kLeft + 68, kTop + 60, kYellow, kLeft + 315, kTop + 60, kBlue));
    EXPECT_FALSE(Near(Drawn(kLeft + 68, kTop + 60), kYellow));
    EXPECT_TRUE(PumpUntil([&] { return player->GetCurrentTime() > 500; }));
    // A new file name stops the movie and lets the view go; the window goes with the player.
    ASSERT_TRUE(Set(kRyPropertyFileName, ""));
    EXPECT_EQ(player->GetNativeView(), nullptr);
    EXPECT_TRUE(player->IsOffscreen());
    EXPECT_TRUE(Exists(video)) << "kept for the next movie";
    (void)player->Delete(false);
    player = nullptr;
    screen.Sync();
    EXPECT_FALSE(Exists(video));
}

} // namespace
