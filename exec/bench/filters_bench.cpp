// compress and decompress of 16 MiB of text beside zlib's own deflate and inflate of the same
// bytes at the same settings, writing and reading gzip members as well (so both sides compute
// the CRC), in one run: the engine's filters should cost at most a tenth more.
#include <zlib.h>

#include <string>
#include <vector>

#include "exec/bench/bench_context.h"
#include "exec/text/filters.h"
#include "foundation/collections/data.h"
#include "foundation/values/owned.h"

namespace
{

// The engine's filters and direct zlib calls process one shared text, built on first use. Each
// decompress benchmark makes its compressed member before its timed loop, so only the unpacking is
// measured. The zlib side opens and closes a stream in every round, so that setup is part of its
// time. Rates count the uncompressed bytes in both directions, which makes them comparable.
constexpr size_t kSize = 16u << 20;

const std::string &Input()
{
    static const std::string text = []
    {
        std::string t;
        t.reserve(kSize);
        // The product wraps at 32 bits and scatters the numbers: 0, 1 and 2 give 0, 35761 and
        // 4226. The text thus mixes varied digits with repeated words.
        for (uint32_t i = 0; t.size() < kSize; i++)
            t += "record " + std::to_string(i * 2654435761u % 100000) + " holds some words\n";
        // The last record may run past the size, and this cuts it to exactly kSize, which
        // Decompress checks.
        t.resize(kSize);
        return t;
    }();
    return text;
}

RyDataRef InputData()
{
    // One reference is kept for the whole process and shared by all calls, so callers must not
    // release it.
    static RyDataRef data = []
    {
        RyDataRef d;
        RyBenchRequire(RyDataCreateWithBytes(Input().data(), uint32_t(kSize), d));
        return d;
    }();
    return data;
}

// A gzip member, as zlib writes one itself (window bits 15 plus 16).
std::vector<uint8_t> ZlibDeflate(const std::string &input)
{
    // Without a stream deflateBound gives a general upper limit; the extra 64 bytes leave room for
    // the gzip header and trailer, 18 bytes here. One deflate call can then finish.
    std::vector<uint8_t> output(deflateBound(nullptr, uLong(input.size())) + 64);
    // Zeroed, so zlib uses its own default allocators.
    z_stream stream{};
    RyBenchRequire(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + 15, 8,
                                Z_DEFAULT_STRATEGY) == Z_OK);
    // The cast only satisfies the field's type, as deflate does not write to its input.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    stream.avail_in = uInt(input.size());
    stream.next_out = output.data();
    stream.avail_out = uInt(output.size());
    // Any other result would mean that the member was not finished.
    RyBenchRequire(deflate(&stream, Z_FINISH) == Z_STREAM_END);
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return output;
}

void Compress(benchmark::State &state)
{
    RyExecContext context;
    for (auto _ : state)
    {
        RyOwned<RyData> member;
        RyExecFilters::EvalCompress(context, InputData(), member.out());
        benchmark::DoNotOptimize(member.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void ZlibCompress(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ZlibDeflate(Input()).data());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void Decompress(benchmark::State &state)
{
    RyExecContext context;
    RyOwned<RyData> member;
    RyExecFilters::EvalCompress(context, InputData(), member.out());
    for (auto _ : state)
    {
        RyOwned<RyData> output;
        RyExecFilters::EvalDecompress(context, member, output.out());
        // Checks the length alone, which is enough to catch output that was cut short.
        RyBenchRequire(RyDataGetLength(output) == kSize);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void ZlibDecompress(benchmark::State &state)
{
    std::vector<uint8_t> member = ZlibDeflate(Input());
    std::vector<uint8_t> output(kSize);
    for (auto _ : state)
    {
        z_stream stream{};
        // Adding 16 to the window bits makes inflate expect a gzip member and check its CRC.
        RyBenchRequire(inflateInit2(&stream, 16 + 15) == Z_OK);
        stream.next_in = member.data();
        stream.avail_in = uInt(member.size());
        stream.next_out = output.data();
        stream.avail_out = uInt(output.size());
        // The output buffer has exactly the text's size, so a single call reaches the end of the
        // member.
        RyBenchRequire(inflate(&stream, Z_FINISH) == Z_STREAM_END);
        inflateEnd(&stream);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

} // namespace

BENCHMARK(Compress)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(Decompress)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibDecompress)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RyExecBenchmarkMain(argc, argv);
}
