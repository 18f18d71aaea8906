// The screen's bars and the message box as hide and show reach them. The bars are the
// screen's to draw or leave alone (no effect is asked for, so no area and no duration); the
// message box is the stack of that name, opened as a palette.
#include "exec/interface/interface.h"
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/lookups.h"
#include "platform/interface/screen_context.h"
#include "stack/core/stack.h"

namespace
{

constexpr uint32_t kModePalette = 4;

// The stack of the running object, or null.
RyStack *ContextStack(RyExecContext &context)
{
    RyObject *object = context.GetObject();
    RyObject *stack = object != nullptr ? object->GetStack() : nullptr;
    return stack != nullptr && stack->GetType() == kRyTypeStack ? static_cast<RyStack *>(stack)
                                                                : nullptr;
}

// "Message Box" among the substacks of the running object's main stack, else among the main
// stacks.
RyStack *MessageBoxStack(RyExecContext &context)
{
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars("Message Box", 11, name.out()))
    {
        RyErrorReset();
        return nullptr;
    }
    RyObject *found = nullptr;
    if (RyStack *own = ContextStack(context); own != nullptr)
        found = RyLookupStackByName(own, name);
    if (found == nullptr && RyDispatcher != nullptr) found = RyDispatcher->FindStackByName(name);
    return found != nullptr && found->GetType() == kRyTypeStack ? static_cast<RyStack *>(found)
                                                                : nullptr;
}

} // namespace

void RyExecInterface::ExecHideMenuBar(RyExecContext &)
{
    RyScreenContextGet().HideMenuBar();
}

void RyExecInterface::ExecShowMenuBar(RyExecContext &)
{
    RyScreenContextGet().ShowMenuBar(0, 0.0);
}

void RyExecInterface::ExecHideTaskBar(RyExecContext &)
{
    RyScreenContextGet().HideTaskbar();
}

void RyExecInterface::ExecShowTaskBar(RyExecContext &)
{
    RyScreenContextGet().ShowTaskbar(0, 0.0);
}

void RyExecInterface::ExecHideMessageBox(RyExecContext &context)
{
    RyStack *stack = MessageBoxStack(context);
    if (stack != nullptr) ExecCloseStack(context, stack);
}

// Placed by the running object's stack, as a palette beside what the script works on.
void RyExecInterface::ExecShowMessageBox(RyExecContext &context)
{
    RyStack *stack = MessageBoxStack(context);
    if (stack == nullptr) return;
    RyStack *own = ContextStack(context);
    if (own == nullptr)
    {
        ExecOpenStackInMode(context, stack, kModePalette);
        return;
    }
    OpenStackWindow(context, stack, nullptr, own->GetRect(), 0, 0, kModePalette);
}
