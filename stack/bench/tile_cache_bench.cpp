// The tile cache over a 1,024 × 768 window of overlapping static rectangles of 100 × 60 and ten
// multiply sprites, beside drawing the same rectangles straight into a bitmap (the sprites in
// the drawing library's multiply mode), measured in the same run:
// - repaint: an unchanged frame and its composite, beside the full draw;
// - one rectangle recoloured: its invalidation, the frame and the composite of its damaged area,
//   beside the full draw clipped to that area; the tiles rendered are reported;
// - first frame: flush, frame and composite, beside the full draw.
// The layer count is the argument, so 1,000 and 10,000 show whether repaints follow the damaged
// area rather than the number of layers.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "graphics/context.h"
#include "stack/compositing/tile_cache_internal.h"
#include "stack/window/memory_surface.h"
#include "testing/bench_main.h"

namespace
{

constexpr int32_t kWidth = 1024, kHeight = 768;
constexpr uint32_t kSprites = 10;

struct Rectangle
{
    RyGIntegerRectangle rect;
    float red, green, blue;
    bool sprite;
};

void Fill(RyGContextRef target, const Rectangle &layer, RyGIntegerRectangle at)
{
    RyGContextSetFillRGBAColor(target, layer.red, layer.green, layer.blue, 1);
    RyGContextAddRectangle(target, {float(at.x), float(at.y), float(at.width), float(at.height)});
    RyGContextFill(target);
}

bool DrawScenery(void *context, RyGContextRef target, RyGIntegerRectangle)
{
    const Rectangle &layer = *static_cast<const Rectangle *>(context);
    Fill(target, layer, layer.rect);
    return true;
}

bool DrawSprite(void *context, RyGContextRef target, RyGIntegerRectangle)
{
    const Rectangle &layer = *static_cast<const Rectangle *>(context);
    Fill(target, layer, {0, 0, layer.rect.width, layer.rect.height});
    return true;
}

// Topmost first: the sprites spread among the rectangles, the backdrop last.
std::vector<Rectangle> Layers(uint32_t count)
{
    std::mt19937 random(count);
    std::vector<Rectangle> layers;
    uint32_t sprite_every = count / kSprites;
    for (uint32_t i = 0; i < count; i++)
    {
        auto unit = [&random]() { return float(random() % 256) / 255; };
        layers.push_back(
            {{int32_t(random() % (kWidth - 100)), int32_t(random() % (kHeight - 60)), 100, 60},
             unit(),
             unit(),
             unit(),
             i % sprite_every == sprite_every / 2});
    }
    layers.push_back({{0, 0, 8192, 8192}, 0, 0, 0, false});
    return layers;
}

struct Scene
{
    std::vector<Rectangle> layers;
    std::vector<uint32_t> ids;
    RyTileCache *cache = nullptr;
    RyMemoryStackSurface surface;

    explicit Scene(uint32_t count) : layers(Layers(count)), ids(layers.size(), 0)
    {
        RyBenchRequire(RyTileCacheCreate(32, 0x2000000, cache));
        RyTileCacheSetViewport(cache, {0, 0, kWidth, kHeight});
        RyTileCacheSetCompositor(cache, kRyTileCacheCompositorSoftware);
        RyBenchRequire(surface.Create(kWidth, kHeight, true));
    }
    ~Scene() { RyTileCacheDestroy(cache); }

    void Frame()
    {
        RyTileCacheBeginFrame(cache);
        for (size_t i = 0; i < layers.size(); i++)
        {
            Rectangle &layer = layers[i];
            bool last = i + 1 == layers.size();
            RyTileCacheLayer description = {ids[i],
                                            layer.rect,
                                            last || !layer.sprite,
                                            layer.rect,
                                            255,
                                            layer.sprite ? 39u : 3u,
                                            layer.sprite ? DrawSprite : DrawScenery,
                                            &layer};
            if (layer.sprite)
                RyTileCacheRenderSprite(cache, description);
            else
                RyTileCacheRenderScenery(cache, description);
            ids[i] = description.id;
        }
        RyTileCacheEndFrame(cache);
        RyBenchRequire(RyTileCacheIsValid(cache));
    }

