/*
 * Keeps one handle to the playing clip and one to the stack that hears its end; both are set
 * together and emptied together on release.
 */
#include "stack/core/current_sound.h"

#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/object.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"

RyObjectHandle *RyCurrentSound = nullptr;
void (*RyCurrentSoundStopHook)(RyObject *clip) = nullptr;

namespace
{

RyObjectHandle *s_notify_stack = nullptr;

} // namespace

void RyCurrentSoundSet(RyObject *clip, RyStack *notify)
{
    RyObjectHandle::AssignFromObject(RyCurrentSound, clip);
    RyObjectHandle::AssignFromObject(s_notify_stack, notify);
}

void RyCurrentSoundRelease()
{
    // Both objects are read before the handles are emptied, and the handles are emptied before the
    // message goes out, so a sound that the handler starts is not wiped afterwards.
    RyObject *clip = RyObjectHandle::Get(RyCurrentSound);
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(s_notify_stack));
    RyObjectHandle::AssignFromObject(RyCurrentSound, nullptr);
    RyObjectHandle::AssignFromObject(s_notify_stack, nullptr);
    if (clip == nullptr || stack == nullptr) return;
    RyCard *card = stack->GetCurrentCard();
    if (card == nullptr) return;
    // Retained so that the name lasts through the message even if a handler deletes the clip.
    RyOwned<RyName> name(RyValueRetain(clip->GetName()));
    card->MessageWithValue(kRyPlayStoppedName, RyValueOf(RyNameGetString(name.get())));
}

void RyCurrentSoundNotifyIfUnset(RyStack *stack)
{
    // A handle whose stack was deleted counts as unset, so a new stack can take its place.
    if (!RyObjectHandle::IsValid(s_notify_stack))
        RyObjectHandle::AssignFromObject(s_notify_stack, stack);
}

void RyCurrentSoundForgetStack(RyStack *stack)
{
    if (stack != nullptr && RyObjectHandle::Get(s_notify_stack) == stack)
        RyObjectHandle::AssignFromObject(s_notify_stack, nullptr);
}

void RyCurrentSoundStop()
{
    RyObject *clip = RyObjectHandle::Get(RyCurrentSound);
    // With a hook installed nothing is released here, since the hook does that itself.
    if (clip != nullptr && RyCurrentSoundStopHook != nullptr)
        RyCurrentSoundStopHook(clip);
    else if (clip != nullptr)
        RyCurrentSoundRelease();
}
