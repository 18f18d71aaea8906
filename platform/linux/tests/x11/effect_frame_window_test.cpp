// A visual effect's frame on the X server: the barn door opening, half way through, drawn into
// a stack window as the effect's frame loop draws it, read back with XGetImage and compared
// pixel for pixel with the same frame drawn off screen, and saved as a picture.
#include "graphics/image.h"
#include "graphics/library.h"
#include "graphics/region.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "stack/core/effect_renderers.h"
#include "stack/core/visual_effects.h"

namespace
{

constexpr int kWindow = 140, kOrigin = 20, kSize = 100;
constexpr uint32_t kDuration = 1000, kDirectionOpen = 4;

// An image whose pixels say where they are: the start's red is x + 100, the end's blue; both
// have green y + 50.
RyGImageRef MakeImage(bool end, uint32_t (&pixels)[kSize * kSize])
{
    for (int y = 0; y < kSize; y++)
        for (int x = 0; x < kSize; x++)
        {
            uint32_t r = end ? 0 : uint32_t(x + 100), b = end ? uint32_t(x + 100) : 0;
            pixels[y * kSize + x] = 0xFF000000u | r << 16 | uint32_t(y + 50) << 8 | b;
        }
    RyGRaster raster = {kRyGRasterFormatARGB, kSize, kSize, kSize * 4, pixels};
    RyGImageRef image = nullptr;
    EXPECT_TRUE(RyGImageCreateWithRaster(raster, image));
    return image;
}

bool DrawFrame(RyStackSurface &surface, const void *frame)
{
    return RyVisualEffectDrawFrame(surface, *static_cast<const RyVisualEffectFrame *>(frame));
}

class X11EffectFrame : public X11Fixture
{
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void TearDown() override
    {
        RyGImageRelease(start);
        RyGImageRelease(end);
        X11Fixture::TearDown();
    }

    uint32_t start_pixels[kSize * kSize] = {}, end_pixels[kSize * kSize] = {};
    RyGImageRef start = nullptr, end = nullptr;
};

TEST_F(X11EffectFrame, TheBarnDoorHalfOpenShowsOnTheWindowAsDrawnInMemory)
{
    Window window = OpenStack(kRyStackModeTopLevel, {100, 100, kWindow, kWindow});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntilViewable(window));
    stack->DirtyRect({0, 0, kWindow, kWindow});
    stack->ApplyUpdates();
    Settle();
    start = MakeImage(false, start_pixels);
    end = MakeImage(true, end_pixels);
    RyVisualEffect effect;
    effect.type = kRyEffectBarn;
    effect.direction = kDirectionOpen;
    RyVisualEffectFrame frame = {start,         end,      &effect, {kOrigin, kOrigin, kSize, kSize},
                                 kDuration / 2, kDuration};
    RyGRegionRef region = nullptr;
    ASSERT_TRUE(RyGRegionCreate(region));
    ASSERT_TRUE(RyGRegionSetRect(region, {kOrigin, kOrigin, kSize, kSize}));
    screen.UpdateWindowWithCallback(*stack->GetWindow(), region, DrawFrame, &frame);
    RyGRegionDestroy(region);
    screen.Sync();
    XSync(client, False);

    // The card drawn off screen, and over it the frame, as the window should show them.
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(ReadBack(window, kWindow, kWindow, shown, drawn));
    RyMemoryStackSurface memory;
    ASSERT_TRUE(memory.Create(kWindow, kWindow, true));
    ASSERT_TRUE(memory.Lock());
    ASSERT_TRUE(RyVisualEffectDrawFrame(memory, frame));
    memory.Unlock();
    for (int y = kOrigin; y < kOrigin + kSize; y++)
        for (int x = kOrigin; x < kOrigin + kSize; x++)
            drawn[size_t(y) * kWindow + x] = memory.GetPixel(uint32_t(x), uint32_t(y)) & 0xFFFFFF;
    SaveScreenshot("effect_barn_door_half_open", kWindow, kWindow, shown);
    EXPECT_EQ(CountDiffering(shown, drawn), 0u);

    // Half way, the doors have opened on the end image's middle half, columns 25 to 74.
    for (int x = 0; x < kSize; x++)
    {
        uint32_t pixel = shown[size_t(kOrigin + kSize / 2) * kWindow + kOrigin + x];
        bool opened = x >= 25 && x < 75;
        uint32_t expected = (opened ? end_pixels : start_pixels)[(kSize / 2) * kSize + x];
        EXPECT_EQ(pixel, expected & 0xFFFFFF) << "column " << x;
    }
}

} // namespace
