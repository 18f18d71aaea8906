// Entry names. ZIP names carry no reliable mark of their encoding: the UTF-8 flag and the
// Unicode path field are set by some tools only, and zip here writes UTF-8 without either. So
// valid UTF-8 with bytes above 0x7F is read as UTF-8 too, and anything else as native
// characters. A name is a lookup key, but installer scripts also build paths from names, so a
// name that could reach outside the target folder is kept from them: its entry is marked with
// the reason, for the installer to name, and never listed or found.
#include <zlib.h>

#include <string>

#include "foundation/strings/string_encoding.h"
#include "installer/payload_archive_internal.h"

namespace
{

constexpr uint16_t kFlagUtf8 = 1 << 11;
constexpr uint16_t kUnicodePathField = 0x7075;
constexpr uint32_t kUnixTypeMask = 0170000;
constexpr uint32_t kUnixLink = 0120000;

bool IsUtf8(const uint8_t *bytes, uint32_t length)
{
    for (uint32_t i = 0, step; i < length; i += step)
        if ((step = RyPayloadUtf8CharLength(bytes + i, length - i)) == 0) return false;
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

constexpr uint32_t kUnixFolder = 0040000;

bool IsSeparator(uint8_t c)
{
    return c == '/' || c == '\\';
}

// The name made relative: the backslash (which archives made on Windows use) read as "/", empty
// and "." parts dropped. Refused: an absolute name, a ".." part, a NUL or another control
// character, and where the host is Windows a drive letter or a stream's colon; a colon is an
// ordinary character here.
RyPayloadNameRefusal Normalize(const uint8_t *name, uint32_t length, std::string &r_normal)
{
    r_normal.clear();
    if (length > 0 && IsSeparator(name[0])) return kRyPayloadNameAbsolute;
    uint32_t start = 0;
    for (uint32_t i = 0; i <= length; i++)
    {
        if (i < length && (name[i] < 32 || name[i] == 127)) return kRyPayloadNameControl;
#ifdef _WIN32
        if (i < length && name[i] == ':') return kRyPayloadNameWindows;
#endif
        if (i < length && !IsSeparator(name[i])) continue;
        uint32_t part = i - start;
        if (part == 2 && name[start] == '.' && name[start + 1] == '.') return kRyPayloadNameLeaves;
        if (part > 0 && !(part == 1 && name[start] == '.'))
        {
            if (!r_normal.empty()) r_normal += '/';
            r_normal.append(reinterpret_cast<const char *>(name + start), part);
        }
        start = i + 1;
    }
    return r_normal.empty() ? kRyPayloadNameEmpty : kRyPayloadNameFine;
}

} // namespace

uint32_t RyPayloadUtf8CharLength(const uint8_t *bytes, uint32_t length)
{
    uint8_t lead = bytes[0];
    uint32_t extra, lowest, code;
    if (lead < 0x80) return 1;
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
        return 0;
    if (length - 1 < extra) return 0;
    for (uint32_t k = 1; k <= extra; k++)
    {
        if ((bytes[k] & 0xc0) != 0x80) return 0;
        code = code << 6 | (bytes[k] & 0x3f);
    }
    if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return extra + 1;
}

const char *RyPayloadNameRefusalText(RyPayloadNameRefusal refusal)
{
    switch (refusal)
    {
    case kRyPayloadNameFine:
        break;
    case kRyPayloadNameEmpty:
        return "empty name";
    case kRyPayloadNameAbsolute:
        return "absolute name";
    case kRyPayloadNameLeaves:
        return "a \"..\" part leaves the target";
    case kRyPayloadNameControl:
        return "control character in the name";
    case kRyPayloadNameWindows:
        return "drive or stream in the name";
    }
    return "";
}

bool RyPayloadMakeName(const uint8_t *name, uint32_t name_length, const uint8_t *extra,
                       uint32_t extra_length, uint16_t flags, RyPayloadEntry &x_entry)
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
    uint32_t type = x_entry.made_by == kRyPayloadMadeOnUnix
                        ? (x_entry.external_attributes >> 16) & kUnixTypeMask
                        : 0;
    x_entry.kind = type == kUnixLink ? kRyPayloadEntryLink : kRyPayloadEntryFile;
    if (type == kUnixFolder || (length > 0 && IsSeparator(text[length - 1])))
        x_entry.kind = kRyPayloadEntryFolder;
    x_entry.native_name = encoding == kRyStringEncodingNative;
    // The name the header holds must be as safe as the one used, for tools that read that one.
    std::string normal, raw;
    x_entry.refusal = Normalize(text, length, normal);
    if (x_entry.refusal == kRyPayloadNameFine && text != name)
        x_entry.refusal = Normalize(name, name_length, raw);
    if (x_entry.refusal != kRyPayloadNameFine)
        return RyStringCreateWithBytes(text, length, encoding, false, x_entry.name);
    if (x_entry.kind == kRyPayloadEntryFolder) normal += '/';
    return RyStringCreateWithBytes(normal.data(), uint32_t(normal.size()), encoding, false,
                                   x_entry.name);
}
