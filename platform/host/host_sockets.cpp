// IPv4 socket descriptors over POSIX: non-blocking and closed on exec from the start, every call
// retried when a signal interrupts it, failures leaving the system's code as the last error.
#include "platform/host/host_sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/host/host_errors.h"

namespace
{

sockaddr_in ToSystem(const HostSocketAddress &address)
{
    sockaddr_in system{};
    system.sin_family = AF_INET;
    system.sin_port = htons(address.port);
    system.sin_addr.s_addr = address.address;
    return system;
}

HostSocketAddress FromSystem(const sockaddr_in &system)
{
    return {system.sin_addr.s_addr, ntohs(system.sin_port)};
}

bool Fail()
{
    HostErrorSetLast(uint32_t(errno));
    return false;
}

bool WouldBlock(int code)
{
    return code == EAGAIN || code == EWOULDBLOCK || code == ENOTCONN;
}

HostSocketResult Transferred(ssize_t count, uint32_t &r_count, bool reading)
{
    if (count > 0)
    {
        r_count = uint32_t(count);
        return kHostSocketDone;
    }
    r_count = 0;
    if (count == 0) return reading ? kHostSocketEnded : kHostSocketWouldBlock;
    if (WouldBlock(errno)) return kHostSocketWouldBlock;
    HostErrorSetLast(uint32_t(errno));
    return kHostSocketFailed;
}

} // namespace

bool HostSocketCreate(bool datagram, bool broadcast, int &r_descriptor)
{
    int kind = (datagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC;
    int descriptor = socket(AF_INET, kind, 0);
    if (descriptor < 0) return Fail();
    int on = broadcast ? 1 : 0;
    if (datagram && setsockopt(descriptor, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
    {
        Fail();
        close(descriptor);
        return false;
    }
    r_descriptor = descriptor;
    return true;
}

void HostSocketClose(int descriptor)
{
    if (descriptor >= 0) close(descriptor);
}

bool HostSocketSetReuseAddress(int descriptor)
{
    int on = 1;
    return setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 || Fail();
}

bool HostSocketBind(int descriptor, const HostSocketAddress &address)
{
    sockaddr_in system = ToSystem(address);
    return bind(descriptor, reinterpret_cast<sockaddr *>(&system), sizeof system) == 0 || Fail();
}

bool HostSocketListen(int descriptor)
{
    return listen(descriptor, SOMAXCONN) == 0 || Fail();
}

bool HostSocketConnect(int descriptor, const HostSocketAddress &address)
{
    sockaddr_in system = ToSystem(address);
    if (connect(descriptor, reinterpret_cast<sockaddr *>(&system), sizeof system) == 0) return true;
    return errno == EINPROGRESS || errno == EINTR || errno == EAGAIN || Fail();
}

bool HostSocketAccept(int descriptor, int &r_connection, HostSocketAddress &r_peer)
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    int connection;
    do
        connection = accept4(descriptor, reinterpret_cast<sockaddr *>(&peer), &length,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    while (connection < 0 && errno == EINTR);
    if (connection < 0) return Fail();
    r_connection = connection;
    r_peer = FromSystem(peer);
    return true;
}

bool HostSocketPendingBytes(int descriptor, uint32_t &r_count)
{
    int count = 0;
    if (ioctl(descriptor, FIONREAD, &count) != 0) return Fail();
    r_count = count > 0 ? uint32_t(count) : 0;
    return true;
}

HostSocketResult HostSocketReceive(int descriptor, void *r_bytes, uint32_t capacity,
                                   uint32_t &r_received)
{
    ssize_t count;
    do
        count = recv(descriptor, r_bytes, capacity, 0);
    while (count < 0 && errno == EINTR);
    return Transferred(count, r_received, true);
}

HostSocketResult HostSocketSend(int descriptor, const void *bytes, uint32_t length,
                                uint32_t &r_sent)
{
    if (length == 0)
    {
        r_sent = 0;
        return kHostSocketDone;
    }
    ssize_t count;
    do
        count = send(descriptor, bytes, length, MSG_NOSIGNAL);
    while (count < 0 && errno == EINTR);
    return Transferred(count, r_sent, false);
}

HostSocketResult HostSocketReceiveFrom(int descriptor, void *r_bytes, uint32_t capacity,
                                       uint32_t &r_received, HostSocketAddress &r_sender)
{
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    ssize_t count;
    do
        count = recvfrom(descriptor, r_bytes, capacity, 0, reinterpret_cast<sockaddr *>(&sender),
                         &length);
    while (count < 0 && errno == EINTR);
    r_sender = FromSystem(sender);
    // An empty datagram is a datagram, not an end.
    if (count == 0)
    {
        r_received = 0;
        return kHostSocketDone;
    }
    return Transferred(count, r_received, true);
}

bool HostSocketSendTo(int descriptor, const void *bytes, uint32_t length,
                      const HostSocketAddress &address)
{
    sockaddr_in system = ToSystem(address);
    ssize_t count;
    do
        count = sendto(descriptor, bytes, length, MSG_NOSIGNAL,
                       reinterpret_cast<sockaddr *>(&system), sizeof system);
    while (count < 0 && errno == EINTR);
    return count == ssize_t(length) || Fail();
}

bool HostSocketGetLocalAddress(int descriptor, HostSocketAddress &r_address)
{
    sockaddr_in system{};
    socklen_t length = sizeof system;
    if (getsockname(descriptor, reinterpret_cast<sockaddr *>(&system), &length) != 0) return Fail();
    r_address = FromSystem(system);
    return true;
}

bool HostSocketGetPeerAddress(int descriptor, HostSocketAddress &r_address)
{
    sockaddr_in system{};
    socklen_t length = sizeof system;
    if (getpeername(descriptor, reinterpret_cast<sockaddr *>(&system), &length) != 0) return Fail();
    r_address = FromSystem(system);
    return true;
}

uint32_t HostSocketTakeError(int descriptor)
{
    int code = 0;
    socklen_t length = sizeof code;
    if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &code, &length) != 0) return uint32_t(errno);
    return uint32_t(code);
}

std::string HostSocketAddressToText(const HostSocketAddress &address)
{
    char text[INET_ADDRSTRLEN] = "";
    in_addr system{};
    system.s_addr = address.address;
    if (inet_ntop(AF_INET, &system, text, sizeof text) == nullptr) return std::string();
    return text;
}

bool HostSocketAddressFromText(const char *text, HostSocketAddress &r_address)
{
    in_addr system{};
    if (inet_pton(AF_INET, text, &system) != 1) return false;
    r_address.address = system.s_addr;
    return true;
}
