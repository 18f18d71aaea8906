// The text filters and the ways chains of them are put together.
#include "foundation/text/text_filter.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "foundation/collections/data.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/string_internal.h"
#include "foundation/strings/utf16.h"
#include "foundation/text/text_filter_internal.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

// Room in the segment buffer is reckoned in UTF-16 units, of which a code point above 0xFFFF needs
// two.
uint32_t UnitsOf(uint32_t codepoint)
{
    return RyUtf16NeedsPair(codepoint) ? 2 : 1;
}

} // namespace

// Passes the mark up the chain, since positions are measured in units of the source text. The
// source is not checked for null, so a filter at the head of a chain cannot rely on this version.
void RyTextFilter::Mark()
{
    m_source->Mark();
}

uint32_t RyTextFilter::MarkedLength()
{
    return m_source->MarkedLength();
}

// Deleting any one filter deletes the whole chain, in both directions, so only one link may be
// deleted by its owner. The links are cut on both sides before each delete; otherwise the
// neighbour's destructor would come back and delete this filter again.
RyTextFilter::~RyTextFilter()
{
    RyTextFilter *consumer = m_consumer;
    RyTextFilter *source = m_source;
    m_consumer = nullptr;
    m_source = nullptr;
    if (consumer != nullptr)
    {
        consumer->m_source = nullptr;
        delete consumer;
    }
    if (source != nullptr)
    {
        source->m_consumer = nullptr;
        delete source;
    }
}

// Sets both ends of the link, which the destructor relies on. From then on the two filters share
// one lifetime.
bool RyTextFilter::FeedInto(RyTextFilter *consumer)
{
    consumer->m_source = this;
    m_consumer = consumer;
    return true;
}

bool RyTextFilter::ReadFrom(RyTextFilter *source)
{
    return source->FeedInto(this);
}

// Reads the code point at the position without moving, and notes in m_pair whether it spans two
// units. At the end it gives 0xFFFF, which a text may also contain, so the end must be told by the
// position and not by the value.
uint32_t RyUnicodeSourceFilter::Current()
{
    m_pair = false;
    if (m_position >= m_count) return 0xFFFF;
    if (!m_backwards)
    {
        uint32_t unit = m_units[m_position];
        // Only a high surrogate followed by a low one is joined; a lone surrogate is returned as
        // it stands.
        if (RyUtf16IsHighSurrogate(unit) && m_position + 1 < m_count &&
            RyUtf16IsLowSurrogate(m_units[m_position + 1]))
        {
            m_pair = true;
            return RyStringSurrogatesToCodepoint(unit, m_units[m_position + 1]);
        }
        return unit;
    }
    // The position counts units already read from the end. With 5 units and position 0 the index
    // is 4, the last unit.
    uint32_t index = m_count - m_position - 1;
    uint32_t unit = m_units[index];
    // Backwards, the low surrogate is met first and the high one lies before it. The units D83D
    // DE00 give U+1F600, as they do forwards.
    if (RyUtf16IsLowSurrogate(unit) && index > 0 && RyUtf16IsHighSurrogate(m_units[index - 1]))
    {
        m_pair = true;
        return RyStringSurrogatesToCodepoint(m_units[index - 1], unit);
    }
    return unit;
}

// The result tells whether another code point remains. Moving past the last one therefore returns
// false, although the position did change.
bool RyUnicodeSourceFilter::Advance()
{
    if (m_position >= m_count) return false;
    // The pair flag belongs to the current code point, whether or not it has been read.
    Current();
    m_position += m_pair ? 2 : 1;
    m_pair = false;
    return m_position < m_count;
}

// A source starts the chain and takes its text from memory, so it refuses to read from another
// filter.
bool RyUnicodeSourceFilter::ReadFrom(RyTextFilter *)
{
    return false;
}

uint32_t RyNativeSourceFilter::Current()
{
    if (m_position >= m_count) return 0;
    uint8_t byte = uint8_t(m_chars[m_backwards ? m_count - m_position - 1 : m_position]);
    // Windows-1252 differs from Latin-1 only in 0x80 to 0x9F: byte 0x80 becomes U+20AC, while 0xE9
    // is U+00E9 without a lookup.
    if (byte >= 0x80 && byte <= 0x9F) return RyUnicodeMapFromWindows1252(byte);
    return byte;
}

