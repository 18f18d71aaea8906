// The expansion as a table made at compile time: one load a sample.
#include "controls/audio_mulaw.h"

#include <array>

namespace
{

constexpr int16_t Linear(uint8_t code)
{
    // The code is stored inverted: a sign bit, three bits of exponent and four of mantissa on
    // a bias of 0x84.
    uint8_t bits = uint8_t(~code);
    int32_t magnitude = ((int32_t(bits & 0x0F) << 3) + 0x84) << ((bits >> 4) & 0x07);
    magnitude -= 0x84;
    return int16_t((bits & 0x80) != 0 ? -magnitude : magnitude);
}

constexpr std::array<uint8_t, 256> MakeTable()
{
    std::array<uint8_t, 256> table{};
    for (int code = 0; code < 256; code++)
        table[size_t(code)] = uint8_t((uint16_t(Linear(uint8_t(code))) >> 8) + 128);
    return table;
}

constexpr std::array<uint8_t, 256> kExpanded = MakeTable();

} // namespace

void RyAudioExpandMuLaw(const uint8_t *bytes, size_t count, uint8_t *r_expanded)
{
    for (size_t index = 0; index < count; index++)
        r_expanded[index] = kExpanded[bytes[index]];
}
