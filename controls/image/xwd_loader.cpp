// The XWD loader: X window dumps of version 7. Pixels of 16 to 32 bits are decoded by the
// header's byte order and colour masks, whatever their width, so dumps of 24 bits and ones
// whose channels sit in other bytes read correctly; indexes beyond the colours are black.
// The raster is checked against the bytes the stream has left before it is read.
#include <cstdlib>
#include <cstring>

#include "controls/image/image_codecs_internal.h"

namespace
{

// Positions of the 32-bit words in the header, in file order, so the order can't change. The last
// named word is number 19, but 25 are read: together they make the 100 bytes that LoadHeader
// demands as the smallest header.
enum Field
{
    kHeaderSize,
    kVersion,
    kFormat,
    kDepth,
    kWidth,
    kHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitOrder,
    kBitmapPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRGB,
    kColorMapEntries,
    kColorCount,
    kFieldCount = 25,
};

// The header words are stored with the highest byte first, whatever the byte order of the pixels
// or of the machine.
uint32_t Get32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

struct Channel
{
    uint32_t mask, shift, bits;
};

// Describes the run of set bits that starts at the mask's lowest one: 0xF800 gives a shift of 11
// and 5 bits. A zero mask is handled apart because __builtin_ctz is undefined for it, and it
// yields 0 bits.
Channel ChannelOf(uint32_t mask)
{
    uint32_t shift = mask == 0 ? 0 : uint32_t(__builtin_ctz(mask));
    uint32_t bits = 0;
    // The sum is tested first, since a mask that reaches bit 31 would otherwise lead to a shift by
    // 32.
    while (bits + shift < 32 && (mask >> (shift + bits) & 1) != 0)
        bits++;
    return {mask, shift, bits};
}

// Brings a channel to eight bits. Wider ones lose their low bits, so 0x3FF of 10 bits becomes
// 0xFF; narrower ones are filled with zeros below, so 31 of 5 bits becomes 248.
uint32_t Scale(const Channel &channel, uint32_t pixel)
{
    uint32_t value = (pixel & channel.mask) >> channel.shift;
    if (channel.bits == 0) return 0;
    return channel.bits >= 8 ? value >> (channel.bits - 8) & 0xFF
                             : value << (8 - channel.bits) & 0xFF;
}

// LoadHeader has to run first: it fills the fields the other methods use and leaves the stream
// just after the name, where LoadFrames starts reading the colours.
class XWDImageLoader final : public RyImageLoader
{
  public:
    using RyImageLoader::RyImageLoader;
    RyImageFileFormat GetFormat() override { return kRyImageFileFormatXWD; }

  protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y,
                    RyStringRef &r_name, uint32_t &r_frame_count,
                    RyImageMetadata &r_metadata) override;
    bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count) override;

  private:
    void DecodeRow(const uint8_t *data, uint32_t *out) const;

    uint32_t m_fields[kFieldCount] = {};
    uint32_t m_colors[256] = {};
};

bool XWDImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x,
                                int32_t &r_hot_y, RyStringRef &r_name, uint32_t &r_frame_count,
                                RyImageMetadata &)
{
    uint8_t header[4 * kFieldCount];
    if (RyIOHandleRead(header, sizeof header, m_stream) != kRyIOStatusNormal) return false;
    for (int i = 0; i < kFieldCount; i++)
        m_fields[i] = Get32(header + 4 * i);
    uint32_t header_size = m_fields[kHeaderSize];
    // These limits size the fixed buffers. At most 256 colours fit the colour tables, and a header
    // of 100 to 356 bytes leaves a name of 0 to 256 bytes.
    if (m_fields[kVersion] != 7 || m_fields[kColorCount] > 256 || header_size < 100 ||
        header_size > 356)
        return false;
    uint32_t width = m_fields[kWidth], height = m_fields[kHeight], bpp = m_fields[kBitsPerPixel];
    if (!RyImageSizeIsAllowed(width, height, 1)) return false;
    // DecodeRow has a branch for 1, 4 and 8 bits and treats the rest as whole bytes, so a new
    // depth must be handled there too.
    bool known = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    // Each row must hold the pixels the width needs.
    if (!known || m_fields[kBytesPerLine] < (uint64_t{width} * bpp + 7) / 8) return false;
    // The longest name plus its terminator.
    char name[257];
    uint32_t name_length = header_size - 100;
    if (name_length != 0 && RyIOHandleRead(name, name_length, m_stream) != kRyIOStatusNormal)
        return false;
    name[name_length] = 0;
    RyStringRef name_value;
    // The length is measured again because the stored name may include its own terminator or
    // padding; the text ends at the first zero byte.
    if (!RyStringCreateWithNativeChars(name, uint32_t(std::strlen(name)), name_value)) return false;
    r_width = width;
    r_height = height;
    r_hot_x = r_hot_y = 0;
    r_name = name_value;
    r_frame_count = 1;
    return true;
}

