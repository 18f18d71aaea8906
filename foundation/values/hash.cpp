#include "foundation/values/hash.h"

#include <cmath>

namespace
{

constexpr uint32_t kGoldenRatio = 2654435761u;
constexpr uint32_t kFnvOffset = 0x811C9DC5u;
constexpr uint32_t kFnvPrime = 16777619u;
// The FNV prime squared: one step over a native character does what two steps over the
// widened unit (low byte, then a zero high byte) would.
constexpr uint32_t kFnvPrimeSquared = 0x26027A69u;

uint32_t Fold64(uint64_t magnitude)
{
    return (uint32_t(magnitude) + uint32_t(magnitude >> 32)) * kGoldenRatio;
}

uint64_t Magnitude(int64_t value)
{
    return value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
}

} // namespace

uint32_t RyHashBool(uint8_t value)
{
    return value;
}

uint32_t RyHashInteger(int32_t value)
{
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    return magnitude * kGoldenRatio;
}

uint32_t RyHashUInteger(uint32_t value)
{
    return value * kGoldenRatio;
}

uint32_t RyHashSize(int64_t value)
{
    return Fold64(Magnitude(value));
}

uint32_t RyHashInt64(int64_t value)
{
    return Fold64(Magnitude(value));
}

uint32_t RyHashUSize(uint64_t value)
{
    return Fold64(value);
}

uint32_t RyHashUInt64(uint64_t value)
{
    return Fold64(value);
}

uint32_t RyHashPointer(const void *pointer)
{
    return Fold64(reinterpret_cast<uintptr_t>(pointer));
}

uint32_t RyHashDouble(double value)
{
    // Integral values hash like the equal integer, so 7 and 7.0 share a hash.
    double magnitude = std::fabs(value);
    double integral = std::floor(magnitude + 0.5);
    double wrapped = std::fmod(integral, 4294967295.0);
    double fraction = (integral - magnitude) * 4294967295.0;
    // Out-of-range and NaN inputs would make the conversions undefined; such values still
    // hash consistently with themselves through their fraction and wrapped parts.
    uint32_t fraction_bits = std::isfinite(fraction) ? uint32_t(int64_t(fraction)) : 0;
    uint32_t integral_bits = std::isfinite(wrapped) ? uint32_t(wrapped) : 0;
    return fraction_bits + integral_bits * kGoldenRatio;
}

uint32_t RyHashBytesStream(uint32_t previous, const void *bytes, size_t count)
{
    const auto *p = static_cast<const uint8_t *>(bytes);
    uint32_t h = previous;
    for (size_t i = 0; i < count; i++)
    {
        h = (h << 4) + p[i];
        uint32_t g = h & 0xF0000000u;
        if (g != 0) h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

uint32_t RyHashBytes(const void *bytes, size_t count)
{
    return RyHashBytesStream(0, bytes, count);
}

uint32_t RyHashNativeChars(const char *chars, size_t count)
{
    uint32_t h = kFnvOffset;
    for (size_t i = 0; i < count; i++)
        h = (h ^ uint8_t(chars[i])) * kFnvPrimeSquared;
    return h;
}

uint32_t RyHashChars(const char16_t *units, size_t count)
{
    uint32_t h = kFnvOffset;
    for (size_t i = 0; i < count; i++)
    {
        h = (h ^ (units[i] & 0xFF)) * kFnvPrime;
        h = (h ^ (units[i] >> 8)) * kFnvPrime;
    }
    return h;
}

uint32_t RyHashBytesSpan(RySpan span)
{
    return RyHashBytes(span.pointer, span.length);
}

uint32_t RyHashBytesStreamSpan(uint32_t previous, RySpan span)
{
    return RyHashBytesStream(previous, span.pointer, span.length);
}

uint32_t RyHashNativeCharsSpan(RySpan span)
{
    return RyHashNativeChars(static_cast<const char *>(span.pointer), span.length);
}

uint32_t RyHashCharsSpan(RySpan span)
{
    return RyHashChars(static_cast<const char16_t *>(span.pointer), span.length);
}
