// The interprocess-message and cipher routines of the runtime library. This build has no
// transport to other programs: each message routine checks its operands and answers "not
// supported" in the result. The ciphers need the security library, which is not loaded here.
#pragma once

#include "script/exec_context.h"

struct RyExecSecurity
{
    // "send … to program": the event type is null when none was given.
    static void ExecSendToProgram(RyExecContext &context, RyStringRef message, RyStringRef program,
                                  RyStringRef event_type, bool wait_for_reply);
    // "reply": the keyword is null when none was given; "reply error" takes none.
    static void ExecReplyWithKeyword(RyExecContext &context, RyStringRef message,
                                     RyStringRef keyword);
    static void ExecReplyError(RyExecContext &context, RyStringRef message);

    // The symmetric ciphers and RSA (exec_ciphers.cpp). The output goes into "it"; a failure
    // with a message leaves "it" alone and the message in the result. A missing salt or
    // initialisation vector is null; 0 key bits is the cipher's own size.
    static void ExecEncryptWithPassword(RyExecContext &context, RyStringRef data, RyNameRef cipher,
                                        RyStringRef password, RyStringRef salt, RyStringRef iv,
                                        uint16_t bits);
    static void ExecDecryptWithPassword(RyExecContext &context, RyStringRef data, RyNameRef cipher,
                                        RyStringRef password, RyStringRef salt, RyStringRef iv,
                                        uint16_t bits);
    static void ExecEncryptWithKey(RyExecContext &context, RyStringRef data, RyNameRef cipher,
                                   RyStringRef key, RyStringRef iv, uint16_t bits);
    static void ExecDecryptWithKey(RyExecContext &context, RyStringRef data, RyNameRef cipher,
                                   RyStringRef key, RyStringRef iv, uint16_t bits);
    static void ExecRsaEncrypt(RyExecContext &context, RyStringRef data, bool public_key,
                               RyStringRef key, RyStringRef passphrase);
    static void ExecRsaDecrypt(RyExecContext &context, RyStringRef data, bool public_key,
                               RyStringRef key, RyStringRef passphrase);
    // The shared workers.
    static void CipherOperation(RyExecContext &context, bool decrypt, RyStringRef data,
                                RyNameRef cipher, RyStringRef secret, bool password,
                                RyStringRef salt, RyStringRef iv, uint16_t bits);
    static void RsaOperation(RyExecContext &context, bool decrypt, RyStringRef data,
                             bool public_key, RyStringRef key, RyStringRef passphrase);
};
