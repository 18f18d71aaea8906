// The calling thread's last system error code and the system's text for a code.
#pragma once

#include <cstdint>

// The code the last failing host call left (0 when none was left since the last reset).
uint32_t HostErrorGetLast(void);
void HostErrorSetLast(uint32_t code);

// The system's description of a code, copied into the buffer and always NUL-terminated; false
// when the system has no text of its own for the code.
[[nodiscard]] bool HostErrorDescribe(uint32_t code, char *r_text, uint32_t capacity);
