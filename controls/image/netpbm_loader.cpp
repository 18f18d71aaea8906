// The NetPBM loader, P1 to P6. The header and plain samples are tokens between whitespace,
// where a comment runs from "#" to the line end and may even split a token; a plain bitmap
// needs no separators, as each digit is a sample. Raw rasters are checked against the bytes
// the stream has left before any pixel is allocated.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "controls/image/image_codecs_internal.h"
#include "controls/image/text_lines.h"

namespace
{

// Turns a NetPBM stream into one bitmap frame in two steps that must run in order: LoadHeader
// parses the form, size and maximum into members, and LoadFrames picks its row layout and scaling
// from them. Both pull bytes through the same Reader, so what was buffered during the header is
// still there for the raster. The header ends with the separator after its last token unread, and
// the raw forms rely on that. Plain and raw samples then share one path that checks them against
// the maximum and stores opaque 32-bit pixels.
constexpr size_t kBufferSize = 65536;

bool IsWhitespace(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes of the stream through a buffer, one handle call per buffer.
class Reader
{
  public:
    explicit Reader(RyIOHandle *stream) : m_stream(stream) {}
    ~Reader() { std::free(m_buffer); }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // The next byte, or -1 at the end of the stream or on an error.
    int Peek()
    {
        // The buffer is refilled only once it is used up, so a Peek that returns a byte leaves it
        // at m_at; callers may then step over it with m_at++ alone.
        if (m_at == m_end && !Fill()) return -1;
        return m_buffer[m_at];
    }
    int Get()
    {
        int c = Peek();
        if (c >= 0) m_at++;
        return c;
    }
    // Bytes the stream and the buffer have left.
    int64_t Left()
    {
        // The handle stands ahead of the reader by the bytes still buffered. With a 1000-byte
        // stream wholly buffered and 20 bytes used, this gives 980 + 1000 - 1000 = 980.
        return int64_t(m_end - m_at) + RyIOHandleGetFileSize(m_stream) - RyIOHandleTell(m_stream);
    }
    bool Read(uint8_t *bytes, size_t count)
    {
        // Buffered bytes go first, as the handle has already passed them; the rest is read
        // straight into the caller's memory. For 300 bytes with 100 buffered, 100 are copied and
        // 200 read, and the empty buffer makes the next Peek refill.
        size_t buffered = m_end - m_at < count ? m_end - m_at : count;
        if (buffered != 0) std::memcpy(bytes, m_buffer + m_at, buffered);
        m_at += buffered;
        if (buffered == count) return true;
        return RyIOHandleRead(bytes + buffered, count - buffered, m_stream) == kRyIOStatusNormal;
    }
    // Whitespace and comments, then a token of at most capacity - 1 bytes; its length, 0 when
    // there is none. A comment inside the token is taken out of it.
    size_t Token(char *token, size_t capacity)
    {
        for (;;)
        {
            int c = Peek();
            if (c < 0) return 0;
            if (c == '#')
                SkipComment();
            else if (IsWhitespace(uint8_t(c)))
                m_at++;
            else
                break;
        }
        size_t length = 0;
        for (int c; (c = Peek()) >= 0 && !IsWhitespace(uint8_t(c));)
        {
            if (c == '#')
            {
                SkipComment();
                continue;
            }
            // Keeps one byte for the closing zero, so a 16-byte buffer takes 15 characters. A
            // longer token gives 0, the same as no token, and ParseNumber refuses that length.
            if (length + 1 >= capacity) return 0;
            token[length++] = char(c);
            m_at++;
        }
        // The whitespace that ended the token is not consumed. LoadFrames depends on this to find
        // the one separator byte before a raw raster.
        token[length] = 0;
        return length;
    }
    void SkipWhitespaceAndComments()
    {
        for (int c; (c = Peek()) >= 0;)
            if (c == '#')
                SkipComment();
            else if (IsWhitespace(uint8_t(c)))
                m_at++;
            else
                return;
    }

  private:
    void SkipComment()
    {
        // The line end is consumed with the comment. After "\r\n" the "\n" is left, to be taken as
        // whitespace.
        for (int c; (c = Get()) >= 0;)
            if (c == '\n' || c == '\r') return;
    }
    bool Fill()
    {
        if (m_buffer == nullptr)
        {
            m_buffer = static_cast<uint8_t *>(std::malloc(kBufferSize));
            if (m_buffer == nullptr) return false;
        }
        size_t count = 0;
        // A short read is not a failure: the last part of the stream comes back with a smaller
        // count, and only an error or a count of 0 ends the reading.
        if (RyIOHandleReadUpTo(m_buffer, kBufferSize, m_stream, count) == kRyIOStatusError)
            return false;
        m_at = 0;
        m_end = count;
        return count > 0;
    }

    RyIOHandle *m_stream;
    uint8_t *m_buffer = nullptr;
    size_t m_at = 0;
    size_t m_end = 0;
};

// Accepts a whole token whose value lies from low to high, both included; r_value is left alone on
// failure.
bool ParseNumber(const char *token, size_t length, uint32_t low, uint32_t high, uint32_t &r_value)
{
    int32_t value;
    if (length == 0 || !RyTextParseInt32(token, length, value)) return false;
    // Comparing with low in 64-bit signed arithmetic turns a negative value away before the
    // unsigned cast could make it large: -1 fails against a low of 0.
    if (value < int64_t{low} || uint32_t(value) > high) return false;
    r_value = uint32_t(value);
    return true;
}

class NetPBMImageLoader final : public RyImageLoader
{
  public:
    explicit NetPBMImageLoader(RyIOHandle *stream) : RyImageLoader(stream), m_reader(stream) {}
    RyImageFileFormat GetFormat() override { return kRyImageFileFormatNetPBM; }

  protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y,
                    RyStringRef &r_name, uint32_t &r_frame_count,
                    RyImageMetadata &r_metadata) override;
    bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count) override;

