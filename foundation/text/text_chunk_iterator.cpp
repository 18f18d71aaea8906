// The chunk iterator base, the character, code-point and code-unit iterators, and the factory
// that picks an iterator for a unit.
#include <new>

#include "foundation/strings/string_index.h"
#include "foundation/text/text_chunk_iterators.h"
#include "foundation/values/error.h"

// The text is retained here and released in the destructor, so it stays alive as long as the
// iterator does.
RyTextChunkIterator::RyTextChunkIterator(RyStringRef text, const RyRange *sub_range,
                                         RyTextChunkUnit unit)
    : m_text(RyValueRetain(text)), m_unit(unit)
{
    // A sub-range is clamped to the text, so that no chunk reaches past its end.
    uint32_t length = RyStringGetLength(text);
    RyRange range = sub_range != nullptr ? RyRangeClamp(*sub_range, length) : RyRange{0, length};
    m_start = range.offset;
    m_end = range.offset + range.length;
    // An empty range has no chunk to offer, so the iterator is exhausted before the first Next().
    m_exhausted = range.length == 0;
}

RyTextChunkIterator::~RyTextChunkIterator()
{
    RyValueRelease(m_text);
}

// Compares the current chunk in place, without copying it out of the text. Next() must have
// succeeded first, or there is no chunk to compare.
bool RyTextChunkIterator::ChunkMatches(RyStringRef needle, bool whole) const
{
    if (whole) return RyStringSubstringIsEqualTo(m_text, GetChunk(), needle, m_options);
    return RyStringSubstringContains(m_text, GetChunk(), needle, m_options);
}

// The result is 1-based and relative to the skipped chunks. With a skip of 2, three calls of
// Next() reach the third chunk, so a match in the fifth chunk returns 3. Zero means no match. The
// moves are counted in 64 bits because the largest skip plus one would overflow 32.
uint32_t RyTextChunkIterator::ChunkOffset(RyStringRef needle, int32_t skip, const uint32_t *bound,
                                          bool whole)
{
    // A negative skip skips nothing.
    for (int64_t moves = skip > 0 ? int64_t(skip) + 1 : 1; moves > 0; moves--)
        if (!Next()) return 0;
    // The bound limits how many chunks are tested after the skip, and a bound of 0 tests none.
    // Without a bound the loop ends when Next() fails.
    for (uint32_t index = 1; bound == nullptr || index <= *bound; index++)
    {
        if (ChunkMatches(needle, whole)) return index;
        if (!Next()) return 0;
    }
    return 0;
}

// Counts the chunks from the current position on and uses them up, so the iterator cannot be read
// afterwards.
uint32_t RyTextChunkIterator::CountChunks()
{
    uint32_t count = 0;
    while (Next())
        count++;
    return count;
}

// Tests whole chunks from the current position and stops on the first match, leaving the iterator
// there.
bool RyTextChunkIterator::IsAmong(RyStringRef needle)
{
    // An empty needle is refused at once, so it does not match an empty chunk, such as one between
    // two adjacent delimiters.
    if (RyStringIsEmpty(needle)) return false;
    while (Next())
        if (RyStringSubstringIsEqualTo(m_text, GetChunk(), needle, m_options)) return true;
    return false;
}

bool RyCharChunkIterator::Next()
{
    uint32_t start = Position();
    if (start >= m_end) return false;
    m_start = start;
    int32_t boundary = RyStringNextGraphemeBoundary(m_text, start);
    uint32_t end = uint32_t(boundary);
    // A negative boundary means that no further one was found, so the last character runs to the
    // end of the range.
    if (boundary < 0)
    {
        end = m_end;
        m_exhausted = true;
    }
    m_length = end - start;
    return true;
}

bool RyCodepointChunkIterator::Next()
{
    uint32_t start = Position();
    if (start >= m_end) return false;
    m_start = start;
    // A valid surrogate pair is one code point of two units; a lone surrogate is a chunk of its
    // own with one unit.
    m_length = RyStringIsValidSurrogatePair(m_text, start) ? 2 : 1;
    if (start + m_length == m_end) m_exhausted = true;
    return true;
}

bool RyCodeunitChunkIterator::Next()
{
    uint32_t start = Position();
    if (start >= m_end) return false;
    m_start = start;
    m_length = 1;
    // The flag is raised along with the last chunk, not by the failing call after it.
    if (start + 1 == m_end) m_exhausted = true;
    return true;
}

uint32_t RyCodeunitChunkIterator::ChunkOffset(RyStringRef needle, int32_t skip,
                                              const uint32_t *bound, bool whole)
{
    // The answer is the absolute 1-based position of the match in the text.
    RyRange found;
    uint32_t from = skip > 0 ? uint32_t(skip) : 0;
    if (!RyStringFind(m_text, {from, bound != nullptr ? *bound : m_end}, needle, m_options,
                      found) ||
        (whole && found.length != 1))
        return 0;
    return found.offset + 1;
}

