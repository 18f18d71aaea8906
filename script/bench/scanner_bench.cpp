// Speed of the token scanner over generated script text, and of keyword lookup.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/strings/strings.h"
#include "script/diagnostic_list.h"
#include "script/token_scanner.h"
#include "testing/bench_main.h"

namespace
{

// One handler of the kind scripts are made of: comments of every form, quoted strings,
// numbers, operators, chunk expressions and a continued line.
std::u16string Handler(uint32_t index)
{
    std::u16string n;
    for (char c : std::to_string(index))
        n += char16_t(c);
    return u"-- handler " + n +
           u" keeps a running total\n"
           u"on mouseUp pCount" +
           n +
           u"\n"
           u"  local tTotal, tName # the sum and a label\n"
           u"  put 0 into tTotal\n"
           u"  repeat with i = 1 to pCount" +
           n +
           u"\n"
           u"    add i * 3.25e-2 to tTotal // scaled\n"
           u"    put \"item \" & i & \" of \" & 0x1F into tName\n"
           u"  end repeat\n"
           u"  /* report the result,\n     then stop */\n"
           u"  if tTotal >= 100 and the number of words of tName <> 2 then \\\n"
           u"    answer \"big: \" & tTotal\n"
           u"  put word 2 of line 1 of field \"notes\" into tName; beep\n"
           u"end mouseUp\n\n";
}

std::u16string Script(size_t units)
{
    std::u16string text;
    for (uint32_t i = 0; text.size() < units; i++)
        text += Handler(i);
    text.resize(units);
    return text;
}

void ScanScript(benchmark::State &state)
{
    std::u16string text = Script(size_t(state.range(0)));
    RyStringRef string;
    RyBenchRequire(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string));
    int64_t tokens = 0;
    for (auto _ : state)
    {
        RyTokenScanner scanner;
        RyBenchRequire(scanner.InitWithString(string));
        RyTokenClass token_class;
        RyParseStatus status;
        while ((status = scanner.NextAcrossLines(token_class)) == kRyParseStatusNormal)
            tokens++;
        if (status != kRyParseStatusEndOfScript) state.SkipWithError("the scan stopped early");
    }
    RyValueRelease(string);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.counters["tokens"] = benchmark::Counter(double(tokens), benchmark::Counter::kIsRate);
}
// Sizes in characters (bytes as native text): the time per byte stays flat as the text grows.
BENCHMARK(ScanScript)->Arg(256 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// Every word of the script looked up in the factor table, the largest one.
void LookupFactors(benchmark::State &state)
{
    std::u16string text = Script(size_t(1) << 20);
    RyStringRef string;
    RyBenchRequire(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string));
    int64_t lookups = 0;
    for (auto _ : state)
    {
        RyTokenScanner scanner;
        RyBenchRequire(scanner.InitWithString(string));
        RyTokenClass token_class;
        while (scanner.NextAcrossLines(token_class) == kRyParseStatusNormal)
        {
            const RyKeywordRow *row;
            benchmark::DoNotOptimize(scanner.LookupKeyword(kRyKeywordTableFactors, row));
            lookups++;
        }
    }
    RyValueRelease(string);
    state.counters["tokens"] = benchmark::Counter(double(lookups), benchmark::Counter::kIsRate);
}
BENCHMARK(LookupFactors)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv, [] { RyParseErrors = new RyDiagnosticList; },
        []
        {
            delete RyParseErrors;
            RyParseErrors = nullptr;
        });
}
