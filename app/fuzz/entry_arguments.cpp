// The program entry's reading of argument and environment bytes, against the foundation's own
// UTF-8 decoder: where the bytes are valid UTF-8 (the foundation's reading encodes back to them)
// both must give the same text; otherwise the entry's text must hold a U+FFFD for what was
// wrong. Either way it holds no lone surrogate and no more units than there were bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "app/program_entry.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    RyFuzzStartFoundation();
    const char *bytes = reinterpret_cast<const char *>(data);
    RyOwned<RyString> text;
    RY_FUZZ_CHECK(RyEntryDecodeBytes(bytes, uint32_t(size), text.out()));
    std::u16string units;
    for (uint32_t i = 0; i < RyStringGetLength(text); i++)
        units += RyStringGetCharAtIndex(text, i);
    RY_FUZZ_CHECK(units.size() <= size);
    for (size_t i = 0; i < units.size(); i++)
        if (RyUtf16IsHighSurrogate(units[i]))
        {
            RY_FUZZ_CHECK(i + 1 < units.size() && RyUtf16IsLowSurrogate(units[i + 1]));
            i++;
        }
        else
            RY_FUZZ_CHECK(!RyUtf16IsLowSurrogate(units[i]));

    std::vector<char16_t> reference(size + 1);
    uint32_t count =
        RyUTF8ToUnicodeChars(bytes, uint32_t(size), reference.data(), uint32_t(reference.size()));
    std::vector<char> encoded(4 * size + 4);
    uint32_t encoded_count =
        RyUnicodeCharsToUTF8(reference.data(), count, encoded.data(), uint32_t(encoded.size()));
    bool valid = std::string(encoded.data(), encoded_count) == std::string(bytes, size);
    if (valid)
        RY_FUZZ_CHECK(units == std::u16string(reference.data(), count));
    else
        RY_FUZZ_CHECK(units.find(char16_t(0xFFFD)) != std::u16string::npos);
    return 0;
}
