// Showing cards in turn: the next cards after the current one, each made current, with the
// abort key asked after each.
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"

void RyStack::ShowCards(RyExecContext &context, uint32_t count, bool marked_only)
{
    RyOwnedHandle held = RyOwnedHandle::Retaining(GetHandle());
    uint32_t cards = 0;
    if (RyCard *at = m_cards) do
        {
            cards++;
            at = static_cast<RyCard *>(at->Next());
        } while (at != m_cards);
    RyCard *card = m_current_card;
    // A whole round of cards of which none passes ends the walk: with no marked card, showing
    // the marked cards would otherwise never count down.
    for (uint32_t passed = 0; count > 0 && card != nullptr && passed < cards; passed++)
    {
        card = static_cast<RyCard *>(card->Next());
        if (!marked_only || (card->GetFlags() & kRyCardFlagMarked) != 0)
        {
            passed = 0;
            (void)SetCurrentCard(card, true, false);
            count--;
            // A handler may have gone elsewhere: the walk goes on from where the stack is.
            if (!held.IsValid()) return;
            card = m_current_card;
        }
        if (RyScreenContextGet().CheckAbortKey())
        {
            context.Throw(kRyExecErrorRepeatAborted);
            return;
        }
    }
}
