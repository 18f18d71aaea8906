// A gradient as objects hand it to a drawing context: its kind and quality, how it repeats,
// three points that place the unit gradient square over the object, and a ramp of colour stops.
#pragma once

#include <cstdint>

#include "platform/interface/screen_types.h"

// Kinds in the low four bits of the flags; anything else draws linear.
enum RyGradientKind : uint8_t
{
    kRyGradientLinear = 3,
    kRyGradientRadial = 4,
    kRyGradientConical = 5,
    kRyGradientDiamond = 6,
    kRyGradientSpiral = 7,
    kRyGradientXY = 8,
    kRyGradientSqrtXY = 9,
};

struct RyGradientStop
{
    // 0 to 65535 along the ramp.
    uint32_t offset;
    // 0xAARRGGBB.
    uint32_t color;
};

struct RyGradientFill
{
    static constexpr uint8_t kKindMask = 0x0F;
    static constexpr uint8_t kQualityShift = 4;
    static constexpr uint8_t kQualityMask = 0x30;
    static constexpr uint8_t kMirror = 0x40;
    static constexpr uint8_t kWrap = 0x80;

    uint8_t flags;
    uint8_t repeat;
    uint8_t ramp_length;
    RyPoint origin;
    RyPoint primary;
    RyPoint secondary;
    const RyGradientStop *ramp;
};
