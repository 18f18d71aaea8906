// What a module's hook table holds until the library that serves the module fills it: the
// module starts and stops with nothing to do, its type is the null type, and every handler
// fails with the message the table names, so that a call made too early says why.
#pragma once

#include "foundation/strings/strings.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"

template <const char *Message, typename Hook> struct RyUnsetModuleHook;
template <const char *Message, typename Result, typename... Arguments>
struct RyUnsetModuleHook<Message, Result (*)(Arguments...)>
{
    static Result Call(Arguments...)
    {
        RyErrorThrowGeneric(RySTR(Message));
        return Result();
    }
};

inline bool RyUnsetModuleStart(void)
{
    return true;
}

inline void RyUnsetModuleStop(void) {}

inline RyTypeInfoRef RyUnsetModuleType(void)
{
    return kRyNullTypeInfo;
}
