// 1,000 scrollbars, scales and progress bars of 200 × 20 at half their range, drawn on a
// 1024 × 768 surface through the drawing context, each beside the same primitives issued to
// Cairo: the bars are drawn once into a context that writes down what it is asked to draw,
// and the baseline issues those fills and strokes to Cairo with the same pixel conventions.
// The progress bars also beside their primitives written out by hand, and through the graphics
// library directly. And the part under the mouse on bars 100, 1,000 and 30,000 pixels long,
// which should not grow with the length.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <map>
#include <memory>
#include <vector>

#include "controls/scrollbar/scrollbar.h"
#include "graphics/context.h"
#include "graphics/library.h"
#include "objects/object/deletion_pool.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/null_context.h"
#include "stack/window/engine_view.h"
#include "testing/bench_main.h"

namespace
{

constexpr int kBars = 1000;

RyRectangle BarRect(int i)
{
    return {int16_t((i % 5) * 204), int16_t((i / 5) % 38 * 20), 200, 20};
}

// The bars of one style (0 scrollbar, 1 scale, 2 progress bar), made once.
std::vector<std::unique_ptr<RyScrollbar>> &Bars(uint32_t style = 2)
{
    static std::map<uint32_t, std::vector<std::unique_ptr<RyScrollbar>>> all;
    auto &bars = all[style];
    if (bars.empty())
        for (int i = 0; i < kBars; i++)
        {
            auto bar = std::make_unique<RyScrollbar>();
            bar->SetStyle(style);
            bar->SetFlag(true, kRyObjectFlagOpaque);
            RyOwned<RyString> end;
            RyBenchRequire(RyStringCreateWithCString("100", end.out()));
            RyBenchRequire(bar->SetRangeEnd(false, end));
            bar->MoveThumb(50, "scrollbarDrag");
            bar->SetRect(BarRect(i));
            bars.push_back(std::move(bar));
        }
    return bars;
}

void ClearBars()
{
    for (uint32_t style : {0u, 1u, 2u})
        Bars(style).clear();
}

// One fill or stroke as the bar asked for it, with the colour and fill style then current.
struct Primitive
{
    enum Kind
    {
        kFillRects,
        kFillPolygon,
        kStrokeLines,
        kStrokeRect,
    } kind;
    double red, green, blue;
    bool stippled;
    bool closed;
    uint16_t line_width;
    uint16_t join;
    double miter_limit;
    std::vector<RyRectangle> rects;
    std::vector<RyPoint> points;
};

// Writes down the primitives of the bars drawn into it; only what the bars draw with is kept.
class PrimitiveRecorder : public NullContext
{
  public:
    std::vector<Primitive> primitives;

    void SetForeground(const RyColor &color) override { m_color = color; }
    void SetFillStyle(uint16_t style, RyPattern *, int16_t, int16_t) override
    {
        m_stippled = style == kRyFillStippled || style == kRyFillOpaqueStippled;
    }
    void SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap, uint16_t join) override
    {
        NullContext::SetLineAttributes(width, style, cap, join);
        m_line_width = width;
    }
    void SetMiterLimit(double limit) override { m_miter_limit = limit; }
    double GetMiterLimit() const override { return m_miter_limit; }
    void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override
    {
        Add(Primitive::kStrokeLines, false).points = {{x1, y1}, {x2, y2}};
    }
    void DrawLines(const RyPoint *points, uint16_t count, bool closed) override
    {
        Add(Primitive::kStrokeLines, closed).points.assign(points, points + count);
    }
    void DrawRect(const RyRectangle &rect, bool) override
    {
        Add(Primitive::kStrokeRect, true).rects = {rect};
    }
    void FillRect(const RyRectangle &rect, bool) override
    {
        Add(Primitive::kFillRects, true).rects = {rect};
    }
    void FillRects(const RyRectangle *rects, uint32_t count) override
    {
        Add(Primitive::kFillRects, true).rects.assign(rects, rects + count);
    }
    void FillPolygon(const RyPoint *points, uint16_t count) override
    {
        Add(Primitive::kFillPolygon, true).points.assign(points, points + count);
    }

  private:
    Primitive &Add(Primitive::Kind kind, bool closed)
    {
        uint16_t width, style, cap, join;
        GetLineAttributes(width, style, cap, join);
        primitives.push_back({kind,
                              (m_color.red >> 8) / 255.0,
                              (m_color.green >> 8) / 255.0,
                              (m_color.blue >> 8) / 255.0,
                              m_stippled,
                              closed,
                              m_line_width,
                              join,
                              m_miter_limit,
                              {},
                              {}});
        return primitives.back();
    }
    RyColor m_color = GetBlack();
    bool m_stippled = false;
    uint16_t m_line_width = 0;
    double m_miter_limit = 0;
};

