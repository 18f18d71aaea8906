// What scripts may ask about the engine's windows and waits: how deeply waits nest, which stacks
// are main and open stacks and which is on top, and the colour names.
#include "exec/interface/interface.h"
#include "foundation/collections/list.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/lookups.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"

namespace
{

void Empty(RyStringRef &r_text)
{
    r_text = RyValueRetain(kRyEmptyString);
}

// A stack a button built for its menu, or one the engine made for itself (tool tips, popups,
// players): open, but no window of the script's.
bool IsHiddenFromScripts(RyStack *stack)
{
    RyObject *owner = stack->GetOwner();
    if (stack->IsMenu() || (owner != nullptr && owner->GetType() == kRyTypeButton)) return true;
    return RyDispatcher != nullptr &&
           (RyDispatcher->IsInternalStack(stack) || RyDispatcher->IsButtonMenuStack(stack));
}

// The file of the main stack the owners lead to; a walk that meets an owner that is no stack
// stops there, with the file of the last stack met.
bool EffectiveFileName(RyStack *stack, RyStringRef &r_file)
{
    RyObject *main = stack;
    for (RyObject *owner = main->GetOwner(); owner != nullptr && owner->GetType() == kRyTypeStack;
         owner = owner->GetOwner())
        main = owner;
    RyStringRef file = main->GetFileName();
    r_file = RyValueRetain(file != nullptr ? file : kRyEmptyString);
    return true;
}

bool ShortName(RyStack *stack, RyStringRef &r_name)
{
    return stack->FormatNameProperty(kRyPropertyShortName, 0, r_name);
}

void LongName(RyExecContext &context, RyObject *stack, RyStringRef &r_name)
{
    if (stack == nullptr) return Empty(r_name);
    if (!stack->FormatNameProperty(kRyPropertyLongName, 0, r_name))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

// One line for each open stack a script may see, in the list's order.
void ListOpenStacks(RyExecContext &context, bool (*line)(RyStack *, RyStringRef &),
                    RyStringRef &r_list)
{
    RyOwned<RyList> lines;
    bool built = RyListCreateMutable('\n', lines.out());
    for (uint32_t index = 0; built && RyOpenStacks != nullptr; index++)
    {
        RyStack *stack = RyOpenStacks->At(index);
        if (stack == nullptr) break;
        if (IsHiddenFromScripts(stack)) continue;
        RyOwned<RyString> text;
        built = line(stack, text.out()) && RyListAppend(lines, RyValueOf(text.get()));
    }
    if (!built || !RyListCopyAsString(lines, r_list))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

} // namespace

void RyExecInterface::EvalWaitDepth(RyExecContext &, int32_t &r_depth)
{
    r_depth = RyWaitDepth;
}

void RyExecInterface::EvalMainStacks(RyExecContext &context, RyStringRef &r_names)
{
    if (RyDispatcher == nullptr) return Empty(r_names);
    if (!RyDispatcher->GetMainStackNames(r_names))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void RyExecInterface::EvalFlushEvents(RyExecContext &, RyNameRef, RyStringRef &r_result)
{
    Empty(r_result);
}

void RyExecInterface::EvalOpenStacks(RyExecContext &context, RyStringRef &r_names)
{
    ListOpenStacks(context, ShortName, r_names);
}

void RyExecInterface::EvalStacks(RyExecContext &context, RyStringRef &r_files)
{
    ListOpenStacks(context, EffectiveFileName, r_files);
}

void RyExecInterface::EvalTopStack(RyExecContext &context, RyStringRef &r_name)
{
    LongName(context, RyLookupTopStack(), r_name);
}

void RyExecInterface::EvalTopStackOf(RyExecContext &context, uint32_t index, RyStringRef &r_name)
{
    RyStack *stack =
        RyOpenStacks != nullptr ? RyOpenStacks->At(index == 0 ? 0 : index - 1) : nullptr;
    LongName(context, stack != nullptr && !IsHiddenFromScripts(stack) ? stack : nullptr, r_name);
}

void RyExecInterface::EvalColorNames(RyExecContext &context, RyStringRef &r_names)
{
    if (!RyScreenContextGet().ListColors(r_names))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}
