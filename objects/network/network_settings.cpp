// The network settings' storage and defaults.
#include "objects/network/network_settings.h"

#include "foundation/values/value.h"

// Keeps the settings in globals that are read directly, except that the HTTP proxy goes through a
// setter and getter so the system's own value can be fetched on the first ask.
RyValueRef RyHttpProxy = nullptr;
RyValueRef RyHttpHeaders = nullptr;
std::string RyFtpProxyHost;
uint16_t RyFtpProxyPort = 0;
bool RySocketAllowDatagramBroadcasts = false;
std::string RySocketDefaultNetworkInterface;
std::string RySslCertificates;

namespace
{

void (*s_system_proxy_reader)() = nullptr;

} // namespace

void RyNetworkSettingsReset()
{
    // The setter also drops a pending reader, so a reader has to be deferred after the reset, not
    // before it.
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
    s_system_proxy_reader = nullptr;
    RyValueRef old = RyHttpProxy;
    // Retained before the old value is released, since both may be the same value.
    RyHttpProxy = RyValueRetain(value);
    RyValueRelease(old);
}

RyValueRef RyNetworkSettingsGetHttpProxy()
{
    // Taken first: the reader sets the proxy through the setter.
    if (void (*reader)() = s_system_proxy_reader)
    {
        s_system_proxy_reader = nullptr;
        reader();
    }
    // No reference is added for the caller.
    return RyHttpProxy;
}

void RyNetworkSettingsDeferSystemProxy(void (*reader)())
{
    s_system_proxy_reader = reader;
}
