// The engine-wide network settings that scripts set through global properties and that the
// socket layer and start-up read; engine start-up puts them back to their defaults.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/values/value.h"

// "httpproxy" and "httpheaders": any value, kept as given; the empty text by default.
extern RyValueRef RyHttpProxy;
extern RyValueRef RyHttpHeaders;
// "ftpproxy": a host (empty for none) and its port.
extern std::string RyFtpProxyHost;
extern uint16_t RyFtpProxyPort;
// "allowdatagrambroadcasts": whether new datagram sockets may send to broadcast addresses.
extern bool RySocketAllowDatagramBroadcasts;
// "defaultnetworkinterface": the text holding the dotted IPv4 address to bind to; empty for
// none.
extern std::string RySocketDefaultNetworkInterface;
// "sslcertificates": CA files and folders, one a line; empty for the system's own roots.
extern std::string RySslCertificates;

// Back to the defaults; the socket time-out is the open tables' own.
void RyNetworkSettingsReset();
// Replaces the HTTP proxy setting (retained); a system setting not yet read is then never read.
void RyNetworkSettingsSetHttpProxy(RyValueRef value);
// The HTTP proxy setting, after the system's own has been read when it is still pending.
RyValueRef RyNetworkSettingsGetHttpProxy();
// Start-up leaves the system's proxy setting to be read on the first ask: opening the system's
// settings store costs more than the rest of a headless start together. Null forgets it.
void RyNetworkSettingsDeferSystemProxy(void (*reader)());
