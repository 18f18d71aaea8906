// The screen's bars and the message box as hide and show reach them. The bars are the
// screen's to draw or leave alone (no effect is asked for, so no area and no duration); the
// message box is the stack of that name, opened as a palette.
#include "exec/interface/interface.h"
#include "objects/dispatch/dispatch.h"
#include "platform/interface/screen_context.h"
#include "stack/core/stack.h"

namespace
{

constexpr uint32_t kModePalette = 4;

RyStack *MessageBoxStack()
{
    if (RyDispatcher == nullptr) return nullptr;
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars("Message Box", 11, name.out())) return nullptr;
    return RyDispatcher->FindStackByName(name);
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
    RyStack *stack = MessageBoxStack();
    if (stack != nullptr) ExecCloseStack(context, stack);
}

void RyExecInterface::ExecShowMessageBox(RyExecContext &context)
{
    RyStack *stack = MessageBoxStack();
    if (stack != nullptr) ExecOpenStackInMode(context, stack, kModePalette);
}
