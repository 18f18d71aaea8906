// RSA with PKCS #1 v1.5 padding under PEM keys. A public key may come as a subject public key
// ("PUBLIC KEY") or as a bare RSA key ("RSA PUBLIC KEY"); a private key in any form the
// library reads, encrypted under the passphrase or not.
#include "exec/security/ssl_glue_internal.h"
#include "exec/security/ssl_library.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

// The padding takes 11 bytes of every block.
constexpr int kPaddingLength = 11;

// The passphrase always goes to the library as its password data: without one, the library
// would ask for it on the terminal.
RSA *ReadKey(const RySslBytes &pem, bool public_key, const RySslBytes &passphrase)
{
    const RySslLibrary &ssl = RySsl();
    void *phrase = const_cast<char *>(passphrase.Text());
    BIO *stream = ssl.BIO_new_mem_buf(pem.Data(), int(pem.Size()));
    if (stream == nullptr) return nullptr;
    EVP_PKEY *generic = public_key ? ssl.PEM_read_bio_PUBKEY(stream, nullptr, nullptr, phrase)
                                   : ssl.PEM_read_bio_PrivateKey(stream, nullptr, nullptr, phrase);
    ssl.BIO_free(stream);
    RSA *key = nullptr;
    if (generic != nullptr)
    {
        key = ssl.EVP_PKEY_get1_RSA(generic);
        ssl.EVP_PKEY_free(generic);
    }
    else if (public_key)
    {
        stream = ssl.BIO_new_mem_buf(pem.Data(), int(pem.Size()));
        if (stream == nullptr) return nullptr;
        key = ssl.PEM_read_bio_RSAPublicKey(stream, nullptr, nullptr, phrase);
        ssl.BIO_free(stream);
    }
    return key;
}

class RsaKey
{
  public:
    explicit RsaKey(RSA *key) : m_key(key) {}
    ~RsaKey()
    {
        if (m_key != nullptr) RySsl().RSA_free(m_key);
    }
    RsaKey(const RsaKey &) = delete;
    RsaKey &operator=(const RsaKey &) = delete;
    RSA *Get() const { return m_key; }

  private:
    RSA *m_key;
};

// The output, wiped when it goes: what a private key decrypted may be a secret of its own.
struct Output
{
    unsigned char *bytes = nullptr;
    size_t size = 0;
    ~Output()
    {
        if (bytes == nullptr) return;
        RyMemoryClearSecure(bytes, size);
        RyMemoryDeallocate(bytes);
    }
};

} // namespace

bool RySslRsaEncryptDecrypt(bool encrypt, bool public_key, RyStringRef data, RyStringRef key,
                            RyStringRef passphrase, RyStringRef &r_result, RySslFailure &r_failure)
{
    if (!RySslInitialize())
        return RySslFailPlain(r_failure, "error: ssl library initialization failed");
    const RySslLibrary &ssl = RySsl();
    ssl.ERR_clear_error();
    RySslBytes input, pem(true), phrase(true);
    if (!input.Set(data) || !pem.Set(key) || !phrase.Set(passphrase))
        return RySslFailOutOfMemory(r_failure);
    if (pem.Size() > uint32_t(INT32_MAX) || input.Size() > uint32_t(INT32_MAX))
        return RySslFail(r_failure, "error: invalid key");
    RsaKey rsa(ReadKey(pem, public_key, phrase));
    if (rsa.Get() == nullptr) return RySslFail(r_failure, "error: invalid key");
    int size = ssl.RSA_size(rsa.Get());
    if (size <= 0) return RySslFail(r_failure, "error: invalid key");
    Output output;
    void *block;
    if (!RyMemoryAllocate(size_t(size), block))
    {
        RyErrorReset();
        return RySslFailOutOfMemory(r_failure);
    }
    output.bytes = static_cast<unsigned char *>(block);
    output.size = size_t(size);
    int length = int(input.Size());
    int result;
    if (encrypt)
    {
        if (length > size - kPaddingLength) return RySslFail(r_failure, "error: message too large");
        result = public_key ? ssl.RSA_public_encrypt(length, input.Data(), output.bytes, rsa.Get(),
                                                     RSA_PKCS1_PADDING)
                            : ssl.RSA_private_encrypt(length, input.Data(), output.bytes, rsa.Get(),
                                                      RSA_PKCS1_PADDING);
    }
    else
    {
        if (length != size) return RySslFail(r_failure, "error: invalid message size");
        result = public_key ? ssl.RSA_public_decrypt(length, input.Data(), output.bytes, rsa.Get(),
                                                     RSA_PKCS1_PADDING)
                            : ssl.RSA_private_decrypt(length, input.Data(), output.bytes, rsa.Get(),
                                                      RSA_PKCS1_PADDING);
    }
    if (result < 0) return RySslFail(r_failure, "error: SSL operation failed");
    return RySslMakeResult(output.bytes, uint32_t(result), r_result, r_failure);
}
