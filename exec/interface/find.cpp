// The find command and marking cards by finding. Find searches the default stack's cards from
// the current one, continuing after the found text, through every card and back to the first;
// each card's fields are searched in layer order, or only the field given. A match goes to its
// card and becomes the found text of its field; no match forgets the found text.
#include "exec/interface/interface.h"
#include "objects/object/handle.h"
#include "objects/object/lookups.h"
#include "objects/object/object.h"
#include "stack/card/card.h"
#include "stack/control/field_control.h"
#include "stack/core/stack.h"

namespace
{

RyStack *DefaultStack()
{
    RyObject *object = RyObjectHandle::Get(RyDefaultStack);
    RyObject *stack = object != nullptr ? object->GetStack() : nullptr;
    return stack != nullptr && stack->GetType() == kRyTypeStack ? static_cast<RyStack *>(stack)
                                                                : nullptr;
}

RyCard *NextCard(RyCard *card)
{
    return static_cast<RyCard *>(card->Next());
}

// Calls the step with each field of the card in layer order, or with the given field when the
// card holds it; a step answering true stops the walk, and so is answered.
template <typename Step> bool ForEachField(RyCard *card, RyObject *only, Step step)
{
    if (only != nullptr)
    {
        RyFieldControl *field = RyFieldControlOf(only);
        return field != nullptr && RyLookupCardHoldsControl(card, only) && step(field);
    }
    for (int32_t number = 1;; number++)
    {
        RyControl *control = card->FindControlByNumber(number, kRyTypeField, 0);
        if (control == nullptr) return false;
        RyFieldControl *field = RyFieldControlOf(control);
        if (field != nullptr && step(field)) return true;
    }
}

void MarkByFinding(uint32_t mode, RyStringRef text, RyObject *field, bool marked)
{
    RyStack *stack = DefaultStack();
    RyCard *first = stack != nullptr ? stack->GetCards() : nullptr;
    if (first == nullptr || RyStringIsEmpty(text)) return;
    RyCard *card = first;
    do
    {
        uint32_t id = card->GetId();
        if (ForEachField(card, field,
                         [&](RyFieldControl *each) { return each->Matches(id, mode, text); }))
            card->SetMarked(marked);
        card = NextCard(card);
    } while (card != first);
}

} // namespace

void RyExecInterface::ExecFind(RyExecContext &context, uint32_t mode, RyStringRef text,
                               RyObject *field)
{
    RyFieldControl *found = RyFieldGetFound();
    RyStack *stack = DefaultStack();
    RyCard *start = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    if (RyStringIsEmpty(text) || start == nullptr)
    {
        if (found != nullptr) found->ClearFound();
        context.SetTheResultToStaticCString("not found");
        return;
    }
    // On the starting card the search goes on after the found text: the fields before the
    // found field are left for the last step, back on this card.
    bool resuming = found != nullptr;
    bool passed_found = !resuming;
    RyCard *card = start;
    for (bool wrapped = false;;)
    {
        uint32_t id = card->GetId();
        bool matched = ForEachField(card, field,
                                    [&](RyFieldControl *each)
                                    {
                                        if (!passed_found && !wrapped)
                                        {
                                            if (each != found) return false;
                                            passed_found = true;
                                            return each->Find(id, mode, text, false);
                                        }
                                        return each->Find(id, mode, text, true);
                                    });
        if (matched)
        {
            if (card != start) stack->SetCurrentCard(card);
            context.SetTheResultToEmpty();
            return;
        }
        passed_found = true;
        if (wrapped) break;
        card = NextCard(card);
        if (card == start) wrapped = true;
    }
    if (RyFieldControl *still = RyFieldGetFound()) still->ClearFound();
    context.SetTheResultToStaticCString("not found");
}

void RyExecInterface::ExecMarkCardsByFinding(RyExecContext &, uint32_t mode, RyStringRef text,
                                             RyObject *field)
{
    MarkByFinding(mode, text, field, true);
}

void RyExecInterface::ExecUnmarkCardsByFinding(RyExecContext &, uint32_t mode, RyStringRef text,
                                               RyObject *field)
{
    MarkByFinding(mode, text, field, false);
}
