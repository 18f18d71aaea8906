// Offsets into a card's text counted in characters (grapheme clusters) rather than code units,
// a paragraph break counting one of each: the paragraphs are walked, each converted through
// the string's own index mapping.
#include <algorithm>

#include "controls/field/field.h"
#include "foundation/strings/string_index.h"
#include "foundation/values/error.h"

namespace
{

// The characters in the first units of the paragraph's text.
bool CharactersIn(const RyParagraph &paragraph, uint32_t units, uint64_t &r_count)
{
    RyRange mapped{0, 0};
    if (!RyStringUnmapGraphemeIndices(paragraph.GetText(), {0, units}, mapped)) return false;
    r_count = mapped.length;
    return true;
}

// The character offset of a code-unit offset; past the end, the end.
bool UnitToCharacter(RyParagraph *first, uint64_t offset, uint64_t &r_offset)
{
    uint64_t units = 0, characters = 0;
    for (RyParagraph *paragraph = first;; paragraph = paragraph->GetNext())
    {
        uint32_t length = paragraph->GetLength();
        uint64_t count = 0;
        if (offset - units <= length || paragraph->GetNext() == first)
        {
            if (!CharactersIn(*paragraph, uint32_t(std::min<uint64_t>(offset - units, length)),
                              count))
                return false;
            r_offset = characters + count;
            return true;
        }
        if (!CharactersIn(*paragraph, length, count)) return false;
        characters += count + 1;
        units += uint64_t(length) + 1;
    }
}

// The code-unit offset of a character offset; past the end, the end.
bool CharacterToUnit(RyParagraph *first, uint64_t offset, uint64_t &r_offset)
{
    uint64_t units = 0, characters = 0;
    for (RyParagraph *paragraph = first;; paragraph = paragraph->GetNext())
    {
        uint32_t length = paragraph->GetLength();
        uint64_t count = 0;
        if (!CharactersIn(*paragraph, length, count)) return false;
        if (offset - characters <= count || paragraph->GetNext() == first)
        {
            RyRange mapped{0, 0};
            uint64_t within = std::min(offset - characters, count);
            if (!RyStringMapGraphemeIndices(paragraph->GetText(), {0, uint32_t(within)}, mapped))
                return false;
            r_offset = units + std::min(mapped.length, length);
            return true;
        }
        characters += count + 1;
        units += uint64_t(length) + 1;
    }
}

uint32_t Clamp32(uint64_t value)
{
    return uint32_t(std::min<uint64_t>(value, UINT32_MAX));
}

// Both ends of the range through the conversion; a text that is not there maps to nothing.
bool ConvertRange(RyParagraph *first, RyRange range,
                  bool (*convert)(RyParagraph *, uint64_t, uint64_t &), RyRange &r_range)
{
    if (first == nullptr)
    {
        r_range = {0, 0};
        return true;
    }
    uint64_t start = 0, end = 0;
    if (!convert(first, range.offset, start) ||
        !convert(first, uint64_t(range.offset) + range.length, end))
        return false;
    r_range = {Clamp32(start), Clamp32(end - start)};
    return true;
}

} // namespace

uint32_t RyField::CountCharactersInRange(uint32_t part_id, uint32_t first, uint32_t last)
{
    RyRange characters{0, 0};
    if (last < first || !UnitRangeToCharacterRange(part_id, {first, last - first}, characters))
    {
        RyErrorReset();
        return 0;
    }
    return characters.length;
}

bool RyField::UnitRangeToCharacterRange(uint32_t part_id, RyRange range, RyRange &r_range)
{
    return ConvertRange(Paragraphs(part_id), range, UnitToCharacter, r_range);
}

bool RyField::CharacterRangeToUnitRange(uint32_t part_id, RyRange range, RyRange &r_range)
{
    return ConvertRange(Paragraphs(part_id), range, CharacterToUnit, r_range);
}
