// Sending messages along the path: the front scripts, then the target's own handlers, then
// its owners', one step per object; compiling scripts on demand and running one handler under
// the recursion check. Message saves and restores the engine's default stack and target, so
// handlers may send further messages, wait and delete objects, the target included.
#include <cstdint>
#include <cstdio>
#include <utility>

#include "foundation/collections/proper_list.h"
#include "foundation/values/error.h"
#include "objects/engine/abort_poll.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/script_lists.h"
#include "objects/engine/startup.h"
#include "objects/engine/state.h"
#include "objects/object/deletion_pool.h"
#include "objects/object/direct_call.h"
#include "objects/object/object.h"
#include "objects/object/owned_handle.h"
#include "objects/system/facade.h"
#include "platform/host/host_fiber.h"
#include "platform/host/host_interrupt.h"
#include "platform/host/host_process.h"
#include "platform/host/host_stack.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/behavior_table.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/result_variable.h"
#include "script/run_state.h"
#include "script/variable.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

bool RyRecursionCheck = true;
uint32_t RyRecursionLimit = 400000;
RyObjectHandle *RyDefaultStack = nullptr;
RyObjectPartHandle RyTarget;
bool RyLockMessages = false;
bool RyNoUI = false;
RyObjectHandle *RyErrorDialogObject = nullptr;

namespace
{

// Room kept free below the deepest handler for what runs beneath it (the statements, the
// foundation, the sanitizers' frames).
constexpr uintptr_t kStackMargin = 256 * 1024;

// Where the outermost running handler's frame lies; nested calls measure from it.
uintptr_t s_stack_base = 0;
uint32_t s_running_handlers = 0;

constexpr double kAbortCheckSeconds = 0.5;
// The exit codes of a headless run whose script ended on an error nobody caught, and of one
// the interrupt signal stopped (as a shell counts a process the signal ended).
constexpr int32_t kUncaughtErrorExitCode = 1;
constexpr int32_t kInterruptedExitCode = 130;

// Disabled objects are deaf only to what the browse tool would send them; under the editing
// tools they still hear their messages.
bool UsesBrowseTool(RyObject *object)
{
    auto *stack = dynamic_cast<RyStack *>(object->GetStack());
    uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(object) : RyCurrentTool;
    return tool == kRyToolBrowse;
}

bool Continues(RyExecStatus status)
{
    return status == kRyExecStatusPass || status == kRyExecStatusNotHandled;
}

// A later step's "not handled" does not undo an earlier "passed".
RyExecStatus Combine(RyExecStatus earlier, RyExecStatus later)
{
    return earlier == kRyExecStatusPass && later == kRyExecStatusNotHandled ? earlier : later;
}

void SetErrorObject(RyObject *object)
{
    RyObjectHandle::AssignFromObject(RyErrorObject, object);
}

// Whether a handler may start at this depth: within the limit from the outermost handler, and
// never closer to the end of the thread's real stack than the margin.
bool StackHasRoom(uintptr_t position)
{
    if (!RyRecursionCheck) return true;
    uintptr_t distance = s_stack_base > position ? s_stack_base - position : 0;
    if (distance > RyRecursionLimit) return false;
    // The bounds change only with the running fiber, so they are asked again only after a
    // switch instead of on every call.
    struct Bounds
    {
        uint64_t switches = ~uint64_t(0);
        bool known = false;
        uintptr_t low = 0;
    };
    thread_local Bounds bounds;
    uint64_t switches = HostFiberGetSwitchCount();
    if (switches != bounds.switches)
    {
        uintptr_t high;
        bounds.known = HostStackGetBounds(bounds.low, high);
        bounds.switches = switches;
    }
    if (!bounds.known) return true;
    return position > bounds.low && position - bounds.low > kStackMargin;
}

// While the debugger traces a stack, the handlers of its objects run with tracing raised, and
// the debugger hears when each has finished.
[[gnu::noinline]] RyExecStatus RunTraced(RyObject *object, RyObject *trace_stack,
                                         RyExecContext &context, RyObjectHandler *handler,
                                         RyParameter *parameters)
{
    bool tracing = RyDebugTracing;
    bool raised = !tracing && object->GetStack() == trace_stack;
    if (raised) RyDebugTracing = true;
    RyExecStatus status = handler->Exec(context, parameters);
    if (raised)
    {
        RyDebugTraceDone(context);
        RyDebugTracing = tracing;
    }
    return status;
}

// Runs the handler, through RunTraced only while a stack is traced: most calls see no more
// than the two tests.
RyExecStatus Run(RyObject *object, RyExecContext &context, RyObjectHandler *handler,
                 RyParameter *parameters)
{
    RyObject *trace_stack = RyDebugTraceReturn ? RyObjectHandle::Get(RyDebugTraceStack) : nullptr;
    if (trace_stack == nullptr) return handler->Exec(context, parameters);
    return RunTraced(object, trace_stack, context, handler, parameters);
}

// A new reference to the object's handle, or null; what AssignFromObject makes of an empty
// holder, without the call.
RyObjectHandle *HandleOf(RyObject *object)
{
    return object != nullptr ? RyObjectHandle::Retain(object->GetHandle()) : nullptr;
}

// The default stack, the target and the dynamic-path flag, as a message found them.
class SavedFocus
{
  public:
    SavedFocus() : m_stack(HandleOf(DefaultStack())), m_target(RyTarget) {}
    ~SavedFocus()
    {
        // Swapped back rather than copied: the target the message set goes with m_target.
        RyTarget.Swap(m_target);
        RyDynamicPath = m_dynamic_path;
        RyObjectHandle::Release(m_stack);
    }
    SavedFocus(const SavedFocus &) = delete;
    SavedFocus &operator=(const SavedFocus &) = delete;

