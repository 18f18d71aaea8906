// Replays each fuzz target's seed corpus through the target's own entry function, so the
// seeds stay valid inputs and the checks inside the targets run under the sanitizers.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "controls/image/fuzz/fuzz_targets.h"

namespace
{

struct TargetRow
{
    const char *name;
    int (*entry)(const uint8_t *, size_t);
};

TEST(FuzzReplay, SeedsRunThroughEveryTarget)
{
    const TargetRow rows[] = {
        {"run_length_pixels", RyFuzzRunLengthPixels}, {"run_length_bytes", RyFuzzRunLengthBytes},
        {"run_length_rows", RyFuzzRunLengthRows},     {"legacy_record", RyFuzzLegacyRecord},
        {"palette_parse", RyFuzzPaletteParse},
    };
    for (const TargetRow &row : rows)
    {
        std::filesystem::path folder = std::filesystem::path(RY_FUZZ_CORPUS_DIR) / row.name;
        size_t seeds = 0;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
        {
            std::ifstream file(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
            EXPECT_EQ(row.entry(bytes.data(), bytes.size()), 0) << entry.path();
            seeds++;
        }
        EXPECT_GT(seeds, 0u) << row.name;
    }
}

} // namespace
