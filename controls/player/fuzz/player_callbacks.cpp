// The callbacks text from any bytes, parsed and checked against a plain split: one entry for
// each line before the first line without a comma, each named by the first word after its comma
// and carrying the rest of its line, or the text before the comma when nothing follows the word.
#include <string>
#include <vector>

#include "controls/player/player.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/memory.h"

namespace
{

bool Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string Utf8Of(RyNameRef name)
{
    char *bytes = nullptr;
    uint32_t count = 0;
    RY_FUZZ_CHECK(RyStringConvertToUTF8(RyNameGetString(name), bytes, count));
    std::string text(bytes, count);
    RyMemoryDeallocate(bytes);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    RyFuzzStartFoundation();
    RyOwned<RyString> text;
    if (!RyStringCreateWithBytes(data, uint32_t(size), kRyStringEncodingUTF8, false, text.out()))
    {
        RyFuzzDropError();
        return 0;
    }
    // The text as the parser sees it, through the same conversion.
    char *bytes = nullptr;
    uint32_t count = 0;
    RY_FUZZ_CHECK(RyStringConvertToUTF8(text, bytes, count));
    std::string all(bytes, count);
    RyMemoryDeallocate(bytes);
    std::vector<RyPlayerCallback> entries;
    RY_FUZZ_CHECK(RyPlayerParseCallbacks(text, entries));
    RyFuzzReport(!entries.empty());
    size_t index = 0, at = 0;
    while (!all.empty() && at <= all.size())
    {
        size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(at, end - at);
        size_t comma = line.find(',');
        if (comma == std::string::npos) break;
        RY_FUZZ_CHECK(index < entries.size());
        size_t word = comma + 1;
        while (word < line.size() && Blank(line[word]))
            word++;
        size_t after = word;
        while (after < line.size() && !Blank(line[after]))
            after++;
        RY_FUZZ_CHECK(Utf8Of(entries[index].message) == line.substr(word, after - word));
        std::string parameter = after < line.size() ? line.substr(after) : line.substr(0, comma);
        RY_FUZZ_CHECK(Utf8Of(entries[index].parameter) == parameter);
        index++;
        if (end == all.size()) break;
        at = end + 1;
    }
    RY_FUZZ_CHECK(index == entries.size());
    RyFuzzDropError();
    return 0;
}
