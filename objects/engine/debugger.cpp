// The interpreter's debugger hooks: the trace and breakpoint messages and the wait for the
// debugger that handles them.
#include "objects/engine/debugger.h"

#include <cstring>

#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "objects/engine/breakpoints.h"
#include "objects/engine/context_stack.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/engine/state.h"
#include "objects/object/deletion_pool.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/behavior_table.h"
#include "script/handler_list.h"
#include "script/result_variable.h"
#include "script/run_state.h"
#include "script/variable.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"

namespace
{

// Seconds of each wait for the debugger to let the handler go on.
constexpr double kDebugWaitStep = 10.0;

// The object whose script runs: a behaviour's own object while its handler runs.
RyObject *ScriptOwner(RyExecContext &context)
{
    // Breakpoints are looked up by the object this returns, so one set in a behaviour is found
    // whichever object uses it. Each link is tested, and a missing one falls back to the context's
    // object.
    RyBehaviorUse *use = context.GetBehaviour();
    if (use != nullptr && use->GetKey() != nullptr && use->GetKey()->GetObject() != nullptr)
        return use->GetKey()->GetObject();
    return context.GetObject();
}

// Asked before every statement: the engine's own name when start-up made it, else one made
// once here, so that no name is made per statement.
bool RunsMessageBoxInput(RyExecContext &context)
{
    RyObjectHandler *handler = context.GetHandler();
    if (handler == nullptr) return false;
    static RyNameRef s_message = nullptr;
    RyNameRef message = kRyMessageName != nullptr ? kRyMessageName : s_message;
    if (message == nullptr)
    {
        if (!RyNameCreateWithNativeChars("message", 7, s_message))
        {
            RyErrorReset();
            return false;
        }
        message = s_message;
    }
    return RyNameIsEqualToCaseless(handler->GetName(), message);
}

// The result of the interrupted run, kept while the debugger's handlers set their own.
class ResultKept
{
  public:
    // Takes a reference to the value, so it survives the result variable being overwritten.
    ResultKept() : m_kind(RyTheResultKind)
    {
        if (RyTheResult != nullptr) m_value = RyValueRetain(RyTheResult->GetValueRef());
    }
    ~ResultKept()
    {
        // A destructor cannot report failure, so an error from SetValue is dropped. If there was
        // no result variable at construction, m_value is null and only the kind is put back.
        if (RyTheResult != nullptr && m_value != nullptr && !RyTheResult->SetValue(m_value))
            RyErrorReset();
        RyValueRelease(m_value);
        // Written after SetValue, so the kept kind stands whatever that call did to it.
        RyTheResultKind = m_kind;
    }
    ResultKept(const ResultKept &) = delete;
    ResultKept &operator=(const ResultKept &) = delete;

  private:
    RyValueRef m_value = nullptr;
    uint32_t m_kind;
};

// Carries the statement's position through the untyped state pointer of RyDebugForEachBreakpoint.
// It can live in the caller's frame because the callbacks run before that function returns.
struct BreakState
{
    RyExecContext *context;
    uint16_t line;
    uint16_t column;
};

void Break(void *state, RyStringRef condition)
{
    auto *at = static_cast<BreakState *>(state);
    RyDebugInterrupt(*at->context, "traceBreak", at->line, at->column, condition);
}

} // namespace

void RyDebugTraceStatement(RyExecContext &context, uint16_t line, uint16_t column)
{
    if (RunsMessageBoxInput(context)) return;
    // A depth in RyDebugTraceUntil holds tracing back until the context stack is exactly that
    // deep: at 3, statements run at depth 4 are not traced. They still go on to the breakpoint
    // test below.
    if (RyDebugTracing && (RyDebugTraceUntil == kRyDebugTraceUntilNone ||
                           RyDebugTraceUntil == RyExecContextStackDepth()))
    {
        // Cleared before the message goes out, so that a new depth set by the debugger during the
        // interrupt is not overwritten.
        RyDebugTraceUntil = kRyDebugTraceUntilNone;
        RyDebugInterrupt(context, "trace", line, column, nullptr);
        // A traced statement has already stopped, so its breakpoints are not reported as well.
        return;
    }
    // Keeps the cost for each statement low while the table is empty: neither the owner nor the
    // index is looked up.
    if (RyDebugBreakpointCount == 0) return;
    RyObject *owner = ScriptOwner(context);
    if (owner == nullptr) return;
    BreakState state{&context, line, column};
    RyDebugForEachBreakpoint(*owner, line, Break, &state);
}

void RyDebugBreakpoint(RyExecContext &context, uint16_t line, uint16_t column)
{
    // Stops without consulting the table or the tracing switch, and passes no condition.
    RyDebugInterrupt(context, "traceBreak", line, column, nullptr);
}

