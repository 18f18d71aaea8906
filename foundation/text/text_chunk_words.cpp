// Words (space-separated, with quoted words), and the sentences and true words that a break
// iterator of the default locale finds.
#include "foundation/strings/string_index.h"
#include "foundation/text/locale.h"
#include "foundation/text/text_chunk_iterators.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

namespace
{

bool IsSpaceAt(RyStringRef text, uint32_t index)
{
    return RyUnicodeIsWhitespace(RyStringGetCharAtIndex(text, index));
}

} // namespace

void RyStringSkipWord(RyStringRef text, RyStringRef line_delimiter, RyStringOptions options,
                      bool skip_trailing_space, uint32_t &x_index)
{
    uint32_t length = RyStringGetLength(text);
    uint32_t index = x_index;
    if (index < length && RyStringGetCharAtIndex(text, index) == u'"')
    {
        // A quoted word ends after its closing quote, or takes the line end with it when the
        // line ends first. The line end is looked for only before the closing quote, so that
        // every search stays inside the word.
        uint32_t quote, line_end;
        if (!RyStringFirstIndexOfChar(text, u'"', index + 1, kRyStringOptionExact, quote))
            quote = length;
        if (RyStringFirstIndexOfStringInRange(text, line_delimiter,
                                              {index + 1, quote - (index + 1)}, options, line_end))
            index = line_end + RyStringGetLength(line_delimiter);
        else
            index = quote < length ? quote + 1 : length;
    }
    else if (index < length && !IsSpaceAt(text, index))
    {
        do
            index++;
        while (index < length && !IsSpaceAt(text, index));
    }
    if (skip_trailing_space)
        while (index < length && IsSpaceAt(text, index))
            index++;
    x_index = index;
}

RyWordChunkIterator::RyWordChunkIterator(RyStringRef text, const RyRange *sub_range,
                                         RyStringRef line_delimiter)
    : RyTextChunkIterator(text, sub_range, kRyTextChunkUnitWord),
      m_line_delimiter(RyValueRetain(line_delimiter))
{
    if (!RyStringIsMutable(text) && RyStringIsNative(text))
        m_native = RyStringGetNativeCharPtr(text);
}

bool RyWordChunkIterator::IsSpace(uint32_t index) const
{
    // ASCII is itself in the native character set: tab to carriage return and space.
    if (m_native != nullptr && uint8_t(m_native[index]) < 0x80)
        return (m_native[index] >= 0x09 && m_native[index] <= 0x0D) || m_native[index] == ' ';
    return IsSpaceAt(m_text, index);
}

RyWordChunkIterator::~RyWordChunkIterator()
{
    RyValueRelease(m_line_delimiter);
}

bool RyWordChunkIterator::Next()
{
    uint32_t position = Position();
    while (position < m_end && IsSpace(position))
        position++;
    if (position >= m_end) return false;
    m_start = position;
    if (m_native != nullptr && m_native[position] != '"')
    {
        // An unquoted word runs to the next white space, which may lie past a sub-range.
        uint32_t length = RyStringGetLength(m_text);
        do
            position++;
        while (position < length && !IsSpace(position));
    }
    else
        RyStringSkipWord(m_text, m_line_delimiter, m_options, false, position);
    if (position >= m_end) m_exhausted = true;
    m_length = position - m_start;
    return true;
}

RyBreakChunkIterator::~RyBreakChunkIterator()
{
    RyMemoryDeallocate(m_ranges);
}

bool RyBreakChunkIterator::Add(RyRange range)
{
    if (m_count == m_capacity)
    {
        uint32_t capacity = m_capacity != 0 ? m_capacity * 2 : 16;
        RyRange *ranges;
        if (!RyMemoryReallocateUnits(m_ranges, capacity, ranges)) return false;
        m_ranges = ranges;
        m_capacity = capacity;
    }
    m_ranges[m_count++] = range;
    return true;
}

bool RyBreakChunkIterator::Collect(const RyRange *sub_range)
{
    // A sub-range is walked as a text of its own; its chunks are moved back to its offset.
    RyOwned<RyString> source;
    if (sub_range == nullptr)
        source.reset(RyValueRetain(m_text));
    else if (!RyStringCopySubstring(m_text, {m_start, m_end - m_start}, source.out()))
        return false;
    uint32_t offset = sub_range != nullptr ? m_start : 0;
    bool sentences = m_unit == kRyTextChunkUnitSentence;
    RyLocaleBreakIteratorRef iterator;
    if (!RyLocaleBreakIteratorCreate(
            kRyDefaultLocale, sentences ? kRyLocaleBreakSentence : kRyLocaleBreakWord, iterator))
    {
        if (!RyErrorIsPending()) RyErrorThrowGeneric(RySTR("the locale has no break iterator"));
        return false;
    }
    bool collected = RyLocaleBreakIteratorSetText(iterator, source);
    if (sentences)
    {
        uint32_t start = 0;
        for (int32_t boundary = RyLocaleBreakIteratorNext(iterator); collected && boundary >= 0;
             boundary = RyLocaleBreakIteratorNext(iterator))
        {
            collected = Add({start + offset, uint32_t(boundary) - start});
            start = uint32_t(boundary);
        }
    }
    else
    {
        RyRange word = {0, 0};
        while (collected && RyLocaleBreakIteratorNextWord(source, iterator, word))
            collected = Add({word.offset + offset, word.length});
    }
    RyLocaleBreakIteratorRelease(iterator);
    m_exhausted = m_count == 0;
    return collected;
}

bool RyBreakChunkIterator::Next()
{
    if (m_next >= m_count) return false;
    m_start = m_ranges[m_next].offset;
    m_length = m_ranges[m_next].length;
    m_next++;
    m_exhausted = m_next == m_count;
    return true;
}
