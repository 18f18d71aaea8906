// The URI-list reader over any bytes: it agrees with a plain reader written here from the rules,
// every path it answers is absolute and free of control characters, and encoding what it read
// and reading that again gives the same paths.
#include <string>
#include <string_view>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/system/clipboard_transfer.h"

namespace
{

int Hex(char c)
{
    std::string_view digits = "0123456789abcdef";
    if (c >= 'A' && c <= 'F') c = char(c - 'A' + 'a');
    size_t at = digits.find(c);
    return at == std::string_view::npos ? -1 : int(at);
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

// The rules spelt out one at a time, with no care for speed.
std::string PlainDecode(std::string_view list)
{
    std::string paths;
    std::string line;
    auto finish = [&]
    {
        std::string entry = line;
        line.clear();
        if (entry.empty() || entry[0] == '#') return;
        std::string lower = Lower(entry);
        std::string rest;
        if (lower.rfind("file://localhost/", 0) == 0)
            rest = entry.substr(16);
        else if (lower.rfind("file:///", 0) == 0)
            rest = entry.substr(7);
        else if (lower.rfind("file:/", 0) == 0 && lower.rfind("file://", 0) != 0)
            rest = entry.substr(5);
        else
            return;
        std::string path;
        for (size_t i = 0; i < rest.size(); i++)
        {
            char c = rest[i];
            if (c == '?' || c == '#') break;
            if (c == '%')
            {
                if (i + 2 >= rest.size() || Hex(rest[i + 1]) < 0 || Hex(rest[i + 2]) < 0) return;
                c = char(Hex(rest[i + 1]) * 16 + Hex(rest[i + 2]));
                i += 2;
            }
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return;
            path.push_back(c);
        }
        if (!paths.empty()) paths.push_back('\n');
        paths += path;
    };
    for (char c : list)
        if (c == '\r' || c == '\n')
            finish();
        else
            line.push_back(c);
    finish();
    return paths;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    std::string_view list(reinterpret_cast<const char *>(data), size);
    std::string paths = RyClipboardDecodeFileList(list);
    RY_FUZZ_CHECK(paths == PlainDecode(list));
    std::string_view rest = paths;
    while (!rest.empty())
    {
        size_t end = rest.find('\n');
        std::string_view path = rest.substr(0, end);
        RY_FUZZ_CHECK(!path.empty() && path[0] == '/');
        for (char c : path)
            RY_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    RY_FUZZ_CHECK(RyClipboardDecodeFileList(RyClipboardEncodeFileList(paths)) == paths);
    return 0;
}
