// Script text for a browser plug-in, which the build variant refuses.
#include "exec/engine/legacy.h"

#include "objects/modes/variant_refusals.h"
#include "stack/card/card.h"
#include "stack/control/field_control.h"
#include "stack/core/stack.h"

void RyExecLegacy::ExecDoInBrowser(RyExecContext &context, RyStringRef)
{
    context.SetStatus(RyExecStatus(RyModeRunScriptInBrowser(context)));
}

void RyExecLegacy::ExecCompactStack(RyExecContext &, RyObject *) {}

void RyExecLegacy::EvalTextHeightSum(RyExecContext &, RyObject *object, uint32_t part_id,
                                     uint32_t &r_height)
{
    RyFieldControl *field = RyFieldControlOf(object);
    if (field == nullptr)
    {
        r_height = 0;
        return;
    }
    if (part_id == 0)
    {
        RyObject *stack = field->GetStack();
        RyCard *card = stack != nullptr && stack->GetType() == kRyTypeStack
                           ? static_cast<RyStack *>(stack)->GetCurrentCard()
                           : nullptr;
        part_id = card != nullptr ? card->GetId() : 0;
    }
    r_height = field->GetFormattedHeight(part_id);
}
