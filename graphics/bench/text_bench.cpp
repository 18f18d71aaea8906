// Measuring and drawing text: a megabyte of lines measured without the cache against HarfBuzz
// shaping the same lines on one font, then measured as cache hits; drawing against shaping
// plus showing the glyphs on the same font.
#include <benchmark/benchmark.h>

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <hb.h>

#include "graphics/bench/bench_support.h"
#include "graphics/text_internal.h"
#include "graphics/text_measure_cache.h"

namespace
{

// Builds the font on the first call and keeps it for the rest of the process, so callers must not
// destroy it. The face holds its own reference to the blob and the font one to the face, which is
// why the local references can be dropped at once. No scale is set, so HarfBuzz reports positions
// in the font's own units.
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

// Returns the line's width in pixels and leaves the shaped glyphs in the buffer, where
// BM_ShapeAndShowGlyphs reads them afterwards.
float ShapeWidth(hb_buffer_t *buffer, const std::u16string &line)
{
    // Also drops the previous line's script and direction. The guess below fills in only
    // properties that are unset, so without this an Arabic line could be shaped with the settings
    // of the Cyrillic one before it.
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(line.data()), int(line.size()),
                        0, int(line.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(BaselineFont(), buffer, nullptr, 0);
    unsigned count;
    hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, &count);
    int32_t sum = 0;
    for (unsigned i = 0; i < count; i++)
        sum += positions[i].x_advance;
    // Converts units of 1/2048 em to pixels at size 16: an advance sum of 1024 is 8 pixels.
    return sum * 16.0f / 2048;
}

void BM_ShapeLinesWithHarfBuzz(benchmark::State &state)
{
    // One buffer serves all lines, so its storage is reused and allocation stays out of most of
    // the timing.
    hb_buffer_t *buffer = hb_buffer_create();
    for (auto _ : state)
        for (const std::u16string &line : BenchLines())
            benchmark::DoNotOptimize(ShapeWidth(buffer, line));
    hb_buffer_destroy(buffer);
    // BenchLines stops at the first line that reaches 1 MiB, so the true total is this figure or
    // less than one line above it.
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024);
}
BENCHMARK(BM_ShapeLinesWithHarfBuzz)->Unit(benchmark::kMillisecond);

void BM_MeasureLinesUncached(benchmark::State &state)
{
    const RyGFont font = BenchFont();
    for (auto _ : state)
        for (const std::u16string &line : BenchLines())
            benchmark::DoNotOptimize(
                RyGMeasurePlatformText(line.data(), uint32_t(line.size() * 2), font));
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024);
}
BENCHMARK(BM_MeasureLinesUncached)->Unit(benchmark::kMillisecond);

void BM_MeasureLinesAsCacheHits(benchmark::State &state)
{
    const RyGFont font = BenchFont();
    const RyGAffineTransform identity = RyGAffineTransformMakeIdentity();
    // Measures every line once before timing starts, to fill the cache. The font and transform
    // must equal those of the timed loop for the lookups to find these entries.
    for (const std::u16string &line : BenchLines())
        RyGMeasureText(nullptr, line.data(), uint32_t(line.size() * 2), font, identity);
    for (auto _ : state)
        for (const std::u16string &line : BenchLines())
            benchmark::DoNotOptimize(
                RyGMeasureText(nullptr, line.data(), uint32_t(line.size() * 2), font, identity));
    // Read after the loop, the counters show how much the cache still holds against its budget,
    // and so whether the lines could all have stayed in it.
    RyGTextMeasureCache *cache = RyGTextCacheGet();
    state.counters["entries"] = cache->entry_count;
    state.counters["bytes_in_use"] = cache->bytes_in_use;
    state.counters["byte_budget"] = cache->maximum_bytes;
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024);
}
BENCHMARK(BM_MeasureLinesAsCacheHits)->Unit(benchmark::kMillisecond);

// A few hundred lines drawn into a wide opaque bitmap, one per row band.
constexpr size_t kDrawnLines = 400;

void BM_ShapeAndShowGlyphs(benchmark::State &state)
{
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 40);
    cairo_t *cr = cairo_create(surface);
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8 *>(kBenchFontFile));
    cairo_font_face_t *face = cairo_ft_font_face_create_for_pattern(pattern);
    // The font face keeps what it needs from the pattern, so the pattern can go now; the face
    // itself is released after the loop.
    FcPatternDestroy(pattern);
    cairo_set_font_face(cr, face);
    // Must agree with the 16 / 2048 factor used for the glyph positions below, or glyphs and
    // spacing would differ in scale.
    cairo_set_font_size(cr, 16);
    hb_buffer_t *buffer = hb_buffer_create();
    std::vector<cairo_glyph_t> glyphs;
    for (auto _ : state)
        for (size_t n = 0; n < kDrawnLines; n++)
        {
            const std::u16string &line = BenchLines()[n];
            // Called for the glyphs it leaves in the buffer; the width is not needed here.
            ShapeWidth(buffer, line);
            unsigned count;
            hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buffer, &count);
            hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, &count);
            // Shrinking keeps the vector's capacity, so once the longest line has been seen no
            // iteration allocates.
            glyphs.resize(count);
            double x = 4;
            for (unsigned i = 0; i < count; i++)
            {
                // After shaping, codepoint holds a glyph index rather than a character, which is
                // what Cairo expects. The pen starts at 4 on baseline 28, and an advance of 1024
                // units moves it to 12.
                glyphs[i] = {info[i].codepoint, x + positions[i].x_offset * 16.0 / 2048, 28};
                x += positions[i].x_advance * 16.0 / 2048;
            }
            cairo_show_glyphs(cr, glyphs.data(), int(count));
        }
    hb_buffer_destroy(buffer);
    cairo_font_face_destroy(face);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_ShapeAndShowGlyphs)->Unit(benchmark::kMillisecond);

void BM_DrawPlatformText(benchmark::State &state)
{
    const RyGFont font = BenchFont();
    RyGContextRef context;
    if (!RyGContextCreate(800, 40, false, context)) return;
    for (auto _ : state)
        for (size_t n = 0; n < kDrawnLines; n++)
        {
            // Lines are eight short words, well under 100 units or 200 bytes, so a mebibyte yields
            // more than 5,000 of them and index 399 is always in range.
            const std::u16string &line = BenchLines()[n];
            // Starts at the same point, on a bitmap of the same size, as BM_ShapeAndShowGlyphs, so
            // both draw comparable work.
            RyGContextDrawPlatformText(context, line.data(), uint32_t(line.size() * 2), {4, 28},
                                       font, false);
        }
    RyGContextRelease(context);
}
BENCHMARK(BM_DrawPlatformText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyGraphicsBenchmarkMain(argc, argv);
}
