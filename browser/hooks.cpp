// The allocator hooks, the run-loop action list and the waits on the host. A wait never runs
// unbounded: it ends when the host's wait answers false or when the limit passes, so a page
// that never answers costs a blocking call its limit and no more.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

#include "browser/hooks.h"

namespace
{

// Sends the library's allocations through three replaceable functions, keeps a list of callbacks
// to run on each pass of the loop, and builds the blocking waits on top. RyBrowserWaitFor repeats
// WaitOnce, which uses the host's wait if there is one, else the idle wait followed by the
// actions, else a bare yield. A host runs the actions through the callback that
// RyBrowserLibraryGetRunloopCallback gives it. Runs can nest, and s_run_depth tells when a removed
// record can be freed.
bool DefaultAllocate(size_t size, void *&r_block)
{
    void *block = std::malloc(size);
    if (block == nullptr) return false;
    r_block = block;
    return true;
}

// A null block makes realloc act as malloc, which is how a first array is made. On failure the old
// block stays valid and still belongs to the caller.
bool DefaultReallocate(void *block, size_t new_size, void *&r_block)
{
    void *resized = std::realloc(block, new_size);
    if (resized == nullptr) return false;
    r_block = resized;
    return true;
}

void DefaultDeallocate(void *block)
{
    std::free(block);
}

// Set before the first allocation, read from any thread.
std::atomic<RyBrowserAllocator> s_allocator{DefaultAllocate};
std::atomic<RyBrowserReallocator> s_reallocator{DefaultReallocate};
std::atomic<RyBrowserDeallocator> s_deallocator{DefaultDeallocate};

// The callback and context together identify a record, and references counts how often that pair
// was added. A record marked removed stays linked until an outermost run frees it.
struct RunloopAction
{
    RyBrowserRunloopCallback callback;
    void *context;
    uint32_t references;
    bool removed;
    RunloopAction *next;
};

// Main thread only.
RunloopAction *s_actions = nullptr;
uint32_t s_run_depth = 0;
RyBrowserWaitFunction s_wait = nullptr;
RyBrowserIdleWait s_idle_wait = nullptr;
double s_wait_limit = kRyBrowserWaitLimitSeconds;
// Any thread calls it.
std::atomic<RyBrowserBreakWaitFunction> s_break_wait{nullptr};

} // namespace

bool RyBrowserAllocate(size_t size, void *&r_block)
{
    return s_allocator.load()(size, r_block);
}

bool RyBrowserReallocate(void *block, size_t new_size, void *&r_block)
{
    return s_reallocator.load()(block, new_size, r_block);
}

void RyBrowserDeallocate(void *block)
{
    if (block != nullptr) s_deallocator.load()(block);
}

// Null restores the default. A block must be freed by the counterpart of what allocated it, so the
// three hooks have to be replaced as a set.
void RyBrowserLibrarySetAllocator(RyBrowserAllocator allocator)
{
    s_allocator = allocator != nullptr ? allocator : DefaultAllocate;
}

void RyBrowserLibrarySetReallocator(RyBrowserReallocator reallocator)
{
    s_reallocator = reallocator != nullptr ? reallocator : DefaultReallocate;
}

void RyBrowserLibrarySetDeallocator(RyBrowserDeallocator deallocator)
{
    s_deallocator = deallocator != nullptr ? deallocator : DefaultDeallocate;
}

// A record marked removed is not revived; the pair gets a new one. New records go to the head, so
// the newest runs first, and one added during a run waits for the next pass.
bool RyBrowserRunloopActionAdd(RyBrowserRunloopCallback callback, void *context)
{
    for (RunloopAction *action = s_actions; action != nullptr; action = action->next)
        if (!action->removed && action->callback == callback && action->context == context)
        {
            action->references++;
            return true;
        }
    void *block = nullptr;
    if (!RyBrowserAllocate(sizeof(RunloopAction), block)) return false;
    s_actions = new (block) RunloopAction{callback, context, 1, false, s_actions};
    return true;
}

void RyBrowserRunloopActionRemove(RyBrowserRunloopCallback callback, void *context)
{
    for (RunloopAction **link = &s_actions; *link != nullptr; link = &(*link)->next)
    {
        RunloopAction *action = *link;
        if (action->removed || action->callback != callback || action->context != context) continue;
        if (--action->references > 0) return;
        // A run in progress may be inside this very record and will still read its next pointer,
        // so it can only be marked.
        if (s_run_depth > 0)
        {
            action->removed = true;
            return;
        }
        *link = action->next;
        RyBrowserDeallocate(action);
        return;
    }
}

void RyBrowserRunloopRun(void *)
{
    s_run_depth++;
    for (RunloopAction **link = &s_actions; *link != nullptr;)
    {
        RunloopAction *action = *link;
        // Only the outermost run frees. A callback that waits can start an inner run, which must
        // not free the record the outer one is standing on. After unlinking, the link already
        // leads to the next record, so it does not advance.
        if (action->removed && s_run_depth == 1)
        {
            *link = action->next;
            RyBrowserDeallocate(action);
            continue;
        }
        if (!action->removed) action->callback(action->context);
        link = &action->next;
    }
    s_run_depth--;
}

void RyBrowserLibrarySetWaitFunction(RyBrowserWaitFunction wait)
{
    s_wait = wait;
}

void RyBrowserLibrarySetBreakWaitFunction(RyBrowserBreakWaitFunction break_wait)
{
    s_break_wait = break_wait;
}

bool RyBrowserLibraryGetRunloopCallback(RyBrowserRunloopCallback &r_callback, void *&r_context)
{
    r_callback = RyBrowserRunloopRun;
    r_context = nullptr;
    return true;
}

void RyBrowserSetIdleWait(RyBrowserIdleWait wait)
{
    s_idle_wait = wait;
}

namespace
{

// One pass with at most the seconds left before the limit.
bool WaitOnce(double seconds)
{
    // The host's wait takes no time argument, so RyBrowserWaitFor tests the limit again once it
    // returns.
    if (s_wait != nullptr) return s_wait();
    if (s_idle_wait != nullptr)
    {
        s_idle_wait(seconds);
        // The idle pass runs the platform's loop, not the host's: the actions it would have
        // run on its pass run here.
        RyBrowserRunloopRun(nullptr);
    }
    else
    {
        std::this_thread::yield();
    }
    return true;
}

} // namespace

bool RyBrowserWait(void)
{
    return WaitOnce(s_wait_limit);
}

void RyBrowserBreakWait(void)
{
    // Loading the pointer once ensures that the one tested is the one called, even if another
    // thread changes it in between.
    RyBrowserBreakWaitFunction break_wait = s_break_wait.load();
    if (break_wait != nullptr) break_wait();
}

bool RyBrowserWaitFor(bool (*done)(void *context), void *context)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // The condition is tested before the clock, so an answer that is already there, or that
    // arrives in the last pass, counts even at the limit.
    while (!done(context))
    {
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed >= s_wait_limit) return false;
        // Each pass gets only what is left: with a limit of 30 seconds and 12.5 gone, at most
        // 17.5.
        if (!WaitOnce(s_wait_limit - elapsed)) return false;
    }
    return true;
}

#if RY_TEST_BUILD
void RyBrowserTestSetWaitLimit(double seconds)
{
    s_wait_limit = seconds > 0 ? seconds : kRyBrowserWaitLimitSeconds;
}
#endif
