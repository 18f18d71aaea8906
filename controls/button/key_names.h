// The names a menu line may give its accelerator key ("Help/F1"), each with the key code that
// the keyboard reports for that key. Shared by the menu-string parser, which reads them, and the
// acceleratorKey property, which reads and writes them.
#pragma once

#include <cstdint>
#include <string_view>

// The code of the first name that equals the text without regard to case; 0 when none does.
uint32_t RyKeyCodeForName(std::u16string_view name);
// The first name with that code (aliases come after their key's own name); null when none.
const char *RyKeyNameForCode(uint32_t code);
