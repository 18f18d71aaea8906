// The kinds of text chunk iterators that the factory makes.
#pragma once

#include "foundation/text/text_chunk.h"

// Grapheme clusters.
class RyCharChunkIterator : public RyTextChunkIterator
{
  public:
    using RyTextChunkIterator::RyTextChunkIterator;
    bool Next() override;
};

class RyCodepointChunkIterator : public RyTextChunkIterator
{
  public:
    using RyTextChunkIterator::RyTextChunkIterator;
    bool Next() override;
};

// Code units answer their count and offsets without iterating.
class RyCodeunitChunkIterator : public RyTextChunkIterator
{
  public:
    using RyTextChunkIterator::RyTextChunkIterator;
    bool Next() override;
    uint32_t ChunkOffset(RyStringRef needle, int32_t skip, const uint32_t *bound,
                         bool whole) override;
    uint32_t CountChunks() override;
    bool IsAmong(RyStringRef needle) override;
};

// Lines, paragraphs and items: the text between matches of a delimiter.
class RyDelimitedChunkIterator : public RyTextChunkIterator
{
  public:
    RyDelimitedChunkIterator(RyStringRef text, const RyRange *sub_range, RyTextChunkUnit unit,
                             RyStringRef delimiter);
    ~RyDelimitedChunkIterator() override;
    bool Next() override;
    uint32_t ChunkOffset(RyStringRef needle, int32_t skip, const uint32_t *bound,
                         bool whole) override;
    bool IsAmong(RyStringRef needle) override;
    RyStringRef GetDelimiter() const { return m_delimiter; }
    // Later chunks end at the new delimiter (retained); the current chunk keeps its end.
    void SetDelimiter(RyStringRef delimiter);

  private:
    // Decides whether the delimiter can be searched for as one byte of the native text.
    void ChooseByteSearch();
    bool FindDelimiter(uint32_t position, RyRange &r_found);

    RyStringRef m_delimiter;
    // Under caseless or normalised comparison a match can cover more or fewer units than the
    // delimiter has.
    uint32_t m_match_length;
    bool m_first = true;
    // The text's characters while the delimiter is searched for as a byte; null otherwise.
    const char *m_native = nullptr;
    char m_byte = 0;
};

// Words: runs of non-space units, or quoted words.
class RyWordChunkIterator : public RyTextChunkIterator
{
  public:
    RyWordChunkIterator(RyStringRef text, const RyRange *sub_range, RyStringRef line_delimiter);
    ~RyWordChunkIterator() override;
    bool Next() override;

  private:
    bool IsSpace(uint32_t index) const;

    RyStringRef m_line_delimiter;
    // The characters of an immutable native text, whose ASCII bytes are classed here; null
    // otherwise.
    const char *m_native = nullptr;
};

// Sentences and true words, found once by a break iterator of the default locale.
class RyBreakChunkIterator : public RyTextChunkIterator
{
  public:
    using RyTextChunkIterator::RyTextChunkIterator;
    ~RyBreakChunkIterator() override;
    // Finds every chunk; false when the break iterator or memory fails.
    bool Collect(const RyRange *sub_range);
    bool Next() override;

  private:
    bool Add(RyRange range);

    RyRange *m_ranges = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    uint32_t m_next = 0;
};
