// The normalised form of an encoding name, the search of the short table of names, and the
// textEncode and textDecode functions over the foundation's codecs.
#include "exec/text_encodings.h"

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

} // namespace

void RyExecStrings::EvalTextDecode(RyExecContext &context, RyStringRef encoding, RyDataRef data,
                                   RyStringRef &r_text)
{
    RyStringEncoding code;
    if (!LookupTextEncoding(encoding, code)) return context.Throw(kExecErrorTextDecodeEncoding);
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
