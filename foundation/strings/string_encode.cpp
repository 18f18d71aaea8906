// Encoding strings into new byte buffers, data values and the C, wide and OLE string forms.
// The string is read where it is stored and its storage is left as it was.
#include <bit>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_internal.h"
#include "foundation/strings/utf16.h"
#include "foundation/strings/utf8_codec.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "platform/host/host_ole.h"

namespace
{

constexpr bool kHostIsLittleEndian = std::endian::native == std::endian::little;

// Native bytes of UTF-16 units, "?" for a unit without one, with a zero byte after them.
bool UnitsToNative(const char16_t *units, uint32_t count, char *&r_chars, uint32_t &r_count)
{
    char *chars;
    if (!RyMemoryAllocateUnits(size_t(count) + 1, chars)) return false;
    // Units without a native byte become "?" by design: whether all mapped is not asked.
    (void)RyUnicodeCharsToNative(units, count, chars, r_count, '?');
    chars[count] = 0;
    r_chars = chars;
    return true;
}

// The UTF-32 values of UTF-16 units: a high surrogate joins the low one after it, a high
// surrogate at the very end and a lone low surrogate stand for themselves. Answers false for a
// high surrogate followed by anything else; with a null output it only counts.
bool UnitsToUTF32(const char16_t *units, uint32_t count, uint32_t *r_values, uint32_t &r_count)
{
    uint32_t written = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        uint32_t value = units[i];
        if (RyUtf16IsHighSurrogate(units[i]) && i + 1 < count)
        {
            if (!RyUtf16IsLowSurrogate(units[i + 1])) return false;
            value = RyUtf16PairToCodepoint(value, units[++i]);
        }
        if (r_values != nullptr) r_values[written] = value;
        written++;
    }
    r_count = written;
    return true;
}

void SwapEach(char16_t *units, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        units[i] = __builtin_bswap16(units[i]);
}

void SwapEach(uint32_t *values, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        values[i] = __builtin_bswap32(values[i]);
}

// The encodings whose units are laid out in host order and those that are swapped.
bool IsSwapped(RyStringEncoding encoding)
{
    bool big = encoding == kRyStringEncodingUTF16BE || encoding == kRyStringEncodingUTF32BE;
    bool little = encoding == kRyStringEncodingUTF16LE || encoding == kRyStringEncodingUTF32LE;
    return kHostIsLittleEndian ? big : little;
}

} // namespace

bool RyStringConvertToNative(RyStringRef string, char *&r_chars, uint32_t &r_count)
{
    const RyString *storage = RyStringStorage(string);
    uint32_t length = storage->owned.length;
    if ((storage->flags & kRyStringFlagUnicode) != 0)
        return UnitsToNative(storage->units, length, r_chars, r_count);
    void *chars;
    if (!RyMemoryAllocateCopy(storage->native, size_t(length) + 1, chars)) return false;
    r_chars = static_cast<char *>(chars);
    r_count = length;
    return true;
}

bool RyStringConvertToAscii(RyStringRef string, char *&r_chars, uint32_t &r_count)
{
    if (!RyStringConvertToNative(string, r_chars, r_count)) return false;
    for (uint32_t i = 0; i < r_count; i++)
        if (static_cast<uint8_t>(r_chars[i]) >= 0x80) r_chars[i] = '?';
    return true;
}

bool RyStringConvertToUnicode(RyStringRef string, char16_t *&r_units, uint32_t &r_count)
{
    const RyString *storage = RyStringStorage(string);
    uint32_t length = storage->owned.length;
    if ((storage->flags & kRyStringFlagUnicode) != 0)
    {
        void *units;
        if (!RyMemoryAllocateCopy(storage->units, (size_t(length) + 1) * sizeof(char16_t), units))
            return false;
        r_units = static_cast<char16_t *>(units);
    }
    else
    {
        if (!RyMemoryAllocateUnits(size_t(length) + 1, r_units)) return false;
        RyNativeCharsToUnicode(storage->native, length, r_units);
        r_units[length] = 0;
    }
    r_count = length;
    return true;
}

bool RyStringConvertToUTF8(RyStringRef string, char *&r_bytes, uint32_t &r_byte_count)
{
    const RyString *storage = RyStringStorage(string);
    uint32_t length = storage->owned.length;
    bool unicode = (storage->flags & kRyStringFlagUnicode) != 0;
    // The count is exact, so the conversion writes into the block without testing its room.
    uint32_t count = unicode ? RyUnicodeCharsToUTF8(storage->units, length, nullptr, 0)
                             : RyNativeCharsToUTF8(storage->native, length, nullptr, 0);
    char *bytes;
    if (!RyMemoryAllocateUnits(size_t(count) + 1, bytes)) return false;
    if (unicode)
        RyUnicodeCharsToUTF8Counted(storage->units, length, bytes);
    else
        RyNativeCharsToUTF8(storage->native, length, bytes, count);
    bytes[count] = 0;
    r_bytes = bytes;
    r_byte_count = count;
    return true;
}

