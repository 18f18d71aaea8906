// What the last find and the selection left: the field that holds each range answers for it,
// and with no such field every answer is empty. A named field or button answers for itself.
#include "exec/interface/interface.h"
#include "foundation/strings/format.h"
#include "foundation/values/value.h"
#include "stack/control/button_control.h"
#include "stack/control/field_control.h"

namespace
{

// A selection function given an object that is neither a field nor a button.
constexpr uint16_t kExecErrorNotFieldOrButton = 525;

void Empty(RyStringRef &r_text)
{
    r_text = RyValueRetain(kRyEmptyString);
}

// The object by its type code, as the selection functions tell fields and buttons apart.
RyButtonControl *ButtonOf(RyObject *object)
{
    return object->GetType() == kRyTypeButton ? RyButtonControlOf(object) : nullptr;
}

RyFieldControl *FieldOf(RyObject *object)
{
    return object->GetType() == kRyTypeField ? RyFieldControlOf(object) : nullptr;
}

// A field that is a button's menu list stands for the button: its selection is the chosen
// line of the menu.
RyButtonControl *MenuListButton(RyFieldControl *field)
{
    RyObject *owner = field->GetOwner();
    return owner != nullptr ? ButtonOf(owner) : nullptr;
}

} // namespace

void RyExecInterface::EvalFoundText(RyExecContext &, RyStringRef &r_text)
{
    if (RyFieldControl *found = RyFieldGetFound()) return found->GetFoundText(r_text);
    Empty(r_text);
}

void RyExecInterface::EvalFoundChunk(RyExecContext &context, RyStringRef &r_chunk)
{
    if (RyFieldControl *found = RyFieldGetFound()) return found->GetFoundChunk(context, r_chunk);
    Empty(r_chunk);
}

void RyExecInterface::EvalFoundLine(RyExecContext &context, RyStringRef &r_line)
{
    if (RyFieldControl *found = RyFieldGetFound()) return found->GetFoundLine(context, r_line);
    Empty(r_line);
}

void RyExecInterface::EvalFoundLoc(RyExecContext &, RyStringRef &r_location)
{
    if (RyFieldControl *found = RyFieldGetFound()) return found->GetFoundLoc(r_location);
    Empty(r_location);
}

void RyExecInterface::EvalFoundField(RyExecContext &context, RyStringRef &r_field)
{
    RyFieldControl *found = RyFieldGetFound();
    if (found == nullptr) return Empty(r_field);
    uint32_t number = 0;
    found->GetNumber(context, 0, number);
    if (!RyStringFormat(r_field, "field %u", number)) Empty(r_field);
}

void RyExecInterface::EvalSelectedText(RyExecContext &, RyStringRef &r_text)
{
    RyFieldControl *selected = RyFieldGetSelected();
    if (selected == nullptr) return Empty(r_text);
    if (RyButtonControl *button = MenuListButton(selected)) return button->GetSelectedText(r_text);
    selected->GetSelectedText(r_text);
}

void RyExecInterface::EvalSelectedChunk(RyExecContext &context, RyStringRef &r_chunk)
{
    RyFieldControl *selected = RyFieldGetSelected();
    if (selected == nullptr) return Empty(r_chunk);
    if (RyButtonControl *button = MenuListButton(selected))
        return button->DescribeSelectedChunk(context, r_chunk);
    selected->GetSelectedChunk(context, r_chunk);
}

void RyExecInterface::EvalSelectedLine(RyExecContext &context, RyStringRef &r_line)
{
    RyFieldControl *selected = RyFieldGetSelected();
    if (selected == nullptr) return Empty(r_line);
    if (RyButtonControl *button = MenuListButton(selected))
        return button->DescribeSelectedLine(context, r_line);
    selected->GetSelectedLine(context, r_line);
}

void RyExecInterface::EvalSelectedLoc(RyExecContext &, RyStringRef &r_location)
{
    if (RyFieldControl *selected = RyFieldGetSelected())
        return selected->GetSelectedLoc(r_location);
    Empty(r_location);
}

void RyExecInterface::EvalSelectedTextOf(RyExecContext &context, RyObject *object,
                                         RyStringRef &r_text)
{
    if (RyButtonControl *button = ButtonOf(object)) return button->GetSelectedText(r_text);
    if (RyFieldControl *field = FieldOf(object)) return field->GetSelectedText(r_text);
    context.Throw(kExecErrorNotFieldOrButton);
}

void RyExecInterface::EvalSelectedChunkOf(RyExecContext &context, RyObject *object,
                                          RyStringRef &r_chunk)
{
    if (RyButtonControl *button = ButtonOf(object))
        return button->DescribeSelectedChunk(context, r_chunk);
    if (RyFieldControl *field = FieldOf(object)) return field->GetSelectedChunk(context, r_chunk);
    context.Throw(kExecErrorNotFieldOrButton);
}

void RyExecInterface::EvalSelectedLineOf(RyExecContext &context, RyObject *object,
                                         RyStringRef &r_line)
{
    if (RyButtonControl *button = ButtonOf(object))
        return button->DescribeSelectedLine(context, r_line);
    if (RyFieldControl *field = FieldOf(object)) return field->GetSelectedLine(context, r_line);
    context.Throw(kExecErrorNotFieldOrButton);
}

void RyExecInterface::EvalSelectedLocOf(RyExecContext &context, RyObject *object,
                                        RyStringRef &r_location)
{
    // A menu has no location to give.
    if (ButtonOf(object) != nullptr) return Empty(r_location);
    if (RyFieldControl *field = FieldOf(object)) return field->GetSelectedLoc(r_location);
    context.Throw(kExecErrorNotFieldOrButton);
}
