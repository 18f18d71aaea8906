// A thread's stack bounds do not change while it runs, so each thread asks once and keeps them.
#include "platform/host/host_stack.h"

#include <cstddef>
#include <pthread.h>

#include "platform/host/host_errors.h"
#include "platform/host/host_fiber.h"

namespace
{

struct StackBounds
{
    uintptr_t low = 0;
    uintptr_t high = 0;
};

thread_local StackBounds s_bounds;

} // namespace

bool HostStackGetBounds(uintptr_t &r_low, uintptr_t &r_high)
{
    // On a fiber, the stack is the fiber's own.
    if (HostFiberGetCurrentBounds(r_low, r_high)) return true;
    if (s_bounds.high == 0)
    {
        pthread_attr_t attributes;
        int failure = pthread_getattr_np(pthread_self(), &attributes);
        if (failure != 0)
        {
            HostErrorSetLast(uint32_t(failure));
            return false;
        }
        void *address = nullptr;
        size_t size = 0;
        failure = pthread_attr_getstack(&attributes, &address, &size);
        pthread_attr_destroy(&attributes);
        if (failure != 0)
        {
            HostErrorSetLast(uint32_t(failure));
            return false;
        }
        s_bounds.low = reinterpret_cast<uintptr_t>(address);
        s_bounds.high = s_bounds.low + size;
    }
    r_low = s_bounds.low;
    r_high = s_bounds.high;
    return true;
}

// The frame address is the real stack even where the sanitizer moves locals to a heap stack.
__attribute__((noinline)) uintptr_t HostStackGetPosition(void)
{
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}