  private:
    bool ReadPlainSample(uint32_t &r_value);

    Reader m_reader;
    uint32_t m_form = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    // Stays 1 for the bitmap forms, whose header has no maximum, so the range check in LoadFrames
    // holds for them too.
    uint32_t m_maximum = 1;
};

bool NetPBMImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x,
                                   int32_t &r_hot_y, RyStringRef &r_name, uint32_t &r_frame_count,
                                   RyImageMetadata &)
{
    char token[256];
    size_t length = m_reader.Token(token, sizeof token);
    // The digit becomes m_form: 1 to 3 are the plain bitmap, grey and colour forms, 4 to 6 the
    // same three in raw bytes.
    if (length != 2 || token[0] != 'P' || token[1] < '1' || token[1] > '6') return false;
    m_form = uint32_t(token[1] - '0');
    length = m_reader.Token(token, sizeof token);
    if (!ParseNumber(token, length, 1, INT32_MAX, m_width)) return false;
    length = m_reader.Token(token, sizeof token);
    if (!ParseNumber(token, length, 1, INT32_MAX, m_height)) return false;
    if (m_form != 1 && m_form != 4)
    {
        length = m_reader.Token(token, sizeof token);
        if (!ParseNumber(token, length, 1, 65535, m_maximum)) return false;
    }
    if (!RyImageSizeIsAllowed(m_width, m_height, 1)) return false;
    r_width = m_width;
    r_height = m_height;
    r_hot_x = r_hot_y = 0;
    r_name = RyValueRetain(kRyEmptyString);
    r_frame_count = 1;
    return true;
}

