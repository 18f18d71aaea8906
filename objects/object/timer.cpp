// A timed message falling due at an object: sent along the message path, and when no handler
// takes it, run as a command line, which is how a built-in command is sent by name.
#include <string>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/timed_delivery.h"
#include "objects/object/object.h"
#include "objects/object/owned_handle.h"
#include "script/parameter.h"
#include "script/run_state.h"

namespace
{

void AppendChars(std::u16string &x_text, RyStringRef string)
{
    uint32_t length = RyStringGetLength(string);
    size_t at = x_text.size();
    x_text.resize(at + length);
    (void)RyStringGetChars(string, {0, length}, x_text.data() + at);
}

// "name p1,p2…": the name, a blank and the parameters' text forms joined by commas, or the
// name alone.
bool MakeCommandLine(RyObject &object, RyNameRef message, RyParameter *parameters,
                     RyStringRef &r_line)
{
    std::u16string line;
    AppendChars(line, RyNameGetString(message));
    RyExecContext context(&object);
    for (RyParameter *parameter = parameters; parameter != nullptr;
         parameter = parameter->GetNext())
    {
        RyOwned<RyString> text;
        RyValueRef value = parameter->GetValueRef();
        if (value == nullptr || !context.ConvertToString(value, text.out())) return false;
        line += parameter == parameters ? u' ' : u',';
        AppendChars(line, text);
    }
    return RyStringCreateWithChars(line.data(), uint32_t(line.size()), r_line);
}

bool IsErrorDialog(RyNameRef message)
{
    return RyStringIsEqualToCString(RyNameGetString(message), "errorDialog",
                                    kRyStringOptionCaseless);
}

} // namespace

void RyObject::Timer(RyNameRef message, RyParameter *parameters)
{
    RyOwnedHandle self = RyOwnedHandle::Retaining(m_handle);
    RyMessagePassed = false;
    RyExecStatus status = Message(message, parameters, true, true);
    if (!RyObjectHandle::IsValid(self)) return;
    if (status == kRyExecStatusError)
    {
        if (!IsErrorDialog(message)) SendErrorDialog();
        return;
    }
    if (status != kRyExecStatusNotHandled || RyMessagePassed || !RyTimedMessageMayRunAsCommand)
        return;
    RyObjectHandler *own = FindHandler(kRyHandlerKindCommand, message);
    if (own != nullptr && own->IsPrivate()) return;
    RyOwned<RyString> line;
    if (!MakeCommandLine(*this, message, parameters, line.out()))
    {
        RyErrorReset();
        return;
    }
    // A line that is no command fails quietly, as a message nobody takes would.
    (void)ExecuteScript(line, nullptr, true);
}
