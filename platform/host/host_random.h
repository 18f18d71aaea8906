// Cryptographic random bytes from the system.
#pragma once

#include <cstddef>

// Fills the buffer; false, with the last error set, when the system cannot deliver them.
[[nodiscard]] bool HostRandomFill(void *r_buffer, size_t count);
