// The script language's network vocabulary: opening, accepting, reading, writing and closing
// sockets, the host-name functions, the URL commands (which the engine hands as messages to
// script handlers, such as a URL library stack's) and the global network properties. They
// translate between the execution context ("the result", "it", execution errors) and the
// socket layer. Soft failures are texts in the result; refused permissions are execution
// errors.
#pragma once

#include <cstdint>

#include "foundation/values/name.h"
#include "script/exec_context.h"

// Sockets.
void RyNetworkExecOpenSocket(RyExecContext &context, RyNameRef name, RyNameRef from,
                             RyNameRef message, RyNameRef host);
void RyNetworkExecOpenSecureSocket(RyExecContext &context, RyNameRef name, RyNameRef from,
                                   RyNameRef message, RyNameRef host, bool verify);
void RyNetworkExecOpenDatagramSocket(RyExecContext &context, RyNameRef name, RyNameRef from,
                                     RyNameRef message, RyNameRef host);
void RyNetworkExecAcceptConnections(RyExecContext &context, uint16_t port, RyNameRef message);
void RyNetworkExecAcceptDatagramConnections(RyExecContext &context, uint16_t port,
                                            RyNameRef message);
void RyNetworkExecAcceptSecureConnections(RyExecContext &context, uint16_t port, RyNameRef message,
                                          bool verify);
// The unit decides the separator: items a comma, lines a line feed, words a space; any other
// unit reads a count of bytes.
void RyNetworkExecReadFromSocketFor(RyExecContext &context, RyNameRef name, uint32_t count,
                                    uint32_t unit, RyNameRef message);
// A separator beginning with byte 4 reads to the end of the stream.
void RyNetworkExecReadFromSocketUntil(RyExecContext &context, RyNameRef name, RyStringRef separator,
                                      RyNameRef message);
void RyNetworkExecWriteToSocket(RyExecContext &context, RyNameRef name, RyStringRef data,
                                RyNameRef message);
// Binary data goes as its bytes, with no text made of them.
void RyNetworkExecWriteDataToSocket(RyExecContext &context, RyNameRef name, RyDataRef data,
                                    RyNameRef message);
void RyNetworkExecCloseSocket(RyExecContext &context, RyNameRef name);
// Secures an open socket: it runs TLS from its next read or write on.
void RyNetworkExecSecureSocket(RyExecContext &context, RyNameRef name, bool verify, RyNameRef host);

// Functions; each leaves a new string in r_value.
void RyNetworkEvalOpenSockets(RyExecContext &context, RyStringRef &r_value);
void RyNetworkEvalHostAddress(RyExecContext &context, RyNameRef socket, RyStringRef &r_value);
void RyNetworkEvalPeerAddress(RyExecContext &context, RyNameRef socket, RyStringRef &r_value);
void RyNetworkEvalHostName(RyExecContext &context, RyStringRef &r_value);
void RyNetworkEvalHostAddressToName(RyExecContext &context, RyStringRef address,
                                    RyStringRef &r_value);
void RyNetworkEvalHostNameToAddress(RyExecContext &context, RyStringRef name, RyNameRef message,
                                    RyStringRef &r_value);

// URLs, answered by script handlers of the messages "loadURL", "unloadURL", "postURL",
// "getCachedURLs" and "getURLStatus". Deleting a "file:", "binfile:" or "resfile:" URL is done
// here; any other URL is sent as "deleteURL".
void RyNetworkExecDeleteURL(RyExecContext &context, RyStringRef url);
void RyNetworkExecLoadURL(RyExecContext &context, RyStringRef url, RyNameRef message);
void RyNetworkExecUnloadURL(RyExecContext &context, RyStringRef url);
void RyNetworkExecPostToURL(RyExecContext &context, RyValueRef data, RyStringRef url);
void RyNetworkEvalCachedURLs(RyExecContext &context, RyStringRef &r_value);
void RyNetworkEvalURLStatus(RyExecContext &context, RyStringRef url, RyStringRef &r_value);

// Chunks of a URL's contents. The contents as text in a span from 0 left open at the end, as
// data when asked (a byte level); and a put after (1), before (4) or into (7) the span, or into
// the whole contents when there is none, the changed contents then stored back through the URL.
struct RyChunkSpan;
struct RyExecNetwork
{
    static void EvalUrlIntoSpan(RyExecContext &context, RyStringRef url, bool as_data,
                                RyChunkSpan &r_span);
    static void ExecPutIntoUrlChunk(RyExecContext &context, RyValueRef value, uint32_t preposition,
                                    RyStringRef url, RyChunkSpan *span);
};

// Proxy auto-configuration: which proxy the loaded proxy script names for the URL. A call
// with a script replaces the loaded one; every failure answers empty.
void RyNetworkEvalProxyForURL(RyExecContext &context, RyStringRef url, RyStringRef host,
                              RyStringRef script, RyStringRef &r_value);
void RyNetworkEvalProxyForURLCurrent(RyExecContext &context, RyStringRef url, RyStringRef host,
                                     RyStringRef &r_value);

// Global properties.
void RyNetworkGetFtpProxy(RyExecContext &context, RyStringRef &r_value);
void RyNetworkSetFtpProxy(RyExecContext &context, RyStringRef value);
void RyNetworkGetHttpProxy(RyExecContext &context, RyValueRef &r_value);
void RyNetworkSetHttpProxy(RyExecContext &context, RyValueRef value);
void RyNetworkGetHttpHeaders(RyExecContext &context, RyValueRef &r_value);
void RyNetworkSetHttpHeaders(RyExecContext &context, RyValueRef value);
// Milliseconds.
void RyNetworkGetSocketTimeoutInterval(RyExecContext &context, double &r_value);
void RyNetworkSetSocketTimeoutInterval(RyExecContext &context, double value);
void RyNetworkGetDefaultNetworkInterface(RyExecContext &context, RyStringRef &r_value);
void RyNetworkSetDefaultNetworkInterface(RyExecContext &context, RyStringRef value);
void RyNetworkGetAllowDatagramBroadcasts(RyExecContext &context, bool &r_value);
void RyNetworkSetAllowDatagramBroadcasts(RyExecContext &context, bool value);
void RyNetworkGetUrlResponse(RyExecContext &context, RyStringRef &r_value);
void RyNetworkGetSslCertificates(RyExecContext &context, RyStringRef &r_value);
void RyNetworkSetSslCertificates(RyExecContext &context, RyStringRef value);
