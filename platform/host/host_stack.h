// The calling thread's stack: its bounds and where the caller stands in it. Deep recursion in
// scripts is stopped by measuring against these before the thread's stack runs out.
#pragma once

#include <cstdint>

// The lowest and the highest address of the calling thread's stack (of the running fiber's,
// on a fiber), asked of the system once per thread; false, with the last error set, when the system
// cannot tell.
[[nodiscard]] bool HostStackGetBounds(uintptr_t &r_low, uintptr_t &r_high);

// An address inside the caller's frame; the stack grows towards lower addresses.
uintptr_t HostStackGetPosition(void);
