// The named symmetric ciphers and their password envelope, and the list of cipher names. The
// envelope and its key derivation are those of the library's own command-line tool with MD5 and
// one round, so that what one makes the other reads.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "exec/security/ssl_glue_internal.h"
#include "exec/security/ssl_library.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

constexpr char kEnvelopeMagic[] = "Salted__";
constexpr uint32_t kMagicLength = 8;
// The initialisation vector area: no cipher of the library has a longer one.
constexpr uint32_t kIvLength = EVP_MAX_IV_LENGTH;
// Room for the largest key a script may ask for and for any cipher's own key.
constexpr uint32_t kKeyArea = kRySslMaxKeyBits / 8 + EVP_MAX_KEY_LENGTH;
// The output area beyond the input: a block of padding and the envelope, with room to spare.
constexpr uint32_t kOutputSlack = 18;
// The library counts lengths in int: longer inputs go through it in pieces.
constexpr uint32_t kUpdatePiece = 1u << 26;

class CipherContext
{
  public:
    CipherContext() : m_context(RySsl().EVP_CIPHER_CTX_new()) {}
    ~CipherContext()
    {
        if (m_context != nullptr) RySsl().EVP_CIPHER_CTX_free(m_context);
    }
    CipherContext(const CipherContext &) = delete;
    CipherContext &operator=(const CipherContext &) = delete;
    EVP_CIPHER_CTX *Get() const { return m_context; }

  private:
    EVP_CIPHER_CTX *m_context;
};

// Key material on the stack, wiped when the routine ends.
struct Secrets
{
    unsigned char key[kKeyArea] = {};
    unsigned char iv[kIvLength] = {};
    ~Secrets()
    {
        RyMemoryClearSecure(key, sizeof key);
        RyMemoryClearSecure(iv, sizeof iv);
    }
};

struct Output
{
    unsigned char *bytes = nullptr;
    ~Output() { RyMemoryDeallocate(bytes); }
};

// Runs the context over the input into the output; the number of bytes written, or -1 when
// the library failed.
int64_t Transform(EVP_CIPHER_CTX *context, const unsigned char *input, uint32_t length,
                  unsigned char *r_output)
{
    const RySslLibrary &ssl = RySsl();
    int64_t written = 0;
    for (uint32_t done = 0; done < length;)
    {
        uint32_t piece = std::min(length - done, kUpdatePiece);
        int count = 0;
        if (ssl.EVP_CipherUpdate(context, r_output + written, &count, input + done, int(piece)) !=
            1)
            return -1;
        written += count;
        done += piece;
    }
    int count = 0;
    if (ssl.EVP_CipherFinal(context, r_output + written, &count) != 1) return -1;
    return written + count;
}

} // namespace

