// The lower-case form of an engine key code, by which accelerators and mnemonics are compared.
#pragma once

#include <cstdint>

// A code whose top byte is 1 keeps only its low byte, lowered when it is an upper-case letter,
// under 0x1000000; a code below 128 is lowered when it is an upper-case letter; any other is
// returned as it is.
uint32_t RyKeyCodeToLower(uint32_t code);
