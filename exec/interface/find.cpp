// The find command and marking cards by finding. Find searches the default stack's cards from
// the current one, continuing after the found text, through every card and back to the first;
// each card's fields are searched in layer order, or only the field given. A match goes to its
// card and becomes the found text of its field; no match forgets the found text. A text of
// several words, in the modes that find words, matches a card that holds every word, each in
// any of its fields.
#include <vector>

#include "exec/interface/interface.h"
#include "objects/object/handle.h"
#include "objects/object/lookups.h"
#include "objects/object/object.h"
#include "stack/card/card.h"
#include "stack/control/field_control.h"
#include "stack/core/find_words.h"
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

using Words = std::vector<RyOwned<RyString>>;

// Whether every word is in one of the card's fields (or in the given field).
bool HoldsEveryWord(RyCard *card, RyObject *field, uint32_t mode, const Words &words)
{
    uint32_t id = card->GetId();
    for (const RyOwned<RyString> &word : words)
        if (!ForEachField(card, field,
                          [&](RyFieldControl *each) { return each->Matches(id, mode, word); }))
            return false;
    return !words.empty();
}

// A find of several words: from the card after the current one when a find goes on, back
// round to it; the last word becomes the found text on the card that holds them all.
bool FindEveryWord(RyStack *stack, RyObject *field, uint32_t mode, const Words &words,
                   bool resuming)
{
    RyCard *start = stack->GetCurrentCard();
    uint32_t cards = 0;
    RyCard *card = start;
    do
    {
        cards++;
        card = NextCard(card);
    } while (card != start);
    card = resuming ? NextCard(start) : start;
    for (uint32_t taken = 0; taken < cards; taken++, card = NextCard(card))
    {
        if (!HoldsEveryWord(card, field, mode, words)) continue;
        uint32_t id = card->GetId();
        (void)ForEachField(card, field,
                           [&](RyFieldControl *each)
                           { return each->Find(id, mode, words.back(), true); });
        if (card != start) stack->SetCurrentCard(card);
        if (RyFieldControl *shown = RyFieldGetFound()) shown->ShowFound();
        return true;
    }
    return false;
}

void MarkByFinding(uint32_t mode, RyStringRef text, RyObject *field, bool marked)
{
    RyStack *stack = DefaultStack();
    RyCard *first = stack != nullptr ? stack->GetCards() : nullptr;
    if (first == nullptr || RyStringIsEmpty(text)) return;
    Words words = RyFindSplitWords(text, mode);
    RyCard *card = first;
    do
    {
        if (HoldsEveryWord(card, field, mode, words)) card->SetMarked(marked);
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
    bool resuming = found != nullptr;
    Words words = RyFindSplitWords(text, mode);
    if (words.size() > 1)
    {
        if (FindEveryWord(stack, field, mode, words, resuming))
        {
            context.SetTheResultToEmpty();
            return;
        }
        if (RyFieldControl *still = RyFieldGetFound()) still->ClearFound();
        stack->DirtyAll();
        context.SetTheResultToStaticCString("not found");
        return;
    }
    // On the starting card the search goes on after the found text: the fields before the
    // found field are left for the last step, back on this card.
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
            if (RyFieldControl *shown = RyFieldGetFound()) shown->ShowFound();
            context.SetTheResultToEmpty();
            return;
        }
        passed_found = true;
        if (wrapped) break;
        card = NextCard(card);
        if (card == start) wrapped = true;
    }
    if (RyFieldControl *still = RyFieldGetFound()) still->ClearFound();
    // The found text's highlight is gone from wherever it was drawn.
    stack->DirtyAll();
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
