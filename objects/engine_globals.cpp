// Start-up and shut-down of the engine's own variables.
#include "objects/engine_globals.h"

#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/object.h"
#include "objects/utilities.h"
#include "script/variable.h"

RyVariable *RyTheResult = nullptr;
uint32_t RyTheResultKind = 0;

bool RyEngineGlobalsInitialize()
{
    RyVariable *message_box, *each;
    RyOwned<RyName> msg, each_name;
    if (!RyNameCreateWithNativeChars("msg", 3, msg.out()) ||
        !RyNameCreateWithNativeChars("each", 4, each_name.out()) ||
        !RyVariableEnsureGlobal(msg, message_box) || !RyVariableEnsureGlobal(each_name, each) ||
        !RyVariable::Create(RyTheResult) || !RyVariable::Create(RyUrlResult))
        return false;
    message_box->SetMessageBox();
    RyTheResultKind = 0;
    RyObjectInstallBehaviorHooks();
    return true;
}

void RyEngineGlobalsFinalize()
{
    delete RyTheResult;
    RyTheResult = nullptr;
    delete RyUrlResult;
    RyUrlResult = nullptr;
    RyVariableDestroyGlobals();
}
