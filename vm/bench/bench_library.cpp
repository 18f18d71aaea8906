// The C function that the foreign-call benchmarks call, from the VM and from Python's ctypes.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t BenchAdd(int32_t left, int32_t right)
{
    return left + right;
}
