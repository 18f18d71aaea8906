// Binding the SSL and crypto libraries by name at run time. The crypto library is opened
// first, since the SSL library needs it; a function is looked up in the SSL library and then in
// the crypto library.
#include "exec/security/ssl_library.h"

#include <cstring>
#include <string>

#include "objects/engine/startup.h"
#include "platform/host/host_library.h"
#include "script/random_generator.h"

namespace
{

constexpr const char *kSslLibrary = "libssl.so.3";
constexpr const char *kCryptoLibrary = "libcrypto.so.3";
// Fed to the library's generator at start, and the source of the engine's new random seed.
constexpr int kSeedLength = 16;

RySslLibrary s_library;
bool s_ready = false;
void *s_ssl = nullptr;
void *s_crypto = nullptr;
std::string s_ssl_file = kSslLibrary;
std::string s_crypto_file = kCryptoLibrary;
void (*s_release)() = nullptr;

void *Find(const char *name)
{
    void *address = HostLibraryLookup(s_ssl, name);
    return address != nullptr ? address : HostLibraryLookup(s_crypto, name);
}

template <typename T> bool Bind(const char *name, T &r_slot)
{
    r_slot = reinterpret_cast<T>(Find(name));
    return r_slot != nullptr;
}

void Unload()
{
    if (s_ready && s_release != nullptr) s_release();
    if (s_ssl != nullptr) HostLibraryClose(s_ssl);
    if (s_crypto != nullptr) HostLibraryClose(s_crypto);
    s_ssl = s_crypto = nullptr;
    s_ready = false;
    RyEngineSslFinalize = nullptr;
}

// The engine's seed takes its first 32 bits from the library; the generator itself goes on
// from where it was.
void SeedFromLibrary()
{
    unsigned char bytes[kSeedLength] = {};
    (void)s_library.RAND_bytes(bytes, kSeedLength);
    s_library.RAND_seed(bytes, kSeedLength);
    uint32_t seed;
    std::memcpy(&seed, bytes, sizeof seed);
    RyRandomSeed = seed;
}

} // namespace

bool RySslInitialize()
{
    if (s_ready) return true;
    Unload();
    s_crypto = HostLibraryOpen(s_crypto_file.c_str());
    if (s_crypto != nullptr) s_ssl = HostLibraryOpen(s_ssl_file.c_str());
    if (s_ssl == nullptr)
    {
        Unload();
        return false;
    }
    bool bound = true;
#define RY_SSL_FUNCTION(name) bound = bound && Bind(#name, s_library.name);
#include "exec/security/ssl_library_functions.inc"
#undef RY_SSL_FUNCTION
    (void)Bind("OBJ_NAME_do_all_sorted", s_library.OBJ_NAME_do_all_sorted);
    if (!bound || s_library.OPENSSL_init_ssl(0, nullptr) != 1)
    {
        Unload();
        return false;
    }
    SeedFromLibrary();
    s_ready = true;
    RyEngineSslFinalize = RySslFinalize;
    return true;
}

void RySslFinalize()
{
    Unload();
}

bool RySslIsLoaded()
{
    return s_ready;
}

void RySslUseLibraryFiles(const char *crypto, const char *ssl)
{
    Unload();
    s_crypto_file = crypto != nullptr ? crypto : kCryptoLibrary;
    s_ssl_file = ssl != nullptr ? ssl : kSslLibrary;
}

void RySslSetReleaseHook(void (*release)())
{
    s_release = release;
}

const RySslLibrary &RySsl()
{
    return s_library;
}
