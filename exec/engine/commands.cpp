// The engine routines of "get", "set" and "wait".
#include "exec/engine/engine.h"
#include "platform/interface/screen_context.h"
#include "script/statement_node_hooks.h"

namespace
{

enum : uint16_t
{
    kExecErrorSetStore = 535,
    kExecErrorWaitAborted = 624,
    kExecErrorWaitCondition = 625,
};

constexpr uint16_t kUnitMilliseconds = 129;
constexpr uint16_t kUnitTicks = 237;
// How long a conditional wait sleeps between two looks at its condition, unless an event comes
// first.
constexpr double kConditionInterval = 0.25;
// The longest "wait for messages" waits for one.
constexpr double kMaximumWait = 60.0;

double ToSeconds(double duration, uint16_t unit)
{
    if (unit == kUnitMilliseconds) return duration / 1000.0;
    if (unit == kUnitTicks) return duration / 60.0;
    return duration;
}

// Waits once; false, with 624 recorded, when the wait was aborted.
bool WaitOnce(RyExecContext &context, double seconds, bool messages, bool any_event)
{
    if (!RyScreenContextGet().Wait(seconds, messages, any_event)) return true;
    context.Throw(kExecErrorWaitAborted);
    return false;
}

void WaitOnCondition(RyExecContext &context, RyExpression *condition, bool messages, bool until)
{
    for (;;)
    {
        bool holds = false;
        if (!context.EvalExprAsBool(condition, kExecErrorWaitCondition, holds)) return;
        if (holds == until) break;
        if (!WaitOnce(context, kConditionInterval, messages, true)) return;
    }
    context.SetStatus(kRyExecStatusNormal);
}

} // namespace

void RyExecEngine::ExecGet(RyExecContext &context, RyExecValue &x_value)
{
    context.SetItToExecValue(x_value);
}

void RyExecEngine::ExecSetProperty(RyExecContext &context, RyExpression *property,
                                   RyExecValue &x_value)
{
    context.SetStatus(kRyExecStatusNormal);
    RyPropertyNodeSet(*property, context, x_value);
    if (context.GetStatus() == kRyExecStatusError) context.Throw(kExecErrorSetStore);
}

void RyExecEngine::ExecSetConstantProperty(RyExecContext &context, RyExpression *property,
                                           const RyExecValue &value)
{
    context.SetStatus(kRyExecStatusNormal);
    RyPropertyNodeSetConstant(*property, context, value);
    if (context.GetStatus() == kRyExecStatusError) context.Throw(kExecErrorSetStore);
}

void RyExecEngine::ExecWaitFor(RyExecContext &context, double duration, uint16_t unit,
                               bool messages)
{
    double seconds = ToSeconds(duration, unit);
    if (!WaitOnce(context, seconds > 0 ? seconds : 0, messages, false)) return;
    context.SetStatus(kRyExecStatusNormal);
}

void RyExecEngine::ExecWaitForMessages(RyExecContext &context)
{
    if (!WaitOnce(context, kMaximumWait, true, true)) return;
    if (RyScreenContext::AbortKeyPressed())
    {
        context.Throw(kExecErrorWaitAborted);
        return;
    }
    context.SetStatus(kRyExecStatusNormal);
}

void RyExecEngine::ExecWaitUntil(RyExecContext &context, RyExpression *condition, bool messages)
{
    WaitOnCondition(context, condition, messages, true);
}

void RyExecEngine::ExecWaitWhile(RyExecContext &context, RyExpression *condition, bool messages)
{
    WaitOnCondition(context, condition, messages, false);
}
