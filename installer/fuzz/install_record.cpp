// The journal and the manifest as an uninstall reads them back, over any bytes: the first byte
// says which record the rest is ('j' for the journal, anything else for the manifest). What
// parses must format back to text that parses to the same record, and every name it holds must
// stay inside the target by a second, plain reckoning of its parts. Then the record is put in a
// fixed target folder beside a file of the user's outside it, and an uninstall runs over it: the
// user's file must survive, and every file the uninstall removed must be one the record names.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "installer/install_record.h"
#include "installer/install_transaction.h"
#include "testing/temporary_folder.h"

namespace
{

namespace fs = std::filesystem;

constexpr size_t kLargestInput = 1 << 14;
// The files the fixed target holds before each run, below it.
const char *const kTargetFiles[] = {"a.txt", "sub/b.txt", "sub/deeper/c.txt",
                                    ".install-record/new/0"};

// Whether the name, taken part by part from the target, stays below it and out of the records.
bool StaysInside(const std::string &name)
{
    if (name.empty() || name[0] == '/') return false;
    size_t depth = 0, start = 0;
    for (;;)
    {
        size_t end = name.find('/', start);
        std::string part = name.substr(start, end == std::string::npos ? end : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (unsigned char c : part)
            if (c < 32 || c == '\\') return false;
        if (depth == 0)
        {
            std::string lower;
            for (char c : part)
                lower += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
            if (lower == ".install-manifest" || lower == ".install-record") return false;
        }
        depth++;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// The run's own folder, removed with everything in it when the run ends.
const std::string &Folder()
{
    static const RyTemporaryFolder folder("ry_fuzz_install_record");
    static const std::string path = folder.Path().string();
    return path;
}

void Write(const std::string &path, const std::string &bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The files below the folder, relative to it.
std::set<std::string> FilesBelow(const std::string &folder)
{
    std::set<std::string> files;
    std::error_code error;
    for (auto at = fs::recursive_directory_iterator(folder, error);
         at != fs::recursive_directory_iterator(); at.increment(error))
        if (at->is_regular_file()) files.insert(fs::relative(at->path(), folder).string());
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > kLargestInput) return 0;
    RyFuzzStartFoundation();
    bool journal_input = data[0] == 'j';
    std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    std::set<std::string> named;
    std::string damaged;
    bool parsed = false;
    if (journal_input)
    {
        RyJournal journal, again;
        parsed = RyJournalParse(text, journal, damaged);
        if (parsed)
        {
            std::string formatted = RyJournalFormat(journal);
            RY_FUZZ_CHECK(RyJournalParse(formatted, again, damaged));
            RY_FUZZ_CHECK(RyJournalFormat(again) == formatted);
            for (const std::string &folder : journal.folders)
                RY_FUZZ_CHECK(StaysInside(folder));
            for (const RyJournalItem &item : journal.items)
            {
                RY_FUZZ_CHECK(StaysInside(item.item));
                named.insert(item.item);
            }
        }
    }
    else
    {
        std::vector<RyManifestLine> lines, again;
        uint32_t made_levels = 0, made_again = 0;
        parsed = RyManifestParse(text, lines, made_levels, damaged);
        if (parsed)
        {
            std::string formatted = RyManifestFormat(lines, made_levels);
            RY_FUZZ_CHECK(RyManifestParse(formatted, again, made_again, damaged));
            RY_FUZZ_CHECK(made_again == made_levels);
            RY_FUZZ_CHECK(RyManifestFormat(again, made_again) == formatted);
            for (const RyManifestLine &line : lines)
            {
                RY_FUZZ_CHECK(StaysInside(line.item));
                named.insert(line.item);
            }
        }
    }
    RyFuzzReport(parsed);

    const std::string folder = Folder();
    const std::string target = folder + "/target";
    fs::remove_all(target);
    for (const char *file : kTargetFiles)
        Write(target + "/" + file, file);
    Write(folder + "/outside.txt", "the user's");
    Write(target + (journal_input ? "/.install-record/journal" : "/.install-manifest"), text);
    const std::set<std::string> before = FilesBelow(target);
    RyInstallOutcome outcome = RyInstallRemove(target, false);
    RyFuzzDropError();
    // However many folders above the target a record says were made, the removal stops at the
    // first that is not empty.
    RY_FUZZ_CHECK(fs::exists(folder + "/outside.txt"));
    if (!parsed) RY_FUZZ_CHECK(outcome.code != kRyInstallDone);
    for (const std::string &file : before)
    {
        if (fs::exists(target + "/" + file) || file.rfind(".install-", 0) == 0) continue;
        RY_FUZZ_CHECK(named.count(file) != 0);
    }
    return 0;
}
