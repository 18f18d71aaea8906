// The JavaScript-object module's functions on a platform without a JavaScript host: the type
// exists so that the module links and its values behave, and every call that would need a page's
// script engine answers failure without an error, so a widget written for a web platform can
// test for it and carry on.
#pragma once

#include "foundation/api.h"

RY_API [[nodiscard]] bool RyEmscriptenInitialize(void);
RY_API RyTypeInfoRef RyJSObjectTypeInfo(void);
// The pointer is the value itself; the value made from a pointer holds one more reference.
RY_API [[nodiscard]] bool RyEmscriptenPointerFromJSObject(RyValueRef object, void *&r_pointer);
RY_API [[nodiscard]] bool RyEmscriptenPointerToJSObject(void *pointer, RyValueRef &r_object);
RY_API [[nodiscard]] bool RyEmscriptenEvaluateJavaScriptWithArguments(RyStringRef script,
                                                                      RyProperListRef arguments,
                                                                      RyValueRef &r_result);
RY_API [[nodiscard]] bool RyEmscriptenWrapJSEventHandler(RyValueRef handler, RyValueRef &r_object);
