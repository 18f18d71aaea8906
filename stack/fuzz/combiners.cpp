// Combiners over pixels, inks, opacities, sizes and strides from the input: a rectangle is
// combined inside larger buffers whose other words must stay as they were, an opacity of 0
// must change nothing, over an opaque destination source-over and the raster-operation inks
// must leave it opaque, and every pixel must equal the same pixel combined alone, which takes
// the one-pixel rule where a whole row may take the lanes. The last bytes may spoil one source
// word's premultiplying under a raster-operation ink, whose lanes must leave it to the rule.
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "graphics/combiners.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    RyFuzzInput input(data, size);
    uint32_t ink = input.Byte();
    uint32_t opacity = input.Byte();
    uint32_t width = input.Below(41), height = input.Below(9);
    uint32_t destination_gap = input.Below(4), source_gap = input.Below(4);
    bool opaque = input.Flag();
    uint32_t destination_pitch = width + destination_gap, source_pitch = width + source_gap;
    std::vector<uint32_t> destination(size_t(destination_pitch) * height + 1);
    std::vector<uint32_t> source(size_t(source_pitch) * height + 1);
    for (uint32_t &pixel : source)
    {
        // Premultiplied: no colour byte above the alpha byte.
        uint32_t a = input.Byte(), word = a << 24;
        for (int shift = 0; shift < 24; shift += 8)
            word |= (a == 0 ? 0 : input.Byte() % (a + 1)) << shift;
        pixel = word;
    }
    for (uint32_t &pixel : destination)
    {
        uint32_t a = opaque ? 255 : input.Byte(), word = a << 24;
        for (int shift = 0; shift < 24; shift += 8)
            word |= (a == 0 ? 0 : input.Byte() % (a + 1)) << shift;
        pixel = word;
    }
    bool raster_ink = ink <= 25 && ink != 3;
    if (input.Flag() && raster_ink) source[input.UInt16() % source.size()] |= 0x00FFFFFF;
    const std::vector<uint32_t> before = destination;
    RyCombiner combiner = RyCombinerForInk(ink);
    combiner(destination.data(), int32_t(destination_pitch * 4), source.data(), source_pitch * 4,
             width, height, 0);
    RY_FUZZ_CHECK(destination == before);
    combiner(destination.data(), int32_t(destination_pitch * 4), source.data(), source_pitch * 4,
             width, height, opacity);
    for (uint32_t i = 0; i < destination.size(); i++)
    {
        bool inside = i / destination_pitch < height && i % destination_pitch < width;
        if (!inside) RY_FUZZ_CHECK(destination[i] == before[i]);
        if ((opacity & 0xFF) == 0) RY_FUZZ_CHECK(destination[i] == before[i]);
        bool keeps_opaque =
            ink == 3 || ink == 29 || ink >= kRyCombinerCount || (ink <= 25 && ink != 3);
        if (inside && opaque && keeps_opaque) RY_FUZZ_CHECK(destination[i] >> 24 == 255);
        if (!inside) continue;
        uint32_t alone = before[i];
        combiner(&alone, 4, &source[i / destination_pitch * source_pitch + i % destination_pitch],
                 4, 1, 1, opacity);
        RY_FUZZ_CHECK(destination[i] == alone);
    }
    return 0;
}
