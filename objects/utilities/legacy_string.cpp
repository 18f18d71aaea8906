// Counted byte strings: searching, splitting and copying without owning the bytes.
#include "objects/utilities/legacy_string.h"

#include <cstring>
#include <new>

#include "foundation/strings/string_compare.h"

namespace
{

uint8_t Lower(char c)
{
    // The cast matters where char is signed: a byte such as 0xE9 would otherwise index the table
    // at a negative place instead of at 233.
    return kRyNativeLowercaseTable[uint8_t(c)];
}

} // namespace

void RyLegacyString::SetCString(const char *text)
{
    chars = text;
    length = text != nullptr ? uint32_t(strlen(text)) : 0;
}

char *RyLegacyString::CopyCString() const
{
    // The length is widened before the one is added, so a length of 0xFFFFFFFF cannot wrap round
    // to a request for zero bytes.
    char *copy = new (std::nothrow) char[size_t(length) + 1];
    if (copy == nullptr) return nullptr;
    // An empty text may have null chars, and memcpy must not be handed a null pointer even for
    // zero bytes.
    if (length != 0) memcpy(copy, chars, length);
    copy[length] = '\0';
    return copy;
}

bool RyLegacyString::IsEqualCaseless(const RyLegacyString &other) const
{
    if (length != other.length) return false;
    if (chars == other.chars) return true;
    for (uint32_t i = 0; i < length; i++)
        if (Lower(chars[i]) != Lower(other.chars[i])) return false;
    return true;
}

bool RyLegacyString::FindChar(const char *&x_cursor, uint32_t &x_remaining, uint32_t c, bool utf16)
{
    uint32_t step = utf16 ? 2 : 1;
    // The bound admits whole units only, so with utf16 an odd last byte is not examined.
    for (uint32_t at = 0; at + step <= x_remaining; at += step)
    {
        uint32_t unit = uint8_t(x_cursor[at]);
        if (utf16)
        {
            char16_t wide;
            // The cursor may stand at an odd address, so the unit is copied out rather than read
            // through a char16_t pointer. It is taken in the machine's byte order.
            memcpy(&wide, x_cursor + at, 2);
            unit = wide;
        }
        if (unit == c)
        {
            // The cursor rests on the found character, not after it. A caller that looks for the
            // next one must step past it first, or it finds the same one again.
            x_cursor += at;
            x_remaining -= at;
            return true;
        }
    }
    return false;
}

bool RyLegacyString::Find(const RyLegacyString &needle, const RyLegacyString &haystack,
                          uint32_t &r_offset, bool exact)
{
    if (needle.length == 0 || haystack.length == 0 || needle.length > haystack.length) return false;
    for (uint32_t at = 0; at + needle.length <= haystack.length; at++)
    {
        uint32_t i = 0;
        for (; i < needle.length; i++)
        {
            char a = haystack.chars[at + i], b = needle.chars[i];
            if (exact ? a != b : Lower(a) != Lower(b)) break;
        }
        // Reaching the needle's end means no byte differed. For "ab" in "aab", offset 0 breaks at
        // i = 1 and offset 1 runs through, so the answer is 1.
        if (i == needle.length)
        {
            r_offset = at;
            return true;
        }
    }
    return false;
}

bool RyLegacyString::SplitLines(const RyLegacyString &text, RyLegacyString *&r_lines,
                                uint32_t &r_count, bool utf16)
{
    uint32_t step = utf16 ? 2 : 1;
    // Both loops recognise the end by at + step == length, which an odd length would never meet in
    // steps of two; 7 bytes are therefore treated as 6.
    uint32_t length = utf16 ? text.length & ~1u : text.length;
    auto is_line_feed = [&](uint32_t at)
    {
        if (!utf16) return text.chars[at] == '\n';
        char16_t unit;
        memcpy(&unit, text.chars + at, 2);
        return unit == u'\n';
    };
    // This pass must use the same conditions as the filling pass below, since the array is sized
    // from it. "a\nb" counts 2, while "a\n" counts 1 because its last unit is both a line feed and
    // the end.
    uint32_t count = 0;
    for (uint32_t at = 0; at < length; at += step)
        if (is_line_feed(at) || at + step == length) count++;
    // Empty text still gets an array of one, so success hands back a block to release even with a
    // count of 0.
    auto *lines = new (std::nothrow) RyLegacyString[count == 0 ? 1 : count];
    if (lines == nullptr) return false;
    uint32_t line = 0, start = 0;
    for (uint32_t at = 0; at < length; at += step)
    {
        if (is_line_feed(at))
        {
            // The lines point into the text's own bytes and last only as long as those do. Their
            // lengths are in bytes for UTF-16 too.
            lines[line++] = {text.chars + start, at - start};
            start = at + step;
        }
        else if (at + step == length)
            lines[line++] = {text.chars + start, length - start};
    }
    r_lines = lines;
    r_count = count;
    return true;
}

void RyLegacyString::CopyLowercase(const RyLegacyString &text, char *r_buffer)
{
    // No NUL is written after the bytes; the caller keeps the length.
    for (uint32_t i = 0; i < text.length; i++)
        r_buffer[i] = char(Lower(text.chars[i]));
}