bool RySslEncryptDecrypt(bool decrypt, RyNameRef cipher, RyStringRef data, RyStringRef secret,
                         bool is_password, RyStringRef salt, RyStringRef iv, uint16_t key_bits,
                         RyStringRef &r_result, RySslFailure &r_failure)
{
    if (!RySslInitialize()) return RySslFailPlain(r_failure, "ssl library not found");
    const RySslLibrary &ssl = RySsl();
    // Only what this call queues may explain its failure.
    ssl.ERR_clear_error();
    if (key_bits > kRySslMaxKeyBits) return false;
    RySslBytes name, input, secret_bytes(true), salt_bytes, iv_bytes(true);
    if (!name.Set(RyNameGetString(cipher)) || !input.Set(data) || !secret_bytes.Set(secret) ||
        !salt_bytes.Set(salt) || !iv_bytes.Set(iv))
        return RySslFailOutOfMemory(r_failure);
    const EVP_CIPHER *type = ssl.EVP_get_cipherbyname(name.Text());
    if (type == nullptr) return RySslFailPlain(r_failure, "invalid cipher name");

    int encrypt = decrypt ? 0 : 1;
    CipherContext context;
    EVP_CIPHER_CTX *ctx = context.Get();
    if (ctx == nullptr || ssl.EVP_CIPHER_CTX_reset(ctx) != 1 ||
        ssl.EVP_CipherInit(ctx, type, nullptr, nullptr, encrypt) != 1 ||
        (key_bits != 0 && ssl.EVP_CIPHER_CTX_set_key_length(ctx, key_bits / 8) != 1))
        return RySslFail(r_failure, nullptr);
    int key_length = ssl.EVP_CIPHER_CTX_get_key_length(ctx);
    if (key_length <= 0 || uint32_t(key_length) > kKeyArea) return RySslFail(r_failure, nullptr);

    Secrets secrets;
    unsigned char salt_area[kRySslSaltLength] = {};
    const unsigned char *source = input.Data();
    uint32_t source_length = input.Size();
    if (is_password)
    {
        bool salted = salt_bytes.Size() != 0;
        if (salted)
            std::memcpy(salt_area, salt_bytes.Data(),
                        std::min(salt_bytes.Size(), kRySslSaltLength));
        if (decrypt && source_length >= kRySslEnvelopeLength &&
            std::memcmp(source, kEnvelopeMagic, kMagicLength) == 0)
        {
            if (!salted) std::memcpy(salt_area, source + kMagicLength, kRySslSaltLength);
            salted = true;
            source += kRySslEnvelopeLength;
            source_length -= kRySslEnvelopeLength;
        }
        if (!salted && ssl.RAND_bytes(salt_area, int(kRySslSaltLength)) != 1)
            return RySslFail(r_failure, nullptr);
        if (ssl.EVP_BytesToKey(type, ssl.EVP_md5(), salt_area, secret_bytes.Data(),
                               int(secret_bytes.Size()), 1, secrets.key, secrets.iv) <= 0)
            return RySslFail(r_failure, nullptr);
    }
    else
    {
        if (secret_bytes.Size() != uint32_t(key_length))
            return RySslFailPlain(r_failure, "invalid keystring for specified keysize");
        std::memcpy(secrets.key, secret_bytes.Data(), secret_bytes.Size());
    }
    if (iv_bytes.Size() != 0)
    {
        std::memset(secrets.iv, 0, sizeof secrets.iv);
        std::memcpy(secrets.iv, iv_bytes.Data(), std::min(iv_bytes.Size(), kIvLength));
    }

    // The second start keeps the cipher and the key length chosen above: starting again with
    // the cipher would reset the length, and the key would be set up at the default one.
    if (ssl.EVP_CipherInit(ctx, nullptr, secrets.key, secrets.iv, encrypt) != 1)
        return RySslFail(r_failure, nullptr);

    size_t capacity =
        size_t(source_length) + size_t(ssl.EVP_CIPHER_CTX_get_block_size(ctx)) + kOutputSlack;
    Output output;
    void *block;
    if (!RyMemoryAllocate(capacity, block))
    {
        RyErrorReset();
        return RySslFailOutOfMemory(r_failure);
    }
    output.bytes = static_cast<unsigned char *>(block);
    uint32_t header = 0;
    if (is_password && !decrypt)
    {
        std::memcpy(output.bytes, kEnvelopeMagic, kMagicLength);
        std::memcpy(output.bytes + kMagicLength, salt_area, kRySslSaltLength);
        header = kRySslEnvelopeLength;
    }
    int64_t written = Transform(ctx, source, source_length, output.bytes + header);
    if (written < 0) return RySslFail(r_failure, nullptr);
    if (uint64_t(written) + header > UINT32_MAX) return RySslFailOutOfMemory(r_failure);
    return RySslMakeResult(output.bytes, uint32_t(written) + header, r_result, r_failure);
}

namespace
{

struct NameWalk
{
    std::string list;
    bool failed = false;
};

void AddCipherName(const OBJ_NAME *entry, void *context)
{
    auto *walk = static_cast<NameWalk *>(context);
    if (walk->failed || entry == nullptr || entry->name == nullptr) return;
    const char *name = entry->name;
    if (name[0] < 'a' || name[0] > 'z') return;
    const EVP_CIPHER *cipher = RySsl().EVP_get_cipherbyname(name);
    try
    {
        if (!walk->list.empty()) walk->list += '\n';
        walk->list += name;
        if (cipher != nullptr)
        {
            walk->list += ',';
            walk->list += std::to_string(RySsl().EVP_CIPHER_get_key_length(cipher) * 8);
        }
    }
    catch (const std::bad_alloc &)
    {
        walk->failed = true;
    }
}

} // namespace

bool RySslGetCipherNames(RyStringRef &r_names, RySslFailure &r_failure)
{
    if (!RySslInitialize()) return RySslFailPlain(r_failure, "ssl library not found");
    NameWalk walk;
    // A library without the walk has no list to give.
    if (RySsl().OBJ_NAME_do_all_sorted != nullptr)
        RySsl().OBJ_NAME_do_all_sorted(OBJ_NAME_TYPE_CIPHER_METH, AddCipherName, &walk);
    if (walk.failed) return RySslFailOutOfMemory(r_failure);
    return RySslMakeResult(reinterpret_cast<const unsigned char *>(walk.list.data()),
                           uint32_t(walk.list.size()), r_names, r_failure);
}
