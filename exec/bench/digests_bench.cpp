// MD5 and SHA-256 of 256 MiB, beside md5sum, sha256sum and openssl dgst over the same bytes in a
// file in shared memory, in the same run: the engine's digests should cost at most a tenth more
// than the coreutils programs.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "exec/bench/bench_context.h"
#include "exec/security/md5.h"
#include "exec/security/sha2.h"

namespace
{

// The engine digests pseudo-random bytes straight from memory, while the programs read a file
// holding the same bytes. Bytes and file are each made on first use and then kept, and the
// benchmarks ask for them before their timed loops, so making them is not measured. A program's
// time includes starting a shell and the process. main deletes the file once the run is over.
constexpr size_t kSize = 256u << 20;

const std::vector<uint8_t> &Input()
{
    static const std::vector<uint8_t> bytes = []
    {
        std::vector<uint8_t> b(kSize);
        // A fixed start value gives the same bytes in every run; the unsigned arithmetic wraps at
        // 64 bits.
        uint64_t state = 0x9E3779B97F4A7C15u;
        for (uint8_t &byte : b)
        {
            state = state * 6364136223846793005u + 1442695040888963407u;
            // The top byte is taken because the low bits of such a generator repeat after short
            // periods.
            byte = uint8_t(state >> 56);
        }
        return b;
    }();
    return bytes;
}

const std::string &InputFile()
{
    static const std::string path = []
    {
        // The process id keeps runs at the same time apart, and main builds the same name again to
        // delete the file.
        std::string p = "/dev/shm/ry_digests_bench_" + std::to_string(getpid());
        std::ofstream file(p, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char *>(Input().data()), std::streamsize(kSize));
        // Flushing before the check brings out a write that failed late, such as when shared
        // memory is full.
        RyBenchRequire(bool(file.flush()));
        return p;
    }();
    return path;
}

void MD5(benchmark::State &state)
{
    const uint8_t *bytes = Input().data();
    uint8_t digest[16];
    for (auto _ : state)
    {
        RyMD5Digest(bytes, int64_t(kSize), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void SHA256(benchmark::State &state)
{
    const uint8_t *bytes = Input().data();
    uint8_t digest[32];
    for (auto _ : state)
    {
        RySHA256Context context;
        RySHA256Init(context);
        RySHA256Append(context, bytes, kSize);
        RySHA256Finish(context, digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void Program(benchmark::State &state, const char *program)
{
    std::string command = std::string(program) + " " + InputFile() + " > /dev/null";
    // The call waits for the shell to end, and any status but 0, a missing program included, fails
    // the check.
    for (auto _ : state)
        RyBenchRequire(std::system(command.c_str()) == 0);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void Md5sum(benchmark::State &state)
{
    Program(state, "md5sum");
}

void Sha256sum(benchmark::State &state)
{
    Program(state, "sha256sum");
}

void OpensslMD5(benchmark::State &state)
{
    Program(state, "openssl dgst -md5");
}

void OpensslSHA256(benchmark::State &state)
{
    Program(state, "openssl dgst -sha256");
}

} // namespace

BENCHMARK(MD5)->Unit(benchmark::kMillisecond);
// The work happens in a child process, whose processor time is not counted here, so the wall clock
// is used.
BENCHMARK(Md5sum)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpensslMD5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SHA256)->Unit(benchmark::kMillisecond);
BENCHMARK(Sha256sum)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpensslSHA256)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    int result = RyExecBenchmarkMain(argc, argv);
    // If no program benchmark ran there is no file, and the failed removal is ignored.
    std::remove(("/dev/shm/ry_digests_bench_" + std::to_string(getpid())).c_str());
    return result;
}
