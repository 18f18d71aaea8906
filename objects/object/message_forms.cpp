// The shorter ways of sending: a message with a few values or integers, a message sent only
// when some script on the object's own part of the path handles it, the questions whether one
// does, and the notices that announce each handler run to a development environment.
#include <iterator>

#include "foundation/values/error.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/object.h"
#include "script/behavior_table.h"
#include "script/parameter.h"
#include "script/result_variable.h"
#include "script/variable.h"

// Packs a few values or integers into a parameter chain that lives on the stack and hands it to
// Message, whose status is returned unchanged. Whether a handler exists is asked at growing reach:
// CompiledScriptHandles searches the handler table as it stands, HasOwnHandler parses first, and
// HandlesMessage repeats that along the behaviour chain. ConditionalMessage makes a similar walk
// over script flags and sends only on a match. The notice sender uses the two-value form and puts
// RyTheResult back afterwards.
bool RyMessageHandledNotices = false;

namespace
{

// The four-argument forms fill this exactly. Neither Add method checks the count, so a longer form
// needs a larger limit first.
constexpr uint32_t kMostArguments = 4;

// Parameters that live for one send.
class Arguments
{
  public:
    void AddValue(RyValueRef value)
    {
        // A reference is taken for the parameter, so the caller's own is not handed over.
        m_parameters[m_count].SetValueRef(RyValueRetain(value));
        Link();
    }
    void AddInteger(int32_t n)
    {
        m_parameters[m_count].SetNumber(n);
        Link();
    }
    RyParameter *First() { return m_count > 0 ? &m_parameters[0] : nullptr; }
    ~Arguments()
    {
        // The links point into this same array, so they are cut before the elements are destroyed
        // one by one.
        for (RyParameter &parameter : m_parameters)
            parameter.SetNext(nullptr);
    }

  private:
    void Link()
    {
        // With one parameter stored, adding a second links element 0 to element 1 and the count
        // becomes 2. The first has no predecessor to link.
        if (m_count > 0) m_parameters[m_count - 1].SetNext(&m_parameters[m_count]);
        m_count++;
    }
    RyParameter m_parameters[kMostArguments];
    uint32_t m_count = 0;
};

const char *KindName(RyHandlerKind kind)
{
    // The order must follow the numeric values of RyHandlerKind, because the kind is used directly
    // as the index.
    static const char *const kNames[] = {"undefined", "message", "function", "getprop",
                                         "setprop",   "before",  "after",    "private"};
    return kind < std::size(kNames) ? kNames[kind] : kNames[0];
}

} // namespace

RyExecStatus RyObject::MessageWithValue(RyNameRef message, RyValueRef value)
{
    Arguments arguments;
    arguments.AddValue(value);
    return Message(message, arguments.First());
}

RyExecStatus RyObject::MessageWithTwoValues(RyNameRef message, RyValueRef first, RyValueRef second)
{
    Arguments arguments;
    arguments.AddValue(first);
    arguments.AddValue(second);
    return Message(message, arguments.First());
}

RyExecStatus RyObject::MessageWithThreeValues(RyNameRef message, RyValueRef first,
                                              RyValueRef second, RyValueRef third)
{
    Arguments arguments;
    arguments.AddValue(first);
    arguments.AddValue(second);
    arguments.AddValue(third);
    return Message(message, arguments.First());
}

RyExecStatus RyObject::MessageWithFourValues(RyNameRef message, RyValueRef first, RyValueRef second,
                                             RyValueRef third, RyValueRef fourth)
{
    Arguments arguments;
    arguments.AddValue(first);
    arguments.AddValue(second);
    arguments.AddValue(third);
    arguments.AddValue(fourth);
    return Message(message, arguments.First());
}

RyExecStatus RyObject::MessageWithInteger(RyNameRef message, int32_t n)
{
    Arguments arguments;
    arguments.AddInteger(n);
    return Message(message, arguments.First());
}

RyExecStatus RyObject::MessageWithTwoIntegers(RyNameRef message, int32_t n1, int32_t n2)
{
    Arguments arguments;
    arguments.AddInteger(n1);
    arguments.AddInteger(n2);
    return Message(message, arguments.First());
}

