// The XPM 3 loader: a colour table keyed by each pixel's characters, then one quoted string
// per row. Keys are found through a hash table, so a row costs the same whatever the number
// of colours. Lines are read whole, so wide rows are never cut.
#include <cstdlib>
#include <cstring>

#include "controls/image/image_codecs_internal.h"
#include "controls/image/text_lines.h"
#include "platform/interface/screen_context.h"

namespace
{

// Visual keys in rising precedence.
const char *const kVisualKeys[] = {"s", "m", "g4", "g", "c"};

// Quotes and commas count as separators, so the punctuation that closes a string does not become
// part of a colour's value.
bool IsSeparator(char c)
{
    return c == '\t' || c == ' ' || c == '"' || c == ',';
}

// Returns the key's rank in the table, which RyXPMParseColorLine compares to choose between
// visuals, or -1 for other words. The lengths must be equal, otherwise "g" would match the start
// of "g4".
int VisualKey(const char *token, size_t length)
{
    for (int i = 0; i < 5; i++)
        if (std::strlen(kVisualKeys[i]) == length &&
            std::memcmp(kVisualKeys[i], token, length) == 0)
            return i;
    return -1;
}

// Packs the characters with the first one highest: "ab" gives 0x6162. Four characters fill the
// result, so callers pass at most four. The cast to uint8_t keeps a character above 127 from being
// sign-extended over the ones before it.
uint32_t PackKey(const char *chars, uint32_t count)
{
    uint32_t key = 0;
    for (uint32_t i = 0; i < count; i++)
        key = key << 8 | uint8_t(chars[i]);
    return key;
}

// The quoted text of a line: first to last double quote.
bool QuotedText(const char *line, size_t length, size_t &r_start, size_t &r_end)
{
    const char *first = static_cast<const char *>(std::memchr(line, '"', length));
    if (first == nullptr) return false;
    size_t last = length;
    while (last > 0 && line[last - 1] != '"')
        last--;
    r_start = size_t(first - line) + 1;
    r_end = last - 1;
    // With a single quote in the line both searches find the same one, which puts the end one
    // before the start, and the line is refused. An empty pair of quotes passes with start equal
    // to end.
    return r_end >= r_start;
}

// The word must be given in lower case, because the text alone is folded.
bool EqualsCaseless(const char *text, size_t length, const char *word)
{
    if (std::strlen(word) != length) return false;
    for (size_t i = 0; i < length; i++)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
        if (c != word[i]) return false;
    }
    return true;
}

} // namespace

// Finds the value that follows a visual key. It may have several words: in "c light sea green m
// white", starting after the "c", the value is "light sea green", as "m" is the next key. It fails
// when nothing but separators remain.
bool RyXPMFindColorValue(const char *line, size_t from, size_t to, size_t &r_start, size_t &r_end)
{
    size_t at = from;
    while (at < to && IsSeparator(line[at]))
        at++;
    if (at >= to) return false;
    size_t start = at;
    while (at < to && !IsSeparator(line[at]))
        at++;
    // The end moves forward at the end of a word, so separators before the next key or the closing
    // quote stay outside the value.
    size_t end = at;
    for (;;)
    {
        while (at < to && IsSeparator(line[at]))
            at++;
        if (at >= to) break;
        size_t token = at;
        while (at < to && !IsSeparator(line[at]))
            at++;
        // The first word is taken without this test; from the second on, a visual key ends the
        // value.
        if (VisualKey(line + token, at - token) >= 0) break;
        end = at;
    }
    r_start = start;
    r_end = end;
    return true;
}

bool RyXPMParseColorValue(const char *text, size_t length, uint32_t &r_color)
{
    // Six digits are the one numeric form read here: "#ff8000" gives 0xFFFF8000. Text of another
    // length goes on to the name lookup.
    if (length == 7 && text[0] == '#')
    {
        uint32_t value = 0;
        for (size_t i = 1; i < 7; i++)
        {
            char c = text[i];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return false;
            value = value << 4 | uint32_t(digit);
        }
        r_color = 0xFF000000 | value;
        return true;
    }
    // "None" as well: writers put it either way.
    if (EqualsCaseless(text, length, "none"))
    {
        // Zero stands for a transparent pixel, and LoadFrames tests for it. The other results
        // carry 0xFF in the top byte, so black can't be mistaken for it.
        r_color = 0;
        return true;
    }
    RyStringRef name;
    if (!RyStringCreateWithNativeChars(text, uint32_t(length), name)) return false;
    RyColor color;
    bool found = RyScreenContextGet().LookupColor(name, color);
    // Released before the result is tested, so that both ways out give the string back.
    RyValueRelease(name);
    if (!found) return false;
    r_color = 0xFF000000 | uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 |
              uint32_t(color.blue >> 8);
    return true;
}

