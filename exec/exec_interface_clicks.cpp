// The functions that name what the last presses and the keyboard focus left: the click stack,
// the click field, the image being edited and the focused object. Each answers empty when there
// is none; a name that cannot be built sets the status to error.
#include "exec/exec_interface.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "stack/click_records.h"
#include "stack/control.h"

namespace
{

void Empty(RyStringRef &r_text)
{
    r_text = RyValueRetain(kRyEmptyString);
}

void NameOf(RyExecContext &context, RyObject *object, uint32_t property, RyStringRef &r_text)
{
    if (object == nullptr) return Empty(r_text);
    if (!object->FormatNameProperty(property, 0, r_text))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

// "<kind> N" with the control's number among its kind on its card.
void Numbered(RyExecContext &context, RyControl *control, const char *format, RyStringRef &r_text)
{
    if (control == nullptr) return Empty(r_text);
    uint32_t number = 0;
    control->GetNumber(context, 0, number);
    if (!RyStringFormat(r_text, format, number))
    {
        RyErrorReset();
        Empty(r_text);
        context.SetStatus(kRyExecStatusError);
    }
}

} // namespace

void RyExecInterface::EvalFocusedObject(RyExecContext &context, RyStringRef &r_object)
{
    NameOf(context, RyFocusedObjectGet(), kRyPropertyLongId, r_object);
}

void RyExecInterface::EvalClickStack(RyExecContext &context, RyStringRef &r_name)
{
    NameOf(context, RyClickStackGet(), kRyPropertyLongName, r_name);
}

void RyExecInterface::EvalClickField(RyExecContext &context, RyStringRef &r_field)
{
    RyControl *field = RyClickFieldGet();
    RyObject *stack = field != nullptr ? field->GetStack() : nullptr;
    RyObject *owner = field != nullptr ? field->GetOwner() : nullptr;
    bool card_field = stack != nullptr && stack->UsesHyperCardAddressing() && owner != nullptr &&
                      owner->GetType() == kRyTypeCard;
    Numbered(context, field, card_field ? "card field %u" : "field %u", r_field);
}

void RyExecInterface::EvalSelectedImage(RyExecContext &context, RyStringRef &r_image)
{
    Numbered(context, RyActiveImageGet(), "image %u", r_image);
}
