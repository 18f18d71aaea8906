// Sockets for the engine's socket layer: every descriptor is non-blocking and closed on exec, and
// one poll watches any number of descriptors for reading and writing. Where the system has IPv6 a
// descriptor is an IPv6 one that also speaks IPv4 (through mapped addresses, never shown: an IPv4
// peer reads as IPv4), so one socket reaches and accepts both families; without IPv6 it is IPv4.
// Name lookups block; callers run them on a worker thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A socket address of either family: an IPv4 address in network byte order, or the 16 bytes of
// an IPv6 one; the port in host order.
struct HostSocketAddress
{
    bool ipv6 = false;
    uint32_t address = 0;
    uint8_t address6[16] = {};
    uint16_t port = 0;
};

// How a transfer went: some bytes moved, nothing could move now, the peer ended the stream
// (reads only) or the call failed with the last error set.
enum HostSocketResult : uint32_t
{
    kHostSocketDone,
    kHostSocketWouldBlock,
    kHostSocketEnded,
    kHostSocketFailed,
};

// A non-blocking stream or datagram descriptor; a datagram one may send to broadcast addresses
// when asked. False with the last error set.
[[nodiscard]] bool HostSocketCreate(bool datagram, bool broadcast, int &r_descriptor);
void HostSocketClose(int descriptor);
[[nodiscard]] bool HostSocketSetReuseAddress(int descriptor);
[[nodiscard]] bool HostSocketBind(int descriptor, const HostSocketAddress &address);
// Listens with the system's largest backlog.
[[nodiscard]] bool HostSocketListen(int descriptor);
// Starts connecting; true when the connection is made or under way.
[[nodiscard]] bool HostSocketConnect(int descriptor, const HostSocketAddress &address);
// Takes one waiting connection as a new non-blocking descriptor; false when none waits.
[[nodiscard]] bool HostSocketAccept(int descriptor, int &r_connection, HostSocketAddress &r_peer);
// The bytes waiting to be read (for a datagram socket, the size of the next datagram).
[[nodiscard]] bool HostSocketPendingBytes(int descriptor, uint32_t &r_count);
HostSocketResult HostSocketReceive(int descriptor, void *r_bytes, uint32_t capacity,
                                   uint32_t &r_received);
HostSocketResult HostSocketSend(int descriptor, const void *bytes, uint32_t length,
                                uint32_t &r_sent);
HostSocketResult HostSocketReceiveFrom(int descriptor, void *r_bytes, uint32_t capacity,
                                       uint32_t &r_received, HostSocketAddress &r_sender);
// One datagram, whole or not at all.
[[nodiscard]] bool HostSocketSendTo(int descriptor, const void *bytes, uint32_t length,
                                    const HostSocketAddress &address);
[[nodiscard]] bool HostSocketGetLocalAddress(int descriptor, HostSocketAddress &r_address);
[[nodiscard]] bool HostSocketGetPeerAddress(int descriptor, HostSocketAddress &r_address);
// The error a non-blocking connect ended with, 0 when none.
uint32_t HostSocketTakeError(int descriptor);

// The numeric text of an address without port or brackets (dotted for IPv4), and back: only a
// complete IPv4 or IPv6 literal reads, and it leaves the port as it was.
std::string HostSocketAddressToText(const HostSocketAddress &address);
[[nodiscard]] bool HostSocketAddressFromText(const char *text, HostSocketAddress &r_address);
// The IPv4 address in network byte order, or the IPv6 one.
HostSocketAddress HostSocketAddressIPv4(uint32_t address, uint16_t port);
HostSocketAddress HostSocketAddressIPv6(const uint8_t (&address)[16], uint16_t port);
// The bytes of a complete IPv4 (dotted, 4 bytes) or IPv6 (16 bytes) literal without brackets or
// scope; false for any other text, a host name included.
[[nodiscard]] bool HostIpLiteralToBytes(const std::string &text, std::string &r_bytes);

// Every IPv4 and IPv6 address of the host for the socket kind, in the resolver's order; blocks in
// the system resolver. False when the host does not resolve.
[[nodiscard]] bool HostResolveHostName(const char *host, bool datagram,
                                       std::vector<HostSocketAddress> &r_addresses);
// The name of the address, or its dotted text when it has none; blocks in the resolver.
[[nodiscard]] bool HostResolveAddressName(const HostSocketAddress &address, std::string &r_name);
// The address of the first interface that is up, not a loopback and has IPv4; empty when none.
std::string HostGetFirstInterfaceAddress();

// One descriptor of a poll: what to watch, and after the poll what happened.
struct HostPollEntry
{
    int descriptor = -1;
    bool want_read = false;
    bool want_write = false;
    bool readable = false;
    bool writable = false;
    // An error or hang-up condition.
    bool failed = false;
};
// Waits until one entry is ready or the time-out in milliseconds passes (negative: no limit);
// answers how many entries are ready (0 on time-out or failure).
uint32_t HostSocketPoll(HostPollEntry *x_entries, uint32_t count, int32_t timeout_ms);

// Runs the call with SIGPIPE held back on this thread and answers what it answered, so that a
// library writing to a peer that has gone sees an error instead of ending the process.
int HostCallWithoutPipeSignal(int (*call)(void *context), void *context);

// Runs the function with the context on a new thread that nobody joins; false when no thread
// could be started.
[[nodiscard]] bool HostThreadStartDetached(void (*function)(void *context), void *context);
