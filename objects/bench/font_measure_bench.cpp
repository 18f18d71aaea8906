// Measuring a megabyte of prose lines through the font cache, which hands them to the graphics
// library in segments: cold (the width cache emptied before each pass) beside HarfBuzz shaping
// the same lines on the same font in the same run, warm (every segment a cache hit), cold at
// a quarter and a half of the text to show the cost grows with it, every segment shaped anew
// (what a pass costs when none repeats), the walker alone with a callback that does nothing
// and inline as the measuring runs it, and the warm measure of the same segments cut beforehand:
// the walker's share of a warm measure is what the whole costs beyond it. The prose is made of many
// distinct words drawn as words of real text are, a few often and most rarely, so that a cold pass
// shapes thousands of pieces it has not seen.
#include <benchmark/benchmark.h>

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "foundation/values/owned.h"
#include "graphics/bench/bench_support.h"
#include "objects/appearance/font_cache.h"
#include "objects/appearance/font_segments.h"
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

// A script's letters as syllables go: consonants and vowels, or for the scripts written
// without vowels every letter as a consonant and no vowel. Cased scripts capitalise the
// first word of a sentence.
struct Script
{
    std::u16string consonants;
    std::u16string vowels;
    bool cased;
};

const std::vector<Script> &Scripts()
{
    static const std::vector<Script> scripts = {
        {u"bcdfghklmnprstvwz", u"aeiouy", true},       {u"βγδζθκλμνξπρστφχψ", u"αεηιουω", true},
        {u"бвгджзклмнпрстфхцчш", u"аеиоуыэюя", true},  {u"אבגדהוזחטיכלמנסעפצקרשת", u"", false},
        {u"ابتثجحخدذرزسشصضطظعغفقكلمنهوي", u"", false},
    };
    return scripts;
}

struct Random
{
    uint32_t seed;
    uint32_t Next(uint32_t bound)
    {
        seed = seed * 1103515245 + 12345;
        return (seed >> 8) % bound;
    }
};

// A script's words by rank, distinct: the common ones short, the rare ones long.
std::vector<std::u16string> Vocabulary(const Script &script, uint32_t count, Random &random)
{
    std::set<std::u16string> seen;
    std::vector<std::u16string> words;
    while (words.size() < count)
    {
        size_t rank = words.size();
        uint32_t syllables = 1 + (rank > 40) + (rank > 500) + (rank > 2500) + random.Next(2);
        std::u16string word;
        for (uint32_t n = 0; n < syllables; n++)
        {
            word += script.consonants[random.Next(uint32_t(script.consonants.size()))];
            if (!script.vowels.empty())
                word += script.vowels[random.Next(uint32_t(script.vowels.size()))];
        }
        if (seen.insert(word).second) words.push_back(word);
    }
    return words;
}

// Latin, Greek and Cyrillic capitals lie a fixed distance below their small letters.
char16_t Capital(char16_t letter)
{
    if (letter >= u'a' && letter <= u'z') return char16_t(letter - 0x20);
    if (letter >= u'α' && letter <= u'ω' && letter != u'ς') return char16_t(letter - 0x20);
    if (letter >= u'а' && letter <= u'я') return char16_t(letter - 0x20);
    return letter;
}

// Paragraphs of sentences, each in one script, the scripts taking turns, words drawn by Zipf's
// law from 6,000 a script, lines broken at spaces before 72 units: 1 MiB of UTF-16 in all.
const std::vector<std::u16string> &ProseLines()
{
    static const std::vector<std::u16string> lines = []
    {
        constexpr uint32_t kWords = 6000;
        constexpr size_t kLineLimit = 72;
        Random random{12345};
        std::vector<std::vector<std::u16string>> vocabularies;
        for (const Script &script : Scripts())
            vocabularies.push_back(Vocabulary(script, kWords, random));
        // The cumulative weights 1/rank, to draw a rank from.
        std::vector<double> cumulative(kWords);
        double total = 0;
        for (uint32_t rank = 0; rank < kWords; rank++)
            cumulative[rank] = total += 1.0 / (rank + 1);
        auto draw = [&]
        {
            double at = random.Next(1u << 24) / double(1u << 24) * total;
            return size_t(std::lower_bound(cumulative.begin(), cumulative.end(), at) -
                          cumulative.begin());
        };
        std::vector<std::u16string> made;
        size_t bytes = 0;
        for (size_t paragraph = 0; bytes < 1024 * 1024; paragraph++)
        {
            const Script &script = Scripts()[paragraph % Scripts().size()];
            const auto &words = vocabularies[paragraph % Scripts().size()];
            std::u16string line;
            auto add = [&](std::u16string word)
            {
                if (!line.empty() && line.size() + 1 + word.size() > kLineLimit)
                {
                    bytes += line.size() * 2;
                    made.push_back(line);
                    line.clear();
                }
                if (!line.empty()) line += u' ';
                line += word;
            };
            for (uint32_t sentence = 0, sentences = 3 + random.Next(6); sentence < sentences;
                 sentence++)
                for (uint32_t n = 0, length = 6 + random.Next(13); n < length; n++)
                {
                    std::u16string word = words[std::min(draw(), words.size() - 1)];
                    if (n == 0 && script.cased) word[0] = Capital(word[0]);
                    if (n + 1 == length)
                        word += u'.';
                    else if (random.Next(8) == 0)
                        word += u',';
                    add(word);
                }
            if (!line.empty())
            {
                bytes += line.size() * 2;
                made.push_back(line);
            }
        }
        return made;
    }();
    return lines;
}

