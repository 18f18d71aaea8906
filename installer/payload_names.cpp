// Entry names. ZIP names carry no reliable mark of their encoding: the UTF-8 flag and the
// Unicode path field are set by some tools only, and zip here writes UTF-8 without either. So
// valid UTF-8 with bytes above 0x7F is read as UTF-8 too, and anything else as native
// characters. A name is a lookup key, but installer scripts also build paths from names, so a
// name that could reach outside the target folder refuses the archive.
#include <zlib.h>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "installer/payload_archive_internal.h"

namespace
{

constexpr uint16_t kFlagUtf8 = 1 << 11;
constexpr uint16_t kUnicodePathField = 0x7075;
constexpr uint32_t kUnixTypeMask = 0170000;
constexpr uint32_t kUnixLink = 0120000;

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(const uint8_t *bytes, uint32_t length)
{
    uint32_t i = 0;
    while (i < length)
    {
        uint8_t lead = bytes[i];
        uint32_t extra;
        uint32_t lowest;
        uint32_t code;
        if (lead < 0x80)
        {
            i++;
            continue;
        }
        if (lead >= 0xc2 && lead <= 0xdf)
        {
            extra = 1;
            lowest = 0x80;
            code = lead & 0x1f;
        }
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            lowest = 0x800;
            code = lead & 0x0f;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            lowest = 0x10000;
            code = lead & 0x07;
        }
        else
            return false;
        if (length - i - 1 < extra) return false;
        for (uint32_t k = 1; k <= extra; k++)
        {
            if ((bytes[i + k] & 0xc0) != 0x80) return false;
            code = code << 6 | (bytes[i + k] & 0x3f);
        }
        if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

bool HasHighBytes(const uint8_t *bytes, uint32_t length)
{
    for (uint32_t i = 0; i < length; i++)
        if (bytes[i] >= 0x80) return true;
    return false;
}

// The UTF-8 name of the Unicode path field, when the field is whole and was written for the
// name the header holds (its checksum is that of the header's name).
bool FindUnicodePath(const uint8_t *name, uint32_t name_length, const uint8_t *extra,
                     uint32_t extra_length, const uint8_t *&r_path, uint32_t &r_length)
{
    uint32_t at = 0;
    while (extra_length - at >= 4)
    {
        uint16_t id = RyPayloadRead16(extra + at);
        uint32_t size = RyPayloadRead16(extra + at + 2);
        if (size > extra_length - at - 4) return false;
        const uint8_t *field = extra + at + 4;
        if (id == kUnicodePathField && size >= 5 && field[0] == 1 &&
            RyPayloadRead32(field + 1) == uint32_t(crc32(0, name, name_length)))
        {
            r_path = field + 5;
            r_length = size - 5;
            return true;
        }
        at += 4 + size;
    }
    return false;
}

// Whether the name stays inside the folder it is installed to, with either slash as the
// separator: not empty, no NUL, not absolute, no drive or stream colon, no ".." component.
bool StaysInside(const uint8_t *name, uint32_t length)
{
    if (length == 0 || name[0] == '/' || name[0] == '\\') return false;
    uint32_t start = 0;
    for (uint32_t i = 0; i <= length; i++)
    {
        if (i < length && (name[i] == 0 || name[i] == ':')) return false;
        if (i == length || name[i] == '/' || name[i] == '\\')
        {
            if (i - start == 2 && name[start] == '.' && name[start + 1] == '.') return false;
            start = i + 1;
        }
    }
    return true;
}

} // namespace

bool RyPayloadMakeName(const uint8_t *name, uint32_t name_length, const uint8_t *extra,
                       uint32_t extra_length, uint16_t flags, RyStringRef &r_name)
{
    const uint8_t *text = name;
    uint32_t length = name_length;
    RyStringEncoding encoding = kRyStringEncodingNative;
    const uint8_t *path;
    uint32_t path_length;
    if (FindUnicodePath(name, name_length, extra, extra_length, path, path_length) &&
        IsUtf8(path, path_length))
    {
        text = path;
        length = path_length;
        encoding = kRyStringEncodingUTF8;
    }
    else if (((flags & kFlagUtf8) != 0 || HasHighBytes(name, name_length)) &&
             IsUtf8(name, name_length))
        encoding = kRyStringEncodingUTF8;
    if (!StaysInside(text, length) || !StaysInside(name, name_length))
        return RyErrorThrowGeneric(RySTR("payload item name leaves its folder"));
    return RyStringCreateWithBytes(text, length, encoding, false, r_name);
}

bool RyPayloadEntryIsLink(const RyPayloadEntry &entry)
{
    return entry.made_by == kRyPayloadMadeOnUnix &&
           ((entry.external_attributes >> 16) & kUnixTypeMask) == kUnixLink;
}
