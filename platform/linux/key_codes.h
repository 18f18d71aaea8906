// The engine's key codes: what a key message's virtual key becomes before translation, in the
// X11-like numbering scripts see in rawKeyDown and the keysDown. The pump computes the code of
// each key message, so that the character the translation produces carries its key's code.
#pragma once

#include <cstdint>

#include "platform/interface/key_lower.h"

class RyWindowsScreen;

// The engine key code of the virtual key with the message's lParam (bit 24: the extended key).
// Advances the AltGr tracking, takes the modifier snapshot from the screen for a fresh message
// (a replayed one keeps its own), and reads the shifted half of the table when Shift is held or
// Caps Lock is on; a virtual key above 222 is its own code. AltGr, seen as a left Control
// followed by an extended Alt, is neither Control nor Alt in the snapshot.
uint32_t RyKeyCode(RyWindowsScreen &screen, uint32_t virtual_key, int64_t lparam);

// The virtual key of a key's unshifted keysym, the table read backwards: 0 for a keysym no
// virtual key has. Keypad Enter, the right Control and Alt and the navigation keys outside the
// keypad are extended.
uint32_t RyVirtualKeyFromKeysym(uint32_t keysym, bool &r_extended);

// Whether AltGr is held: its Control and Alt are no modifiers then.
bool RyKeyCodeAltGrHeld();
// The code of a held virtual key under the modifiers (Shift or Caps Lock read the shifted half),
// without the AltGr tracking: what the keysDown lists.
uint32_t RyKeyCodeOfHeldKey(uint32_t virtual_key, uint16_t modifiers);

// Forgets the AltGr tracking, as at start-up.
void RyKeyCodeReset();
