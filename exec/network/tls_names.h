// Whether a name a certificate is issued for covers the host a socket was opened to. DNS names
// compare ASCII caselessly, as the DNS does; "*" stands only as the whole left-most label of a
// name with at least two labels after it, for exactly one label of a host name; an IP literal is
// covered only by an IP address entry of the same bytes. A name or host holding a zero byte
// matches nothing.
#pragma once

#include <string>

// A DNS name entry (or a common name) against the host; never covers an IP literal.
bool RyTlsMatchHostName(const std::string &pattern, const std::string &host);
// An IP address entry's raw bytes (4 or 16) against the host; only an IP literal can match.
bool RyTlsMatchIpAddress(const std::string &entry, const std::string &host);
// Whether the host is an IP literal, which is checked against address entries only and sent
// to the peer as no server name.
bool RyTlsHostIsIpLiteral(const std::string &host);
