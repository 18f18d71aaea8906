// Replays the seed corpus of a fuzz target through its entry, so that every change is checked
// against the inputs the fuzzer starts from without needing the fuzzer. Where the target says
// whether its reader accepted an input, the seed's name says which answer it must give. Each
// argument is a file or a folder of files; a folder without files fails, since a corpus lost on
// the way would otherwise pass unseen.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// A target may set itself up once before its first input, as the fuzzer lets it.
extern "C" [[gnu::weak]] int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace
{

// What the target said of the input being replayed, when it says anything.
bool s_noted = false;
bool s_accepted = false;

// Seeds named for an input the reader must refuse.
bool MustBeRefused(const std::filesystem::path &path)
{
    std::string name = path.filename().string();
    return name.rfind("fault-", 0) == 0 || name.rfind("refuse-", 0) == 0;
}

} // namespace

extern "C" void RyFuzzReplayNoteOutcome(bool accepted)
{
    s_noted = true;
    s_accepted = accepted;
}

namespace
{

bool Replay(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replay: %s\n", path.c_str());
    // The fuzzer hands every input over in a block of its own size, so reads past its end are
    // caught here too.
    std::vector<uint8_t> copy(bytes);
    s_noted = false;
    LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
    if (!s_noted || s_accepted != MustBeRefused(path)) return true;
    std::fprintf(stderr, "replay: %s was %s, but its name says it must be %s\n", path.c_str(),
                 s_accepted ? "accepted" : "refused", s_accepted ? "refused" : "accepted");
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize != nullptr && LLVMFuzzerInitialize(&argc, &argv) != 0) return 1;
    bool ok = argc > 1;
    for (int i = 1; i < argc; i++)
    {
        std::filesystem::path path(argv[i]);
        std::error_code error;
        if (!std::filesystem::is_directory(path, error))
        {
            ok = Replay(path) && ok;
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto &entry : std::filesystem::directory_iterator(path, error))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        if (files.empty())
        {
            std::fprintf(stderr, "replay: no inputs in %s\n", path.c_str());
            ok = false;
        }
        for (const auto &file : files)
            ok = Replay(file) && ok;
    }
    return ok ? 0 : 1;
}
