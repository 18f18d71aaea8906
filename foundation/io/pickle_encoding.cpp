// Varints, strings and counted byte runs of the pickle format, and the growth of element
// arrays whose counts come from the input.
#include <algorithm>

#include "foundation/io/pickle_internal.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"

namespace
{

// Without a bound from the stream, an element array starts at about this many bytes and then
// doubles, so that its size follows the elements that actually arrive.
constexpr size_t kUnboundedFirstBytes = 65536;

// A module's names and most of its strings are short ASCII, which is native text as it stands:
// such a text is read onto the stack and made (or its name found) from there, with no block for
// the bytes and no decode.
constexpr uint32_t kShortTextBytes = 128;

struct ShortText
{
    char chars[kShortTextBytes];
    bool ascii;
};

// Reads a text of at most kShortTextBytes bytes and says whether it is all ASCII.
bool ReadShortText(RyStreamRef stream, uint32_t count, ShortText &r_text)
{
    if (!RyStreamRead(stream, r_text.chars, count)) return false;
    r_text.ascii = std::all_of(r_text.chars, r_text.chars + count,
                               [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return true;
}

bool StringFromShortText(const ShortText &text, uint32_t count, RyStringRef &r_string)
{
    if (text.ascii) return RyStringCreateWithNativeChars(text.chars, count, r_string);
    return RyStringCreateWithBytes(text.chars, count, kRyStringEncodingUTF8, false, r_string);
}

// The text of a string whose byte count has been read.
bool ReadStringBytes(RyStreamRef stream, uint32_t count, RyStringRef &r_string)
{
    if (count == 0)
    {
        r_string = RyValueRetain(kRyEmptyString);
        return true;
    }
    if (count <= kShortTextBytes)
    {
        ShortText text;
        return ReadShortText(stream, count, text) && StringFromShortText(text, count, r_string);
    }
    uint8_t *bytes;
    if (!RyPickleReadBytes(stream, count, bytes)) return false;
    if (!RyStringCreateWithBytesAndRelease(bytes, count, kRyStringEncodingUTF8, false, r_string))
    {
        RyMemoryDeallocate(bytes);
        return false;
    }
    return true;
}

} // namespace

bool RyPickleReadVarint(RyStreamRef stream, uint32_t &r_value)
{
    uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7)
    {
        uint8_t byte;
        if (!RyStreamReadUInt8(stream, byte)) return false;
        // The fifth byte has room for the top four bits only.
        if (shift == 28 && byte > 0x0F) return false;
        value |= uint32_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
        {
            r_value = value;
            return true;
        }
    }
    return false;
}

bool RyPickleWriteVarint(RyStreamRef stream, uint32_t value)
{
    uint8_t bytes[5];
    size_t count = 0;
    do
    {
        bytes[count] = uint8_t(value & 0x7F);
        value >>= 7;
        if (value != 0) bytes[count] |= 0x80;
        count++;
    } while (value != 0);
    return RyStreamWrite(stream, bytes, count);
}

bool RyPickleElementsBegin(RyStreamRef stream, uint32_t count, size_t element_size,
                           uint64_t least_bytes, RyPickleElements &r_elements)
{
    size_t room;
    uint64_t available;
    if (RyStreamGetAvailableForRead(stream, available))
    {
        // The elements cannot all be there: reading them would fail, so nothing is allocated.
        // Every element counts as at least one byte, even a record that writes none, so a
        // count beyond what the stream holds fails at once instead of looping without reading.
        if (available / std::max<uint64_t>(1, least_bytes) < count) return false;
        room = count;
    }
    else
    {
        room = std::min<size_t>(
            count, std::max<size_t>(1, kUnboundedFirstBytes / std::max<size_t>(1, element_size)));
        // Elements that take no bytes never run the stream out, so nothing in the input bounds
        // their count: no more are taken than the first block holds.
        if (least_bytes == 0 && room < count) return false;
    }
    void *block;
    if (!RyMemoryNewArrayWithCount(room, element_size, block, room)) return false;
    r_elements = {block, room, element_size, count};
    return true;
}

bool RyPickleElementsReserve(RyPickleElements &x_elements, uint32_t index)
{
    if (index < x_elements.room) return true;
    size_t room = std::min<size_t>(x_elements.count, std::max<size_t>(1, x_elements.room * 2));
    return RyMemoryResizeArray(room, x_elements.element_size, x_elements.block, x_elements.room);
}

bool RyPickleReadBytes(RyStreamRef stream, uint32_t count, uint8_t *&r_bytes)
{
    RyPickleElements bytes;
    if (!RyPickleElementsBegin(stream, count, 1, 1, bytes)) return false;
    uint32_t received = 0;
    while (received < count)
    {
        if (!RyPickleElementsReserve(bytes, received) ||
            !RyStreamRead(stream, static_cast<uint8_t *>(bytes.block) + received,
                          bytes.room - received))
        {
            RyMemoryDeallocate(bytes.block);
            return false;
        }
        received = uint32_t(bytes.room);
    }
    r_bytes = static_cast<uint8_t *>(bytes.block);
    return true;
}

bool RyPickleReadString(RyStreamRef stream, RyStringRef &r_string)
{
    uint32_t count;
    return RyPickleReadVarint(stream, count) && ReadStringBytes(stream, count, r_string);
}

bool RyPickleReadName(RyStreamRef stream, RyNameRef &r_name)
{
    uint32_t count;
    if (!RyPickleReadVarint(stream, count)) return false;
    if (count != 0 && count <= kShortTextBytes)
    {
        ShortText text;
        if (!ReadShortText(stream, count, text)) return false;
        if (text.ascii) return RyNameCreateWithNativeChars(text.chars, count, r_name);
        RyOwned<RyString> string;
        return StringFromShortText(text, count, string.out()) && RyNameCreate(string, r_name);
    }
    RyOwned<RyString> string;
    return ReadStringBytes(stream, count, string.out()) && RyNameCreate(string, r_name);
}

bool RyPickleWriteString(RyStreamRef stream, RyStringRef string)
{
    char *bytes;
    uint32_t count;
    if (!RyStringConvertToUTF8(string, bytes, count)) return false;
    bool written = RyPickleWriteVarint(stream, count) && RyStreamWrite(stream, bytes, count);
    RyMemoryDeallocate(bytes);
    return written;
}
