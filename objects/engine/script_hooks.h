// The object model's answers to what the language core asks of it while scripts run
// (script/object_model_hooks.h).
#pragma once

// Installs them into RyScriptObjectLayer; RyEngineGlobalsInitialize does, once per start-up.
void RyObjectInstallScriptHooks();
