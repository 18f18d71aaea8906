// The engine routines of "send", "call" and "dispatch": a message text taken apart into its
// name and parameters, delivered at once or queued for later, and dispatch's report of who
// took the message.
#include <cstring>
#include <string>
#include <vector>

#include "exec/context_stack.h"
#include "exec/exec_engine.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "objects/object.h"
#include "platform/windows/screen_context.h"
#include "script/diagnostic_list.h"
#include "script/nodes/node_parts.h"
#include "script/nodes/parameter.h"

namespace
{

enum : uint16_t
{
    kExecErrorNotHandled = 573,
    kExecErrorNotQueued = 807,
};

constexpr uint16_t kUnitMilliseconds = 129;
constexpr uint16_t kUnitTicks = 237;

bool IsSpace(char16_t unit)
{
    return unit == u' ' || unit == u'\t';
}

std::u16string Trimmed(const std::u16string &text)
{
    size_t first = 0, last = text.size();
    while (first < last && IsSpace(text[first]))
        first++;
    while (last > first && IsSpace(text[last - 1]))
        last--;
    return text.substr(first, last - first);
}

// A message text taken apart: the name before the first blank, then the parameters between
// commas outside quotes, each the value of its text as an expression, or the text itself when
// it is none.
class MessageText
{
  public:
    bool Parse(RyExecContext &context, RyStringRef message)
    {
        uint32_t length = RyStringGetLength(message);
        std::u16string text(length, u'\0');
        (void)RyStringGetChars(message, {0, length}, text.data());
        text = Trimmed(text);
        size_t blank = 0;
        while (blank < text.size() && !IsSpace(text[blank]))
            blank++;
        if (!RyNameCreateWithChars(text.data(), uint32_t(blank), m_name.out())) return false;
        std::u16string rest = Trimmed(text.substr(blank));
        if (rest.empty()) return true;
        bool quoted = false;
        size_t start = 0;
        for (size_t i = 0; i <= rest.size(); i++)
        {
            if (i < rest.size() && rest[i] == u'"') quoted = !quoted;
            if (i < rest.size() && (quoted || rest[i] != u',')) continue;
            if (!Append(context, Trimmed(rest.substr(start, i - start)))) return false;
            start = i + 1;
        }
        return true;
    }

    RyNameRef GetName() const { return m_name; }
    RyParameter *GetParameters() const { return m_parameters.GetFirst(); }

    // The parameter values as one list, for a message queued for later; null when none.
    bool MakeList(RyValueRef &r_list) const
    {
        std::vector<RyValueRef> values;
        for (RyParameter *p = GetParameters(); p != nullptr; p = p->GetNext())
            values.push_back(p->GetExecValue().value);
        r_list = nullptr;
        if (values.empty()) return true;
        RyProperListRef list = nullptr;
        if (!RyProperListCreate(values.data(), uint32_t(values.size()), list)) return false;
        r_list = RyValueOf(list);
        return true;
    }

  private:
    bool Append(RyExecContext &context, const std::u16string &piece)
    {
        RyOwned<RyString> text;
        if (!RyStringCreateWithChars(piece.data(), uint32_t(piece.size()), text.out()))
            return false;
        RyOwned<RyValue> value;
        RyErrorLock++;
        bool evaluated = !piece.empty() && context.EvalExpressionText(text, value.out());
        RyErrorLock--;
        context.SetStatus(kRyExecStatusNormal);
        if (!evaluated) value.reset(RyValueRetain(RyValueOf(text.get())));
        RyParameter *parameter = new (std::nothrow) RyParameter;
        if (parameter == nullptr) return false;
        RyExecValue slot;
        RyExecValueSetWithValueRef(slot, value.take());
        parameter->SetExecValue(slot);
        if (m_last == nullptr)
            m_parameters.Slot() = parameter;
        else
            m_last->SetNext(parameter);
        m_last = parameter;
        return true;
    }

