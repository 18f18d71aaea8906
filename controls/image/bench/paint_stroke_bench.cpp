// A brush stroke's moves on a 1000² and a 4000² picture (the same stroke: 60 moves of the
// built-in brush 8 along a diagonal), beside Cairo laying the same A8 mask with the same colour
// through the same boxes of the picture (cairo_mask_surface clipped to each move's box). The
// press and the release, which copy the picture for undo, are left out of the time.
#include <cairo.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "controls/image/bitmap.h"
#include "controls/image/editable_image_rep.h"
#include "controls/image/image.h"
#include "controls/image/image_rep_cache.h"
#include "controls/image/interface_settings.h"
#include "controls/image/paint_tools.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "script/diagnostic_list.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr int kMoves = 60;

// An image of the size in an editable window, painting with the built-in brush.
struct Scene
{
    RyStack stack;
    RyImage *image = nullptr;
    explicit Scene(uint16_t size)
    {
        stack.SetId(1000);
        auto *card = new RyCard;
        card->SetId(stack.NextObjectId());
        stack.AddCard(card);
        image = new RyImage;
        image->SetId(stack.NextObjectId());
        (void)card->AddControlOnTop(image);
        stack.AppendControl(image);
        image->SetRect({0, 0, size, size});
        stack.OpenWindow(kRyStackModeEditable);
        RyCurrentTool = kRyToolBrush;
        RyPaintToolsInitialize();
    }
    ~Scene()
    {
        image->EndEditing();
        stack.CloseWindow();
        RyPaintToolsFinalize();
    }
    void Point(int i) { image->MouseMove(int16_t(20 + i * 4), int16_t(20 + i * 3)); }
};

void BM_BrushStrokeMoves(benchmark::State &state)
{
    Scene scene(uint16_t(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.Point(0);
        scene.image->MouseDown(1);
        state.ResumeTiming();
        for (int i = 1; i <= kMoves; i++)
            scene.Point(i);
        state.PauseTiming();
        scene.image->MouseUp(1, false);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMoves);
}

void BM_CairoMaskSurface(benchmark::State &state)
{
    int size = int(state.range(0));
    // The mask and boxes of the same stroke, taken from a run of it.
    std::vector<uint8_t> mask;
    std::vector<RyRectangle> boxes;
    {
        Scene scene{uint16_t(size)};
        scene.Point(0);
        scene.image->MouseDown(1);
        for (int i = 1; i <= kMoves; i++)
        {
            scene.Point(i);
            boxes.push_back(scene.image->GetEditableRep()->GetStrokeMask().covered);
        }
        const RyPaintMask &stroke = scene.image->GetEditableRep()->GetStrokeMask();
        mask.assign(stroke.data, stroke.data + size_t(stroke.width) * stroke.height);
        scene.image->MouseUp(1, false);
    }
    int mask_stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, size);
    std::vector<uint8_t> mask_pixels(size_t(mask_stride) * size);
    for (int y = 0; y < size; y++)
        std::memcpy(mask_pixels.data() + size_t(y) * mask_stride, mask.data() + size_t(y) * size,
                    size_t(size));
    cairo_surface_t *mask_surface = cairo_image_surface_create_for_data(
        mask_pixels.data(), CAIRO_FORMAT_A8, size, size, mask_stride);
    std::vector<uint32_t> picture(size_t(size) * size, 0);
    cairo_surface_t *target = cairo_image_surface_create_for_data(
        reinterpret_cast<uint8_t *>(picture.data()), CAIRO_FORMAT_ARGB32, size, size, size * 4);
    for (auto _ : state)
        for (const RyRectangle &box : boxes)
        {
            cairo_t *cr = cairo_create(target);
            cairo_rectangle(cr, box.x, box.y, box.width, box.height);
            cairo_clip(cr);
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            cairo_mask_surface(cr, mask_surface, 0, 0);
            cairo_destroy(cr);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMoves);
    cairo_surface_destroy(target);
    cairo_surface_destroy(mask_surface);
}

} // namespace

BENCHMARK(BM_BrushStrokeMoves)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoMaskSurface)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
