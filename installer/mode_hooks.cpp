#include "installer/mode_hooks.h"

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "objects/system/facade.h"
#include "platform/interface/screen_context.h"
#include "script/exec_context.h"
#include "script/result_variable.h"
#include "script/variable.h"

void RyModeOnEntry() {}

void RyModeAttachConsole() {}

bool RyModeKeepsCommandLine()
{
    return true;
}

bool RyModeCopiesEnvironment()
{
    return true;
}

bool RyModeRecordsProgramName()
{
    return true;
}

bool RyModeOpensCommandLineStacks()
{
    return false;
}

bool RyModeGetStartupErrorTexts(RyStringRef &r_title, RyStringRef &r_message)
{
    RyOwned<RyString> message;
    if (RyTheResult != nullptr)
    {
        RyValueRef value = RyTheResult->GetValueRef();
        if (RyValueGetTypeCode(value) == kRyValueTypeCodeString &&
            !RyStringIsEmpty(RyValueAs<RyString>(value)))
            message.reset(RyValueRetain(RyValueAs<RyString>(value)));
    }
    if (message == nullptr && !RyStringCreateWithCString("unknown reason", message.out()))
        return false;
    if (!RyStringCreateWithCString("Initialization Error", r_title)) return false;
    r_message = message.take();
    return true;
}

void RyModeOnShutdown() {}

RyStringRef RyModeGetEnvironment()
{
    RyStringRef name = nullptr;
    if (!RyStringCreateWithCString(RyNoUI ? "installer command line" : "installer", name))
        RyErrorReset();
    return name;
}

bool RyModeReadsStackHeaderExtra()
{
    return false;
}

bool RyModeCanEncryptStrings()
{
    return false;
}

char *RyModeGetCurrentFolderCString()
{
    RyOwned<RyString> folder;
    char *native = nullptr;
    uint32_t length = 0;
    if (!RySystemGetCurrentFolder(folder.out()) || RyStringIsEmpty(folder) ||
        !RyStringConvertToNative(folder, native, length))
    {
        RyErrorReset();
        return nullptr;
    }
    return native;
}

bool RyModeMakesLocalWindows()
{
    return true;
}

bool RyModeRunsModalLoop()
{
    return true;
}

void RyModeOnModalLoopEnd() {}

bool RyModeAllowsDpiAwareness()
{
    return true;
}

bool RyModeLoadedStacksAreSubstacks()
{
    return false;
}

void RyModeResetCursors()
{
    RyScreenContextGet().ResetCursors();
}

void RyModeHandleInternalMessage() {}

bool RyModeForwardsRandomEvents()
{
    return false;
}

bool RyModeFlagsSavedArrays()
{
    return false;
}

bool RyModeArraysNeedDecoding()
{
    return false;
}

void RyModeSetArrayDecoding(bool) {}

void RyModeTransformCapsuleInput(void *, uint32_t) {}