    static RyObject *DefaultStack() { return RyObjectHandle::Get(RyDefaultStack); }
    RyObject *GetStack() const { return RyObjectHandle::Get(m_stack); }
    // Makes the saved stack, while its handle finds it, the default stack again: the record's
    // reference to the handle goes over to the default stack, and the one it replaces to the
    // record, which lets it go. A handle that finds its object is that object's own, so this is
    // the assignment without the counting.
    void RestoreStack() { std::swap(RyDefaultStack, m_stack); }

  private:
    RyObjectHandle *m_stack;
    RyObjectPartHandle m_target;
    bool m_dynamic_path = RyDynamicPath;
};

void Focus(RyObject *object, RyObject *stack)
{
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    RyObjectPartHandle target(object, 0);
    RyTarget.Swap(target);
}

bool IsAlive(RyObjectHandle *handle)
{
    return RyObjectHandle::IsValid(handle);
}

// A call's own step on the path, set just before HandleMessage for the first own-script step
// to take: either asked to record the own handler it finds, or told (with no record) that the
// own handler has already run with `status`.
struct OwnStep
{
    RyObject *object = nullptr;
    RyHandlerKind kind = kRyHandlerKindCommand;
    RyNameRef message = nullptr;
    RyDirectCall *record = nullptr;
    RyExecStatus status = kRyExecStatusNotHandled;
};
OwnStep s_own_step;

// Without a user interface an uncaught error goes to standard error: a line with the program,
// the position of the first error and the object's name, then the error list's own lines.
// The process then ends with a failure, unless the script quits with a code of its own.
void ReportToStandardError(RyObject *object)
{
    uint16_t line = 0, column = 0;
    if (RyExecErrors != nullptr) RyExecErrors->GetFirstPosition(line, column);
    int argc = 0;
    const char *const *argv = nullptr;
    const char *program = HostGetCommandLine(argc, argv) && argc > 0 ? argv[0] : "";
    RyStringRef name;
    if (!object->GetNameString(kRyPropertyName, name))
    {
        RyErrorReset();
        name = RyValueRetain(kRyEmptyString);
    }
    RyOwned<RyString> owned(name);
    const char *chars = RyStringGetCString(name);
    fprintf(stderr, "%s: Script execution error at line %d, column %d in %s\n", program, int(line),
            int(column), chars != nullptr ? chars : "");
    RyOwned<RyString> errors;
    const char *text = nullptr;
    if (RyExecErrors != nullptr && RyExecErrors->CopyText(errors.out()))
        text = RyStringGetCString(errors);
    else
        RyErrorReset();
    if (text != nullptr && *text != 0) fprintf(stderr, "%s\n", text);
    if (RyExitCode == 0)
        RyExitCode = HostInterruptHasArrived() ? kInterruptedExitCode : kUncaughtErrorExitCode;
}

} // namespace

void RyObject::SetScript(RyStringRef script)
{
    m_script.reset(RyValueRetain(script));
    m_compiled = false;
    m_script_flags = 0;
}

