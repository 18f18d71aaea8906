// What scripts ask of the selection: the field whose text is selected, the objects selected with
// the pointer tool, the controls that move, and the hilited button of a family. Each answers
// empty when there is none.
#include "exec/interface/interface.h"
#include "foundation/collections/list.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/handle.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/control/button_control.h"
#include "stack/control/field_control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"

namespace
{

void Empty(RyStringRef &r_text)
{
    r_text = RyValueRetain(kRyEmptyString);
}

void Failed(RyExecContext &context, RyStringRef &r_text)
{
    RyErrorReset();
    Empty(r_text);
    context.SetStatus(kRyExecStatusError);
}

// The card a stack shows, or the card itself; null for any other object.
RyCard *CardOf(RyObject *object)
{
    if (object == nullptr) return nullptr;
    if (object->GetType() == kRyTypeCard) return static_cast<RyCard *>(object);
    if (object->GetType() == kRyTypeStack) return static_cast<RyStack *>(object)->GetCurrentCard();
    return nullptr;
}

} // namespace

void RyExecInterface::EvalSelectedField(RyExecContext &context, RyStringRef &r_field)
{
    RyFieldControl *selected = RyFieldGetSelected();
    if (selected == nullptr) return Empty(r_field);
    uint32_t number = 0;
    selected->GetNumber(context, 0, number);
    if (!RyStringFormat(r_field, "field %u", number)) Failed(context, r_field);
}

void RyExecInterface::EvalSelectedObjects(RyExecContext &context, RyStringRef &r_objects)
{
    uint32_t count = RySelection != nullptr ? RySelection->Count() : 0;
    if (count == 0) return Empty(r_objects);
    RyOwned<RyList> lines;
    if (!RyListCreateMutable('\n', lines.out())) return Failed(context, r_objects);
    for (uint32_t index = 0; index < count; index++)
    {
        RyOwned<RyString> id;
        if (!RySelection->At(index)->FormatNameProperty(kRyPropertyLongId, 0, id.out()) ||
            !RyListAppend(lines, RyValueOf(id.get())))
            return Failed(context, r_objects);
    }
    if (!RyListCopyAsString(lines, r_objects)) Failed(context, r_objects);
}

void RyExecInterface::EvalMovingControls(RyExecContext &context, RyStringRef &r_controls)
{
    if (!RyScreenContextGet().ListMoves(r_controls)) Failed(context, r_controls);
}

void RyExecInterface::EvalSelectedButtonOf(RyExecContext &context, bool background, int32_t family,
                                           RyObject *object, RyStringRef &r_button)
{
    RyCard *card = CardOf(object);
    if (card == nullptr)
    {
        context.Throw(kRyExecErrorSelectedButtonObject);
        return;
    }
    uint32_t part = background ? kRyTypeBackground : kRyTypeCard;
    for (int32_t number = 1;; number++)
    {
        RyControl *control = card->FindControlByNumber(number, kRyTypeButton, part);
        if (control == nullptr) return Empty(r_button);
        RyButtonControl *button = RyButtonControlOf(control);
        if (button == nullptr || button->GetFamily() != family ||
            !button->GetHiliteForCard(card->GetId()))
            continue;
        if (!RyStringFormat(r_button, background ? "bkgnd button %d" : "card button %d", number))
            Failed(context, r_button);
        return;
    }
}

void RyExecInterface::EvalSelectedButton(RyExecContext &context, bool background, int32_t family,
                                         RyStringRef &r_button)
{
    RyObject *stack = RyObjectHandle::Get(RyDefaultStack);
    if (CardOf(stack) == nullptr) return Empty(r_button);
    EvalSelectedButtonOf(context, background, family, stack, r_button);
}
