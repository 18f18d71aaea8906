// The engine-wide explicitVariables setting, off until a script or the user sets it.
#include "script/explicit_variables.h"

bool RyExplicitVariables = false;