bool RyObject::ParseScript(bool report, bool force)
{
    if (!force && (m_script_flags & kRyScriptFlagParseFailed) != 0) return false;
    bool empty = m_script == nullptr || RyStringIsEmpty(m_script);
    if (empty || GetOwner() == nullptr)
    {
        // An emptied script leaves none of the handlers it had behind.
        if (empty && !m_compiled && !m_handlers.IsEmpty()) m_handlers.Clear();
        m_script_flags = 0;
        return true;
    }
    if (!force && m_compiled) return true;
    // A new compile decides afresh whether the object idles.
    if (m_handle != nullptr && kRyIdleName != nullptr)
        RyScreenContextGet().CancelMessages(m_handle, kRyIdleName);
    m_script_flags = 0;
    m_compiled = true;
    // Parsing starts the list afresh, keeping the script locals' values when asked to.
    if (m_handlers.ParseString(this, m_script, GetScriptLinesBefore()))
    {
        const struct
        {
            RyNameRef name;
            uint8_t flag;
        } entries[] = {
            {kRyIdleName, kRyScriptFlagIdle},
            {kRyMouseWithinName, kRyScriptFlagMouseWithin},
            {kRyMouseStillDownName, kRyScriptFlagMouseStillDown},
            {kRyPreOpenControlName, kRyScriptFlagPreOpenControl},
            {kRyOpenControlName, kRyScriptFlagOpenControl},
            {kRyCloseControlName, kRyScriptFlagCloseControl},
            {kRyResizeControlName, kRyScriptFlagResizeControl},
        };
        for (const auto &entry : entries)
            if (entry.name != nullptr && CompiledScriptHandles(entry.name))
                m_script_flags |= entry.flag;
        if ((m_script_flags & kRyScriptFlagIdle) != 0 && m_open_count > 0 &&
            !RyScreenContextGet().DelayMessage(m_handle, kRyIdleName, RyIdleRate))
            RyErrorReset();
        return true;
    }
    m_script_flags |= kRyScriptFlagParseFailed;
    m_handlers.Clear();
    if (report && RyParseErrors != nullptr)
    {
        RyParseErrors->AddLine(kRyParseErrorScript, 0, 0, GetLongName());
        RyOwned<RyString> text;
        RyOwned<RyName> name;
        if (RyParseErrors->CopyText(text.out()) &&
            RyNameCreateWithNativeChars("scriptParsingError", 18, name.out()))
        {
            RyParameter parameter;
            RyExecValue value = RyExecValueEmpty();
            value.value = RyValueOf(text.take());
            value.type = kRyExecValueTypeValueRef;
            parameter.SetExecValue(value);
            (void)Message(name, &parameter);
        }
        else
            RyErrorReset();
        RyParseErrors->Clear();
    }
    return false;
}

RyObjectHandler *RyObject::FindHandler(RyHandlerKind kind, RyNameRef message)
{
    (void)ParseScript();
    RyObjectHandler *handler;
    if (m_handlers.FindHandler(kind, message, handler) != kRyExecStatusNormal) return nullptr;
    return handler;
}

RyObject *RyObject::GetStack()
{
    RyObject *owner = GetOwner();
    return owner != nullptr ? owner->GetStack() : SavedFocus::DefaultStack();
}

[[gnu::always_inline]] inline RyExecStatus RyObject::RunOwnHandler(RyObjectHandler *handler,
                                                                   RyParameter *parameters)
{
    uintptr_t position = HostStackGetPosition();
    if (s_running_handlers == 0) s_stack_base = position;
    if (!StackHasRoom(position))
    {
        if (RyExecErrors != nullptr) RyExecErrors->Add(kRyExecErrorRecursionLimit, 0, 0);
        SetErrorObject(this);
        return kRyExecStatusError;
    }
    if (RyMessageHandledNotices)
        SendMessageHandledNotice(handler->GetKind(), handler->GetName(), true);
    m_running++;
    s_running_handlers++;
    RyExecStatus status;
    {
        RyExecContext context(this, handler->GetHandlerList(), handler);
        status = Run(this, context, handler, parameters);
        if (status == kRyExecStatusError && handler->GetHintNumber() != 0)
            context.ThrowWithNumber(kRyExecErrorHandlerHint, handler->GetHintNumber());
        else if (status == kRyExecStatusError)
            context.Throw(kRyExecErrorHandlerFailed, RyValueOf(GetLongName()));
    }
    s_running_handlers--;
    m_running--;
    return status;
}

