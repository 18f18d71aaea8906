// "defaultmenubar": the group whose menus the screen shows when the focused stack names none of
// its own. It is looked for among the default stack's groups by name, or by id for a number;
// any other text is read as an object reference, which must answer a group.
#include "exec/engine/engine.h"
#include "exec/interface/interface.h"
#include "foundation/values/error.h"
#include "objects/object/handle.h"
#include "objects/utilities/numbers.h"
#include "platform/interface/screen_context.h"
#include "script/chunk_level.h"
#include "script/diagnostic_list.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

enum : uint16_t
{
    kExecErrorNoMenubarGroup = 455,
};

RyObject *FindGroupInStack(RyStack *stack, RyNameRef name)
{
    RyControl *first = stack != nullptr ? stack->GetControls() : nullptr;
    if (first == nullptr) return nullptr;
    uint32_t id = 0;
    bool by_id = RyParseUInt32(RyNameGetString(name), id);
    RyControl *control = first;
    do
    {
        if (control->GetType() == kRyTypeGroup &&
            (by_id ? control->GetId() == id : control->HasName(name)))
            return control;
        control = static_cast<RyControl *>(control->Next());
    } while (control != first);
    return nullptr;
}

} // namespace

void RyExecInterface::GetDefaultMenubar(RyExecContext &context, RyNameRef &r_name)
{
    RyObject *group = RyObjectHandle::Get(RyDefaultMenubar);
    RyOwned<RyString> text;
    if (group == nullptr)
    {
        r_name = RyValueRetain(kRyEmptyName);
        return;
    }
    if (!group->FormatNameProperty(kRyPropertyLongName, 0, text.out()) ||
        !RyNameCreate(text, r_name))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void RyExecInterface::SetDefaultMenubar(RyExecContext &context, RyNameRef name)
{
    RyObject *stack_object = RyObjectHandle::Get(RyDefaultStack);
    RyStack *stack = stack_object != nullptr && stack_object->GetType() == kRyTypeStack
                         ? static_cast<RyStack *>(stack_object)
                         : nullptr;
    RyObject *group = FindGroupInStack(stack, name);
    if (group == nullptr)
    {
        // A reference such as "group 2 of card 1"; its own errors are not the script's.
        RyExecContext scratch;
        RyObjectPart found = {};
        RyErrorLock++;
        RyExecEngine::ResolveObjectText(scratch, RyValueOf(RyNameGetString(name)), found);
        RyErrorLock--;
        if (!scratch.HasError() && found.object != nullptr &&
            found.object->GetType() == kRyTypeGroup)
            group = found.object;
    }
    if (group == nullptr)
    {
        context.Throw(kExecErrorNoMenubarGroup);
        return;
    }
    RyObjectHandle::AssignFromObject(RyDefaultMenubar, group);
    RyScreenContextGet().UpdateMenuBar();
}
