// The BMP loader: OS/2 and Windows headers of 12 to 124 bytes, 1 to 32 bits per pixel, the two
// run-length forms and bit fields. Fields are read into byte buffers and taken apart here,
// so the process-wide byte order of the stream primitives is never touched. Uncompressed
// pixel data is checked against the bytes the stream has left before any row is allocated.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "controls/image/image_codecs_internal.h"

namespace
{

// Assembles the value byte by byte, low byte first, so the result does not depend on the host's
// byte order or on the pointer's alignment.
uint32_t Get16(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t Get32(const uint8_t *p)
{
    return Get16(p) | Get16(p + 2) << 16;
}

// The file's information header after LoadHeader has normalised it: height is positive, and 16-bit
// pixels without masks have become bit fields. Fields that a short header lacks stay 0 from the
// member's initialiser.
struct InfoHeader
{
    uint32_t size;
    int32_t width, height;
    uint32_t planes, bits, compression, image_size, x_ppm, y_ppm, colors_used, important;
    // In the order red, green, blue, alpha. A zero alpha mask means that the file carries no
    // alpha.
    uint32_t masks[4];
};

// These values are compared directly with the header's compression field. LoadHeader refuses
// anything above kBitFields, so a new form needs that test widened as well as a decoder.
enum : uint32_t
{
    kNone = 0,
    kRLE8 = 1,
    kRLE4 = 2,
    kBitFields = 3,
};

class BMPImageLoader final : public RyImageLoader
{
  public:
    using RyImageLoader::RyImageLoader;
    RyImageFileFormat GetFormat() override { return kRyImageFileFormatBMP; }

  protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y,
                    RyStringRef &r_name, uint32_t &r_frame_count,
                    RyImageMetadata &r_metadata) override;
    bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count) override;

  private:
    bool ReadUncompressed(RyBitmap *bitmap);
    bool ReadRunLength(RyBitmap *bitmap);
    uint32_t RowOf(uint32_t line) const
    {
        return m_top_down ? line : uint32_t(m_info.height) - 1 - line;
    }

    InfoHeader m_info = {};
    bool m_top_down = false;
    bool m_os2 = false;
    uint32_t m_data_offset = 0;
    uint32_t m_colors[256] = {};
    // The number of valid entries in m_colors. Both decoders compare an index with it before they
    // look up a colour.
    uint32_t m_color_count = 0;
};

