// Each node calls its routine, which reads the records the last presses left.
#include "script/nodes/click_functions.h"

#include "exec/exec_interface.h"

RyClickStackFunction::RyClickStackFunction() : RyQueryFunction(RyExecInterface::EvalClickStack) {}
RyClickFieldFunction::RyClickFieldFunction() : RyQueryFunction(RyExecInterface::EvalClickField) {}
RySelectedImageFunction::RySelectedImageFunction()
    : RyQueryFunction(RyExecInterface::EvalSelectedImage)
{
}
