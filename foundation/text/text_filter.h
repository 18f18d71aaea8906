// Text filters: chains of small readers that turn native bytes or UTF-16 units into code points,
// case-folded and NFC-normalised on the fly, without copying the text. Under caseless
// normalisation the normaliser folds the text itself, between decomposing and composing it.
// Caseless and normalised comparison, search, hashing and wildcard matching walk two such chains
// side by side. Every filter can report how many source units lie before a marked code point, so
// results come back in units of the text as stored.
#pragma once

#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"

class RyTextFilter
{
  public:
    RyTextFilter() = default;
    RyTextFilter(const RyTextFilter &) = delete;
    RyTextFilter &operator=(const RyTextFilter &) = delete;

    // The code point at the current position.
    virtual uint32_t Current() = 0;
    // Moves past the current code point; answers whether another one follows.
    virtual bool Advance() = 0;
    // Whether there is a current code point.
    virtual bool HasMore() = 0;
    // Remembers the position of the current code point in the source text.
    virtual void Mark();
    // One more than the number of source units before the marked code point, counted from the
    // start, or from the end when the chain runs backwards.
    virtual uint32_t MarkedLength();
    // Destroying any filter of a chain destroys the whole chain.
    virtual ~RyTextFilter();
    virtual bool FeedInto(RyTextFilter *consumer);
    virtual bool ReadFrom(RyTextFilter *source);

  protected:
    RyTextFilter *m_source = nullptr;
    RyTextFilter *m_consumer = nullptr;

  private:
    friend class RyTextFilterChain;
};

class RyUnicodeSourceFilter final : public RyTextFilter
{
  public:
    RyUnicodeSourceFilter(const char16_t *units, uint32_t count, bool backwards)
        : m_units(units), m_count(count), m_backwards(backwards)
    {
    }

    uint32_t Current() override;
    bool Advance() override;
    bool HasMore() override { return m_position < m_count; }
    void Mark() override { m_mark = m_position; }
    uint32_t MarkedLength() override { return m_mark + 1; }
    bool ReadFrom(RyTextFilter *source) override;

  private:
    const char16_t *m_units;
    uint32_t m_count;
    uint32_t m_position = 0;
    uint32_t m_mark = UINT32_MAX;
    bool m_pair = false;
    bool m_backwards;
};

class RyNativeSourceFilter final : public RyTextFilter
{
  public:
    RyNativeSourceFilter(const char *chars, uint32_t count, bool backwards)
        : m_chars(chars), m_count(count), m_backwards(backwards)
    {
    }

    uint32_t Current() override;
    bool Advance() override
    {
        if (m_position < m_count) m_position++;
        return m_position < m_count;
    }
    bool HasMore() override { return m_position < m_count; }
    void Mark() override { m_mark = m_position; }
    uint32_t MarkedLength() override { return m_mark + 1; }
    bool ReadFrom(RyTextFilter *source) override;

  private:
    const char *m_chars;
    uint32_t m_count;
    uint32_t m_mark = UINT32_MAX;
    uint32_t m_position = 0;
    bool m_backwards;
};

// Simple case folding of the source's code points.
class RyCaseFoldFilter final : public RyTextFilter
{
  public:
    uint32_t Current() override;
    bool Advance() override { return m_source->Advance(); }
    bool HasMore() override { return m_source->HasMore(); }
};

// NFC, one segment at a time: a code point and everything after it up to the next starter that
// never combines with what precedes it. A caseless normaliser reads unfolded code points and
// gives NFC of the folded NFD of each segment, which equals NFC of the whole text treated so,
// as its segments start only where decomposing, folding and decomposing again leave a starter
// that composes with nothing before it. Marked lengths are exact at segment boundaries and
// inside segments whose length normalisation keeps.
class RyNormalisingFilter final : public RyTextFilter
{
  public:
    RyNormalisingFilter(bool backwards, bool caseless)
        : m_backwards(backwards), m_caseless(caseless)
    {
    }

    uint32_t Current() override;
    bool Advance() override;
    bool HasMore() override { return m_index < m_count || m_source->HasMore(); }
    void Mark() override;
    uint32_t MarkedLength() override { return m_marked; }

  private:
    // A segment holds at most this many source units; NFC grows a text at most threefold.
    static constexpr uint32_t kSegmentUnits = 256;
    static constexpr uint32_t kBufferUnits = 3 * kSegmentUnits;

    void FillIfUsedUp();
    void FillForwards();
    void FillBackwards();
    void Normalise(uint32_t count);
    void FoldInPlace(uint32_t count);
    bool StartsSegment(uint32_t codepoint) const;

    uint32_t m_count = 0;
    uint32_t m_index = 0;
    uint32_t m_marked = 0;
    // The source's marked length at the start of the buffered segment, and the number of
    // source units the segment took.
    uint32_t m_segment_start = 0;
    uint32_t m_segment_units = 0;
    bool m_pair = false;
    bool m_backwards;
    bool m_caseless;
    // Left uninitialised: only the first m_count units are ever read.
    char16_t m_buffer[kBufferUnits];
};

