// Mu-law expansion of 16 MB of codes beside its baseline, a loop through a 256-entry table filled
// at run time with the same expansion: the engine's expansion should keep up with it.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "controls/audio_mulaw.h"
#include "testing/bench_main.h"

namespace
{

// Times the engine's expansion and a plain table lookup over the same pseudo-random codes, one
// output byte for each code. The codes are generated once, on first use, and each benchmark
// fetches them and sizes its output before the timed loop, so only the expansion is measured. No
// setup or teardown is passed to the runner.
constexpr size_t kBytes = 16u << 20;

const std::vector<uint8_t> &Codes()
{
    static std::vector<uint8_t> codes;
    if (codes.empty())
    {
        codes.resize(kBytes);
        uint32_t state = 12345;
        for (uint8_t &code : codes)
        {
            // The unsigned product wraps modulo 2^32, so each run gets the same codes. The low
            // bits of such a generator repeat quickly, so bits 16 to 23 are used: the first state
            // is 0xD3DC167E, giving code 0xDC.
            state = state * 1103515245u + 12345u;
            code = uint8_t(state >> 16);
        }
    }
    return codes;
}

void BM_Baseline_TableLoop(benchmark::State &state)
{
    std::array<uint8_t, 256> table{};
    std::array<uint8_t, 256> every{};
    for (int code = 0; code < 256; code++)
        every[size_t(code)] = uint8_t(code);
    // The input holds 0 to 255 in order, so table[c] becomes the expansion of code c.
    RyAudioExpandMuLaw(every.data(), every.size(), table.data());
    const std::vector<uint8_t> &codes = Codes();
    std::vector<uint8_t> out(codes.size());
    for (auto _ : state)
    {
        for (size_t index = 0; index < codes.size(); index++)
            out[index] = table[codes[index]];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(codes.size()));
}

void BM_ExpandMuLaw(benchmark::State &state)
{
    const std::vector<uint8_t> &codes = Codes();
    std::vector<uint8_t> out(codes.size());
    for (auto _ : state)
    {
        RyAudioExpandMuLaw(codes.data(), codes.size(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(codes.size()));
}

} // namespace

BENCHMARK(BM_Baseline_TableLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandMuLaw)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, nullptr, nullptr);
}
