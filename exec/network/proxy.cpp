// Proxy auto-configuration. The proxy script runs in the screen's JavaScript environment, and
// this platform's screen offers none: loading a script never succeeds, no script stays loaded,
// and every question answers empty without touching the result.
#include "exec/network/network.h"

void RyNetworkEvalProxyForURL(RyExecContext &context, RyStringRef url, RyStringRef host,
                              RyStringRef, RyStringRef &r_value)
{
    RyNetworkEvalProxyForURLCurrent(context, url, host, r_value);
}

void RyNetworkEvalProxyForURLCurrent(RyExecContext &, RyStringRef, RyStringRef,
                                     RyStringRef &r_value)
{
    r_value = RyValueRetain(kRyEmptyString);
}
