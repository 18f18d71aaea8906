// A snapshot of the whole 1920 × 1080 screen through the engine (the screen's snapshot of a
// rectangle, to a bitmap), beside a bare Xlib client reading the same rectangle of the root with
// XGetImage and making its pixels premultiplied ARGB words, in the same run. The goal: within
// 1.1 × the bare client's time. Needs an X server: `make bench` starts one; without DISPLAY the
// benchmarks say so and skip.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "controls/image/bitmap.h"
#include "objects/object/deletion_pool.h"
#include "objects/system/screen_engine.h"
#include "platform/host/host_messages.h"
#include "platform/linux/windows_screen.h"
#include "testing/bench_main.h"

// Xlib's macros last, after every header that might use their words.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{

constexpr uint16_t kWidth = 1920, kHeight = 1080;

void BM_EngineSnapshot(benchmark::State &state)
{
    if (getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("no X server");
        return;
    }
    RyBenchRequire(RyDeletionPoolsInitialize());
    RyWindowsScreen screen;
    RyBenchRequire(screen.Open() && screen.HasDisplay());
    RyScreenContextSet(&screen);
    for (auto _ : state)
    {
        RyRectangle rect = {0, 0, kWidth, kHeight};
        RyBitmap *bitmap = screen.Snapshot(rect, 0, nullptr);
        RyBenchRequire(bitmap != nullptr && bitmap->width == kWidth);
        benchmark::DoNotOptimize(bitmap->pixels[0]);
        RyBitmapDestroy(bitmap);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
    screen.Close();
    RyScreenContextSet(nullptr);
    HostMessagesClear();
    RyDeletionPoolsFinalize();
}
BENCHMARK(BM_EngineSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareXGetImage(benchmark::State &state)
{
    const char *name = getenv("DISPLAY");
    Display *display = name != nullptr ? XOpenDisplay(name) : nullptr;
    if (display == nullptr)
    {
        state.SkipWithError("no X server");
        return;
    }
    for (auto _ : state)
    {
        XImage *image = XGetImage(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight,
                                  AllPlanes, ZPixmap);
        RyBenchRequire(image != nullptr);
        // Opaque pixels are their own premultiplied form once their alpha is set.
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; y++)
        {
            const auto *row =
                reinterpret_cast<const uint32_t *>(image->data + size_t(y) * image->bytes_per_line);
            uint32_t *to = pixels.data() + size_t(y) * kWidth;
            for (int x = 0; x < kWidth; x++)
                to[x] = 0xFF000000u | (row[x] & 0xFFFFFF);
        }
        benchmark::DoNotOptimize(pixels.data());
        XDestroyImage(image);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
    XCloseDisplay(display);
}
BENCHMARK(BM_BareXGetImage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, [] { RyScreenInstallEngineHooks(); });
}
