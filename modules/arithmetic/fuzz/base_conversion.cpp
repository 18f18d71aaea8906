// Base conversion of any text in any base, held to the C library: a text of an optional sign
// and digits below the base converts exactly when strtoll reads the same magnitude within 32
// bits, and the answer is strtoll's; formatting a 32-bit value in a base is held to a plain
// formatter, and reading it back gives the value.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "foundation/fuzz/fuzz_support.h"
#include "modules/arithmetic/math.h"

namespace
{

bool IsDigitIn(char c, int base)
{
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'z' ? c - 'a' + 10
                : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                       : 99;
    return digit < base;
}

std::string Plain(int32_t value, int base)
{
    const char *digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    std::string text;
    do
    {
        text.insert(text.begin(), digits[magnitude % uint32_t(base)]);
        magnitude /= uint32_t(base);
    } while (magnitude != 0);
    return value < 0 ? "-" + text : text;
}

std::string Text(RyStringRef string)
{
    std::string text;
    for (uint32_t i = 0; i < RyStringGetLength(string); i++)
        text += char(RyStringGetCharAtIndex(string, i));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    RyFuzzInput input(data, size);
    int32_t base = int32_t(input.Below(40));
    int32_t value = input.Int32();
    std::string text = input.Bytes(64);

    bool valid_base = base >= 2 && base <= 32;
    size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digits = start < text.size();
    for (size_t i = start; digits && i < text.size(); i++)
        digits = IsDigitIn(text[i], base);
    long long expected = 0;
    bool in_range = false;
    if (valid_base && digits)
    {
        errno = 0;
        expected = std::strtoll(text.c_str() + start, nullptr, base);
        in_range = errno == 0 && expected <= 0xFFFFFFFFll;
        if (text[0] == '-') expected = -expected;
    }

    RyOwned<RyString> source;
    RY_FUZZ_CHECK(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), source.out()));
    int32_t answer = 7;
    bool converted = RyMathEvalConvertToBase10(source, base, answer);
    bool fits = in_range && expected >= INT32_MIN && expected <= INT32_MAX;
    RY_FUZZ_CHECK(converted == (valid_base && digits && fits));
    RY_FUZZ_CHECK(converted || RyErrorIsPending());
    if (converted) RY_FUZZ_CHECK(answer == expected);
    RyFuzzDropError();

    RyOwned<RyString> formatted;
    bool written = RyMathEvalConvertFromBase10(value, base, formatted.out());
    RY_FUZZ_CHECK(written == valid_base);
    RyFuzzDropError();
    if (!written) return 0;
    RY_FUZZ_CHECK(Text(formatted) == Plain(value, base));
    int32_t again = 0;
    RY_FUZZ_CHECK(RyMathEvalConvertToBase10(formatted, base, again) && again == value);
    return 0;
}
