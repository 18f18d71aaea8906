// A 100 MB WAV imported into an audio clip from a memory stream, beside the copy of its bytes
// into a new buffer: the import reads the file once, so it should stay within 1.5 of the copy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "controls/audio_clip.h"
#include "objects/engine/startup.h"
#include "objects/io/handle.h"
#include "objects/object/deletion_pool.h"
#include "stack/window/engine_view.h"
#include "testing/bench_main.h"

namespace
{

// Builds one stereo WAV in memory and times two ways of taking it in: a plain allocate-and-copy,
// and a clip import through a memory handle. Both benchmarks fetch the same cached string before
// their timed loop, so building it is not measured, and both report throughput over the whole
// file, header included. The runner also receives a setup and a teardown function, which
// initialize and finalize the deletion pools.
std::string Little32(uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

const std::string &Wave()
{
    static std::string file;
    if (file.empty())
    {
        // A byte count despite the name: 100 * 1048576 = 104857600 bytes, which is 26214400
        // four-byte stereo frames.
        const uint32_t samples = 100u << 20;
        // The explicit lengths keep the embedded zero bytes; a bare literal would end at the first
        // one.
        std::string fmt = "fmt " + Little32(16) + std::string("\x01\x00\x02\x00", 4) +
                          Little32(44100) + Little32(44100 * 4) +
                          std::string("\x04\x00\x10\x00", 4);
        // The RIFF size leaves out the first 8 bytes of the 44-byte header, hence the 36.
        file = "RIFF" + Little32(samples + 36) + "WAVE" + fmt + "data" + Little32(samples);
        file.resize(file.size() + samples);
        for (size_t i = 44; i < file.size(); i += 4096)
            file[i] = char(i >> 12);
    }
    return file;
}

void BM_Baseline_CopyBytes(benchmark::State &state)
{
    const std::string &file = Wave();
    for (auto _ : state)
    {
        // Allocated inside the loop so that each pass pays for a new buffer as well as the copy.
        std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[file.size()]);
        RyBenchRequire(copy != nullptr);
        std::memcpy(copy.get(), file.data(), file.size());
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

void BM_AudioClipImportWave(benchmark::State &state)
{
    const std::string &file = Wave();
    RyOwned<RyString> path;
    RyBenchRequire(RyStringCreateWithCString("/bench/big.wav", path.out()));
    for (auto _ : state)
    {
        RyIOHandle *handle = nullptr;
        RyBenchRequire(RyIOHandleCreateWithData(file.data(), file.size(), handle));
        RyAudioClip clip;
        RyBenchRequire(clip.Import(path, handle));
        RyIOHandleClose(handle);
        benchmark::DoNotOptimize(clip.GetSamples());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

void Before()
{
    RyBenchRequire(RyDeletionPoolsInitialize());
    RyStackGlobalsReset();
    RyEngineSetStackFileByteOrder();
}

void After()
{
    RyDeletionPoolsFinalize();
}

} // namespace

BENCHMARK(BM_Baseline_CopyBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AudioClipImportWave)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
