// The sockets' part of every wait: which descriptors to watch for what, and the readiness
// handlers run for what the poll found. Reads queued with a message are served first, and a
// message posted since the last poll makes the wait not sleep, so its receiver runs at once.
#include <vector>

#include "exec/network/sockets.h"
#include "objects/engine/open_tables.h"
#include "objects/system/wait_channels.h"
#include "platform/host/host_sockets.h"

namespace
{

std::string ErrorText(int descriptor)
{
    uint32_t code = HostSocketTakeError(descriptor);
    if (code == 0) return "select error";
    return "Error " + std::to_string(code) + " on socket";
}

bool FillPoll(std::vector<HostPollEntry> &x_entries)
{
    // Reads queued with a message get their first try before anything sleeps.
    for (bool served = true; served;)
    {
        served = false;
        for (uint32_t i = 0; i < RyOpenSocketCount; i++)
            if (RyOpenSockets[i]->read_pending)
            {
                RyOpenSockets[i]->HandleRead();
                RyOpenSockets[i]->read_pending = false;
                served = true;
                break;
            }
    }
    bool activity = false;
    for (uint32_t i = 0; i < RyOpenSocketCount; i++)
    {
        RySocket &socket = *RyOpenSockets[i];
        activity = activity || socket.activity;
        socket.activity = false;
        if (socket.descriptor < 0 || socket.shared_descriptor ||
            socket.resolve_state == kRySocketResolving ||
            socket.resolve_state == kRySocketResolveFailed)
            continue;
        HostPollEntry entry;
        entry.descriptor = socket.descriptor;
        bool connected = socket.no_deadline;
        entry.want_read = socket.listening ||
                          (connected && !socket.closing &&
                           (socket.datagram || socket.buffer.size() < kRySocketReadBufferLimit));
        // A TLS handshake or write waiting for the peer goes on at the read readiness: write
        // readiness, which lasts, would only spin the wait.
        bool reads_first = entry.want_read && socket.secure && RySocketTlsWaitsToRead(socket);
        entry.want_write =
            !socket.listening && (!connected || !socket.write_queue.empty()) && !reads_first;
        x_entries.push_back(entry);
    }
    return activity;
}

RySocket *Find(int descriptor)
{
    for (uint32_t i = 0; i < RyOpenSocketCount; i++)
        if (RyOpenSockets[i]->descriptor == descriptor && !RyOpenSockets[i]->shared_descriptor)
            return RyOpenSockets[i];
    return nullptr;
}

void HandlePoll(const HostPollEntry *entries, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
    {
        // A handler may have closed or added sockets: look each one up afresh.
        const HostPollEntry &entry = entries[i];
        RySocket *socket = Find(entry.descriptor);
        if (socket == nullptr) continue;
        if (entry.failed && !socket->busy && !entry.readable && !entry.writable)
        {
            socket->error_text = ErrorText(socket->descriptor);
            socket->CloseAndNotify();
            continue;
        }
        // The first write-readiness is the connection being made: a secure socket's
        // handshake starts on the read that follows it.
        bool connecting = !socket->no_deadline && !socket->datagram && !socket->listening;
        // A peer with several addresses is tried at the next one; when the last one fails too,
        // the owner hears once that none could be reached.
        if (connecting && entry.failed && socket->connect_addresses.size() > 1)
        {
            (void)HostSocketTakeError(socket->descriptor);
            (void)socket->ConnectNext();
            continue;
        }
        if (entry.readable) socket->HandleRead();
        socket = Find(entry.descriptor);
        if (socket != nullptr && entry.writable) socket->HandleWrite();
        socket = Find(entry.descriptor);
        if (socket != nullptr && connecting && entry.writable && !entry.readable)
            socket->HandleRead();
    }
}

} // namespace

void RySocketsJoinWait()
{
    RyWaitSetSocketHooks(FillPoll, HandlePoll);
}