// Leaves the stream just past the headers and any separate masks, which is where LoadFrames
// expects the colour table. The results are assigned only after all checks have passed.
bool BMPImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x,
                                int32_t &r_hot_y, RyStringRef &r_name, uint32_t &r_frame_count,
                                RyImageMetadata &)
{
    // The 14-byte file header and the first 4 bytes of the information header, whose size field
    // decides how much more to read.
    uint8_t file[14 + 4];
    if (RyIOHandleRead(file, sizeof file, m_stream) != kRyIOStatusNormal) return false;
    // Bytes 6 to 9 are taken as two signed 16-bit hot spot coordinates, so 0xFFFF becomes -1.
    int32_t hot_x = int16_t(Get16(file + 6)), hot_y = int16_t(Get16(file + 8));
    m_data_offset = Get32(file + 10);
    m_info.size = Get32(file + 14);
    uint8_t info[120];
    switch (m_info.size)
    {
    // The short OS/2 header has 16-bit unsigned dimensions, so neither can be negative.
    // Compression and colours_used stay 0, which means uncompressed pixels and a full colour
    // table.
    case 12:
        if (RyIOHandleRead(info, 8, m_stream) != kRyIOStatusNormal) return false;
        m_os2 = true;
        m_info.width = int32_t(Get16(info));
        m_info.height = int32_t(Get16(info + 2));
        m_info.planes = Get16(info + 4);
        m_info.bits = Get16(info + 6);
        break;
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
        // The size counts its own 4 bytes, which are already read, hence the subtraction. The
        // largest header, 124, fills info exactly.
        if (RyIOHandleRead(info, m_info.size - 4, m_stream) != kRyIOStatusNormal) return false;
        m_info.width = int32_t(Get32(info));
        m_info.height = int32_t(Get32(info + 4));
        m_info.planes = Get16(info + 8);
        m_info.bits = Get16(info + 10);
        m_info.compression = Get32(info + 12);
        m_info.image_size = Get32(info + 16);
        m_info.x_ppm = Get32(info + 20);
        m_info.y_ppm = Get32(info + 24);
        m_info.colors_used = Get32(info + 28);
        m_info.important = Get32(info + 32);
        // Reads just the masks that the header has room for: none at size 40, three at 52 (48
        // bytes remain and the fourth would end at 52), and all four from 56 up.
        for (uint32_t i = 0; i < 4 && 36 + 4 * i + 4 <= m_info.size - 4; i++)
            m_info.masks[i] = Get32(info + 36 + 4 * i);
        break;
    default:
        return false;
    }
    if (m_info.planes != 1 || m_info.compression > kBitFields) return false;
    // A 40-byte header has no room for masks, so three of them follow it in the stream. They must
    // be consumed here even to keep the position right for what comes next; alpha stays 0.
    if (m_info.compression == kBitFields && m_info.size == 40)
    {
        if (RyIOHandleRead(info, 12, m_stream) != kRyIOStatusNormal) return false;
        for (uint32_t i = 0; i < 3; i++)
            m_info.masks[i] = Get32(info + 4 * i);
    }
    // Plain 16-bit pixels hold five bits a channel with the top bit unused. Giving them explicit
    // masks lets ReadUncompressed handle them in its bit-field branch, which is why its list of
    // plain depths has no 16.
    if (m_info.compression == kNone && m_info.bits == 16)
    {
        m_info.compression = kBitFields;
        m_info.masks[0] = 0x7C00;
        m_info.masks[1] = 0x3E0;
        m_info.masks[2] = 0x1F;
        m_info.masks[3] = 0;
    }
    if (!m_os2 && m_info.height < 0)
    {
        // The smallest 32-bit integer has no positive counterpart, so negating it would overflow.
        if (m_info.height == INT32_MIN) return false;
        m_top_down = true;
        m_info.height = -m_info.height;
    }
    if (m_info.width < 0 ||
        !RyImageSizeIsAllowed(uint32_t(m_info.width), uint32_t(m_info.height), 1))
        return false;
    r_width = uint32_t(m_info.width);
    r_height = uint32_t(m_info.height);
    r_hot_x = hot_x;
    r_hot_y = hot_y;
    r_name = RyValueRetain(kRyEmptyString);
    r_frame_count = 1;
    return true;
}

// Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which round up to 3
// words or 12 bytes. The product is 64-bit so that a wide row does not wrap before the division.
uint32_t RowBytes(uint32_t bits, uint32_t width)
{
    return uint32_t((uint64_t{bits} * width + 31) / 32 * 4);
}

struct Channel
{
    uint32_t mask, shift, max;
};

// Splits a mask into its shift and largest value: 0x7C00 gives shift 10 and max 31. A zero mask is
// kept away from __builtin_ctz, whose result is undefined for 0, and gets max 1 so that Scale
// never divides by zero.
Channel ChannelOf(uint32_t mask)
{
    uint32_t shift = mask == 0 ? 0 : uint32_t(__builtin_ctz(mask));
    uint32_t max = mask >> shift;
    return {mask, shift, max == 0 ? 1 : max};
}

// Stretches a channel to 0-255, rounding down: with max 31, a value of 31 gives 255 and 16 gives
// 4080 / 31 = 131. The product is 64-bit because a mask may be up to 32 bits wide.
uint32_t Scale(const Channel &channel, uint32_t pixel)
{
    return uint32_t(uint64_t((pixel & channel.mask) >> channel.shift) * 255 / channel.max);
}

