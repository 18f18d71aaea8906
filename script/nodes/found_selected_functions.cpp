// Each node calls its routine; the routines ask the found or the selected field.
#include "script/nodes/found_selected_functions.h"

#include "exec/exec_interface.h"

RyFoundTextFunction::RyFoundTextFunction() : RyQueryFunction(RyExecInterface::EvalFoundText) {}
RyFoundChunkFunction::RyFoundChunkFunction() : RyQueryFunction(RyExecInterface::EvalFoundChunk) {}
RyFoundLineFunction::RyFoundLineFunction() : RyQueryFunction(RyExecInterface::EvalFoundLine) {}
RyFoundLocFunction::RyFoundLocFunction() : RyQueryFunction(RyExecInterface::EvalFoundLoc) {}
RyFoundFieldFunction::RyFoundFieldFunction() : RyQueryFunction(RyExecInterface::EvalFoundField) {}
RySelectedTextFunction::RySelectedTextFunction()
    : RyQueryFunction(RyExecInterface::EvalSelectedText)
{
}
RySelectedChunkFunction::RySelectedChunkFunction()
    : RyQueryFunction(RyExecInterface::EvalSelectedChunk)
{
}
RySelectedLineFunction::RySelectedLineFunction()
    : RyQueryFunction(RyExecInterface::EvalSelectedLine)
{
}
RySelectedLocFunction::RySelectedLocFunction() : RyQueryFunction(RyExecInterface::EvalSelectedLoc)
{
}
