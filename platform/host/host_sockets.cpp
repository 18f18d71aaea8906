// Socket descriptors over POSIX: non-blocking and closed on exec from the start, IPv6 speaking
// IPv4 too where the system has IPv6, every call retried when a signal interrupts it, failures
// leaving the system's code as the last error.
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

// An address in the system's form for a descriptor of the family. An IPv6 descriptor takes an
// IPv4 address in its mapped form, except the IPv4 unspecified address, which binds it to every
// address of both families; an IPv4 descriptor cannot take an IPv6 address.
struct SystemAddress
{
    // Zero filling matters: fields that ToSystem does not write, such as the IPv6 scope, must be
    // 0, and an unspecified address relies on it.
    sockaddr_storage storage{};
    socklen_t length = 0;

    sockaddr *get() { return reinterpret_cast<sockaddr *>(&storage); }
};

// Expects a fresh r_system, because it writes only the fields it needs. On failure it has set the
// last error itself, so callers return false without calling Fail.
bool ToSystem(const HostSocketAddress &address, int family, SystemAddress &r_system)
{
    if (family == AF_INET6)
    {
        auto *system = reinterpret_cast<sockaddr_in6 *>(&r_system.storage);
        system->sin6_family = AF_INET6;
        system->sin6_port = htons(address.port);
        if (address.ipv6)
            std::memcpy(system->sin6_addr.s6_addr, address.address6, sizeof address.address6);
        else if (address.address != 0)
        {
            // Builds the mapped form: bytes 0 to 9 stay zero, 10 and 11 are ff, and 12 to 15 take
            // the IPv4 address, already in network order. Address 0 skips this and stays the
            // all-zero IPv6 address.
            system->sin6_addr.s6_addr[10] = 0xff;
            system->sin6_addr.s6_addr[11] = 0xff;
            std::memcpy(system->sin6_addr.s6_addr + 12, &address.address, 4);
        }
        r_system.length = sizeof(sockaddr_in6);
        return true;
    }
    if (address.ipv6)
    {
        // No system call has failed at this point, so errno holds nothing useful and the code is
        // given directly.
        HostErrorSetLast(uint32_t(EAFNOSUPPORT));
        return false;
    }
    auto *system = reinterpret_cast<sockaddr_in *>(&r_system.storage);
    system->sin_family = AF_INET;
    system->sin_port = htons(address.port);
    system->sin_addr.s_addr = address.address;
    r_system.length = sizeof(sockaddr_in);
    return true;
}

// A mapped IPv4 address reads as the IPv4 address it stands for.
HostSocketAddress FromSystem(const sockaddr_storage &storage)
{
    if (storage.ss_family == AF_INET6)
    {
        const auto &system = reinterpret_cast<const sockaddr_in6 &>(storage);
        uint16_t port = ntohs(system.sin6_port);
        // Undoes the mapping made by ToSystem, so an IPv4 peer on an IPv6 descriptor comes back as
        // plain IPv4.
        if (!IN6_IS_ADDR_V4MAPPED(&system.sin6_addr))
            return HostSocketAddressIPv6(system.sin6_addr.s6_addr, port);
        uint32_t address;
        std::memcpy(&address, system.sin6_addr.s6_addr + 12, 4);
        return HostSocketAddressIPv4(address, port);
    }
    // Any other family is read as IPv4; storage the system never filled thus gives address 0 and
    // port 0.
    const auto &system = reinterpret_cast<const sockaddr_in &>(storage);
    return HostSocketAddressIPv4(system.sin_addr.s_addr, ntohs(system.sin_port));
}

// The kernel is asked because HostSocketCreate may have fallen back to IPv4, and the descriptor
// alone does not show it. A failed query counts as IPv4.
int FamilyOf(int descriptor)
{
    int family = AF_INET;
    socklen_t length = sizeof family;
    if (getsockopt(descriptor, SOL_SOCKET, SO_DOMAIN, &family, &length) != 0) return AF_INET;
    return family;
}

// Must run right after the failing call, before anything else can change errno. Answering false
// lets callers write "call == 0 || Fail()".
bool Fail()
{
    HostErrorSetLast(uint32_t(errno));
    return false;
}

