// The frames of the visual effects, read back pixel by pixel. The start and end images encode
// their own coordinates (start: red x + 100, green y + 50; end: blue x + 100, green y + 50), so
// each pixel of the 100 × 100 device rectangle tells which image and which source pixel the
// renderer put there. Every renderer and direction is checked at t = 0, D / 2 and D against
// where the effect's geometry says each pixel comes from; the pixels around the rectangle never
// change.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "graphics/library.h"
#include "stack/core/effect_renderers.h"
#include "stack/core/visual_effects.h"
#include "stack/window/memory_surface.h"

namespace
{

// Draws single frames into a memory surface and checks them against two separate answers. One is
// the map function of each table row, which computes the source of a pixel from its position and
// the time; the other is the graphics library drawing the list of pieces the effect reports. Both
// parameterized tests run over the same table, so a new row is covered by both. Dissolve, the
// effects without frames and the durations have tests of their own. The surface leaves a border of
// 20 pixels on every side of the rectangle (20 + 100 + 20 = 140), where stray drawing shows up.
constexpr int kOrigin = 20, kSize = 100, kSurface = 140;
// Half of it is exact, while a third is 333, which brings out how positions are rounded down.
constexpr uint32_t kDuration = 1000;

// Where a pixel of the rectangle comes from: 's' the start image, 'e' the end image, with the
// source pixel; how far off a smoothed (squeezed) pixel may be.
struct Source
{
    char image;
    int x, y;
    // In source pixels, applied to x and y separately; 0 demands the exact pixel.
    int slack = 0;
};

// The caller owns the image and must release it.
RyGImageRef MakeImage(bool end, RyGRasterFormat format = kRyGRasterFormatARGB)
{
    // One buffer serves every call and is overwritten by the next, so the tests count on each
    // image keeping its own copy of the pixels.
    static uint32_t pixels[kSize * kSize];
    for (int y = 0; y < kSize; y++)
        for (int x = 0; x < kSize; x++)
        {
            uint32_t r = end ? 0 : uint32_t(x + 100), b = end ? uint32_t(x + 100) : 0;
            // Pixel (30, 40) of the start image is 0xFF825A00: red 130, green 90, blue 0. Alpha is
            // 255 throughout, so the same values are valid both as opaque and as premultiplied
            // pixels.
            pixels[y * kSize + x] = 0xFF000000u | r << 16 | uint32_t(y + 50) << 8 | b;
        }
    RyGRaster raster = {format, kSize, kSize, kSize * 4, pixels};
    RyGImageRef image = nullptr;
    EXPECT_TRUE(RyGImageCreateWithRaster(raster, image));
    return image;
}

using Map = std::function<Source(int x, int y, uint32_t t)>;

struct Row
{
    const char *name;
    uint32_t type;
    uint32_t direction;
    // Takes coordinates relative to the rectangle, not to the surface.
    Map map;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Row; without it a
// failing parameter is printed as raw bytes.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

Source Start(int x, int y, int slack = 0)
{
    return {'s', x, y, slack};
}

Source End(int x, int y, int slack = 0)
{
    return {'e', x, y, slack};
}

// The source row of a pixel in a band of height n at offset v that shows all h rows.
int Squeezed(int y, int v, int n)
{
    // Samples at the pixel's centre, hence the 0.5. With n = 50 and v = 25, row 25 gives 0.5 * 100
    // / 50 = 1 and row 74 gives 99. n must not be 0; the callers ensure that by first testing that
    // the pixel lies in the band, which an empty band never passes. It serves columns as well,
    // since the rectangle is square.
    return int((y - v + 0.5) * kSize / n);
}

// These are unsigned, so D - t needs t <= D, and the maps convert to int before they subtract
// positions. Products come before the division, as in 500 * 100 / 1000 = 50; dividing first would
// give 0.
const uint32_t w = kSize, h = kSize, D = kDuration;

const Row kRows[] = {
    {"barn door open", 14, 4,
     [](int x, int y, uint32_t t)
     {
         // g is the left edge of the opening and b its width. At t = 500 they are 25 and 50, so
         // columns 25 to 74 show the end image.
         int g = int((w / 2) * (D - t) / D), b = int(t * w / D);
         return x >= g && x < g + b ? End(x, y) : Start(x, y);
     }},
    {"barn door close", 14, 3,
     [](int x, int y, uint32_t t)
     {
         int g = int((w / 2) * t / D), b = int((D - t) * w / D);
         return x >= g && x < g + b ? Start(x, y) : End(x, y);
     }},
    {"checkerboard", 16, 0,
     [](int x, int y, uint32_t t)
     {
         // Cells are 64 pixels square, and m is how far the end image has come within each period
         // of 128 rows. Odd columns are shifted by one cell: at t = 500, m is 64, so rows 0 to 63
         // have changed in the first column but rows 64 to 99 in the second.
         int m = int(2 * 64 * t / D), k = x / 64;
         int u = ((y + (k & 1) * 64) % 128);
         return u < m ? End(x, y) : Start(x, y);
     }},
    {"iris open", 18, 4,
     [](int x, int y, uint32_t t)
     {
         float f = float(t) / D;
         // l and k are the opening's width and height, m and o its left and top edges. At half
         // time they are 50, 50, 25 and 25; the end image is uncovered in place, not scaled.
         int l = int(w * f), k = int(h * f), m = int((w / 2) * (1 - f)), o = int((h / 2) * (1 - f));
         return x >= m && x < m + l && y >= o && y < o + k ? End(x, y) : Start(x, y);
     }},
    {"iris close", 18, 3,
     [](int x, int y, uint32_t t)
     {
         float f = float(t) / D;
         int l = int(w * (1 - f)), k = int(h * (1 - f)), m = int((w / 2) * f), o = int((h / 2) * f);
         return x >= m && x < m + l && y >= o && y < o + k ? Start(x, y) : End(x, y);
     }},
    {"push left", 20, 8,
     [](int x, int y, uint32_t t)
     {
         // Both images move together. At t = 500, column 0 shows start column 50 and column 50
         // shows end column 0.
         int e = int(t * w / D);
         return x < kSize - e ? Start(x + e, y) : End(x - (kSize - e), y);
     }},
    {"push right", 20, 9,
     [](int x, int y, uint32_t t)
     {
         int e = int(t * w / D);
         return x >= e ? Start(x - e, y) : End(x + kSize - e, y);
     }},
    {"push down", 20, 7,
     [](int x, int y, uint32_t t)
     {
         int e = int(t * h / D);
         return y >= e ? Start(x, y - e) : End(x, y + kSize - e);
     }},
    {"push up", 20, 10,
     [](int x, int y, uint32_t t)
     {
         int e = int(t * h / D);
         return y < kSize - e ? Start(x, y + e) : End(x, y - (kSize - e));
     }},
    {"reveal down", 21, 7,
     [](int x, int y, uint32_t t)
     {
         // Only the start image moves; the end image lies still beneath it. At t = 500, row 50
         // shows start row 0 while row 49 shows end row 49.
         int e = int(t * h / D);
         return y < e ? End(x, y) : Start(x, y - e);
     }},
    {"reveal left", 21, 8,
     [](int x, int y, uint32_t t)
     {
         int e = int(t * w / D);
         return x >= kSize - e ? End(x, y) : Start(x + e, y);
     }},
    {"scroll up", 22, 10,
     [](int x, int y, uint32_t t)
     {
         // The reverse of reveal: the end image slides in over a start image that stays put. At t
         // = 500, d is 50 and row 50 shows end row 0.
         int d = kSize - int(h * (float(t) / D));
         return y >= d ? End(x, y - d) : Start(x, y);
     }},
    {"scroll right", 22, 9,
     [](int x, int y, uint32_t t)
     {
         // d is the left edge of the incoming image and is negative until the end: at t = 500 it
         // is -50, so column 0 shows end column 50.
         int d = int(w * (float(t) / D)) - kSize;
         return x < d + kSize ? End(x - d, y) : Start(x, y);
     }},
    {"shrink to center", 23, 12,
     [](int x, int y, uint32_t t)
     {
         // The start image keeps its full width and is squeezed into n rows from v, here 50 rows
         // from row 25 at half time. At t = D, n is 0 and only the end image is left.
         int n = kSize - int(t * h / D), v = (kSize - n) / 2;
         return y >= v && y < v + n ? Start(x, Squeezed(y, v, n), 1) : End(x, y);
     }},
    {"shrink to top", 23, 13,
     [](int x, int y, uint32_t t)
     {
         int n = kSize - int(t * h / D);
         return y < n ? Start(x, Squeezed(y, 0, n), 1) : End(x, y);
     }},
    {"shrink to bottom", 23, 11,
     [](int x, int y, uint32_t t)
     {
         int n = kSize - int(t * h / D), v = kSize - n;
         return y >= v ? Start(x, Squeezed(y, v, n), 1) : End(x, y);
     }},
    {"shrink in another direction plays as center", 23, 8,
     [](int x, int y, uint32_t t)
     {
         // The same geometry as direction 12: a direction that shrink has no form for falls back
         // to the centre.
         int n = kSize - int(t * h / D), v = (kSize - n) / 2;
         return y >= v && y < v + n ? Start(x, Squeezed(y, v, n), 1) : End(x, y);
     }},
    {"stretch from bottom", 24, 11,
     [](int x, int y, uint32_t t)
     {
         // The end image is squeezed into the lowest g rows and grows upwards. At t = 500, row 50
         // shows end row 1 and row 99 shows end row 99, give or take the slack of 1.
         int g = int(t * h / D), v = kSize - g;
         return y >= v ? End(x, Squeezed(y, v, g), 1) : Start(x, y);
     }},
    {"venetian blinds", 25, 0,
     [](int x, int y, uint32_t t)
     {
         // Each slat is 64 rows high and opens from its top: at t = 500 rows 0 to 31 and 64 to 95
         // show the end image. The last slat is cut off by the rectangle at 36 rows.
         int o = int(t * 64 / D);
         return y % 64 < o ? End(x, y) : Start(x, y);
     }},
    {"wipe right", 27, 9,
     [](int x, int y, uint32_t t)
     {
         // Neither image moves; only the border between them does.
         int l = int(t * w / D);
         return x < l ? End(x, y) : Start(x, y);
     }},
    {"wipe up", 27, 10,
     [](int x, int y, uint32_t t)
     {
         int l = int(t * h / D);
         return y >= kSize - l ? End(x, y) : Start(x, y);
     }},
    {"zoom open", 28, 4,
     [](int x, int y, uint32_t t)
     {
         // The whole end image is scaled into a centred square, so both coordinates are squeezed.
         // At t = 500 the square runs from 25 to 74 and its corner (25, 25) shows end pixel (1,
         // 1).
         int l = int(w * (float(t) / D)), m = (kSize - l) / 2;
         bool inside = x >= m && x < m + l && y >= m && y < m + l;
         return inside ? End(Squeezed(x, m, l), Squeezed(y, m, l), 1) : Start(x, y);
     }},
    {"zoom close", 28, 3,
     [](int x, int y, uint32_t t)
     {
         int l = int(w * (1 - float(t) / D)), m = (kSize - l) / 2;
         bool inside = x >= m && x < m + l && y >= m && y < m + l;
         return inside ? Start(Squeezed(x, m, l), Squeezed(y, m, l), 1) : End(x, y);
     }},
};

class EffectRenderersTest : public testing::TestWithParam<Row>
{
  protected:
    // Runs before the first SetUp, which already creates images and so needs the library; the
    // matching finalize comes after the last TearDown has released them.
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        start = MakeImage(false);
        end = MakeImage(true);
    }
    void TearDown() override
    {
        RyGImageRelease(start);
        RyGImageRelease(end);
    }
    // The frame at t on a fresh surface of opaque black.
    bool Render(RyMemoryStackSurface &surface, const RyVisualEffect &effect, uint32_t t)
    {
        EXPECT_TRUE(surface.Create(kSurface, kSurface, true));
        EXPECT_TRUE(surface.Lock());
        // The frame only points to the effect and the images, which have to outlive the draw call.
        RyVisualEffectFrame frame = {start, end,      &effect, {kOrigin, kOrigin, kSize, kSize},
                                     t,     kDuration};
        bool drawn = RyVisualEffectDrawFrame(surface, frame);
        surface.Unlock();
        return drawn;
    }
    static std::string Describe(uint32_t pixel)
    {
        return std::to_string((pixel >> 16) & 0xFF) + "," + std::to_string((pixel >> 8) & 0xFF) +
               "," + std::to_string(pixel & 0xFF);
    }
    RyGImageRef start = nullptr, end = nullptr;
};

TEST_P(EffectRenderersTest, EveryPixelComesFromWhereTheGeometrySays)
{
    const Row &row = GetParam();
    RyVisualEffect effect;
    effect.type = row.type;
    effect.direction = row.direction;
    for (uint32_t t : {0u, kDuration / 2, kDuration})
    {
        SCOPED_TRACE("t = " + std::to_string(t));
        RyMemoryStackSurface surface;
        ASSERT_TRUE(Render(surface, effect, t));
        int wrong = 0;
        // Gives up after five wrong pixels at one time, since a misplaced image would otherwise
        // report thousands; the count starts afresh for the next time.
        for (int y = 0; y < kSurface && wrong < 5; y++)
            for (int x = 0; x < kSurface && wrong < 5; x++)
            {
                uint32_t pixel = surface.GetPixel(uint32_t(x), uint32_t(y));
                int px = x - kOrigin, py = y - kOrigin;
                if (px < 0 || py < 0 || px >= kSize || py >= kSize)
                {
                    if (pixel != 0xFF000000u) wrong++;
                    EXPECT_EQ(pixel, 0xFF000000u) << "outside at " << x << "," << y;
                    continue;
                }
                Source want = row.map(px, py, t);
                int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF),
                    b = int(pixel & 0xFF);
                // The column is read from the channel of the image that is expected, red for the
                // start and blue for the end.
                int sx = want.image == 's' ? r - 100 : b - 100;
                // The other channel must be exactly 0, so a pixel blended from both images fails
                // even if its position would fit. End pixel (50, 10), for example, has to be
                // 0,60,150 when no slack is allowed.
                bool image_ok = want.image == 's' ? r >= 100 && b == 0 : b >= 100 && r == 0;
                bool ok = image_ok && std::abs(sx - want.x) <= want.slack &&
                          std::abs(g - 50 - want.y) <= want.slack;
                if (!ok) wrong++;
                EXPECT_TRUE(ok) << "at " << px << "," << py << " want " << want.image << " "
                                << want.x << "," << want.y << " got " << Describe(pixel);
            }
    }
}

