// Ranges of a field's text as chunk expressions and locations: "char S to E of field N" in
// characters, "line L of field N" or "line L to M of field N" by paragraphs, "card field" for
// a card's field of a stack that addresses that way, and "x,y" in card coordinates.
#include "controls/field/field.h"
#include "controls/field/field_offsets.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_index.h"

namespace
{

// Overwrites r_text without releasing what it held, so a caller whose reference already owns a
// string has to release it first. The retain gives the caller a reference of its own to release.
void Empty(RyStringRef &r_text)
{
    r_text = RyValueRetain(kRyEmptyString);
}

// The paragraph number, from 1, of the paragraph that holds the offset.
uint32_t LineOf(RyParagraph *first, uint32_t offset, uint64_t &r_next)
{
    uint32_t number = 1;
    uint64_t start = 0;
    RyParagraph *paragraph = first;
    for (;;)
    {
        r_next = start + paragraph->GetLength() + 1;
        // The paragraphs form a ring, so the last is the one whose next is the first. An offset
        // past the text gets the last line's number instead of going round again.
        if (offset < r_next || paragraph->GetNext() == first) return number;
        start = r_next;
        number++;
        paragraph = paragraph->GetNext();
    }
}

} // namespace

bool RyField::NamesAsCardField()
{
    const RyObject *owner = GetOwner();
    RyObject *stack = GetStack();
    return owner != nullptr && owner->GetType() == kRyTypeCard && stack != nullptr &&
           stack->UsesHyperCardAddressing();
}

void RyField::DescribeCharChunk(RyExecContext &context, uint32_t part_id, uint32_t start,
                                uint32_t end, RyStringRef &r_text)
{
    RyOwned<RyString> text;
    RyRange characters;
    if (end < start) end = start;
    uint32_t number = 0;
    GetNumber(context, part_id, number);
    // The order matters: the range is checked against the exported text before it is turned from
    // string offsets into whole characters, and only then are the numbers read. A failure at any
    // step gives the empty string. Where each character takes one unit, 4 to 7 becomes "char 5 to
    // 7", and the empty range at 4 becomes "char 5 to 4".
    if (!ExportText(part_id, text.out()) || end > RyStringGetLength(text) ||
        !RyStringUnmapGraphemeIndices(text, {start, end - start}, characters) ||
        !RyStringFormat(r_text,
                        NamesAsCardField() ? "char %u to %u of card field %u"
                                           : "char %u to %u of field %u",
                        characters.offset + 1, characters.offset + characters.length, number))
        Empty(r_text);
}

void RyField::DescribeLineChunk(RyExecContext &context, uint32_t part_id, uint32_t start,
                                uint32_t end, RyStringRef &r_text)
{
    RyParagraph *first = Paragraphs(part_id);
    uint32_t number = 0;
    GetNumber(context, part_id, number);
    uint64_t next = 0;
    uint32_t line = first != nullptr ? LineOf(first, start, next) : 1;
    bool made;
    if (first != nullptr && end > next)
    {
        // The end is exclusive, so the last line is the one that holds the character before it.
        uint32_t last = LineOf(first, end - 1, next);
        made = RyStringFormat(r_text,
                              NamesAsCardField() ? "line %u to %u of card field %u"
                                                 : "line %u to %u of field %u",
                              line, last, number);
    }
    else
        made = RyStringFormat(
            r_text, NamesAsCardField() ? "line %u of card field %u" : "line %u of field %u", line,
            number);
    if (!made) Empty(r_text);
}

void RyField::DescribeLocation(uint32_t part_id, uint32_t offset, RyStringRef &r_text)
{
    // Set before the checks, so that each early return leaves a string the caller can release.
    Empty(r_text);
    RyParagraph *first = Paragraphs(part_id);
    // Only the text the open field shows as part 0 has a place on the card.
    if (GetOpenCount() == 0 || first == nullptr || TextId(part_id) != TextId(0)) return;
    RyFieldLocated at = RyFieldLocate(first, offset);
    int64_t top = GetTextOriginY();
    for (RyParagraph *paragraph = first; paragraph != at.paragraph;
         paragraph = paragraph->GetNext())
        top += paragraph->GetHeight(GetFixedLineHeight());
    int32_t x = 0, y = 0;
    at.paragraph->GetCaretX(at.index, GetFixedLineHeight(), x, y);
    RyOwned<RyString> made;
    if (RyStringFormat(made.out(), "%d,%d", int32_t(GetTextOriginX() + x), int32_t(top + y)))
    {
        // The location is made in a separate string, so a failed format keeps the empty one; on
        // success that one is released before its reference is overwritten.
        RyValueRelease(r_text);
        r_text = made.take();
    }
}
