// A 1000 × 1000 rectangle graphic filled with each gradient kind, drawn through the drawing
// context, beside the library's gradient paint over the same rectangle with the same ramp,
// repeat and transform drawn directly: the graphic should add nothing worth measuring. A
// 3,500-point polygon filled and stroked (antialiased, dashed, round joins) on 1024 × 768 and
// each shape style beside Cairo drawing the same; hit tests of stars of 1,000 to 16,000 points,
// filled and stroked, beside cairo_in_fill and cairo_in_stroke on the same path (both linear in
// the points); and rescaling up to 65,535 points beside a plain loop scaling as many.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>

#include <string>
#include <vector>

#include "controls/graphic/graphic.h"
#include "graphics/context.h"
#include "graphics/library.h"
#include "graphics/paint.h"
#include "objects/object/deletion_pool.h"
#include "stack/drawing/graphics_context.h"
#include "stack/window/engine_view.h"
#include "testing/bench_main.h"

namespace
{

// The benchmarks come in pairs: one draws, hit-tests or rescales through a RyGraphic, and its
// baseline does the same work with the library, Cairo or a plain loop. Both sides of a pair take
// their input from shared constants and helpers, so a change to a size, point list or probe
// reaches both, while line widths, colours and radii are written out on each side and must be
// changed together. Star, Shape and HitStar keep their graphics in function-local statics, built
// on first call and reused by later runs. The callbacks in main set up the pools, stack globals
// and graphics library and take them down again.
constexpr uint32_t kSide = 1000;
// The benchmark argument indexes this table, so its seven entries must match the DenseRange(0, 6)
// of both gradient benchmarks.
const uint8_t kKinds[] = {kRyGradientLinear,  kRyGradientRadial, kRyGradientConical,
                          kRyGradientDiamond, kRyGradientSpiral, kRyGradientXY,
                          kRyGradientSqrtXY};
// Offsets run from 0 to 65535 in ascending order; 26214 is exactly 0.4 of the way.
const std::vector<RyGradientStop> kStops = {
    {0, 0xFFFF0000u}, {26214, 0x8000FF00u}, {65535, 0xFF0000FFu}};
// The two axes are deliberately unequal and skewed: to lies (400, 20) from the origin and via
// (-20, 380).
constexpr RyPoint kFrom = {500, 500}, kTo = {900, 520}, kVia = {480, 880};

struct Surface
{
    // The context draws into this buffer, so it is declared first: it exists before the
    // constructor passes its address, and it is freed only after the destructor body has released
    // the context.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kSide * kSide, 0);
    RyGContextRef context = nullptr;
    Surface()
    {
        // The stride is in bytes: 1000 pixels of four bytes make 4000.
        RyBenchRequire(
            RyGContextCreateWithPixels(kSide, kSide, kSide * 4, pixels.data(), false, context));
    }
    ~Surface() { RyGContextRelease(context); }
};

void BM_Baseline_LibraryGradient(benchmark::State &state)
{
    uint8_t kind = kKinds[state.range(0)];
    Surface surface;
    float offsets[3];
    uint32_t colours[3];
    // The library takes offsets as fractions, so 26214 becomes 26214 / 65535 = 0.4.
    for (size_t i = 0; i < 3; i++)
        offsets[i] = float(kStops[i].offset) / 65535.0f, colours[i] = kStops[i].color;
    // The matrix carries the unit square onto the gradient's points: (0, 0) goes to from, (1, 0)
    // to to and (0, 1) to via. Here that gives {400, 20, -20, 380, 500, 500}.
    RyGAffineTransform transform = {float(kTo.x - kFrom.x),  float(kTo.y - kFrom.y),
                                    float(kVia.x - kFrom.x), float(kVia.y - kFrom.y),
                                    float(kFrom.x),          float(kFrom.y)};
    for (auto _ : state)
    {
        // Subtracting the linear kind turns a graphic's kind into the library's function number,
        // which works only while both enumerations list the kinds in the same order. The call sits
        // inside the loop, so setting up the gradient is timed along with the fill.
        RyGContextSetFillGradient(surface.context, RyGGradientFunction(kind - kRyGradientLinear),
                                  offsets, colours, 3, true, false, 2, transform,
                                  kRyGImageFilterNone);
        RyGContextBeginPath(surface.context);
        RyGContextAddRectangle(surface.context, {0, 0, float(kSide), float(kSide)});
        RyGContextFill(surface.context);
    }
}

void BM_GraphicGradient(benchmark::State &state)
{
    uint8_t kind = kKinds[state.range(0)];
    Surface surface;
    // Declared after the surface, so it is destroyed before the context it was given.
    RyGraphicsContext context(surface.context, 32);
    RyGraphic graphic;
    graphic.SetRect({0, 0, uint16_t(kSide), uint16_t(kSide)});
    // No border is drawn, as the baseline only fills.
    graphic.SetLineSize(0);
    RyBenchRequire(graphic.SetFilled(true));
    graphic.ChangeGraphicFlag(kRyGraphicFlagAntialiased, false, false);
    // The default only supplies a complete gradient to start from; the kind, repeat, mirroring,
    // points and stops are replaced below with the values the baseline uses.
    RyGraphicGradient gradient = RyGraphicGradient::CreateDefault(graphic.GetRect());
    gradient.SetKind(kind);
    gradient.SetRepeat(2);
    gradient.SetMirrored(true);
    gradient.SetPoint(RyGraphicGradient::kFrom, kFrom);
    gradient.SetPoint(RyGraphicGradient::kTo, kTo);
    gradient.SetPoint(RyGraphicGradient::kVia, kVia);
    gradient.SetStops(kStops);
    graphic.SetGradient(false, gradient);
    for (auto _ : state)
        graphic.Draw(context, graphic.GetRect(), true, false);
}

// A star of 3,500 points (or as many as asked) round the surface's centre, closed.
std::vector<RyPoint> StarPoints(uint32_t count = 3500)
{
    // The result holds count + 1 points, because the first is repeated at the end. The count must
    // be at least 1, or there is no first point to repeat.
    std::vector<RyPoint> points;
    for (uint32_t i = 0; i < count; i++)
    {
        // Even points lie 360 from the centre and odd ones 200, so an even count alternates all
        // the way round. For 3,500 points, point 0 is (872, 384) and point 1 is (711, 384) after
        // the fractions are cut off. The tips reach from 24 to 744 down the surface, inside its
        // 768 rows.
        double angle = i * 2 * 3.14159265358979 / count, radius = i % 2 == 0 ? 360 : 200;
        points.push_back(
            {int16_t(512 + radius * std::cos(angle)), int16_t(384 + radius * std::sin(angle))});
    }
    points.push_back(points.front());
    return points;
}

void BM_Baseline_CairoPolygon(benchmark::State &state)
{
    std::vector<RyPoint> points = StarPoints();
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
    cairo_t *cr = cairo_create(surface);
    const double dashes[] = {4, 2};
    for (auto _ : state)
    {
        // With the path emptied, the first cairo_line_to has no current point and acts as a move.
        cairo_new_path(cr);
        for (const RyPoint &p : points)
            cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
        cairo_set_source_rgb(cr, 1, 0.5, 0);
        // The path is kept for the stroke below, which then consumes it.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // A graphic's ends are round unless set otherwise, dash by dash.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        // Completes any pending drawing inside the iteration, so that its cost is counted.
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// The filled and dashed star that the drawing and hit-test benchmarks share. Having no points
// marks it as not yet built, so the setup runs once and stays out of the timed loops.
RyGraphic &Star()
{
    static RyGraphic graphic;
    if (graphic.GetPoints().empty())
    {
        std::vector<RyPoint> points = StarPoints();
        graphic.SetStyle(kRyGraphicPolygon);
        RyBenchRequire(graphic.SetPoints(points.data(), uint32_t(points.size()), false));
        RyBenchRequire(graphic.SetFilled(true));
        graphic.SetLineSize(3);
        graphic.SetJoinStyle(kRyGraphicJoinRound);
        const uint32_t dashes[] = {4, 2};
        RyBenchRequire(graphic.SetDashes(dashes, 2));
        // The 16-bit channels match the baseline's orange of 1, 0.5, 0.
        graphic.SetColor(kRyColorBack, {0xFFFF, 0x8000, 0}, nullptr);
    }
    return graphic;
}

void BM_GraphicPolygon(benchmark::State &state)
{
    RyGraphic &graphic = Star();
    RyGraphicsContext context(1024, 768, true);
    for (auto _ : state)
        graphic.Draw(context, graphic.GetRect(), true, false);
}

void BM_Baseline_CairoInFill(benchmark::State &state)
{
    std::vector<RyPoint> points = StarPoints();
    // A tiny surface is enough: cairo_in_fill tests the path's geometry and takes no account of
    // the surface's size.
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cairo_t *cr = cairo_create(surface);
    // The path is built once, outside the loop, because asking cairo_in_fill leaves it in place.
    for (const RyPoint &p : points)
        cairo_line_to(cr, p.x, p.y);
    int i = 0;
    for (auto _ : state)
    {
        // Probes fall at x 300 to 699 and y 200 to 499. As 7 shares no factor with 400 or 300, the
        // steps reach all 1,200 combinations of the two remainders before repeating: (300, 200),
        // then (307, 207) and so on.
        benchmark::DoNotOptimize(cairo_in_fill(cr, 300 + i % 400, 200 + i % 300));
        i += 7;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void BM_GraphicPolygonHit(benchmark::State &state)
{
    RyGraphic &graphic = Star();
    int i = 0;
    for (auto _ : state)
    {
        // The same sequence of places as the Cairo baseline, each as a rectangle of one pixel.
        benchmark::DoNotOptimize(
            graphic.Intersects({int16_t(300 + i % 400), int16_t(200 + i % 300), 1, 1}));
        i += 7;
    }
}

// Each shape style at 800 × 560 on 1024 × 768, filled orange and stroked 3 wide (the line and
// the curve stroked only), beside Cairo drawing the same shape: 0 rectangle, 1 rounded
// rectangle, 2 oval, 3 regular 12-gon, 4 line, 5 curve of 3,500 points.
constexpr RyRectangle kShapeRect = {100, 100, 800, 560};
constexpr double kPi = std::numbers::pi;

// Five sine waves of 700 points each, 160 pixels long. x runs from 100 to 899 in whole pixels, so
// four or five neighbouring points share a column; y stays within 110 to 650.
std::vector<RyPoint> WavePoints()
{
    std::vector<RyPoint> points;
    for (int i = 0; i < 3500; i++)
        points.push_back({int16_t(100 + i * 800 / 3500),
                          int16_t(380 + 270 * std::sin(i * 2 * 3.14159265358979 / 700))});
    return points;
}

// Returns the graphic for one style, configured on first use and kept. The style indexes fixed
// arrays without a check, so it must be 0 to 5, as the registrations give.
RyGraphic &Shape(int64_t style)
{
    static RyGraphic shapes[6];
    static bool made[6] = {};
    RyGraphic &graphic = shapes[style];
    if (made[style]) return graphic;
    made[style] = true;
    const uint32_t styles[] = {kRyGraphicRectangle, kRyGraphicRoundRect, kRyGraphicOval,
                               kRyGraphicRegular,   kRyGraphicLine,      kRyGraphicCurve};
    graphic.SetStyle(styles[style]);
    graphic.SetRect(kShapeRect);
    graphic.SetLineSize(3);
    graphic.SetColor(kRyColorBack, {0xFFFF, 0x8000, 0}, nullptr);
    // Pairs with the arcs of radius 20 in the Cairo baseline; change both together.
    if (style == 1) graphic.SetRoundRadius(40);
    if (style == 3) graphic.SetPolySides(12);
    if (style == 4)
    {
        // The ends are opposite corners of kShapeRect.
        const RyPoint ends[] = {{100, 100}, {900, 660}};
        RyBenchRequire(graphic.SetPoints(ends, 2, false));
    }
    if (style == 5)
    {
        std::vector<RyPoint> wave = WavePoints();
        RyBenchRequire(graphic.SetPoints(wave.data(), uint32_t(wave.size()), false));
        // The curve's stroke is 2 wide, replacing the 3 set above; the baseline makes the same
        // exception.
        graphic.SetLineSize(2);
    }
    if (style < 4) RyBenchRequire(graphic.SetFilled(true));
    return graphic;
}

void BM_GraphicShape(benchmark::State &state)
{
    RyGraphic &graphic = Shape(state.range(0));
    RyGraphicsContext context(1024, 768, true);
    for (auto _ : state)
        graphic.Draw(context, graphic.GetRect(), true, false);
}

void BM_Baseline_CairoShape(benchmark::State &state)
{
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
    cairo_t *cr = cairo_create(surface);
    // The rectangle is inset by 1.5, half the line width, so that the outer edge of the stroke
    // falls on kShapeRect: 101.5 - 1.5 = 100 on the left and 101.5 + 797 + 1.5 = 900 on the right.
    const double x = 101.5, y = 101.5, w = 797, h = 557;
    std::vector<RyPoint> wave = WavePoints();
    for (auto _ : state)
    {
        cairo_new_path(cr);
        switch (state.range(0))
        {
        case 0:
            cairo_rectangle(cr, x, y, w, h);
            break;
        case 1:
            // cairo_arc joins each arc to the end of the one before with a straight line, so the
            // four corners, taken clockwise from the top right, also make three of the sides.
            // Closing the path adds the top one.
            cairo_arc(cr, x + w - 20, y + 20, 20, -kPi / 2, 0);
            cairo_arc(cr, x + w - 20, y + h - 20, 20, 0, kPi / 2);
            cairo_arc(cr, x + 20, y + h - 20, 20, kPi / 2, kPi);
            cairo_arc(cr, x + 20, y + 20, 20, kPi, 3 * kPi / 2);
            cairo_close_path(cr);
            break;
        case 2:
            // A unit circle is stretched into the oval. The scale is undone before the stroke, as
            // otherwise the pen would be stretched as well.
            cairo_save(cr);
            cairo_translate(cr, x + w / 2, y + h / 2);
            cairo_scale(cr, w / 2, h / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            break;
        case 3:
            // Twelve corners 30 degrees apart, starting at the middle of the right side.
            for (int i = 0; i < 12; i++)
                cairo_line_to(cr, x + w / 2 + w / 2 * std::cos(i * kPi / 6),
                              y + h / 2 + h / 2 * std::sin(i * kPi / 6));
            cairo_close_path(cr);
            break;
        case 4:
            cairo_move_to(cr, 100.5, 100.5);
            cairo_line_to(cr, 900.5, 660.5);
            break;
        default:
            // The path is left open, so no line runs from the last point back to the first.
            for (const RyPoint &p : wave)
                cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
            break;
        }
        // Styles 0 to 3 are filled, the same split as in Shape.
        if (state.range(0) < 4)
        {
            cairo_set_source_rgb(cr, 1, 0.5, 0);
            cairo_fill_preserve(cr);
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, state.range(0) == 5 ? 2 : 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// A star of the given number of points, filled or only stroked, for the hit tests.
RyGraphic &HitStar(int64_t count, bool filled)
{
    // Each pair of count and fill has its own graphic, kept until the program ends. A new map
    // entry holds a null pointer, which is what marks a star still to be built.
    static std::map<std::pair<int64_t, bool>, std::unique_ptr<RyGraphic>> stars;
    auto &graphic = stars[{count, filled}];
    if (graphic != nullptr) return *graphic;
    graphic = std::make_unique<RyGraphic>();
    std::vector<RyPoint> points = StarPoints(uint32_t(count));
    graphic->SetStyle(kRyGraphicPolygon);
    RyBenchRequire(graphic->SetPoints(points.data(), uint32_t(points.size()), false));
    // The same width as the baseline's, since it decides which probes touch the stroke.
    graphic->SetLineSize(3);
    if (filled) RyBenchRequire(graphic->SetFilled(true));
    return *graphic;
}

// The probes walk the star's ring, where both answers change, at 300 places.
RyRectangle Probe(int i)
{
    // The radius of 280 is midway between the star's 200 and 360, so the probes cross its spikes.
    // Place 0 is (792, 384), and the places are 1.2 degrees apart.
    double angle = (i % 300) * 2 * 3.14159265358979 / 300;
    return {int16_t(512 + 280 * std::cos(angle)), int16_t(384 + 280 * std::sin(angle)), 1, 1};
}

void BM_GraphicStarHit(benchmark::State &state)
{
    RyGraphic &graphic = HitStar(state.range(0), state.range(1) != 0);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(graphic.Intersects(Probe(i++)));
}

void BM_Baseline_CairoStarHit(benchmark::State &state)
{
    std::vector<RyPoint> points = StarPoints(uint32_t(state.range(0)));
    bool filled = state.range(1) != 0;
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cairo_t *cr = cairo_create(surface);
    for (const RyPoint &p : points)
        cairo_line_to(cr, p.x, p.y);
    // Matters only to cairo_in_stroke; the fill test ignores it.
    cairo_set_line_width(cr, 3);
    int i = 0;
    for (auto _ : state)
    {
        RyRectangle probe = Probe(i++);
        benchmark::DoNotOptimize(filled ? cairo_in_fill(cr, probe.x, probe.y)
                                        : cairo_in_stroke(cr, probe.x, probe.y));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// A polygon of the given number of points resized to one size and back, so that each
// iteration rescales every point twice from the snapshot, beside a loop that scales as many
// points by the same fractions.
std::vector<RyPoint> SpreadPoints(int64_t count)
{
    std::vector<RyPoint> points;
    // Scatters points over 0 to 999 by 0 to 699, the same ones on every run; point 1 is (919,
    // 429). The multipliers share no factor with 1000 or 700, so each coordinate takes all its
    // values. The index is 64 bits wide because 65534 * 104729 does not fit in 32.
    for (int64_t i = 0; i < count; i++)
        points.push_back({int16_t(i * 7919 % 1000), int16_t(i * 104729 % 700)});
    return points;
}

void BM_GraphicRescale(benchmark::State &state)
{
    std::vector<RyPoint> points = SpreadPoints(state.range(0));
    RyGraphic graphic;
    graphic.SetStyle(kRyGraphicPolygon);
    RyBenchRequire(graphic.SetPoints(points.data(), uint32_t(points.size()), false));
    RyRectangle rect = graphic.GetRect();
    // The sides grow by different amounts, so x and y scale by different fractions.
    RyRectangle wider = {rect.x, rect.y, uint16_t(rect.width + 333), uint16_t(rect.height + 77)};
    // Going back to the first rectangle makes every iteration start from the same size.
    for (auto _ : state)
    {
        graphic.SetRect(wider);
        graphic.SetRect(rect);
    }
    benchmark::DoNotOptimize(graphic.GetPoints().data());
    // Two rescales an iteration, each over all the points.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

void BM_Baseline_ScalePoints(benchmark::State &state)
{
    std::vector<RyPoint> source = SpreadPoints(state.range(0)), target(source.size());
    // The spread's 1000 by 700 enlarged by the same 333 and 77 as in BM_GraphicRescale, then its
    // own size.
    int32_t sides[2][2] = {{1000 + 333, 700 + 77}, {1000, 700}};
    for (auto _ : state)
        for (const auto &side : sides)
        {
            // Each pass reads the untouched source, so rounding never builds up. Enlarging (919,
            // 429) gives 919 * 1333 / 1000 = 1225 and 429 * 777 / 700 = 476.
            for (size_t i = 0; i < source.size(); i++)
                target[i] = {int16_t(int64_t(source[i].x) * side[0] / 1000),
                             int16_t(int64_t(source[i].y) * side[1] / 700)};
            benchmark::DoNotOptimize(target.data());
        }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

} // namespace

// The arguments are the style indexes that Shape and the baseline's switch understand; a new style
// needs both of them and this range extended.
BENCHMARK(BM_Baseline_CairoShape)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicShape)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
// Six runs, each count once filled (1) and once only stroked (0).
BENCHMARK(BM_Baseline_CairoStarHit)
    ->ArgsProduct({{1000, 4000, 16000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphicStarHit)
    ->ArgsProduct({{1000, 4000, 16000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_ScalePoints)
    ->Arg(4096)
    ->Arg(16384)
    ->Arg(65535)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphicRescale)->Arg(4096)->Arg(16384)->Arg(65535)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_CairoPolygon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicPolygon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_CairoInFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphicPolygonHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_LibraryGradient)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicGradient)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The second callback undoes the first in reverse order. Because the shared graphics are local to
// functions, none is built before main starts.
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
            RyGFinalize();
            RyDeletionPoolsFinalize();
        });
}
