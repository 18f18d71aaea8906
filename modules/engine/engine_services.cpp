// The engine module's services beside the script objects: logging, the engine's wait and its
// run-loop actions, the running script's delimiters, the extension's resource folder, modifier
// keys and file paths.
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/engine/engine_module.h"
#include "modules/extension/extension_registry.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/notification_queue.h"
#include "objects/object/object.h"
#include "objects/system/facade.h"
#include "platform/interface/screen_context.h"
#include "stack/core/stack.h"
#include "vm/engine_module_hooks.h"
#include "vm/script.h"

namespace
{

// One pass of the engine's wait at most, returning on the first event.
constexpr double kWaitSeconds = 60.0;

// Does nothing on purpose: RunloopBreakWait needs something to post, and the arrival of the
// notification is what matters.
void Wake(void *) {}

bool Log(RyValueRef message)
{
    return RyEngineExecLog(message);
}

bool LogWithValues(RyStringRef format, RyProperListRef values)
{
    return RyEngineExecLogWithValues(format, values);
}

bool AddRunloopAction(void *callback, void *context, void *&r_action)
{
    RyRunloopAction *action = nullptr;
    // The callback crosses the VM's table as a plain pointer and must really be a function taking
    // one pointer. The action returned is equally opaque to the caller, who must pass it back
    // unchanged to RemoveRunloopAction.
    if (!RyScreenContextGet().AddRunloopAction(reinterpret_cast<void (*)(void *)>(callback),
                                               context, action))
        return RyErrorIsPending() ? false : RyErrorThrowOutOfMemory();
    r_action = action;
    return true;
}

bool RemoveRunloopAction(void *action)
{
    RyScreenContextGet().RemoveRunloopAction(static_cast<RyRunloopAction *>(action));
    return true;
}

bool RunloopWait(void)
{
    // The wait's outcome is dropped, so the caller cannot tell an event from a wait that ran its
    // full time and has to test its own condition again.
    static_cast<void>(RyScreenContextGet().Wait(kWaitSeconds, true, true));
    return true;
}

// Any thread: only the notification queue is touched, and it is thread-safe. A queue that is
// not running has no wait to end.
bool RunloopBreakWait(void)
{
    static_cast<void>(RyNotificationQueue::Post(Wake, nullptr, false, false));
    return true;
}

// The running script's delimiter, else the default.
bool Delimiter(RyStringRef (RyExecContext::*get)() const, RyStringRef otherwise,
               RyStringRef &r_delimiter)
{
    RyExecContext *context = RyExtensionRunningContext();
    // Either choice is retained, so the caller owns one reference whether the delimiter came from
    // a running script or from the default.
    r_delimiter = RyValueRetain(context != nullptr ? (context->*get)() : otherwise);
    return true;
}

bool ColumnDelimiter(RyStringRef &r_delimiter)
{
    return Delimiter(&RyExecContext::GetColumnDelimiter, kRyTabString, r_delimiter);
}

bool RowDelimiter(RyStringRef &r_delimiter)
{
    return Delimiter(&RyExecContext::GetRowDelimiter, kRyLineEndString, r_delimiter);
}

bool LineDelimiter(RyStringRef &r_delimiter)
{
    return Delimiter(&RyExecContext::GetLineDelimiter, kRyLineEndString, r_delimiter);
}

bool ItemDelimiter(RyStringRef &r_delimiter)
{
    return Delimiter(&RyExecContext::GetItemDelimiter, kRyCommaString, r_delimiter);
}

bool MyResourcesFolder(RyStringRef &r_folder)
{
    RyScriptModuleRef module = RyScriptGetCurrentModule();
    RyStringRef path = nullptr;
    if (module == nullptr || !RyExtensionGetResourcePath(module, path))
    {
        // Having no current module or no resource path is an ordinary answer: the error is cleared
        // and the folder is null with success.
        RyErrorReset();
        r_folder = nullptr;
        return true;
    }
    r_folder = path;
    return true;
}

bool KeyIsDown(uint8_t key, bool event, bool &r_down)
{
    static const uint16_t kMasks[] = {1, 2, 2, 4, 128};
    // The table has five entries, so a key of 5 or more is reported as up instead of reading past
    // its end.
    if (key >= sizeof kMasks / sizeof kMasks[0])
    {
        r_down = false;
        return true;
    }
    // With event set the recorded modifiers are used, otherwise the state is asked for now; the
    // two can differ if a key changed in between.
    uint16_t state = event ? RyInputState.modifiers : RyScreenContextGet().GetModifierState();
    // Keys 1 and 2 share a mask and so give the same answer. With a state of 6, key 3 is down (6 &
    // 4 is 4) and key 4 is up (6 & 128 is 0).
    r_down = (state & kMasks[key]) != 0;
    return true;
}

RyValueRef ResolveFilePath(RyStringRef path)
{
    if (!RyEngineModule::CheckAccess()) return nullptr;
    // The null stack makes ResolvePath use the default target's stack.
    return RyEngineModule::ResolvePath(path, nullptr);
}

RyValueRef ResolveFilePathRelativeToObject(RyStringRef path, RyCustomValueRef target)
{
    RyObject *object = nullptr;
    uint32_t part = 0;
    if (!RyEngineModule::CheckAccess() || !RyEngineModule::CheckExists(target, object, part))
        return nullptr;
    return RyEngineModule::ResolvePath(path, object->GetStack());
}

} // namespace

RyValueRef RyEngineModule::ResolvePath(RyStringRef path, RyObject *stack)
{
    // Tested first, so an absolute path needs no default target and works where there is no
    // default stack. The result is retained because the caller owns what it gets.
    if (RySystemPathIsAbsolute(path)) return RyValueOf(RyValueRetain(path));
    if (stack == nullptr)
    {
        RyObject *target = nullptr;
        if (!GetDefaultTarget(target)) return nullptr;
        stack = target->GetStack();
    }
    RyStringRef resolved = nullptr;
    // The type is tested before the cast, since the object passed in need not be a stack.
    if (stack != nullptr && stack->GetType() == kRyTypeStack &&
        static_cast<RyStack *>(stack)->ResolveRelativePath(path, resolved))
        return RyValueOf(resolved);
    // A pending error ends the search; a plain refusal goes on to the system's own resolution.
    if (RyErrorIsPending()) return nullptr;
    if (RySystemResolvePath(path, resolved)) return RyValueOf(resolved);
    // The last resort is the path as given, so the system's error is cleared to keep a successful
    // answer from arriving with an error pending.
    RyErrorReset();
    return RyValueOf(RyValueRetain(path));
}

// Sets the service entries alone and leaves the rest of the table as the caller passed it.
void RyEngineFillServiceHooks(RyEngineModuleHooks &x_hooks)
{
    x_hooks.log = Log;
    x_hooks.log_with_values = LogWithValues;
    x_hooks.add_runloop_action = AddRunloopAction;
    x_hooks.remove_runloop_action = RemoveRunloopAction;
    x_hooks.runloop_wait = RunloopWait;
    x_hooks.runloop_break_wait = RunloopBreakWait;
    x_hooks.column_delimiter = ColumnDelimiter;
    x_hooks.row_delimiter = RowDelimiter;
    x_hooks.line_delimiter = LineDelimiter;
    x_hooks.item_delimiter = ItemDelimiter;
    x_hooks.my_resources_folder = MyResourcesFolder;
    x_hooks.key_is_down = KeyIsDown;
    x_hooks.resolve_file_path = ResolveFilePath;
    x_hooks.resolve_file_path_relative_to_object = ResolveFilePathRelativeToObject;
}