// A chain built in place, for the comparison functions: no allocation at all.
class RyTextFilterChain
{
  public:
    RyTextFilterChain(const void *chars, uint32_t length, bool native, RyStringOptions options,
                      bool backwards);
    ~RyTextFilterChain();
    RyTextFilterChain(const RyTextFilterChain &) = delete;
    RyTextFilterChain &operator=(const RyTextFilterChain &) = delete;

    RyTextFilter &operator*() const { return *m_last; }
    RyTextFilter *operator->() const { return m_last; }

  private:
    RyUnicodeSourceFilter m_unicode;
    RyNativeSourceFilter m_native;
    RyCaseFoldFilter m_fold;
    RyNormalisingFilter m_normaliser;
    RyTextFilter *m_last;
};

// A new chain, source then case fold or normaliser or both, each stage as the option needs
// (a caseless normaliser folds by itself, so no case fold comes before it); kind
// kRyStringEncodingUTF16 reads UTF-16 units, any other kind native bytes (native text is never
// normalised). The caller destroys the chain through the filter it gets.
RY_API [[nodiscard]] bool RyTextFilterCreate(const void *chars, uint32_t length,
                                             RyStringEncoding kind, RyStringOptions option,
                                             bool backwards, RyTextFilter *&r_filter);
RY_API [[nodiscard]] bool RyTextFilterCreateForString(RyStringRef string, RyStringOptions option,
                                                      RyTextFilter *&r_filter);
RY_API [[nodiscard]] bool RyTextFilterCreateForData(RyDataRef data, RyStringEncoding kind,
                                                    RyStringOptions option,
                                                    RyTextFilter *&r_filter);

// Filtered comparison and search. Texts are (characters, length in units, native flag) triples;
// positions and lengths are in units of the text they refer to.
RY_API int32_t RyUnicodeCompare(const void *left, uint32_t left_length, bool left_native,
                                const void *right, uint32_t right_length, bool right_native,
                                RyStringOptions option);
RY_API void RyUnicodeSharedPrefix(const void *subject, uint32_t subject_length, bool subject_native,
                                  const void *pattern, uint32_t pattern_length, bool pattern_native,
                                  RyStringOptions option, uint32_t &r_subject_length,
                                  uint32_t &r_pattern_length);
RY_API void RyUnicodeSharedSuffix(const void *subject, uint32_t subject_length, bool subject_native,
                                  const void *pattern, uint32_t pattern_length, bool pattern_native,
                                  RyStringOptions option, uint32_t &r_subject_length,
                                  uint32_t &r_pattern_length);
RY_API [[nodiscard]] bool RyUnicodeBeginsWith(const void *subject, uint32_t subject_length,
                                              bool subject_native, const void *pattern,
                                              uint32_t pattern_length, bool pattern_native,
                                              RyStringOptions option, uint32_t *r_length);
RY_API [[nodiscard]] bool RyUnicodeEndsWith(const void *subject, uint32_t subject_length,
                                            bool subject_native, const void *pattern,
                                            uint32_t pattern_length, bool pattern_native,
                                            RyStringOptions option, uint32_t *r_length);
RY_API [[nodiscard]] bool RyUnicodeFirstIndexOf(const void *subject, uint32_t subject_length,
                                                bool subject_native, const void *pattern,
                                                uint32_t pattern_length, bool pattern_native,
                                                RyStringOptions option, uint32_t &r_index);
RY_API [[nodiscard]] bool RyUnicodeLastIndexOf(const void *subject, uint32_t subject_length,
                                               bool subject_native, const void *pattern,
                                               uint32_t pattern_length, bool pattern_native,
                                               RyStringOptions option, uint32_t &r_index);
RY_API [[nodiscard]] bool RyUnicodeContains(const void *subject, uint32_t subject_length,
                                            bool subject_native, const void *pattern,
                                            uint32_t pattern_length, bool pattern_native,
                                            RyStringOptions option);
RY_API [[nodiscard]] bool RyUnicodeFirstIndexOfChar(const void *subject, uint32_t subject_length,
                                                    bool subject_native, uint32_t codepoint,
                                                    RyStringOptions option, uint32_t &r_index);
RY_API [[nodiscard]] bool RyUnicodeLastIndexOfChar(const void *subject, uint32_t subject_length,
                                                   bool subject_native, uint32_t codepoint,
                                                   RyStringOptions option, uint32_t &r_index);
// The first start at which the whole delimiter matches, packed as the number of subject units
// the match covers times 2^32 plus the start.
RY_API [[nodiscard]] bool RyUnicodeFind(const void *subject, uint32_t subject_length,
                                        bool subject_native, const void *delimiter,
                                        uint32_t delimiter_length, bool delimiter_native,
                                        RyStringOptions option, uint64_t &r_found);
RY_API uint32_t RyUnicodeHash(const char16_t *units, uint32_t count, RyStringOptions option);
RY_API [[nodiscard]] bool RyUnicodeWildcardMatch(const void *subject, uint32_t subject_length,
                                                 bool subject_native, const void *pattern,
                                                 uint32_t pattern_length, bool pattern_native,
                                                 RyStringOptions option);
