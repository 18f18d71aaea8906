// Delimited chunks (lines, paragraphs, items) and the searches for a needle that fills a whole
// delimited chunk.
#include <cstring>

#include "foundation/text/text_chunk_iterators.h"

namespace
{

// Whether a delimited chunk may begin at the index: at the start of the range or of the text,
// or just after a delimiter.
bool StartsChunk(RyStringRef text, uint32_t index, uint32_t range_start, RyStringRef delimiter,
                 RyStringOptions options)
{
    uint32_t matched;
    return index == 0 || index == range_start ||
           RyStringSharedSuffix(text, {0, index}, delimiter, options, matched);
}

// Whether a delimited chunk may end at the index: at the end of the range or just before a
// delimiter.
bool EndsChunk(RyStringRef text, uint32_t index, uint32_t range_end, RyStringRef delimiter,
               RyStringOptions options)
{
    uint32_t matched;
    return index >= range_end ||
           RyStringSharedPrefix(text, {index, 0xFFFFFFFF}, delimiter, options, matched);
}

} // namespace

// Both searches keep to the range they are given: searching again moves its start, never its
// end.
bool RyStringFindDelimitedMatch(RyStringRef text, RyStringRef needle, RyStringRef delimiter,
                                bool whole, RyStringOptions options, RyRange range,
                                uint32_t &r_offset)
{
    RyRange clamped = RyRangeClamp(range, RyStringGetLength(text));
    uint32_t end = clamped.offset + clamped.length;
    RyRange window = clamped;
    for (;;)
    {
        RyRange found;
        if (!RyStringFind(text, window, needle, options, found)) return false;
        uint32_t after = found.offset + found.length;
        if (whole && !StartsChunk(text, found.offset, clamped.offset, delimiter, options))
            window = {after, end - after};
        else if (whole && !EndsChunk(text, after, end, delimiter, options))
            window = {after + 1, end - (after + 1)};
        else
        {
            r_offset = found.offset;
            return true;
        }
    }
}

bool RyStringHasDelimitedChunk(RyStringRef needle, RyStringRef text, RyStringRef delimiter,
                               RyStringOptions options, RyRange range)
{
    RyRange clamped = RyRangeClamp(range, RyStringGetLength(text));
    uint32_t end = clamped.offset + clamped.length;
    RyRange window = clamped;
    for (;;)
    {
        RyRange found;
        if (!RyStringFind(text, window, needle, options, found)) return false;
        uint32_t after = found.offset + found.length;
        if (StartsChunk(text, found.offset, clamped.offset, delimiter, options) &&
            EndsChunk(text, after, end, delimiter, options))
            return true;
        window = {after, end - after};
    }
}

RyDelimitedChunkIterator::RyDelimitedChunkIterator(RyStringRef text, const RyRange *sub_range,
                                                   RyTextChunkUnit unit, RyStringRef delimiter)
    : RyTextChunkIterator(text, sub_range, unit), m_delimiter(RyValueRetain(delimiter)),
      m_match_length(RyStringGetLength(delimiter))
{
    ChooseByteSearch();
}

RyDelimitedChunkIterator::~RyDelimitedChunkIterator()
{
    RyValueRelease(m_delimiter);
}

void RyDelimitedChunkIterator::SetDelimiter(RyStringRef delimiter)
{
    RyStringRef old = m_delimiter;
    m_delimiter = RyValueRetain(delimiter);
    RyValueRelease(old);
    ChooseByteSearch();
}

// Nothing below "A" has a case or combines with what precedes it, so under every comparison
// option such a one-unit delimiter matches itself alone, and native text holds it only as that
// byte. The text must be immutable for its characters to stay where they are.
void RyDelimitedChunkIterator::ChooseByteSearch()
{
    m_native = nullptr;
    if (RyStringGetLength(m_delimiter) != 1 || RyStringIsMutable(m_text) ||
        !RyStringIsNative(m_text))
        return;
    char16_t unit = RyStringGetCharAtIndex(m_delimiter, 0);
    if (unit >= 0x41) return;
    m_native = RyStringGetNativeCharPtr(m_text);
    m_byte = char(unit);
}

bool RyDelimitedChunkIterator::FindDelimiter(uint32_t position, RyRange &r_found)
{
    if (m_native == nullptr)
        return RyStringFind(m_text, {position, m_end - position}, m_delimiter, m_options, r_found);
    const void *hit = memchr(m_native + position, m_byte, m_end - position);
    if (hit == nullptr) return false;
    r_found = {uint32_t(static_cast<const char *>(hit) - m_native), 1};
    return true;
}

bool RyDelimitedChunkIterator::Next()
{
    uint32_t position = Position();
    if (!m_first) position += m_match_length;
    if (position >= m_end) return false;
    m_start = position;
    m_first = false;
    RyRange found;
    if (FindDelimiter(position, found))
    {
        m_length = found.offset - position;
        m_match_length = found.length;
        if (found.offset + found.length == m_end) m_exhausted = true;
    }
    else
    {
        m_length = m_end - position;
        m_exhausted = true;
    }
    return true;
}

uint32_t RyDelimitedChunkIterator::ChunkOffset(RyStringRef needle, int32_t skip,
                                               const uint32_t *bound, bool whole)
{
    for (int64_t moves = skip > 0 ? int64_t(skip) + 1 : 1; moves > 0; moves--)
        if (!Next()) return 0;
    // The text from a chunk to the end is never empty, so it never is the empty needle, and
    // the empty needle is never found inside it.
    if (RyStringIsEmpty(needle)) return 0;
    // One search for the needle, then a count of the delimiters before it.
    uint32_t match;
    if (!RyStringFindDelimitedMatch(m_text, needle, m_delimiter, whole, m_options,
                                    {m_start, m_end - m_start}, match))
        return 0;
    uint32_t index = RyStringCount(m_text, {m_start, match - m_start}, m_delimiter, m_options) + 1;
    if (bound != nullptr && index > *bound) return 0;
    return index;
}

bool RyDelimitedChunkIterator::IsAmong(RyStringRef needle)
{
    if (!RyStringIsEmpty(needle))
        return RyStringHasDelimitedChunk(needle, m_text, m_delimiter, m_options,
                                         {m_start, m_end - m_start});
    while (Next())
        if (m_length == 0) return true;
    return !m_exhausted;
}
