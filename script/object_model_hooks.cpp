// Nothing of the object model is attached until it installs its answers.
#include "script/object_model_hooks.h"

RyScriptObjectHooks RyScriptObjectLayer = {};
