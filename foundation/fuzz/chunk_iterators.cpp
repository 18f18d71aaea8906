// Chunk iterators over every unit. Checks: chunks start inside the text or the sub-range and
// end there (words, characters and code points in the text), in order and without overlap;
// characters, code points and code units tile the range; lines and items are what splitting at the
// delimiter gives; the questions agree with the walk (counting gives the number of chunks walked,
// and every chunk walked that is not empty is found among them, no later than where it was walked).
#include <memory>
#include <string>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "foundation/text/text_chunk.h"

namespace
{

constexpr uint32_t kUnitCount = 10;
constexpr size_t kLongestText = 512;

using Iterator = std::unique_ptr<RyTextChunkIterator>;

std::vector<RyRange> Walk(RyTextChunkIterator &iterator)
{
    std::vector<RyRange> chunks;
    while (iterator.Next())
        chunks.push_back(iterator.GetChunk());
    return chunks;
}

// Splits at every delimiter; a delimiter at the very end ends the last chunk instead of
// starting an empty one, and no text has no chunks.
std::vector<std::u16string> Split(const std::u16string &text, char16_t delimiter)
{
    std::vector<std::u16string> chunks;
    if (text.empty()) return chunks;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); i++)
        if (i == text.size() || text[i] == delimiter)
        {
            if (i == text.size() && start == i && !chunks.empty()) break;
            chunks.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return chunks;
}

size_t CodepointCount(const std::u16string &text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i++, count++)
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
            text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            i++;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    RyFuzzInput input(data, size);
    auto unit = RyTextChunkUnit(input.Below(kUnitCount));
    auto options = RyStringOptions(input.Below(4));
    bool ranged = input.Flag();
    uint32_t range_start = input.Byte(), range_length = input.Byte();
    char16_t line_delimiter = input.UInt16(), item_delimiter = input.UInt16();
    std::u16string text = input.Units().substr(0, kLongestText);

    RyOwned<RyString> string = RyFuzzString(text);
    RyOwned<RyString> line = RyFuzzString(std::u16string(1, line_delimiter));
    RyOwned<RyString> item = RyFuzzString(std::u16string(1, item_delimiter));
    RyRange sub_range = {range_start, range_length};
    const RyRange *range = ranged ? &sub_range : nullptr;
    auto make = [&]
    { return Iterator(RyTextChunkIteratorCreate(string, range, unit, line, item, options)); };
    Iterator iterator = make();
    RyFuzzDropError();
    if (iterator == nullptr) return 0;

    uint32_t first = 0, end = uint32_t(text.size());
    if (ranged)
    {
        first = range_start < end ? range_start : end;
        end = range_length < end - first ? first + range_length : end;
    }
    std::vector<RyRange> chunks = Walk(*iterator);
    // Words, characters and code points are found in the whole text, so the last one may pass
    // the sub-range.
    RyTextChunkUnit walked = RyTextChunkUnitForString(string, unit);
    bool whole_text = walked == kRyTextChunkUnitWord || walked == kRyTextChunkUnitCharacter ||
                      walked == kRyTextChunkUnitCodepoint;
    uint32_t limit = whole_text ? uint32_t(text.size()) : end;
    uint32_t position = first;
    for (RyRange chunk : chunks)
    {
        RY_FUZZ_CHECK(chunk.offset >= position && chunk.offset < end);
        RY_FUZZ_CHECK(chunk.length <= limit - chunk.offset);
        position = chunk.offset + chunk.length;
    }

    std::u16string part = text.substr(first, end - first);
    if (walked == kRyTextChunkUnitCharacter || walked == kRyTextChunkUnitCodepoint ||
        walked == kRyTextChunkUnitCodeunit)
    {
        uint32_t next = first;
        for (RyRange chunk : chunks)
        {
            RY_FUZZ_CHECK(chunk.offset == next && chunk.length > 0);
            next += chunk.length;
        }
        RY_FUZZ_CHECK(whole_text ? next >= end && next <= limit : next == end);
        if (walked == kRyTextChunkUnitCodeunit) RY_FUZZ_CHECK(chunks.size() == part.size());
        if (walked == kRyTextChunkUnitCodepoint)
            RY_FUZZ_CHECK(chunks.size() == CodepointCount(part));
    }
    char16_t delimiter = unit == kRyTextChunkUnitLine ? line_delimiter : item_delimiter;
    // The delimiter search matches whole code points, never half of a surrogate pair.
    bool whole_delimiter = delimiter < 0xD800 || delimiter > 0xDFFF;
    if ((unit == kRyTextChunkUnitLine || unit == kRyTextChunkUnitItem) &&
        options == kRyStringOptionExact && whole_delimiter)
    {
        std::vector<std::u16string> expected = Split(part, delimiter);
        RY_FUZZ_CHECK(chunks.size() == expected.size());
        for (size_t i = 0; i < chunks.size(); i++)
            RY_FUZZ_CHECK(text.substr(chunks[i].offset, chunks[i].length) == expected[i]);
    }

    RY_FUZZ_CHECK(make()->CountChunks() == chunks.size());
    // Searches match whole code points, and under normalisation whole combining sequences, so a
    // chunk that splits either is not found where it was walked.
    bool surrogates = false;
    for (char16_t u : text)
        surrogates |= u >= 0xD800 && u <= 0xDFFF;
    if (chunks.empty() || surrogates || RyStringOptionsAreNormalized(options)) return 0;
    for (size_t k : {size_t(0), chunks.size() / 2, chunks.size() - 1})
    {
        // An empty needle is never found by offset.
        if (chunks[k].length == 0) continue;
        RyOwned<RyString> needle = RyFuzzString(text.substr(chunks[k].offset, chunks[k].length));
        RY_FUZZ_CHECK(make()->IsAmong(needle));
        uint32_t offset = make()->ChunkOffset(needle, 0, nullptr, true);
        // Code units answer their place in the whole text, other units their number.
        size_t latest = walked == kRyTextChunkUnitCodeunit ? chunks[k].offset + 1 : k + 1;
        RY_FUZZ_CHECK(offset >= 1 && offset <= latest);
    }
    RyFuzzDropError();
    return 0;
}
