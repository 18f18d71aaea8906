// The socket record's own end: closing its descriptor, telling its owner, and destroying it.
// Reading, writing and connecting belong to the socket layer.
#include "objects/network/socket.h"

#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/open_tables.h"
#include "platform/host/host_sockets.h"
#include "platform/interface/screen_context.h"

namespace
{

// Ends sockets in stages: the descriptor is closed and the owner told first, while the record
// stays in the open table until it is destroyed by index. Messages go out through the two post
// functions, which drop them quietly when the target is gone or queuing fails. Closing and
// destroying both raise this shared counter, which tells a wait that its polled set is stale.
uint64_t s_changes = 0;

} // namespace

uint64_t RySocketsGetChangeCount()
{
    return s_changes;
}

void RySocketsNoteChange()
{
    s_changes++;
}

RySocketReadRequest::~RySocketReadRequest()
{
    RyObjectHandle::Release(target);
    RyValueRelease(message);
}

RySocketWriteRequest::~RySocketWriteRequest()
{
    RyObjectHandle::Release(target);
    RyValueRelease(message);
}

RySocket::~RySocket()
{
    CloseDescriptor();
    for (RySocketReadRequest *request : read_queue)
        delete request;
    for (RySocketWriteRequest *request : write_queue)
        delete request;
    RyValueRelease(name);
    RyValueRelease(message);
    RyValueRelease(tls_host_name);
    RyObjectHandle::Release(owner);
}

// Can run twice on one socket, as the destructor calls it again after an earlier close: the
// descriptor is then -1 and is not closed a second time. TLS ends first, while the descriptor is
// still open.
void RySocket::CloseDescriptor()
{
    RySocketsNoteChange();
    if (end_tls != nullptr) end_tls(*this);
    if (descriptor >= 0 && !shared_descriptor) HostSocketClose(descriptor);
    descriptor = -1;
    state = kRySocketClosed;
}

void RySocket::CloseAndNotify()
{
    for (RySocketWriteRequest *request : write_queue)
        delete request;
    write_queue.clear();
    // The sweep reads this head, which would otherwise point at a deleted request. Queued reads
    // are kept, as received bytes may still serve them.
    write_request = nullptr;
    pending_writes = 0;
    CloseDescriptor();
    if (busy) return;
    if (!error_text.empty())
    {
        RyOwned<RyString> parameters[2];
        RyOwned<RyProperList> list;
        RyValueRef values[2];
        // Retained because the owning holder releases it on leaving the block.
        parameters[0].reset(RyValueRetain(RyNameGetString(name)));
        if (!RyStringCreateWithNativeChars(error_text.data(), uint32_t(error_text.size()),
                                           parameters[1].out()))
        {
            RyErrorReset();
            return;
        }
        values[0] = RyValueOf(parameters[0].get());
        values[1] = RyValueOf(parameters[1].get());
        if (!RyProperListCreate(values, 2, list.out()))
        {
            RyErrorReset();
            return;
        }
        RySocketPost(owner, "socketError", RyValueOf(list.get()));
    }
    else
    {
        // Bytes still to deliver: the read queue tells "socketClosed" once they are gone.
        if (!buffer.empty()) return;
        RySocketPost(owner, "socketClosed", RyValueOf(RyNameGetString(name)));
    }
    activity = true;
}

void RySocketPost(RyObjectHandle *target, RyNameRef message, RyValueRef parameters)
{
    if (!RyObjectHandle::IsValid(target)) return;
    // Nothing more can be done for a message that cannot be queued.
    if (!RyScreenContextGet().PostMessageNow(target, message, parameters)) RyErrorReset();
}

void RySocketPost(RyObjectHandle *target, const char *message, RyValueRef parameters)
{
    // Checked here as well, so no name is created for a target that is gone.
    if (!RyObjectHandle::IsValid(target)) return;
    RyOwned<RyName> name(RyNAME(message));
    if (name == nullptr)
    {
        RyErrorReset();
        return;
    }
    RySocketPost(target, name.get(), parameters);
}

// The index must be below the open count; it is not checked. With four sockets and index 1, those
// at 2 and 3 move to 1 and 2, so a loop over the table must look at the same index again.
void RySocketDestroy(uint32_t index)
{
    RySocketsNoteChange();
    RySocket *socket = RyOpenSockets[index];
    for (uint32_t i = index + 1; i < RyOpenSocketCount; i++)
        RyOpenSockets[i - 1] = RyOpenSockets[i];
    RyOpenSocketCount--;
    // Deleted last, once the table no longer lists it, because the destructor still runs the TLS
    // end and closes the descriptor.
    delete socket;
}