bool RyStringConvertToUTF32(RyStringRef string, uint32_t *&r_codepoints, uint32_t &r_count)
{
    const RyString *storage = RyStringStorage(string);
    uint32_t length = storage->owned.length;
    uint32_t *values;
    if ((storage->flags & kRyStringFlagUnicode) == 0)
    {
        if (!RyMemoryAllocateUnits(size_t(length) + 1, values)) return false;
        for (uint32_t i = 0; i < length; i++)
            values[i] = RyNativeCharMapToUnicode(storage->native[i]);
        values[length] = 0;
        r_codepoints = values;
        r_count = length;
        return true;
    }
    uint32_t count;
    if (!UnitsToUTF32(storage->units, length, nullptr, count))
        return RyErrorThrowGeneric(RySTR("the text has a high surrogate without its low one"));
    if (!RyMemoryAllocateUnits(size_t(count) + 1, values)) return false;
    UnitsToUTF32(storage->units, length, values, count);
    values[count] = 0;
    r_codepoints = values;
    r_count = count;
    return true;
}

bool RyStringConvertToBytes(RyStringRef string, RyStringEncoding encoding, bool, void *&r_bytes,
                            uint32_t &r_byte_count)
{
    uint32_t count;
    switch (encoding)
    {
    case kRyStringEncodingASCII:
    case kRyStringEncodingNative:
    case kRyStringEncodingUTF8:
    {
        char *chars;
        bool converted =
            encoding == kRyStringEncodingUTF8    ? RyStringConvertToUTF8(string, chars, count)
            : encoding == kRyStringEncodingASCII ? RyStringConvertToAscii(string, chars, count)
                                                 : RyStringConvertToNative(string, chars, count);
        if (!converted) return false;
        r_bytes = chars;
        r_byte_count = count;
        return true;
    }
    case kRyStringEncodingUTF16LE:
    case kRyStringEncodingUTF16BE:
    case kRyStringEncodingUTF16:
    {
        char16_t *units;
        if (!RyStringConvertToUnicode(string, units, count)) return false;
        if (IsSwapped(encoding)) SwapEach(units, count);
        r_bytes = units;
        r_byte_count = count * uint32_t(sizeof(char16_t));
        return true;
    }
    case kRyStringEncodingUTF32LE:
    case kRyStringEncodingUTF32BE:
    case kRyStringEncodingUTF32:
    {
        uint32_t *values;
        if (!RyStringConvertToUTF32(string, values, count)) return false;
        if (IsSwapped(encoding)) SwapEach(values, count);
        r_bytes = values;
        r_byte_count = count * uint32_t(sizeof(uint32_t));
        return true;
    }
    default:
        return RyErrorThrowGeneric(RySTR("the text encoding is not supported"));
    }
}

bool RyStringEncode(RyStringRef string, RyStringEncoding encoding, bool is_external,
                    RyDataRef &r_data)
{
    // No bytes decode to the empty text in every encoding, even one with no codec here, so the
    // empty text encodes to no bytes in every one too.
    if (RyStringIsEmpty(string)) return RyDataCreateWithBytes(nullptr, 0, r_data);
    void *bytes;
    uint32_t count;
    if (!RyStringConvertToBytes(string, encoding, is_external, bytes, count)) return false;
    if (!RyDataCreateWithBytesAndRelease(bytes, count, r_data))
    {
        RyMemoryDeallocate(bytes);
        return false;
    }
    return true;
}

bool RyStringEncodeAndRelease(RyStringRef string, RyStringEncoding encoding, bool is_external,
                              RyDataRef &r_data)
{
    if (!RyStringEncode(string, encoding, is_external, r_data)) return false;
    RyValueRelease(string);
    return true;
}

bool RyStringConvertToCString(RyStringRef string, char *&r_cstring)
{
    uint32_t count;
    return RyStringConvertToNative(string, r_cstring, count);
}

bool RyStringConvertToWString(RyStringRef string, char16_t *&r_wstring)
{
    uint32_t count;
    return RyStringConvertToUnicode(string, r_wstring, count);
}

bool RyStringConvertToUTF8String(RyStringRef string, char *&r_cstring)
{
    uint32_t count;
    return RyStringConvertToUTF8(string, r_cstring, count);
}

bool RyStringConvertToBSTR(RyStringRef string, char16_t *&r_bstr)
{
    char16_t *units;
    uint32_t count;
    if (!RyStringConvertToUnicode(string, units, count)) return false;
    // An embedded NUL ends the text, as it does for every reader of the wide string.
    char16_t *bstr = HostSysAllocString(units);
    RyMemoryDeallocate(units);
    if (bstr == nullptr) return RyErrorThrowOutOfMemory();
    r_bstr = bstr;
    return true;
}

bool RyStringNormalizeAndConvertToNative(RyStringRef string, char *&r_chars, uint32_t &r_count)
{
    // Every native character is already in its composed form.
    const RyString *storage = RyStringStorage(string);
    if ((storage->flags & kRyStringFlagUnicode) == 0)
        return RyStringConvertToNative(string, r_chars, r_count);
    char16_t *normal;
    uint32_t normal_count;
    if (!RyUnicodeNormaliseNFC(storage->units, storage->owned.length, normal, normal_count))
        return false;
    bool converted = UnitsToNative(normal, normal_count, r_chars, r_count);
    RyMemoryDeallocate(normal);
    return converted;
}

bool RyStringNormalizeAndConvertToCString(RyStringRef string, char *&r_cstring)
{
    uint32_t count;
    return RyStringNormalizeAndConvertToNative(string, r_cstring, count);
}
