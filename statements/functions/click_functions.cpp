// Each node calls its routine, which reads the records the last presses left.
#include "statements/functions/click_functions.h"

#include "exec/interface/interface.h"

RyClickStackFunction::RyClickStackFunction() : RyQueryFunction(RyExecInterface::EvalClickStack) {}
RyClickFieldFunction::RyClickFieldFunction() : RyQueryFunction(RyExecInterface::EvalClickField) {}
RySelectedImageFunction::RySelectedImageFunction()
    : RyQueryFunction(RyExecInterface::EvalSelectedImage)
{
}
RyClickLocFunction::RyClickLocFunction() : RyQueryFunction(RyExecInterface::EvalClickLoc) {}
RyClickCharFunction::RyClickCharFunction() : RyQueryFunction(RyExecInterface::EvalClickChar) {}
RyClickTextFunction::RyClickTextFunction() : RyQueryFunction(RyExecInterface::EvalClickText) {}
RyClickCharChunkFunction::RyClickCharChunkFunction()
    : RyQueryFunction(RyExecInterface::EvalClickCharChunk)
{
}
RyClickChunkFunction::RyClickChunkFunction() : RyQueryFunction(RyExecInterface::EvalClickChunk) {}
RyClickLineFunction::RyClickLineFunction() : RyQueryFunction(RyExecInterface::EvalClickLine) {}
RyClickHFunction::RyClickHFunction() : RyQueryFunction(RyExecInterface::EvalClickH) {}
RyClickVFunction::RyClickVFunction() : RyQueryFunction(RyExecInterface::EvalClickV) {}
