// The XBM loader: the "#define" lines give the size, the hot spot and the name, and the C
// array after the "_bits[] = {" declaration holds the rows, least significant bit leftmost.
// Values on the declaration's own line count like any other.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "controls/image/image_codecs_internal.h"
#include "controls/image/text_lines.h"

namespace
{

// The index plus one is the code RyXBMParseDefine reports, and the switch in LoadHeader depends on
// it: "_width" is 1, "_height" 2, "_x_hot" 3 and "_y_hot" 4. Reordering the table would mix these
// values up. The last three suffixes are recognised, but their values go unused.
const char *const kSuffixes[] = {"_width",  "_height",  "_x_hot",          "_y_hot",
                                 "_format", "_ncolors", "_chars_per_pixel"};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A hexadecimal number as strtol reads one in base 16, from at; false when none is there.
bool ParseHex(const char *line, size_t length, size_t &x_at, uint32_t &r_value)
{
    // The position may be one past the length, because the previous call stepped over a separator
    // even if its number ended the line. Each test below therefore compares with the length before
    // it reads a character.
    size_t at = x_at;
    while (at < length && (IsBlank(line[at]) || line[at] == '\n' || line[at] == '\r'))
        at++;
    bool negative = false;
    if (at < length && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
    // The prefix is skipped when a hexadecimal digit follows it. In a lone "0x" the "0" itself is
    // read as the number and the scan stops at the "x".
    if (at + 2 < length && line[at] == '0' && (line[at + 1] == 'x' || line[at + 1] == 'X') &&
        HexDigit(line[at + 2]) >= 0)
        at += 2;
    if (at >= length || HexDigit(line[at]) < 0) return false;
    // Digits beyond the eighth push the highest ones out without an error. LoadFrames keeps the
    // low byte of the result, so "0x1FF" gives 0xFF there.
    uint32_t value = 0;
    for (; at < length && HexDigit(line[at]) >= 0; at++)
        value = value << 4 | uint32_t(HexDigit(line[at]));
    // Negation wraps as unsigned arithmetic does: "-1" becomes 0xFFFFFFFF, whose low byte is 0xFF.
    r_value = negative ? 0u - value : value;
    // Over the separator.
    x_at = at + 1;
    return true;
}

class XBMImageLoader final : public RyImageLoader
{
  public:
    explicit XBMImageLoader(RyIOHandle *stream) : RyImageLoader(stream), m_lines(stream) {}
    ~XBMImageLoader() override { std::free(m_rest); }
    RyImageFileFormat GetFormat() override { return kRyImageFileFormatXBM; }

  protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y,
                    RyStringRef &r_name, uint32_t &r_frame_count,
                    RyImageMetadata &r_metadata) override;
    bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count) override;

  private:
    RyTextLines m_lines;
    // What is left of the declaration line after its "{".
    char *m_rest = nullptr;
    // Kept beside the pointer because ParseHex takes a length.
    size_t m_rest_length = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
};

} // namespace

// Splits "#define foo_width 16" into the name "foo", the code 1 and the value 16. Code 0 means
// that no known suffix ends the name, which is then reported whole. The name points into the line
// and has no terminator, so it must be used with its length and while the line is still valid.
bool RyXBMParseDefine(const char *line, size_t length, const char *&r_name, size_t &r_name_length,
                      uint32_t &r_code, int32_t &r_value)
{
    if (length < 8 || std::memcmp(line, "#define ", 8) != 0) return false;
    size_t at = 8;
    while (at < length && IsBlank(line[at]))
        at++;
    size_t name = at;
    while (at < length && !IsBlank(line[at]))
        at++;
    // The line ended with the name, so there is no value to parse.
    if (at == length) return false;
    size_t name_length = at - name;
    while (at < length && IsBlank(line[at]))
        at++;
    size_t end = length;
    while (end > at && IsBlank(line[end - 1]))
        end--;
    if (!RyTextParseInt32(line + at, end - at, r_value)) return false;
    r_code = 0;
    for (uint32_t i = 0; i < std::size(kSuffixes); i++)
    {
        size_t suffix = std::strlen(kSuffixes[i]);
        // The length test comes first, so that a name shorter than the suffix is not compared from
        // before its start.
        if (name_length >= suffix &&
            std::memcmp(line + name + name_length - suffix, kSuffixes[i], suffix) == 0)
        {
            r_code = i + 1;
            name_length -= suffix;
            break;
        }
    }
    r_name = line + name;
    r_name_length = name_length;
    return true;
}

