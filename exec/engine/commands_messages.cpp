// The engine routines of "send", "call" and "dispatch": a message text taken apart into its
// name and parameters, delivered at once or queued for later, and dispatch's report of who
// took the message.
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "exec/engine/engine.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/context_stack.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/handler_list.h"
#include "script/node_parts.h"
#include "script/parameter.h"

namespace
{

constexpr uint16_t kUnitMilliseconds = 129;
constexpr uint16_t kUnitTicks = 237;

// Only these separate a message's name from its parameters.
bool IsSpace(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\v' || unit == u'\f' ||
           unit == u'\r';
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

// A message text cut into its name, the text before the first blank, and the texts of its
// parameters, those between commas outside quotes that follow the blank.
struct MessageSplit
{
    RyStringRef text = nullptr;
    RyNameRef name = nullptr;
    std::vector<RyStringRef> pieces;

    ~MessageSplit()
    {
        RyValueRelease(text);
        RyValueRelease(name);
        for (RyStringRef piece : pieces)
            RyValueRelease(piece);
    }
};

bool SplitMessage(RyStringRef message, MessageSplit &r_split)
{
    if (!RyStringCopy(message, r_split.text)) return false;
    uint32_t length = RyStringGetLength(message);
    std::u16string text(length, u'\0');
    (void)RyStringGetChars(message, {0, length}, text.data());
    size_t first = 0;
    while (first < text.size() && IsSpace(text[first]))
        first++;
    size_t blank = first;
    while (blank < text.size() && !IsSpace(text[blank]))
        blank++;
    if (!RyNameCreateWithChars(text.data() + first, uint32_t(blank - first), r_split.name))
        return false;
    // Whatever follows the blank is parameters, so a trailing comma or blank gives a last,
    // empty one.
    if (blank + 1 >= text.size()) return true;
    std::u16string rest = text.substr(blank + 1);
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i <= rest.size(); i++)
    {
        if (i < rest.size() && rest[i] == u'"') quoted = !quoted;
        if (i < rest.size() && (quoted || rest[i] != u',')) continue;
        std::u16string piece = Trimmed(rest.substr(start, i - start));
        RyStringRef string;
        if (!RyStringCreateWithChars(piece.data(), uint32_t(piece.size()), string)) return false;
        r_split.pieces.push_back(string);
        start = i + 1;
    }
    return true;
}

// The split of the text sent last. A loop mostly sends one text again and again, and a split
// depends on the text alone, so the text is compared rather than cut up each time. Shared, so
// that a parameter whose value sends another text cannot take it from under its sender; left
// for the process to reclaim at its end, when the values it holds are gone.
std::shared_ptr<const MessageSplit> *s_last_split = nullptr;

std::shared_ptr<const MessageSplit> SplitOf(RyStringRef message)
{
    if (s_last_split != nullptr &&
        RyStringIsEqualTo((*s_last_split)->text, message, kRyStringOptionExact))
        return *s_last_split;
    std::shared_ptr<MessageSplit> split;
    try
    {
        split = std::make_shared<MessageSplit>();
        if (!SplitMessage(message, *split)) return nullptr;
        if (s_last_split == nullptr) s_last_split = new std::shared_ptr<const MessageSplit>;
    }
    catch (const std::bad_alloc &)
    {
        return nullptr;
    }
    *s_last_split = split;
    return split;
}

// A message text taken apart: its name, then its parameters, each the value of its text as an
// expression, or the text itself when it is none.
class MessageText
{
  public:
    bool Parse(RyExecContext &context, RyStringRef message)
    {
        std::shared_ptr<const MessageSplit> split = SplitOf(message);
        if (split == nullptr) return false;
        m_name.reset(RyValueRetain(split->name));
        for (RyStringRef piece : split->pieces)
            if (!Append(context, piece)) return false;
        return true;
    }

    RyNameRef GetName() const { return m_name; }
    // Whether a parameter the text's own expressions evaluated holds a line break: data, such
    // as what a socket or a URL gave, that must not become lines of a command.
    bool HoldsDataLines() const { return m_data_lines; }

