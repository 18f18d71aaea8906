// A payload over any bytes installed whole into a fresh folder with the payload verbs' own calls:
// every listed item, folders made first as the sample installer makes them, then every file
// written at once as "payload install" writes them. The folder is then checked against what
// the extraction reported: nothing but the folders made and the files written (no link, no
// temporary left beside a file, nothing outside the folder), each file whole, its bytes those
// the whole-item read gives, their MD5 the one reported and zlib's CRC-32 the described one, and
// its mode one its owner can read and write, with no set-id or sticky bit and nothing the
// file-creation mask takes away.
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exec/security/md5.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/memory.h"
#include "installer/payload_archive.h"
#include "testing/temporary_folder.h"

namespace
{

namespace fs = std::filesystem;

constexpr size_t kLargestInput = 1 << 20;
constexpr size_t kMostItems = 64;
constexpr uint64_t kLargestItem = 1 << 22;
constexpr uint64_t kLargestPayload = 1 << 24;

bool Gather(void *context, RyStringRef name)
{
    auto *names = static_cast<std::vector<RyOwned<RyString>> *>(context);
    if (names->size() >= kMostItems) return false;
    names->emplace_back(RyValueRetain(name));
    return true;
}

std::string Utf8(RyStringRef name)
{
    char *chars = nullptr;
    RY_FUZZ_CHECK(RyStringConvertToUTF8String(name, chars));
    std::string text = chars;
    RyMemoryDeallocate(chars);
    return text;
}

std::string Hex(const uint8_t digest[16])
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int k = 0; k < 16; k++)
    {
        text += kDigits[digest[k] >> 4];
        text += kDigits[digest[k] & 15];
    }
    return text;
}

std::string ReadWhole(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    RY_FUZZ_CHECK(file.good());
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The outer folder holds only the target, so anything written past the target shows in it.
// It goes with everything in it when the run ends.
const fs::path &Outer()
{
    static const RyTemporaryFolder outer("ry_fuzz_install");
    return outer.Path();
}

// What one item should leave in the folder.
struct Written
{
    std::string md5;
    std::string bytes;
};

void CheckFolder(const fs::path &target, const std::set<std::string> &folders,
                 const std::map<std::string, Written> &files, mode_t mask)
{
    size_t outer_entries = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(Outer()))
    {
        RY_FUZZ_CHECK(entry.path() == target);
        outer_entries++;
    }
    RY_FUZZ_CHECK(outer_entries == 1);
    size_t seen_files = 0;
    for (auto at = fs::recursive_directory_iterator(target);
         at != fs::recursive_directory_iterator(); ++at)
    {
        std::string relative = fs::relative(at->path(), target).string();
        struct stat status;
        RY_FUZZ_CHECK(lstat(at->path().c_str(), &status) == 0);
        if (S_ISDIR(status.st_mode))
        {
            RY_FUZZ_CHECK(folders.count(relative) != 0);
            continue;
        }
        // Only regular files the extraction reported: no link, no temporary.
        RY_FUZZ_CHECK(S_ISREG(status.st_mode));
        auto file = files.find(relative);
        RY_FUZZ_CHECK(file != files.end());
        seen_files++;
        uint32_t mode = uint32_t(status.st_mode) & 07777;
        RY_FUZZ_CHECK((mode & 0600) == 0600);
        RY_FUZZ_CHECK((mode & 07000) == 0);
        RY_FUZZ_CHECK((mode & ~0600u & uint32_t(mask)) == 0);
        std::string bytes = ReadWhole(at->path());
        RY_FUZZ_CHECK(bytes == file->second.bytes);
        uint8_t digest[16];
        RyMD5Digest(bytes.data(), int64_t(bytes.size()), digest);
        RY_FUZZ_CHECK(Hex(digest) == file->second.md5);
    }
    RY_FUZZ_CHECK(seen_files == files.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    if (size > kLargestInput) return 0;
    RyPayloadArchive *archive = nullptr;
    bool opened = RyPayloadArchiveOpen(data, size, archive);
    RyFuzzReport(opened);
    RyFuzzDropError();
    if (!opened) return 0;
    std::vector<RyOwned<RyString>> names;
    if (!RyPayloadArchiveList(archive, Gather, &names))
    {
        RyPayloadArchiveClose(archive);
        return 0;
    }
    fs::path target = Outer() / "target";
    fs::remove_all(target);
    fs::create_directory(target);
    mode_t mask = umask(022);
    umask(mask);

    // The folders first, each with the folders above it, as the sample installer makes them.
    std::set<std::string> folders;
    std::vector<size_t> file_items;
    uint64_t payload = 0;
    for (size_t k = 0; k < names.size(); k++)
    {
        std::string name = Utf8(names[k]);
        bool folder = !name.empty() && name.back() == '/';
        if (folder) name.pop_back();
        std::string parent = folder ? name : fs::path(name).parent_path().string();
        // A file of a folder's name stops the folder, and so the items inside it; any folder
        // of the item's path may be there.
        std::error_code error;
        fs::create_directories(target / parent, error);
        for (fs::path at = parent; !at.empty(); at = at.parent_path())
            folders.insert(at.string());
        if (!folder)
        {
            RyPayloadItemDescription description;
            RY_FUZZ_CHECK(RyPayloadArchiveDescribe(archive, names[k], description));
            if (description.uncompressed_size > kLargestItem ||
                description.uncompressed_size > kLargestPayload - payload)
                continue;
            payload += description.uncompressed_size;
            file_items.push_back(k);
        }
    }

    std::vector<std::string> paths;
    std::vector<RyPayloadFileItem> items;
    for (size_t k : file_items)
        paths.push_back((target / Utf8(names[k])).string());
    for (size_t n = 0; n < file_items.size(); n++)
        items.push_back({names[file_items[n]], paths[n].c_str(), 0, kRyPayloadFileFailed, {}});
    bool ran = RyPayloadArchiveExtractToFiles(archive, items.data(), uint32_t(items.size()),
                                              nullptr, nullptr);
    RyFuzzDropError();
    RY_FUZZ_CHECK(ran);

    // The last item written to a path is what it holds; each one written is the item the
    // archive finds by its name, whole.
    std::map<std::string, Written> files;
    for (size_t n = 0; n < items.size(); n++)
    {
        std::string relative = fs::relative(paths[n], target).string();
        if (items[n].outcome != kRyPayloadFileWritten) continue;
        void *bytes = nullptr;
        uint32_t item_size = 0;
        RY_FUZZ_CHECK(RyPayloadArchiveReadItem(archive, items[n].name, bytes, item_size));
        Written written{Hex(items[n].md5),
                        std::string(static_cast<const char *>(bytes), item_size)};
        RyMemoryDeallocate(bytes);
        RyPayloadItemDescription description;
        RY_FUZZ_CHECK(RyPayloadArchiveDescribe(archive, items[n].name, description));
        RY_FUZZ_CHECK(items[n].size == item_size && description.uncompressed_size == item_size);
        RY_FUZZ_CHECK(uint32_t(crc32_z(0, reinterpret_cast<const Bytef *>(written.bytes.data()),
                                       written.bytes.size())) == description.crc);
        files[relative] = std::move(written);
    }
    CheckFolder(target, folders, files, mask);
    fs::remove_all(target);
    RyPayloadArchiveClose(archive);
    return 0;
}
