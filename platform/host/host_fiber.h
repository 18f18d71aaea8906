// Fibers: execution contexts of one thread, each with a stack of its own, switched explicitly.
// The engine runs its start-up and its main loop on fibers so that scripts can ask for a bigger
// or smaller stack while the program runs. A fiber's stack is reserved address space (pages are
// taken as they are touched) with a guard page below it, so running off its end stops the
// process at once instead of writing over other memory.
#pragma once

#include <cstddef>
#include <cstdint>

struct HostFiber;

// The calling thread as a fiber, to switch back to; made once per thread, owned by the thread.
[[nodiscard]] bool HostFiberConvertThread(HostFiber *&r_fiber);
// A fiber that runs the procedure when first switched to. The procedure never returns; should
// it, the fiber switches back to its thread's own fiber for good. A reserve of 0 takes the
// process's default stack size. False, with the last error set, when the stack cannot be
// reserved.
[[nodiscard]] bool HostFiberCreate(size_t reserve, void (*procedure)(void *argument),
                                   void *argument, HostFiber *&r_fiber);
// Frees a fiber that is not running.
void HostFiberDelete(HostFiber *fiber);
void HostFiberSwitchTo(HostFiber *fiber);
HostFiber *HostFiberGetCurrent(void);
// The usable size of the fiber's stack.
size_t HostFiberGetReserve(const HostFiber *fiber);
// The lowest and the highest address of the running fiber's stack; false on the thread's own.
bool HostFiberGetCurrentBounds(uintptr_t &r_low, uintptr_t &r_high);
// How many times the calling thread has switched fibers: stack bounds asked under one count
// hold until it changes, so a caller that checks its stack often need not ask every time.
uint64_t HostFiberGetSwitchCount(void);

// The stack size a reserve of 0 stands for: the soft stack limit, or 8 MiB when unlimited.
size_t HostFiberGetDefaultReserve(void);
// For tests: reservations asked above the limit fail as if the address space were full (0: no
// limit); a reserve of 0 still gets the default.
void HostFiberSetReserveLimit(size_t limit);
