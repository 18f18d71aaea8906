// A shared library that the foreign-call tests load by path: integers, doubles, out parameters
// and a callback into a VM handler.
#include <cstdint>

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
