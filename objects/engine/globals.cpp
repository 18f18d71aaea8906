// Start-up and shut-down of the engine's own variables.
#include "objects/engine/globals.h"

#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/engine/script_hooks.h"
#include "objects/object/handle.h"
#include "objects/object/object.h"
#include "objects/utilities/utilities.h"
#include "script/result_variable.h"
#include "script/variable.h"

RyObjectHandle *RyDebuggerStack = nullptr;
void *RyDebuggerWindow = nullptr;

bool RyEngineGlobalsInitialize()
{
    RyVariable *message_box, *each;
    RyOwned<RyName> msg, each_name;
    // The chain stops at the first failure, and what was already made stays in place until
    // RyEngineGlobalsFinalize. Past this test both variable pointers are set.
    if (!RyNameCreateWithNativeChars("msg", 3, msg.out()) ||
        !RyNameCreateWithNativeChars("each", 4, each_name.out()) ||
        !RyVariableEnsureGlobal(msg, message_box) || !RyVariableEnsureGlobal(each_name, each) ||
        !RyVariable::Create(RyTheResult) || !RyVariable::Create(RyUrlResult))
        return false;
    message_box->SetMessageBox();
    RyTheResultKind = 0;
    RyObjectInstallBehaviorHooks();
    RyObjectInstallScriptHooks();
    return true;
}

void RyEngineGlobalsFinalize()
{
    RyDebuggerSetStack(nullptr, nullptr);
    delete RyTheResult;
    // Cleared after the delete, so a second call deletes null, which does nothing.
    RyTheResult = nullptr;
    delete RyUrlResult;
    RyUrlResult = nullptr;
    RyVariableDestroyGlobals();
}

void RyDebuggerSetStack(RyObject *stack, void *window)
{
    RyObjectHandle::AssignFromObject(RyDebuggerStack, stack);
    // The window is kept only together with a stack: a call with a null stack and a non-null
    // window still stores null, and RyIsDebuggerWindow then answers false for every window.
    RyDebuggerWindow = stack != nullptr ? window : nullptr;
}

bool RyIsDebuggerWindow(const void *window)
{
    // A window freed with its stack may come back at the same address for another stack.
    return window != nullptr && window == RyDebuggerWindow &&
           RyObjectHandle::IsValid(RyDebuggerStack);
}

bool RyIsDebuggerStack(const RyObject *stack)
{
    // Without the null test, a null stack would count as the debugger's whenever Get answers null.
    return stack != nullptr && stack == RyObjectHandle::Get(RyDebuggerStack);
}
