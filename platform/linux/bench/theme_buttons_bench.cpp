// 1,000 push buttons drawn through the GTK theme into a graphics context, beside the same
// buttons drawn by bare gtk_render_background and gtk_render_frame calls into a Cairo surface
// over that context's own pixels, in the same run (goal: within 1.3 times). Both keep their
// style contexts across drawings, as the theme keeps its styles. Needs an X server; without
// DISPLAY both are skipped.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>

#include "graphics/context.h"
#include "platform/host/host_x11.h"
#include "platform/linux/gtk_theme.h"
#include "testing/bench_main.h"

namespace
{

constexpr int kButtons = 1000;
constexpr int kColumns = 20;
constexpr int kButtonWidth = 100, kButtonHeight = 24;
constexpr uint32_t kWidth = kColumns * kButtonWidth;
constexpr uint32_t kHeight = kButtons / kColumns * kButtonHeight;

// Whether the first button's middle was drawn: figures of drawings that drew nothing would mean
// nothing.
bool FirstButtonDrawn(RyGContextRef context)
{
    RyGContextFlush(context);
    auto *pixels = static_cast<const uint32_t *>(RyGContextGetPixels(context));
    return (pixels[size_t(kButtonHeight / 2) * kWidth + kButtonWidth / 2] >> 24) != 0;
}

// The theme, loaded and started once for both benchmarks; null without a display or GTK.
RyGtkTheme *Theme()
{
    static RyGtkTheme *s_theme = []
    {
        const char *name = getenv("DISPLAY");
        if (name == nullptr || !HostX11Open(name)) return static_cast<RyGtkTheme *>(nullptr);
        setenv("NO_AT_BRIDGE", "1", 1);
        auto *theme = new RyGtkTheme;
        // A first question starts GTK, so neither benchmark pays for the start.
        if (!theme->Load() || !theme->IsSupported(kRyWidgetPushButton))
        {
            delete theme;
            return static_cast<RyGtkTheme *>(nullptr);
        }
        return theme;
    }();
    return s_theme;
}

void BM_ThemeButtons(benchmark::State &state)
{
    RyGtkTheme *theme = Theme();
    if (theme == nullptr)
    {
        state.SkipWithError("no X server or no GTK");
        return;
    }
    RyGContextRef context = nullptr;
    RyBenchRequire(RyGContextCreate(kWidth, kHeight, true, context));
    RyWidgetInfo info = {kRyWidgetPushButton, 0, 0, 0, kRyWidgetDataNone, nullptr, nullptr};
    for (auto _ : state)
    {
        for (int i = 0; i < kButtons; i++)
        {
            RyRectangle rect = {int16_t(i % kColumns * kButtonWidth),
                                int16_t(i / kColumns * kButtonHeight), kButtonWidth, kButtonHeight};
            RyBenchRequire(theme->DrawWidgetInRect(context, info, rect));
        }
        RyGContextFlush(context);
        benchmark::DoNotOptimize(RyGContextGetPixels(context));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kButtons);
    RyBenchRequire(FirstButtonDrawn(context));
    RyGContextRelease(context);
}
BENCHMARK(BM_ThemeButtons)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The GTK and Cairo entry points the bare drawing calls, from the copy the theme started.
struct Bare
{
    size_t (*widget_get_type)();
    void *(*path_new)();
    int (*path_append_type)(void *, size_t);
    void (*path_set_object_name)(void *, int, const char *);
    void (*path_add_class)(void *, int, const char *);
    void (*path_unref)(void *);
    void *(*style_new)();
    void (*style_set_path)(void *, void *);
    void (*style_set_state)(void *, uint32_t);
    void (*render_background)(void *, void *, double, double, double, double);
    void (*render_frame)(void *, void *, double, double, double, double);
    void (*object_unref)(void *);
    void *(*surface_create)(unsigned char *, int, int, int, int);
    void *(*cairo_create)(void *);
    void (*cairo_destroy)(void *);
    void (*surface_flush)(void *);
    void (*surface_destroy)(void *);
};

template <typename F> void Find(void *library, const char *name, F &r_function)
{
    r_function = reinterpret_cast<F>(dlsym(library, name));
    RyBenchRequire(r_function != nullptr);
}

void BM_BareGtkButtons(benchmark::State &state)
{
    if (Theme() == nullptr)
    {
        state.SkipWithError("no X server or no GTK");
        return;
    }
    void *gtk = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
    RyBenchRequire(gtk != nullptr);
    Bare b = {};
    Find(gtk, "gtk_widget_get_type", b.widget_get_type);
    Find(gtk, "gtk_widget_path_new", b.path_new);
    Find(gtk, "gtk_widget_path_append_type", b.path_append_type);
    Find(gtk, "gtk_widget_path_iter_set_object_name", b.path_set_object_name);
    Find(gtk, "gtk_widget_path_iter_add_class", b.path_add_class);
    Find(gtk, "gtk_widget_path_unref", b.path_unref);
    Find(gtk, "gtk_style_context_new", b.style_new);
    Find(gtk, "gtk_style_context_set_path", b.style_set_path);
    Find(gtk, "gtk_style_context_set_state", b.style_set_state);
    Find(gtk, "gtk_render_background", b.render_background);
    Find(gtk, "gtk_render_frame", b.render_frame);
    Find(gtk, "g_object_unref", b.object_unref);
    Find(gtk, "cairo_image_surface_create_for_data", b.surface_create);
    Find(gtk, "cairo_create", b.cairo_create);
    Find(gtk, "cairo_destroy", b.cairo_destroy);
    Find(gtk, "cairo_surface_flush", b.surface_flush);
    Find(gtk, "cairo_surface_destroy", b.surface_destroy);

    void *path = b.path_new();
    b.path_append_type(path, b.widget_get_type());
    b.path_set_object_name(path, -1, "button");
    b.path_add_class(path, -1, "text-button");
    void *style = b.style_new();
    b.style_set_path(style, path);
    b.path_unref(path);

    RyGContextRef context = nullptr;
    RyBenchRequire(RyGContextCreate(kWidth, kHeight, true, context));
    RyGContextFlush(context);
    // CAIRO_FORMAT_ARGB32 over the context's own pixels.
    void *surface = b.surface_create(static_cast<unsigned char *>(RyGContextGetPixels(context)), 0,
                                     int(kWidth), int(kHeight), int(kWidth * 4));
    for (auto _ : state)
    {
        void *cr = b.cairo_create(surface);
        b.style_set_state(style, 0);
        for (int i = 0; i < kButtons; i++)
        {
            double x = i % kColumns * kButtonWidth, y = i / kColumns * kButtonHeight;
            b.render_background(style, cr, x, y, kButtonWidth, kButtonHeight);
            b.render_frame(style, cr, x, y, kButtonWidth, kButtonHeight);
        }
        b.cairo_destroy(cr);
        b.surface_flush(surface);
        benchmark::DoNotOptimize(RyGContextGetPixels(context));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kButtons);
    b.surface_destroy(surface);
    RyBenchRequire(FirstButtonDrawn(context));
    b.object_unref(style);
    RyGContextRelease(context);
}
BENCHMARK(BM_BareGtkButtons)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, nullptr, [] { delete Theme(); });
}
