// The cipher and RSA routines. Both workers hand their operands to the security service; this
// build loads no security library, so the service answers its "not found" message, which goes
// into the result while "it" keeps what it held.
#include "exec/exec_security.h"

namespace
{

constexpr const char *kNoSecurityLibrary = "ssl library not found";

} // namespace

void RyExecSecurity::CipherOperation(RyExecContext &context, bool, RyStringRef, RyNameRef,
                                     RyStringRef, bool, RyStringRef, RyStringRef, uint16_t)
{
    context.SetTheResultToStaticCString(kNoSecurityLibrary);
}

void RyExecSecurity::RsaOperation(RyExecContext &context, bool, RyStringRef, bool, RyStringRef,
                                  RyStringRef)
{
    context.SetTheResultToStaticCString(kNoSecurityLibrary);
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
