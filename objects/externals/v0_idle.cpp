// Classic externals' idle callback: one function for the whole engine, run by the default stack
// of the moment it was installed before each "idle" that stack sends itself, and the idle rate
// the cycle keeps. The function goes when the external that installed it shuts down, so the
// engine never calls into a library that has let go of its state.
#include <cstdint>

#include "foundation/values/error.h"
#include "objects/engine/globals.h"
#include "objects/externals/v0_slots.h"
#include "objects/object/handle.h"
#include "platform/interface/wait_state.h"
#include "stack/core/stack.h"

namespace
{

using IdleFunction = void (*)();

IdleFunction s_function = nullptr;
const void *s_owner = nullptr;
RyObjectHandle *s_stack = nullptr;

void RunIdle(RyStack &, void *)
{
    if (s_function != nullptr) s_function();
}

// The hook goes from the stack that has it, when that stack is still there.
void Uninstall()
{
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(s_stack));
    if (stack != nullptr) stack->SetIdleCallback(nullptr, nullptr);
    RyObjectHandle::AssignFromObject(s_stack, nullptr);
    s_function = nullptr;
    s_owner = nullptr;
}

// Slot 0: the function becomes the idle hook of the default stack; null takes it away.
char *InstallIdle(const void *function, const void *, const void *, int *r_result)
{
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    if (function != nullptr && stack == nullptr) return RyExternalV0Fail(r_result);
    Uninstall();
    if (function == nullptr) return RyExternalV0Succeed(r_result, nullptr);
    s_function = reinterpret_cast<IdleFunction>(const_cast<void *>(function));
    s_owner = RyExternalV0Running();
    RyObjectHandle::AssignFromObject(s_stack, stack);
    stack->SetIdleCallback(RunIdle, nullptr);
    return RyExternalV0Succeed(r_result, nullptr);
}

// Slot 2: the idle rate in milliseconds, passed as the argument's value; kept within what the
// "idlerate" property holds.
char *SetIdleInterval(const void *interval, const void *, const void *, int *r_result)
{
    auto milliseconds = reinterpret_cast<intptr_t>(interval);
    RyIdleRate = milliseconds < 1 ? 1 : milliseconds > 65535 ? 65535 : uint32_t(milliseconds);
    return RyExternalV0Succeed(r_result, nullptr);
}

} // namespace

void RyExternalV0FillIdleSlots(RyExternalV0Callback *slots)
{
    slots[0] = InstallIdle;
    slots[2] = SetIdleInterval;
}

void RyExternalV0ForgetIdle(const void *external)
{
    if (s_function != nullptr && s_owner == external) Uninstall();
}
