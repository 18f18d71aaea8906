// A shared library that the foreign-call tests load by path: integers, doubles, out parameters,
// a callback into a VM handler, and C strings in and out.
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" __attribute__((visibility("default"))) int32_t TestLibraryAdd(int32_t left,
                                                                         int32_t right)
{
    return left + right;
}

extern "C" __attribute__((visibility("default"))) double TestLibraryScale(double value,
                                                                          double factor)
{
    return value * factor;
}

extern "C" __attribute__((visibility("default"))) void
TestLibraryDivide(int32_t dividend, int32_t divisor, int32_t *r_quotient, int32_t *r_remainder)
{
    *r_quotient = dividend / divisor;
    *r_remainder = dividend % divisor;
}

extern "C" __attribute__((visibility("default"))) int32_t
TestLibraryApplyTwice(int32_t (*callback)(int32_t), int32_t value)
{
    return callback(callback(value));
}

// C strings: their length in units, their first byte and a new string the caller frees.
extern "C" __attribute__((visibility("default"))) int32_t TestLibraryLength(const char *text)
{
    int32_t count = 0;
    while (text[count] != 0)
        count++;
    return count;
}

extern "C" __attribute__((visibility("default"))) int32_t
TestLibraryWideLength(const char16_t *text)
{
    int32_t count = 0;
    while (text[count] != 0)
        count++;
    return count;
}

extern "C" __attribute__((visibility("default"))) int32_t TestLibraryFirstByte(const char *text)
{
    return static_cast<unsigned char>(text[0]);
}

extern "C" __attribute__((visibility("default"))) char *TestLibraryGreeting()
{
    static const char kGreeting[] = "gr\xC3\xBC\xC3\x9F";
    char *copy = static_cast<char *>(std::malloc(sizeof kGreeting));
    if (copy != nullptr) std::memcpy(copy, kGreeting, sizeof kGreeting);
    return copy;
}