    void Composite(RyGIntegerRectangle area)
    {
        RyGRegionRef region;
        RyBenchRequire(RyGRegionCreate(region) && RyGRegionSetRect(region, area) && surface.Lock());
        RyTileCacheComposite(cache, surface, region);
        surface.Unlock();
        RyGRegionDestroy(region);
    }
};

// The same rectangles drawn bottom-up into one bitmap, cut to the area.
void DrawDirectly(RyGContextRef target, const std::vector<Rectangle> &layers,
                  RyGIntegerRectangle area)
{
    RyGContextSave(target);
    RyGContextClipToRect(target,
                         {float(area.x), float(area.y), float(area.width), float(area.height)});
    for (size_t i = layers.size(); i > 0; i--)
    {
        const Rectangle &layer = layers[i - 1];
        RyGContextSetBlendMode(target,
                               layer.sprite ? kRyGBlendModeMultiply : kRyGBlendModeSourceOver);
        Fill(target, layer, layer.rect);
    }
    RyGContextRestore(target);
    RyGContextFlush(target);
}

const RyGIntegerRectangle kWindow = {0, 0, kWidth, kHeight};

// The rectangle in the middle of the list, a static one.
size_t Recoloured(const Scene &scene)
{
    size_t i = scene.layers.size() / 2;
    while (scene.layers[i].sprite)
        i++;
    return i;
}

void CacheRepaint(benchmark::State &state)
{
    Scene scene(uint32_t(state.range(0)));
    scene.Frame();
    for (auto _ : state)
    {
        scene.Frame();
        scene.Composite(kWindow);
    }
}

void CacheRecolour(benchmark::State &state)
{
    Scene scene(uint32_t(state.range(0)));
    scene.Frame();
    size_t i = Recoloured(scene);
    Rectangle &layer = scene.layers[i];
    uint64_t rendered = 0, frames = 0;
    for (auto _ : state)
    {
        layer.red = 1 - layer.red;
        RyTileCacheUpdateScenery(scene.cache, scene.ids[i], layer.rect);
        scene.Frame();
        rendered += scene.cache->new_scenery.count;
        frames++;
        scene.Composite(layer.rect);
    }
    state.counters["tiles rendered"] = double(rendered) / double(frames);
}

void CacheFirstFrame(benchmark::State &state)
{
    Scene scene(uint32_t(state.range(0)));
    for (auto _ : state)
    {
        RyTileCacheFlush(scene.cache);
        std::fill(scene.ids.begin(), scene.ids.end(), 0);
        scene.Frame();
        scene.Composite(kWindow);
    }
}

void DirectFull(benchmark::State &state)
{
    std::vector<Rectangle> layers = Layers(uint32_t(state.range(0)));
    RyGContextRef target;
    RyBenchRequire(RyGContextCreate(kWidth, kHeight, true, target));
    for (auto _ : state)
        DrawDirectly(target, layers, kWindow);
    RyGContextRelease(target);
}

void DirectRecolour(benchmark::State &state)
{
    std::vector<Rectangle> layers = Layers(uint32_t(state.range(0)));
    RyGContextRef target;
    RyBenchRequire(RyGContextCreate(kWidth, kHeight, true, target));
    Scene shape(uint32_t(state.range(0)));
    Rectangle &layer = layers[Recoloured(shape)];
    for (auto _ : state)
    {
        layer.red = 1 - layer.red;
        DrawDirectly(target, layers, layer.rect);
    }
    RyGContextRelease(target);
}

} // namespace

int main(int argc, char **argv)
{
    for (int64_t count : {1000, 10000})
    {
        benchmark::RegisterBenchmark("cache/repaint", CacheRepaint)->Arg(count);
        benchmark::RegisterBenchmark("direct/full", DirectFull)->Arg(count);
        benchmark::RegisterBenchmark("cache/recolour", CacheRecolour)->Arg(count);
        benchmark::RegisterBenchmark("direct/recolour", DirectRecolour)->Arg(count);
        benchmark::RegisterBenchmark("cache/first frame", CacheFirstFrame)->Arg(count);
    }
    return RyBenchmarkMain(argc, argv);
}
