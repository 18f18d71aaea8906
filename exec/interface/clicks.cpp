// The functions that name what the last presses and the keyboard focus left: the click stack,
// the click field, the image being edited and the focused object. Each answers empty when there
// is none; a name that cannot be built sets the status to error.
#include "exec/interface/interface.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "objects/engine/event_queue.h"
#include "stack/card/click_records.h"
#include "stack/control/control.h"
#include "stack/control/field_control.h"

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

// The piece of the click field's text at its click; empty without a click field.
void Located(RyExecContext &context, RyFieldControl::LocatedPiece piece, RyStringRef &r_text)
{
    RyFieldControl *field = RyFieldControlOf(RyClickFieldGet());
    if (field == nullptr) return Empty(r_text);
    field->LocateClickedText(context, piece, r_text);
}

} // namespace

void RyExecInterface::EvalClickH(RyExecContext &, int32_t &r_x)
{
    r_x = RyInputState.click_x;
}

void RyExecInterface::EvalClickV(RyExecContext &, int32_t &r_y)
{
    r_y = RyInputState.click_y;
}

void RyExecInterface::EvalClickLoc(RyExecContext &context, RyStringRef &r_loc)
{
    if (!RyStringFormat(r_loc, "%d,%d", int(RyInputState.click_x), int(RyInputState.click_y)))
    {
        RyErrorReset();
        Empty(r_loc);
        context.SetStatus(kRyExecStatusError);
    }
}

void RyExecInterface::EvalClickChar(RyExecContext &context, RyStringRef &r_text)
{
    Located(context, RyFieldControl::kLocatedChar, r_text);
}

void RyExecInterface::EvalClickText(RyExecContext &context, RyStringRef &r_text)
{
    Located(context, RyFieldControl::kLocatedWord, r_text);
}

void RyExecInterface::EvalClickCharChunk(RyExecContext &context, RyStringRef &r_text)
{
    Located(context, RyFieldControl::kLocatedCharChunk, r_text);
}

void RyExecInterface::EvalClickChunk(RyExecContext &context, RyStringRef &r_text)
{
    Located(context, RyFieldControl::kLocatedWordChunk, r_text);
}

void RyExecInterface::EvalClickLine(RyExecContext &context, RyStringRef &r_text)
{
    Located(context, RyFieldControl::kLocatedLine, r_text);
}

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
