// The lock and unlock commands for the screen and its visual effects, the visual effect command
// that queues an effect for the next change, show and hide of groups, and showing runs of
// cards. A locked screen draws nothing until the count is back at 0; the effects queued by then
// play over the area the lock recorded, so a script can lock, change several things and show
// the result through one transition.
#include "exec/interface/interface.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "objects/engine/state.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "script/syntax_node.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/core/visual_effects.h"
#include "stack/window/redraw.h"

#include <new>

namespace
{

// Resolves the default stack through its handle on every call. Null comes back when the handle
// gives no object, the object has no stack, or the type is not kRyTypeStack; that last test is
// what makes the downcast valid.
RyStack *DefaultStack()
{
    RyObject *object = RyObjectHandle::Get(RyDefaultStack);
    RyObject *stack = object != nullptr ? object->GetStack() : nullptr;
    return stack != nullptr && stack->GetType() == kRyTypeStack ? static_cast<RyStack *>(stack)
                                                                : nullptr;
}

bool IsMarked(const RyCard *card)
{
    return (card->GetFlags() & kRyCardFlagMarked) != 0;
}

// How many of the stack's cards there are, or how many are marked.
uint32_t CountCards(RyStack *stack, bool marked_only)
{
    // The cards form a ring, so the walk ends on returning to the first card, not on null. The
    // test has to follow the advance, because the walk also starts at the first card. With cards
    // A, B and C and only B marked, the result is 3, or 1 when marked_only is set. A stack with no
    // cards gives 0.
    RyCard *first = stack->GetCards();
    uint32_t count = 0;
    if (first != nullptr)
        for (RyCard *card = first;;)
        {
            if (!marked_only || IsMarked(card)) count++;
            card = static_cast<RyCard *>(card->Next());
            if (card == first) break;
        }
    return count;
}

} // namespace

void RyExecInterface::ExecLockScreen(RyExecContext &)
{
    RyRedrawLockScreen();
}

void RyExecInterface::ExecLockScreenForEffect(RyExecContext &, const RyRectangle *area)
{
    RyStack *stack = DefaultStack();
    // Only the outermost lock records an area and takes a snapshot. A nested lock keeps what the
    // first one recorded, so the effect starts from the picture before any change. The test must
    // come before the lock below, which would make it fail every time.
    if (!RyRedrawIsScreenLocked() && stack != nullptr)
    {
        // The area given by the script wins, then the current card's rectangle. With neither, the
        // empty rectangle is passed on.
        RyRectangle snapshot = {0, 0, 0, 0};
        if (area != nullptr)
            snapshot = *area;
        else if (stack->GetCurrentCard() != nullptr)
            snapshot = stack->GetCurrentCard()->GetRect();
        RyRedrawSetEffectArea(stack, snapshot);
        stack->SnapshotForEffect(snapshot);
    }
    // Locks even when the snapshot was skipped, so that each call still pairs with one unlock.
    RyRedrawLockScreen();
}

void RyExecInterface::ExecUnlockScreen(RyExecContext &)
{
    (void)RyRedrawUnlockScreenWithEffects();
}

void RyExecInterface::ExecUnlockScreenWithEffect(RyExecContext &context, RyStatement *effect)
{
    // The statement runs while the screen is still locked, so an effect it queues is there when
    // the unlock plays the queue.
    if (effect != nullptr) effect->Exec(context);
    // A missing statement and one that failed both end in the same error. The return comes before
    // the unlock, so the lock count stays as it was.
    if (effect == nullptr || context.HasError())
    {
        context.Throw(kRyExecErrorUnlockScreenEffect);
        return;
    }
    (void)RyRedrawUnlockScreenWithEffects();
}

void RyExecInterface::ExecLockCursor(RyExecContext &)
{
    RyLockCursor = true;
}

void RyExecInterface::ExecUnlockCursor(RyExecContext &)
{
    // The flag is cleared first, so the reset runs with the cursor already unlocked. Unlike the
    // screen lock this is a plain flag: one unlock undoes any number of locks.
    RyLockCursor = false;
    RyStackResetCursor(DefaultStack(), true);
}

void RyExecInterface::ExecLockMenus(RyExecContext &)
{
    RyLockMenus = true;
}

void RyExecInterface::ExecUnlockMenus(RyExecContext &)
{
    RyLockMenus = false;
    // Brings the menu bar up to date once the flag is clear; without a default stack only the flag
    // changes.
    if (RyStack *stack = DefaultStack()) stack->UpdateMenubar();
}

void RyExecInterface::ExecLockMoves(RyExecContext &)
{
    RyScreenContextGet().SetLockMoves(true);
}

void RyExecInterface::ExecUnlockMoves(RyExecContext &)
{
    RyScreenContextGet().SetLockMoves(false);
}

