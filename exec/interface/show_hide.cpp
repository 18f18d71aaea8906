// Showing and hiding objects, with or without a visual effect. With an effect the object's
// area is snapshot first, the change is made under a lock, and the queued effects play over
// that area; a locked screen would show nothing of them, so it gets the plain change.
#include "exec/interface/interface.h"
#include "objects/object/owned_handle.h"
#include "script/error_numbers.h"
#include "script/syntax_node.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/core/visual_effects.h"
#include "stack/window/redraw.h"

namespace
{

// The object's centre moves to the point.
void MoveTo(RyObject &object, RyPoint location)
{
    RyRectangle rect = object.GetRect();
    rect.x = int16_t(location.x - rect.width / 2);
    rect.y = int16_t(location.y - rect.height / 2);
    object.SetRect(rect);
}

// The change made through the effect statement, when the screen can show it: 'failed' when
// the statement fails, 240 when the abort key cut the effects short.
void ThroughEffect(RyExecContext &context, RyObject &object, bool visible, RyStatement *effect,
                   uint16_t failed)
{
    if (RyRedrawIsScreenLocked())
    {
        object.SetVisibleProperty(visible);
        return;
    }
    if (effect != nullptr) effect->Exec(context);
    if (effect == nullptr || context.HasError())
    {
        context.Throw(failed);
        return;
    }
    RyRectangle area = object.GetType() >= kRyTypeGroup
                           ? static_cast<RyControl &>(object).GetEffectiveRect()
                           : object.GetRect();
    RyStack *stack = RyStackOf(&object);
    if (stack != nullptr) stack->SnapshotForEffect(area);
    RyOwnedHandle held = RyOwnedHandle::Retaining(object.GetHandle());
    RyRedrawLockScreen();
    object.SetVisibleProperty(visible);
    (void)RyRedrawUnlockScreen();
    bool interrupted = false;
    if (stack != nullptr && held.IsValid())
        RyRunVisualEffects(*stack, area, interrupted);
    else
        RyVisualEffectsDiscard();
    if (interrupted) context.Throw(kRyExecErrorCallAborted);
}

} // namespace

void RyExecInterface::ExecHideObject(RyExecContext &, RyObject *object)
{
    if (object != nullptr) object->SetVisibleProperty(false);
}

void RyExecInterface::ExecHideObjectWithEffect(RyExecContext &context, RyObject *object,
                                               RyStatement *effect)
{
    if (object != nullptr) ThroughEffect(context, *object, false, effect, kRyExecErrorHideEffect);
}

void RyExecInterface::ExecShowObject(RyExecContext &, RyObject *object, const RyPoint *location)
{
    if (object == nullptr) return;
    if (location != nullptr) MoveTo(*object, *location);
    object->SetVisibleProperty(true);
}

void RyExecInterface::ExecShowObjectWithEffect(RyExecContext &context, RyObject *object,
                                               const RyPoint *location, RyStatement *effect)
{
    if (object == nullptr) return;
    if (location != nullptr) MoveTo(*object, *location);
    ThroughEffect(context, *object, true, effect, kRyExecErrorShowEffect);
}