bool WouldBlock(int code)
{
    // ENOTCONN is included so that a stream whose connect is still under way reads as not ready
    // instead of failed.
    return code == EAGAIN || code == EWOULDBLOCK || code == ENOTCONN;
}

// Sorts the answer of a receive or send. A count of 0 means the end of the stream when reading,
// but only that nothing moved when sending. errno is looked at for a negative count alone, so no
// call that changes it may come between the transfer and this.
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
    // Setting both flags at creation leaves no moment in which another thread's exec could inherit
    // the descriptor.
    int kind = (datagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC;
    int descriptor = socket(AF_INET6, kind, 0);
    int off = 0;
    // An IPv6 socket that cannot also speak IPv4 is given up, and the IPv4 socket below takes its
    // place.
    if (descriptor >= 0 && setsockopt(descriptor, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off) != 0)
    {
        close(descriptor);
        descriptor = -1;
    }
    // A system without IPv6 still has IPv4.
    if (descriptor < 0) descriptor = socket(AF_INET, kind, 0);
    // The error reported is that of the IPv4 attempt, the last one made.
    if (descriptor < 0) return Fail();
    int on = broadcast ? 1 : 0;
    // For a stream socket the broadcast wish is ignored.
    if (datagram && setsockopt(descriptor, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
    {
        // Records the error before close, which may change errno.
        Fail();
        close(descriptor);
        return false;
    }
    r_descriptor = descriptor;
    return true;
}

void HostSocketClose(int descriptor)
{
    // A negative value is let through, so a descriptor that was never opened can be passed.
    if (descriptor >= 0) close(descriptor);
}

// Has to be called before HostSocketBind, since the option is consulted when the address is bound.
bool HostSocketSetReuseAddress(int descriptor)
{
    int on = 1;
    return setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 || Fail();
}

bool HostSocketBind(int descriptor, const HostSocketAddress &address)
{
    SystemAddress system;
    if (!ToSystem(address, FamilyOf(descriptor), system)) return false;
    return bind(descriptor, system.get(), system.length) == 0 || Fail();
}

bool HostSocketListen(int descriptor)
{
    return listen(descriptor, SOMAXCONN) == 0 || Fail();
}

bool HostSocketConnect(int descriptor, const HostSocketAddress &address)
{
    SystemAddress system;
    if (!ToSystem(address, FamilyOf(descriptor), system)) return false;
    if (connect(descriptor, system.get(), system.length) == 0) return true;
    // An interrupted connect is not repeated: the attempt goes on in the background, and a second
    // call would report it as already under way. The caller polls for writing and then asks
    // HostSocketTakeError how it ended.
    return errno == EINPROGRESS || errno == EINTR || errno == EAGAIN || Fail();
}

bool HostSocketAccept(int descriptor, int &r_connection, HostSocketAddress &r_peer)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    int connection;
    do
        connection = accept4(descriptor, reinterpret_cast<sockaddr *>(&peer), &length,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    while (connection < 0 && errno == EINTR);
    // With no connection waiting this is also a failure, with EAGAIN as the last error.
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

// The capacity should be above 0: recv answers 0 for an empty buffer, which would read as the end
// of the stream.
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
    // Without this, a send of nothing would answer 0, be reported as blocked and invite endless
    // retries.
    if (length == 0)
    {
        r_sent = 0;
        return kHostSocketDone;
    }
    ssize_t count;
    // The system may take only part of the bytes; r_sent says how many, and the caller sends the
    // rest. MSG_NOSIGNAL turns a write to a closed peer into EPIPE instead of a SIGPIPE.
    do
        count = send(descriptor, bytes, length, MSG_NOSIGNAL);
    while (count < 0 && errno == EINTR);
    return Transferred(count, r_sent, false);
}

// Each call takes one datagram; whatever exceeds the capacity is cut off and lost.
HostSocketResult HostSocketReceiveFrom(int descriptor, void *r_bytes, uint32_t capacity,
                                       uint32_t &r_received, HostSocketAddress &r_sender)
{
    sockaddr_storage sender{};
    socklen_t length = sizeof sender;
    ssize_t count;
    do
        count = recvfrom(descriptor, r_bytes, capacity, 0, reinterpret_cast<sockaddr *>(&sender),
                         &length);
    while (count < 0 && errno == EINTR);
    // Written even when nothing arrived, in which case the zeroed storage reads as IPv4 address 0,
    // port 0. FromSystem makes no system call, so errno is still that of recvfrom below.
    r_sender = FromSystem(sender);
    // An empty datagram is a datagram, not an end.
    if (count == 0)
    {
        r_received = 0;
        return kHostSocketDone;
    }
    return Transferred(count, r_received, true);
}

// A full send buffer is a plain failure here, with EAGAIN as the last error. A length of 0 sends
// an empty datagram and succeeds, since 0 bytes were asked for and 0 sent.
bool HostSocketSendTo(int descriptor, const void *bytes, uint32_t length,
                      const HostSocketAddress &address)
{
    SystemAddress system;
    if (!ToSystem(address, FamilyOf(descriptor), system)) return false;
    ssize_t count;
    do
        count = sendto(descriptor, bytes, length, MSG_NOSIGNAL, system.get(), system.length);
    while (count < 0 && errno == EINTR);
    return count == ssize_t(length) || Fail();
}

// After binding to port 0 this is how to learn the port the system chose.
bool HostSocketGetLocalAddress(int descriptor, HostSocketAddress &r_address)
{
    sockaddr_storage system{};
    socklen_t length = sizeof system;
    if (getsockname(descriptor, reinterpret_cast<sockaddr *>(&system), &length) != 0) return Fail();
    r_address = FromSystem(system);
    return true;
}

// Fails with ENOTCONN while the socket has no peer.
bool HostSocketGetPeerAddress(int descriptor, HostSocketAddress &r_address)
{
    sockaddr_storage system{};
    socklen_t length = sizeof system;
    if (getpeername(descriptor, reinterpret_cast<sockaddr *>(&system), &length) != 0) return Fail();
    r_address = FromSystem(system);
    return true;
}

// Reading the pending error also clears it, so a second call answers 0 and the caller must keep
// the first answer. If the query itself fails, its own error is returned.
uint32_t HostSocketTakeError(int descriptor)
{
    int code = 0;
    socklen_t length = sizeof code;
    if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &code, &length) != 0) return uint32_t(errno);
    return uint32_t(code);
}

