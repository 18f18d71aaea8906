// Cipher texts come from anywhere: decrypting any bytes under a password, envelope or not,
// either answers bytes or fails with the library's reason, never with nothing to say. What it
// answers for an envelope encrypts back, under the envelope's salt, to exactly the input; and
// any input encrypts and decrypts back to itself.
#include <cstring>
#include <string>

#include "exec/security/ssl_glue.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/values/name.h"

namespace
{

RyStringRef Bytes(const std::string &bytes)
{
    RyStringRef string = nullptr;
    RY_FUZZ_CHECK(RyStringCreateWithNativeChars(bytes.data(), uint32_t(bytes.size()), string));
    return string;
}

std::string Text(RyStringRef string)
{
    std::string bytes(RyStringGetLength(string), '\0');
    (void)RyStringGetNativeChars(string, RyRange{0, uint32_t(bytes.size())}, bytes.data());
    return bytes;
}

// Runs the cipher; true with the output, false with the failure's message checked present.
bool Run(bool decrypt, RyNameRef cipher, const std::string &input, RyStringRef password,
         RyStringRef salt, std::string &r_output)
{
    RyOwned<RyString> data(Bytes(input)), output;
    RySslFailure failure;
    if (!RySslEncryptDecrypt(decrypt, cipher, data, password, true, salt, nullptr, 0, output.out(),
                             failure))
    {
        RY_FUZZ_CHECK(failure.message != nullptr && !failure.out_of_memory);
        return false;
    }
    r_output = Text(output);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    static const bool loaded = RySslInitialize();
    RY_FUZZ_CHECK(loaded);
    if (size > 4096) return 0;
    std::string input(reinterpret_cast<const char *>(data), size);
    RyOwned<RyName> cipher;
    RY_FUZZ_CHECK(RyNameCreateWithNativeChars("aes-128-cbc", 11, cipher.out()));
    RyOwned<RyString> password(Bytes("pw"));

    std::string plain;
    bool enveloped = size >= kRySslEnvelopeLength && std::memcmp(data, "Salted__", 8) == 0;
    if (Run(true, cipher, input, password, nullptr, plain) && enveloped)
    {
        RyOwned<RyString> salt(Bytes(input.substr(8, kRySslSaltLength)));
        std::string again;
        RY_FUZZ_CHECK(Run(false, cipher, plain, password, salt, again));
        RY_FUZZ_CHECK(again == input);
    }

    std::string sealed, opened;
    RY_FUZZ_CHECK(Run(false, cipher, input, password, nullptr, sealed));
    RY_FUZZ_CHECK(sealed.size() >= kRySslEnvelopeLength && sealed.compare(0, 8, "Salted__") == 0);
    RY_FUZZ_CHECK(Run(true, cipher, sealed, password, nullptr, opened));
    RY_FUZZ_CHECK(opened == input);
    RyFuzzDropError();
    return 0;
}
