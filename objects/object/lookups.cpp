// The object lookups of chunk expressions over the dispatcher, stacks, cards and groups.
#include "objects/object/lookups.h"

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/mouse_state.h"
#include "objects/object/dlist_node.h"
#include "objects/system/facade.h"
#include "objects/utilities/numbers.h"
#include "objects/utilities/utilities.h"
#include "script/random_generator.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/current_sound.h"
#include "stack/core/engine_lists.h"
#include "stack/core/player_hooks.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

namespace
{

RyStack *AsStack(RyObject *object)
{
    return object != nullptr && object->GetType() == kRyTypeStack ? static_cast<RyStack *>(object)
                                                                  : nullptr;
}

RyCard *NextCard(RyCard *card)
{
    return static_cast<RyCard *>(card->Next());
}

// The cards a lookup sees: marked ones only when asked, and only those that place the group
// when one filters them.
struct CardFilter
{
    bool marked_only = false;
    RyObject *holding = nullptr;

    bool Sees(RyCard *card) const
    {
        if (marked_only && (card->GetFlags() & kRyCardFlagMarked) == 0) return false;
        return holding == nullptr || card->HasControlId(holding->GetId());
    }
};

uint32_t CountCards(RyStack *stack, const CardFilter &filter)
{
    uint32_t count = 0;
    if (RyCard *card = stack->GetRealCards()) do
        {
            if (filter.Sees(card)) count++;
            card = NextCard(card);
        } while (card != stack->GetRealCards());
    return count;
}

// The card at the index (from 0) among the cards seen.
RyCard *CardAt(RyStack *stack, uint16_t index, const CardFilter &filter)
{
    uint32_t left = uint32_t(index) + 1;
    if (RyCard *card = stack->GetRealCards()) do
        {
            if (filter.Sees(card) && --left == 0) return card;
            card = NextCard(card);
        } while (card != stack->GetRealCards());
    return nullptr;
}

// "window" names the current card.
bool IsWindowWord(RyStringRef value)
{
    return value != nullptr && RyStringIsEqualToCString(value, "window", kRyStringOptionCaseless);
}

// The next (or previous) card seen after the current one, wrapping round.
RyCard *Step(RyStack *stack, bool forward, const CardFilter &filter)
{
    RyCard *current = stack->GetCurrentCard();
    if (current == nullptr) return nullptr;
    RyCard *card = current;
    do
    {
        card = forward ? NextCard(card) : static_cast<RyCard *>(card->Prev());
        if (filter.Sees(card)) return card;
    } while (card != current);
    return nullptr;
}

bool NameOf(RyStringRef value, RyOwned<RyName> &r_name)
{
    if (RyNameCreate(value, r_name.out())) return true;
    RyErrorReset();
    return false;
}

} // namespace

RyObject *RyLookupDefaultStack()
{
    return RyObjectHandle::Get(RyDefaultStack);
}

RyObject *RyLookupMenuObject()
{
    return RyObjectHandle::Get(RyMenuOwner);
}

RyObject *RyLookupTarget(uint32_t &r_part_id)
{
    r_part_id = 0;
    return RyTarget.Resolve(r_part_id);
}

RyObject *RyLookupTopStack()
{
    return RyObjectHandle::Get(RyTopStack);
}

RyObject *RyLookupMouseStack()
{
    return RyObjectHandle::Get(RyMouseStack);
}

namespace
{

// The stack a name last found from an object, kept while nothing that could change the
// answer has happened: the answer reads the names and file names of stacks, their owners and
// deaths (which move the naming generation) and the rings of main stacks and substacks (which
// move the ring generation). Both handles and the name are held, so that an object or a name
// made later at the same address is not taken for the one remembered. A name that found
// nothing is not kept: the next lookup may find a stack file that has appeared since.
struct StackByName
{
    RyObjectHandle *from = nullptr;
    RyNameRef name = nullptr;
    RyObjectHandle *found = nullptr;
    uint64_t naming = 0;
    uint64_t rings = 0;
};
StackByName s_stack_by_name;

RyObject *RememberedStack(RyObject *from, RyNameRef name)
{
    const StackByName &kept = s_stack_by_name;
    if (kept.name != name || kept.naming != RyObject::GetNamingGeneration() ||
        kept.rings != RyDListNode::GetGeneration() || RyObjectHandle::Get(kept.from) != from)
        return nullptr;
    return RyObjectHandle::Get(kept.found);
}

void RememberStack(RyObject *from, RyNameRef name, RyObject *found, uint64_t naming, uint64_t rings)
{
    StackByName &kept = s_stack_by_name;
    RyObjectHandle::Release(kept.from);
    RyObjectHandle::Release(kept.found);
    RyValueRelease(kept.name);
    kept.from = RyObjectHandle::Retain(from->GetHandle());
    kept.found = RyObjectHandle::Retain(found->GetHandle());
    kept.name = RyValueRetain(name);
    kept.naming = naming;
    kept.rings = rings;
}

} // namespace

