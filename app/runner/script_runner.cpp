// The script runner's start-up. The file goes through the stack loader as any stack file
// would, so a binary stack or a script-only stack behaves as it does when a script opens it;
// with no main stack loaded, a file that is neither becomes the script of a faceless stack,
// so that a script file may begin at once with "on startUp".
#include "app/runner/script_runner.h"

#include "foundation/collections/data.h"
#include "foundation/io/file.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/startup.h"
#include "objects/io/handle.h"
#include "objects/object/handle.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "platform/linux/display_watch.h"
#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "script/result_variable.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

uint32_t Refuse(const char *reason)
{
    RyErrorReset();
    RyExecContext context;
    context.SetTheResultToStaticCString(reason);
    return 2;
}

bool ResultIsEmpty()
{
    if (RyTheResult == nullptr) return true;
    RyValueRef value = RyTheResult->GetValueRef();
    return value == nullptr || (RyValueGetTypeCode(value) == kRyValueTypeCodeString &&
                                RyStringIsEmpty(RyValueAs<RyString>(value)));
}

// A script that did not compile has told where on standard error; what is wrong, the
// parse-error list's text, becomes the reason of the failed start-up.
uint32_t RefuseUncompiled()
{
    RyOwned<RyString> errors;
    RyExecContext context;
    if (RyParseErrors != nullptr && !RyParseErrors->IsEmpty() &&
        RyParseErrors->CopyText(errors.out()))
        context.SetTheResultToValue(RyValueOf(errors.get()));
    RyErrorReset();
    return 2;
}

// The stack of the bytes through the loader: status 0 with the stack, else 2 with the reason in
// "the result".
RyIOStatus Load(RyStringRef path, const void *bytes, uint32_t length, RyStack *&r_stack)
{
    RyIOHandle *handle = nullptr;
    if (!RyIOHandleCreateWithData(bytes, length, handle)) return kRyIOStatusError;
    RyIOStatus status = RyDispatcher->LoadStackFile(path, kRyEmptyString, handle, r_stack);
    RyIOHandleClose(handle);
    return status;
}

} // namespace

uint32_t RyScriptRunnerStartup()
{
    if (RyDispatcher == nullptr) return Refuse("no engine");
    if (RyStartupArgumentCount < 2) return Refuse("usage: a script file to run");
    // Nothing is shown: "put" without a container writes to standard output.
    RyNoUI = true;
    RyStringRef path = RyStartupArguments[1];
    RyOwned<RyData> contents;
    if (!RySFileGetContents(path, contents.out())) return Refuse("can't open script file");
    RyStack *stack = nullptr;
    if (Load(path, RyDataGetBytePtr(contents), RyDataGetLength(contents), stack) !=
        kRyIOStatusNormal)
    {
        // The loader's reason is in "the result", unless the script did not compile.
        if (ResultIsEmpty()) return RefuseUncompiled();
        RyErrorReset();
        return 2;
    }
    RyErrorReset();
    // A script-only stack compiles now, so that a script that cannot run says why before
    // start-up; its positions count the header line.
    if (stack->IsScriptOnly())
    {
        RyOwned<RyString> script(RyValueRetain(stack->GetScript()));
        if (!stack->ReportScriptParseErrors(script, path)) return RefuseUncompiled();
    }
    // A script file runs on the base screen, whose waits read no display: the one that may be
    // open is watched, so that losing its server ends the run as it ends the windowed engine.
    if (&RyScreenContextGet() != RyEngineScreen && !RyDesktopWatchDisplayInBaseWaits())
        return Refuse("can't watch the display");
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    RyObjectHandle::AssignFromObject(RyHomeStack, stack);
    RyDispatcher->SendStartUp(false);
    // Start-up has returned to the top level: an "exit to top" in "startUp" is over, so that
    // the main loop's "shutDown" is heard.
    if (RyEngineStackLayer.reset_lock_state != nullptr) RyEngineStackLayer.reset_lock_state(true);
    return 0;
}