// Issues the written-down primitives to Cairo as the drawing context would: strokes through
// pixel centres, polygons a quarter pixel in, stipples through a 2 × 2 checkerboard. Strokes
// with joins take the bar's join and miter limit, which decide their corners; a single line
// has no corner and keeps Cairo's defaults. Strokes
// with joins take the bar's join and miter limit, which decide their corners; a single line
// has no corner and keeps Cairo's defaults.
void IssueToCairo(cairo_t *cr, cairo_pattern_t *checker, const std::vector<Primitive> &primitives)
{
    for (const Primitive &p : primitives)
    {
        if (p.stippled)
        {
            cairo_set_source(cr, checker);
            cairo_pattern_set_filter(checker, CAIRO_FILTER_NEAREST);
        }
        else
            cairo_set_source_rgb(cr, p.red, p.green, p.blue);
        double width = p.line_width == 0 ? 1 : p.line_width;
        bool joins = p.kind == Primitive::kStrokeRect ||
                     (p.kind == Primitive::kStrokeLines && (p.closed || p.points.size() > 2));
        cairo_set_line_join(cr, !joins                   ? CAIRO_LINE_JOIN_MITER
                                : p.join == kRyJoinRound ? CAIRO_LINE_JOIN_ROUND
                                : p.join == kRyJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                         : CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr, joins ? p.miter_limit : 10);
        switch (p.kind)
        {
        case Primitive::kFillRects:
            for (const RyRectangle &r : p.rects)
                cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            cairo_fill(cr);
            break;
        case Primitive::kFillPolygon:
            cairo_move_to(cr, p.points[0].x + 0.25, p.points[0].y + 0.25);
            for (size_t i = 1; i < p.points.size(); i++)
                cairo_line_to(cr, p.points[i].x + 0.25, p.points[i].y + 0.25);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Primitive::kStrokeLines:
            cairo_set_line_width(cr, width);
            cairo_move_to(cr, p.points[0].x + 0.5, p.points[0].y + 0.5);
            for (size_t i = 1; i < p.points.size(); i++)
                cairo_line_to(cr, p.points[i].x + 0.5, p.points[i].y + 0.5);
            if (p.closed) cairo_close_path(cr);
            cairo_stroke(cr);
            break;
        case Primitive::kStrokeRect:
        {
            const RyRectangle &r = p.rects[0];
            double e = p.line_width == 0 ? 0.5 : width / 2;
            cairo_set_line_width(cr, width);
            cairo_rectangle(cr, r.x + e, r.y + e, r.width - 2 * e, r.height - 2 * e);
            cairo_stroke(cr);
            break;
        }
        }
    }
}

void BM_Baseline_CairoBarPrimitives(benchmark::State &state)
{
    PrimitiveRecorder recorder;
    for (auto &bar : Bars(uint32_t(state.range(0))))
        bar->Draw(recorder, bar->GetRect(), true, false);
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
    cairo_surface_t *tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
    uint32_t *texels = reinterpret_cast<uint32_t *>(cairo_image_surface_get_data(tile));
    texels[0] = 0xFF808080u, texels[1] = 0, texels[2] = 0, texels[3] = 0xFF808080u;
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t *checker = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(checker, CAIRO_EXTEND_REPEAT);
    cairo_t *cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (auto _ : state)
    {
        IssueToCairo(cr, checker, recorder.primitives);
        cairo_surface_flush(surface);
    }
    state.counters["primitives"] = double(recorder.primitives.size()) / kBars;
    cairo_destroy(cr);
    cairo_pattern_destroy(checker);
    cairo_surface_destroy(tile);
    cairo_surface_destroy(surface);
}

void BM_BarsThroughTheContext(benchmark::State &state)
{
    auto &bars = Bars(uint32_t(state.range(0)));
    RyGraphicsContext context(1024, 768, true);
    for (auto _ : state)
        for (auto &bar : bars)
            bar->Draw(context, bar->GetRect(), true, false);
}

