// One frame of each visual effect at 1,024 × 768, halfway through, drawn by the renderers onto
// an opaque memory surface, beside Cairo painting the same pieces (the same source rectangles
// of the same images into the same destinations, in the same blend mode, opacity and filter)
// onto an image surface of the same size. Each renderer should stay within 1.1× of Cairo.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/library.h"
#include "stack/core/effect_renderers.h"
#include "stack/core/visual_effects.h"
#include "stack/window/memory_surface.h"
#include "testing/bench_main.h"

namespace
{

constexpr uint32_t kWidth = 1024, kHeight = 768, kDuration = 1000;

// Numbers are copied unchanged into the effect record by FrameOf; the name only ends the
// benchmark's name, as in BM_RendererBesideCairo/iris_open.
struct Effect
{
    const char *name;
    uint32_t type;
    uint32_t direction;
};

const Effect kEffects[] = {
    {"barn_door_open", 14, 4},  {"checkerboard", 16, 0},   {"dissolve", 17, 0},
    {"iris_open", 18, 4},       {"push_left", 20, 8},      {"reveal_down", 21, 7},
    {"scroll_up", 22, 10},      {"shrink_center", 23, 12}, {"stretch_top", 24, 13},
    {"venetian_blinds", 25, 0}, {"wipe_right", 27, 9},     {"zoom_open", 28, 4},
};

// The two images, as the stack's images and as Cairo surfaces over the same pixels.
struct Images
{
    // Cairo's surfaces read these buffers in place, so neither vector may be resized or freed
    // while its surface is alive.
    std::vector<uint32_t> pixels[2];
    RyGImageRef image[2] = {nullptr, nullptr};
    cairo_surface_t *surface[2] = {nullptr, nullptr};

    Images()
    {
        for (int which = 0; which < 2; which++)
        {
            std::vector<uint32_t> &p = pixels[which];
            p.resize(size_t(kWidth) * kHeight);
            // Green follows y, and x goes to red in the first image and to blue in the second,
            // each repeating every 256 pixels. In the first image x = 300, y = 2 gives 300 & 0xFF
            // = 0x2C, so the pixel is 0xFF2C0200.
            for (uint32_t y = 0; y < kHeight; y++)
                for (uint32_t x = 0; x < kWidth; x++)
                    p[size_t(y) * kWidth + x] = 0xFF000000u |
                                                (which == 0 ? (x & 0xFF) << 16 : (x & 0xFF)) |
                                                (y & 0xFF) << 8;
            RyGRaster raster = {kRyGRasterFormatXRGB, kWidth, kHeight, kWidth * 4, p.data()};
            RyBenchRequire(RyGImageCreateWithRaster(raster, image[which]));
            surface[which] = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char *>(p.data()), CAIRO_FORMAT_RGB24, int(kWidth),
                int(kHeight), int(kWidth * 4));
        }
    }
    // The surfaces go in the destructor's body, before the vectors they point into are freed as
    // members.
    ~Images()
    {
        for (int which = 0; which < 2; which++)
        {
            RyGImageRelease(image[which]);
            cairo_surface_destroy(surface[which]);
        }
    }
};

// Set by Register and cleared by Release; FrameOf and CairoFrame::Draw dereference it without a
// check, so both must run between the two.
Images *g_images = nullptr;

// Fills the caller's record and stores its address in the frame, so the record has to outlive
// every use of that frame.
RyVisualEffectFrame FrameOf(const Effect &effect, RyVisualEffect &r_record)
{
    r_record.type = effect.type;
    r_record.direction = effect.direction;
    return {g_images->image[0],      g_images->image[1], &r_record,
            {0, 0, kWidth, kHeight}, kDuration / 2,      kDuration};
}

// The frame drawn by the renderers.
struct RendererFrame
{
    // Must stay declared before the frame: members are initialised in this order, and the frame's
    // initialiser writes to the record and keeps its address. A copied RendererFrame would still
    // point at the first one's record.
    RyVisualEffect record;
    RyVisualEffectFrame frame;
    RyMemoryStackSurface surface;

    explicit RendererFrame(const Effect &effect) : frame(FrameOf(effect, record))
    {
        RyBenchRequire(surface.Create(kWidth, kHeight, true));
    }
    void Draw()
    {
        RyBenchRequire(surface.Lock());
        benchmark::DoNotOptimize(RyVisualEffectDrawFrame(surface, frame));
        surface.Unlock();
    }
};

// The same pieces painted by Cairo.
struct CairoFrame
{
    // Listed once in the constructor, so the timed Draw only paints. The record and frame used for
    // listing are locals that end there.
    std::vector<RyVisualEffectPiece> pieces;
    cairo_surface_t *target;