bool RyNativeSourceFilter::ReadFrom(RyTextFilter *)
{
    return false;
}

// Folds one code point to one code point, so positions in the source are unaffected. The class
// table answers for common units, and the slower property lookup serves the rest, including
// everything above 0xFFFF.
uint32_t RyCaseFoldFilter::Current()
{
    uint32_t codepoint = m_source->Current();
    if (codepoint <= 0xFFFF)
    {
        uint32_t found = RyTextUnitGetClass(char16_t(codepoint));
        if ((found & kRyTextUnitFoldsToOneUnit) != 0) return found & kRyTextUnitFoldMask;
    }
    return RyUnicodeGetCodepointProperty(codepoint, kRyUnicodePropertySimpleCaseFolding);
}

// Caseless reading has its own test for where a segment starts, and it must agree with the folding
// done in Normalise().
bool RyNormalisingFilter::StartsSegment(uint32_t codepoint) const
{
    return m_caseless ? RyTextCodepointStartsCaselessSegment(codepoint)
                      : RyTextCodepointStartsSegment(codepoint);
}

// Serves code points from the buffered segment and refills it when it is used up. The buffer is
// kept in text order in both directions, so reading backwards takes it from its end. 0xFFFF is
// given when the source has run out too.
uint32_t RyNormalisingFilter::Current()
{
    FillIfUsedUp();
    m_pair = false;
    if (m_index >= m_count) return 0xFFFF;
    if (!m_backwards)
    {
        uint32_t unit = m_buffer[m_index];
        if (RyUtf16IsHighSurrogate(unit) && m_index + 1 < m_count &&
            RyUtf16IsLowSurrogate(m_buffer[m_index + 1]))
        {
            m_pair = true;
            return RyStringSurrogatesToCodepoint(unit, m_buffer[m_index + 1]);
        }
        return unit;
    }
    uint32_t index = m_count - m_index - 1;
    uint32_t unit = m_buffer[index];
    if (RyUtf16IsLowSurrogate(unit) && index > 0 && RyUtf16IsHighSurrogate(m_buffer[index - 1]))
    {
        m_pair = true;
        return RyStringSurrogatesToCodepoint(m_buffer[index - 1], unit);
    }
    return unit;
}

bool RyNormalisingFilter::Advance()
{
    // This call fills an empty buffer and sets m_pair, so the step below is right even if the
    // caller has not read the current code point.
    Current();
    if (m_index >= m_count) return false;
    m_index += m_pair ? 2 : 1;
    m_pair = false;
    return HasMore();
}

void RyNormalisingFilter::Mark()
{
    if (m_index >= m_count)
    {
        // Between segments the source knows the position exactly.
        m_source->Mark();
        m_marked = m_source->MarkedLength();
        return;
    }
    // Inside a segment the normalised units do not line up with source units, so the mark is an
    // estimate capped at the segment's source length. If a segment starts at 10 and one source
    // unit became three, index 2 marks 11, not 12.
    m_marked = m_segment_start + (m_index < m_segment_units ? m_index : m_segment_units);
}

void RyNormalisingFilter::FillIfUsedUp()
{
    // Once the source is empty the buffer stays used up, and Current() reports the end.
    if (m_index < m_count || !m_source->HasMore()) return;
    m_source->Mark();
    m_segment_start = m_source->MarkedLength();
    if (m_backwards)
        FillBackwards();
    else
        FillForwards();
    // Filling leaves the source just past the segment, so the difference between the two marks is
    // the number of source units it covered.
    m_source->Mark();
    m_segment_units = m_source->MarkedLength() - m_segment_start;
    m_index = 0;
}

