// Open files against the C library's streams, the baseline they replace: many small writes and
// reads, which the buffers exist for, and one large transfer, which goes straight through.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/host/host_files.h"

namespace
{

// A benchmark whose host calls fail measures nothing: it stops the program.
void Check(bool succeeded)
{
    if (succeeded) return;
    std::fputs("files bench: a host call failed\n", stderr);
    std::abort();
}

// Bytes moved in one iteration, 4,194,304. Pieces of 16 bytes divide it exactly, so a loop of
// small transfers makes 262,144 calls and stops right at the total.
constexpr size_t kTotal = 4 * 1024 * 1024;

// mkstemp creates the file and fills in the six X's in place, so the pattern has to be a writable
// array. Only the name is kept: the caller opens the file again by path and unlinks it when done.
std::string ScratchPath()
{
    char pattern[] = "/tmp/ry_host_bench_XXXXXX";
    int descriptor = mkstemp(pattern);
    if (descriptor >= 0) close(descriptor);
    return pattern;
}

void HostSmallWrites(benchmark::State &state)
{
    std::string path = ScratchPath();
    // Fifteen characters and the terminating null fill the array exactly, so every byte written is
    // initialised.
    char piece[16] = "0123456789abcde";
    for (auto _ : state)
    {
        // Opening and closing are inside the timed loop here and in the stdio counterpart, so work
        // put off until the close is counted too.
        HostFile *file =
            HostFileOpen(path.c_str(), kHostFileAccessWrite, kHostFileCreateAlways, false);
        for (size_t done = 0; done < kTotal; done += sizeof piece)
            Check(HostFileWrite(file, piece, sizeof piece));
        Check(HostFileClose(file));
    }
    unlink(path.c_str());
    // Turns the timing into a rate: 10 iterations, for example, count as 41,943,040 bytes.
    state.SetBytesProcessed(int64_t(state.iterations() * kTotal));
}

void StdioSmallWrites(benchmark::State &state)
{
    std::string path = ScratchPath();
    char piece[16] = "0123456789abcde";
    for (auto _ : state)
    {
        // Mode "wb" truncates, so each iteration writes the same 4 MiB again and the file does not
        // grow.
        FILE *file = std::fopen(path.c_str(), "wb");
        for (size_t done = 0; done < kTotal; done += sizeof piece)
            std::fwrite(piece, 1, sizeof piece, file);
        std::fclose(file);
    }
    unlink(path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations() * kTotal));
}

// Makes the input for the read benchmarks. It runs before their timed loops, and the stream is
// closed before the path is returned, so the readers find all 4 MiB in the file.
std::string FilledScratch()
{
    std::string path = ScratchPath();
    FILE *file = std::fopen(path.c_str(), "wb");
    std::string block(kTotal, 'x');
    std::fwrite(block.data(), 1, block.size(), file);
    std::fclose(file);
    return path;
}

void HostSmallReads(benchmark::State &state)
{
    std::string path = FilledScratch();
    char piece[16];
    for (auto _ : state)
    {
        HostFile *file =
            HostFileOpen(path.c_str(), kHostFileAccessRead, kHostFileOpenExisting, false);
        size_t got = 0;
        // The file holds exactly kTotal bytes, so the last of these reads ends at the end of the
        // file and none starts beyond it.
        for (size_t done = 0; done < kTotal; done += sizeof piece)
            Check(HostFileRead(file, piece, sizeof piece, got));
        benchmark::DoNotOptimize(piece);
        Check(HostFileClose(file));
    }
    unlink(path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations() * kTotal));
}

void StdioSmallReads(benchmark::State &state)
{
    std::string path = FilledScratch();
    char piece[16];
    for (auto _ : state)
    {
        FILE *file = std::fopen(path.c_str(), "rb");
        for (size_t done = 0; done < kTotal; done += sizeof piece)
            benchmark::DoNotOptimize(std::fread(piece, 1, sizeof piece, file));
        std::fclose(file);
    }
    unlink(path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations() * kTotal));
}

void HostWholeRead(benchmark::State &state)
{
    std::string path = FilledScratch();
    // Allocated and filled once before the loop, so neither the allocation nor the first touch of
    // its pages is timed.
    std::string block(kTotal, '\0');
    for (auto _ : state)
    {
        HostFile *file =
            HostFileOpen(path.c_str(), kHostFileAccessRead, kHostFileOpenExisting, false);
        size_t got = 0;
        Check(HostFileRead(file, block.data(), block.size(), got));
        Check(HostFileClose(file));
    }
    unlink(path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations() * kTotal));
}

void StdioWholeRead(benchmark::State &state)
{
    std::string path = FilledScratch();
    std::string block(kTotal, '\0');
    for (auto _ : state)
    {
        FILE *file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(block.data(), 1, block.size(), file));
        std::fclose(file);
    }
    unlink(path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations() * kTotal));
}

} // namespace

// Each host benchmark is registered just before its stdio counterpart, so the two results to
// compare are listed together.
BENCHMARK(HostSmallWrites);
BENCHMARK(StdioSmallWrites);
BENCHMARK(HostSmallReads);
BENCHMARK(StdioSmallReads);
BENCHMARK(HostWholeRead);
BENCHMARK(StdioWholeRead);

BENCHMARK_MAIN();
