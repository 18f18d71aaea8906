// G.711 mu-law bytes expanded for the sound device, which plays 8-bit sound unsigned.
#pragma once

#include <cstddef>
#include <cstdint>

// Each byte becomes the high byte of its 16-bit linear expansion, plus 128 (modulo 256).
void RyAudioExpandMuLaw(const uint8_t *bytes, size_t count, uint8_t *r_expanded);
