// Chunks of text and lists: resolving 1-based chunk ranges and indices (negative values count
// from the end) into a start and a count, and iterators that walk a string chunk by chunk.
// Positions are UTF-16 code-unit offsets (bytes for data, elements for proper lists).
#pragma once

#include "foundation/strings/string_compare.h"

// Answers the number of units of the value behind the context, inside the sub-range when one
// is given.
typedef uint32_t (*RyExtentsCountCallback)(void *context, const RyRange *sub_range);

// Resolution answers false only when a strict check fails, without an error. The lenient forms
// do not clamp against the total: the resolved range can lie past the end, and whoever reads
// the value at it clamps it (as every range-taking function of the foundation does).
//
// The rules themselves are inline, over a total that the caller answers when a check asks for
// it (clamped by RyExtentsClampTotal), so that a caller who knows its total resolves without a
// call; the exported forms count through their callback, at most once.
inline int64_t RyExtentsClampTotal(uint32_t total)
{
    return total > 0x7FFFFFFF ? 0x7FFFFFFF : total;
}

template <typename Total>
inline bool RyExtentsResolveRangeOver(bool strict, bool allow_before_first, bool allow_past_end,
                                      int32_t first, int32_t last, Total &&total, uint32_t &r_start,
                                      uint32_t &r_count)
{
    int64_t start = first < 0 ? total() + first : int64_t(first) - 1;
    int64_t end = last < 0 ? total() + last + 1 : int64_t(last);
    int64_t units = start < 0 ? end : end - start;
    if (strict)
    {
        if (start < -1 || (start == -1 && !allow_before_first) || units == 0 ||
            start + units > total() + 1 || (!allow_past_end && start + units == total() + 1))
            return false;
    }
    r_start = uint32_t(start > 0 ? start : 0);
    r_count = uint32_t(units > 0 ? units : 0);
    return true;
}

template <typename Total>
inline bool RyExtentsResolveIndexOver(bool strict, bool allow_before_first, bool allow_past_end,
                                      int32_t index, Total &&total, uint32_t &r_start,
                                      uint32_t &r_count)
{
    int64_t start = index < 0 ? total() + index : int64_t(index) - 1;
    if (strict)
    {
        if (start < -1 || (start == -1 && !allow_before_first) || start > total() ||
            (!allow_past_end && start == total()))
            return false;
    }
    r_start = uint32_t(start > 0 ? start : 0);
    r_count = start >= 0 ? 1 : 0;
    return true;
}

RY_API [[nodiscard]] bool RyExtentsResolveRange(bool strict, bool allow_before_first,
                                                bool allow_past_end, int32_t first, int32_t last,
                                                RyExtentsCountCallback count, void *context,
                                                const RyRange *sub_range, uint32_t &r_start,
                                                uint32_t &r_count);
RY_API [[nodiscard]] bool RyExtentsResolveIndex(bool strict, bool allow_before_first,
                                                bool allow_past_end, int32_t index,
                                                RyExtentsCountCallback count, void *context,
                                                uint32_t &r_start, uint32_t &r_count);

// Count callbacks; the context is a data value, a string or a proper list.
RY_API uint32_t RyExtentsCountBytes(void *data, const RyRange *sub_range);
RY_API uint32_t RyExtentsCountCodeunits(void *string, const RyRange *sub_range);
RY_API uint32_t RyExtentsCountGraphemes(void *string, const RyRange *sub_range);
RY_API uint32_t RyExtentsCountElements(void *list, const RyRange *sub_range);

RY_API [[nodiscard]] bool RyExtentsResolveByteRange(RyDataRef data, const RyRange *sub_range,
                                                    int32_t first, int32_t last, bool strict,
                                                    bool allow_before_first, bool allow_past_end,
                                                    uint32_t &r_start, uint32_t &r_count);
RY_API [[nodiscard]] bool RyExtentsResolveByteIndex(RyDataRef data, int32_t index, bool strict,
                                                    bool allow_before_first, bool allow_past_end,
                                                    uint32_t &r_start, uint32_t &r_count);
RY_API [[nodiscard]] bool
RyExtentsResolveCodeunitRange(RyStringRef string, const RyRange *sub_range, int32_t first,
                              int32_t last, bool strict, bool allow_before_first,
                              bool allow_past_end, uint32_t &r_start, uint32_t &r_count);
RY_API [[nodiscard]] bool RyExtentsResolveCodeunitIndex(RyStringRef string, int32_t index,
                                                        bool strict, bool allow_before_first,
                                                        bool allow_past_end, uint32_t &r_start,
                                                        uint32_t &r_count);
RY_API [[nodiscard]] bool
RyExtentsResolveGraphemeRange(RyStringRef string, const RyRange *sub_range, int32_t first,
                              int32_t last, bool strict, bool allow_before_first,
                              bool allow_past_end, uint32_t &r_start, uint32_t &r_count);
RY_API [[nodiscard]] bool RyExtentsResolveGraphemeIndex(RyStringRef string, int32_t index,
                                                        bool strict, bool allow_before_first,
                                                        bool allow_past_end, uint32_t &r_start,
                                                        uint32_t &r_count);
