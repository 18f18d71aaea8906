// The shared pieces of the cipher and RSA routines.
#include <cstdio>
#include <cstring>

#include "exec/security/ssl_glue_internal.h"
#include "exec/security/ssl_library.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

// Holds the pieces that carry data between the engine's strings and the SSL library. Input goes
// through Set into a zero-terminated native copy owned by the block, and output comes back through
// RySslMakeResult. The failure helpers fill the caller's RySslFailure and answer false, so a
// routine can return their answer directly. A message that cannot be created turns into the
// out-of-memory flag.
RySslBytes::~RySslBytes()
{
    if (m_bytes == nullptr) return;
    if (m_secret) RyMemoryClearSecure(m_bytes, m_size);
    RyMemoryDeallocate(m_bytes);
}

bool RySslBytes::Set(RyStringRef string)
{
    uint32_t length = string != nullptr ? RyStringGetLength(string) : 0;
    void *block;
    // The extra byte holds the terminator, so even a null or empty string gets a block and Text()
    // is then "" rather than null. The RSA code hands that pointer to the library as the
    // passphrase.
    if (!RyMemoryAllocate(size_t(length) + 1, block))
    {
        RyErrorReset();
        return false;
    }
    m_bytes = static_cast<unsigned char *>(block);
    m_size = length == 0 ? 0
                         : RyStringGetNativeChars(string, RyRange{0, length},
                                                  reinterpret_cast<char *>(m_bytes));
    m_bytes[m_size] = 0;
    return true;
}

namespace
{

bool SetMessage(RySslFailure &r_failure, const char *text)
{
    RyValueRelease(r_failure.message);
    // Cleared before the creation below, so that if it fails the destructor does not release the
    // old message a second time.
    r_failure.message = nullptr;
    if (!RyStringCreateWithNativeChars(text, uint32_t(std::strlen(text)), r_failure.message))
    {
        RyErrorReset();
        r_failure.out_of_memory = true;
    }
    return false;
}

} // namespace

bool RySslFail(RySslFailure &r_failure, const char *text)
{
    // Takes the oldest queued error off the queue, so stale errors must be cleared before an
    // operation, as the RSA routine does.
    unsigned long code = RySsl().ERR_get_error();
    const char *reason = code != 0 ? RySsl().ERR_reason_error_string(code) : nullptr;
    if (reason == nullptr) return text != nullptr ? SetMessage(r_failure, text) : false;
    char message[512];
    std::snprintf(message, sizeof message, "%s (SSL error: %s)", text != nullptr ? text : "",
                  reason);
    return SetMessage(r_failure, message);
}

// Calls nothing in the library, so it also serves when loading has failed and the function slots
// may be null.
bool RySslFailPlain(RySslFailure &r_failure, const char *text)
{
    return SetMessage(r_failure, text);
}

bool RySslFailOutOfMemory(RySslFailure &r_failure)
{
    r_failure.out_of_memory = true;
    return false;
}

bool RySslMakeResult(const unsigned char *bytes, uint32_t length, RyStringRef &r_result,
                     RySslFailure &r_failure)
{
    if (RyStringCreateWithNativeChars(reinterpret_cast<const char *>(bytes), length, r_result))
        return true;
    RyErrorReset();
    return RySslFailOutOfMemory(r_failure);
}
