// Bit unpacking shared by the decoders of packed rasters (BMP, XBM, NetPBM and the legacy
// run-length form). Items are expanded from the last one backwards so that a row can be
// unpacked in its own buffer: each item is read before any byte at or before it is written.
#include "controls/image/image_codecs_internal.h"

void RyUnpackBits(uint8_t *out, const uint8_t *packed, uint32_t count, uint32_t bits,
                  bool most_significant_first)
{
    uint32_t per_byte = 8 / bits, mask = (1u << bits) - 1;
    for (uint32_t i = count; i-- > 0;)
    {
        uint32_t slot = i % per_byte;
        uint32_t shift = most_significant_first ? 8 - bits * (slot + 1) : bits * slot;
        out[i] = uint8_t(packed[i / per_byte] >> shift & mask);
    }
}
