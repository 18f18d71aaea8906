// Pieces the cipher and RSA routines share: a string's characters as a block of bytes, and
// failures with the library's own reason attached.
#pragma once

#include <cstdint>

#include "exec/security/ssl_glue.h"

// A string's characters as native bytes, zero-terminated, in a block of its own. Secrets are
// wiped when the block goes.
class RySslBytes
{
  public:
    explicit RySslBytes(bool secret = false) : m_secret(secret) {}
    ~RySslBytes();
    RySslBytes(const RySslBytes &) = delete;
    RySslBytes &operator=(const RySslBytes &) = delete;
    // False when out of memory; a null string gives no bytes.
    [[nodiscard]] bool Set(RyStringRef string);
    const unsigned char *Data() const { return m_bytes; }
    const char *Text() const { return reinterpret_cast<const char *>(m_bytes); }
    uint32_t Size() const { return m_size; }

  private:
    unsigned char *m_bytes = nullptr;
    uint32_t m_size = 0;
    bool m_secret;
};

// Sets the message to the text followed by " (SSL error: %s)" with the reason of the first
// error the library queued, when it queued one; with no text and no queued error the failure
// has no message. Answers false, for the caller to return.
[[nodiscard]] bool RySslFail(RySslFailure &r_failure, const char *text);
// Sets the text as the message, with nothing of the library's.
[[nodiscard]] bool RySslFailPlain(RySslFailure &r_failure, const char *text);
[[nodiscard]] bool RySslFailOutOfMemory(RySslFailure &r_failure);
// The output bytes as a native string; false (out of memory) when it cannot be made.
[[nodiscard]] bool RySslMakeResult(const unsigned char *bytes, uint32_t length,
                                   RyStringRef &r_result, RySslFailure &r_failure);
