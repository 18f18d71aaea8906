// TLS for secure sockets.
#include "exec/exec_sockets.h"

std::string RySocketTlsErrorText()
{
    return "cannot load SSL library";
}

int64_t RySocketTlsRead(RySocket &, char *, uint32_t, int &r_reason)
{
    // The reason is set along with the -1, so a caller can tell a broken connection from other
    // failures.
    r_reason = kRySocketBroken;
    return -1;
}

int64_t RySocketTlsWrite(RySocket &, const char *, uint32_t, int &r_reason)
{
    r_reason = kRySocketBroken;
    return -1;
}

void RySocket::MakeSecure(bool verify_peer, RyNameRef host)
{
    // The first call wins: a later one changes neither verify nor the host name.
    if (secure) return;
    tls_flags |= 4;
    secure = true;
    verify = verify_peer;
    if (verify_peer && host != nullptr)
    {
        RyValueRelease(tls_host_name);
        tls_host_name = RyValueRetain(host);
    }
}
