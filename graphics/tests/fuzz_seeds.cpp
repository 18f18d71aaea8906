// Replays every seed of a fuzz target's corpus through the target's own entry, so that the
// seeds run in every test build and not only under the fuzzer.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

TEST(GraphicsFuzzSeeds, EverySeedRunsThroughTheEntry)
{
    size_t seeds = 0;
    for (const auto &entry : std::filesystem::directory_iterator(RY_FUZZ_CORPUS))
    {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
        seeds++;
    }
    EXPECT_GT(seeds, 0u) << "the corpus is empty";
}
