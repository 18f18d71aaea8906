// Engine-wide interface settings that the image code reads: how painted pixels are stored,
// the quality JPEG is written at and the gamma of the screen PNG pixels are corrected for.
// Plain process-wide values on the main thread; the global properties set and read them.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// The stored forms, named by their export format ids.
enum RyPaintCompression : uint32_t
{
    kRyPaintCompressionGIF = 4,
    kRyPaintCompressionJPEG = 5,
    kRyPaintCompressionRLE = 6,
    kRyPaintCompressionPNG = 7,
};

RY_API RyPaintCompression RyInterfaceGetPaintCompression();
RY_API void RyInterfaceSetPaintCompression(RyPaintCompression compression);
// 0 to 100; larger values are stored as 100.
RY_API uint16_t RyInterfaceGetJPEGQuality();
RY_API void RyInterfaceSetJPEGQuality(uint32_t quality);
RY_API double RyInterfaceGetScreenGamma();
RY_API void RyInterfaceSetScreenGamma(double gamma);
// Back to the start-up values: "rle", 100 and 2.2.
RY_API void RyInterfaceSettingsReset();