void RyExecInterface::ExecLockRecent(RyExecContext &)
{
    RyLockRecent = true;
}

void RyExecInterface::ExecUnlockRecent(RyExecContext &)
{
    RyLockRecent = false;
}

// Builds a name and value pair holding one reference to each string, to be given back through
// FreeVisualEffectParameter. With by_id set, a value of 1005 becomes the text "id 1005"; otherwise
// the value is shared as it is.
bool RyExecInterface::MakeVisualEffectParameter(RyExecContext &, RyStringRef name,
                                                RyStringRef value, bool by_id,
                                                RyExecVisualEffectParameter &r_parameter)
{
    RyStringRef text = nullptr;
    if (by_id)
    {
        // Formatting comes before anything is retained or written, so a failure leaves r_parameter
        // untouched and nothing to release.
        if (!RyStringFormat(text, "id %@", value)) return false;
    }
    else
        text = RyValueRetain(value);
    r_parameter.name = RyValueRetain(name);
    r_parameter.value = text;
    return true;
}

// Shares the strings by taking a new reference to each. Whatever r_copy held before is overwritten
// without a release, so it must not own anything on entry.
void RyExecInterface::CopyVisualEffectParameter(const RyExecVisualEffectParameter &source,
                                                RyExecVisualEffectParameter &r_copy)
{
    r_copy.name = RyValueRetain(source.name);
    r_copy.value = RyValueRetain(source.value);
}

void RyExecInterface::FreeVisualEffectParameter(RyExecVisualEffectParameter &x_parameter)
{
    RyValueRelease(x_parameter.name);
    RyValueRelease(x_parameter.value);
    x_parameter.name = x_parameter.value = nullptr;
}

// Turns the record into a heap effect with references of its own, so the caller keeps the record
// and still has to free it. The effect joins the queue only once it is complete.
void RyExecInterface::ExecVisualEffect(RyExecContext &context, const RyExecVisualEffect &record)
{
    auto *effect = new (std::nothrow) RyVisualEffect;
    if (effect == nullptr)
    {
        context.Throw(kRyExecErrorOutOfMemory);
        return;
    }
    effect->name = RyValueRetain(record.name);
    if (record.sound != nullptr && !RyStringIsEmpty(record.sound))
        effect->sound = RyValueRetain(record.sound);
    // Each pair is pushed at the head, so the newest given comes first.
    for (uint32_t i = 0; i < record.count; i++)
    {
        auto *option = new (std::nothrow) RyVisualEffectOption;
        if (option == nullptr)
        {
            // The effect has not been queued yet, so it must be disposed of here, along with the
            // options linked so far.
            RyVisualEffectDestroy(effect);
            context.Throw(kRyExecErrorOutOfMemory);
            return;
        }
        RyExecVisualEffectParameter copy;
        CopyVisualEffectParameter(record.parameters[i], copy);
        // The references taken by the copy move into the option. Calling FreeVisualEffectParameter
        // on the copy as well would release strings the option still uses.
        option->name = copy.name;
        option->value = copy.value;
        // The link to the old head must be set before the head is replaced, or the earlier options
        // would be lost. Parameters A, B, C end up as C, B, A.
        option->next = effect->options;
        effect->options = option;
    }
    effect->type = record.type;
    effect->direction = record.direction;
    effect->speed = record.speed;
    effect->image = record.image;
    RyVisualEffectAppend(effect);
}

void RyExecInterface::ExecHideGroups(RyExecContext &)
{
    // One flag serves every stack, which is why all of them are marked for redraw and not just the
    // default one.
    RyShowGroups = false;
    RyRedrawDirtyAllStacks();
}

void RyExecInterface::ExecShowGroups(RyExecContext &)
{
    RyShowGroups = true;
    RyRedrawDirtyAllStacks();
}

void RyExecInterface::ExecShowAllCards(RyExecContext &context)
{
    RyStack *stack = DefaultStack();
    if (stack != nullptr) RyInterfaceShowCards(context, *stack, CountCards(stack, false), false);
}

void RyExecInterface::ExecShowMarkedCards(RyExecContext &context)
{
    RyStack *stack = DefaultStack();
    // The count and the filter have to agree: with 10 cards of which 3 are marked, ShowCards is
    // asked for 3 cards and told to take marked ones only.
    if (stack != nullptr) RyInterfaceShowCards(context, *stack, CountCards(stack, true), true);
}

// The script's count is passed on as given, without being held to the number of cards in the
// stack.
void RyExecInterface::ExecShowCards(RyExecContext &context, uint32_t count)
{
    RyStack *stack = DefaultStack();
    if (stack != nullptr) RyInterfaceShowCards(context, *stack, count, false);
}

void RyInterfaceShowCards(RyExecContext &context, RyStack &stack, uint32_t count, bool marked_only)
{
    stack.ShowCards(context, count, marked_only);
}
