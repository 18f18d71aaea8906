// The cipher and RSA routines: the operands go to the security library's glue, and its answer
// goes into "it". A failure the glue explains leaves "it" alone with the explanation in the
// result; one it cannot explain is an execution error.
#include "exec/security/security.h"
#include "exec/security/ssl_glue.h"
#include "foundation/values/owned.h"

namespace
{

enum : uint16_t
{
    kExecErrorOutOfMemory = 1,
    // A failure with neither a message nor a cause of its own, such as a key size the glue
    // refuses: the operands were wrong.
    kExecErrorOperand = 368,
};

void Answer(RyExecContext &context, bool done, RyStringRef output, const RySslFailure &failure)
{
    if (done)
        context.SetItToValue(RyValueOf(output));
    else if (failure.message != nullptr)
        context.SetTheResultToValue(RyValueOf(failure.message));
    else
        context.Throw(failure.out_of_memory ? kExecErrorOutOfMemory : kExecErrorOperand);
}

} // namespace

void RyExecSecurity::CipherOperation(RyExecContext &context, bool decrypt, RyStringRef data,
                                     RyNameRef cipher, RyStringRef secret, bool password,
                                     RyStringRef salt, RyStringRef iv, uint16_t bits)
{
    context.SetTheResultToEmpty();
    RyOwned<RyString> output;
    RySslFailure failure;
    bool done = RySslEncryptDecrypt(decrypt, cipher, data, secret, password, salt, iv, bits,
                                    output.out(), failure);
    Answer(context, done, output, failure);
}

void RyExecSecurity::RsaOperation(RyExecContext &context, bool decrypt, RyStringRef data,
                                  bool public_key, RyStringRef key, RyStringRef passphrase)
{
    context.SetTheResultToEmpty();
    RyOwned<RyString> output;
    RySslFailure failure;
    bool done =
        RySslRsaEncryptDecrypt(!decrypt, public_key, data, key, passphrase, output.out(), failure);
    Answer(context, done, output, failure);
}

void RyExecSecurity::ExecEncryptWithPassword(RyExecContext &context, RyStringRef data,
                                             RyNameRef cipher, RyStringRef password,
                                             RyStringRef salt, RyStringRef iv, uint16_t bits)
{
    CipherOperation(context, false, data, cipher, password, true, salt, iv, bits);
}

void RyExecSecurity::ExecDecryptWithPassword(RyExecContext &context, RyStringRef data,
                                             RyNameRef cipher, RyStringRef password,
                                             RyStringRef salt, RyStringRef iv, uint16_t bits)
{
    CipherOperation(context, true, data, cipher, password, true, salt, iv, bits);
}

void RyExecSecurity::ExecEncryptWithKey(RyExecContext &context, RyStringRef data, RyNameRef cipher,
                                        RyStringRef key, RyStringRef iv, uint16_t bits)
{
    CipherOperation(context, false, data, cipher, key, false, nullptr, iv, bits);
}

void RyExecSecurity::ExecDecryptWithKey(RyExecContext &context, RyStringRef data, RyNameRef cipher,
                                        RyStringRef key, RyStringRef iv, uint16_t bits)
{
    CipherOperation(context, true, data, cipher, key, false, nullptr, iv, bits);
}

void RyExecSecurity::ExecRsaEncrypt(RyExecContext &context, RyStringRef data, bool public_key,
                                    RyStringRef key, RyStringRef passphrase)
{
    RsaOperation(context, false, data, public_key, key, passphrase);
}

void RyExecSecurity::ExecRsaDecrypt(RyExecContext &context, RyStringRef data, bool public_key,
                                    RyStringRef key, RyStringRef passphrase)
{
    RsaOperation(context, true, data, public_key, key, passphrase);
}