bool BMPImageLoader::ReadUncompressed(RyBitmap *bitmap)
{
    uint32_t bits = m_info.bits;
    bool fields = m_info.compression == kBitFields;
    bool known = fields
                     ? bits == 16 || bits == 24 || bits == 32
                     : bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
    if (!known) return false;
    uint32_t row_bytes = RowBytes(bits, bitmap->width);
    // The rows must all be there before they are read.
    int64_t left = RyIOHandleGetFileSize(m_stream) - RyIOHandleTell(m_stream);
    // The sign is tested first, since a negative remainder cast to unsigned would pass as a huge
    // one.
    if (left < 0 || uint64_t(left) < uint64_t{row_bytes} * bitmap->height) return false;
    // Rows of 1 to 4 bits are unpacked in place, one index a byte.
    size_t capacity = bits < 8 ? std::max(size_t{row_bytes}, size_t{bitmap->width}) : row_bytes;
    auto *row = static_cast<uint8_t *>(std::malloc(capacity + 1));
    if (row == nullptr) return false;
    Channel channels[4] = {ChannelOf(m_info.masks[0]), ChannelOf(m_info.masks[1]),
                           ChannelOf(m_info.masks[2]), ChannelOf(m_info.masks[3])};
    bool read = true;
    for (uint32_t line = 0; line < bitmap->height && read; line++)
    {
        read = RyIOHandleRead(row, row_bytes, m_stream) == kRyIOStatusNormal;
        if (!read) break;
        uint32_t *out = RyBitmapRow(bitmap, RowOf(line));
        uint32_t width = bitmap->width;
        if (fields)
        {
            uint32_t bytes = bits / 8;
            for (uint32_t x = 0; x < width; x++)
            {
                const uint8_t *p = row + size_t{x} * bytes;
                uint32_t pixel = bytes == 2   ? Get16(p)
                                 : bytes == 3 ? Get16(p) | uint32_t(p[2]) << 16
                                              : Get32(p);
                // Without an alpha mask the pixel is opaque; Scale on an empty mask would give 0
                // and make it transparent.
                uint32_t alpha = m_info.masks[3] != 0 ? Scale(channels[3], pixel) : 255;
                out[x] = alpha << 24 | Scale(channels[0], pixel) << 16 |
                         Scale(channels[1], pixel) << 8 | Scale(channels[2], pixel);
            }
        }
        else if (bits >= 24)
        {
            uint32_t bytes = bits / 8;
            for (uint32_t x = 0; x < width; x++)
            {
                const uint8_t *p = row + size_t{x} * bytes;
                // Bytes are stored blue, green, red. At 32 bits the fourth byte is skipped and
                // alpha is forced to 255.
                out[x] = 0xFF000000 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            }
        }
        else
        {
            if (bits < 8) RyUnpackBits(row, row, width, bits, true);
            for (uint32_t x = 0; x < width; x++)
            {
                uint32_t index = row[x];
                // The table may be shorter than the depth allows, so an index past its end gives
                // 0.
                out[x] = index < m_color_count ? m_colors[index] : 0;
            }
        }
    }
    std::free(row);
    return read;
}

