// The number syntax over script text: the integer core never reads past its bytes, a decimal
// integer it accepts is what strtoll reads of the same digits, and the real parser agrees with
// the integer core wherever the core succeeds.
#include <cstdlib>
#include <string>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/utilities/numbers.h"
#include "script/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 512) return 0;
    char stop = char(data[0] & 0x7F);
    bool round = (data[0] & 0x80) != 0;
    std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    const char *cursor = text.data();
    uint32_t length = uint32_t(text.size());
    bool ok;
    int32_t value = RyParseIntegerChars(cursor, length, stop, ok, round, false);
    RY_FUZZ_CHECK(cursor >= text.data() && cursor + length == text.data() + text.size());
    if (ok && !round && stop == 0 && length == 0)
    {
        // A whole decimal integer: the C library reads the same value.
        std::string digits(text);
        size_t point = digits.find('.');
        bool hex = digits.find("0x") != std::string::npos || digits.find("0X") != std::string::npos;
        if (point != std::string::npos) digits.resize(point);
        if (!hex)
        {
            char *end;
            long long expected = strtoll(digits.c_str(), &end, 10);
            RY_FUZZ_CHECK(expected == value);
        }
    }
    const char *real_cursor = text.data();
    uint32_t real_length = uint32_t(text.size());
    bool real_ok;
    double real = RyParseRealChars(real_cursor, real_length, stop, real_ok, false);
    RY_FUZZ_CHECK(real_cursor + real_length == text.data() + text.size());
    if (ok && !round) RY_FUZZ_CHECK(real_ok && real == double(value));
    return 0;
}
