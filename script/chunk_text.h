// The text-chunk engine: given a text (or data) and one level of a chunk expression, it finds
// the code-unit range that level denotes inside the part already selected by the enclosing
// levels. Puts past the end of lines and items first insert the missing delimiters. Every
// operation takes the execution context first for its delimiters and compare options, and a
// failure leaves the context's status at error.
#pragma once

#include <cstdint>

#include "foundation/text/text_chunk.h"
#include "script/exec_context.h"

// A value with a selected range, narrowed once per level, outermost first. The range is
// {start, end - start}, or {end, 0} when end lies before start; an end past the value's length
// (0x7FFFFFFF or 0xFFFFFFFF for the whole) is clamped by every operation.
struct RyChunkSpan
{
    RyChunkSpan() = default;
    RyChunkSpan(const RyChunkSpan &) = delete;
    RyChunkSpan &operator=(const RyChunkSpan &) = delete;
    ~RyChunkSpan() { RyValueRelease(value); }

    // Takes over one reference; the span covers all of it.
    void Reset(RyValueRef new_value, uint32_t new_end = 0xFFFFFFFF)
    {
        RyValueRelease(value);
        value = new_value;
        start = 0;
        end = new_end;
        inserted = 0;
    }
    RyRange GetRange() const { return end < start ? RyRange{end, 0} : RyRange{start, end - start}; }

    // A string, or data once a byte level has converted it; owned.
    RyValueRef value = nullptr;
    uint32_t start = 0;
    uint32_t end = 0xFFFFFFFF;
    // Code units of delimiters inserted into the value by padding so far.
    uint32_t inserted = 0;
};

struct RyChunkLevel;
class RyTokenScanner;

// The iterator unit of a chunk type; 0 (line) for every type outside paragraph to byte.
RyTextChunkUnit RyChunkTypeToTextUnit(uint32_t type);

// The callback context of RyChunkCountCallback.
struct RyChunkCountContext
{
    RyStringRef text;
    uint32_t type;
    RyExecContext *context;
};
uint32_t RyChunkCountCallback(void *count_context, const RyRange *sub_range);

// The chunk an ordinal denotes, as a 0-based first chunk and a count (1, or 0 when there are
// none), counted inside the range when one is given. 810 for ordinals that do not apply to text.
void RyChunkResolveOrdinal(RyExecContext &context, uint32_t type, uint32_t ordinal,
                           RyValueRef value, const RyRange *range, uint32_t &r_first0,
                           uint32_t &r_count);
// The absolute range of `count` chunks from chunk `first0` of the range; r_pad is the number
// of line or item delimiters missing before the first chunk.
void RyChunkFindRange(RyExecContext &context, RyStringRef text, RyRange range, uint32_t type,
                      uint32_t first0, uint32_t count, uint32_t &r_start, uint32_t &r_end,
                      bool include_delimiter, bool inner_follows, uint32_t &r_pad);
void RyChunkNarrowByRange(RyExecContext &context, uint32_t type, int32_t first, int32_t last,
                          bool pad_for_put, bool include_delimiter, bool inner_follows,
                          RyChunkSpan &x_span);
void RyChunkNarrowByOrdinal(RyExecContext &context, uint32_t type, uint32_t ordinal,
                            bool pad_for_put, bool include_delimiter, bool inner_follows,
                            RyChunkSpan &x_span);
// Bytes work on the value's data form, which replaces the span's value.
[[nodiscard]] bool RyChunkNarrowBytesByRange(RyExecContext &context, int32_t first, int32_t last,
                                             RyChunkSpan &x_span);
void RyChunkNarrowBytesByOrdinal(RyExecContext &context, uint32_t ordinal, RyChunkSpan &x_span);
// Inserts `count` line or item delimiters at the span's end, moving the span past them.
void RyChunkPadDelimiters(RyExecContext &context, uint32_t type, uint32_t count,
                          RyChunkSpan &x_span);
// The selected part of the span's value; nothing happens when the span has none.
void RyChunkCopySpanText(RyExecContext &context, const RyChunkSpan &span, RyStringRef &r_string);
void RyChunkCopySpanData(RyExecContext &context, const RyChunkSpan &span, RyDataRef &r_data);

// Tokens of the script scanner, walked with the recording of scanner errors locked.
class RyTokenChunkIterator : public RyTextChunkIterator
{
  public:
    // Scans the text, or a copy of the range of it; null when the scanner cannot be made.
    static RyTokenChunkIterator *Create(RyStringRef text, const RyRange *sub_range);
    ~RyTokenChunkIterator() override;
    bool Next() override;

  private:
    RyTokenChunkIterator(RyStringRef text, const RyRange *sub_range, RyTokenScanner *scanner);

    RyTokenScanner *m_scanner;
    // Where the scanned text starts in the iterated one.
    uint32_t m_offset;
};