// The first code point is taken whatever it is, so each fill makes progress even if the text
// begins with a combining mark.
void RyNormalisingFilter::FillForwards()
{
    uint32_t count = RyStringCodepointToSurrogates(m_source->Current(), m_buffer);
    while (m_source->Advance())
    {
        uint32_t codepoint = m_source->Current();
        // The code point that stops the loop has been looked at but not passed, so it opens the
        // next segment. A run of marks longer than kSegmentUnits is split in the same way.
        if (StartsSegment(codepoint) || count + UnitsOf(codepoint) > kSegmentUnits) break;
        count += RyStringCodepointToSurrogates(codepoint, m_buffer + count);
    }
    Normalise(count);
}

void RyNormalisingFilter::FillBackwards()
{
    // Marks come first when reading backwards, so the segment grows towards the front of the
    // first kSegmentUnits units and ends with the base character that precedes the marks.
    uint32_t start = kSegmentUnits;
    for (;;)
    {
        uint32_t codepoint = m_source->Current();
        start -= UnitsOf(codepoint);
        RyStringCodepointToSurrogates(codepoint, m_buffer + start);
        // The source must move past the code point before the test for a segment start, because
        // the base character belongs to this segment. Swapping the two conditions would read it
        // again in the next one.
        if (!m_source->Advance() || StartsSegment(codepoint)) break;
        // With no room left in front, the next code point stays in the source for the following
        // segment.
        if (UnitsOf(m_source->Current()) > start) break;
    }
    uint32_t count = kSegmentUnits - start;
    // The segment moves to the front, where the other methods expect it. Source and target can
    // overlap, hence memmove.
    std::memmove(m_buffer, m_buffer + start, count * sizeof(char16_t));
    Normalise(count);
}

// Replaces the first count units of the buffer with their comparable form and sets m_count, which
// may grow or shrink.
void RyNormalisingFilter::Normalise(uint32_t count)
{
    m_count = count;
    if (m_caseless)
    {
        // Shortcut for the common single unit whose folded form needs no normalising: the table
        // gives the result directly.
        if (count == 1)
        {
            uint32_t found = RyTextUnitGetClass(m_buffer[0]);
            if ((found & kRyTextUnitPlainWhenFolded) != 0)
            {
                m_buffer[0] = char16_t(found & kRyTextUnitFoldMask);
                return;
            }
        }
        char16_t normalised[kBufferUnits];
        uint32_t normalised_count;
        if (RyTextFoldAndNormalise(m_buffer, count, normalised, kBufferUnits, normalised_count))
        {
            std::memcpy(m_buffer, normalised, normalised_count * sizeof(char16_t));
            m_count = normalised_count;
            return;
        }
        // A segment too long to decompose in place is folded as it stands and then composed.
        FoldInPlace(count);
    }
    // A lone code point below the combining marks is its own normal form.
    if ((count == 1 && m_buffer[0] < 0x300) || RyUnicodeIsNormalisedNFC(m_buffer, count)) return;
    char16_t *normalised;
    uint32_t normalised_count;
    // Comparison cannot fail, so a segment the normaliser cannot handle is compared as it is.
    if (!RyUnicodeNormaliseNFC(m_buffer, count, normalised, normalised_count)) return;
    // A result that would not fit the buffer is dropped and the segment stays as it was; the
    // allocated copy is freed either way.
    if (normalised_count <= kBufferUnits)
    {
        std::memcpy(m_buffer, normalised, normalised_count * sizeof(char16_t));
        m_count = normalised_count;
    }
    RyMemoryDeallocate(normalised);
}

// Only folds from one unit to one unit are applied, so the count stays the same and the buffer
// cannot overflow.
void RyNormalisingFilter::FoldInPlace(uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
    {
        uint32_t found = RyTextUnitGetClass(m_buffer[i]);
        if ((found & kRyTextUnitFoldsToOneUnit) != 0)
            m_buffer[i] = char16_t(found & kRyTextUnitFoldMask);
    }
}