// Pieces moved one to one are copied straight into the surface's pixels: the frame must be what
// the graphics library draws of the same pieces, for opaque and premultiplied images onto opaque
// and premultiplied surfaces.
TEST_P(EffectRenderersTest, TheFrameIsItsPiecesAsTheGraphicsLibraryDrawsThem)
{
    const Row &row = GetParam();
    RyVisualEffect effect;
    effect.type = row.type;
    effect.direction = row.direction;
    for (RyGRasterFormat format : {kRyGRasterFormatXRGB, kRyGRasterFormatARGB})
        for (bool opaque : {true, false})
            for (uint32_t t : {0u, kDuration / 3, kDuration / 2, kDuration})
            {
                SCOPED_TRACE(
                    std::string(format == kRyGRasterFormatXRGB ? "opaque" : "premultiplied") +
                    " images onto " + (opaque ? "opaque" : "premultiplied") +
                    " pixels at t = " + std::to_string(t));
                // The fixture's own images have one fixed format, so each combination makes and
                // releases its own pair.
                RyGImageRef images[2] = {MakeImage(false, format), MakeImage(true, format)};
                RyVisualEffectFrame frame = {
                    images[0], images[1], &effect, {kOrigin, kOrigin, kSize, kSize}, t, kDuration};
                RyMemoryStackSurface rendered, drawn;
                ASSERT_TRUE(rendered.Create(kSurface, kSurface, opaque));
                ASSERT_TRUE(drawn.Create(kSurface, kSurface, opaque));
                ASSERT_TRUE(rendered.Lock());
                EXPECT_TRUE(RyVisualEffectDrawFrame(rendered, frame));
                rendered.Unlock();
                ASSERT_TRUE(drawn.Lock());
                RyGContextRef context;
                RyStackSurfacePixels pixels;
                // The second surface is drawn through a library context confined to the effect's
                // rectangle, bypassing the renderer that drew the first.
                ASSERT_TRUE(drawn.LockGraphics({kOrigin, kOrigin, kSize, kSize}, context, pixels));
                // The callback captures nothing; the context reaches it as the target argument.
                EXPECT_TRUE(RyVisualEffectListPieces(
                    frame,
                    [](void *target, const RyVisualEffectPiece &piece)
                    {
                        auto context = static_cast<RyGContextRef>(target);
                        // The context keeps its settings from one piece to the next, so both are
                        // set for every piece.
                        RyGContextSetBlendMode(context, piece.mode);
                        RyGContextSetOpacity(context, piece.opacity);
                        // An unscaled piece is drawn without a filter, which is the case the
                        // direct copy has to equal. Scaled pieces must use the renderer's own
                        // filter, or the exact comparison below would fail.
                        bool scaled = piece.source.width != piece.destination.width ||
                                      piece.source.height != piece.destination.height;
                        RyGContextDrawRectOfImage(
                            context, piece.image, piece.source, piece.destination,
                            scaled ? kRyGImageFilterLow : kRyGImageFilterNone);
                    },
                    context));
                // The context is given back before the surface is unlocked, the reverse of how
                // they were taken.
                drawn.UnlockGraphics(context, pixels);
                drawn.Unlock();
                // Covers the border as well as the rectangle, with no tolerance, and stops at the
                // first difference.
                for (uint32_t y = 0; y < kSurface; y++)
                    for (uint32_t x = 0; x < kSurface; x++)
                        ASSERT_EQ(rendered.GetPixel(x, y), drawn.GetPixel(x, y)) << x << ", " << y;
                RyGImageRelease(images[0]);
                RyGImageRelease(images[1]);
            }
}

