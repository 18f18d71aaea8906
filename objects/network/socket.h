// A socket as the engine's tables see it: the record the socket layer keeps per open socket,
// with the fields the time-out sweep and the clean-up of a dying object read. The record and
// its closing end live here; opening, reading, writing and the readiness handlers are the
// socket layer's (exec/exec_socket_*.cpp), which the engine links with the object model.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/values/name.h"
#include "objects/network/socket_buffer.h"
#include "objects/object/handle.h"
#include "platform/host/host_sockets.h"

class RyExecContext;

enum RySocketState : uint32_t
{
    kRySocketClosed = 0,
    // Still connecting, or connected and in use.
    kRySocketOpen = 1,
};

// Where a socket's name lookup stands.
enum RySocketResolveState : uint32_t
{
    kRySocketResolveIdle = 0,
    kRySocketResolving = 1,
    kRySocketConnecting = 2,
    kRySocketClosedWhileResolving = 3,
    kRySocketResolveFailed = 4,
};

// A read or write waiting on the socket, until its deadline.
struct RySocketRequest
{
    double deadline;
};

// A read waiting for a count of bytes, for a separator, or for a count of separators (a read for
// n lines, items or words); without a message it is a blocking read, whose reader takes the
// bytes itself.
struct RySocketReadRequest : RySocketRequest
{
    uint32_t count = 0;
    bool has_separator = false;
    std::string separator;
    RyObjectHandle *target = nullptr;
    RyNameRef message = nullptr;
    ~RySocketReadRequest();
};

struct RySocketWriteRequest : RySocketRequest
{
    RyObjectHandle *target = nullptr;
    RyNameRef message = nullptr;
    std::string data;
    uint32_t written = 0;
    bool secure = false;
    ~RySocketWriteRequest();
};

// The most received bytes a stream socket holds for reads still to come. Past it the socket is
// not read until a read takes some, so the kernel's flow control holds the peer back; a read
// that cannot complete within it fails with "read buffer full".
constexpr size_t kRySocketReadBufferLimit = size_t(64) << 20;

struct RySocketTls;

struct RySocket
{
    RyNameRef name = nullptr;
    // A blocking read or write (or the silent final close) is in progress: the sweep leaves
    // the socket alone and closing it posts nothing.
    bool busy = false;
    bool listening = false;
    // Set once the socket no longer has a connect deadline: connected, accepting, or datagrams.
    bool no_deadline = false;
    uint32_t state = kRySocketOpen;
    uint32_t pending_reads = 0;
    uint32_t pending_writes = 0;
    // Whom its messages go to; held with a reference of its own.
    RyObjectHandle *owner = nullptr;
    // Seconds: the connect deadline.
    double deadline = 0;
    // The heads of the queues, for the sweep.
    RySocketRequest *read_request = nullptr;
    RySocketRequest *write_request = nullptr;

    // The script closed it: no reads are served any more.
    bool closing = false;
    bool datagram = false;
    // A read with a message was queued; the next poll serves it first.
    bool read_pending = false;
    // A message was posted for it since the poll last looked.
    bool activity = false;
    // A datagram peer that sends through its listening socket's descriptor and never closes
    // or reads it.
    bool shared_descriptor = false;
    uint32_t resolve_state = kRySocketResolveIdle;
    // Stream: the connect message; listening: the accept message; datagram: the receive one.
    RyNameRef message = nullptr;
    std::deque<RySocketReadRequest *> read_queue;
    std::deque<RySocketWriteRequest *> write_queue;
    // Received bytes not yet delivered.
    RySocketBuffer buffer;
    // Why the socket failed; empty when it did not.
    std::string error_text;
    // -1 once closed.
    int descriptor = -1;
    // "host:port" to bind before connecting; empty when none.
    std::string local_address;
    // The port the connection goes to, kept while the host is looked up.
    uint16_t remote_port = 0;
    // Every address of the peer, in the resolver's order, and how many have been tried: a
    // refused or failed connect goes on to the next.
    std::vector<HostSocketAddress> connect_addresses;
    size_t connect_tried = 0;
    // TLS: the name the peer must prove, the progress bits and the library's objects.
    RyNameRef tls_host_name = nullptr;
    uint16_t tls_flags = 0;
    bool verify = false;
    bool secure = false;
    RySocketTls *tls = nullptr;
    // Set by the TLS layer while it holds library objects: ends TLS before the descriptor goes.
    void (*end_tls)(RySocket &socket) = nullptr;

    RySocket() = default;
    RySocket(const RySocket &) = delete;
    RySocket &operator=(const RySocket &) = delete;
    ~RySocket();

    // Drops queued writes and closes the descriptor (a shared peer only forgets it). Unless a
    // blocking call waits on it, tells the owner: "socketError" with the error text, or
    // "socketClosed" once no received bytes remain to be delivered. The socket stays in the
    // table until the sweep finds it idle.
    void CloseAndNotify();
    // Closes the descriptor without telling anyone.
    void CloseDescriptor();

    // The socket layer's side (exec/exec_socket_*.cpp).
    void Read(RyExecContext &context, uint32_t count, const std::string *separator,
              RyNameRef message, RyDataRef &r_bytes, bool &r_delivered);
    void Close();
    void HandleRead();
    void HandleWrite();
    void HandleAccept();
    void ProcessReadQueue();
    // Connects to the first of the addresses that takes the connect; false, with the socket
    // closed and its owner told, when none does.
    [[nodiscard]] bool Connect(std::vector<HostSocketAddress> addresses);
    // Goes on with the addresses not yet tried, on a fresh descriptor.
    [[nodiscard]] bool ConnectNext();
    void MakeSecure(bool verify_peer, RyNameRef host);
    // The numeric local or peer address, without port; empty when there is none.
    std::string GetLocalAddress() const;
    std::string GetPeerAddress() const;
};

// The count of changes to the sockets that decide what a wait watches: a socket added to the
// table or taken out, a descriptor closed, and each call of the socket layer that may change
// what a socket waits for (a read or write queued, a close, a lookup ended, a readiness
// handled). A wait keeps the set it polled while the count stays, so a wait over idle sockets
// looks at none of them.
uint64_t RySocketsGetChangeCount();
void RySocketsNoteChange();
// Notes a change where it starts and again where it ends, for a call that changes sockets and
// may wait in between.
class RySocketsChanging
{
  public:
    RySocketsChanging() { RySocketsNoteChange(); }
    ~RySocketsChanging() { RySocketsNoteChange(); }
    RySocketsChanging(const RySocketsChanging &) = delete;
    RySocketsChanging &operator=(const RySocketsChanging &) = delete;
};

// Destroys the socket at the index of the table and shifts the later ones down.
void RySocketDestroy(uint32_t index);
// Posts the engine message to the object, if it still exists, with the parameters (a proper
// list of values, or one value, or none).
void RySocketPost(RyObjectHandle *target, const char *message, RyValueRef parameters);
void RySocketPost(RyObjectHandle *target, RyNameRef message, RyValueRef parameters);
