// Where a player's video shows when its platform player has a native view: the view comes with
// the prepared movie, lies over the video rectangle and follows it, and shows exactly while the
// frames are not drawn into the card (offscreen false); selection, alwaysBuffer and hiding give
// the frames back to the card, and stopping lets the view go. The view here is a stand-in that
// records what it is told.
#include <gtest/gtest.h>

#include "controls/player/tests/player_test_support.h"
#include "platform/interface/native_view.h"

namespace
{

// What the stand-in view was last told; alive from its making to its destruction.
struct ViewRecord
{
    bool alive = false;
    bool shown = false;
    RyRectangle rect = {0, 0, 0, 0};
};

ViewRecord &Record()
{
    static ViewRecord record;
    return record;
}

class RecordingView final : public RyNativeView
{
  public:
    RecordingView(RyNativeViewOwner *owner, uint64_t window) : RyNativeView(owner), m_window(window)
    {
        Record() = ViewRecord{};
        Record().alive = true;
    }
    ~RecordingView() override { Record().alive = false; }
    uint64_t GetNativeView() const override { return m_window; }

  protected:
    void DoAttach() override {}
    void DoDetach() override {}
    bool DoPaint(RyGContext *) override { return false; }
    void DoSetVisible(bool visible) override { Record().shown = visible; }
    void DoSetRect(const RyRectangle &rect) override { Record().rect = rect; }
    void DoSetContentRect(const RyRectangle &) override {}
    void DoSyncLayer(RyNativeView *) override {}
    bool DoIsHeldIn(uint64_t) const override { return false; }

  private:
    uint64_t m_window;
};

bool Same(const RyRectangle &a, const RyRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

class PlayerViewTest : public PlayerFixture
{
  protected:
    RyNativeView *(*saved)(RyNativeViewOwner *, uint64_t) = nullptr;
    RyPlayer *player = nullptr;

    void SetUp() override
    {
        PlayerFixture::SetUp();
        saved = RyNativeViewCreate;
        RyNativeViewCreate = [](RyNativeViewOwner *owner, uint64_t window) -> RyNativeView *
        { return new RecordingView(owner, window); };
        player = AddPlayer({10, 10, 128, 128});
        FakePlatformPlayer &platform = Platform(player);
        platform.native_view = 77;
        platform.natural = {0, 0, 160, 120};
        platform.answers_natural = true;
        ASSERT_FALSE(Record().alive) << "no view without a movie";
        ASSERT_TRUE(Write(*player, kRyPropertyShowBorder, "false"));
        ASSERT_TRUE(Write(*player, kRyPropertyFileName, "/media/clip.ogv"));
        ASSERT_TRUE(Write(*player, kRyPropertyShowController, "true"));
    }
    void TearDown() override
    {
        PlayerFixture::TearDown();
        RyNativeViewCreate = saved;
    }
    bool Offscreen() { return Platform(player).flags[kRyPlatformPlayerOffscreen]; }
};

TEST_F(PlayerViewTest, TheViewLiesOverTheVideoRectangleAndFollowsIt)
{
    ASSERT_TRUE(Record().alive);
    EXPECT_EQ(player->GetNativeView()->GetNativeView(), 77u);
    EXPECT_FALSE(Offscreen());
    EXPECT_TRUE(Record().shown);
    // Fitted to the movie with the bar below it: the view takes the movie's part alone.
    RyRectangle rect = player->GetRect();
    EXPECT_EQ(rect.height, 120 + kRyPlayerControllerHeight);
    EXPECT_TRUE(Same(Record().rect, {rect.x, rect.y, 160, 120}));
    ASSERT_TRUE(Write(*player, kRyPropertyRectangle, "20,30,220,180"));
    EXPECT_TRUE(Same(Record().rect, {20, 30, 200, 124}));
    // A border shown later moves the video inside it at the next sync.
    ASSERT_TRUE(Write(*player, kRyPropertyShowBorder, "true"));
    RyPlayersSync(nullptr, nullptr);
    uint16_t border = player->GetBorderWidth();
    ASSERT_GT(border, 0);
    EXPECT_TRUE(Same(Record().rect, {int16_t(20 + border), int16_t(30 + border),
                                     uint16_t(200 - 2 * border), uint16_t(124 - 2 * border)}));
}

TEST_F(PlayerViewTest, FramesGoBackToTheCardWhileSelectedBufferedHiddenOrASprite)
{
    struct Row
    {
        const char *what;
        uint32_t property;
        const char *on, *off;
        bool offscreen;
    };
    const Row rows[] = {
        {"selected", 0, nullptr, nullptr, true},
        {"alwaysBuffer", kRyPropertyAlwaysBuffer, "true", "false", true},
        {"hidden", kRyPropertyVisible, "false", "true", false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.what);
        if (row.property == 0)
            player->Select();
        else
            ASSERT_TRUE(Write(*player, row.property, row.on));
        EXPECT_EQ(Offscreen(), row.offscreen);
        EXPECT_FALSE(Record().alive && Record().shown);
        if (row.property == 0)
            player->Deselect();
        else
            ASSERT_TRUE(Write(*player, row.property, row.off));
        EXPECT_FALSE(Offscreen());
        ASSERT_TRUE(Record().alive);
        EXPECT_TRUE(Record().shown);
    }
    // Composited in a sprite layer of its own, the player draws its frames into the layer.
    player->SetStoredLayerMode(kRyLayerModeDynamic);
    ASSERT_EQ(player->ComputeLayerAttributes(true), kRyLayerModeDynamic);
    RyPlayersSync(nullptr, nullptr);
    EXPECT_TRUE(Offscreen());
    EXPECT_FALSE(Record().alive && Record().shown);
    player->SetStoredLayerMode(0);
    ASSERT_EQ(player->ComputeLayerAttributes(true), kRyLayerModeStatic);
    RyPlayersSync(nullptr, nullptr);
    EXPECT_FALSE(Offscreen());
    EXPECT_TRUE(Record().shown);
}

TEST_F(PlayerViewTest, StoppingLetsTheViewGo)
{
    ASSERT_TRUE(Record().alive);
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, ""));
    EXPECT_FALSE(Record().alive) << "an empty file name prepares nothing to show";
    EXPECT_TRUE(Offscreen());
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, "/media/other.ogv"));
    EXPECT_TRUE(Record().alive);
    EXPECT_FALSE(Offscreen());
    (void)player->Close();
    EXPECT_FALSE(Record().alive);
}

} // namespace