// Builds the chain from member filters, without allocating. Both sources exist, but the one not
// used gets a null pointer and length 0. m_last is the end to read from.
RyTextFilterChain::RyTextFilterChain(const void *chars, uint32_t length, bool native,
                                     RyStringOptions options, bool backwards)
    : m_unicode(native ? nullptr : static_cast<const char16_t *>(chars), native ? 0 : length,
                backwards),
      m_native(native ? static_cast<const char *>(chars) : nullptr, native ? length : 0, backwards),
      m_normaliser(backwards, RyStringOptionsAreCaseless(options))
{
    m_last = native ? static_cast<RyTextFilter *>(&m_native) : &m_unicode;
    // Native text is not normalised, whatever the options say. When normalising applies, the
    // normaliser folds case itself, so the separate fold filter is left out.
    bool normalises = !native && RyStringOptionsAreNormalized(options);
    if (RyStringOptionsAreCaseless(options) && !normalises)
    {
        m_last->FeedInto(&m_fold);
        m_last = &m_fold;
    }
    if (normalises)
    {
        m_last->FeedInto(&m_normaliser);
        m_last = &m_normaliser;
    }
}

// This body runs before the members are destroyed. Were the links still set, the base destructor
// would call delete on members that were not allocated on their own.
RyTextFilterChain::~RyTextFilterChain()
{
    // The members die on their own; unlinked, none of them deletes another.
    for (RyTextFilter *filter :
         {static_cast<RyTextFilter *>(&m_unicode), static_cast<RyTextFilter *>(&m_native),
          static_cast<RyTextFilter *>(&m_fold), static_cast<RyTextFilter *>(&m_normaliser)})
    {
        filter->m_source = nullptr;
        filter->m_consumer = nullptr;
    }
}

// Builds the same chain on the heap. On success the caller owns r_filter, and deleting it frees
// every filter behind it; on failure r_filter is left unset.
bool RyTextFilterCreate(const void *chars, uint32_t length, RyStringEncoding kind,
                        RyStringOptions option, bool backwards, RyTextFilter *&r_filter)
{
    // Every encoding other than UTF-16 is read as native bytes.
    bool native = kind != kRyStringEncodingUTF16;
    RyTextFilter *last;
    if (native)
        last = new (std::nothrow)
            RyNativeSourceFilter(static_cast<const char *>(chars), length, backwards);
    else
        last = new (std::nothrow)
            RyUnicodeSourceFilter(static_cast<const char16_t *>(chars), length, backwards);
    if (last == nullptr) return RyErrorThrowOutOfMemory();
    bool normalises = !native && RyStringOptionsAreNormalized(option);
    bool caseless = RyStringOptionsAreCaseless(option);
    if (caseless && !normalises)
    {
        RyTextFilter *fold = new (std::nothrow) RyCaseFoldFilter;
        if (fold == nullptr)
        {
            delete last;
            return RyErrorThrowOutOfMemory();
        }
        last->FeedInto(fold);
        last = fold;
    }
    if (normalises)
    {
        RyTextFilter *normaliser = new (std::nothrow) RyNormalisingFilter(backwards, caseless);
        if (normaliser == nullptr)
        {
            // Folding and normalising exclude each other here, so the source is the only filter
            // built so far.
            delete last;
            return RyErrorThrowOutOfMemory();
        }
        last->FeedInto(normaliser);
        last = normaliser;
    }
    r_filter = last;
    return true;
}

// Reads the string's own storage forwards, and nothing here retains the string, so the caller must
// keep it alive.
bool RyTextFilterCreateForString(RyStringRef string, RyStringOptions option,
                                 RyTextFilter *&r_filter)
{
    const RyString *storage = RyStringStorage(string);
    return RyTextFilterCreate(storage->buffer, storage->owned.length,
                              RyStringStorageIsUnicode(storage) ? kRyStringEncodingUTF16
                                                                : kRyStringEncodingNative,
                              option, false, r_filter);
}

bool RyTextFilterCreateForData(RyDataRef data, RyStringEncoding kind, RyStringOptions option,
                               RyTextFilter *&r_filter)
{
    uint32_t length = RyDataGetLength(data);
    // The length turns from bytes into UTF-16 units, and an odd last byte is left out: 7 bytes
    // give 3 units.
    if (kind == kRyStringEncodingUTF16) length /= 2;
    return RyTextFilterCreate(RyDataGetBytePtr(data), length, kind, option, false, r_filter);
}
