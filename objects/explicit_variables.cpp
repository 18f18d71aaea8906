// The engine-wide explicitVariables setting, off until a script or the user sets it.
#include "objects/explicit_variables.h"

bool RyExplicitVariables = false;
