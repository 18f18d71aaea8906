// Cryptographic random data from the system.
#include "foundation/system/system.h"

#include <bit>

#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "platform/host/host_random.h"

namespace
{

constexpr uint64_t kMantissaMask = (uint64_t(1) << 52) - 1;
constexpr double kMantissaScale = 1.0 / double(uint64_t(1) << 52);

} // namespace

bool RySRandomFill(void *r_buffer, size_t count)
{
    if (HostRandomFill(r_buffer, count)) return true;
    RyStringRef reason = RySTR("Failed to generate random data");
    return reason != nullptr && RyErrorThrowGeneric(reason);
}

bool RySRandomData(uint32_t count, RyDataRef &r_data)
{
    uint8_t *bytes;
    if (!RyMemoryAllocateUnits(count, bytes)) return false;
    if (!RySRandomFill(bytes, count) || !RyDataCreateWithBytesAndRelease(bytes, count, r_data))
    {
        RyMemoryDeallocate(bytes);
        return false;
    }
    return true;
}

double RySRandomReal(void)
{
    // The 52 mantissa bits of a random double, taken as a fraction, are uniform over [0, 1)
    // whatever the exponent bits hold; zeros and subnormals need no special case.
    uint64_t bits;
    if (!RySRandomFill(&bits, sizeof bits)) return std::bit_cast<double>(0xFFF8000000000000);
    return double(bits & kMantissaMask) * kMantissaScale;
}
