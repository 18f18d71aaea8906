// The kit's UTF-16 encoder over any units: a trailing odd byte is ignored, every unit or pair
// takes the bytes its code point needs, and text without lone surrogates comes back through
// the decoder unchanged.
#include <cstring>
#include <string>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/utilities/c_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::u16string units(size / 2, u'\0');
    if (!units.empty()) memcpy(units.data(), data, units.size() * 2);
    size_t needed = RyUTF16ToUTF8(units.data(), size, nullptr, 0);
    RY_FUZZ_CHECK(needed <= units.size() * 3);
    std::string bytes(needed, '\0');
    RY_FUZZ_CHECK(RyUTF16ToUTF8(units.data(), size, reinterpret_cast<uint8_t *>(bytes.data()),
                                needed) == needed);
    bool lone = false;
    for (size_t i = 0; i < units.size(); i++)
    {
        bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
        bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            i++;
        else if (high || low)
            lone = true;
    }
    if (!lone)
    {
        std::u16string back(units.size(), u'\0');
        size_t made = RyUTF8ToUTF16(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(),
                                    back.data(), back.size() * 2);
        RY_FUZZ_CHECK(made == units.size() * 2 && back == units);
    }
    return 0;
}
