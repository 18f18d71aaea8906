// Playing queued visual effects on a stack's window, headless: the screen paints each frame into
// a memory surface and its waits step the clock instead of sleeping, so the frames come at known
// times. The frame times run from 0 up to exactly the duration; the abort key ends the effect
// at once and leaves later ones their first and last frames, or during the sound wait drops
// them all; plain fades the window when the blend level changed; afterwards the last end image
// is the stack's snapshot and the window is dirty for normal drawing.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "graphics/library.h"
#include "objects/engine/predefined_names.h"
#include "platform/host/host_time.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/core/effect_renderers.h"
#include "stack/core/visual_effects.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/memory_surface.h"
#include "stack/window/redraw.h"

namespace
{

// Paints frames into memory and steps the clock by each wait's duration; a wait can report the
// abort key.
class EffectScreen : public RyScreenContext
{
  public:
    RyMemoryStackSurface surface;
    // The elapsed time of every frame painted, and the opacities the window took.
    std::vector<uint32_t> frames;
    std::vector<int> opacities;
    std::vector<double> waits;
    // The wait (counted from 1) that reports the abort key; 0 for none.
    size_t abort_on_wait = 0;
    // Waits sleep for their time instead of stepping the clock.
    bool real_clock = false;

    void UpdateWindowWithCallback(const RyPlatformWindow &, RyGRegion *,
                                  RyWindowPaintCallback paint, const void *context) override
    {
        frames.push_back(static_cast<const RyVisualEffectFrame *>(context)->t);
        if (surface.Lock())
        {
            (void)paint(surface, context);
            surface.Unlock();
        }
    }
    void SetWindowOpacity(const RyPlatformWindow &, uint8_t opacity) override
    {
        opacities.push_back(opacity);
    }
    bool Wait(double duration, bool, bool) override
    {
        waits.push_back(duration);
        if (real_clock)
        {
            std::this_thread::sleep_for(std::chrono::duration<double>(duration));
            return false;
        }
        HostTimeSetTestOffset(HostTimeGetTestOffset() + int64_t(duration * 1000 + 0.5));
        return waits.size() == abort_on_wait;
    }
};

RyVisualEffect *Effect(uint32_t type, uint32_t direction = 0, uint32_t image = 0)
{
    auto *effect = new RyVisualEffect;
    effect->type = type;
    effect->direction = direction;
    effect->image = image;
    return effect;
}

class EffectPlayTest : public StackFixture
{
  protected:
    EffectScreen screen;
    int64_t offset = 0;

    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        StackFixture::SetUp();
        offset = HostTimeGetTestOffset();
        ASSERT_TRUE(screen.surface.Create(100, 100, true));
        RyScreenContextSet(&screen);
        stack->SetRect({0, 0, 100, 100});
        stack->OpenWindow(kRyStackModeTopLevel);
        RyEffectRate = 2000;
    }
    void TearDown() override
    {
        RyVisualEffectsDiscard();
        stack->CloseWindow();
        RyScreenContextSet(nullptr);
        HostTimeSetTestOffset(offset);
        StackFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
    // Queues the effects and plays them from a snapshot of the card.
    bool Play(std::initializer_list<RyVisualEffect *> effects)
    {
        for (RyVisualEffect *effect : effects)
            RyVisualEffectAppend(effect);
        stack->SnapshotForEffect(card->GetRect());
        EXPECT_NE(stack->GetEffectImage(), nullptr);
        screen.frames.clear();
        bool interrupted = true;
        RyRunVisualEffects(*stack, card->GetRect(), interrupted);
        return interrupted;
    }
    double Now() const { return RyScreenGetCurrentTime(); }
};

// With the real clock an effect takes its whole time: at effectRate 300 a normal effect lasts
// 100 ms, never less (how much longer is the machine's business).
TEST_F(EffectPlayTest, WithTheRealClockAnEffectLastsItsWholeDuration)
{
    screen.real_clock = true;
    RyEffectRate = 300;
    auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(Play({Effect(14, 4)}));
    auto lasted = std::chrono::steady_clock::now() - began;
    EXPECT_GE(lasted, std::chrono::milliseconds(100));
    ASSERT_FALSE(screen.frames.empty());
    EXPECT_EQ(screen.frames.back(), 100u);
}

TEST_F(EffectPlayTest, TheFramesRunFromZeroToExactlyTheDuration)
{
    double began = Now();
    EXPECT_FALSE(Play({Effect(14, 4)}));
    ASSERT_GE(screen.frames.size(), 3u);
    // The start image first, then frames at t = 0, each later one at least 1 ms on.
    EXPECT_EQ(screen.frames[0], 0u);
    EXPECT_EQ(screen.frames[1], 0u);
    for (size_t i = 2; i < screen.frames.size(); i++)
        EXPECT_GT(screen.frames[i], screen.frames[i - 1]);
    EXPECT_EQ(screen.frames.back(), 666u);
    // The sync rate's wait, then the frames' waits: the clock moved by the whole effect (and
    // by what the machine took besides).
    ASSERT_FALSE(screen.waits.empty());
    EXPECT_DOUBLE_EQ(screen.waits.front(), RySyncRate / 1000.0);
    EXPECT_GE((Now() - began) * 1000, 666 + RySyncRate - 1);
    // Afterwards: the last end image is the snapshot, the area is dirty, messages and the
    // effect flag are as before.
    EXPECT_NE(stack->GetEffectImage(), nullptr);
    EXPECT_TRUE(stack->IsUpdatePending());
    EXPECT_FALSE(RyLockMessages);
    EXPECT_EQ(stack->GetState() & kRyStackStateEffectInProgress, 0u);
    EXPECT_FALSE(RyVisualEffectsQueued());
    EXPECT_EQ(RyLockScreenCount, 0u);
}

TEST_F(EffectPlayTest, TheAbortKeyCutsTheEffectsShort)
{
    struct Row
    {
        const char *name;
        size_t abort_on_wait;
        std::vector<uint32_t> frames;
    };
    // Wait 1 is the first effect's sync wait, 2 its first frame wait.
    const Row rows[] = {
        {"during a frame wait: the final frame at once, then first and last frames",
         2,
         {0, 0, 666, 0, 0, 666}},
        {"during the sound wait: this and later effects dropped", 1, {0}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        screen.waits.clear();
        screen.abort_on_wait = row.abort_on_wait;
        EXPECT_TRUE(Play({Effect(14, 4), Effect(27, 9)}));
        EXPECT_EQ(screen.frames, row.frames);
        EXPECT_FALSE(RyVisualEffectsQueued());
        EXPECT_EQ(RyLockScreenCount, 0u);
    }
}

TEST_F(EffectPlayTest, PlainFadesTheWindowOnlyWhenTheBlendLevelChanged)
{
    // Unchanged: no frames and no time but the sync wait.
    EXPECT_FALSE(Play({Effect(19)}));
    EXPECT_EQ(screen.frames, std::vector<uint32_t>{0});
    EXPECT_EQ(screen.waits, std::vector<double>{RySyncRate / 1000.0});
    EXPECT_TRUE(screen.opacities.empty());
    EXPECT_EQ(stack->GetEffectImage(), nullptr) << "nothing is left after plain";

    // To half opacity: from 255 down to 127 over the duration, the last frame at the end.
    stack->SetOpacity(50);
    screen.opacities.clear();
    EXPECT_FALSE(Play({Effect(19)}));
    ASSERT_FALSE(screen.opacities.empty());
    EXPECT_EQ(screen.opacities.front(), 255);
    EXPECT_EQ(screen.opacities.back(), 127);
    for (size_t i = 1; i < screen.opacities.size(); i++)
        EXPECT_LE(screen.opacities[i], screen.opacities[i - 1]);
    EXPECT_EQ(stack->GetAppliedBlendLevel(), 50);
}

TEST_F(EffectPlayTest, AnEffectAfterPlainStartsFromNoImage)
{
    // The wipe's start is nothing: only the end image's part shows, black where the start was.
    EXPECT_FALSE(Play({Effect(19), Effect(27, 9, kRyEffectImageWhite)}));
    EXPECT_EQ(screen.surface.GetPixel(10, 50), 0xFFFFFFFFu) << "the end image";
    EXPECT_NE(stack->GetEffectImage(), nullptr);
}

TEST_F(EffectPlayTest, NothingPlaysWithoutASnapshotAndNothingIsCutShort)
{
    RyVisualEffectAppend(Effect(14, 4));
    stack->ReleaseEffectSnapshot();
    bool interrupted = true;
    RyRunVisualEffects(*stack, card->GetRect(), interrupted);
    EXPECT_FALSE(interrupted);
    EXPECT_FALSE(RyVisualEffectsQueued());
    EXPECT_TRUE(screen.frames.empty());
}

TEST_F(EffectPlayTest, TheTargetImagesFillTheArea)
{
    struct Row
    {
        uint32_t image;
        uint32_t pixel;
    };
    const Row rows[] = {
        {kRyEffectImageBlack, 0xFF000000u},
        {kRyEffectImageWhite, 0xFFFFFFFFu},
        {kRyEffectImageGray, 0xFF808080u},
    };
    for (const Row &row : rows)
    {
        EXPECT_FALSE(Play({Effect(27, 9, row.image)}));
        uint32_t pixel = screen.surface.GetPixel(50, 50);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((pixel >> shift) & 0xFF), int((row.pixel >> shift) & 0xFF), 1)
                << row.image;
    }
}

// The effect covers the window, which a scale factor makes larger than the stack.
TEST_F(EffectPlayTest, AScaledStackPlaysOverItsWholeWindow)
{
    ASSERT_TRUE(screen.surface.Create(200, 200, true));
    stack->SetScaleFactorSetting(2);
    ASSERT_EQ(stack->GetWindowRect().width, 200);
    EXPECT_FALSE(Play({Effect(27, 9, kRyEffectImageWhite)}));
    EXPECT_EQ(screen.surface.GetPixel(190, 190), 0xFFFFFFFFu);
    ASSERT_NE(stack->GetEffectImage(), nullptr);
    EXPECT_EQ(RyGImageGetWidth(stack->GetEffectImage()), 200);
}

} // namespace