void RyDebugInterrupt(RyExecContext &context, const char *message, uint16_t line, uint16_t column,
                      RyStringRef extra)
{
    context.SetPosition(line, column);
    // While there is room, this makes the interrupted context the innermost entry for as long as
    // the message is out; the destructor removes it on every return.
    RyExecContextPush push(context);
    RyOwned<RyName> name;
    RyOwned<RyNumber> line_number, column_number;
    if (!RyNameCreateWithNativeChars(message, uint32_t(strlen(message)), name.out()) ||
        !RyNumberCreateWithInteger(line, line_number.out()) ||
        !RyNumberCreateWithInteger(column, column_number.out()))
    {
        // If the message cannot be built, the stop is skipped and the script runs on without an
        // error pending.
        RyErrorReset();
        return;
    }
    RyObjectHandler *handler = context.GetHandler();
    RyValueRef parameters[4] = {RyValueOf(handler != nullptr ? handler->GetName() : kRyEmptyName),
                                RyValueOf(line_number.get()), RyValueOf(column_number.get()),
                                RyValueOf(extra)};
    // The condition is sent only when it has text, so a breakpoint without one arrives with three
    // parameters, just as "trace" does.
    bool with_extra = extra != nullptr && !RyStringIsEmpty(extra);
    (void)RyDebugSendMessage(context, name, with_extra ? 4 : 3, parameters);
}

// Sends the message and, if it is handled, holds the interrupted handler until the debugger lets
// go. Any count other than 3 reads four parameters. True means the status was kRyExecStatusNormal;
// a message that was passed on counts as not handled.
bool RyDebugSendMessage(RyExecContext &context, RyNameRef message, uint32_t count,
                        const RyValueRef *parameters)
{
    RyObject *object = context.GetObject();
    if (object == nullptr) return false;
    // Remembered so that an exit already under way still holds after the debugger's handlers have
    // run.
    bool exiting = RyExitToTop;
    RyLockStateSnapshot locks;
    RyLockStateSnapshot::Save(locks);
    RyResetLockState(true);
    // This choice affects only the stack and window given to RyDebuggerSetStack; the message
    // itself goes to the context's object.
    RyObject *receiver_object = RyObjectHandle::Get(RyDebugTraceStack);
    if (receiver_object == nullptr) receiver_object = object;
    RyStack *receiver = RyStackOf(receiver_object);
    RyDebuggerSetStack(receiver, receiver != nullptr
                                     ? const_cast<RyPlatformWindow *>(receiver->GetWindow())
                                     : nullptr);
    bool aborted = false;
    bool handled;
    {
        ResultKept result;
        bool tracing = RyDebugTracing, returning = RyDebugTraceReturn;
        RyDebugTraceReturn = false;
        RyDebugTraceAbort = false;
        // Off while the message runs, so the debugger's own statements do not send "trace" in
        // turn. If the message is handled, the old value is not put back: tracing goes on only if
        // it is switched on again during the stop or by the RyDebugTraceStack test below.
        RyDebugTracing = false;
        // Objects deleted while the debugger works are not destroyed under the waiting handler.
        RyDeletionPoolSuppress();
        RyExecStatus status;
        switch (count)
        {
        case 3:
            status = object->MessageWithThreeValues(message, parameters[0], parameters[1],
                                                    parameters[2]);
            break;
        default:
            status = object->MessageWithFourValues(message, parameters[0], parameters[1],
                                                   parameters[2], parameters[3]);
            break;
        }
        handled = status == kRyExecStatusNormal;
        if (handled)
        {
            // The wait ends when the debugger sets RyDebugTraceReturn, when the engine is
            // quitting, or when Wait answers true. Otherwise it starts another step of ten
            // seconds.
            while (!RyDebugTraceReturn && RyQuitFlag == 0)
            {
                // Repeated before each wait, because handlers run during the previous one may have
                // changed the locks.
                RyResetLockState(true);
                if (RyScreenContextGet().Wait(kDebugWaitStep, true, true)) break;
            }
            // A trace target that still exists is kept; otherwise the interrupted object takes its
            // place.
            if (RyObjectHandle::Get(RyTraceTarget) == nullptr)
                RyObjectHandle::AssignFromObject(RyTraceTarget, object);
            // The request is lowered here and carried in a local, to be turned into RyExitToTop at
            // the end. Without an abort, a RyDebugTraceStack that is set keeps tracing on for as
            // long as its object exists.
            if (RyDebugTraceAbort)
            {
                RyDebugTraceAbort = false;
                aborted = true;
            }
            else if (RyDebugTraceStack != nullptr)
                RyDebugTracing = RyObjectHandle::Get(RyDebugTraceStack) != nullptr;
        }
        else
        {
            // With nobody debugging, the switches stay as the script set them.
            RyDebugTracing = tracing;
            RyDebugTraceReturn = returning;
        }
        // Pairs with the suppression above, so no return may be added between the two.
        RyDeletionPoolUnsuppress();
    }
    RyDebuggerSetStack(nullptr, nullptr);
    RyLockStateSnapshot::Restore(locks);
    // Set last, so that it replaces whatever the debugger's handlers left in the flag: an earlier
    // exit continues, and an abort starts one.
    RyExitToTop = exiting || aborted;
    return handled;
}

// Reports the new value with the current line and goes on without waiting for the debugger;
// whether anything handled the message is ignored.
void RyDebugUpdateVariable(RyExecContext &context, RyValueRef value, RyNameRef name)
{
    RyObject *object = context.GetObject();
    if (object == nullptr) return;
    RyExecContextPush push(context);
    RyOwned<RyName> message;
    RyOwned<RyNumber> line;
    if (!RyNameCreateWithNativeChars("updateVariable", 14, message.out()) ||
        !RyNumberCreateWithInteger(context.GetLine(), line.out()))
    {
        RyErrorReset();
        return;
    }
    (void)object->MessageWithThreeValues(message, RyValueOf(line.get()), RyValueOf(name), value);
}
