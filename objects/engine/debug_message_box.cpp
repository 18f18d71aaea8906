// The message box hook: scripts learn of a new message-box text through "msgchanged"; when
// none handles it the engine shows the text itself.
#include <cstdio>
#include <cstring>

#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "objects/engine/state.h"
#include "objects/object/object.h"
#include "script/handler_list.h"
#include "script/parameter.h"

void RyDebugMessageBoxChanged(RyExecContext &context, RyStringRef text)
{
    RyObject *receiver = context.GetObject();
    if (receiver == nullptr) receiver = RyObjectHandle::Get(RyDefaultStack);
    RyExecStatus status = kRyExecStatusNotHandled;
    if (receiver != nullptr)
    {
        // The running handler's name and the line, as the message's two parameters.
        RyParameter name, line;
        name.SetNext(&line);
        RyObjectHandler *handler = context.GetHandler();
        RyExecValue value = RyExecValueEmpty();
        value.value =
            RyValueRetain(RyValueOf(handler != nullptr ? handler->GetName() : kRyEmptyName));
        value.type = kRyExecValueTypeNameRef;
        name.SetExecValue(value);
        value = RyExecValueEmpty();
        value.int_value = context.GetLine();
        value.type = kRyExecValueTypeInt;
        line.SetExecValue(value);
        RyOwned<RyName> message;
        if (RyNameCreateWithNativeChars("msgchanged", 10, message.out()))
        {
            // The message box reports even while messages are locked.
            bool locked = RyLockMessages;
            RyLockMessages = false;
            status = receiver->Message(message, &name);
            RyLockMessages = locked;
        }
        else
            RyErrorReset();
        name.SetNext(nullptr);
    }
    if (status != kRyExecStatusNotHandled && status != kRyExecStatusNotHandledAgain &&
        status != kRyExecStatusPass)
        return;
    // There is no system debug output here, so a user interface changes nothing.
    const char *chars = RyStringGetCString(text);
    if (chars == nullptr) return;
    size_t length = strlen(chars);
    fputs(chars, stdout);
    if (length == 0 || chars[length - 1] != '\n') fputc('\n', stdout);
}
