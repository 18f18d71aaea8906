// The engine routines of "do": script text run as statements in the running handler, in the
// handler that called it, or, for "debugdo", in the context the debugger looks at.
#include "exec/engine/debugging.h"
#include "exec/engine/engine.h"
#include "foundation/strings/strings.h"
#include "objects/engine/context_stack.h"
#include "objects/engine/state.h"

namespace
{

enum : uint16_t
{
    kExecErrorValue = 618,
    kExecErrorNoCaller = 778,
};

} // namespace

void RyExecEngine::EvalValue(RyExecContext &context, RyStringRef text, RyExecValue &r_value)
{
    if (text == nullptr || RyStringIsEmpty(text))
    {
        RyExecValueSetWithValueRef(r_value, RyValueOf(RyValueRetain(kRyEmptyString)));
        return;
    }
    // Whatever went wrong inside the text, the caller hears 618 with the text.
    RyExecValue value = RyExecValueEmpty();
    if (!context.EvalExpressionTextToExecValue(text, value) || context.HasError())
    {
        RyExecValueRelease(value);
        context.Throw(kExecErrorValue, RyValueOf(text));
        return;
    }
    r_value = value;
}

void RyExecEngine::ExecDo(RyExecContext &context, RyStringRef script, uint16_t line,
                          uint16_t column)
{
    context.SetPosition(line, column);
    RyExecContextPush push(context);
    context.DoScript(script, line, column);
}

void RyExecEngine::ExecDoInCaller(RyExecContext &context, RyStringRef script, uint16_t line,
                                  uint16_t column)
{
    context.SetPosition(line, column);
    RyExecContextPush push(context);
    // Once the stack is full the entry below the top is not the caller: the text would run
    // among another handler's variables. A push that found room means the caller's call found
    // room too, so the entry below is the caller's.
    uint32_t depth = RyExecContextStackDepth();
    RyExecContext *caller = push.Pushed() && depth >= 2 ? RyExecContextStackAt(depth - 2) : nullptr;
    if (caller == nullptr || caller == &context)
    {
        context.Throw(kExecErrorNoCaller);
        return;
    }
    caller->DoScript(script, line, column);
    // A failure in the text is the statement's.
    if (caller->GetStatus() == kRyExecStatusError)
    {
        caller->SetStatus(kRyExecStatusNormal);
        context.SetStatus(kRyExecStatusError);
    }
}

// The text runs in the context the debugger inspects, the running one when it inspects none;
// an error in it never stops that context's handler, its lines staying in the
// execution-error list.
void RyExecDebugging::ExecDebugDo(RyExecContext &context, RyStringRef script, uint16_t line,
                                  uint16_t column)
{
    context.SetPosition(line, column);
    RyExecContextPush push(context);
    // Without a choice the text runs here. The choice is not made for the debugger: a stale
    // one would lend this handler's variables to whatever runs at this depth later.
    RyExecContext *there = RyDebugGetInspectedContext();
    if (there == nullptr) there = &context;
    there->DoScript(script, line, column);
    there->SetStatus(kRyExecStatusNormal);
}