std::string HostSocketAddressToText(const HostSocketAddress &address)
{
    // Large enough for the longest IPv6 text with its terminating zero, and so for any IPv4 text.
    char text[INET6_ADDRSTRLEN] = "";
    const void *bytes = address.ipv6 ? static_cast<const void *>(address.address6)
                                     : static_cast<const void *>(&address.address);
    if (inet_ntop(address.ipv6 ? AF_INET6 : AF_INET, bytes, text, sizeof text) == nullptr)
        return std::string();
    return text;
}

bool HostSocketAddressFromText(const char *text, HostSocketAddress &r_address)
{
    in_addr four{};
    if (inet_pton(AF_INET, text, &four) == 1)
    {
        // The old port is read while the new value is built, before the assignment replaces
        // r_address.
        r_address = HostSocketAddressIPv4(four.s_addr, r_address.port);
        return true;
    }
    in6_addr six{};
    // Neither family fits, so r_address stays unchanged; the last error is not set.
    if (inet_pton(AF_INET6, text, &six) != 1) return false;
    r_address = HostSocketAddressIPv6(six.s6_addr, r_address.port);
    return true;
}

// The address passes through without a byte swap, and the IPv6 fields keep their defaults.
HostSocketAddress HostSocketAddressIPv4(uint32_t address, uint16_t port)
{
    HostSocketAddress result;
    result.address = address;
    result.port = port;
    return result;
}

// Taking a reference to an array of exactly 16 bytes makes the compiler refuse a shorter buffer,
// which the copy would overrun.
HostSocketAddress HostSocketAddressIPv6(const uint8_t (&address)[16], uint16_t port)
{
    HostSocketAddress result;
    result.ipv6 = true;
    std::memcpy(result.address6, address, sizeof result.address6);
    result.port = port;
    return result;
}
