// The normalised form of an encoding name, the search of the short table of names, and the
// textEncode and textDecode functions over the foundation's codecs.
#include "exec/text/text_encodings.h"

#include <bit>
#include <cstring>
#include <string>

#include "foundation/values/error.h"

const RyExecStrings::EncodingName RyExecStrings::kTextEncodingNames[12] = {
    {"ascii", kRyStringEncodingASCII},       {"iso88591", kRyStringEncodingISO8859_1},
    {"macroman", kRyStringEncodingMacRoman}, {"native", kRyStringEncodingNative},
    {"utf16", kRyStringEncodingUTF16},       {"utf16be", kRyStringEncodingUTF16BE},
    {"utf16le", kRyStringEncodingUTF16LE},   {"utf32", kRyStringEncodingUTF32},
    {"utf32be", kRyStringEncodingUTF32BE},   {"utf32le", kRyStringEncodingUTF32LE},
    {"utf8", kRyStringEncodingUTF8},         {"cp1252", kRyStringEncodingNative},
};

bool RyExecStrings::LookupTextEncoding(RyStringRef name, RyStringEncoding &r_encoding)
{
    // The longest table name is 8 characters; a longer normalised name matches nothing.
    char normal[10];
    uint32_t length = 0;
    bool in_digit_run = false;
    uint32_t count = RyStringGetLength(name);
    for (uint32_t i = 0; i < count && length < sizeof normal - 1; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(name, i);
        if (unit > 128)
        {
            in_digit_run = false;
            continue;
        }
        char c = char(unit >= 'A' && unit <= 'Z' ? unit - 'A' + 'a' : unit);
        if (c >= 'a' && c <= 'z')
        {
            normal[length++] = c;
            in_digit_run = false;
        }
        else if (c >= '1' && c <= '9')
        {
            normal[length++] = c;
            in_digit_run = true;
        }
        else if (c == '0' && in_digit_run)
            normal[length++] = c;
    }
    normal[length] = '\0';
    for (const EncodingName &row : kTextEncodingNames)
        if (std::strcmp(row.name, normal) == 0)
        {
            r_encoding = row.encoding;
            return true;
        }
    return false;
}

namespace
{

enum : uint16_t
{
    kExecErrorTextDecodeEncoding = 833,
    kExecErrorTextDecodeBytes = 834,
    kExecErrorTextEncodeEncoding = 836,
    kExecErrorTextEncodeText = 837,
};

// The length of the well-formed UTF-8 sequence at the start of the bytes, 0 when there is
// none: no overlong forms, no surrogates, nothing above U+10FFFF and nothing cut short.
uint32_t UTF8SequenceLength(const uint8_t *bytes, uint32_t count)
{
    uint8_t lead = bytes[0];
    if (lead < 0x80) return 1;
    uint32_t length;
    uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    else
        return 0;
    if (count < length || bytes[1] < low || bytes[1] > high) return 0;
    for (uint32_t i = 2; i < length; i++)
        if (bytes[i] < 0x80 || bytes[i] > 0xBF) return 0;
    return length;
}

uint32_t ReadUTF32(const uint8_t *bytes, bool big_endian)
{
    return big_endian ? uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 |
                            uint32_t(bytes[2]) << 8 | bytes[3]
                      : uint32_t(bytes[3]) << 24 | uint32_t(bytes[2]) << 16 |
                            uint32_t(bytes[1]) << 8 | bytes[0];
}

// Whether the bytes are text in the encoding. The foundation's decoders go on past what they
// cannot read (dropping a broken UTF-8 sequence or an odd last byte, turning a high ASCII byte
// into "?"), which would hand a script altered text as if nothing had happened. Unpaired
// surrogates are kept: strings hold them, and they come back out as they went in.
bool BytesAreText(RyDataRef data, RyStringEncoding encoding)
{
    const uint8_t *bytes = RyDataGetBytePtr(data);
    uint32_t count = RyDataGetLength(data);
    switch (encoding)
    {
    case kRyStringEncodingASCII:
        for (uint32_t i = 0; i < count; i++)
            if (bytes[i] >= 0x80) return false;
        return true;
    case kRyStringEncodingUTF8:
        for (uint32_t i = 0; i < count;)
        {
            uint32_t length = UTF8SequenceLength(bytes + i, count - i);
            if (length == 0) return false;
            i += length;
        }
        return true;
    case kRyStringEncodingUTF16:
    case kRyStringEncodingUTF16LE:
    case kRyStringEncodingUTF16BE:
        return count % 2 == 0;
    case kRyStringEncodingUTF32:
    case kRyStringEncodingUTF32LE:
    case kRyStringEncodingUTF32BE:
    {
        if (count % 4 != 0) return false;
        bool big_endian =
            encoding == kRyStringEncodingUTF32BE ||
            (encoding == kRyStringEncodingUTF32 && std::endian::native == std::endian::big);
        for (uint32_t i = 0; i < count; i += 4)
            if (ReadUTF32(bytes + i, big_endian) > 0x10FFFF) return false;
        return true;
    }
    default:
        // Every byte of the 8-bit character sets stands for a character.
        return true;
    }
}

} // namespace

void RyExecStrings::EvalTextDecode(RyExecContext &context, RyStringRef encoding, RyDataRef data,
                                   RyStringRef &r_text)
{
    RyStringEncoding code;
    if (!LookupTextEncoding(encoding, code)) return context.Throw(kExecErrorTextDecodeEncoding);
    if (!BytesAreText(data, code)) return context.Throw(kExecErrorTextDecodeBytes);
    if (!RyStringDecode(data, code, false, r_text))
    {
        RyErrorReset();
        context.Throw(kExecErrorTextDecodeBytes);
    }
}

void RyExecStrings::EvalTextEncode(RyExecContext &context, RyStringRef encoding, RyStringRef text,
                                   RyDataRef &r_data)
{
    RyStringEncoding code;
    if (!LookupTextEncoding(encoding, code)) return context.Throw(kExecErrorTextEncodeEncoding);
    if (!RyStringEncode(text, code, false, r_data))
    {
        RyErrorReset();
        context.Throw(kExecErrorTextEncodeText);
    }
}