RyExecStatus RyObject::ExecuteHandler(RyObjectHandler *handler, RyParameter *parameters)
{
    return RunOwnHandler(handler, parameters);
}

RyExecStatus RyObject::ExecuteBehaviorHandler(RyObjectHandler *handler, RyParameter *parameters,
                                              RyBehaviorUse *use)
{
    RyObject *behavior = use->GetKey()->GetObject();
    uintptr_t position = HostStackGetPosition();
    if (s_running_handlers == 0) s_stack_base = position;
    if (!StackHasRoom(position))
    {
        if (RyExecErrors != nullptr) RyExecErrors->Add(kRyExecErrorRecursionLimit, 0, 0);
        SetErrorObject(this);
        return kRyExecStatusError;
    }
    if (RyMessageHandledNotices)
        SendMessageHandledNotice(handler->GetKind(), handler->GetName(), true);
    behavior->m_running++;
    s_running_handlers++;
    RyExecStatus status;
    {
        RyExecContext context(this, handler->GetHandlerList(), handler);
        context.SetBehaviour(use);
        status = Run(this, context, handler, parameters);
        if (status == kRyExecStatusError)
            context.Throw(kRyExecErrorHandlerFailed, RyValueOf(behavior->GetLongName()));
    }
    s_running_handlers--;
    behavior->m_running--;
    return status;
}

RyExecStatus RyObject::HandleInBehaviors(RyHandlerKind kind, RyNameRef message,
                                         RyParameter *parameters)
{
    RyExecStatus status = kRyExecStatusNotHandled;
    for (RyBehaviorUse *use = m_behavior; use != nullptr; use = use->GetParent())
    {
        RyObject *behavior = use->GetKey()->GetObject();
        if (behavior == nullptr) break;
        (void)behavior->ParseScript(true, false);
        RyObjectHandler *handler;
        if (behavior->m_handlers.FindHandler(kind, message, handler) != kRyExecStatusNormal ||
            handler->IsPrivate())
            continue;
        status = ExecuteBehaviorHandler(handler, parameters, use);
        if (!Continues(status)) break;
    }
    return status;
}

RyExecStatus RyObject::HandleInOwnScript(RyHandlerKind kind, RyNameRef message,
                                         RyParameter *parameters)
{
    // Most objects on a message's path have no behaviour and no handler for it: they answer at
    // once, without the bookkeeping that running a handler needs. Without a behaviour nothing
    // runs before the object's own handler either, so the one found here is the one to run.
    RyDirectCall *record = nullptr;
    if (s_own_step.object != nullptr)
    {
        bool mine =
            s_own_step.object == this && s_own_step.kind == kind && s_own_step.message == message;
        RyExecStatus ran = s_own_step.status;
        record = mine ? s_own_step.record : nullptr;
        bool has_run = mine && record == nullptr;
        s_own_step = OwnStep();
        if (has_run) return ran;
    }
    RyObjectHandler *own = nullptr;
    if (m_behavior == nullptr)
    {
        // A compiled script of an owned object needs no second look.
        if (!m_compiled || (m_script_flags & kRyScriptFlagParseFailed) != 0 ||
            GetOwner() == nullptr)
        {
            m_running++;
            (void)ParseScript(true, false);
            m_running--;
        }
        if (m_handlers.FindHandler(kind, message, own) != kRyExecStatusNormal)
            return kRyExecStatusNotHandled;
        if (record != nullptr && !own->IsPrivate())
            *record = RyDirectCall{this, own, RyHandlerListChanges};
    }
    uint32_t part;
    RyObjectHandle *target = HandleOf(RyTarget.Resolve(part));
    bool target_was_alive = IsAlive(target);
    m_running++;
    if (own == nullptr) (void)ParseScript(true, false);
    bool around = kind == kRyHandlerKindCommand && m_behavior != nullptr;
    // What the before and after handlers answered, when they did not pass.
    RyExecStatus framing = kRyExecStatusNotHandled;
    RyExecStatus status = kRyExecStatusNotHandled;
    bool done = false;
    if (around)
    {
        framing = HandleInBehaviors(kRyHandlerKindBefore, message, parameters);
        if (framing == kRyExecStatusError || framing == kRyExecStatusExitToTop)
        {
            status = framing;
            done = true;
        }
    }
    if (!done)
    {
        RyObjectHandler *handler = own;
        if ((handler != nullptr ||
             m_handlers.FindHandler(kind, message, handler) == kRyExecStatusNormal) &&
            !handler->IsPrivate())
            status = RunOwnHandler(handler, parameters);
        done = status == kRyExecStatusError;
    }
    if (!done && m_behavior != nullptr && Continues(status))
    {
        status = HandleInBehaviors(kind, message, parameters);
        done = status == kRyExecStatusError;
    }
    if (!done && around)
    {
        framing = HandleInBehaviors(kRyHandlerKindAfter, message, parameters);
        if (framing == kRyExecStatusError || framing == kRyExecStatusExitToTop)
        {
            status = framing;
            done = true;
        }
    }
    m_running--;
    if (!done && Continues(framing) && target_was_alive && !IsAlive(target))
        status = kRyExecStatusNormal;
    RyObjectHandle::Release(target);
    return status;
}

