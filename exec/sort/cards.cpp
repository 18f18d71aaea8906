// Sorting the cards of a stack. Each card in turn, from the current one on, becomes the
// current card of the default stack while its key is evaluated, so the key expression can name
// "this card" and what is on it; the cards are then relinked in the stable order of their keys
// and the first becomes the current card. Unmarked cards in a sort of marked cards get the
// key that orders last (or first, descending), so they keep their order after the marked ones.
#include <cfloat>
#include <memory>
#include <new>

#include "exec/interface/interface.h"
#include "exec/text/strings.h"
#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "objects/engine/globals.h"
#include "objects/object/owned_handle.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"

namespace
{

RyValueRef UnmarkedKey(uint32_t sort_type)
{
    switch (sort_type)
    {
    case RyExecStrings::kSortBinary:
        return RyValueOf(RyValueRetain(kRyEmptyData));
    case RyExecStrings::kSortNumeric:
    case RyExecStrings::kSortDateTime:
    {
        RyNumberRef number;
        if (RyNumberCreateWithReal(DBL_MAX, number)) return RyValueOf(number);
        RyErrorReset();
        return nullptr;
    }
    default:
        return RyValueOf(RyValueRetain(kRyEmptyString));
    }
}

uint32_t CountCards(RyCard *first)
{
    uint32_t count = 0;
    RyCard *card = first;
    do
    {
        count += 1;
        card = static_cast<RyCard *>(card->Next());
    } while (card != first);
    return count;
}

// Whether the stack's ring of cards from the start is still the cards keyed, in the order they
// were keyed, comparing pointers only. Each card read is one the ring has reached so far, so a
// card deleted meanwhile is never touched; the expected successor is known beforehand, so the
// reads need not wait for one another as a walk along the ring would.
bool SameCards(RyCard *start, const RyKeyedSortItem *records, uint32_t count)
{
    if (records[0].item != start) return false;
    for (uint32_t i = 0; i + 1 < count; i += 1)
        if (static_cast<RyCard *>(records[i].item)->Next() != records[i + 1].item) return false;
    return static_cast<RyCard *>(records[count - 1].item)->Next() == start;
}

// Evaluates every key with its card current; the default stack is the sorted stack meanwhile.
void MakeCardKeys(RyExecContext &context, RyStack &stack, RyKeyedSortItem *r_records,
                  uint32_t count, uint32_t sort_type, RyExpression *key, bool marked)
{
    RyCard *start = stack.GetCurrentCard();
    RyCard *card = start;
    uint32_t cursor = 0;
    RyErrorLock++;
    while (cursor < count)
    {
        stack.SetCurrentCard(card);
        r_records[cursor].item = card;
        if (marked && (card->GetFlags() & kRyCardFlagMarked) == 0)
            r_records[cursor++].key = UnmarkedKey(sort_type);
        else
            RyExecStrings::MakeSortKey(context, r_records, cursor, sort_type, nullptr, key);
        // A key that fails to evaluate sorts as its type's empty key.
        context.SetStatus(kRyExecStatusNormal);
        card = static_cast<RyCard *>(card->Next());
    }
    RyErrorLock--;
    stack.SetCurrentCard(start);
}

bool SortCardsOfStack(RyExecContext &context, RyStack &stack, uint32_t direction,
                      uint32_t sort_type, RyExpression *key, bool marked)
{
    if (key == nullptr) return false;
    RyCard *start = stack.GetCurrentCard() != nullptr ? stack.GetCurrentCard() : stack.GetCards();
    if (start == nullptr) return true;
    stack.SetEditingGroup(nullptr);
    stack.SetCurrentCard(start);
    uint32_t count = CountCards(start);
    std::unique_ptr<RyKeyedSortItem[]> records(new (std::nothrow) RyKeyedSortItem[count]());
    if (records == nullptr) return false;
    RyObjectHandle *previous = RyObjectHandle::Retain(RyDefaultStack);
    RyObjectHandle::AssignFromObject(RyDefaultStack, &stack);
    RyOwnedHandle alive = RyOwnedHandle::Retaining(stack.GetHandle());
    MakeCardKeys(context, stack, records.get(), count, sort_type, key, marked);
    bool sorted = false;
    // A key handler may have deleted the stack or changed its cards: then nothing is moved.
    bool unchanged = RyObjectHandle::IsValid(alive) && stack.GetCurrentCard() == start &&
                     SameCards(start, records.get(), count);
    if (unchanged)
    {
        RyExecStrings::SortKeyedItems(records.get(), count, direction, sort_type,
                                      context.GetCompareOptions());
        std::unique_ptr<RyCard *[]> order(new (std::nothrow) RyCard *[count]);
        if (order != nullptr)
        {
            for (uint32_t i = 0; i < count; i += 1)
                order[i] = static_cast<RyCard *>(records[i].item);
            stack.ReorderCards(order.get(), count);
            RyCard *first = stack.GetCards();
            if (first != start && start->GetOpenCount() > 0)
            {
                (void)start->Close();
                stack.SetCurrentCard(first);
                (void)first->Open();
            }
            else
                stack.SetCurrentCard(first);
            sorted = true;
        }
    }
    RyObjectHandle::Release(RyDefaultStack);
    RyDefaultStack = previous;
    for (uint32_t i = 0; i < count; i += 1)
        RyValueRelease(records[i].key);
    if (sorted) context.SetStatus(kRyExecStatusNormal);
    return sorted;
}

} // namespace

void RyExecInterface::ExecSortCards(RyExecContext &context, RyStack *stack, bool ascending,
                                    uint32_t sort_type, RyExpression *key, bool marked)
{
    if (stack == nullptr)
    {
        RyObject *object = RyObjectHandle::Get(RyDefaultStack);
        if (object != nullptr && object->GetType() == kRyTypeStack)
            stack = static_cast<RyStack *>(object);
    }
    uint32_t direction = ascending ? RyExecStrings::kSortAscending : RyExecStrings::kSortDescending;
    if (stack == nullptr || !SortCardsOfStack(context, *stack, direction, sort_type, key, marked))
        context.Throw(kRyExecErrorSort);
}
