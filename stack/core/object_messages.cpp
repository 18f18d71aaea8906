#include "stack/core/object_messages.h"
#include "foundation/values/error.h"

#include <cstring>

#include "script/parameter.h"

namespace
{

bool MakeName(const char *message, RyOwned<RyName> &r_name)
{
    return RyNameCreateWithNativeChars(message, uint32_t(strlen(message)), r_name.out());
}

// Frees the records of a built chain.
struct Chain
{
    RyParameter *first = nullptr;
    RyParameter *last = nullptr;
    ~Chain() { RyParameter::DeleteChain(first); }
    RyParameter *Append()
    {
        RyParameter *parameter = new (std::nothrow) RyParameter;
        if (parameter == nullptr) return nullptr;
        if (last == nullptr)
            first = parameter;
        else
            last->SetNext(parameter);
        last = parameter;
        return parameter;
    }
};

} // namespace

RyExecStatus RyObjectSend(RyObject &object, const char *message)
{
    RyOwned<RyName> name;
    if (!MakeName(message, name))
    {
        RyErrorReset();
        return kRyExecStatusNotHandled;
    }
    return object.Message(name, nullptr);
}

RyExecStatus RyObjectSendName(RyObject &object, RyNameRef name, const char *message)
{
    return name != nullptr ? object.Message(name, nullptr) : RyObjectSend(object, message);
}

RyExecStatus RyObjectSendWithText(RyObject &object, const char *message, const char *text)
{
    RyOwned<RyString> value;
    if (!RyStringCreateWithCString(text, value.out()))
    {
        RyErrorReset();
        return kRyExecStatusNotHandled;
    }
    return RyObjectSendWithValues(object, message, {RyValueOf(value.get())});
}

RyExecStatus RyObjectSendWithValues(RyObject &object, const char *message,
                                    std::initializer_list<RyValueRef> values)
{
    RyOwned<RyName> name;
    if (!MakeName(message, name))
    {
        RyErrorReset();
        return kRyExecStatusNotHandled;
    }
    Chain chain;
    for (RyValueRef value : values)
    {
        RyParameter *parameter = chain.Append();
        if (parameter == nullptr || !parameter->SetValue(value))
        {
            RyErrorReset();
            return kRyExecStatusNotHandled;
        }
    }
    return object.Message(name, chain.first);
}

RyExecStatus RyObjectSendWithIntegers(RyObject &object, const char *message,
                                      std::initializer_list<int32_t> values)
{
    RyOwned<RyName> name;
    if (!MakeName(message, name))
    {
        RyErrorReset();
        return kRyExecStatusNotHandled;
    }
    Chain chain;
    for (int32_t value : values)
    {
        RyParameter *parameter = chain.Append();
        if (parameter == nullptr) return kRyExecStatusNotHandled;
        parameter->SetNumber(value);
    }
    return object.Message(name, chain.first);
}

bool RyObjectDeclaresHandler(RyObject &object, const char *message)
{
    RyOwned<RyName> name;
    if (!MakeName(message, name))
    {
        RyErrorReset();
        return false;
    }
    return object.FindHandler(kRyHandlerKindCommand, name) != nullptr;
}
