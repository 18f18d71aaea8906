// The sockets' part of every wait: which descriptors to watch for what, and the readiness
// handlers run for what the poll found. Reads queued with a message are served first, and a
// message posted since the last poll makes the wait not sleep, so its receiver runs at once.
// Each poll entry keeps the socket it was made for, so that a ready descriptor finds its socket
// without a search of the table. The entries are kept from wait to wait and made again only
// after the sockets changed (the socket records count each change): a wait over idle sockets
// touches none of their records, which the kernel's poll of a thousand descriptors would have
// pushed out of the caches.
#include <unordered_map>
#include <vector>

#include "exec/network/sockets.h"
#include "objects/engine/open_tables.h"
#include "objects/system/wait_channels.h"
#include "platform/host/host_sockets.h"

namespace
{

// The socket of each poll entry, in the entries' order, with its row in the table then. A row
// only moves down, when a socket before it is destroyed; rows added go at the end.
struct Polled
{
    RySocket *socket;
    uint32_t row;
};
std::vector<Polled> s_polled;
// The sockets' entries of the last fill, and the change count they were made at.
std::vector<HostPollEntry> s_kept;
uint64_t s_kept_at = 0;
bool s_kept_valid = false;

std::string ErrorText(int descriptor)
{
    uint32_t code = HostSocketTakeError(descriptor);
    if (code == 0) return "select error";
    return "Error " + std::to_string(code) + " on socket";
}

// One pass over the table. A socket that goes without an entry costs only this look.
bool MakeEntries(std::vector<HostPollEntry> &x_entries)
{
    size_t first = x_entries.size();
    x_entries.reserve(first + RyOpenSocketCount);
    s_polled.clear();
    s_polled.reserve(RyOpenSocketCount);
    bool activity = false;
    for (uint32_t i = 0; i < RyOpenSocketCount;)
    {
        RySocket &socket = *RyOpenSockets[i];
        // Reads queued with a message get their first try before anything sleeps. Serving one
        // may change any socket or the table, so the entries are made again from the start.
        if (socket.read_pending)
        {
            socket.HandleRead();
            socket.read_pending = false;
            x_entries.resize(first);
            s_polled.clear();
            i = 0;
            continue;
        }
        activity = activity || socket.activity;
        socket.activity = false;
        if (socket.descriptor < 0 || socket.shared_descriptor ||
            socket.resolve_state == kRySocketResolving ||
            socket.resolve_state == kRySocketResolveFailed)
        {
            i++;
            continue;
        }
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
        s_polled.push_back({&socket, i});
        i++;
    }
    return activity;
}

// Every message a socket posts and every read it queues comes with a change, so entries kept
// since the last change have no activity to answer.
bool FillPoll(std::vector<HostPollEntry> &x_entries)
{
    if (s_kept_valid && s_kept_at == RySocketsGetChangeCount())
    {
        x_entries.insert(x_entries.end(), s_kept.begin(), s_kept.end());
        return false;
    }
    size_t first = x_entries.size();
    bool activity = MakeEntries(x_entries);
    s_kept.assign(x_entries.begin() + std::ptrdiff_t(first), x_entries.end());
    s_kept_at = RySocketsGetChangeCount();
    s_kept_valid = true;
    return activity;
}

// After a handler destroyed sockets (a lookup sweeps the table), the rows of those still to
// be handled are found again in one pass; a socket no longer in the table is left out.
void FindRowsAgain(std::vector<Polled> &x_polled, size_t from)
{
    std::unordered_map<const RySocket *, uint32_t> rows;
    rows.reserve(RyOpenSocketCount);
    for (uint32_t i = 0; i < RyOpenSocketCount; i++)
        rows.emplace(RyOpenSockets[i], i);
    for (size_t i = from; i < x_polled.size(); i++)
    {
        auto found = rows.find(x_polled[i].socket);
        if (found == rows.end())
            x_polled[i].socket = nullptr;
        else
            x_polled[i].row = found->second;
    }
}

// The socket the entry was made for while it still has the entry's descriptor: a socket closed
// earlier in the same dispatch, whose number a new socket may have taken, is not handled.
RySocket *Find(std::vector<Polled> &x_polled, size_t index, int descriptor)
{
    Polled &polled = x_polled[index];
    if (polled.socket == nullptr) return nullptr;
    if (polled.row >= RyOpenSocketCount || RyOpenSockets[polled.row] != polled.socket)
    {
        FindRowsAgain(x_polled, index);
        if (polled.socket == nullptr) return nullptr;
    }
    RySocket *socket = polled.socket;
    if (socket->descriptor != descriptor || socket->shared_descriptor) return nullptr;
    return socket;
}

void HandlePoll(const HostPollEntry *entries, uint32_t count)
{
    // The dispatch owns the fill's list, so that a wait inside a handler makes its own.
    std::vector<Polled> polled;
    polled.swap(s_polled);
    // Only entries that the fill made are handled.
    if (count > polled.size()) count = uint32_t(polled.size());
    for (uint32_t i = 0; i < count; i++)
    {
        // A handler may have closed, destroyed or added sockets: check each one afresh.
        const HostPollEntry &entry = entries[i];
        RySocket *socket = Find(polled, i, entry.descriptor);
        if (socket == nullptr) continue;
        // What the handlers change is polled afresh, even by a wait inside one of them.
        RySocketsNoteChange();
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
        socket = Find(polled, i, entry.descriptor);
        if (socket != nullptr && entry.writable) socket->HandleWrite();
        socket = Find(polled, i, entry.descriptor);
        if (socket != nullptr && connecting && entry.writable && !entry.readable)
            socket->HandleRead();
    }
    // The next fill makes the entries again and reuses the list's room. A wait inside a handler
    // made its own entries, which no longer match the list.
    s_polled.swap(polled);
    s_kept_valid = false;
}

} // namespace

void RySocketsJoinWait()
{
    RyWaitSetSocketHooks(FillPoll, HandlePoll);
}
