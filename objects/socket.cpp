// The socket record's own end: destroying it and telling its owner it closed. Reading,
// writing and connecting belong to the socket layer.
#include "objects/socket.h"

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/open_tables.h"
#include "platform/windows/screen_context.h"

RySocket::~RySocket()
{
    RyValueRelease(name);
    RyObjectHandle::Release(owner);
}

void RySocket::CloseAndNotify()
{
    state = kRySocketClosed;
    if (RyObjectHandle::IsValid(owner))
    {
        RyOwned<RyName> message(RyNAME("socketClosed"));
        if (message == nullptr ||
            !RyScreenContextGet().PostMessageNow(owner, message, RyValueOf(RyNameGetString(name))))
            RyErrorReset();
    }
    for (uint32_t i = 0; i < RyOpenSocketCount; i++)
        if (RyOpenSockets[i] == this)
        {
            RySocketDestroy(i);
            return;
        }
    delete this;
}

void RySocketDestroy(uint32_t index)
{
    RySocket *socket = RyOpenSockets[index];
    for (uint32_t i = index + 1; i < RyOpenSocketCount; i++)
        RyOpenSockets[i - 1] = RyOpenSockets[i];
    RyOpenSocketCount--;
    delete socket;
}