    RyOwned<RyName> m_name;
    RyParameterChain m_parameters;
    RyParameter *m_last = nullptr;
};

// Delivers the message even while messages are locked; sent messages leave "the result" to
// their sender. Text that no handler of the running object takes runs as script there.
void Deliver(RyExecContext &context, RyStringRef message, RyObject *target, bool send)
{
    if (target == nullptr) target = context.GetObject();
    MessageText text;
    if (target == nullptr || !text.Parse(context, message))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    bool locked = RyLockMessages;
    RyLockMessages = false;
    RyExecStatus answer = target->Message(text.GetName(), text.GetParameters(), true, send);
    RyLockMessages = locked;
    if (answer == kRyExecStatusError)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    context.SetStatus(kRyExecStatusNormal);
    if (answer != kRyExecStatusNotHandled && answer != kRyExecStatusNotHandledAgain) return;
    // Text no handler takes runs as script, in the running object's own context.
    if (target == context.GetObject())
        context.DoScript(message, context.GetLine(), context.GetColumn());
    else
        context.Throw(kExecErrorNotHandled, RyValueOf(text.GetName()));
}

} // namespace

void RyExecEngine::ExecSend(RyExecContext &context, RyStringRef message, RyObject *target)
{
    Deliver(context, message, target, true);
}

void RyExecEngine::ExecCall(RyExecContext &context, RyStringRef message, RyObject *target)
{
    Deliver(context, message, target, false);
}

void RyExecEngine::ExecSendScript(RyExecContext &context, RyStringRef script, RyObject *target)
{
    if (target != nullptr && target != context.GetObject())
    {
        // Run as a handler of the target, messages unlocked meanwhile.
        bool locked = RyLockMessages;
        RyLockMessages = false;
        RyExecStatus status;
        {
            RyExecContextPush push(context);
            status = target->ExecuteScript(script, nullptr, false);
        }
        RyLockMessages = locked;
        context.SetStatus(status == kRyExecStatusError ? kRyExecStatusError : kRyExecStatusNormal);
        return;
    }
    context.SetStatus(kRyExecStatusNormal);
    context.DoScript(script, context.GetLine(), context.GetColumn());
}

void RyExecEngine::ExecSendInTime(RyExecContext &context, RyStringRef message, RyObject *target,
                                  double delay, uint16_t unit)
{
    if (unit == kUnitMilliseconds)
        delay /= 1000.0;
    else if (unit == kUnitTicks)
        delay /= 60.0;
    if (target == nullptr) target = context.GetObject();
    MessageText text;
    RyOwned<RyValue> parameters;
    if (target == nullptr || !text.Parse(context, message) || !text.MakeList(parameters.out()) ||
        !RyScreenContextGet().PostScriptMessage(target->GetHandle(), text.GetName(),
                                                RyScreenGetCurrentTime() + delay, parameters))
    {
        context.Throw(kExecErrorNotQueued);
        return;
    }
    context.SetStatus(kRyExecStatusNormal);
}

void RyExecEngine::ExecDispatch(RyExecContext &context, uint8_t kind, RyNameRef message,
                                RyObject *target, RyParameter *parameters)
{
    if (target == nullptr) target = context.GetObject();
    RyExecStatus answer = kRyExecStatusNotHandled;
    if (target != nullptr)
        answer = kind == kRyHandlerKindFunction
                     ? target->DispatchHandler(kRyHandlerKindFunction, message, parameters)
                     : target->Message(message, parameters, true, true);
    const char *report = "";
    if (answer == kRyExecStatusNormal || answer == kRyExecStatusExitHandler)
        report = "handled";
    else if (answer == kRyExecStatusPass)
        report = "passed";
    else if (answer == kRyExecStatusNotHandled || answer == kRyExecStatusNotHandledAgain)
        report = "unhandled";
    RyOwned<RyString> text;
    if (!RyStringCreateWithNativeChars(report, uint32_t(strlen(report)), text.out()))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    context.SetItToValue(RyValueOf(text.get()));
    context.SetStatus(kRyExecStatusNormal);
}