    // The name and the parameters' text forms joined by commas: the message as a statement.
    bool MakeStatement(RyExecContext &context, RyStringRef &r_text)
    {
        std::u16string text = Chars(RyNameGetString(m_name));
        for (RyParameter *p = GetParameters(); p != nullptr; p = p->GetNext())
        {
            RyOwned<RyString> value;
            RyValueRef boxed = p->GetValueRef();
            if (boxed == nullptr || !context.ConvertToString(boxed, value.out())) return false;
            text += p == GetParameters() ? u" " : u",";
            text += Chars(value);
        }
        return RyStringCreateWithChars(text.data(), uint32_t(text.size()), r_text);
    }
    RyParameter *GetParameters() { return m_last != nullptr ? &m_first : nullptr; }

    // The parameter values as one list, for a message queued for later; null when none.
    bool MakeList(RyValueRef &r_list)
    {
        std::vector<RyValueRef> values;
        for (RyParameter *p = GetParameters(); p != nullptr; p = p->GetNext())
        {
            RyValueRef boxed = p->GetValueRef();
            if (boxed == nullptr) return false;
            values.push_back(boxed);
        }
        r_list = nullptr;
        if (values.empty()) return true;
        RyProperListRef list = nullptr;
        if (!RyProperListCreate(values.data(), uint32_t(values.size()), list)) return false;
        r_list = RyValueOf(list);
        return true;
    }

  private:
    static std::u16string Chars(RyStringRef string)
    {
        uint32_t length = RyStringGetLength(string);
        std::u16string chars(length, u'\0');
        (void)RyStringGetChars(string, {0, length}, chars.data());
        return chars;
    }

    // A value that comes out typed (a number) stays unboxed: the handler it goes to binds it
    // as it is, and the queued and statement forms box it when they need it.
    bool Append(RyExecContext &context, RyStringRef text)
    {
        RyExecValue slot = RyExecValueEmpty();
        RyErrorLock++;
        bool evaluated =
            !RyStringIsEmpty(text) && context.EvalExpressionTextToExecValue(text, slot);
        RyErrorLock--;
        context.SetStatus(kRyExecStatusNormal);
        if (!evaluated)
        {
            RyExecValueRelease(slot);
            RyExecValueSetWithValueRef(slot, RyValueRetain(RyValueOf(text)));
        }
        // The first record lies in place: a message with one parameter allocates none.
        RyParameter *parameter = m_last == nullptr ? &m_first : new (std::nothrow) RyParameter;
        if (parameter == nullptr)
        {
            RyExecValueRelease(slot);
            return false;
        }
        parameter->SetExecValue(slot);
        if (evaluated && !m_data_lines) m_data_lines = HasLineBreak(context, *parameter);
        if (m_last == &m_first)
        {
            m_rest.Slot() = parameter;
            m_first.SetNext(parameter);
        }
        else if (m_last != nullptr)
            m_last->SetNext(parameter);
        m_last = parameter;
        return true;
    }

    static bool HasLineBreak(RyExecContext &context, RyParameter &parameter)
    {
        // A number's text has no line break: one still unboxed is not boxed to find that out,
        // so the handler binds it as it came.
        if (RyExecValueIsNumber(parameter.GetExecValue().type)) return false;
        RyValueRef value = parameter.GetValueRef();
        RyOwned<RyString> text;
        if (value == nullptr || RyValueGetTypeCode(value) == kRyValueTypeCodeNumber ||
            !context.ConvertToString(value, text.out()))
        {
            RyErrorReset();
            return false;
        }
        uint32_t index;
        return RyStringFirstIndexOfChar(text, '\n', 0, kRyStringOptionExact, index) ||
               RyStringFirstIndexOfChar(text, '\r', 0, kRyStringOptionExact, index);
    }