const std::vector<RyStringRef> &LineStrings()
{
    static const std::vector<RyStringRef> strings = []
    {
        std::vector<RyStringRef> made;
        for (const std::u16string &line : ProseLines())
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
        for (const std::u16string &line : ProseLines())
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

void CountSegment(RyFontRef, const char16_t *, uint32_t length, void *data)
{
    *static_cast<uint32_t *>(data) += length;
}

struct SegmentTally
{
    double all = 0;
    std::set<std::u16string> distinct;
};

void TallySegment(RyFontRef, const char16_t *units, uint32_t length, void *data)
{
    auto &tally = *static_cast<SegmentTally *>(data);
    tally.all += 1;
    tally.distinct.emplace(units, length);
}

// How many segments the whole text has, and how many of them differ: what a cold pass shapes.
const SegmentTally &Segments()
{
    static const SegmentTally tally = []
    {
        SegmentTally made;
        for (RyStringRef line : LineStrings())
            RyFontForEachSegment(s_font, line, {0, RyStringGetLength(line)}, TallySegment, &made,
                                 false);
        return made;
    }();
    return tally;
}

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
    if (state.range(0) == 1024)
    {
        state.counters["segments"] = Segments().all;
        state.counters["distinct"] = double(Segments().distinct.size());
    }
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

// The warm measure's segments cut beforehand, each measured in the width cache as the font cache
// measures it: what a warm measure costs without the walker, so that the walker's share is the
// difference.
void CollectSegment(RyFontRef, const char16_t *units, uint32_t length, void *data)
{
    static_cast<std::vector<std::u16string> *>(data)->emplace_back(units, length);
}

void BM_MeasurePrecutSegmentsWarm(benchmark::State &state)
{
    std::vector<std::vector<std::u16string>> lines;
    for (RyStringRef line : LineStrings())
    {
        lines.emplace_back();
        RyFontForEachSegment(s_font, line, {0, RyStringGetLength(line)}, CollectSegment,
                             &lines.back(), false);
    }
    RyPlatformFont *platform = RyFontGetPlatformFont(s_font);
    const RyGFont description{platform->font,    kSize, 0, platform->ascent, platform->descent,
                              platform->leading, 0};
    for (RyStringRef line : LineStrings())
        (void)RyFontMeasureText(s_font, line, kIdentity);
    for (auto _ : state)
        for (const std::vector<std::u16string> &segments : lines)
        {
            float width = 0;
            for (const std::u16string &segment : segments)
                width += RyGMeasureText(nullptr, segment.data(), uint32_t(segment.size()) * 2,
                                        description, kIdentity);
            benchmark::DoNotOptimize(width);
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024);
}
BENCHMARK(BM_MeasurePrecutSegmentsWarm)->Unit(benchmark::kMillisecond);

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

// The walker as the font cache's own measuring runs it, visiting each segment inline rather
// than through the callback: the units read where they lie (or widened), their spaces found,
// the segments cut.
void BM_WalkSegmentsInline(benchmark::State &state)
{
    std::vector<char16_t> widened;
    std::vector<uint64_t> spaces;
    for (auto _ : state)
        for (RyStringRef line : LineStrings())
        {
            uint32_t length = RyStringGetLength(line);
            const char16_t *units = RyStringGetUnicodeCharPtr(line);
            if (units == nullptr)
            {
                widened.resize(length);
                RyStringGetChars(line, {0, length}, widened.data());
                units = widened.data();
            }
            spaces.resize(RyFontSpaceWords(length));
            RyFontFindSpaces(units, length, spaces.data());
            uint32_t visited = 0;
            RyFontWalkSegments(units, length, spaces.data(), false,
                               [&](uint32_t, uint32_t segment) { visited += segment; });
            benchmark::DoNotOptimize(visited);
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024);
}
BENCHMARK(BM_WalkSegmentsInline)->Unit(benchmark::kMillisecond);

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
