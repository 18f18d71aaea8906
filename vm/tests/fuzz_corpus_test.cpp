// Replays the module-load fuzz target's seeds through its entry function, so that every seed
// is read, linked, validated and run under the sanitizers in each test run.
#include <dirent.h>

#include <fstream>
#include <iterator>

#include "foundation/values/error.h"
#include "vm/fuzz/module_load.h"
#include "vm/tests/vm_test_support.h"

namespace
{

TEST(FuzzCorpusTest, ReplaysEveryModuleLoadSeed)
{
    DIR *folder = opendir(RY_VM_CORPUS);
    ASSERT_NE(folder, nullptr);
    int seeds = 0;
    while (dirent *entry = readdir(folder))
    {
        std::string name = entry->d_name;
        if (name[0] == '.') continue;
        SCOPED_TRACE(name);
        std::ifstream input(std::string(RY_VM_CORPUS) + "/" + name, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(input)),
                                   std::istreambuf_iterator<char>());
        EXPECT_EQ(RyFuzzModuleLoad(bytes.data(), bytes.size()), 0);
        EXPECT_FALSE(RyErrorIsPending());
        seeds++;
    }
    closedir(folder);
    EXPECT_GT(seeds, 0);
}

} // namespace
