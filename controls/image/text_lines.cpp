// The buffered line reader of the text image formats.
#include "controls/image/text_lines.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr size_t kChunk = 65536;

} // namespace

RyTextLines::~RyTextLines()
{
    std::free(m_buffer);
}

RyTextLines::FillResult RyTextLines::Fill()
{
    if (m_at_end) return kFillEnd;
    // Moves the unread bytes to the front, which invalidates the line handed out last and shifts
    // all offsets by the old start.
    if (m_start > 0)
    {
        std::memmove(m_buffer, m_buffer + m_start, m_end - m_start);
        m_end -= m_start;
        m_start = 0;
    }
    // One byte beyond the chunk stays free, so a last line without a line feed can still be
    // terminated at m_end.
    if (m_capacity - m_end < kChunk + 1)
    {
        if (m_capacity > kMaxLine + 2 * kChunk) return kFillError;
        size_t capacity = m_capacity == 0 ? 2 * kChunk : 2 * m_capacity;
        auto *grown = static_cast<char *>(std::realloc(m_buffer, capacity));
        if (grown == nullptr) return kFillError;
        m_buffer = grown;
        m_capacity = capacity;
    }
    size_t count = 0;
    RyIOStatus status = RyIOHandleReadUpTo(m_buffer + m_end, kChunk, m_stream, count);
    if (status == kRyIOStatusError) return kFillError;
    // The final read may bring bytes as well, so the end is only noted here and reported by the
    // next call.
    if (status == kRyIOStatusEndOfData) m_at_end = true;
    m_end += count;
    return count > 0 ? kFillData : kFillEnd;
}

bool RyTextLines::Next(const char *&r_line, size_t &r_length)
{
    size_t scanned = m_start;
    for (;;)
    {
        auto *feed =
            m_buffer == nullptr
                ? nullptr
                : static_cast<char *>(std::memchr(m_buffer + scanned, '\n', m_end - scanned));
        if (feed != nullptr)
        {
            size_t length = size_t(feed - (m_buffer + m_start));
            // Measured before the carriage return is dropped, so that byte counts towards the
            // bound.
            if (length > kMaxLine) return false;
            char *line = m_buffer + m_start;
            m_start += length + 1;
            if (length > 0 && line[length - 1] == '\r') length--;
            // Overwrites the line feed or carriage return inside the buffer, so no copy is made.
            line[length] = 0;
            r_line = line;
            r_length = length;
            return true;
        }
        // Bytes searched once are not searched again after a refill, which keeps long lines
        // linear.
        scanned = m_end;
        size_t before = m_start;
        if (m_end - m_start > kMaxLine) return false;
        FillResult filled = Fill();
        if (filled == kFillError) return false;
        if (filled == kFillEnd)
        {
            // The last line may end with the stream.
            if (m_end == m_start || m_buffer == nullptr) return false;
            char *line = m_buffer + m_start;
            size_t length = m_end - m_start;
            if (length > 0 && line[length - 1] == '\r') length--;
            // Fill always leaves room for the terminator.
            line[length] = 0;
            m_start = m_end;
            r_line = line;
            r_length = length;
            return true;
        }
        // Follows the bytes if Fill moved them: with start 10 and end 25, scanning resumes at 15.
        scanned -= before - m_start;
    }
}

bool RyTextParseInt32(const char *text, size_t length, int32_t &r_value)
{
    size_t at = 0;
    bool negative = false;
    if (at < length && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    // Refuses an empty text and a lone sign.
    if (at == length) return false;
    int64_t value = 0;
    for (; at < length; at++)
    {
        if (text[at] < '0' || text[at] > '9') return false;
        value = value * 10 + (text[at] - '0');
        // Allows one more than INT32_MAX so that -2147483648 passes; line by line the check also
        // keeps the 64-bit value from overflowing. Without a minus sign, 2147483648 is refused
        // below.
        if (value > int64_t{INT32_MAX} + 1) return false;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return false;
    r_value = int32_t(value);
    return true;
}