namespace
{

bool XBMImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x,
                                int32_t &r_hot_y, RyStringRef &r_name, uint32_t &r_frame_count,
                                RyImageMetadata &)
{
    char name[256];
    size_t name_length = 0;
    bool named = false;
    int32_t width = 0, height = 0, hot_x = 0, hot_y = 0;
    for (;;)
    {
        const char *line;
        size_t length;
        if (!m_lines.Next(line, length)) return false;
        if (length > 0 && line[0] == '#')
        {
            const char *defined;
            size_t defined_length;
            uint32_t code;
            int32_t value;
            if (!RyXBMParseDefine(line, length, defined, defined_length, code, value)) return false;
            if (code == 0) continue;
            if (!named)
            {
                // One byte of the buffer is kept for the terminator that is written once the
                // definitions end.
                if (defined_length >= sizeof name) return false;
                std::memcpy(name, defined, defined_length);
                name_length = defined_length;
                // The first definition with a known suffix fixes the image's name. Later ones
                // under another name are skipped, so they can't change the size or the hot spot.
                named = true;
            }
            else if (defined_length != name_length || std::memcmp(defined, name, name_length) != 0)
                continue;
            switch (code)
            {
            case 1:
                width = value;
                // The hot spot defaults to the centre, so a width of 16 gives 8. An explicit hot
                // spot must follow the size to count, as the size overwrites it.
                hot_x = value / 2;
                break;
            case 2:
                height = value;
                hot_y = value / 2;
                break;
            case 3:
                hot_x = value;
                break;
            case 4:
                hot_y = value;
                break;
            default:
                break;
            }
            continue;
        }
        // The first line that does not start with "#" has to be the array's declaration, and a
        // usable name and size must be known by then.
        if (!named || width <= 0 || height <= 0) return false;
        name[name_length] = 0;
        // The name may also stand inside an earlier word of the line ("s" in "static"): the
        // declaration is where it is followed by the array's suffix.
        const char *found = name_length == 0 ? nullptr : std::strstr(line, name);
        while (found != nullptr)
        {
            size_t end = size_t(found - line) + name_length;
            // In "static char s_bits[] = {" the name "s" first matches at 0, where "tatic"
            // follows, and then at 12, where the 11 characters of the suffix follow. The rest of
            // the line starts at 12 + 1 + 11 = 24.
            if (length - end >= 11 && std::memcmp(line + end, "_bits[] = {", 11) == 0) break;
            found = std::strstr(found + 1, name);
        }
        if (found == nullptr) return false;
        size_t after = size_t(found - line) + name_length + 11;
        m_rest_length = length - after;
        // The copy belongs to the loader: LoadFrames reads it later and the destructor frees it.
        // The extra byte holds the terminator and keeps the request from being zero bytes.
        m_rest = static_cast<char *>(std::malloc(m_rest_length + 1));
        if (m_rest == nullptr) return false;
        std::memcpy(m_rest, line + after, m_rest_length);
        m_rest[m_rest_length] = 0;
        break;
    }
    // Both values are known to be positive here, so the casts keep them. The name's string is
    // created after this check, which leaves nothing to release when the size is refused.
    if (!RyImageSizeIsAllowed(uint32_t(width), uint32_t(height), 1)) return false;
    RyStringRef name_value;
    if (!RyStringCreateWithNativeChars(name, uint32_t(name_length), name_value)) return false;
    m_width = uint32_t(width);
    m_height = uint32_t(height);
    r_width = m_width;
    r_height = m_height;
    r_hot_x = hot_x;
    r_hot_y = hot_y;
    r_name = name_value;
    r_frame_count = 1;
    return true;
}

bool XBMImageLoader::LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count)
{
    RyBitmapFrame *frames;
    if (!RyBitmapFramesCreateWithSize(m_width, m_height, frames)) return false;
    RyBitmap *bitmap = frames[0].image;
    const char *line = m_rest != nullptr ? m_rest : "";
    size_t length = m_rest_length, at = 0;
    bool read = true;
    for (uint32_t y = 0; y < m_height && read; y++)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        // Each row starts on a new byte. A width of 10 takes two bytes, and the second one
        // supplies two pixels while its other bits are dropped.
        for (uint32_t byte = 0; byte < (m_width + 7) / 8 && read; byte++)
        {
            uint32_t value;
            // A line without a further number is replaced by the next one, from its start. Rows of
            // the image need not match lines of the text, and running out of lines ends both outer
            // loops through read.
            while (!ParseHex(line, length, at, value))
            {
                read = m_lines.Next(line, length);
                at = 0;
                if (!read) break;
            }
            if (!read) break;
            uint8_t packed = uint8_t(value), pixels[8];
            uint32_t count = std::min(8u, m_width - byte * 8);
            RyUnpackBits(pixels, &packed, count, 1, false);
            for (uint32_t bit = 0; bit < count; bit++)
                row[byte * 8 + bit] = pixels[bit] != 0 ? 0xFFFFFFFF : 0xFF000000;
        }
    }
    // The frames are handed over on failure too, with read telling whether all the rows were
    // filled.
    return RyBitmapFramesFinishSingle(frames, read, r_frames, r_count);
}

} // namespace

RyImageLoader *RyXBMImageLoaderCreate(RyIOHandle *stream)
{
    return RyImageLoaderNew<XBMImageLoader>(stream);
}