// Each remaining unit is one chunk, so a subtraction gives the count and the iterator does not
// move.
uint32_t RyCodeunitChunkIterator::CountChunks()
{
    return m_end - Position();
}

bool RyCodeunitChunkIterator::IsAmong(RyStringRef needle)
{
    RyRange found;
    return RyStringFind(m_text, {0, m_end}, needle, m_options, found);
}

// Picks code units where they divide the text just as the asked unit would, so that the cheaper
// iterator can serve. The iterator then carries the code-unit kind, not the one asked for.
RyTextChunkUnit RyTextChunkUnitForString(RyStringRef text, RyTextChunkUnit unit)
{
    if ((unit == kRyTextChunkUnitCharacter && RyStringIsTrivial(text)) ||
        (unit == kRyTextChunkUnitCodepoint && RyStringIsBasic(text)))
        return kRyTextChunkUnitCodeunit;
    return unit;
}

// Kinds other than code unit and code point fall back to characters.
RyTextChunkUnit RyTextChunkUnitFromStringUnit(uint32_t kind)
{
    if (kind == kRyStringUnitCodeunit) return kRyTextChunkUnitCodeunit;
    if (kind == kRyStringUnitCodepoint) return kRyTextChunkUnitCodepoint;
    return kRyTextChunkUnitCharacter;
}

namespace
{

// Allocation does not throw a C++ exception; a failure raises the library's error and gives null,
// which callers must check.
template <typename Iterator, typename... Arguments> Iterator *New(Arguments... arguments)
{
    auto *iterator = new (std::nothrow) Iterator(arguments...);
    if (iterator == nullptr) RyErrorThrowOutOfMemory();
    return iterator;
}

// Raises the error itself when the delimiter is null, so callers need only return null.
bool HasDelimiter(RyStringRef delimiter)
{
    return delimiter != nullptr || RyErrorThrowGeneric(RySTR("the chunk delimiter is missing"));
}

RyTextChunkIterator *MakeDelimited(RyStringRef text, const RyRange *sub_range, RyTextChunkUnit unit,
                                   RyStringRef delimiter)
{
    if (!HasDelimiter(delimiter)) return nullptr;
    return New<RyDelimitedChunkIterator>(text, sub_range, unit, delimiter);
}

// Construction cannot report failure, so the chunks are found in a second step, and a half-filled
// iterator is deleted if that step fails.
RyTextChunkIterator *MakeBreak(RyStringRef text, const RyRange *sub_range, RyTextChunkUnit unit)
{
    auto *iterator = New<RyBreakChunkIterator>(text, sub_range, unit);
    if (iterator != nullptr && !iterator->Collect(sub_range))
    {
        delete iterator;
        return nullptr;
    }
    return iterator;
}

RyTextChunkIterator *Make(RyStringRef text, const RyRange *sub_range, RyTextChunkUnit unit,
                          RyStringRef line_delimiter, RyStringRef item_delimiter)
{
    switch (unit)
    {
    case kRyTextChunkUnitLine:
        return MakeDelimited(text, sub_range, unit, line_delimiter);
    case kRyTextChunkUnitItem:
        return MakeDelimited(text, sub_range, unit, item_delimiter);
    case kRyTextChunkUnitParagraph:
        return MakeDelimited(text, sub_range, unit, kRyLineEndString);
    case kRyTextChunkUnitWord:
        // Words need the line delimiter because an unclosed quoted word ends at the line end.
        if (!HasDelimiter(line_delimiter)) return nullptr;
        return New<RyWordChunkIterator>(text, sub_range, line_delimiter);
    case kRyTextChunkUnitSentence:
    case kRyTextChunkUnitTrueWord:
        return MakeBreak(text, sub_range, unit);
    case kRyTextChunkUnitCharacter:
        return New<RyCharChunkIterator>(text, sub_range, unit);
    case kRyTextChunkUnitCodepoint:
        return New<RyCodepointChunkIterator>(text, sub_range, unit);
    case kRyTextChunkUnitCodeunit:
        return New<RyCodeunitChunkIterator>(text, sub_range, unit);
    default:
        // An unknown unit gives null without raising an error, unlike a missing delimiter.
        return nullptr;
    }
}

} // namespace

// The caller owns the returned iterator and has to check it for null.
RyTextChunkIterator *RyTextChunkIteratorCreate(RyStringRef text, const RyRange *sub_range,
                                               RyTextChunkUnit unit, RyStringRef line_delimiter,
                                               RyStringRef item_delimiter, RyStringOptions options)
{
    RyTextChunkIterator *iterator =
        Make(text, sub_range, RyTextChunkUnitForString(text, unit), line_delimiter, item_delimiter);
    // Sentences and true words have already been collected by now, so the options affect only how
    // their chunks are compared.
    if (iterator != nullptr) iterator->SetOptions(options);
    return iterator;
}
