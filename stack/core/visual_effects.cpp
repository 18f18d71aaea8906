// The engine's one queue of visual effects and the unlock that plays it. The queue is a plain
// singly linked list with a tail pointer, so appending stays constant however many effects a
// script queues before the change that shows them.
#include "stack/core/visual_effects.h"

#include "objects/object/handle.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/window/redraw.h"

namespace
{

RyVisualEffect *s_first = nullptr;
RyVisualEffect *s_last = nullptr;

// What "lock screen for visual effect" recorded: the stack and the area the unlock plays over.
RyObjectHandle *s_effect_stack = nullptr;
RyRectangle s_effect_area = {0, 0, 0, 0};

} // namespace

void RyVisualEffectDestroy(RyVisualEffect *effect)
{
    if (effect == nullptr) return;
    RyValueRelease(effect->name);
    RyValueRelease(effect->sound);
    while (RyVisualEffectOption *option = effect->options)
    {
        effect->options = option->next;
        RyValueRelease(option->name);
        RyValueRelease(option->value);
        delete option;
    }
    delete effect;
}

void RyVisualEffectAppend(RyVisualEffect *effect)
{
    effect->next = nullptr;
    if (s_last == nullptr)
        s_first = effect;
    else
        s_last->next = effect;
    s_last = effect;
}

RyVisualEffect *RyVisualEffectsTake()
{
    RyVisualEffect *taken = s_first;
    s_first = s_last = nullptr;
    return taken;
}

RyVisualEffect *RyVisualEffectsFirst()
{
    return s_first;
}

bool RyVisualEffectsQueued()
{
    return s_first != nullptr;
}

void RyVisualEffectsDiscard()
{
    // Taken off the queue before it is destroyed, so that nothing reached from a record's
    // release sees it queued.
    while (RyVisualEffect *effect = s_first)
    {
        s_first = effect->next;
        if (s_first == nullptr) s_last = nullptr;
        RyVisualEffectDestroy(effect);
    }
}

void RyRedrawSetEffectArea(RyStack *stack, const RyRectangle &area)
{
    RyObjectHandle::AssignFromObject(s_effect_stack, stack);
    s_effect_area = area;
}

bool RyRedrawUnlockScreenWithEffects()
{
    if (RyRedrawUnlockScreen() != 0 || !RyVisualEffectsQueued()) return false;
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(s_effect_stack));
    RyRectangle area = s_effect_area;
    if (stack == nullptr)
    {
        stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
        if (stack != nullptr && stack->GetCurrentCard() != nullptr)
            area = stack->GetCurrentCard()->GetRect();
    }
    RyObjectHandle::AssignFromObject(s_effect_stack, nullptr);
    if (stack == nullptr)
    {
        RyVisualEffectsDiscard();
        return false;
    }
    bool interrupted = false;
    RyRunVisualEffects(*stack, area, interrupted);
    return interrupted;
}
