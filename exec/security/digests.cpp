// Each table row runs its algorithm over a whole data value in one append and copies the digest
// into a new data value.
#include "exec/security/digests.h"
#include "exec/text/filters.h"

#include <cstring>

#include "exec/security/md5.h"
#include "exec/security/sha1.h"
#include "exec/security/sha2.h"
#include "exec/security/sha3.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/text/locale.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"

namespace
{

// The digest lies in the caller's stack buffer, so it has to be copied into a value that outlives
// the call.
bool Deliver(const uint8_t *digest, uint32_t length, RyDataRef &r_digest)
{
    return RyDataCreateWithBytes(digest, length, r_digest);
}

bool ComputeMD5(RyDataRef data, RyDataRef &r_digest)
{
    uint8_t digest[16];
    RyMD5Digest(RyDataGetBytePtr(data), RyDataGetLength(data), digest);
    return Deliver(digest, sizeof digest, r_digest);
}

bool ComputeSHA1(RyDataRef data, RyDataRef &r_digest)
{
    RySHA1Context context;
    RySHA1Init(context);
    RySHA1Append(context, RyDataGetBytePtr(data), RyDataGetLength(data));
    uint8_t digest[20];
    RySHA1Finish(context, digest);
    return Deliver(digest, sizeof digest, r_digest);
}

// The Init argument selects the variant; the rest is shared. The buffer has room for the longest
// digest, and digest_length decides how much of it is delivered: 28 of the 32 bytes for sha-224.
template <void (*Init)(RySHA256Context &)> bool ComputeSHA256(RyDataRef data, RyDataRef &r_digest)
{
    RySHA256Context context;
    Init(context);
    RySHA256Append(context, RyDataGetBytePtr(data), RyDataGetLength(data));
    uint8_t digest[32];
    RySHA256Finish(context, digest);
    return Deliver(digest, context.digest_length, r_digest);
}

// As with ComputeSHA256, but with a 64-byte buffer, of which sha-384 delivers 48.
template <void (*Init)(RySHA512Context &)> bool ComputeSHA512(RyDataRef data, RyDataRef &r_digest)
{
    RySHA512Context context;
    Init(context);
    RySHA512Append(context, RyDataGetBytePtr(data), RyDataGetLength(data));
    uint8_t digest[64];
    RySHA512Finish(context, digest);
    return Deliver(digest, context.digest_length, r_digest);
}

template <void (*Init)(RySHA3Context &)> bool ComputeSHA3(RyDataRef data, RyDataRef &r_digest)
{
    RySHA3Context context;
    Init(context);
    RySHA3Append(context, RyDataGetBytePtr(data), RyDataGetLength(data));
    uint8_t digest[64];
    RySHA3Finish(context, digest);
    // The digest length is worked back from the rate, which in SHA-3 is 200 bytes less twice the
    // digest. For sha3-256 the rate is 136, and 100 - 68 = 32.
    return Deliver(digest, 100 - context.rate / 2, r_digest);
}

// Leaves the error status as the only sign of failure. The reset also covers an unknown algorithm
// name, where no error is pending.
void FailEvaluation(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

} // namespace

// Names must be in lower case here, because the lookup lowers only the name it is asked for. The
// compute functions do not read the length column, so it has to agree with what they deliver.
const RyDigestAlgorithm kRyDigestAlgorithms[10] = {
    {"md5", 16, ComputeMD5},
    {"sha-1", 20, ComputeSHA1},
    {"sha-224", 28, ComputeSHA256<RySHA224Init>},
    {"sha-256", 32, ComputeSHA256<RySHA256Init>},
    {"sha-384", 48, ComputeSHA512<RySHA384Init>},
    {"sha-512", 64, ComputeSHA512<RySHA512Init>},
    {"sha3-224", 28, ComputeSHA3<RySHA3Init224>},
    {"sha3-256", 32, ComputeSHA3<RySHA3Init256>},
    {"sha3-384", 48, ComputeSHA3<RySHA3Init384>},
    {"sha3-512", 64, ComputeSHA3<RySHA3Init512>},
};

bool RyDigestComputeByName(RyStringRef name, RyDataRef data, RyDataRef &r_digest)
{
    // Lower-casing works in place, so it is done on a mutable copy and the caller's name stays as
    // it was.
    RyOwned<RyString> lowered;
    if (!RyStringMutableCopy(name, lowered.out())) return false;
    RyLocaleRef user;
    if (!RyLocaleCreateForUser(user)) return false;
    // The outcome is kept rather than returned at once, so that the locale is released on success
    // and failure alike.
    bool lowered_well = RyStringLowercase(lowered, user);
    RyLocaleRelease(user);
    if (!lowered_well) return false;
    char *chars;
    uint32_t length;
    if (!RyStringConvertToNative(lowered, chars, length)) return false;
    const RyDigestAlgorithm *found = nullptr;
    // Comparing lengths first makes the match exact, so "sha-25" does not find sha-256, and it
    // keeps memcmp within both strings.
    for (const RyDigestAlgorithm &algorithm : kRyDigestAlgorithms)
        if (std::strlen(algorithm.name) == length &&
            std::memcmp(algorithm.name, chars, length) == 0)
        {
            found = &algorithm;
            break;
        }
    // The characters can go before the digest is computed, since found points into the static
    // table and not into them.
    RyMemoryDeallocate(chars);
    return found != nullptr && found->compute(data, r_digest);
}

void RyExecFilters::EvalMD5Digest(RyExecContext &context, RyDataRef data, RyDataRef &r_digest)
{
    if (!ComputeMD5(data, r_digest)) FailEvaluation(context);
}

void RyExecFilters::EvalSHA1Digest(RyExecContext &context, RyDataRef data, RyDataRef &r_digest)
{
    if (!ComputeSHA1(data, r_digest)) FailEvaluation(context);
}

void RyExecFilters::EvalMessageDigest(RyExecContext &context, RyDataRef data, RyNameRef algorithm,
                                      RyDataRef &r_digest)
{
    // An unknown name and a digest that could not be made end alike for the script: FailEvaluation
    // drops any pending error and sets the status.
    if (!RyDigestComputeByName(RyNameGetString(algorithm), data, r_digest)) FailEvaluation(context);
}
