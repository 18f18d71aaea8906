// Legacy run-length encoding and decoding of 1, 4 and 16 Mpixel pictures of three kinds, per
// pixel, against zlib's compress2 at level 1 and uncompress of the same pixel bytes.
#include <cstdlib>
#include <vector>

#include <zlib.h>

#include <benchmark/benchmark.h>

#include "controls/image/bench/bench_pictures.h"
#include "controls/image/compressed_bitmap.h"

namespace
{

// Compares two codecs on identical pictures, given by two arguments: the picture kind and a row of
// this table. Each benchmark makes its source through Picture before timing and calls Label after
// it for the name and the pixel rate. The decoders also compress their input beforehand, so only
// decoding is timed. Label reads the bitmap's size and therefore has to run before the bitmap is
// destroyed.
const uint32_t kSides[][2] = {{1000, 1000}, {2000, 2000}, {4000, 4000}};

RyBitmap *Picture(const benchmark::State &state)
{
    const uint32_t *side = kSides[state.range(1)];
    // The argument becomes a PictureKind by its number alone, so the numbers Sizes passes have to
    // follow that enumeration.
    return MakePicture(PictureKind(state.range(0)), side[0], side[1]);
}

void Label(benchmark::State &state, const RyBitmap *bitmap)
{
    // Indexed by the same number as PictureKind, so a new or moved kind needs its name at the same
    // position.
    static const char *const kKinds[] = {"photo", "256 colours", "flat"};
    state.SetLabel(kKinds[state.range(0)]);
    state.SetItemsProcessed(int64_t(state.iterations()) * bitmap->width * bitmap->height);
}

void BM_RunLengthEncode(benchmark::State &state)
{
    RyBitmap *bitmap = Picture(state);
    for (auto _ : state)
    {
        RyCompressedBitmap *record;
        if (!RyBitmapCompressLegacy(bitmap, record)) state.SkipWithError("encode failed");
        RyCompressedBitmapDestroy(record);
    }
    Label(state, bitmap);
    RyBitmapDestroy(bitmap);
}

void BM_ZlibCompress2Level1(benchmark::State &state)
{
    RyBitmap *bitmap = Picture(state);
    // Counts whole rows in bytes, so 4000 × 4000 pixels at 4 bytes each give 64,000,000 bytes.
    uLong size = uLong(bitmap->stride) * bitmap->height;
    // compressBound is zlib's worst case for this input length, so compress2 cannot run out of
    // room even if the data does not shrink.
    std::vector<Bytef> out(compressBound(size));
    for (auto _ : state)
    {
        // compress2 reads the capacity from this variable and writes the compressed length back,
        // so it has to be reset before each pass; otherwise the second pass would see a smaller
        // buffer.
        uLongf written = out.size();
        if (compress2(out.data(), &written, bitmap->pixels, size, 1) != Z_OK)
            state.SkipWithError("compress2 failed");
    }
    Label(state, bitmap);
    RyBitmapDestroy(bitmap);
}

// Decoding makes a fresh bitmap, whose pages the kernel faults in and clears on first touch;
// from 16 Mpixel on that costs more than the decoding. So each decoder runs twice, both writing
// a fresh buffer per decode and both writing one kept buffer, and a fresh bitmap's fill shows
// what the first touch alone costs.
void BM_RunLengthDecode(benchmark::State &state)
{
    RyBitmap *bitmap = Picture(state);
    RyCompressedBitmap *record;
    // The record is encoded once from the source and only read in the loop.
    if (!RyBitmapCompressLegacy(bitmap, record)) state.SkipWithError("encode failed");
    for (auto _ : state)
    {
        RyBitmap *decoded;
        if (!RyCompressedBitmapDecodeLegacy(record, decoded)) state.SkipWithError("decode failed");
        RyBitmapDestroy(decoded);
    }
    Label(state, bitmap);
    RyCompressedBitmapDestroy(record);
    RyBitmapDestroy(bitmap);
}

void BM_RunLengthDecodeKept(benchmark::State &state)
{
    RyBitmap *bitmap = Picture(state);
    RyCompressedBitmap *record;
    if (!RyBitmapCompressLegacy(bitmap, record)) state.SkipWithError("encode failed");
    RyBitmap *decoded;
    // The kept target has the source's size and is made once, so page faults fall on the first
    // decode only and later passes write memory already mapped.
    if (!RyBitmapCreate(bitmap->width, bitmap->height, decoded)) state.SkipWithError("no bitmap");
    for (auto _ : state)
        if (!RyCompressedBitmapDecodeLegacyInto(record, decoded))
            state.SkipWithError("decode failed");
    Label(state, bitmap);
    RyBitmapDestroy(decoded);
    RyCompressedBitmapDestroy(record);
    RyBitmapDestroy(bitmap);
}

void BM_FreshBitmapFill(benchmark::State &state)
{
    RyBitmap *bitmap = Picture(state);
    for (auto _ : state)
    {
        RyBitmap *fresh;
        if (!RyBitmapCreate(bitmap->width, bitmap->height, fresh)) state.SkipWithError("no bitmap");
        // The fill writes every pixel, so each page of the new block is touched as a decoder would
        // touch it.
        RyBitmapFill(fresh, 0xFF000000);
        benchmark::DoNotOptimize(fresh->pixels);
        RyBitmapDestroy(fresh);
    }
    Label(state, bitmap);
    RyBitmapDestroy(bitmap);
}

// A zlib stream together with its length. The vector keeps its full worst-case capacity, so only
// the first size bytes belong to the stream.
struct Packed
{
    std::vector<Bytef> bytes;
    uLong size;
};

Packed Pack(benchmark::State &state, const RyBitmap *bitmap, uLong size)
{
    Packed packed = {std::vector<Bytef>(compressBound(size)), 0};
    // Holds the capacity going in and the stream's length coming out.
    uLongf packed_size = packed.bytes.size();
    if (compress2(packed.bytes.data(), &packed_size, bitmap->pixels, size, 1) != Z_OK)
        state.SkipWithError("compress2 failed");
    packed.size = packed_size;
    return packed;
}

void BM_ZlibUncompress(benchmark::State &state)
{
    RyBitmap *bitmap = Picture(state);
    uLong size = uLong(bitmap->stride) * bitmap->height;
    Packed packed = Pack(state, bitmap, size);
    for (auto _ : state)
    {
        // malloc leaves the block untouched, whereas a std::vector would zero it first and take
        // the page faults before the decoding starts.
        auto *out = static_cast<Bytef *>(std::malloc(size));
        uLongf written = size;
        if (out == nullptr || uncompress(out, &written, packed.bytes.data(), packed.size) != Z_OK)
            state.SkipWithError("uncompress failed");
        // Freeing null does nothing, so the failed allocation needs no branch of its own.
        std::free(out);
    }
    Label(state, bitmap);
    RyBitmapDestroy(bitmap);
}

void BM_ZlibUncompressKept(benchmark::State &state)
{
    RyBitmap *bitmap = Picture(state);
    uLong size = uLong(bitmap->stride) * bitmap->height;
    Packed packed = Pack(state, bitmap, size);
    // The vector zeroes its bytes here, before timing, so its pages are already present when the
    // loop starts.
    std::vector<Bytef> out(size);
    for (auto _ : state)
    {
        uLongf written = size;
        if (uncompress(out.data(), &written, packed.bytes.data(), packed.size) != Z_OK)
            state.SkipWithError("uncompress failed");
    }
    Label(state, bitmap);
    RyBitmapDestroy(bitmap);
}

// Registers 3 × 3 = 9 runs per benchmark, with the sizes of one kind next to each other.
void Sizes(benchmark::internal::Benchmark *b)
{
    for (int kind = 0; kind < 3; kind++)
        for (int side = 0; side < 3; side++)
            b->Args({kind, side});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RunLengthEncode)->Apply(Sizes);
BENCHMARK(BM_ZlibCompress2Level1)->Apply(Sizes);
BENCHMARK(BM_RunLengthDecode)->Apply(Sizes);
BENCHMARK(BM_ZlibUncompress)->Apply(Sizes);
BENCHMARK(BM_RunLengthDecodeKept)->Apply(Sizes);
BENCHMARK(BM_ZlibUncompressKept)->Apply(Sizes);
BENCHMARK(BM_FreshBitmapFill)->Apply(Sizes);

} // namespace

// The pixel code needs no foundation start-up, so benchmark's own main serves.
BENCHMARK_MAIN();