RyExecStatus RyObject::MessageWithThreeIntegers(RyNameRef message, int32_t n1, int32_t n2,
                                                int32_t n3)
{
    Arguments arguments;
    arguments.AddInteger(n1);
    arguments.AddInteger(n2);
    arguments.AddInteger(n3);
    return Message(message, arguments.First());
}

RyExecStatus RyObject::MessageWithFourIntegers(RyNameRef message, int32_t n1, int32_t n2,
                                               int32_t n3, int32_t n4)
{
    Arguments arguments;
    arguments.AddInteger(n1);
    arguments.AddInteger(n2);
    arguments.AddInteger(n3);
    arguments.AddInteger(n4);
    return Message(message, arguments.First());
}

RyExecStatus RyObject::ConditionalMessage(uint8_t script_flag, RyNameRef message)
{
    (void)ParseScript(true, false);
    // The flag is a bit mask: one shared bit is enough, and a match here skips the behaviour walk.
    bool handled = (m_script_flags & script_flag) != 0;
    for (RyBehaviorUse *use = m_behavior; !handled && use != nullptr; use = use->GetParent())
    {
        RyObject *behavior = use->GetKey()->GetObject();
        // A use without an object ends the walk, leaving handled false, so nothing is sent.
        if (behavior == nullptr) break;
        (void)behavior->ParseScript(true, false);
        handled = (behavior->m_script_flags & script_flag) != 0;
    }
    // An unsent message also reports normal status, so the caller cannot tell the two apart. A
    // match in a behaviour still sends from this object.
    return handled ? Message(message, nullptr) : kRyExecStatusNormal;
}

bool RyObject::CompiledScriptHandles(RyNameRef message)
{
    RyObjectHandler *handler;
    // A private command does not count, but the search then goes on to the before and after
    // handlers.
    if (m_handlers.FindHandler(kRyHandlerKindCommand, message, handler) == kRyExecStatusNormal &&
        !handler->IsPrivate())
        return true;
    return m_handlers.FindHandler(kRyHandlerKindBefore, message, handler) == kRyExecStatusNormal ||
           m_handlers.FindHandler(kRyHandlerKindAfter, message, handler) == kRyExecStatusNormal;
}

bool RyObject::HasOwnHandler(RyNameRef message)
{
    (void)ParseScript();
    return CompiledScriptHandles(message);
}

bool RyObject::HandlesMessage(RyNameRef message)
{
    if (HasOwnHandler(message)) return true;
    for (RyBehaviorUse *use = m_behavior; use != nullptr; use = use->GetParent())
    {
        RyObject *behavior = use->GetKey()->GetObject();
        if (behavior == nullptr) return false;
        // Only the behaviour's own handlers are asked, since this loop itself supplies the
        // parents.
        if (behavior->HasOwnHandler(message)) return true;
    }
    return false;
}

// Does not test RyMessageHandledNotices itself. The guard is static, so it holds across all
// objects, not just this one.
void RyObject::SendMessageHandledNotice(RyHandlerKind kind, RyNameRef message, bool handled)
{
    // The notice's own handlers are not announced again. The switch itself stays as it is, so
    // such a handler sees it on and may turn it off for good.
    static bool s_sending = false;
    if (s_sending) return;
    s_sending = true;
    RyExecContext context(this);
    RyValueRef result = nullptr;
    // The notice may change the result, so a copy is kept. If copying fails, the error is cleared
    // and nothing is restored later.
    if (RyTheResult != nullptr && !RyTheResult->CopyValue(context, result))
    {
        RyErrorReset();
        result = nullptr;
    }
    RyOwned<RyString> kind_name;
    if (RyStringCreateWithCString(KindName(kind), kind_name.out()))
        (void)MessageWithTwoValues(handled ? kRyMessageHandledName : kRyMessageNotHandledName,
                                   RyValueOf(kind_name.get()), RyValueOf(message));
    else
        RyErrorReset();
    if (result != nullptr)
    {
        if (!RyTheResult->SetValue(result)) RyErrorReset();
        // The copy is released whether or not it could be set.
        RyValueRelease(result);
    }
    // No path returns between setting the guard and here; an early return added above would
    // silence all later notices.
    s_sending = false;
}
