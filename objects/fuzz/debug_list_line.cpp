// A line of the debugger's breakpoint or watch list over any bytes (read as UTF-16 code units,
// and the part count from the first byte): the parts agree with a plain splitter written here
// from the rules, lie in order inside the line and cover it but for the commas between them.
#include <algorithm>
#include <string>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/engine/debug_list_text.h"

namespace
{

// The rules one at a time: the first comma outside quotes, then plain commas, the last part
// taking the rest; false without a comma outside quotes.
bool PlainSplit(const std::u16string &line, uint32_t count, RyRange *r_parts)
{
    size_t comma = std::u16string::npos;
    bool quoted = false;
    for (size_t i = 0; i < line.size() && comma == std::u16string::npos; i++)
        if (line[i] == u'"')
            quoted = !quoted;
        else if (line[i] == u',' && !quoted)
            comma = i;
    if (comma == std::u16string::npos) return false;
    r_parts[0] = {0, uint32_t(comma)};
    size_t start = comma + 1;
    for (uint32_t part = 1; part < count; part++)
    {
        size_t end = part + 1 < count ? line.find(u',', start) : std::u16string::npos;
        if (end == std::u16string::npos) end = line.size();
        start = std::min(start, line.size());
        r_parts[part] = {uint32_t(start), uint32_t(end - start)};
        start = end + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    if (size == 0) return 0;
    uint32_t count = 2 + data[0] % 3;
    std::u16string units;
    for (size_t i = 1; i + 1 < size; i += 2)
        units.push_back(char16_t(data[i] | data[i + 1] << 8));
    RyOwned<RyString> line = RyFuzzString(units);
    RyRange parts[4], plain[4];
    bool split = RyDebugSplitListLine(line, count, parts);
    RY_FUZZ_CHECK(split == PlainSplit(units, count, plain));
    RyFuzzReport(split);
    if (!split) return 0;
    uint32_t end = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        RY_FUZZ_CHECK(parts[i].offset == plain[i].offset && parts[i].length == plain[i].length);
        RY_FUZZ_CHECK(parts[i].offset >= end && parts[i].offset + parts[i].length <= units.size());
        end = parts[i].offset + parts[i].length;
    }
    return 0;
}
