// URL decoding over any bytes taken as native text: the decoder never reads past the text and
// never lengthens it, and encoding the same text and decoding it back gives the text with its
// carriage returns gone (an encoded carriage return is dropped by the decoder), in both the
// native and the UTF-8 form.
#include <string>

#include "exec/text/filters.h"
#include "foundation/fuzz/fuzz_support.h"

namespace
{

std::u16string UnitsOf(RyStringRef string)
{
    std::u16string units(RyStringGetLength(string), u'\0');
    RyStringGetChars(string, {0, uint32_t(units.size())}, units.data());
    return units;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    RyFuzzStartFoundation();
    RyOwned<RyString> text;
    RY_FUZZ_CHECK(RyStringCreateWithNativeChars(reinterpret_cast<const char *>(data),
                                                uint32_t(size), text.out()));
    RyOwned<RyString> decoded;
    RY_FUZZ_CHECK(RyExecFilters::UrlDecode(text, false, decoded.out()));
    RY_FUZZ_CHECK(RyStringGetLength(decoded) <= size);

    std::u16string plain;
    for (char16_t unit : UnitsOf(text))
        if (unit != u'\r') plain += unit;
    for (bool utf8 : {false, true})
    {
        RyOwned<RyString> encoded, back;
        RY_FUZZ_CHECK(RyExecFilters::UrlEncode(text, utf8, encoded.out()));
        RY_FUZZ_CHECK(RyExecFilters::UrlDecode(encoded, utf8, back.out()));
        RY_FUZZ_CHECK(UnitsOf(back) == plain);
    }
    return 0;
}