// Decodes pairs of bytes. A nonzero first byte repeats the second; a zero first byte makes the
// second an escape: end of line, end of bitmap, a move, or a literal run. Data that runs out
// before the end marker gives false, even if pixels were already stored.
bool BMPImageLoader::ReadRunLength(RyBitmap *bitmap)
{
    bool four = m_info.compression == kRLE4;
    if (m_info.bits != (four ? 4u : 8u)) return false;
    // The whole run-length stream in one read: it is at most what the file has left.
    int64_t left = RyIOHandleGetFileSize(m_stream) - RyIOHandleTell(m_stream);
    if (left <= 0 || left > int64_t(UINT32_MAX)) return false;
    auto *data = static_cast<uint8_t *>(std::malloc(size_t(left)));
    if (data == nullptr) return false;
    bool ok = RyIOHandleRead(data, size_t(left), m_stream) == kRyIOStatusNormal;
    size_t at = 0, size = size_t(left);
    uint64_t x = 0, y = 0;
    // Pixels outside the bitmap are dropped but x still advances, so an overlong run does not
    // spill into the next row. The check on y also guards RowOf against wrapping.
    auto put = [&](uint32_t index)
    {
        if (index < m_color_count && x < bitmap->width && y < bitmap->height)
            RyBitmapRow(bitmap, RowOf(uint32_t(y)))[x] = m_colors[index];
        x++;
    };
    bool ended = false;
    while (ok && !ended)
    {
        if (at + 2 > size)
        {
            ok = false;
            break;
        }
        uint32_t n = data[at], v = data[at + 1];
        at += 2;
        if (n > 0)
        {
            for (uint32_t i = 0; i < n; i++)
                put(four ? (i % 2 == 0 ? v >> 4 : v & 0xF) : v);
            continue;
        }
        switch (v)
        {
        case 0:
            x = 0;
            y++;
            break;
        case 1:
            ended = true;
            break;
        case 2:
            if (at + 2 > size)
            {
                ok = false;
                break;
            }
            // A move adds to the position and stores nothing; the pixels passed over keep their
            // cleared value.
            x += data[at];
            y += data[at + 1];
            at += 2;
            break;
        default:
        {
            // Literal runs are padded to an even number of bytes. Five 4-bit indexes take 3 bytes
            // and occupy 4, and the check covers the padding too.
            size_t bytes = four ? (v + 1) / 2 : v;
            size_t padded = (bytes + 1) & ~size_t{1};
            if (at + padded > size)
            {
                ok = false;
                break;
            }
            for (uint32_t i = 0; i < v; i++)
                put(four ? (i % 2 == 0 ? data[at + i / 2] >> 4 : data[at + i / 2] & 0xF)
                         : data[at + i]);
            at += padded;
            break;
        }
        }
    }
    std::free(data);
    return ok;
}

// Continues from the position LoadHeader left: colour table, optional gap, then pixels.
bool BMPImageLoader::LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count)
{
    if (m_info.bits <= 8)
    {
        uint32_t limit = 1u << m_info.bits;
        // Zero colours used means a full table, for example 256 entries at 8 bits.
        uint32_t count = m_info.colors_used != 0 ? m_info.colors_used : limit;
        // A table longer than the indexes can reach is refused rather than allocated.
        if (count > limit || count > 256) return false;
        // OS/2 entries are blue, green, red; the others carry a fourth byte, which is ignored.
        uint32_t entry = m_os2 ? 3 : 4;
        uint8_t table[256 * 4];
        if (RyIOHandleRead(table, size_t{count} * entry, m_stream) != kRyIOStatusNormal)
            return false;
        for (uint32_t i = 0; i < count; i++)
        {
            const uint8_t *p = table + i * entry;
            m_colors[i] = 0xFF000000 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
        m_color_count = count;
    }
    // Files with a gap before the pixels say where the pixels start.
    if (int64_t(m_data_offset) > RyIOHandleTell(m_stream) &&
        RyIOHandleSeekSet(m_stream, m_data_offset) != kRyIOStatusNormal)
        return false;
    RyBitmapFrame *frames;
    if (!RyBitmapFramesCreateWithSize(uint32_t(m_info.width), uint32_t(m_info.height), frames))
        return false;
    RyBitmap *bitmap = frames[0].image;
    // Run-length data may leave pixels unwritten, so they need a defined value before decoding.
    RyBitmapClear(bitmap);
    bool read = m_info.compression == kRLE8 || m_info.compression == kRLE4
                    ? ReadRunLength(bitmap)
                    : ReadUncompressed(bitmap);
    if (read)
    {
        bitmap->has_transparency = bitmap->has_alpha = false;
        if (m_info.compression == kBitFields && m_info.masks[3] != 0)
            RyBitmapCheckTransparency(bitmap);
    }
    // Success and failure both hand the frames over here, with read telling them apart.
    return RyBitmapFramesFinishSingle(frames, read, r_frames, r_count);
}

} // namespace

RyImageLoader *RyBMPImageLoaderCreate(RyIOHandle *stream)
{
    return RyImageLoaderNew<BMPImageLoader>(stream);
}
