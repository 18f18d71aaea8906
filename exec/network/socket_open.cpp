// Making sockets: connecting to a named peer (looked up now, or in the background when a
// message is to announce the connection), binding a "from" address or the default interface,
// and listening on a port.
#include <cstdio>

#include "exec/network/names.h"
#include "exec/network/sockets.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/open_tables.h"
#include "objects/network/network_settings.h"
#include "objects/object/object.h"
#include "objects/system/facade.h"
#include "platform/host/host_errors.h"
#include "script/exec_context.h"

namespace
{

// The format must hold exactly one %d, which takes the host's last error as it stands at the
// moment of the call. The text is cut at 63 characters.
std::string SystemErrorText(const char *format)
{
    char text[64];
    std::snprintf(text, sizeof text, format, int(HostErrorGetLast()));
    return text;
}

// The new socket takes over the descriptor and keeps its own references to the name and, when
// there is one, the owner's handle. It is not put in the table of open sockets here.
RySocket *Create(RyNameRef name, int descriptor, bool datagram, RyObject *owner)
{
    auto *socket = new RySocket;
    socket->name = RyValueRetain(name);
    socket->descriptor = descriptor;
    socket->datagram = datagram;
    // The poll reads no_deadline as "connected". A datagram socket counts as connected from the
    // start, while a stream socket begins as still connecting.
    socket->no_deadline = datagram;
    socket->deadline = RySystemGetCurrentTime() + RySocketTimeoutInterval;
    if (owner != nullptr) socket->owner = RyObjectHandle::Retain(owner->GetHandle());
    return socket;
}

// The socket being opened: a lookup that cannot be handed to a worker ends before the socket
// reaches the table.
RySocket *s_opening = nullptr;

// The socket is still in the table (or still being opened) and still waits for this lookup.
bool IsWaitingForLookup(RySocket *socket)
{
    if (socket == s_opening) return socket->resolve_state == kRySocketResolving;
    // The pointer is compared with the table's rows before it is followed, because the socket may
    // have been deleted while the lookup ran.
    for (uint32_t i = 0; i < RyOpenSocketCount; i++)
        if (RyOpenSockets[i] == socket) return socket->resolve_state == kRySocketResolving;
    return false;
}

// Runs once for each address found and returns true only while more are to come. With two
// addresses, the first call stores one and returns true; the second, marked last, stores the other
// and starts connecting. A failure ends the lookup as failed even if addresses were stored before
// it.
bool LookupDone(void *context, bool success, bool last, const HostSocketAddress *address)
{
    auto *socket = static_cast<RySocket *>(context);
    if (!IsWaitingForLookup(socket)) return false;
    if (success)
    {
        socket->connect_addresses.push_back(*address);
        // The port comes from the name given to RySocketOpen, so it is written over whatever the
        // lookup left there.
        socket->connect_addresses.back().port = socket->remote_port;
    }
    if (success && !last) return true;
    RySocketResolveDone(socket, success);
    return false;
}

} // namespace

