// Putting a stack window's pixels on an X server: an 800 × 600 card of 100 filled, bordered
// controls drawn through the window surface of one update into the window's bitmap and put on
// the window as the screen does it (XSync after each frame),
// beside a bare loop doing the same fills with Cairo into an image surface painted onto a Cairo
// Xlib surface of a plain window. Then an update of 1% of the window, whose cost should follow
// the dirty area, down to the floor of one round trip to the server, measured last. The same
// two updates also go the engine's whole way, through the screen's update of a stack's window
// with the drawing as its paint callback, so that what the screen adds to a frame shows. Needs
// an X server: `make bench` starts one (tools/x11-server); without DISPLAY the benchmarks say so
// and skip.
#include <benchmark/benchmark.h>

#include <cairo-xlib.h>
#include <cairo.h>

#include "graphics/context.h"
#include "graphics/region.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/object/deletion_pool.h"
#include "objects/system/screen_engine.h"
#include "platform/host/host_x11.h"
#include "platform/linux/windows_screen.h"
#include "script/diagnostic_list.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/window/window_surface.h"
#include "testing/bench_main.h"

#include <X11/Xlib.h>

namespace
{

constexpr uint32_t kWidth = 800, kHeight = 600;

struct Server
{
    Display *display = nullptr;
    Window window = 0;
};

Server &TheServer()
{
    static Server server;
    if (server.display != nullptr) return server;
    if (!HostX11Open(nullptr)) return server;
    server.display = static_cast<Display *>(HostX11DisplayHandle());
    int screen = DefaultScreen(server.display);
    server.window = XCreateSimpleWindow(server.display, DefaultRootWindow(server.display), 0, 0,
                                        kWidth, kHeight, 0, 0, WhitePixel(server.display, screen));
    XMapRaised(server.display, server.window);
    XSync(server.display, False);
    return server;
}

// The control at index i: its frame and its fill.
void ControlRect(int i, double &x, double &y, double &w, double &h)
{
    x = 10 + (i % 10) * 78;
    y = 10 + (i / 10) * 58;
    w = 70;
    h = 50;
}

// The controls that meet the dirty area, as a card draws only those.
void DrawControls(RyGContextRef context, double frame, RyGIntegerRectangle dirty)
{
    for (int i = 0; i < 100; i++)
    {
        double x, y, w, h;
        ControlRect(i, x, y, w, h);
        if (x >= dirty.x + dirty.width || y >= dirty.y + dirty.height || x + w <= dirty.x ||
            y + h <= dirty.y)
            continue;
        RyGContextSetFillRGBAColor(context, 0, 0, 0, 1);
        RyGContextAddRectangle(context, {float(x), float(y), float(w), float(h)});
        RyGContextFill(context);
        RyGContextSetFillRGBAColor(context, float((i * 7) % 255) / 255.0f,
                                   float(frame - int(frame)), 0.5f, 1);
        RyGContextAddRectangle(context, {float(x + 2), float(y + 2), float(w - 4), float(h - 4)});
        RyGContextFill(context);
    }
}

// One update of the area through the window surface, presented as the screen presents it.
void Update(Server &server, RyGIntegerRectangle area, double frame)
{
    RyGRegionRef region = nullptr;
    RyBenchRequire(RyGRegionCreate(region) && RyGRegionSetRect(region, area));
    void *memory = HostX11PixelBuffer(kWidth, kHeight);
    RyBenchRequire(memory != nullptr);
    RyGRaster bitmap = {kRyGRasterFormatXRGB, kWidth, kHeight, kWidth * 4, memory};
    RyWindowStackSurface surface(region, bitmap);
    RyBenchRequire(surface.Lock());
    RyGContextRef context;
    RyStackSurfacePixels pixels;
    RyBenchRequire(surface.LockGraphics(area, context, pixels));
    DrawControls(context, frame, area);
    surface.UnlockGraphics(context, pixels);
    surface.Unlock();
    RyBenchRequire(HostX11PutPixels(server.window, area.x, area.y, uint32_t(area.width),
                                    uint32_t(area.height)));
    XSync(server.display, False);
    RyGRegionDestroy(region);
}

// The engine's screen on the same server, with a stack whose window is the card's size; made
// once and kept, since the connection is the one the other benchmarks use.
struct Engine
{
    RyWindowsScreen *screen = nullptr;
    RyStack *stack = nullptr;
};

Engine &TheEngine()
{
    static Engine engine;
    if (engine.screen != nullptr || TheServer().display == nullptr) return engine;
    RyBenchRequire(RyDeletionPoolsInitialize());
    engine.screen = new RyWindowsScreen;
    RyBenchRequire(engine.screen->Open() && engine.screen->HasDisplay());
    RyScreenContextSet(engine.screen);
    RyDispatcher = new RyDispatch;
    engine.stack = new RyStack;
    auto *card = new RyCard;
    card->SetId(engine.stack->NextObjectId());
    engine.stack->AddCard(card);
    RyDispatcher->AppendInternalStack(engine.stack);
    engine.stack->SetRect({0, 0, int16_t(kWidth), int16_t(kHeight)});
    engine.stack->OpenWindow(kRyStackModeTopLevel);
    engine.screen->Sync();
    for (int pass = 0; pass < 50; pass++)
        engine.screen->Wait(0.01, true, false);
    return engine;
}

struct Frame
{
    double value;
    RyGIntegerRectangle area;
};

bool PaintControls(RyStackSurface &surface, const void *context)
{
    const Frame &frame = *static_cast<const Frame *>(context);
    RyGContextRef graphics;
    RyStackSurfacePixels pixels;
    if (!surface.LockGraphics(frame.area, graphics, pixels)) return false;
    DrawControls(graphics, frame.value, frame.area);
    surface.UnlockGraphics(graphics, pixels);
    return true;
}

// One update of the area through the screen, ended as the other frames are.
void ScreenUpdate(Engine &engine, RyGIntegerRectangle area, double value)
{
    RyGRegionRef region = nullptr;
    RyBenchRequire(RyGRegionCreate(region) && RyGRegionSetRect(region, area));
    Frame frame = {value, area};
    engine.screen->UpdateWindowWithCallback(*engine.stack->GetWindow(), region, PaintControls,
                                            &frame);
    XSync(TheServer().display, False);
    RyGRegionDestroy(region);
}

void BM_ScreenFullRedraw(benchmark::State &state)
{
    Engine &engine = TheEngine();
    if (engine.screen == nullptr)
    {
        state.SkipWithError("no X server (DISPLAY)");
        return;
    }
    double frame = 0;
    for (auto _ : state)
        ScreenUpdate(engine, {0, 0, int32_t(kWidth), int32_t(kHeight)}, frame += 0.01);
    state.SetItemsProcessed(state.iterations());
}

void BM_ScreenOnePercent(benchmark::State &state)
{
    Engine &engine = TheEngine();
    if (engine.screen == nullptr)
    {
        state.SkipWithError("no X server (DISPLAY)");
        return;
    }
    double frame = 0;
    for (auto _ : state)
        ScreenUpdate(engine, {100, 100, 80, 60}, frame += 0.01);
    state.SetItemsProcessed(state.iterations());
}

void BM_StackSurfaceFullRedraw(benchmark::State &state)
{
    Server &server = TheServer();
    if (server.display == nullptr)
    {
        state.SkipWithError("no X server (DISPLAY)");
        return;
    }
    double frame = 0;
    for (auto _ : state)
        Update(server, {0, 0, int32_t(kWidth), int32_t(kHeight)}, frame += 0.01);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StackSurfaceFullRedraw)->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_StackSurfaceOnePercent(benchmark::State &state)
{
    Server &server = TheServer();
    if (server.display == nullptr)
    {
        state.SkipWithError("no X server (DISPLAY)");
        return;
    }
    double frame = 0;
    // 80 × 60 pixels: 1% of the window.
    for (auto _ : state)
        Update(server, {100, 100, 80, 60}, frame += 0.01);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StackSurfaceOnePercent)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_BareCairoRedrawBaseline(benchmark::State &state)
{
    Server &server = TheServer();
    if (server.display == nullptr)
    {
        state.SkipWithError("no X server (DISPLAY)");
        return;
    }
    int screen = DefaultScreen(server.display);
    cairo_surface_t *target = cairo_xlib_surface_create(
        server.display, server.window, DefaultVisual(server.display, screen), kWidth, kHeight);
    double frame = 0;
    for (auto _ : state)
    {
        frame += 0.01;
        cairo_surface_t *image =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kWidth), int(kHeight));
        cairo_t *cr = cairo_create(image);
        for (int i = 0; i < 100; i++)
        {
            double x, y, w, h;
            ControlRect(i, x, y, w, h);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_rectangle(cr, x, y, w, h);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, double((i * 7) % 255) / 255.0, frame - int(frame), 0.5);
            cairo_rectangle(cr, x + 2, y + 2, w - 4, h - 4);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        cairo_t *window = cairo_create(target);
        cairo_set_source_surface(window, image, 0, 0);
        cairo_paint(window);
        cairo_destroy(window);
        cairo_surface_destroy(image);
        cairo_surface_flush(target);
        XSync(server.display, False);
    }
    state.SetItemsProcessed(state.iterations());
    cairo_surface_destroy(target);
}
BENCHMARK(BM_BareCairoRedrawBaseline)->Iterations(500)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_ScreenFullRedraw)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenOnePercent)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// The floor of every frame above: one round trip to the server.
void BM_XSyncRoundTripBaseline(benchmark::State &state)
{
    Server &server = TheServer();
    if (server.display == nullptr)
    {
        state.SkipWithError("no X server (DISPLAY)");
        return;
    }
    for (auto _ : state)
        XSync(server.display, False);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_XSyncRoundTripBaseline)->Iterations(5000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            RyScreenInstallEngineHooks();
            RyParseErrors = new RyDiagnosticList;
            RyExecErrors = new RyDiagnosticList;
            RyBenchRequire(RyEngineGlobalsInitialize());
        },
        [] {});
}