RyObject *RyLookupStackByName(RyObject *from, RyNameRef name)
{
    if (RyNameIsEmpty(name)) return nullptr;
    if (from != nullptr)
        if (RyObject *found = RememberedStack(from, name)) return found;
    // Read before the search, which may load a stack file and so move both.
    uint64_t naming = RyObject::GetNamingGeneration(), rings = RyDListNode::GetGeneration();
    RyObject *found = nullptr;
    if (RyStack *stack = AsStack(from))
        found = stack->FindStackByName(name);
    else if (RyDispatcher != nullptr)
        found = RyDispatcher->FindOrLoadStackByName(name);
    if (found != nullptr && from != nullptr && from->GetHandle() != nullptr &&
        found->GetHandle() != nullptr)
        RememberStack(from, name, found, naming, rings);
    return found;
}

RyObject *RyLookupStackById(RyObject *from, uint32_t id)
{
    if (RyStack *stack = AsStack(from)) return stack->FindStackById(id);
    return RyDispatcher != nullptr ? RyDispatcher->FindStackById(id) : nullptr;
}

RyObject *RyLookupSubstackByName(RyObject *stack, RyNameRef name)
{
    RyStack *at = AsStack(stack);
    return at != nullptr ? at->FindSubstackByName(name) : nullptr;
}

RyObject *RyLookupSubstackById(RyObject *stack, uint32_t id)
{
    RyStack *at = AsStack(stack);
    return at != nullptr ? at->FindSubstackById(id) : nullptr;
}

RyObject *RyLookupCurrentCard(RyObject *stack)
{
    RyStack *at = AsStack(stack);
    return at != nullptr ? at->EnsureCard() : nullptr;
}

RyObject *RyLookupRecentCard(RyObject *stack_object)
{
    RyStack *stack = AsStack(stack_object);
    if (stack == nullptr || RyRecentCards == nullptr) return nullptr;
    RyRecentCards->Trim();
    RyCard *newest = RyRecentCards->CardAt(0);
    if (newest == nullptr) return nullptr;
    // The newest entry is the current card once it was gone to; the one before it then is
    // the next older, which a list of one card lacks.
    if (newest != stack->GetCurrentCard()) return newest;
    return RyRecentCards->Count() > 1 ? RyRecentCards->CardAt(-1) : nullptr;
}

RyObject *RyLookupMenubar()
{
    if (RyObject *shown = RyObjectHandle::Get(RyMenubar)) return shown;
    return RyObjectHandle::Get(RyDefaultMenubar);
}

RyObject *RyLookupMouseControl()
{
    RyStack *stack = AsStack(RyLookupMouseStack());
    RyObject *control = RyObjectHandle::Get(RyMouseControl);
    if (stack == nullptr || control == nullptr || stack->GetCurrentCard() == nullptr)
        return nullptr;
    // The card places the outermost group of a nested control.
    RyObject *placed = control;
    while (placed->GetOwner() != nullptr && placed->GetOwner()->GetType() == kRyTypeGroup)
        placed = placed->GetOwner();
    return stack->GetCurrentCard()->HasControlId(placed->GetId()) ? control : nullptr;
}