// Without a message the lookup is done here and a failed connection gives null; with one, the
// socket is returned while its name may still be looked up. The caller must then add it to the
// table before the answer arrives, or LookupDone ignores that answer.
RySocket *RySocketOpen(RyExecContext &context, RyNameRef name, RyNameRef local_address,
                       bool datagram, RyObject *owner, RyNameRef message, bool secure, bool verify,
                       RyNameRef tls_host_name)
{
    RySocketsJoinWait();
    std::string text = RySocketNameText(name);
    std::vector<HostSocketAddress> addresses;
    std::string host;
    bool has_port = false;
    uint16_t port = 0;
    bool now = message == nullptr || RyStringIsEmpty(RyNameGetString(message));
    if (now)
    {
        if (!RyResolveHostPortNow(context, text, addresses)) return nullptr;
    }
    else
    {
        // The part from the first bar on only tells sockets apart: "example.com:8080|a" is parsed
        // as "example.com:8080". Without a bar, find gives npos and the whole text is used.
        if (!RyParseHostPort(context, text.substr(0, text.find('|')), host, has_port, port))
            return nullptr;
        if (!has_port) port = 80;
    }
    int descriptor = -1;
    if (!HostSocketCreate(datagram, RySocketAllowDatagramBroadcasts, descriptor))
    {
        context.SetTheResultToStaticCString("can't create socket");
        return nullptr;
    }
    RySocket *socket = Create(name, descriptor, datagram, owner);
    socket->local_address = RySocketNameText(local_address);
    socket->secure = secure;
    // This is the bit socket_tls.cpp calls kTlsClientPending: it makes the first TLS read or write
    // step the client handshake.
    if (secure) socket->tls_flags |= 4;
    socket->verify = verify;
    if (verify && tls_host_name != nullptr) socket->tls_host_name = RyValueRetain(tls_host_name);
    if (now)
    {
        if (socket->Connect(std::move(addresses))) return socket;
        // ConnectNext returns false without a text when there is no descriptor, hence the general
        // message. The text belongs to the socket, so the result is set before the delete.
        if (socket->error_text.empty())
            context.SetTheResultToStaticCString("can't connect to host");
        else
            context.SetTheResultToCString(socket->error_text.c_str());
        delete socket;
        return nullptr;
    }
    socket->message = RyValueRetain(message);
    socket->remote_port = port;
    // The port and this state must be set before the lookup starts: LookupDone may run inside
    // RyResolveHostName, and it drops the answer for a socket not in this state.
    socket->resolve_state = kRySocketResolving;
    s_opening = socket;
    bool started = !host.empty() && RyResolveHostName(host, datagram, false, LookupDone, socket);
    s_opening = nullptr;
    if (!started)
    {
        context.SetTheResultToStaticCString("can't resolve hostname");
        delete socket;
        return nullptr;
    }
    return socket;
}

void RySocketResolveDone(RySocket *socket, bool success)
{
    RySocketsChanging changing;
    // A socket already closing must not start a connection, so the lookup's end is only recorded,
    // whether it succeeded or not.
    if (socket->closing)
    {
        socket->resolve_state = kRySocketClosedWhileResolving;
        return;
    }
    if (success)
    {
        (void)socket->ConnectNext();
        return;
    }
    socket->resolve_state = kRySocketResolveFailed;
    socket->error_text = "can't resolve hostname";
    socket->CloseAndNotify();
}

bool RySocket::Connect(std::vector<HostSocketAddress> addresses)
{
    connect_addresses = std::move(addresses);
    connect_tried = 0;
    return ConnectNext();
}

// Goes on from connect_tried, so the poll can call it again when a connection fails later. With
// three addresses, if the first fails at once and the second starts, it returns true with
// connect_tried at 2; a later failure brings the third, and one more call finds none left and
// reports the failure.
bool RySocket::ConnectNext()
{
    resolve_state = kRySocketConnecting;
    if (descriptor < 0) return false;
    auto fail = [this](const char *text)
    {
        error_text = text;
        CloseAndNotify();
        return false;
    };
    bool bind_local = false;
    HostSocketAddress local;
    if (!local_address.empty())
    {
        std::string host;
        bool has_port = false;
        uint16_t port = 0;
        if (!RySplitHostPort(local_address, host, has_port, port))
            return fail("error parsing the local host and port");
        // A "from" address without a host falls back to the default interface, then to every IPv4
        // address. Its port is kept either way.
        if (host.empty()) host = RySocketDefaultNetworkInterface;
        if (host.empty()) host = "0.0.0.0";
        if (!HostSocketAddressFromText(host.c_str(), local) && !RyResolveHostAddress(host, local))
            return fail("can't resolve local host and port");
        local.port = port;
        bind_local = true;
    }
    else if (!RySocketDefaultNetworkInterface.empty())
    {
        if (!HostSocketAddressFromText(RySocketDefaultNetworkInterface.c_str(), local))
            return fail("error parsing the network interface address");
        // Binding to port 0 fixes the interface and lets the system choose the port.
        local.port = 0;
        bind_local = true;
    }
    while (connect_tried < connect_addresses.size())
    {
        // A descriptor whose connect failed is not used again.
        if (connect_tried != 0)
        {
            HostSocketClose(descriptor);
            // Cleared at once, so that if no new descriptor can be made, CloseAndNotify does not
            // meet the number just closed.
            descriptor = -1;
            if (!HostSocketCreate(datagram, RySocketAllowDatagramBroadcasts, descriptor))
                return fail("can't create socket");
        }
        // Counted before the attempt, so that a failure now or later moves on to the next address.
        const HostSocketAddress &address = connect_addresses[connect_tried++];
        if (bind_local)
        {
            // The binding went with the closed descriptor, so each new one is bound again. A
            // failed bind ends the whole attempt, as the local address is the same for every peer
            // address.
            if (!HostSocketSetReuseAddress(descriptor)) return fail("can't use the local port");
            if (!HostSocketBind(descriptor, local))
                return fail("can't bind to local host and port");
        }
        if (HostSocketConnect(descriptor, address)) return true;
    }
    return fail("can't connect to host");
}