    explicit CairoFrame(const Effect &effect)
        : target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kWidth), int(kHeight)))
    {
        RyVisualEffect record;
        RyVisualEffectFrame frame = FrameOf(effect, record);
        (void)RyVisualEffectListPieces(
            frame,
            [](void *list, const RyVisualEffectPiece &piece)
            { static_cast<std::vector<RyVisualEffectPiece> *>(list)->push_back(piece); },
            &pieces);
    }
    ~CairoFrame() { cairo_surface_destroy(target); }
    void Draw()
    {
        cairo_t *cr = cairo_create(target);
        cairo_rectangle(cr, 0, 0, kWidth, kHeight);
        cairo_clip(cr);
        for (const RyVisualEffectPiece &piece : pieces)
        {
            // A piece whose image is not the first is taken to show the second.
            cairo_surface_t *source = g_images->surface[piece.image == g_images->image[0] ? 0 : 1];
            bool scaled = piece.source.width != piece.destination.width ||
                          piece.source.height != piece.destination.height;
            cairo_pattern_t *pattern = cairo_pattern_create_for_surface(source);
            cairo_matrix_t matrix;
            // A Cairo pattern matrix maps destination to source, hence source size over
            // destination size. A source 1024 wide from x = 0, drawn at x = 256 and 512 wide,
            // gives sx = 2 and an offset of -512: 256 maps to 0 and 768 to 1024.
            double sx = piece.source.width / piece.destination.width;
            double sy = piece.source.height / piece.destination.height;
            cairo_matrix_init(&matrix, sx, 0, 0, sy, piece.source.x - piece.destination.x * sx,
                              piece.source.y - piece.destination.y * sy);
            cairo_pattern_set_matrix(pattern, &matrix);
            cairo_pattern_set_filter(pattern,
                                     scaled ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
            cairo_set_source(cr, pattern);
            cairo_set_operator(cr, piece.mode == kRyGBlendModeCopy ? CAIRO_OPERATOR_SOURCE
                                                                   : CAIRO_OPERATOR_OVER);
            cairo_rectangle(cr, piece.destination.x, piece.destination.y, piece.destination.width,
                            piece.destination.height);
            // cairo_fill takes no opacity, so a translucent piece becomes a clip that is painted
            // with alpha. The save and restore keep that clip from cutting off later pieces. Both
            // branches consume the path, so the next rectangle starts a new one.
            if (piece.opacity == 1)
                cairo_fill(cr);
            else
            {
                cairo_save(cr);
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, piece.opacity);
                cairo_restore(cr);
            }
            // Drops only this function's reference; the context holds its own while the pattern is
            // its source.
            cairo_pattern_destroy(pattern);
        }
        cairo_destroy(cr);
        cairo_surface_flush(target);
    }
};

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The renderer's frame and Cairo's, one after the other in every iteration, so that both meet
// the same load; the counters give each one's time a frame and the ratio.
void BM_RendererBesideCairo(benchmark::State &state, const Effect &effect)
{
    // Both frames are built before the loop, which keeps their set-up out of the timings.
    RendererFrame renderer(effect);
    CairoFrame cairo(effect);
    double ours = 0, theirs = 0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        renderer.Draw();
        // Makes the compiler treat the pixels as read, so the drawing's writes are not dropped or
        // moved past the clock. The reading after it both ends the renderer's interval and starts
        // Cairo's.
        benchmark::ClobberMemory();
        auto t1 = std::chrono::steady_clock::now();
        cairo.Draw();
        benchmark::ClobberMemory();
        auto t2 = std::chrono::steady_clock::now();
        ours += Seconds(t0, t1);
        theirs += Seconds(t1, t2);
    }
    // Totals in seconds become mean microseconds: 0.5 s over 250 iterations is 2000. The ratio
    // divides the totals, so below 1 the renderer was faster, and it is 0 if Cairo's total is
    // zero.
    double n = double(state.iterations());
    state.counters["renderer_us"] = ours * 1e6 / n;
    state.counters["cairo_us"] = theirs * 1e6 / n;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

void Register()
{
    RyBenchRequire(RyGInitialize());
    g_images = new Images;
    for (const Effect &effect : kEffects)
    {
        benchmark::RegisterBenchmark((std::string("BM_RendererBesideCairo/") + effect.name).c_str(),
                                     BM_RendererBesideCairo, effect)
            ->Unit(benchmark::kMicrosecond);
    }
}

void Release()
{
    // The reverse of Register: the images are released while the graphics library is still
    // initialised.
    delete g_images;
    g_images = nullptr;
    RyGFinalize();
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Register, Release);
}
