// The key messages of an object that handles a key itself. A handler that passes, or no handler
// at all, lets the key go on to the next message and leaves it untaken.
#include <cstring>
#include <new>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "script/parameter.h"
#include "stack/core/object_messages.h"

namespace
{

// The key's text is UTF-8, so that any character reaches the handler whole.
RyExecStatus SendWithUTF8(RyObject &object, const char *message, const char *text)
{
    uint32_t length = uint32_t(strlen(text));
    char16_t *units = new (std::nothrow) char16_t[length + 1];
    RyOwned<RyName> name;
    RyOwned<RyString> value;
    RyParameter parameter;
    bool made = units != nullptr &&
                RyNameCreateWithNativeChars(message, uint32_t(strlen(message)), name.out()) &&
                RyStringCreateWithChars(units, RyUTF8ToUnicodeChars(text, length, units, length),
                                        value.out()) &&
                parameter.SetValue(RyValueOf(value.get()));
    delete[] units;
    if (!made)
    {
        RyErrorReset();
        return kRyExecStatusNotHandled;
    }
    return object.Message(name, &parameter);
}

bool Taken(RyExecStatus status)
{
    return status != kRyExecStatusPass && status != kRyExecStatusNotHandled;
}

struct NamedKey
{
    uint32_t key;
    const char *message;
    const char *parameter;
};

constexpr NamedKey kNamedKeys[] = {
    {0xFF08, "backspaceKey", nullptr}, {0xFF09, "tabKey", nullptr},  {0xFF0D, "returnKey", nullptr},
    {0xFF1B, "escapeKey", nullptr},    {0xFF51, "arrowKey", "left"}, {0xFF52, "arrowKey", "up"},
    {0xFF53, "arrowKey", "right"},     {0xFF54, "arrowKey", "down"}, {0xFF8D, "enterKey", nullptr},
    {0xFFFF, "deleteKey", nullptr},
};

} // namespace

bool RyObjectSendKeyDown(RyObject &object, const char *text, uint32_t key)
{
    if (Taken(RyObjectSendWithIntegers(object, "rawKeyDown", {int32_t(key)}))) return true;
    for (const NamedKey &named : kNamedKeys)
    {
        if (named.key != key) continue;
        return Taken(named.parameter != nullptr
                         ? RyObjectSendWithText(object, named.message, named.parameter)
                         : RyObjectSend(object, named.message));
    }
    if (text == nullptr || *text == '\0') return false;
    return Taken(SendWithUTF8(object, "keyDown", text));
}

bool RyObjectSendKeyUp(RyObject &object, const char *text, uint32_t key)
{
    if (Taken(RyObjectSendWithIntegers(object, "rawKeyUp", {int32_t(key)}))) return true;
    if (text == nullptr || *text == '\0') return false;
    return Taken(SendWithUTF8(object, "keyUp", text));
}
