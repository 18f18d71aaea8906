// The interprocess-message, alternate-language and cipher routines of the runtime library.
// This build has no transport to other programs: after their checks the message routines
// answer "not supported" in the result. Alternate languages go to the build variant's hook.
// The ciphers, RSA and random bytes need the security library, loaded on first use.
#pragma once

#include <cstdint>

#include "script/exec_context.h"

struct RyExecSecurity
{
    // "send … to program": the event type is null when none was given; one that is given must
    // be eight characters long (529), and processes must be permitted (681).
    static void ExecSendToProgram(RyExecContext &context, RyStringRef message, RyStringRef program,
                                  RyStringRef event_type, bool wait_for_reply);
    // "reply": the keyword is null when none was given; "reply error" takes none.
    static void ExecReplyWithKeyword(RyExecContext &context, RyStringRef message,
                                     RyStringRef keyword);
    static void ExecReplyError(RyExecContext &context, RyStringRef message);

    // That many bytes from the system's cryptographic random source, the result emptied; when
    // they cannot be had (memory included), "error: could not get random bytes" in the result
    // and no bytes; 720 when the security library cannot be loaded (local.cpp).
    static void EvalRandomBytes(RyExecContext &context, uint32_t count, RyDataRef &r_bytes);
    // The security library's cipher list, one "name,bits" a line; without the library it is
    // empty with "ssl library not found" in the result. The alternate languages are the system's
    // (empty when the doalternate category is forbidden), and the deploy mode has no encryption of
    // its own, so ryEncrypt fails without a code.
    static void EvalCipherNames(RyExecContext &context, RyStringRef &r_names);
    static void EvalAlternateLanguages(RyExecContext &context, RyStringRef &r_names);
    static void EvalRyEncrypt(RyExecContext &context, RyStringRef value, RyStringRef &r_result);
    // "request appleevent": the part (2 class, 3 data, 4 id, 6 return id, 7 sender) of the
    // incoming message, the keyword null when none was given; "request … from program".
    // What they answer goes into "it".
    static void ExecRequestMessageData(RyExecContext &context, uint32_t part, RyStringRef keyword);
    static void ExecRequestFromProgram(RyExecContext &context, RyStringRef what,
                                       RyStringRef program);
    // "do … as" a language: 697 when alternate languages are forbidden, else the build
    // variant runs it (this one records 702).
    static void ExecDoAsAlternateLanguage(RyExecContext &context, RyStringRef script,
                                          RyStringRef language);
    // The symmetric ciphers and RSA (ciphers.cpp). The output goes into "it"; a failure
    // with a message leaves "it" alone and the message in the result, and one without is an
    // execution error. A missing salt or initialisation vector is null; 0 key bits is the
    // cipher's own size.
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