void BM_Baseline_CairoProgressBars(benchmark::State &state)
{
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
    cairo_t *cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (auto _ : state)
    {
        for (int i = 0; i < kBars; i++)
        {
            RyRectangle r = BarRect(i);
            double x = r.x, y = r.y;
            cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
            cairo_rectangle(cr, x + 2, y + 2, 196, 16);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0.5);
            for (int chunk = 3; chunk < 100; chunk += 11)
                cairo_rectangle(cr, x + chunk, y + 3, 9, 14);
            cairo_fill(cr);
            const double light[6][2] = {{x, y},         {x + 200, y},    {x + 200, y + 2},
                                        {x + 2, y + 2}, {x + 2, y + 20}, {x, y + 20}};
            const double dark[6][2] = {{x + 200, y + 20}, {x, y + 20},      {x + 2, y + 18},
                                       {x + 198, y + 18}, {x + 198, y + 2}, {x + 200, y}};
            for (const auto *band : {light, dark})
            {
                cairo_set_source_rgb(cr, band == light ? 0.25 : 1, 0.25, 0.25);
                cairo_move_to(cr, band[0][0], band[0][1]);
                for (int p = 1; p < 6; p++)
                    cairo_line_to(cr, band[p][0], band[p][1]);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
        }
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// The same primitives as the Cairo baseline, issued to the graphics library directly: what the
// library adds per fill, apart from the drawing context and the bar.
void BM_LibraryProgressBars(benchmark::State &state)
{
    std::vector<uint32_t> pixels(1024 * 768, 0);
    RyGContextRef g = nullptr;
    RyBenchRequire(RyGContextCreateWithPixels(1024, 768, 1024 * 4, pixels.data(), true, g));
    RyGContextSetShouldAntialias(g, false);
    for (auto _ : state)
    {
        for (int i = 0; i < kBars; i++)
        {
            RyRectangle r = BarRect(i);
            float x = r.x, y = r.y;
            RyGContextSetFillRGBAColor(g, 0.5f, 0.5f, 0.5f, 1);
            RyGContextBeginPath(g);
            RyGContextAddRectangle(g, {x + 2, y + 2, 196, 16});
            RyGContextFill(g);
            RyGContextSetFillRGBAColor(g, 0, 0, 0.5f, 1);
            RyGContextBeginPath(g);
            for (int chunk = 3; chunk < 100; chunk += 11)
                RyGContextAddRectangle(g, {x + chunk, y + 3, 9, 14});
            RyGContextFill(g);
            const RyGPoint light[6] = {{x, y},         {x + 200, y},    {x + 200, y + 2},
                                       {x + 2, y + 2}, {x + 2, y + 20}, {x, y + 20}};
            const RyGPoint dark[6] = {{x + 200, y + 20}, {x, y + 20},      {x + 2, y + 18},
                                      {x + 198, y + 18}, {x + 198, y + 2}, {x + 200, y}};
            for (const RyGPoint *band : {light, dark})
            {
                RyGContextSetFillRGBAColor(g, band == light ? 0.25f : 1, 0.25f, 0.25f, 1);
                RyGContextBeginPath(g);
                RyGContextAddPolygon(g, band, 6);
                RyGContextFill(g);
            }
        }
    }
    RyGContextRelease(g);
}

void BM_ProgressBarsThroughTheContext(benchmark::State &state)
{
    auto &bars = Bars();
    RyGraphicsContext context(1024, 768, true);
    for (auto _ : state)
        for (auto &bar : bars)
            bar->Draw(context, bar->GetRect(), true, false);
}

void BM_PartUnderTheMouse(benchmark::State &state)
{
    RyScrollbar bar;
    bar.SetRect({0, 0, uint16_t(state.range(0)), 20});
    bar.SetThumbPos(30000);
    int16_t x = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(bar.HitPart(x, 10, false));
        x = int16_t((x + 37) % state.range(0));
    }
}

} // namespace

BENCHMARK(BM_Baseline_CairoProgressBars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryProgressBars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressBarsThroughTheContext)->Unit(benchmark::kMillisecond);
// 0 scrollbars, 1 scales, 2 progress bars; each candidate beside its baseline.
BENCHMARK(BM_Baseline_CairoBarPrimitives)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarsThroughTheContext)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartUnderTheMouse)->Arg(100)->Arg(1000)->Arg(30000);

int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            RyBenchRequire(RyDeletionPoolsInitialize());
            RyStackGlobalsReset();
            RyBenchRequire(RyGInitialize());
        },
        []
        {
            ClearBars();
            RyGFinalize();
            RyDeletionPoolsFinalize();
        });
}
