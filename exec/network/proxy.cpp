// Proxy auto-configuration: the script a caller gives runs in a JavaScript environment of the
// screen's, kept for the calls that follow without one. It gets two host functions, for name
// resolution and for the machine's own address, and answers through its `__FindProxyForURL`.
// Every failure answers empty and leaves the result alone. A script that runs away is stopped by
// the time limit set here and by the environment's heap limit, and is dropped.
#include <cstdlib>
#include <cstring>
#include <string>

#include "exec/network/names.h"
#include "exec/network/network.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/script_environment.h"

namespace
{

// Seconds a proxy script may run, per load or call.
constexpr double kProxyTimeLimit = 5;

RyScriptEnvironment *s_environment = nullptr;

char *Copy(const std::string &text)
{
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool KeepFirstIPv4(void *context, bool success, bool, const HostSocketAddress *address)
{
    if (!success || address->ipv6) return success;
    *static_cast<std::string *>(context) = HostSocketAddressToText(*address);
    return false;
}

// One host name: its first numeric IPv4 address (proxy scripts compare those), or undefined.
char *DnsResolve(const char *const *arguments, uint32_t count)
{
    if (count != 1 || arguments[0][0] == '\0') return nullptr;
    std::string address;
    if (!RyResolveHostName(arguments[0], false, true, KeepFirstIPv4, &address)) address.clear();
    return address.empty() ? nullptr : Copy(address);
}

char *MyIpAddress(const char *const *, uint32_t count)
{
    if (count != 0) return nullptr;
    return Copy(RyWinsockGetMyIPAddress());
}

void Drop()
{
    if (s_environment != nullptr) s_environment->Release();
    s_environment = nullptr;
}

std::string Utf8(RyStringRef text)
{
    char *chars = nullptr;
    if (text == nullptr || !RyStringConvertToUTF8String(text, chars))
    {
        RyErrorReset();
        return std::string();
    }
    std::string copy = chars;
    RyMemoryDeallocate(chars);
    return copy;
}

} // namespace

void RyNetworkEvalProxyForURL(RyExecContext &context, RyStringRef url, RyStringRef host,
                              RyStringRef script, RyStringRef &r_value)
{
    Drop();
    if (script != nullptr && !RyStringIsEmpty(script))
    {
        RyOwned<RyString> language;
        RyScriptEnvironment *environment = nullptr;
        if (RyStringCreateWithCString("javascript", language.out()))
            environment = RyScreenContextGet().CreateScriptEnvironment(language.get());
        RyStringRef result = nullptr;
        if (environment != nullptr)
        {
            environment->SetTimeLimit(kProxyTimeLimit);
            if (environment->DefineFunction("__dnsResolve", DnsResolve) &&
                environment->DefineFunction("__myIpAddress", MyIpAddress) &&
                environment->Run(script, result) && result != nullptr && !RyStringIsEmpty(result))
                s_environment = environment;
            else
                environment->Release();
        }
        RyValueRelease(result);
        RyErrorReset();
    }
    RyNetworkEvalProxyForURLCurrent(context, url, host, r_value);
}

void RyNetworkEvalProxyForURLCurrent(RyExecContext &, RyStringRef url, RyStringRef host,
                                     RyStringRef &r_value)
{
    char *answer = nullptr;
    if (s_environment != nullptr)
    {
        std::string arguments[2] = {Utf8(url), Utf8(host)};
        const char *pointers[2] = {arguments[0].c_str(), arguments[1].c_str()};
        answer = s_environment->Call("__FindProxyForURL", pointers, 2);
    }
    if (answer == nullptr || !RyStringCreateWithBytes(reinterpret_cast<const uint8_t *>(answer),
                                                      uint32_t(std::strlen(answer)),
                                                      kRyStringEncodingUTF8, false, r_value))
    {
        RyErrorReset();
        r_value = RyValueRetain(kRyEmptyString);
    }
    std::free(answer);
}