RY_API [[nodiscard]] bool RyExtentsResolveElementRange(RyProperListRef list,
                                                       const RyRange *sub_range, int32_t first,
                                                       int32_t last, bool strict,
                                                       bool allow_before_first, bool allow_past_end,
                                                       uint32_t &r_start, uint32_t &r_count);
RY_API [[nodiscard]] bool RyExtentsResolveElementIndex(RyProperListRef list, int32_t index,
                                                       bool strict, bool allow_before_first,
                                                       bool allow_past_end, uint32_t &r_start,
                                                       uint32_t &r_count);

enum RyTextChunkUnit : uint32_t
{
    kRyTextChunkUnitLine = 0,
    kRyTextChunkUnitParagraph = 1,
    kRyTextChunkUnitSentence = 2,
    kRyTextChunkUnitItem = 3,
    kRyTextChunkUnitTrueWord = 4,
    kRyTextChunkUnitWord = 5,
    kRyTextChunkUnitToken = 6,
    kRyTextChunkUnitCharacter = 7,
    kRyTextChunkUnitCodepoint = 8,
    kRyTextChunkUnitCodeunit = 9,
    kRyTextChunkUnitByte = 10,
};

// Walks a text chunk by chunk, forwards only. An iterator starts before its first chunk; the
// questions below consume the chunks they visit, so each question takes a fresh iterator.
class RyTextChunkIterator
{
  public:
    // Over the whole text, or over the sub-range of it when one is given.
    RyTextChunkIterator(RyStringRef text, const RyRange *sub_range, RyTextChunkUnit unit);
    RyTextChunkIterator(const RyTextChunkIterator &) = delete;
    RyTextChunkIterator &operator=(const RyTextChunkIterator &) = delete;
    virtual ~RyTextChunkIterator();

    // Makes the following chunk current; false when there is none.
    virtual bool Next() = 0;
    // The 1-based number of the first chunk after skip chunks that equals the needle (whole)
    // or contains it, counted from the first chunk after the skipped ones; 0 when none does or
    // when the answer would exceed the bound.
    virtual uint32_t ChunkOffset(RyStringRef needle, int32_t skip, const uint32_t *bound,
                                 bool whole);
    // The number of chunks from the current position on.
    virtual uint32_t CountChunks();
    // Whether some following chunk equals the needle.
    virtual bool IsAmong(RyStringRef needle);

    // The current chunk, in code units of the text.
    RyRange GetChunk() const { return {m_start, m_length}; }
    // Whether the current chunk is known to be the last one.
    bool IsExhausted() const { return m_exhausted; }
    RyTextChunkUnit GetUnit() const { return m_unit; }
    RyStringRef GetText() const { return m_text; }
    void SetOptions(RyStringOptions options) { m_options = options; }

  protected:
    // Where the current chunk ends.
    uint32_t Position() const { return m_start + m_length; }
    bool ChunkMatches(RyStringRef needle, bool whole) const;

    RyStringRef m_text;
    uint32_t m_start;
    uint32_t m_length = 0;
    bool m_exhausted;
    uint32_t m_end;
    RyStringOptions m_options = kRyStringOptionFolded;
    RyTextChunkUnit m_unit;
};

// A new iterator for the unit, owned by the caller, who deletes it; null for the token and
// byte units, which have no iterator here, and for a unit whose delimiter is missing (with an
// error pending). Lines and items end at their delimiters, paragraphs at line feeds; words
// keep the line delimiter, which ends an unclosed quoted word.
RY_API RyTextChunkIterator *RyTextChunkIteratorCreate(RyStringRef text, const RyRange *sub_range,
                                                      RyTextChunkUnit unit,
                                                      RyStringRef line_delimiter,
                                                      RyStringRef item_delimiter,
                                                      RyStringOptions options);
// Characters become code units in a trivial text, code points in a basic one.
RY_API RyTextChunkUnit RyTextChunkUnitForString(RyStringRef text, RyTextChunkUnit unit);
// The chunk unit of a text unit selector of the string-index mapping.
RY_API RyTextChunkUnit RyTextChunkUnitFromStringUnit(uint32_t kind);

// Finds the needle in the range; with whole set, only where it fills a whole delimited chunk.
RY_API [[nodiscard]] bool RyStringFindDelimitedMatch(RyStringRef text, RyStringRef needle,
                                                     RyStringRef delimiter, bool whole,
                                                     RyStringOptions options, RyRange range,
                                                     uint32_t &r_offset);
// Whether the needle is a whole delimited chunk of the text inside the range.
RY_API [[nodiscard]] bool RyStringHasDelimitedChunk(RyStringRef needle, RyStringRef text,
                                                    RyStringRef delimiter, RyStringOptions options,
                                                    RyRange range);
// Moves the index past the word that starts there: a run of non-space units, or a quoted word
// up to its closing quote or, when the line ends first, through the line delimiter. With
// skip_trailing_space set, the white space after the word is passed too.
RY_API void RyStringSkipWord(RyStringRef text, RyStringRef line_delimiter, RyStringOptions options,
                             bool skip_trailing_space, uint32_t &x_index);