void XWDImageLoader::DecodeRow(const uint8_t *data, uint32_t *out) const
{
    uint32_t width = m_fields[kWidth], bpp = m_fields[kBitsPerPixel];
    uint32_t count = m_fields[kColorCount];
    auto color = [&](uint32_t index) { return index < count ? m_colors[index] : 0xFF000000; };
    if (bpp == 1)
    {
        // The leftmost pixel is the highest bit: pixel 10 is tested with 0x20 in the second byte.
        for (uint32_t k = 0; k < width; k++)
            out[k] = (data[k / 8] & (0x80 >> (k % 8))) != 0 ? 0xFFFFFFFF : 0xFF000000;
        return;
    }
    if (bpp == 4)
    {
        // The low half of a byte comes first, so 0x21 gives index 1 and then index 2.
        for (uint32_t k = 0; k < width; k++)
            out[k] = color(k % 2 == 0 ? data[k / 2] & 0xF : data[k / 2] >> 4);
        return;
    }
    if (bpp == 8)
    {
        for (uint32_t k = 0; k < width; k++)
            out[k] = color(data[k]);
        return;
    }
    Channel red = ChannelOf(m_fields[kRedMask]), green = ChannelOf(m_fields[kGreenMask]),
            blue = ChannelOf(m_fields[kBlueMask]);
    uint32_t bytes = bpp / 8;
    bool msb_first = m_fields[kByteOrder] != 0;
    for (uint32_t k = 0; k < width; k++)
    {
        const uint8_t *p = data + size_t{k} * bytes;
        uint32_t v = 0;
        // Builds the pixel from its bytes, so the masks apply alike in both orders. Three bytes
        // are shifted by 16, 8 and 0 when the highest comes first, and by 0, 8 and 16 otherwise.
        for (uint32_t i = 0; i < bytes; i++)
            v |= uint32_t(p[i]) << (msb_first ? 8 * (bytes - 1 - i) : 8 * i);
        out[k] = 0xFF000000 | Scale(red, v) << 16 | Scale(green, v) << 8 | Scale(blue, v);
    }
}

bool XWDImageLoader::LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count)
{
    uint32_t count = m_fields[kColorCount];
    uint8_t table[256 * 12];
    if (count != 0 && RyIOHandleRead(table, size_t{count} * 12, m_stream) != kRyIOStatusNormal)
        return false;
    for (uint32_t i = 0; i < count; i++)
    {
        // An entry takes 12 bytes. After four bytes for the pixel come red, green and blue as
        // 16-bit values, of which the high byte is used. Entries are stored by their position in
        // the table, not by that pixel value.
        const uint8_t *p = table + 12 * i;
        m_colors[i] = 0xFF000000 | uint32_t(p[4]) << 16 | uint32_t(p[6]) << 8 | p[8];
    }
    uint32_t height = m_fields[kHeight], line = m_fields[kBytesPerLine];
    // Done before the allocations, so a header that promises more rows than the stream holds costs
    // no memory. The product is taken in 64 bits because both factors come from the file.
    int64_t left = RyIOHandleGetFileSize(m_stream) - RyIOHandleTell(m_stream);
    if (left < 0 || uint64_t(left) < uint64_t{line} * height || uint64_t(left) < line) return false;
    auto *row = static_cast<uint8_t *>(std::malloc(size_t{line} + 1));
    if (row == nullptr) return false;
    RyBitmapFrame *frames;
    if (!RyBitmapFramesCreateWithSize(m_fields[kWidth], height, frames))
    {
        // The row buffer has no owner but this function, so each way out after its allocation
        // frees it.
        std::free(row);
        return false;
    }
    bool read = true;
    for (uint32_t y = 0; y < height && read; y++)
    {
        read = RyIOHandleRead(row, line, m_stream) == kRyIOStatusNormal;
        if (read) DecodeRow(row, RyBitmapRow(frames[0].image, y));
    }
    std::free(row);
    return RyBitmapFramesFinishSingle(frames, read, r_frames, r_count);
}

} // namespace

RyImageLoader *RyXWDImageLoaderCreate(RyIOHandle *stream)
{
    return RyImageLoaderNew<XWDImageLoader>(stream);
}
