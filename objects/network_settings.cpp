// The network settings' storage and defaults.
#include "objects/network_settings.h"

#include "foundation/values/value.h"

RyValueRef RyHttpProxy = nullptr;
RyValueRef RyHttpHeaders = nullptr;
std::string RyFtpProxyHost;
uint16_t RyFtpProxyPort = 0;
bool RySocketAllowDatagramBroadcasts = false;
std::string RySocketDefaultNetworkInterface;
std::string RySslCertificates;

void RyNetworkSettingsReset()
{
    RyNetworkSettingsSetHttpProxy(nullptr);
    RyValueRelease(RyHttpHeaders);
    RyHttpHeaders = nullptr;
    RyFtpProxyHost.clear();
    RyFtpProxyPort = 0;
    RySocketAllowDatagramBroadcasts = false;
    RySocketDefaultNetworkInterface.clear();
    RySslCertificates.clear();
}

void RyNetworkSettingsSetHttpProxy(RyValueRef value)
{
    RyValueRef old = RyHttpProxy;
    RyHttpProxy = RyValueRetain(value);
    RyValueRelease(old);
}
