// Objects of any type found from a stack by id or name: clips and top-level controls of the
// stack, then of every stack of its file, main stack first, then of every main stack's file
// through the dispatcher. A name that is a whole number is tried as an id first.
#include "objects/dispatch/dispatch.h"
#include "objects/utilities/numbers.h"
#include "objects/utilities/utilities.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"

namespace
{

bool IsClipType(uint32_t type)
{
    return type == kRyTypeAudioClip || type == kRyTypeVideoClip;
}

// A clip or top-level control of the one stack.
RyObject *FindInStackById(RyStack &stack, uint32_t type, uint32_t id)
{
    if (IsClipType(type)) return stack.FindClipById(type, id);
    return stack.FindControlById(type, id, false);
}

RyObject *FindInStackByName(RyStack &stack, uint32_t type, RyNameRef name)
{
    if (!IsClipType(type)) return stack.FindControlByName(type, name);
    RyObject *clip = nullptr;
    return stack.FindClipByName(type, name, clip) ? clip : nullptr;
}

} // namespace

RyControl *RyStack::FindControlByName(uint32_t type, RyNameRef name)
{
    RyControl *control = m_controls;
    if (control != nullptr) do
        {
            if (RyControl *found = control->FindByName(type, name)) return found;
            control = static_cast<RyControl *>(control->Next());
        } while (control != m_controls);
    return nullptr;
}

RyObject *RyStack::FindObjectByIdInFile(uint32_t type, uint32_t id, const RyStack *searched)
{
    RyStack *main = GetMainStack();
    if (main != searched)
        if (RyObject *found = FindInStackById(*main, type, id)) return found;
    for (RyStack *at = main->GetFirstSubstack(); at != nullptr; at = main->GetNextSubstack(at))
        if (at != searched)
            if (RyObject *found = FindInStackById(*at, type, id)) return found;
    return nullptr;
}

RyObject *RyStack::FindObjectByNameInFile(uint32_t type, RyNameRef name)
{
    RyStack *main = GetMainStack();
    if (RyObject *found = FindInStackByName(*main, type, name)) return found;
    for (RyStack *at = main->GetFirstSubstack(); at != nullptr; at = main->GetNextSubstack(at))
        if (RyObject *found = FindInStackByName(*at, type, name)) return found;
    return nullptr;
}

RyObject *RyStack::FindObjectById(uint32_t type, uint32_t id)
{
    if (id == 0) return nullptr;
    // Each stack is searched once: this one, the rest of its file, then the other files.
    if (RyObject *found = FindInStackById(*this, type, id)) return found;
    if (RyObject *found = FindObjectByIdInFile(type, id, this)) return found;
    return RyDispatcher != nullptr ? RyDispatcher->FindObjectById(type, id, GetMainStack())
                                   : nullptr;
}

RyObject *RyStack::FindObjectByName(uint32_t type, RyNameRef name)
{
    if (RyNameIsEmpty(name)) return nullptr;
    uint32_t id = 0;
    if (RyParseUInt32(RyNameGetString(name), id))
        if (RyObject *found = FindObjectById(type, id)) return found;
    if (RyObject *found = FindInStackByName(*this, type, name)) return found;
    if (RyObject *found = FindObjectByNameInFile(type, name)) return found;
    return RyDispatcher != nullptr ? RyDispatcher->FindObjectByName(type, name) : nullptr;
}