RyObject *RyLookupCard(RyObject *stack_object, uint32_t kind, RyStringRef value, bool marked_only,
                       RyObject *holding)
{
    RyStack *stack = AsStack(stack_object);
    // A stack never shows no card: the first lookup in an empty one makes its card.
    if (stack == nullptr || stack->EnsureCard() == nullptr) return nullptr;
    CardFilter filter = {marked_only, holding};
    if (kind == kRyOrdinalByExpression && IsWindowWord(value)) kind = kRyOrdinalThis;
    if (kind >= kRyOrdinalFirst && kind <= kRyOrdinalTenth)
        return CardAt(stack, uint16_t(kind - kRyOrdinalFirst), filter);
    switch (kind)
    {
    // The filters never hide the current card.
    case kRyOrdinalThis:
        return stack->GetCurrentCard();
    // Positions count in 16 bits: the last of no card is 65535, which no card reaches.
    case kRyOrdinalLast:
        return CardAt(stack, uint16_t(CountCards(stack, filter) - 1), filter);
    case kRyOrdinalMiddle:
        return CardAt(stack, uint16_t(CountCards(stack, filter) >> 1), filter);
    case kRyOrdinalAny:
        return CardAt(stack, uint16_t(RyRandomInteger(CountCards(stack, filter))), filter);
    case kRyOrdinalNext:
    case kRyOrdinalPrevious:
        return Step(stack, kind == kRyOrdinalNext, filter);
    case kRyOrdinalById:
    {
        uint32_t id;
        if (!RyParseUInt32(value, id)) return nullptr;
        // The current card answers to its id whatever the filters, unless a group is edited.
        RyCard *current = stack->GetCurrentCard();
        if (stack->GetEditingGroup() == nullptr && current->MatchesId(kRyTypeCard, id, true))
            return current;
        RyCard *card = stack->GetRealCards();
        do
        {
            if (filter.Sees(card) && card->MatchesId(kRyTypeCard, id, true)) return card;
            card = NextCard(card);
        } while (card != stack->GetRealCards());
        return nullptr;
    }
    case kRyOrdinalByExpression:
    {
        // A number, rounded, is the card's place; 0 and negative places find none.
        int16_t place;
        if (RyParseRoundedInt16(value, place))
            return place == 0 ? nullptr : CardAt(stack, uint16_t(place - 1), filter);
        RyOwned<RyName> name;
        if (!NameOf(value, name)) return nullptr;
        RyCard *card = stack->GetRealCards();
        do
        {
            if (filter.Sees(card) && card->MatchesName(kRyTypeCard, name)) return card;
            card = NextCard(card);
        } while (card != stack->GetRealCards());
        return nullptr;
    }
    default:
        return nullptr;
    }
}

RyObject *RyLookupBackground(RyObject *stack_object, uint32_t kind, RyStringRef value)
{
    RyStack *stack = AsStack(stack_object);
    if (stack == nullptr) return nullptr;
    // While a group is edited its stack's real controls are set aside.
    RyControl *first =
        stack->GetSavedControls() != nullptr ? stack->GetSavedControls() : stack->GetControls();
    uint32_t count = 0;
    if (RyControl *control = first) do
        {
            if (control->GetType() == kRyTypeGroup && control->ActsAsBackground()) count++;
            control = static_cast<RyControl *>(control->Next());
        } while (control != first);
    uint32_t place = 0, id = 0;
    RyOwned<RyName> name;
    if (kind >= kRyOrdinalFirst && kind <= kRyOrdinalTenth)
        place = kind - kRyOrdinalFirst + 1;
    else if (kind == kRyOrdinalLast)
        place = count;
    else if (kind == kRyOrdinalMiddle)
        place = count / 2 + 1;
    else if (kind == kRyOrdinalAny)
        place = count == 0 ? 0 : RyRandomInteger(count) + 1;
    else if (kind == kRyOrdinalThis)
    {
        // The group being edited, else the current card's first background group.
        if (stack->GetSavedCurrentCard() != nullptr) return stack->GetEditingGroup();
        RyCard *card = stack->GetCurrentCard();
        if (card == nullptr) return nullptr;
        if (RyControl *control = first) do
            {
                if (control->GetType() == kRyTypeGroup && control->ActsAsBackground() &&
                    card->HasControlId(control->GetId()))
                    return control;
                control = static_cast<RyControl *>(control->Next());
            } while (control != first);
        return nullptr;
    }
    else if (kind == kRyOrdinalById)
    {
        if (!RyParseUInt32(value, id)) return nullptr;
    }
    else if (kind == kRyOrdinalByExpression)
    {
        if (!RyParseUInt32(value, place) && !NameOf(value, name)) return nullptr;
    }
    else
        return nullptr;
    uint32_t at = 0;
    if (RyControl *control = first) do
        {
            if (control->GetType() == kRyTypeGroup && control->ActsAsBackground())
            {
                at++;
                if (place != 0        ? at == place
                    : name != nullptr ? RyNameIsEqualToCaseless(control->GetName(), name)
                                      : control->GetId() == id)
                    return control;
            }
            control = static_cast<RyControl *>(control->Next());
        } while (control != first);
    return nullptr;
}