void RyObject::ExpectOwnStep(RyHandlerKind kind, RyNameRef message, RyDirectCall &r_record)
{
    OwnStep step;
    step.object = this;
    step.kind = kind;
    step.message = message;
    step.record = &r_record;
    s_own_step = step;
}

void RyObject::ForgetOwnStep()
{
    s_own_step = OwnStep();
}

RyExecStatus RyObject::CallOwnHandler(RyObjectHandler *handler, RyHandlerKind kind,
                                      RyNameRef message, RyParameter *parameters)
{
    RyOwnedHandle self = RyOwnedHandle::Retaining(m_handle);
    uint32_t part;
    RyObjectHandle *target = HandleOf(RyTarget.Resolve(part));
    bool target_was_alive = IsAlive(target);
    m_running++;
    RyExecStatus status = RunOwnHandler(handler, parameters);
    bool done = status == kRyExecStatusError;
    // A behaviour the handler gave its object hears what the handler passed, as on the path.
    if (!done && m_behavior != nullptr && Continues(status))
    {
        status = HandleInBehaviors(kind, message, parameters);
        done = status == kRyExecStatusError;
    }
    m_running--;
    if (!done && target_was_alive && !IsAlive(target))
        status = kRyExecStatusNormal;
    else if (Continues(status) && RyObjectHandle::IsValid(self))
    {
        // The rest of the path from here: this object's own step answers what it did.
        OwnStep step;
        step.object = this;
        step.kind = kind;
        step.message = message;
        step.status = status;
        s_own_step = step;
        status = HandleMessage(kind, message, parameters, this);
        s_own_step = OwnStep();
    }
    else if (status == kRyExecStatusError && RyObjectHandle::Get(RyErrorObject) == nullptr &&
             RyObjectHandle::IsValid(self))
        SetErrorObject(this);
    RyObjectHandle::Release(target);
    return status;
}

RyExecStatus RyObject::HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                                     RyObject *pass_from)
{
    RyOwnedHandle self = RyOwnedHandle::Retaining(m_handle);
    RyExecStatus status = HandleInOwnScript(kind, message, parameters);
    // This object may have gone with its own handler; its owner is asked only while it lives.
    RyObject *owner = RyObjectHandle::IsValid(self) ? GetOwner() : nullptr;
    if (pass_from != nullptr && owner != nullptr && Continues(status))
        status = Combine(status, owner->HandleMessage(kind, message, parameters, this));
    if (status == kRyExecStatusError && RyObjectHandle::Get(RyErrorObject) == nullptr &&
        RyObjectHandle::IsValid(self))
        SetErrorObject(this);
    return status;
}

RyExecStatus RyObject::DispatchHandler(RyHandlerKind kind, RyNameRef message,
                                       RyParameter *parameters)
{
    RyOwnedHandle self = RyOwnedHandle::Retaining(m_handle);
    RyObject *stack = GetStack();
    RyOwnedHandle stack_handle(HandleOf(stack));
    RyExecStatus status;
    {
        SavedFocus saved;
        Focus(this, stack);
        status = RyFrontScriptsSend(kind, message, parameters);
        if (Continues(status) && RyObjectHandle::IsValid(self))
            status = Combine(status, HandleMessage(kind, message, parameters, this));
        // A handler that chose another default stack keeps it.
        if (SavedFocus::DefaultStack() == RyObjectHandle::Get(stack_handle))
            RyObjectHandle::AssignFromObject(RyDefaultStack, saved.GetStack());
    }
    return status;
}

