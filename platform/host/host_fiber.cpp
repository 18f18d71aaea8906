// Fibers over makecontext and swapcontext on mmap'd stacks. Every switch is announced to
// AddressSanitizer, which otherwise takes the new stack for a wild pointer and loses track of the
// fake frames it keeps for locals of the stack being left.
#include "platform/host/host_fiber.h"

#include <atomic>
#include <cerrno>
#include <new>
#include <sys/mman.h>
#include <sys/resource.h>
#include <ucontext.h>
#include <unistd.h>

#include "platform/host/host_errors.h"

#if defined(__SANITIZE_ADDRESS__)
#define HOST_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_FIBER_ASAN 1
#endif
#endif
#ifdef HOST_FIBER_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

struct HostFiber
{
    ucontext_t context;
    // The whole mapping, guard page first; null for a thread's own fiber.
    char *mapping;
    size_t mapping_size;
    // The usable stack above the guard page; for a thread's own fiber, as ASan reports it.
    const void *stack_bottom;
    size_t stack_size;
    void (*procedure)(void *);
    void *argument;
    HostFiber *thread_fiber;
};

namespace
{

thread_local HostFiber *s_current = nullptr;
thread_local HostFiber *s_thread_fiber = nullptr;
thread_local uint64_t s_switch_count = 0;
std::atomic<size_t> s_reserve_limit{0};

size_t PageSize()
{
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? size_t(size) : 4096;
}

// Announces the switch from the running fiber to the target; the matching finish runs on the
// target once it runs.
void StartSwitch(HostFiber *to, void **r_fake_stack)
{
#ifdef HOST_FIBER_ASAN
    __sanitizer_start_switch_fiber(r_fake_stack, to->stack_bottom, to->stack_size);
#else
    (void)to;
    *r_fake_stack = nullptr;
#endif
}

// On the fiber now running: tells ASan the switch is over and learns the bounds of the stack
// that was left, which for a thread's own fiber is the only way to know them.
void FinishSwitch(void *fake_stack, HostFiber *from)
{
#ifdef HOST_FIBER_ASAN
    const void *bottom = nullptr;
    size_t size = 0;
    __sanitizer_finish_switch_fiber(fake_stack, &bottom, &size);
    if (from != nullptr && from->mapping == nullptr)
    {
        from->stack_bottom = bottom;
        from->stack_size = size;
    }
#else
    (void)fake_stack;
    (void)from;
#endif
}

thread_local HostFiber *s_switching_from = nullptr;

void Trampoline()
{
    FinishSwitch(nullptr, s_switching_from);
    HostFiber *self = s_current;
    self->procedure(self->argument);
    for (;;)
        HostFiberSwitchTo(self->thread_fiber);
}

} // namespace

size_t HostFiberGetDefaultReserve(void)
{
    rlimit limit;
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 8 * 1024 * 1024;
    return size_t(limit.rlim_cur);
}

void HostFiberSetReserveLimit(size_t limit)
{
    s_reserve_limit.store(limit, std::memory_order_relaxed);
}

bool HostFiberConvertThread(HostFiber *&r_fiber)
{
    if (s_thread_fiber == nullptr)
    {
        HostFiber *fiber = new (std::nothrow) HostFiber{};
        if (fiber == nullptr)
        {
            HostErrorSetLast(ENOMEM);
            return false;
        }
        fiber->thread_fiber = fiber;
        s_thread_fiber = fiber;
        s_current = fiber;
        s_switch_count++;
    }
    r_fiber = s_thread_fiber;
    return true;
}

bool HostFiberCreate(size_t reserve, void (*procedure)(void *), void *argument, HostFiber *&r_fiber)
{
    if (s_thread_fiber == nullptr)
    {
        HostErrorSetLast(EINVAL);
        return false;
    }
    size_t page = PageSize();
    // The test limit stands for a full address space, which the default reserve, set aside when
    // the process started, does not depend on.
    size_t limit = s_reserve_limit.load(std::memory_order_relaxed);
    if (limit != 0 && reserve > limit)
    {
        HostErrorSetLast(ENOMEM);
        return false;
    }
    if (reserve == 0) reserve = HostFiberGetDefaultReserve();
    size_t stack_size = (reserve + page - 1) / page * page;
    size_t mapping_size = stack_size + page;
    void *mapping = mmap(nullptr, mapping_size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED)
    {
        HostErrorSetLast(uint32_t(errno));
        return false;
    }
    HostFiber *fiber = new (std::nothrow) HostFiber{};
    if (fiber == nullptr || mprotect(mapping, page, PROT_NONE) != 0 ||
        getcontext(&fiber->context) != 0)
    {
        HostErrorSetLast(fiber == nullptr ? ENOMEM : uint32_t(errno));
        delete fiber;
        munmap(mapping, mapping_size);
        return false;
    }
    fiber->mapping = static_cast<char *>(mapping);
    fiber->mapping_size = mapping_size;
    fiber->stack_bottom = fiber->mapping + page;
    fiber->stack_size = stack_size;
    fiber->procedure = procedure;
    fiber->argument = argument;
    fiber->thread_fiber = s_thread_fiber;
    fiber->context.uc_stack.ss_sp = fiber->mapping + page;
    fiber->context.uc_stack.ss_size = stack_size;
    fiber->context.uc_link = nullptr;
    makecontext(&fiber->context, Trampoline, 0);
    r_fiber = fiber;
    return true;
}

void HostFiberDelete(HostFiber *fiber)
{
    if (fiber == nullptr || fiber == s_current) return;
    if (fiber->mapping != nullptr) munmap(fiber->mapping, fiber->mapping_size);
    if (fiber == s_thread_fiber) s_thread_fiber = nullptr;
    delete fiber;
}

void HostFiberSwitchTo(HostFiber *fiber)
{
    HostFiber *from = s_current;
    if (fiber == from) return;
    void *fake_stack = nullptr;
    StartSwitch(fiber, &fake_stack);
    s_switching_from = from;
    s_current = fiber;
    s_switch_count++;
    swapcontext(&from->context, &fiber->context);
    // Back on this fiber, switched to by whichever fiber ran last.
    FinishSwitch(fake_stack, s_switching_from);
}

HostFiber *HostFiberGetCurrent(void)
{
    return s_current;
}

size_t HostFiberGetReserve(const HostFiber *fiber)
{
    return fiber->stack_size;
}

uint64_t HostFiberGetSwitchCount(void)
{
    return s_switch_count;
}

bool HostFiberGetCurrentBounds(uintptr_t &r_low, uintptr_t &r_high)
{
    if (s_current == nullptr || s_current->mapping == nullptr) return false;
    r_low = reinterpret_cast<uintptr_t>(s_current->stack_bottom);
    r_high = r_low + s_current->stack_size;
    return true;
}
