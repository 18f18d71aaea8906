// Shape tools on a 4000 × 3000 picture: one move of a drag from (100, 100) to (3900, 2900),
// which gives back the picture under the last preview and fills and strokes the new one
// (line size 3), beside Cairo filling and stroking the same shape on a surface of the same
// size, alone and after copying the same rectangle of pixels back (what the preview restore
// does). A small shape's move on a 1000² and a 4000² picture: the restore costs its rectangle,
// not the picture. The moves time no press or release; a whole drag (press, move, release) of
// a line and of a rectangle is timed beside Cairo drawing the same shape, copying its rectangle
// back and drawing it again (the preview and the final shape). And a polygon of 3,500 points
// pressed one by one, beside Cairo stroking the same segments one by one and then the whole
// outline, in its own default ends and joins and in the tools' (square ends, bevelled joins),
// each apart and in turns with the tool in one row.
#include <cairo.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/image/image_rep_cache.h"
#include "controls/image/interface_settings.h"
#include "controls/image/paint_tools.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "platform/interface/screen_context.h"
#include "script/diagnostic_list.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

// The desktop's screen holds 3,500 points a polygon; the base screen holds one.
class PointsScreen : public RyScreenContext
{
  public:
    uint16_t GetMaxPoints() override { return 3500; }
};

const uint32_t kShapeTools[] = {kRyToolRectangle, kRyToolRoundRect, kRyToolOval, kRyToolLine};
const char *const kShapeNames[] = {"rectangle", "rounded rectangle", "oval", "line"};

struct Scene
{
    RyStack stack;
    RyImage *image = nullptr;
    Scene(uint16_t width, uint16_t height, uint32_t tool)
    {
        stack.SetId(1000);
        auto *card = new RyCard;
        card->SetId(stack.NextObjectId());
        stack.AddCard(card);
        image = new RyImage;
        image->SetId(stack.NextObjectId());
        (void)card->AddControlOnTop(image);
        stack.AppendControl(image);
        image->SetRect({0, 0, width, height});
        stack.OpenWindow(kRyStackModeEditable);
        RyPaintSettingsStartUp();
        RyPaint.filled = true;
        RyPaint.line_size = 3;
        RyPaint.brush_color = {0xFFFF, 0x8000, 0};
        RyPaint.pen_color = {0, 0, 0xFFFF};
        RyCurrentTool = tool;
        RyPaintToolsInitialize();
        (void)image->BeginEditing();
    }
    ~Scene()
    {
        image->EndEditing();
        stack.CloseWindow();
        RyPaintToolsFinalize();
        RyPaintSettingsStartUp();
    }
};

void BM_ShapeMove(benchmark::State &state)
{
    Scene scene(4000, 3000, kShapeTools[state.range(0)]);
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.image->MouseMove(100, 100);
        scene.image->MouseDown(1);
        scene.image->MouseMove(2000, 1500);
        state.ResumeTiming();
        scene.image->MouseMove(3900, 2900);
        state.PauseTiming();
        scene.image->MouseUp(1, false);
        state.ResumeTiming();
    }
    state.SetLabel(kShapeNames[state.range(0)]);
}

// A whole drag, press to release, from (100, 100) to (3900, 2900).
void BM_ShapeDrag(benchmark::State &state)
{
    Scene scene(4000, 3000, kShapeTools[state.range(0)]);
    for (auto _ : state)
    {
        scene.image->MouseMove(100, 100);
        scene.image->MouseDown(1);
        scene.image->MouseMove(3900, 2900);
        scene.image->MouseUp(1, false);
    }
    state.SetLabel(kShapeNames[state.range(0)]);
}

// Copies the rectangle a move from (100, 100) to (3900, 2900) gives back.
void CopyBack(std::vector<uint32_t> &picture, const std::vector<uint32_t> &saved, int width)
{
    for (int y = 98; y < 2903; y++)
        std::memcpy(picture.data() + size_t(y) * width + 98, saved.data() + size_t(y) * width + 98,
                    (3903 - 98) * 4);
}

