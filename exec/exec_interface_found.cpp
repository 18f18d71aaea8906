// What the last find and the selection left: the field that holds each range answers for it,
// and with no such field every answer is empty.
#include "exec/exec_interface.h"
#include "foundation/strings/format.h"
#include "foundation/values/value.h"
#include "stack/field_control.h"

namespace
{

void Empty(RyStringRef &r_text)
{
    r_text = RyValueRetain(kRyEmptyString);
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
    if (RyFieldControl *selected = RyFieldGetSelected()) return selected->GetSelectedText(r_text);
    Empty(r_text);
}

void RyExecInterface::EvalSelectedChunk(RyExecContext &context, RyStringRef &r_chunk)
{
    if (RyFieldControl *selected = RyFieldGetSelected())
        return selected->GetSelectedChunk(context, r_chunk);
    Empty(r_chunk);
}

void RyExecInterface::EvalSelectedLine(RyExecContext &context, RyStringRef &r_line)
{
    if (RyFieldControl *selected = RyFieldGetSelected())
        return selected->GetSelectedLine(context, r_line);
    Empty(r_line);
}

void RyExecInterface::EvalSelectedLoc(RyExecContext &, RyStringRef &r_location)
{
    if (RyFieldControl *selected = RyFieldGetSelected())
        return selected->GetSelectedLoc(r_location);
    Empty(r_location);
}