    RyOwned<RyName> m_name;
    // The first parameter in place, then the chain of the others, which ends first.
    RyParameter m_first;
    RyParameterChain m_rest;
    RyParameter *m_last = nullptr;
    bool m_data_lines = false;
};

// Delivers the message even while messages are locked; sent messages leave "the result" to
// their sender. A "send" makes the target's stack the default stack while it runs, a "call"
// leaves both alone. A message no handler takes runs as a statement in the target, which is how
// built-in commands are sent, unless the target keeps a private handler of that name.
void Deliver(RyExecContext &context, RyStringRef message, RyObject *target, bool send)
{
    if (target == nullptr) target = context.GetObject();
    MessageText text;
    if (target == nullptr || !text.Parse(context, message))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    bool locked = RyLockMessages;
    RyLockMessages = false;
    RyExecStatus answer;
    {
        RyExecContextPush push(context);
        answer = target->Message(text.GetName(), text.GetParameters(), send, true);
        if (answer == kRyExecStatusNotHandled || answer == kRyExecStatusNotHandledAgain)
        {
            RyObjectHandler *own = target->FindHandler(kRyHandlerKindCommand, text.GetName());
            RyOwned<RyString> statement;
            // Data holding line breaks would add statements of its own: nothing runs.
            if ((own != nullptr && own->IsPrivate()) || text.HoldsDataLines())
                answer = kRyExecStatusError;
            else if (target == context.GetObject())
            {
                // Sent to itself, the text runs as a statement of the running handler.
                context.DoScript(message, context.GetLine(), context.GetColumn());
                RyLockMessages = locked;
                return;
            }
            else if (!text.MakeStatement(context, statement.out()))
            {
                RyErrorReset();
                answer = kRyExecStatusError;
            }
            else if (target->ExecuteScript(statement, nullptr, false) != kRyExecStatusNormal)
            {
                // The statement's own error lines say what failed.
                RyLockMessages = locked;
                context.SetStatus(kRyExecStatusError);
                return;
            }
            else
                answer = kRyExecStatusNormal;
        }
    }
    RyLockMessages = locked;
    if (answer == kRyExecStatusError)
    {
        context.Throw(kRyExecErrorSendMessage, RyValueOf(text.GetName()));
        return;
    }
    context.SetStatus(kRyExecStatusNormal);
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
    if (target == nullptr || !text.Parse(context, message) || !text.MakeList(parameters.out()))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorNotQueued);
        return;
    }
    // Queuing puts the new message's id into the result.
    if (!RyScreenContextGet().PostScriptMessage(target->GetHandle(), text.GetName(),
                                                RyScreenGetCurrentTime() + delay, parameters,
                                                text.HoldsDataLines()))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorNotQueued, RyValueOf(text.GetName()));
        return;
    }
    context.SetStatus(kRyExecStatusNormal);
}

void RyExecEngine::ExecCancel(RyExecContext &context, uint32_t id)
{
    if (id != 0) RyScreenContextGet().CancelMessageById(id);
    context.SetStatus(kRyExecStatusNormal);
}

void RyExecEngine::ExecDispatch(RyExecContext &context, uint8_t kind, RyNameRef message,
                                RyObject *target, RyParameter *parameters)
{
    if (RyScreenContext::AbortKeyPressed())
    {
        context.Throw(kRyExecErrorCallAborted);
        return;
    }
    if (target == nullptr) target = context.GetObject();
    RyExecStatus answer = kRyExecStatusNotHandled;
    if (target != nullptr)
    {
        bool locked = RyLockMessages;
        RyLockMessages = false;
        {
            RyExecContextPush push(context);
            answer = kind == kRyHandlerKindFunction
                         ? target->DispatchHandler(kRyHandlerKindFunction, message, parameters)
                         : target->Message(message, parameters, true, true);
        }
        RyLockMessages = locked;
    }
    if (answer == kRyExecStatusError)
    {
        context.Throw(kRyExecErrorDispatchFailed, RyValueOf(message));
        return;
    }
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
