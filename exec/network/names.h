// Peers named as text: "host:port" with a table of service names for ports, socket names with a
// tag after a bar, and host-name lookups that run on a worker thread and come back on the main
// thread through the notification queue, so the engine never blocks in the system resolver.
// Only IPv4 is used.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/values/name.h"
#include "platform/host/host_sockets.h"

class RyExecContext;
class RyObject;

// The port of a service name (exact, case-sensitive); 0 when the table has none.
uint16_t RyServicePort(const char *name);

// Divides "host:port": no colon is a host without port, an empty host is none. A port that is
// neither a number up to 65535 nor a service name puts "not a valid port" into the result and
// answers false.
[[nodiscard]] bool RyParseHostPort(RyExecContext &context, const std::string &text,
                                   std::string &r_host, bool &r_has_port, uint16_t &r_port);
// As RyParseHostPort, leaving the result alone.
[[nodiscard]] bool RySplitHostPort(const std::string &text, std::string &r_host, bool &r_has_port,
                                   uint16_t &r_port);
// Socket names: the first "|" ends the host and port; within that the first ":" ends the host.
void RyNetworkSplitSocketName(const std::string &text, std::string &r_host, std::string &r_port,
                              std::string &r_tag);
std::string RyNetworkGetSocketHost(const std::string &text);

// Called on the main thread for each address found, in order, until it answers false; a failed
// lookup calls it once with success false and no address.
using RyResolveCallback = bool (*)(void *context, bool success, bool last,
                                   const HostSocketAddress *address);
// Looks the host up on a worker thread. Blocking: waits in the engine's wait (timers and other
// sockets keep running) until the lookup ends, and answers its success. Otherwise answers at
// once whether the lookup started.
[[nodiscard]] bool RyResolveHostName(const std::string &host, bool datagram, bool blocking,
                                     RyResolveCallback callback, void *context);
// The first address of "host[:port][|tag]" (port 80 when none), blocking; false with the
// parser's text in the result when the text is bad, false alone when the host does not resolve.
[[nodiscard]] bool RyResolveHostPortNow(RyExecContext &context, const std::string &text,
                                        HostSocketAddress &r_address);
// The first address of the host, blocking; false when none.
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
