// Lines of the text image formats, read whole through a buffer: one handle call per buffer,
// however short the lines. A line longer than the bound fails rather than being cut, so rows
// of wide pictures are never split.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/io/handle.h"

class RyTextLines
{
  public:
    // Lines longer than this are refused: far more than any row the image limit allows.
    static constexpr size_t kMaxLine = size_t{1} << 22;

    explicit RyTextLines(RyIOHandle *stream) : m_stream(stream) {}
    ~RyTextLines();
    RyTextLines(const RyTextLines &) = delete;
    RyTextLines &operator=(const RyTextLines &) = delete;

    // The next line without its line end (line feed, carriage return and line feed, or the end
    // of the stream), zero-terminated, valid until the next call; false at the end of the
    // stream, on a read error and for a line beyond the bound.
    [[nodiscard]] bool Next(const char *&r_line, size_t &r_length);
    // Bytes not yet handed out as lines, buffered or still in the stream.
    int64_t Left() const
    {
        return int64_t(m_end - m_start) + RyIOHandleGetFileSize(m_stream) -
               RyIOHandleTell(m_stream);
    }

  private:
    enum FillResult
    {
        kFillData,
        kFillEnd,
        kFillError,
    };
    FillResult Fill();

    RyIOHandle *m_stream;
    char *m_buffer = nullptr;
    size_t m_capacity = 0;
    size_t m_start = 0;
    size_t m_end = 0;
    bool m_at_end = false;
};

// The whole text is one decimal integer in 32 bits, with an optional sign.
[[nodiscard]] bool RyTextParseInt32(const char *text, size_t length, int32_t &r_value);
