// Form-style URL decoding and encoding. Decoded text must come back from its encoding; so must
// any text the input spells as UTF-16, except what the form rules change on purpose: a carriage
// return travels only as half of a line end, and a lone surrogate has no UTF-8 form. The encoding
// holds only unreserved characters, "+" and escapes with upper-case digits.
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/io/encoding.h"
#include "foundation/strings/string_compare.h"

namespace
{

bool IsUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool IsEncodingText(RyStringRef text)
{
    uint32_t length;
    const char *chars = RyStringGetNativeCharPtrAndLength(text, length);
    if (chars == nullptr) return false;
    for (uint32_t i = 0; i < length; i++)
    {
        if (IsUnreserved(chars[i]) || chars[i] == '+') continue;
        if (chars[i] != '%' || length - i < 3 || !IsHexDigit(chars[i + 1]) ||
            !IsHexDigit(chars[i + 2]))
            return false;
        i += 2;
    }
    return true;
}

bool TravelsWhole(const std::u16string &units)
{
    for (size_t i = 0; i < units.size(); i++)
    {
        char16_t u = units[i];
        if (u == u'\r') return false;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
            i++;
        else if (u >= 0xD800 && u <= 0xDFFF)
            return false;
    }
    return true;
}

void CheckRoundTrip(RyStringRef string)
{
    RyOwned<RyString> encoded, decoded;
    RY_FUZZ_CHECK(RyEncodingUrlEncode(string, encoded.out()));
    RY_FUZZ_CHECK(IsEncodingText(encoded));
    RY_FUZZ_CHECK(RyEncodingUrlDecode(encoded, decoded.out()));
    RY_FUZZ_CHECK(RyFuzzUnits(decoded) == RyFuzzUnits(string));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    RyOwned<RyString> text;
    RY_FUZZ_CHECK(RyStringCreateWithNativeChars(reinterpret_cast<const char *>(data),
                                                uint32_t(size), text.out()));
    RyOwned<RyString> decoded;
    RY_FUZZ_CHECK(RyEncodingUrlDecode(text, decoded.out()));
    if (TravelsWhole(RyFuzzUnits(decoded))) CheckRoundTrip(decoded);

    RyFuzzInput input(data, size);
    std::u16string units = input.Units();
    if (TravelsWhole(units)) CheckRoundTrip(RyFuzzString(units));
    RyFuzzDropError();
    return 0;
}
