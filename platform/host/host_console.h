// The console's character set: the code set of the locale the process's environment names, and
// the conversion of UTF-16 text into it.
#pragma once

#include <cstdint>

// The name of the code set console output is read in, such as "UTF-8" or "ISO-8859-1".
const char *HostConsoleOutputCodeSet(void);

// Converts host-order UTF-16 units into a code set, writing "?" for every character the code
// set cannot hold and for every unpaired surrogate. Writes at most the capacity into the bytes
// (none when they are null) and gives the size of the whole conversion; false when the code set
// is unknown.
[[nodiscard]] bool HostWideCharToMultiByte(const char *codeset, const char16_t *units,
                                           uint32_t count, char *r_bytes, uint32_t capacity,
                                           uint32_t &r_needed);
