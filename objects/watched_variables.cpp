// The watched-variable table starts empty and no debugger listens.
#include "objects/watched_variables.h"

RyWatchedVariable *RyWatchedVariables = nullptr;
uint16_t RyWatchedVariableCount = 0;
void (*RyDebugWatchVariable)(RyExecContext &, RyValueRef, RyNameRef) = nullptr;
