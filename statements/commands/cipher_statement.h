// "encrypt" and "decrypt": a text through a named cipher with a key or a password (with an
// optional salt, initialisation vector and key size), or through RSA with a public or private
// key and an optional passphrase. The output goes into "it"; a failure the security service
// explains leaves "it" alone and its message in the result.
#pragma once

#include <cstdint>

#include "script/node_parts.h"

class RyEncryptStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

    // Set by the factory for "decrypt".
    bool decrypt = false;

  private:
    RyParseStatus ParseRsa(RyTokenScanner &scanner);
    RyParseStatus ParseCipher(RyTokenScanner &scanner);
    void ExecRsa(RyExecContext &context);
    void ExecCipher(RyExecContext &context);

    RyExpressionSlot m_source;
    RyExpressionSlot m_cipher;
    // The key, or the password when m_password is set.
    RyExpressionSlot m_key;
    RyExpressionSlot m_salt;
    RyExpressionSlot m_iv;
    RyExpressionSlot m_bits;
    RyExpressionSlot m_passphrase;
    bool m_password = false;
    bool m_rsa = false;
    bool m_public_key = false;
};
