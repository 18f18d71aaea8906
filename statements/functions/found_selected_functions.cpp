// Each node calls its routine; the routines ask the found or the selected field, or the object
// named.
#include "statements/functions/found_selected_functions.h"

#include "exec/interface/interface.h"
#include "script/exec_context.h"
#include "statements/chunks/chunk.h"

namespace
{

// An object named to a selection function that cannot be found.
constexpr uint16_t kExecErrorSelectionObject = 525;

} // namespace

// The five found functions differ only in the routine handed to the base; none of them takes an
// object.
RyFoundTextFunction::RyFoundTextFunction() : RyQueryFunction(RyExecInterface::EvalFoundText) {}
RyFoundChunkFunction::RyFoundChunkFunction() : RyQueryFunction(RyExecInterface::EvalFoundChunk) {}
RyFoundLineFunction::RyFoundLineFunction() : RyQueryFunction(RyExecInterface::EvalFoundLine) {}
RyFoundLocFunction::RyFoundLocFunction() : RyQueryFunction(RyExecInterface::EvalFoundLoc) {}
RyFoundFieldFunction::RyFoundFieldFunction() : RyQueryFunction(RyExecInterface::EvalFoundField) {}
// The slot is filled from the optional argument, and Eval picks its routine by whether the slot is
// null.
RyParseStatus RySelectionFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseOptionalObjectArgument(scanner, the_form, object);
}

void RySelectionFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    // Starting from null lets the test at the end tell a routine that gave no string from one that
    // did.
    RyStringRef answer = nullptr;
    if (object == nullptr)
        m_routine(context, answer);
    else
    {
        // A reference the resolver could not follow has its own error already.
        RyObjectPart target;
        (void)object->EvalObjectReference(context, target, true);
        // The resolver's result is discarded above, so its failure is noticed here. This test must
        // precede the null test, or 525 would be thrown over the resolver's own error.
        if (context.HasError()) return;
        if (target.object == nullptr)
        {
            context.Throw(kExecErrorSelectionObject);
            return;
        }
        m_object_routine(context, target.object, answer);
    }
    // Without an answer r_value stays as the caller passed it.
    if (context.HasError() || answer == nullptr) return;
    r_value.value = RyValueOf(answer);
    r_value.type = kRyExecValueTypeStringRef;
}

// The first routine serves the form without an object, the second the form with one; both must
// answer the same property.
RySelectedTextFunction::RySelectedTextFunction()
    : RySelectionFunction(RyExecInterface::EvalSelectedText, RyExecInterface::EvalSelectedTextOf)
{
}
RySelectedChunkFunction::RySelectedChunkFunction()
    : RySelectionFunction(RyExecInterface::EvalSelectedChunk, RyExecInterface::EvalSelectedChunkOf)
{
}
RySelectedLineFunction::RySelectedLineFunction()
    : RySelectionFunction(RyExecInterface::EvalSelectedLine, RyExecInterface::EvalSelectedLineOf)
{
}
RySelectedLocFunction::RySelectedLocFunction()
    : RySelectionFunction(RyExecInterface::EvalSelectedLoc, RyExecInterface::EvalSelectedLocOf)
{
}
