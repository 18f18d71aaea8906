// The segment rule over any UTF-16 text, lone surrogates and long runs of marks included, both
// ways: the segments tile the text exactly, none is longer than the limit unless it is one
// character with only combining characters after it, and no cut falls inside a surrogate pair
// or before a combining character. Input: a byte whose bit 0 picks the direction, then the
// units, two bytes each, low byte first. The walker over the space bits cuts as the rule does.
#include <utility>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/utf16.h"
#include "foundation/text/unicode.h"
#include "objects/appearance/font_segments.h"

namespace
{

// Combining as the rule counts it: a basic-plane mark from U+0300 on.
bool IsCombining(char16_t unit)
{
    return unit >= 0x300 && !RyUtf16IsSurrogate(unit) && RyUnicodeIsCombiningMark(unit);
}

// The segment [start, start + length) of the units, checked against the rule.
void CheckSegment(const std::vector<char16_t> &units, uint32_t start, uint32_t length)
{
    RY_FUZZ_CHECK(length != 0);
    if (length > kRyFontSegmentLimit)
        for (uint32_t i = start + 1; i < start + length; i++)
            RY_FUZZ_CHECK(IsCombining(units[i]));
    // A cut at the start of the segment, inside the text.
    if (start != 0)
    {
        RY_FUZZ_CHECK(
            !(RyUtf16IsHighSurrogate(units[start - 1]) && RyUtf16IsLowSurrogate(units[start])));
        RY_FUZZ_CHECK(!IsCombining(units[start]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 1 + 2 * 4096) return 0;
    RyFuzzStartFoundation();
    bool from_end = (data[0] & 1) != 0;
    std::vector<char16_t> units((size - 1) / 2);
    for (size_t i = 0; i < units.size(); i++)
        units[i] = char16_t(data[1 + 2 * i] | data[2 + 2 * i] << 8);
    uint32_t remaining = uint32_t(units.size());
    uint32_t start = 0;
    std::vector<std::pair<uint32_t, uint32_t>> cuts;
    while (remaining != 0)
    {
        uint32_t length = RyFontNextSegmentLength(units.data() + start, remaining, from_end);
        RY_FUZZ_CHECK(length != 0 && length <= remaining);
        // From the end the segment is the last of what remains.
        cuts.emplace_back(from_end ? start + remaining - length : start, length);
        CheckSegment(units, cuts.back().first, length);
        remaining -= length;
        if (!from_end) start += length;
    }
    // The walker that finds the spaces first cuts exactly as the rule does, one segment at a
    // time.
    std::vector<uint64_t> spaces(RyFontSpaceWords(uint32_t(units.size())));
    RyFontFindSpaces(units.data(), uint32_t(units.size()), spaces.data());
    for (uint32_t i = 0; i < units.size(); i++)
        RY_FUZZ_CHECK((spaces[i / 64] >> (i % 64) & 1) == (units[i] == u' ' ? 1u : 0u));
    std::vector<std::pair<uint32_t, uint32_t>> walked;
    RyFontWalkSegments(units.data(), uint32_t(units.size()), spaces.data(), from_end,
                       [&](uint32_t offset, uint32_t length)
                       { walked.emplace_back(offset, length); });
    RY_FUZZ_CHECK(walked == cuts);
    RY_FUZZ_CHECK(RyFontNextSegmentLength(units.data(), 0, from_end) == 0);
    return 0;
}
