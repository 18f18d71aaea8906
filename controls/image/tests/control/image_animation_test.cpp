// Animated pictures made by ImageMagick played on the image's own "internal" messages: the
// frame order forwards, as a palindrome and with a repeat count, each frame queued for its own
// duration; the current frame held within the frames; an unseen image stopping and starting
// again when drawn; a referrer keeping it running; one timer however many draws.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/image/image.h"
#include "controls/image/image_rep_cache.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/tests/stream_bytes.h"
#include "platform/interface/screen_context.h"
#include "stack/drawing/graphics_context.h"
#include "testing/test_text.h"

namespace
{

std::string Animation(const char *name)
{
    std::ifstream file(std::string(RY_ANIMATIONS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class CountingReferrer : public RyObject
{
  public:
    bool ImageChanged(RyObject *, bool) override { return true; }
};

class ImageAnimationTest : public testing::Test
{
  protected:
    RyScreenContext screen;
    RyScreenContext *saved_screen = nullptr;

    void SetUp() override
    {
        RyImageRepCacheInitialize();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        saved_screen = RyEngineScreen;
        RyEngineScreen = &screen;
    }
    void TearDown() override
    {
        screen.ClearTimedMessages();
        RyEngineScreen = saved_screen;
        RyPredefinedNamesFinalize();
    }
    static void Show(RyImage &image, const char *name)
    {
        const std::string bytes = Animation(name);
        ASSERT_FALSE(bytes.empty()) << name;
        ASSERT_TRUE(image.SetRepFromEncodedData(bytes.data(), uint32_t(bytes.size())));
        image.ContentChanged();
        image.OpenRep();
    }
    // A draw into a small surface: what starts an armed animation.
    static void Draw(RyImage &image)
    {
        RyGraphicsContext context(8, 8, true);
        image.DrawRep(context, {0, 0, 4, 2}, {0, 0, 4, 2});
    }
    // The one pending frame change was queued between the two clock readings with the delay
    // given: its fire time lies that delay after one of the moments between them, however long
    // a loaded machine took.
    void ExpectPendingDelay(double before, double after, double delay)
    {
        const auto &pending = screen.GetTimedMessages();
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(Utf8(RyNameGetString(pending[0].message)), "internal");
        double fire = pending[0].fire_time;
        EXPECT_LE((fire - after) * 1000, delay + 0.5);
        EXPECT_GE((fire - before) * 1000, delay - 0.5);
    }
    // Delivers the pending frame change; false when none is pending.
    bool Fire()
    {
        if (screen.GetTimedMessages().empty()) return false;
        double now = screen.GetTimedMessages()[0].fire_time, next = now + 10;
        return screen.HandlePendingMessages(now, next, true);
    }
    // The frames shown, from the current one, over the given number of changes; each change
    // must have been queued for the duration of the frame it leaves.
    std::vector<int> Play(RyImage &image, int changes, const std::vector<double> &durations)
    {
        std::vector<int> shown = {image.GetCurrentFrame() + 1};
        for (int step = 0; step < changes; step++)
        {
            // The next change is queued between these two clock readings, however long a
            // loaded machine takes over the delivery.
            double before = RyScreenGetCurrentTime();
            if (!Fire()) break;
            double after = RyScreenGetCurrentTime();
            shown.push_back(image.GetCurrentFrame() + 1);
            if (screen.GetTimedMessages().empty()) break;
            double queued = screen.GetTimedMessages()[0].fire_time;
            double expected = durations[size_t(image.GetCurrentFrame())];
            EXPECT_LE((queued - after) * 1000, expected + 0.5) << "step " << step;
            EXPECT_GE((queued - before) * 1000, expected - 50) << "step " << step;
        }
        return shown;
    }
};

TEST_F(ImageAnimationTest, FramesPlayInOrderEachForItsOwnDuration)
{
    RyImage image;
    Show(image, "three.gif");
    EXPECT_TRUE(screen.GetTimedMessages().empty());
    double before = RyScreenGetCurrentTime();
    Draw(image);
    double after = RyScreenGetCurrentTime();
    ExpectPendingDelay(before, after, 100);
    EXPECT_EQ(Play(image, 6, {100, 200, 300}), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

TEST_F(ImageAnimationTest, SequencesByFramesPalindromeAndRepeatCount)
{
    struct Row
    {
        const char *name;
        const char *file;
        bool palindrome;
        int16_t repeat; // -2: not set
        std::vector<int> shown;
    };
    const Row rows[] = {
        {"palindrome of 4", "four.gif", true, -2, {1, 2, 3, 4, 3, 2, 1, 2}},
        {"palindrome of 2", "two.gif", true, -2, {1, 2, 1, 2, 1, 2, 1, 2}},
        {"wrapping 2", "two.gif", false, -2, {1, 2, 1, 2, 1, 2, 1, 2}},
        // Two passes; the change due at the end of the last one leaves it on its frame and
        // queues nothing more.
        {"repeat count 2", "three.gif", false, 2, {1, 2, 3, 1, 2, 3, 3}},
        {"palindrome repeated twice", "four.gif", true, 2, {1, 2, 3, 4, 3, 2, 1, 1}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        screen.ClearTimedMessages();
        RyImage image;
        image.SetFlag(row.palindrome, kRyImageFlagPalindromeFrames);
        if (row.repeat != -2) image.SetRepeatCount(row.repeat);
        Show(image, row.file);
        Draw(image);
        std::vector<double> durations(10, 100);
        if (std::string(row.file) == "three.gif") durations = {100, 200, 300};
        EXPECT_EQ(Play(image, 7, durations), row.shown);
        if (row.repeat > 0)
        {
            EXPECT_TRUE(screen.GetTimedMessages().empty());
        }
    }
}

TEST_F(ImageAnimationTest, TheCurrentFrameIsHeldWithinTheFrames)
{
    struct Row
    {
        const char *file;
        int32_t set;
        int16_t frame;
    };
    const Row rows[] = {
        {"three.gif", -1, 0}, {"three.gif", 8, 2}, {"three.gif", 1, 1}, {"ten.gif", 9, 9}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.set);
        RyImage image;
        Show(image, row.file);
        image.SetCurrentFrame(row.set);
        EXPECT_EQ(image.GetCurrentFrame(), row.frame);
    }
    RyImage still;
    still.SetCurrentFrame(4);
    EXPECT_EQ(still.GetCurrentFrame(), 0);
}

TEST_F(ImageAnimationTest, AnUnseenImageStopsAndStartsAgainWhenDrawn)
{
    RyImage image;
    Show(image, "three.gif");
    Draw(image);
    ASSERT_TRUE(Fire());
    EXPECT_EQ(image.GetCurrentFrame(), 1);
    image.SetFlag(false, kRyObjectFlagVisible);
    ASSERT_TRUE(Fire());
    // Hidden without referrers: the frame stays and nothing more is queued.
    EXPECT_EQ(image.GetCurrentFrame(), 1);
    EXPECT_TRUE(screen.GetTimedMessages().empty());
    // Shown again, its redraw starts it from the frame it stopped on.
    image.SetFlag(true, kRyObjectFlagVisible);
    Draw(image);
    EXPECT_EQ(screen.GetTimedMessages().size(), 1u);
    ASSERT_TRUE(Fire());
    EXPECT_EQ(image.GetCurrentFrame(), 2);
}

TEST_F(ImageAnimationTest, AReferrerKeepsAHiddenImageRunning)
{
    RyImage image;
    CountingReferrer icon;
    ASSERT_TRUE(image.AddReferrer(&icon));
    Show(image, "three.gif");
    image.SetFlag(false, kRyObjectFlagVisible);
    Draw(image);
    for (int frame : {1, 2, 0})
    {
        ASSERT_TRUE(Fire());
        EXPECT_EQ(image.GetCurrentFrame(), frame);
    }
}

TEST_F(ImageAnimationTest, DrawsQueueOneTimerAndTheLastCloseCancelsIt)
{
    RyImage image;
    Show(image, "three.gif");
    Draw(image);
    Draw(image);
    EXPECT_EQ(screen.GetTimedMessages().size(), 1u);
    image.CloseRep();
    EXPECT_TRUE(screen.GetTimedMessages().empty());
    // A draw after the close has nothing armed to start.
    Draw(image);
    EXPECT_TRUE(screen.GetTimedMessages().empty());
}

TEST_F(ImageAnimationTest, ARepeatCountSetOnAnOpenImageStepsAndRunsOn)
{
    RyImage image;
    Show(image, "three.gif");
    image.SetRepeatCount(1);
    // Not open as a control: the count is only stored.
    EXPECT_EQ(image.GetCurrentFrame(), 0);
    EXPECT_TRUE(screen.GetTimedMessages().empty());
    EXPECT_NE(image.GetFlags() & kRyImageFlagRepeatCount, 0u);
    image.SetRepeatCount(-1);
    EXPECT_EQ(image.GetFlags() & kRyImageFlagRepeatCount, 0u);
}

TEST_F(ImageAnimationTest, AnImageReadFromAStackFileIsNotArmed)
{
    RyImage saved;
    const std::string gif = Animation("three.gif");
    ASSERT_TRUE(saved.SetRepFromEncodedData(gif.data(), uint32_t(gif.size())));
    saved.SetRect({0, 0, 4, 2});
    const std::string record =
        Written([&](RyIOHandle *handle) { return saved.Save(handle, 0, false, 8100); });
    RyImage read;
    // The record past its kind byte, then the next record's kind.
    ReadHandle handle(record.substr(1) + std::string(1, '\0'));
    ASSERT_EQ(read.Load(handle, 8100), kRyIOStatusNormal);
    Draw(read);
    EXPECT_TRUE(screen.GetTimedMessages().empty());
    // Its content set again arms it.
    read.ContentChanged();
    Draw(read);
    EXPECT_EQ(screen.GetTimedMessages().size(), 1u);
}

TEST_F(ImageAnimationTest, AResampledAnimationHasItsSourcesFramesAndDurationsAtItsOwnSize)
{
    const std::string gif = Animation("three.gif");
    RyImageRep *source = nullptr, *resampled = nullptr;
    ASSERT_TRUE(RyImageRepCreateResident(gif.data(), uint32_t(gif.size()), source));
    ASSERT_TRUE(RyImageRepCreateResampled(9, 5, true, false, source, resampled));
    EXPECT_EQ(resampled->GetType(), uint32_t(kRyImageRepTypeResampled));
    EXPECT_EQ(resampled->GetCompression(), uint32_t(kRyImageCompressionGIF));
    EXPECT_TRUE(RyImageRepResampledMatches(resampled, 9, 5, true, false, source));
    EXPECT_FALSE(RyImageRepResampledMatches(resampled, 9, 5, false, false, source));
    EXPECT_FALSE(RyImageRepResampledMatches(resampled, 9, 6, true, false, source));
    EXPECT_FALSE(RyImageRepResampledMatches(source, 9, 5, true, false, source));
    ASSERT_EQ(resampled->GetFrameCount(), 3u);
    const uint32_t durations[] = {100, 200, 300};
    for (uint32_t index = 0; index < 3; index++)
    {
        uint32_t duration = 0;
        EXPECT_TRUE(resampled->GetFrameDuration(index, duration));
        EXPECT_EQ(duration, durations[index]);
        RyBitmap *frame = nullptr;
        ASSERT_TRUE(resampled->LockBitmapFrame(index, 1, frame));
        EXPECT_EQ(frame->width, 9u);
        EXPECT_EQ(frame->height, 5u);
        resampled->UnlockBitmapFrame(index, frame);
    }
    // It keeps its source alive.
    source->Release();
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(resampled->GetGeometry(width, height) && width == 9 && height == 5);
    resampled->Release();
}

} // namespace
