// Measuring a megabyte of prose lines through the font cache, which hands them to the graphics
// library in segments: cold (the width cache emptied before each pass) beside HarfBuzz shaping
// the same lines on the same font in the same run, warm (every segment a cache hit), cold at
// a quarter and a half of the text to show the cost grows with it, every segment shaped anew
// (what a pass costs when none repeats), and the walker alone with a callback that does
// nothing, its share of a warm measure.
#include <benchmark/benchmark.h>

#include <hb.h>

#include <vector>

#include "foundation/values/owned.h"
#include "graphics/bench/bench_support.h"
#include "objects/appearance/font_cache.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/font_list.h"
#include "testing/bench_main.h"

namespace
{

constexpr RyGAffineTransform kIdentity = {1, 0, 0, 1, 0, 0};
constexpr uint16_t kSize = 16;
// DejaVu Sans has 2048 units to the em.
constexpr float kUnitsPerEm = 2048;

RyFontRef s_font = nullptr;

const std::vector<RyStringRef> &LineStrings()
{
    static const std::vector<RyStringRef> strings = []
    {
        std::vector<RyStringRef> made;
        for (const std::u16string &line : BenchLines())
        {
            RyStringRef string = nullptr;
            RyBenchRequire(RyStringCreateWithChars(line.data(), uint32_t(line.size()), string));
            made.push_back(string);
        }
        return made;
    }();
    return strings;
}

// The lines that make up the given share (in KiB) of the megabyte.
size_t LinesFor(int64_t kibibytes)
{
    return size_t(LineStrings().size() * uint64_t(kibibytes) / 1024);
}

hb_font_t *BaselineFont()
{
    static hb_font_t *font = []
    {
        hb_blob_t *blob = hb_blob_create_from_file(kBenchFontFile);
        hb_face_t *face = hb_face_create(blob, 0);
        hb_font_t *made = hb_font_create(face);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
        return made;
    }();
    return font;
}

void BM_ShapeLinesWithHarfBuzz(benchmark::State &state)
{
    hb_buffer_t *buffer = hb_buffer_create();
    for (auto _ : state)
        for (const std::u16string &line : BenchLines())
        {
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(line.data()),
                                int(line.size()), 0, int(line.size()));
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(BaselineFont(), buffer, nullptr, 0);
            unsigned count;
            hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, &count);
            int32_t sum = 0;
            for (unsigned i = 0; i < count; i++)
                sum += positions[i].x_advance;
            benchmark::DoNotOptimize(sum * kSize / kUnitsPerEm);
        }
    hb_buffer_destroy(buffer);
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024);
}
BENCHMARK(BM_ShapeLinesWithHarfBuzz)->Unit(benchmark::kMillisecond);

void BM_MeasureThroughTheFontCacheCold(benchmark::State &state)
{
    size_t lines = LinesFor(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        RyGFlushCaches();
        state.ResumeTiming();
        for (size_t n = 0; n < lines; n++)
            benchmark::DoNotOptimize(RyFontMeasureText(s_font, LineStrings()[n], kIdentity));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * 1024);
}
BENCHMARK(BM_MeasureThroughTheFontCacheCold)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);

void BM_MeasureThroughTheFontCacheWarm(benchmark::State &state)
{
    for (RyStringRef line : LineStrings())
        (void)RyFontMeasureText(s_font, line, kIdentity);
    for (auto _ : state)
        for (RyStringRef line : LineStrings())
            benchmark::DoNotOptimize(RyFontMeasureText(s_font, line, kIdentity));
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024);
}
BENCHMARK(BM_MeasureThroughTheFontCacheWarm)->Unit(benchmark::kMillisecond);

// What a pass costs when no segment is in the width cache: each one shaped on its own.
void ShapeSegment(RyFontRef font, const char16_t *units, uint32_t length, void *data)
{
    RyPlatformFont *platform = RyFontGetPlatformFont(font);
    const RyGFont description{platform->font,    kSize, 0, platform->ascent, platform->descent,
                              platform->leading, 0};
    *static_cast<float *>(data) += RyGMeasurePlatformText(units, length * 2, description);
}

void BM_MeasureEverySegmentUncached(benchmark::State &state)
{
    for (auto _ : state)
        for (RyStringRef line : LineStrings())
        {
            float width = 0;
            RyFontForEachSegment(s_font, line, {0, RyStringGetLength(line)}, ShapeSegment, &width,
                                 false);
            benchmark::DoNotOptimize(width);
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024);
}
BENCHMARK(BM_MeasureEverySegmentUncached)->Unit(benchmark::kMillisecond);

void CountSegment(RyFontRef, const char16_t *, uint32_t length, void *data)
{
    *static_cast<uint32_t *>(data) += length;
}

void BM_WalkSegmentsOnly(benchmark::State &state)
{
    for (auto _ : state)
        for (RyStringRef line : LineStrings())
        {
            uint32_t units = 0;
            RyFontForEachSegment(s_font, line, {0, RyStringGetLength(line)}, CountSegment, &units,
                                 false);
            benchmark::DoNotOptimize(units);
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024);
}
BENCHMARK(BM_WalkSegmentsOnly)->Unit(benchmark::kMillisecond);

void Before()
{
    RyBenchRequire(RyGInitialize());
    RyBenchRequire(RyPredefinedNamesInitialize());
    RyDispatcher = new RyDispatch;
    RyOwned<RyName> name;
    RyBenchRequire(RyNameCreateWithNativeChars("DejaVu Sans", 11, name.out()));
    RyBenchRequire(RyFontCreate(name, 0, kSize, s_font));
    RyBenchRequire(RyFontGetPlatformFont(s_font) != nullptr);
}

void After()
{
    for (RyStringRef line : LineStrings())
        RyValueRelease(line);
    RyFontRelease(s_font);
    delete RyDispatcher;
    RyPredefinedNamesFinalize();
    RyGFinalize();
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