RyObject *RyLookupControl(RyObject *container, uint32_t kind, RyStringRef value, uint32_t type,
                          uint32_t part)
{
    if (container == nullptr) return nullptr;
    if (container->GetType() == kRyTypeCard)
        return static_cast<RyCard *>(container)->FindControl(kind, value, type, part);
    if (container->GetType() != kRyTypeGroup) return nullptr;
    RyGroup *group = static_cast<RyGroup *>(container);
    if (kind == kRyOrdinalById)
    {
        uint32_t id;
        return RyParseUInt32(value, id) ? group->FindControlById(id, type) : nullptr;
    }
    if (kind == kRyOrdinalByExpression)
    {
        RyOwned<RyName> name;
        return NameOf(value, name) ? group->FindControlByNameOrNumber(name, type) : nullptr;
    }
    return group->FindControlByOrdinal(kind, type);
}

RyObject *RyLookupClip(RyObject *stack, uint32_t kind, RyStringRef value, uint32_t type)
{
    RyStack *at = AsStack(stack);
    if (at == nullptr) return nullptr;
    if (RyObject *found = at->FindClip(kind, value, type)) return found;
    if (type == kRyTypeAudioClip && kind == kRyOrdinalById)
    {
        // An audio clip by id may be any stack's.
        uint32_t id = 0;
        return RyParseUInt32(value, id) ? at->FindObjectById(kRyTypeAudioClip, id) : nullptr;
    }
    if (kind != kRyOrdinalByExpression) return nullptr;
    if (type == kRyTypeVideoClip)
    {
        // A clip the play command is showing answers to its name; ended ones go first.
        if (RyStackPlayerLayer.find_playing_video_clip == nullptr) return nullptr;
        RySystemCheckProcesses();
        return RyStackPlayerLayer.find_playing_video_clip(value);
    }
    // The sound now playing answers to its name even when no stack lists it.
    RyObject *playing = RyObjectHandle::Get(RyCurrentSound);
    if (type != kRyTypeAudioClip || playing == nullptr) return nullptr;
    return RyMatchObjectName(value, kRyTypeAudioClip, RyNameGetString(playing->GetName()))
               ? playing
               : nullptr;
}

bool RyLookupCardHoldsControl(RyObject *card, RyObject *control)
{
    return card != nullptr && control != nullptr && card->GetType() == kRyTypeCard &&
           static_cast<RyCard *>(card)->HasControlId(control->GetId());
}

uint32_t RyLookupCountObjects(RyObject *object, uint32_t type, uint32_t part, bool marked_only)
{
    if (object == nullptr) return 0;
    uint16_t count = 0;
    switch (object->GetType())
    {
    case kRyTypeStack:
    {
        RyStack *stack = static_cast<RyStack *>(object);
        if (type == kRyTypeCard) return CountCards(stack, {marked_only, nullptr});
        if (type == kRyTypeAudioClip || type == kRyTypeVideoClip) return stack->CountClips(type);
        if (type == kRyTypeBackground)
        {
            uint32_t backgrounds = 0;
            if (RyControl *control = stack->GetControls()) do
                {
                    if (control->GetType() == kRyTypeGroup && control->ActsAsBackground())
                        backgrounds++;
                    control = static_cast<RyControl *>(control->Next());
                } while (control != stack->GetControls());
            return backgrounds;
        }
        RyCard *card = stack->GetCurrentCard();
        if (card == nullptr || type < kRyTypeGroup) return 0;
        (void)card->CountControls(type, part, nullptr, count, true);
        return count;
    }
    case kRyTypeCard:
        if (type < kRyTypeGroup) return 0;
        (void)static_cast<RyCard *>(object)->CountControls(type, part, nullptr, count, true);
        return count;
    case kRyTypeGroup:
        if (type == kRyTypeCard)
        {
            // The cards that place the group.
            RyStack *stack = AsStack(object->GetStack());
            return stack != nullptr ? CountCards(stack, {marked_only, object}) : 0;
        }
        if (type < kRyTypeGroup) return 0;
        (void)static_cast<RyGroup *>(object)->CountUpTo(type, nullptr, count);
        // The group counts itself among the groups and controls; it is not its own child.
        if (type == kRyTypeGroup || type == kRyTypeAnyControl) count--;
        return count;
    default:
        return 0;
    }
}