// Fills in the brush colour and strokes 3 wide in the pen colour the shape of the move.
void DrawCairoShape(cairo_surface_t *target, int shape)
{
    cairo_surface_mark_dirty(target);
    cairo_t *cr = cairo_create(target);
    // Smoothed, as the shape tools draw (their edges are checked against coverage).
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    switch (shape)
    {
    case 0:
        cairo_rectangle(cr, 100, 100, 3800, 2800);
        break;
    case 1:
    {
        const double r = 15, x0 = 100, y0 = 100, x1 = 3900, y1 = 2900;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
        cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        break;
    }
    case 2:
        cairo_save(cr);
        cairo_translate(cr, 2000, 1500);
        cairo_scale(cr, 1900, 1400);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        break;
    default:
        cairo_move_to(cr, 100, 100);
        cairo_line_to(cr, 3900, 2900);
        break;
    }
    if (shape != 3)
    {
        cairo_set_source_rgb(cr, 1, 0.5, 0);
        cairo_fill_preserve(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

// The same shape through Cairo; with range(1), the rectangle the move gives back is first
// copied from a second picture; with range(1) 2, the shape is drawn, the rectangle copied back
// and the shape drawn again, as a whole drag does.
void BM_CairoShape(benchmark::State &state)
{
    const int width = 4000, height = 3000;
    std::vector<uint32_t> picture(size_t(width) * height, 0xFFFFFFFF), saved = picture;
    cairo_surface_t *target = cairo_image_surface_create_for_data(
        reinterpret_cast<uint8_t *>(picture.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    int64_t restore = state.range(1);
    int shape = int(state.range(0));
    for (auto _ : state)
    {
        if (restore == 2) DrawCairoShape(target, shape);
        if (restore != 0) CopyBack(picture, saved, width);
        DrawCairoShape(target, shape);
    }
    static const char *const kKinds[] = {"", " after the copy back", " drawn, copied back, drawn"};
    state.SetLabel(std::string(kShapeNames[shape]) + kKinds[restore]);
    cairo_surface_destroy(target);
}

// A 100 × 100 rectangle dragged a pixel back and forth near the corner.
void BM_SmallPreviewMove(benchmark::State &state)
{
    uint16_t side = uint16_t(state.range(0));
    Scene scene(side, side, kRyToolRectangle);
    scene.image->MouseMove(10, 10);
    scene.image->MouseDown(1);
    int16_t corner = 110;
    for (auto _ : state)
    {
        corner = corner == 110 ? 111 : 110;
        scene.image->MouseMove(corner, corner);
    }
    scene.image->MouseUp(1, false);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// A zigzag of 3,500 points across the picture.
int16_t ZigX(int i)
{
    return int16_t(100 + (i % 70) * 54);
}
int16_t ZigY(int i)
{
    return int16_t(100 + (i / 70) * 55 + (i % 2) * 20);
}
// One fewer than the points a polygon holds, so that the closing point still fits.
constexpr int kPolygonPoints = 3499;

// The polygon tool given its 3,500 points by presses, the pointer reaching each first, and
// ended by the other button: every point's rubber band and the whole outline at the end.
void PressPolygon(Scene &scene)
{
    for (int i = 0; i < kPolygonPoints; i++)
    {
        scene.image->MouseMove(ZigX(i), ZigY(i));
        scene.image->MouseDown(1);
        scene.image->MouseUp(1, false);
    }
    scene.image->MouseDown(3);
    scene.image->MouseUp(3, false);
}

void BM_PolygonPoints(benchmark::State &state)
{
    Scene scene(4000, 3000, kRyToolPolygon);
    RyPaint.filled = false;
    for (auto _ : state)
    {
        PressPolygon(scene);
        state.PauseTiming();
        scene.image->GetEditableRep()->Undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPolygonPoints);
}

// Cairo stroking the same 3,500 points 3 wide, once as the whole outline and once segment by
// segment (what the rubber band draws as the points come); with range(0), in the same ends
// and joins as the tools' stroke.
// With own_ends, in the tools' stroke: square ends, and joins bevelled (a miter limit of 1);
// otherwise in Cairo's default butt ends and miter joins, which cover less.
void StrokeCairoPolygon(cairo_surface_t *target, bool own_ends)
{
    cairo_t *cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_set_line_width(cr, 3);
    if (own_ends)
    {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        cairo_set_miter_limit(cr, 1);
    }
    for (int i = 1; i < kPolygonPoints; i++)
    {
        cairo_move_to(cr, ZigX(i - 1) + 0.5, ZigY(i - 1) + 0.5);
        cairo_line_to(cr, ZigX(i) + 0.5, ZigY(i) + 0.5);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, ZigX(0) + 0.5, ZigY(0) + 0.5);
    for (int i = 1; i < kPolygonPoints; i++)
        cairo_line_to(cr, ZigX(i) + 0.5, ZigY(i) + 0.5);
    cairo_stroke(cr);
    cairo_destroy(cr);
}

void BM_CairoPolygon(benchmark::State &state)
{
    const int width = 4000, height = 3000;
    std::vector<uint32_t> picture(size_t(width) * height, 0xFFFFFFFF);
    cairo_surface_t *target = cairo_image_surface_create_for_data(
        reinterpret_cast<uint8_t *>(picture.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    bool own_ends = state.range(0) != 0;
    for (auto _ : state)
        StrokeCairoPolygon(target, own_ends);
    state.SetItemsProcessed(int64_t(state.iterations()) * kPolygonPoints);
    state.SetLabel(own_ends ? "square ends, bevelled joins" : "butt ends, miter joins");
    cairo_surface_destroy(target);
}

// The two rows above in turns, each iteration one polygon of each (in alternating order), so
// that a busy machine slows both alike: the counters are the medians of the pairs' times and
// of their ratios.
void BM_PolygonBesideCairo(benchmark::State &state)
{
    Scene scene(4000, 3000, kRyToolPolygon);
    RyPaint.filled = false;
    const int width = 4000, height = 3000;
    std::vector<uint32_t> picture(size_t(width) * height, 0xFFFFFFFF);
    cairo_surface_t *target = cairo_image_surface_create_for_data(
        reinterpret_cast<uint8_t *>(picture.data()), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    bool own_ends = state.range(0) != 0;
    using Clock = std::chrono::steady_clock;
    std::vector<double> engine, cairo, ratio;
    for (auto _ : state)
    {
        double times[2];
        for (int k = 0; k < 2; k++)
        {
            bool ours = (k == 0) == (engine.size() % 2 == 0);
            Clock::time_point start = Clock::now();
            if (ours)
                PressPolygon(scene);
            else
                StrokeCairoPolygon(target, own_ends);
            times[ours ? 0 : 1] =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        state.PauseTiming();
        scene.image->GetEditableRep()->Undo();
        state.ResumeTiming();
        engine.push_back(times[0]);
        cairo.push_back(times[1]);
        ratio.push_back(times[0] / times[1]);
    }
    auto median = [](std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        size_t n = values.size();
        return n == 0 ? 0.0 : n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    };
    state.counters["engine_ms"] = median(engine);
    state.counters["cairo_ms"] = median(cairo);
    state.counters["ratio"] = median(ratio);
    state.SetLabel(own_ends ? "square ends, bevelled joins" : "butt ends, miter joins");
    cairo_surface_destroy(target);
}

} // namespace

BENCHMARK(BM_PolygonPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoPolygon)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolygonBesideCairo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeMove)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoShape)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeDrag)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallPreviewMove)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Pressing sends messages, which need the engine's globals and error lists.
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    if (!RyEngineGlobalsInitialize() || !RyPredefinedNamesInitialize()) return 1;
    RyImageRepCacheInitialize();
    RyPaintSettingsStartUp();
    RyGrid = false;
    PointsScreen screen;
    RyScreenContextSet(&screen);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RyScreenContextSet(nullptr);
    return 0;
}
