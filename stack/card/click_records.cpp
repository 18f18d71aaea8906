// The records of the last presses, read through live handles only.
#include "stack/card/click_records.h"

#include "objects/engine/event_queue.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"

RyObjectHandle *RyClickField = nullptr;
RyObjectHandle *RyActiveImage = nullptr;

namespace
{

// Resolves the handle afresh on each call and checks the type before the downcast, so a handle
// that leads to nothing or to another type of object gives null.
RyControl *ControlOf(RyObjectHandle *handle, uint32_t type)
{
    RyObject *object = RyObjectHandle::Get(handle);
    return object != nullptr && object->GetType() == type ? static_cast<RyControl *>(object)
                                                          : nullptr;
}

} // namespace

RyObject *RyClickStackGet()
{
    RyObject *object = RyObjectHandle::Get(RyInputState.click_stack);
    return object != nullptr && object->GetType() == kRyTypeStack ? object : nullptr;
}

RyControl *RyClickFieldGet()
{
    return ControlOf(RyClickField, kRyTypeField);
}

RyControl *RyActiveImageGet()
{
    return ControlOf(RyActiveImage, kRyTypeImage);
}

// Goes from the default stack to its current card to the focused control. The first two steps can
// each end in null, and the type check has to come before the cast to RyStack.
RyObject *RyFocusedObjectGet()
{
    RyObject *object = RyObjectHandle::Get(RyDefaultStack);
    if (object == nullptr || object->GetType() != kRyTypeStack) return nullptr;
    RyCard *card = static_cast<RyStack *>(object)->GetCurrentCard();
    if (card == nullptr) return nullptr;
    if (RyControl *focused = card->GetFocusedControl()) return focused;
    return card;
}

void RyClickRecordPress(RyControl &control)
{
    // Pressing field A and then a button leaves A recorded, since other types change nothing.
    if (control.GetType() == kRyTypeField) RyObjectHandle::AssignFromObject(RyClickField, &control);
}

void RyClickRecordsReset()
{
    // The click stack is held in RyInputState and keeps its value.
    RyObjectHandle::AssignFromObject(RyClickField, nullptr);
    RyObjectHandle::AssignFromObject(RyActiveImage, nullptr);
}