bool NetPBMImageLoader::ReadPlainSample(uint32_t &r_value)
{
    // In "P1" data "101" is three samples, so Token can't be used: it would take the run as one
    // number.
    if (m_form == 1)
    {
        // Each digit is a sample, with or without separators.
        m_reader.SkipWhitespaceAndComments();
        int c = m_reader.Get();
        if (c != '0' && c != '1') return false;
        r_value = uint32_t(c - '0');
        return true;
    }
    char token[16];
    size_t length = m_reader.Token(token, sizeof token);
    return ParseNumber(token, length, 0, m_maximum, r_value);
}

bool NetPBMImageLoader::LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count)
{
    bool raw = m_form >= 4;
    bool bits = m_form == 1 || m_form == 4;
    uint32_t samples = m_form == 3 || m_form == 6 ? 3 : 1;
    uint32_t sample_bytes = m_maximum >= 256 ? 2 : 1;
    // A 10-pixel row takes (10 + 7) / 8 = 2 bytes in form 4, and 10 * 3 * 2 = 60 in form 6 with a
    // maximum of 256 or more.
    uint64_t row_bytes =
        m_form == 4 ? (uint64_t{m_width} + 7) / 8 : uint64_t{m_width} * samples * sample_bytes;
    uint8_t *row = nullptr;
    if (raw)
    {
        // The single whitespace byte ending the header, then the whole raster.
        if (m_reader.Get() < 0) return false;
        if (m_reader.Left() < int64_t(row_bytes * m_height)) return false;
        // P4 rows are unpacked in place, one sample a byte.
        size_t capacity = m_form == 4 ? std::max(size_t(row_bytes), size_t{m_width}) : row_bytes;
        row = static_cast<uint8_t *>(std::malloc(capacity + 1));
        if (row == nullptr) return false;
    }
    RyBitmapFrame *frames;
    if (!RyBitmapFramesCreateWithSize(m_width, m_height, frames))
    {
        std::free(row);
        return false;
    }
    RyBitmap *bitmap = frames[0].image;
    bool read = true;
    for (uint32_t y = 0; y < m_height && read; y++)
    {
        uint32_t *out = RyBitmapRow(bitmap, y);
        if (raw && !(read = m_reader.Read(row, size_t(row_bytes)))) break;
        if (m_form == 4) RyUnpackBits(row, row, m_width, 1, true);
        for (uint32_t x = 0; x < m_width && read; x++)
        {
            uint32_t value[3];
            for (uint32_t s = 0; s < samples; s++)
            {
                // Once a sample fails, value[s] may be unset, so the range check below looks at it
                // only while read is true.
                if (!raw)
                    read = read && ReadPlainSample(value[s]);
                else if (m_form == 4)
                    value[s] = row[x];
                else if (sample_bytes == 2)
                {
                    size_t at = (size_t{x} * samples + s) * 2;
                    // Two-byte samples have the high byte first: 0x12, 0x34 gives 4660.
                    value[s] = uint32_t(row[at]) << 8 | row[at + 1];
                }
                else
                    value[s] = row[size_t{x} * samples + s];
                if (read && value[s] > m_maximum) read = false;
                if (!read) break;
                // In a bitmap 1 is black, so 1 becomes 0 and 0 becomes 255. Other samples scale to
                // 0..255 rounding down: 7 of 15 gives 7 * 255 / 15 = 119. The largest product,
                // 65535 * 255, fits in 32 bits.
                value[s] = bits ? (1 - value[s]) * 255 : value[s] * 255 / m_maximum;
            }
            if (!read) break;
            uint32_t r = value[0], g = samples == 3 ? value[1] : r, b = samples == 3 ? value[2] : r;
            out[x] = 0xFF000000 | r << 16 | g << 8 | b;
        }
    }
    std::free(row);
    // Success and failure both leave through here once the frames exist, with read telling which.
    return RyBitmapFramesFinishSingle(frames, read, r_frames, r_count);
}

} // namespace

RyImageLoader *RyNetPBMImageLoaderCreate(RyIOHandle *stream)
{
    return RyImageLoaderNew<NetPBMImageLoader>(stream);
}
