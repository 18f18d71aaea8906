// Replays the seed corpus of one fuzz entry, named by RY_FUZZ_ENTRY, through the entry itself,
// so every seed runs under the sanitizers on every test run. Each entry links into a test
// program of its own, as each defines the one fuzz entry point.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace
{

TEST(FuzzCorpus, EverySeedRunsAndFrees)
{
    const std::filesystem::path corpus = std::filesystem::path(RY_FUZZ_CORPUS_DIR) / RY_FUZZ_ENTRY;
    size_t seeds = 0;
    for (const auto &entry : std::filesystem::directory_iterator(corpus))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << entry.path();
        seeds++;
    }
    EXPECT_GT(seeds, 0u);
}

} // namespace