bool RyXPMParseColorLine(const char *line, size_t length, uint32_t chars_per_pixel,
                         uint32_t &r_color, uint32_t &r_key)
{
    size_t start, end;
    if (!QuotedText(line, length, start, end) || end - start < chars_per_pixel) return false;
    // A key longer than four characters is represented by its last four. LoadFrames must pick the
    // same characters from the rows, or no pixel would find its colour.
    uint32_t key = chars_per_pixel > 4 ? PackKey(line + start + chars_per_pixel - 4, 4)
                                       : PackKey(line + start, chars_per_pixel);
    // The key is passed over by its length, not by looking for a separator, because blanks are
    // valid key characters.
    size_t at = start + chars_per_pixel;
    int taken = -1;
    uint32_t color = 0;
    for (;;)
    {
        while (at < end && IsSeparator(line[at]))
            at++;
        if (at >= end) break;
        size_t token = at;
        while (at < end && line[at] != '\t' && line[at] != ' ' && line[at] != '"')
            at++;
        int visual = VisualKey(line + token, at - token);
        // An unknown word ends the scan, and a colour found before it still stands.
        if (visual < 0) break;
        size_t value_start, value_end;
        if (!RyXPMFindColorValue(line, at, end, value_start, value_end)) break;
        // A later value replaces the current one if its visual ranks at least as high. In "m white
        // c #FF0000" the "c" value wins; with the two in the other order, "m" is passed over
        // without being parsed.
        if (visual >= taken)
        {
            if (!RyXPMParseColorValue(line + value_start, value_end - value_start, color))
                return false;
            taken = visual;
        }
        at = value_end;
    }
    if (taken < 0) return false;
    r_color = color;
    r_key = key;
    return true;
}

namespace
{

class XPMImageLoader final : public RyImageLoader
{
  public:
    explicit XPMImageLoader(RyIOHandle *stream) : RyImageLoader(stream), m_lines(stream) {}
    ~XPMImageLoader() override
    {
        std::free(m_colors);
        std::free(m_keys);
        std::free(m_slots);
    }
    RyImageFileFormat GetFormat() override { return kRyImageFileFormatXPM; }

  protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x, int32_t &r_hot_y,
                    RyStringRef &r_name, uint32_t &r_frame_count,
                    RyImageMetadata &r_metadata) override;
    bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count) override;

  private:
    // Used for colours and rows, where a comment is expected to end on the line it starts on.
    // Comments before the values may span lines and are handled by LoadHeader itself.
    bool NextLine(const char *&r_line, size_t &r_length);
    bool ReadValues(const char *line, size_t length, uint32_t (&r_values)[4]);
    uint32_t Lookup(uint32_t key) const;

    RyTextLines m_lines;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_chars_per_pixel = 0;
    uint32_t m_color_count = 0;
    uint32_t *m_colors = nullptr;
    uint32_t *m_keys = nullptr;
    // Open addressing: entry + 1 of the first colour with each key, 0 for a free slot.
    uint32_t *m_slots = nullptr;
    uint32_t m_slot_mask = 0;
};

uint32_t Hash(uint32_t key)
{
    // The product wraps at 32 bits. The factor is odd, so keys that differ in the bits kept by the
    // slot mask start at different slots.
    return key * 2654435761u;
}

// Probes from the hashed slot to the next ones, wrapping through the mask. The loop ends because
// LoadHeader makes the table at least twice as large as the number of colours, which guarantees a
// free slot. A key without a colour gives opaque black.
uint32_t XPMImageLoader::Lookup(uint32_t key) const
{
    for (uint32_t slot = Hash(key) & m_slot_mask;; slot = (slot + 1) & m_slot_mask)
    {
        uint32_t entry = m_slots[slot];
        if (entry == 0) return 0xFF000000;
        if (m_keys[entry - 1] == key) return m_colors[entry - 1];
    }
}

bool XPMImageLoader::NextLine(const char *&r_line, size_t &r_length)
{
    // Rows and colours may be preceded by one-line comments.
    do
        if (!m_lines.Next(r_line, r_length)) return false;
    while (r_length >= 2 && r_line[0] == '/' && r_line[1] == '*');
    return true;
}

// Reads the width, height, number of colours and characters per pixel, in that order, from a line
// such as "16 16 2 1" in quotes. The quote must be the line's first character, and text after the
// fourth number is ignored.
bool XPMImageLoader::ReadValues(const char *line, size_t length, uint32_t (&r_values)[4])
{
    if (length == 0 || line[0] != '"') return false;
    size_t at = 1;
    for (uint32_t &value : r_values)
    {
        while (at < length && (line[at] == ' ' || line[at] == '\t'))
            at++;
        size_t start = at;
        // Signs are not accepted as part of a number, so the cast below doesn't meet a negative
        // value.
        while (at < length && line[at] >= '0' && line[at] <= '9')
            at++;
        int32_t parsed;
        if (!RyTextParseInt32(line + start, at - start, parsed)) return false;
        value = uint32_t(parsed);
    }
    return true;
}