RyExecStatus RyObject::Message(RyNameRef message, RyParameter *parameters,
                               bool change_default_stack, bool send, bool force)
{
    if (RyLockMessages || RyExitToTop || (m_state & kRyObjectStateNoMessages) != 0 ||
        GetOwner() == nullptr)
        return kRyExecStatusNotHandled;
    if ((m_flags & kRyObjectFlagDisabled) != 0 && !send && !force && UsesBrowseTool(this))
        return kRyExecStatusNotHandled;
    RyOwnedHandle self = RyOwnedHandle::Retaining(m_handle);
    RyOwnedHandle stack_handle(HandleOf(GetStack()));
    RyDeletionPool *pool = RyDeletionPoolEscape(this);
    RyExecStatus status;
    {
        SavedFocus saved;
        if (change_default_stack) Focus(this, RyObjectHandle::Get(stack_handle));
        // A message starts its own path: only its front scripts raise the flag again.
        RyDynamicPath = false;
        if (RyAbortKeyStopsStep())
        {
            SetErrorObject(this);
            status = kRyExecStatusError;
        }
        else
        {
            // Lets the abort key be noticed while the script runs.
            RySystemAlarm(kAbortCheckSeconds);
            RyDebugCurrentTraceLine = kRyDebugNoTraceLine;
            RyDebugInspectedContext = kRyDebugNoContext;
            status = RyFrontScriptsSend(kRyHandlerKindCommand, message, parameters);
        }
        if (status != kRyExecStatusError && Continues(status))
        {
            if (RyObjectHandle::IsValid(self))
                status = Combine(status,
                                 HandleMessage(kRyHandlerKindCommand, message, parameters, this));
            else
                status = kRyExecStatusNormal;
        }
        RyObject *before = saved.GetStack();
        bool handler_chose = send && change_default_stack &&
                             SavedFocus::DefaultStack() != RyObjectHandle::Get(stack_handle);
        if (before != nullptr && before != SavedFocus::DefaultStack() && !handler_chose)
            saved.RestoreStack();
    }
    RyDeletionPoolRestore(this, pool);
    if (status == kRyExecStatusError && RyTryDepth == 0 && RyErrorLock <= 0)
    {
        if (RyNoUI)
            ReportToStandardError(this);
        else if (!send)
            SendErrorDialog();
        return status;
    }
    if (!send && RyTheResult != nullptr) RyTheResult->Clear();
    return status;
}

void RyObject::SendErrorDialog()
{
    if (RyObjectHandle::Get(RyErrorObject) == nullptr) SetErrorObject(this);
    RyObject *failed = RyObjectHandle::Get(RyErrorObject);
    RyValueRef texts[2] = {nullptr, nullptr};
    uint32_t count = 1;
    if (RyParseErrors != nullptr && !RyParseErrors->IsEmpty())
    {
        RyParseErrors->AddLine(kRyParseErrorScript, 0, 0, failed->GetLongName());
        RyStringRef text;
        if (RyParseErrors->CopyText(text)) texts[count++] = RyValueOf(text);
        RyParseErrors->Clear();
    }
    RyStringRef text = nullptr;
    if (RyExecErrors != nullptr && RyExecErrors->CopyText(text)) texts[0] = RyValueOf(text);
    RyObjectHandle *to =
        RyObjectHandle::IsValid(RyErrorDialogObject) ? RyErrorDialogObject : RyErrorObject;
    RyProperListRef parameters = nullptr;
    RyOwned<RyName> name;
    if (texts[0] == nullptr || !RyProperListCreate(texts, count, parameters) ||
        !RyNameCreateWithNativeChars("errorDialog", 11, name.out()) ||
        !RyScreenContextGet().PostMessageNow(to, name, RyValueOf(parameters)))
        RyErrorReset();
    if (parameters != nullptr) RyValueRelease(parameters);
    for (RyValueRef made : texts)
        if (made != nullptr) RyValueRelease(made);
    if (RyExecErrors != nullptr) RyExecErrors->Clear();
    SetErrorObject(nullptr);
}

namespace
{

// The execution contexts of the getProp and setProp sends under way; a send that finds the
// stack full runs without pushing, and so must not pop.
constexpr uint16_t kContextStackSize = 100;
RyExecContext *s_contexts[kContextStackSize];
uint16_t s_context_count = 0;

class ContextPush
{
  public:
    explicit ContextPush(RyExecContext &context) : m_pushed(s_context_count < kContextStackSize)
    {
        if (m_pushed) s_contexts[s_context_count++] = &context;
    }
    ~ContextPush()
    {
        if (m_pushed) s_context_count--;
    }
    ContextPush(const ContextPush &) = delete;
    ContextPush &operator=(const ContextPush &) = delete;

