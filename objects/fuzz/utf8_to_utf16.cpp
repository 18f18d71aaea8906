// The kit's UTF-8 decoder over any bytes: it never reads past them, never makes a lone
// surrogate, and what it makes encodes back to the well-formed sequences it kept, which
// decode again to the same units.
#include <string>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/utilities/c_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    size_t needed = RyUTF8ToUTF16(data, size, nullptr, 0);
    RY_FUZZ_CHECK(needed % 2 == 0 && needed <= size * 2);
    std::u16string units(needed / 2, u'\0');
    RY_FUZZ_CHECK(RyUTF8ToUTF16(data, size, units.data(), needed) == needed);
    for (size_t i = 0; i < units.size(); i++)
    {
        bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
        bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
        RY_FUZZ_CHECK(!low);
        if (high)
        {
            RY_FUZZ_CHECK(i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF);
            i++;
        }
    }
    size_t encoded = RyUTF16ToUTF8(units.data(), needed, nullptr, 0);
    RY_FUZZ_CHECK(encoded <= size);
    std::string bytes(encoded, '\0');
    RyUTF16ToUTF8(units.data(), needed, reinterpret_cast<uint8_t *>(bytes.data()), encoded);
    std::u16string again(needed / 2, u'\0');
    RY_FUZZ_CHECK(RyUTF8ToUTF16(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(),
                                again.data(), needed) == needed);
    RY_FUZZ_CHECK(again == units);
    // A capacity one unit short stops before the last unit or pair.
    if (needed >= 4)
    {
        std::u16string short_output(needed / 2, u'\0');
        RY_FUZZ_CHECK(RyUTF8ToUTF16(data, size, short_output.data(), needed - 2) < needed);
    }
    return 0;
}
