// Stacks found from a stack: itself, the substacks of its main stack, then through the
// dispatcher; by name (or file name), by number among the substacks, and by id through the
// stacks' alternate ids. Nothing here records an error: a lookup that finds nothing answers
// null.
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/utilities/numbers.h"
#include "objects/utilities/utilities.h"
#include "stack/core/stack.h"

namespace
{

// A name that is a whole number up to 65535 counts the substacks.
bool SubstackNumber(RyNameRef name, uint32_t &r_number)
{
    return RyParseUInt32(RyNameGetString(name), r_number) && r_number <= 0xFFFF;
}

} // namespace

bool RyStack::MatchesStackName(RyNameRef name) const
{
    RyStringRef text = RyNameGetString(name);
    if (RyMatchObjectName(text, kRyTypeStack, RyNameGetString(GetName()))) return true;
    // A stack answers to the name of its file too.
    RyStringRef file = GetFileName();
    return file != nullptr && RyStringGetLength(file) != 0 &&
           RyStringIsEqualTo(text, file, kRyStringOptionCaseless);
}

RyStack *RyStack::FindSubstackByName(RyNameRef name)
{
    if (RyNameIsEmpty(name)) return nullptr;
    if (MatchesStackName(name)) return this;
    uint32_t number = 0;
    bool by_number = SubstackNumber(name, number);
    // A number counts this stack's own substacks; a name is looked for beside it as well.
    RyStack *main = by_number ? this : GetMainStack();
    uint32_t place = 0;
    for (RyStack *at = main->GetFirstSubstack(); at != nullptr; at = main->GetNextSubstack(at))
        if (by_number ? ++place == number : at->MatchesStackName(name)) return at;
    return nullptr;
}

RyStack *RyStack::FindStackByName(RyNameRef name)
{
    if (RyStack *found = FindSubstackByName(name)) return found;
    return RyDispatcher != nullptr ? RyDispatcher->FindOrLoadStackByName(name) : nullptr;
}

RyStack *RyStack::FindSubstackById(uint32_t id)
{
    // A stack's id is its alternate id, which never exceeds 16 bits.
    if (id == 0 || id > 0xFFFF) return nullptr;
    if (GetAltId() == id) return this;
    RyStack *main = GetMainStack();
    for (RyStack *at = main->GetFirstSubstack(); at != nullptr; at = main->GetNextSubstack(at))
        if (at->GetAltId() == id) return at;
    return nullptr;
}

RyStack *RyStack::FindStackById(uint32_t id)
{
    if (RyStack *found = FindSubstackById(id)) return found;
    return RyDispatcher != nullptr ? RyDispatcher->FindStackById(id) : nullptr;
}
