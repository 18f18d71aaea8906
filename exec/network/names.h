// Peers named as text: "host:port" with a table of service names for ports, socket names with a
// tag after a bar, and host-name lookups that run on a worker thread and come back on the main
// thread through the notification queue, so the engine never blocks in the system resolver.
// Lookups answer IPv4 and IPv6 addresses in the resolver's order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/values/name.h"
#include "platform/host/host_sockets.h"

class RyExecContext;
class RyObject;

// The port of a service name (exact, case-sensitive); 0 when the table has none.
uint16_t RyServicePort(const char *name);

// Divides "host:port". "[host]" and "[host]:port" hold an IPv6 literal (answered without
// brackets); a text with two or more colons outside brackets is a host alone; otherwise the first
// colon ends the host. No port is a host without port; an empty host is none. An unclosed, empty
// or trailed bracket answers "not a valid host:port string"; a port that is neither a number up
// to 65535 nor a service name answers "not a valid port"; nullptr when the text reads.
const char *RyHostPortError(const std::string &text, std::string &r_host, bool &r_has_port,
                            uint16_t &r_port);
// As RyHostPortError, putting its text into the result and answering false.
[[nodiscard]] bool RyParseHostPort(RyExecContext &context, const std::string &text,
                                   std::string &r_host, bool &r_has_port, uint16_t &r_port);
// As RyParseHostPort, leaving the result alone.
[[nodiscard]] bool RySplitHostPort(const std::string &text, std::string &r_host, bool &r_has_port,
                                   uint16_t &r_port);
// Socket names: the first "|" ends the host and port, which split as above ("[::1]:80|b" is host
// "::1", port "80", tag "b"); a name whose bracket does not close is all host.
void RyNetworkSplitSocketName(const std::string &text, std::string &r_host, std::string &r_port,
                              std::string &r_tag);
std::string RyNetworkGetSocketHost(const std::string &text);
// "host:number" of an address, an IPv6 host in brackets ("[::1]:80"), as peers and accepted
// connections are named.
std::string RyNetworkAddressName(const HostSocketAddress &address, uint32_t number);

// Called on the main thread for each address found, in order, until it answers false; a failed
// lookup calls it once with success false and no address.
using RyResolveCallback = bool (*)(void *context, bool success, bool last,
                                   const HostSocketAddress *address);
// Looks the host up on a worker thread. Blocking: waits in the engine's wait (timers and other
// sockets keep running) until the lookup ends, and answers its success. Otherwise answers at
// once whether the lookup started.
[[nodiscard]] bool RyResolveHostName(const std::string &host, bool datagram, bool blocking,
                                     RyResolveCallback callback, void *context);
// Every address of "host[:port][|tag]" (port 80 when none) in the resolver's order, blocking;
// false with the parser's text in the result when the text is bad, false alone when the host does
// not resolve.
[[nodiscard]] bool RyResolveHostPortNow(RyExecContext &context, const std::string &text,
                                        std::vector<HostSocketAddress> &r_addresses);
// The first address of the host, blocking, keeping the port the address had; false when none.
[[nodiscard]] bool RyResolveHostAddress(const std::string &host, HostSocketAddress &r_address);
// The name of an address, blocking on a worker thread.
[[nodiscard]] bool RyResolveAddressName(const HostSocketAddress &address, std::string &r_name);

// The script-level host queries.
std::string RyWinsockGetHostName();
// The name of the host part of the text; empty with "invalid host address" in the result when
// it cannot be found.
std::string RyWinsockHostAddressToName(RyExecContext &context, const std::string &text);
// Every address of the host part of the text, one a line. With a message the lookup runs in
// the background, the answer is empty at once, and the message reaches the object later with
// the host and the addresses. A failed lookup puts "invalid host address" into the result.
std::string RyWinsockHostNameToAddress(RyExecContext &context, const std::string &text,
                                       RyObject *object, RyNameRef message);
// The numeric text of the first address of the host; empty when none.
std::string RyWinsockResolveHostAddress(const std::string &host);
std::string RyWinsockGetMyIPAddress();
