// Binding the SSL and crypto libraries by name at run time. The crypto library is opened
// first, since the SSL library needs it; a function is looked up in the SSL library and then in
// the crypto library.
#include "exec/ssl_library.h"

#include "platform/host/host_library.h"

namespace
{

constexpr const char *kSslLibrary = "libssl.so.3";
constexpr const char *kCryptoLibrary = "libcrypto.so.3";

RySslLibrary s_library;
bool s_ready = false;

template <typename T> bool Bind(void *ssl, void *crypto, const char *name, T &r_slot)
{
    void *address = HostLibraryLookup(ssl, name);
    if (address == nullptr) address = HostLibraryLookup(crypto, name);
    r_slot = reinterpret_cast<T>(address);
    return address != nullptr;
}

} // namespace

bool RySslInitialize()
{
    if (s_ready) return true;
    void *crypto = HostLibraryOpen(kCryptoLibrary);
    if (crypto == nullptr) return false;
    void *ssl = HostLibraryOpen(kSslLibrary);
    if (ssl == nullptr)
    {
        HostLibraryClose(crypto);
        return false;
    }
    bool bound = true;
#define RY_SSL_FUNCTION(name) bound = bound && Bind(ssl, crypto, #name, s_library.name);
#include "exec/ssl_library_functions.inc"
#undef RY_SSL_FUNCTION
    if (!bound || s_library.OPENSSL_init_ssl(0, nullptr) != 1)
    {
        HostLibraryClose(ssl);
        HostLibraryClose(crypto);
        return false;
    }
    // The libraries stay loaded for the rest of the process.
    s_ready = true;
    return true;
}

const RySslLibrary &RySsl()
{
    return s_library;
}