bool XPMImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x,
                                int32_t &r_hot_y, RyStringRef &r_name, uint32_t &r_frame_count,
                                RyImageMetadata &)
{
    const char *line;
    size_t length;
    // The length test guards both the comparison and the search that starts at the seventh
    // character, so the order of the conditions matters.
    if (!m_lines.Next(line, length) || length < 6 || std::memcmp(line, "/* XPM", 6) != 0 ||
        std::strstr(line + 6, " */") == nullptr)
        return false;
    if (!m_lines.Next(line, length)) return false;
    if (std::strncmp(line, "static char", 11) != 0 &&
        std::strncmp(line, "static const char", 17) != 0)
        return false;
    bool in_comment = false;
    for (;;)
    {
        if (!m_lines.Next(line, length)) return false;
        if (!in_comment && length >= 2 && line[0] == '/' && line[1] == '*') in_comment = true;
        if (in_comment)
        {
            // The line that closes a comment is skipped as a whole, including text after the
            // closing mark.
            in_comment = std::strstr(line, "*/") == nullptr;
            continue;
        }
        break;
    }
    uint32_t values[4];
    if (!ReadValues(line, length, values)) return false;
    m_width = values[0];
    m_height = values[1];
    m_color_count = values[2];
    m_chars_per_pixel = values[3];
    if (m_width == 0 || m_height == 0 || !RyImageSizeIsAllowed(m_width, m_height, 1)) return false;
    // Every colour needs a line of its own, and keys must be able to tell them apart.
    int64_t left = m_lines.Left();
    if (m_chars_per_pixel == 0 || m_chars_per_pixel > 32 || m_color_count == 0 ||
        int64_t(m_color_count) > left)
        return false;
    // The limit of four characters keeps the shift below 32 bits. One character allows at most 256
    // colours.
    if (m_chars_per_pixel < 4 && m_color_count > 1u << (8 * m_chars_per_pixel)) return false;
    // A power of two is needed for the mask to work as a remainder. Three colours give eight
    // slots, so the table is at most half full.
    uint32_t slots = 1;
    while (slots < 2 * m_color_count)
        slots *= 2;
    // If one of these allocations fails, the destructor frees the others. The zeroed slots are
    // what marks the table as empty.
    m_colors = static_cast<uint32_t *>(std::calloc(m_color_count, 4));
    m_keys = static_cast<uint32_t *>(std::calloc(m_color_count, 4));
    m_slots = static_cast<uint32_t *>(std::calloc(slots, 4));
    if (m_colors == nullptr || m_keys == nullptr || m_slots == nullptr) return false;
    m_slot_mask = slots - 1;
    for (uint32_t i = 0; i < m_color_count; i++)
    {
        if (!NextLine(line, length)) return false;
        if (!RyXPMParseColorLine(line, length, m_chars_per_pixel, m_colors[i], m_keys[i]))
            return false;
        // The walk must match the one in Lookup. It stops at a free slot or at an earlier colour
        // with the same key.
        uint32_t slot = Hash(m_keys[i]) & m_slot_mask;
        while (m_slots[slot] != 0 && m_keys[m_slots[slot] - 1] != m_keys[i])
            slot = (slot + 1) & m_slot_mask;
        // The first colour with a key wins.
        if (m_slots[slot] == 0) m_slots[slot] = i + 1;
    }
    r_width = m_width;
    r_height = m_height;
    r_hot_x = r_hot_y = 0;
    r_name = RyValueRetain(kRyEmptyString);
    r_frame_count = 1;
    return true;
}

bool XPMImageLoader::LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count)
{
    RyBitmapFrame *frames;
    if (!RyBitmapFramesCreateWithSize(m_width, m_height, frames)) return false;
    RyBitmap *bitmap = frames[0].image;
    bool read = true;
    uint32_t cpp = m_chars_per_pixel, packed = cpp > 4 ? 4 : cpp;
    for (uint32_t y = 0; y < m_height && read; y++)
    {
        const char *line;
        size_t length, start, end;
        // The conditions run in order, each using what the one before has set. The product is
        // taken in 64 bits, and characters beyond the width are ignored.
        read = NextLine(line, length) && QuotedText(line, length, start, end) &&
               end - start >= uint64_t{cpp} * m_width;
        if (!read) break;
        uint32_t *row = RyBitmapRow(bitmap, y);
        // Points at the part of the first key that is packed. With six characters per pixel it
        // starts two in, and each step of six lands on the same part of the next key.
        const char *chars = line + start + (cpp - packed);
        for (uint32_t x = 0; x < m_width; x++, chars += cpp)
        {
            row[x] = Lookup(PackKey(chars, packed));
            if (row[x] == 0) bitmap->has_transparency = true;
        }
    }
    return RyBitmapFramesFinishSingle(frames, read, r_frames, r_count);
}

} // namespace

RyImageLoader *RyXPMImageLoaderCreate(RyIOHandle *stream)
{
    return RyImageLoaderNew<XPMImageLoader>(stream);
}