INSTANTIATE_TEST_SUITE_P(Renderers, EffectRenderersTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row> &info)
                         {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "barn door open" becomes barn_door_open. Two rows whose
                             // names come out the same would clash.
                             for (const char *c = info.param.name; *c != '\0'; c++)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// This shares the fixture for its images and Render but has no parameter, so it must not call
// GetParam.
TEST_F(EffectRenderersTest, PushInAnotherDirectionAndTheUndrawnEffectsLeaveTheStart)
{
    struct Case
    {
        uint32_t type, direction;
        bool drawn;
    };
    // Push and reveal without a direction draw nothing; plain, curl and flip have no frames.
    for (const Case &c : {Case{20, 12, true}, Case{21, 0, true}, Case{19, 0, false},
                          Case{47, 0, false}, Case{48, 0, false}})
    {
        RyVisualEffect effect;
        effect.type = c.type;
        effect.direction = c.direction;
        RyMemoryStackSurface surface;
        // The result tells the two groups apart: push and reveal in an unusable direction still
        // count as drawn, while the effects without frames return false.
        EXPECT_EQ(Render(surface, effect, kDuration / 2), c.drawn) << c.type;
        // The surface keeps its initial black; even the start image is not painted, as its pixels
        // would have a red of at least 100.
        EXPECT_EQ(surface.GetPixel(kOrigin + 50, kOrigin + 50), 0xFF000000u) << c.type;
    }
}

TEST_F(EffectRenderersTest, DissolveBlendsTheEndImageInByTime)
{
    RyVisualEffect effect;
    // Dissolve is not in the table because its pixels mix both images, which a single source pixel
    // cannot describe.
    effect.type = 17;
    for (uint32_t t : {0u, 250u, 500u, 1000u})
    {
        RyMemoryStackSurface surface;
        ASSERT_TRUE(Render(surface, effect, t));
        // Source over at opacity t / D: start (x + 100, y + 50, 0), end (0, y + 50, x + 100).
        float f = float(t) / kDuration;
        uint32_t pixel = surface.GetPixel(kOrigin + 30, kOrigin + 40);
        // At t = 250 red is 130 * 0.75 = 97.5, rounded to 98, and blue is 32.5, rounded to 33. The
        // tolerance of 1 leaves room for the library's own rounding.
        int want_r = int(std::lround(130 * (1 - f))), want_b = int(std::lround(130 * f));
        EXPECT_NEAR(int((pixel >> 16) & 0xFF), want_r, 1) << t;
        // Green is the same in both images, so it must stay at 90 throughout the blend.
        EXPECT_NEAR(int((pixel >> 8) & 0xFF), 90, 1) << t;
        EXPECT_NEAR(int(pixel & 0xFF), want_b, 1) << t;
    }
}

TEST(VisualEffectDurationTest, TheSpeedsDivideTheEffectRate)
{
    struct Case
    {
        uint32_t type, speed, rate, duration;
    };
    // Speeds 30 to 34 divide the rate by 1 to 5, rounding down: 2000 / 3 = 666. Type 17 doubles
    // that result, giving 1332 and not the 1333 of 4000 / 3. A rate of 0 gives 1, raised before
    // the doubling, so type 17 gets 2 and a frame's t / D never divides by 0.
    const Case cases[] = {
        {14, 30, 2000, 2000},
        {14, 31, 2000, 1000},
        {14, 32, 2000, 666},
        {14, 33, 2000, 500},
        {14, 34, 2000, 400},
        {17, 32, 2000, 1332},
        {14, 32, 0, 1},
        {17, 32, 0, 2},
        // "very" alone lasts as very slow.
        {14, 29, 2000, 2000},
        {14, 29, 300, 300},
    };
    for (const Case &c : cases)
    {
        RyVisualEffect effect;
        effect.type = c.type;
        effect.speed = c.speed;
        EXPECT_EQ(RyVisualEffectDuration(effect, c.rate), c.duration)
            << c.type << " " << c.speed << " " << c.rate;
    }
}

} // namespace
