// Every text decoder and encoder. The first byte chooses the encoding; the rest is decoded
// with it and also read as UTF-16 units of a string to encode. Checks: decoding what the
// encoder wrote gives the string back wherever the encoding can hold it, bytes come back from
// decoding where the encoding is one-to-one, ASCII decoding and encoding agree on bytes above
// 0x7F, valid UTF-8 decodes as ICU decodes it, and the native character set maps each byte to
// one character and back.
#include <cstring>
#include <string>
#include <unicode/ustring.h>

#include "foundation/collections/data.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_encoding.h"

namespace
{

constexpr uint32_t kEncodingCount = 11;

bool IsSurrogate(uint32_t value)
{
    return value >= 0xD800 && value <= 0xDFFF;
}

// Whether the units pair every surrogate, so that UTF-8 and UTF-32 can hold them.
bool IsWellFormed(const std::u16string &units)
{
    for (size_t i = 0; i < units.size(); i++)
    {
        if (!IsSurrogate(units[i])) continue;
        if (units[i] >= 0xDC00 || i + 1 == units.size() || units[i + 1] < 0xDC00 ||
            units[i + 1] > 0xDFFF)
            return false;
        i++;
    }
    return true;
}

bool Decode(const std::string &bytes, RyStringEncoding encoding, RyOwned<RyString> &r_string)
{
    bool decoded = RyStringCreateWithBytes(bytes.data(), uint32_t(bytes.size()), encoding, false,
                                           r_string.out());
    RyFuzzDropError();
    return decoded;
}

bool Encode(RyStringRef string, RyStringEncoding encoding, std::string &r_bytes)
{
    RyOwned<RyData> data;
    bool encoded = RyStringEncode(string, encoding, false, data.out());
    RyFuzzDropError();
    if (encoded)
        r_bytes.assign(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                       RyDataGetLength(data));
    return encoded;
}

uint32_t UnitSize(RyStringEncoding encoding)
{
    switch (encoding)
    {
    case kRyStringEncodingUTF16LE:
    case kRyStringEncodingUTF16BE:
    case kRyStringEncodingUTF16:
        return 2;
    case kRyStringEncodingUTF32LE:
    case kRyStringEncodingUTF32BE:
    case kRyStringEncodingUTF32:
        return 4;
    default:
        return 1;
    }
}

bool IsUtf32(RyStringEncoding encoding)
{
    return UnitSize(encoding) == 4;
}

// Valid UTF-8 has one decoding, so ICU's must be ours.
void CheckValidUtf8(const std::string &bytes, RyStringRef decoded)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, bytes.data(), int32_t(bytes.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return;
    std::u16string theirs(size_t(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar *>(theirs.data()), length, nullptr, bytes.data(),
                  int32_t(bytes.size()), &status);
    if (U_FAILURE(status)) return;
    RY_FUZZ_CHECK(RyFuzzUnits(decoded) == theirs);
}

// What the bytes decode to, and what encoding that gives.
void CheckBytes(const std::string &bytes, RyStringEncoding encoding)
{
    RyOwned<RyString> decoded;
    if (!Decode(bytes, encoding, decoded)) return;
    std::u16string units = RyFuzzUnits(decoded);
    std::string encoded;
    bool encodes = Encode(decoded, encoding, encoded);

    uint32_t unit = UnitSize(encoding);
    std::string whole = bytes.substr(0, bytes.size() / unit * unit);
    switch (encoding)
    {
    case kRyStringEncodingNative:
        RY_FUZZ_CHECK(encodes && encoded == bytes);
        RY_FUZZ_CHECK(units.size() == bytes.size());
        for (size_t i = 0; i < bytes.size(); i++)
        {
            char native;
            RY_FUZZ_CHECK(units[i] == RyNativeCharMapToUnicode(bytes[i]));
            RY_FUZZ_CHECK(RyUnicodeCharMapToNative(units[i], native) && native == bytes[i]);
        }
        break;
    case kRyStringEncodingASCII:
        // A byte above 0x7F stands for no ASCII character: it decodes to "?", as such a
        // character encodes, so decoding and encoding agree on every byte.
        RY_FUZZ_CHECK(encodes && units.size() == bytes.size() && encoded.size() == bytes.size());
        for (size_t i = 0; i < bytes.size(); i++)
        {
            char expected = uint8_t(bytes[i]) < 0x80 ? bytes[i] : '?';
            RY_FUZZ_CHECK(units[i] == char16_t(uint8_t(expected)) && encoded[i] == expected);
        }
        break;
    case kRyStringEncodingUTF8:
        CheckValidUtf8(bytes, decoded);
        RY_FUZZ_CHECK(IsWellFormed(units));
        RY_FUZZ_CHECK(encodes);
        break;
    case kRyStringEncodingUTF16LE:
    case kRyStringEncodingUTF16BE:
    case kRyStringEncodingUTF16:
        RY_FUZZ_CHECK(encodes && encoded == whole);
        break;
    default:
    {
        // UTF-32 is one-to-one for values that are characters; others become U+FFFD or, for
        // surrogates, units that may pair up with the next.
        bool characters = IsUtf32(encoding);
        for (size_t i = 0; characters && i < whole.size(); i += 4)
        {
            uint32_t value;
            std::memcpy(&value, whole.data() + i, 4);
            if (encoding == kRyStringEncodingUTF32BE) value = __builtin_bswap32(value);
            characters = value <= 0x10FFFF && !IsSurrogate(value);
        }
        if (characters) RY_FUZZ_CHECK(encodes && encoded == whole);
    }
    }
}

// What a string encodes to, and what decoding that gives.
void CheckString(const std::u16string &units, RyStringEncoding encoding)
{
    RyOwned<RyString> string = RyFuzzString(units);
    std::string encoded;
    if (!Encode(string, encoding, encoded)) return;
    RyOwned<RyString> decoded;
    RY_FUZZ_CHECK(Decode(encoded, encoding, decoded));
    bool lossless =
        UnitSize(encoding) == 2 ||
        ((encoding == kRyStringEncodingUTF8 || IsUtf32(encoding)) && IsWellFormed(units));
    if (lossless) RY_FUZZ_CHECK(RyFuzzUnits(decoded) == units);
    if (encoding == kRyStringEncodingASCII)
    {
        // What ASCII encoding writes decodes as it stands: seven-bit bytes only.
        for (char c : encoded)
            RY_FUZZ_CHECK(uint8_t(c) < 0x80);
        std::u16string widened(encoded.begin(), encoded.end());
        RY_FUZZ_CHECK(RyFuzzUnits(decoded) == widened);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    RyFuzzInput input(data, size);
    auto encoding = RyStringEncoding(input.Below(kEncodingCount));
    std::string bytes(reinterpret_cast<const char *>(input.Rest()), input.RestSize());
    CheckBytes(bytes, encoding);
    CheckString(input.Units(), encoding);
    return 0;
}
