// The JavaScript-object module's stubs: the type is made once, and the calls that would reach a
// page's script engine answer failure without an error.
#include "modules/engine/javascript_stubs.h"

#include "foundation/values/value.h"
#include "objects/engine/js_object.h"

bool RyEmscriptenInitialize(void)
{
    return RyJSObjectTypeInfoInitialize();
}

RyTypeInfoRef RyJSObjectTypeInfo(void)
{
    return kRyJSObjectTypeInfo;
}

bool RyEmscriptenPointerFromJSObject(RyValueRef object, void *&r_pointer)
{
    r_pointer = object;
    return true;
}

bool RyEmscriptenPointerToJSObject(void *pointer, RyValueRef &r_object)
{
    r_object = RyValueRetain(static_cast<RyValueRef>(pointer));
    return true;
}

bool RyEmscriptenEvaluateJavaScriptWithArguments(RyStringRef, RyProperListRef, RyValueRef &)
{
    return false;
}

bool RyEmscriptenWrapJSEventHandler(RyValueRef, RyValueRef &)
{
    return false;
}
