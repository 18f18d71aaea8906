// Hooks that extensions register to take part in the engine's event handling: a singly linked
// list, newest first. A kind 0 hook offers handlers for messages by name.
#pragma once

#include <cstdint>

#include "foundation/values/name.h"
#include "script/handler_list.h"

class RyParameter;

enum RyEventHookKind : uint32_t
{
    kRyEventHookHandlers = 0,
    kRyEventHookEvents = 1,
};

// The operations of a kind 0 hook.
struct RyEventHookHandlerCallbacks
{
    bool (*handles_name)(RyNameRef name);
    bool (*call)(RyNameRef name, RyParameter *parameters, RyExecStatus &r_status);
};

// False when out of memory.
[[nodiscard]] bool RyEventHookRegister(uint32_t kind, const void *callbacks);
// Removes the newest record of that kind and table.
void RyEventHookUnregister(uint32_t kind, const void *callbacks);
// True at the first hook of the kind, newest first, for which the predicate answers true.
bool RyEventHookFind(uint32_t kind, bool (*predicate)(const void *callbacks, void *context),
                     void *context);
// Whether some kind 0 hook handles the message, and running it at the first that does.
bool RyEventHookHandlesName(RyNameRef name);
bool RyEventHookCall(RyNameRef name, RyParameter *parameters, RyExecStatus &r_status);
// Empties the registry.
void RyEventHooksClear();