  private:
    bool m_pushed;
};

void SetNameArgument(RyParameter &parameter, RyNameRef name)
{
    RyExecValue value = RyExecValueEmpty();
    value.value = RyValueRetain(RyValueOf(name));
    value.type = kRyExecValueTypeNameRef;
    parameter.SetExecValue(value);
}

} // namespace

namespace
{

RyExecStatus SendPropertyMessage(RyObject *object, RyExecContext &context, RyHandlerKind kind,
                                 RyNameRef set, RyNameRef property, RyValueRef value)
{
    bool unnamed = set == nullptr || RyNameIsEmpty(set);
    RyNameRef message = unnamed ? property : set;
    if (RyLockMessages) return kRyExecStatusNotHandled;
    RyObjectHandler *running = context.GetHandler();
    if (running != nullptr && context.GetObject() == object &&
        RyNameIsEqualToCaseless(running->GetName(), message))
        return kRyExecStatusNotHandled;
    RyParameter key, stored;
    SetNameArgument(key, unnamed ? kRyEmptyName : property);
    if (value != nullptr)
    {
        RyExecValue exec_value = RyExecValueEmpty();
        exec_value.value = RyValueRetain(value);
        exec_value.type = kRyExecValueTypeValueRef;
        stored.SetExecValue(exec_value);
        key.SetNext(&stored);
    }
    RyOwnedHandle self = RyOwnedHandle::Retaining(object->GetHandle());
    RyObject *stack = object->GetStack();
    RyExecStatus status;
    {
        SavedFocus saved;
        Focus(object, stack);
        ContextPush push(context);
        status = RyFrontScriptsSend(kind, message, &key);
        if (Continues(status) && RyObjectHandle::IsValid(self))
            status = Combine(status, object->HandleMessage(kind, message, &key, object));
        RyObject *before = saved.GetStack();
        if (before != nullptr && before != SavedFocus::DefaultStack())
            RyObjectHandle::AssignFromObject(RyDefaultStack, before);
    }
    key.SetNext(nullptr);
    return status;
}

} // namespace

RyExecStatus RyObject::SendGetProp(RyExecContext &context, RyNameRef set, RyNameRef property,
                                   RyValueRef &r_value)
{
    RyExecStatus status =
        SendPropertyMessage(this, context, kRyHandlerKindGetProp, set, property, nullptr);
    if (status != kRyExecStatusNormal) return status;
    if (RyTheResult == nullptr || !RyTheResult->CopyValue(context, r_value))
        return kRyExecStatusError;
    return status;
}

RyExecStatus RyObject::SendSetProp(RyExecContext &context, RyNameRef set, RyNameRef property,
                                   RyValueRef value)
{
    return SendPropertyMessage(this, context, kRyHandlerKindSetProp, set, property, value);
}

bool RyObject::GetCustomProperty(RyExecContext &context, RyNameRef set, RyNameRef property,
                                 RyNameRef key, RyValueRef &r_value)
{
    if (key != nullptr) return false;
    RyValueRef value;
    RyExecStatus status = SendGetProp(context, set, property, value);
    if (status == kRyExecStatusNormal)
    {
        r_value = value;
        return true;
    }
    if (!Continues(status)) return false;
    RyCustomPropertySet *found = m_property_sets.Find(set != nullptr ? set : kRyEmptyName, false);
    if (found == nullptr || !found->FetchValue(context, property, r_value))
        r_value = RyValueRetain(RyValueOf(kRyEmptyString));
    return true;
}

bool RyObject::SetCustomProperty(RyExecContext &context, RyNameRef set, RyNameRef property,
                                 RyNameRef key, RyValueRef value)
{
    if (key != nullptr) return false;
    RyExecStatus status = SendSetProp(context, set, property, value);
    if (!Continues(status)) return status == kRyExecStatusNormal;
    RyCustomPropertySet *target;
    if (!m_property_sets.FindOrCreate(set != nullptr ? set : kRyEmptyName, false, target) ||
        !target->StoreValue(context, property, value))
    {
        RyErrorReset();
        return false;
    }
    return true;
}
