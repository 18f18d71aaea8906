// The socket layer: opening, accepting, reading, writing and closing the engine's sockets over
// non-blocking descriptors. Every wait of the engine polls the open sockets, so a script that
// asks for a blocking read or write waits in the engine's wait while messages, timers and
// other sockets keep running. Results reach scripts as messages posted to the socket's owner
// and as texts in the result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/values/name.h"
#include "objects/network/socket.h"

class RyExecContext;
class RyObject;

// A new socket to the name ("host:port", optionally "|tag"), not yet in the table (the caller
// adds it), or null with the result set. Without a message the host is looked up and the
// connection started at once; with one, the lookup runs in the background and the message
// arrives when the connection is made.
RySocket *RySocketOpen(RyExecContext &context, RyNameRef name, RyNameRef local_address,
                       bool datagram, RyObject *owner, RyNameRef message, bool secure, bool verify,
                       RyNameRef tls_host_name);
// A new listening socket on the port (0: any, named after the port the system chose), or null
// with the result set.
RySocket *RySocketAccept(RyExecContext &context, uint16_t port, RyObject *owner, RyNameRef message,
                         bool datagram, bool secure);
// Sends the bytes: a datagram at once, a stream through the write queue, waiting until written
// when there is no message.
void RySocketWrite(RyExecContext &context, std::string_view data, RySocket &socket, RyObject *owner,
                   RyNameRef message);
// The lookup the socket started has ended, on the main thread, with the addresses found in the
// socket's connect_addresses.
void RySocketResolveDone(RySocket *socket, bool success);

// Makes sure every wait polls the sockets.
void RySocketsJoinWait();

// The channel between a socket's buffer and its descriptor: plain bytes, or TLS for a secure
// socket. The answer is a byte count, or -1 with the reason: kRySocketRetry to try again at
// the next readiness, anything else a failure. A plain read answers 0 at the end of the stream.
enum : int
{
    kRySocketRetry = 11,
    kRySocketBroken = 32,
};
int64_t RySocketChannelRead(RySocket &socket, char *r_bytes, uint32_t capacity, int &r_reason);
int64_t RySocketChannelWrite(RySocket &socket, const char *bytes, uint32_t length, int &r_reason);
// The secure side of the channel: each call first steps a pending handshake.
int64_t RySocketTlsRead(RySocket &socket, char *r_bytes, uint32_t capacity, int &r_reason);
int64_t RySocketTlsWrite(RySocket &socket, const char *bytes, uint32_t length, int &r_reason);
// Whether the TLS library's last handshake step or write waits for the peer's bytes, so that
// nothing but a read can let it go on.
bool RySocketTlsWaitsToRead(const RySocket &socket);
// Whether a secure read that delivered bytes met the stream's end or a failure after them, which
// the next read answers.
bool RySocketTlsHoldsReadEnd(const RySocket &socket);
// The next secure socket makes its client context afresh and reads the CA files again, as it
// does whenever the certificate list differs from the one the context was made under.
void RySocketTlsForgetContext();
// Ends TLS and frees the library's objects, before the socket's descriptor is closed.
void RySocketShutdownTls(RySocket &socket);
// The text a failed TLS step leaves for "socketError", empty when none.
std::string RySocketTlsErrorText();
// A socket's name or tag as native text; empty for none.
std::string RySocketNameText(RyNameRef name);