RySocket *RySocketAccept(RyExecContext &context, uint16_t port, RyObject *owner, RyNameRef message,
                         bool datagram, bool secure)
{
    RySocketsJoinWait();
    int descriptor = -1;
    if (!HostSocketCreate(datagram, RySocketAllowDatagramBroadcasts, descriptor))
    {
        context.SetTheResultToStaticCString("can't create socket");
        return nullptr;
    }
    // The unspecified address listens on every address of both families.
    HostSocketAddress address = HostSocketAddressIPv4(0, port);
    if (!RySocketDefaultNetworkInterface.empty() &&
        !HostSocketAddressFromText(RySocketDefaultNetworkInterface.c_str(), address) &&
        !RyResolveHostAddress(RySocketDefaultNetworkInterface, address))
    {
        HostSocketClose(descriptor);
        context.SetTheResultToStaticCString("can't resolve network interface");
        return nullptr;
    }
    // Both conversions above fill in the whole address, so the port asked for is set again.
    address.port = port;
    if (!HostSocketSetReuseAddress(descriptor) || !HostSocketBind(descriptor, address) ||
        (!datagram && !HostSocketListen(descriptor)))
    {
        // The error text is made before the close, which could replace the host's last error.
        context.SetTheResultToCString(SystemErrorText("Error %d on socket").c_str());
        HostSocketClose(descriptor);
        return nullptr;
    }
    HostSocketAddress bound;
    // Port 0 lets the system choose, so the socket is named after the port really bound: asked for
    // 0 and given 50000, it is named "50000".
    if (!HostSocketGetLocalAddress(descriptor, bound))
    {
        context.SetTheResultToStaticCString("can't get bound port");
        HostSocketClose(descriptor);
        return nullptr;
    }
    char text[8];
    std::snprintf(text, sizeof text, "%u", unsigned(bound.port));
    RyOwned<RyName> name(RyNAME(text));
    if (name == nullptr)
    {
        RyErrorReset();
        HostSocketClose(descriptor);
        return nullptr;
    }
    RySocket *socket = Create(name.get(), descriptor, datagram, owner);
    socket->listening = true;
    socket->no_deadline = true;
    socket->secure = secure;
    socket->message = RyValueRetain(message);
    return socket;
}

std::string RySocket::GetLocalAddress() const
{
    HostSocketAddress address;
    if (descriptor < 0 || !HostSocketGetLocalAddress(descriptor, address)) return std::string();
    return HostSocketAddressToText(address);
}

std::string RySocket::GetPeerAddress() const
{
    HostSocketAddress address;
    if (descriptor < 0) return std::string();
    // The descriptor serves several sockets here and cannot tell which peer this one stands for,
    // so the host is taken from the socket's name.
    if (shared_descriptor)
    {
        std::string host, port, tag;
        RyNetworkSplitSocketName(RySocketNameText(name), host, port, tag);
        return host;
    }
    if (!HostSocketGetPeerAddress(descriptor, address)) return std::string();
    return HostSocketAddressToText(address);
}

// A null name gives an empty text, which RySocketOpen relies on when no local address is given.
std::string RySocketNameText(RyNameRef name)
{
    if (name == nullptr) return std::string();
    RyStringRef string = RyNameGetString(name);
    uint32_t length = RyStringGetLength(string);
    std::string text(length, '\0');
    if (length != 0) RyStringGetNativeChars(string, RyRange{0, length}, text.data());
    return text;
}
