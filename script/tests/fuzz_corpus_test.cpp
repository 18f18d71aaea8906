// Replays the seed corpus of the expression parser's fuzz entry through the entry itself, so
// every seed is parsed and freed under the sanitizers on every test run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace
{

TEST(ExpressionParseFuzzCorpus, EverySeedParsesAndFrees)
{
    const std::filesystem::path corpus =
        std::filesystem::path(RY_FUZZ_CORPUS_DIR) / "expression_parse";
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
