// Random bytes straight from the system's cryptographic source (the engine's own generator is
// for "random" and repeats its sequence from a seed, so it is never used here), the list of
// the security library's ciphers, the alternate languages, and the deploy mode's encryption,
// which this build does not have.
#include "exec/security/secure_mode.h"
#include "exec/security/security.h"
#include "exec/security/ssl_glue.h"
#include "foundation/system/system.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"

namespace
{

enum : uint16_t
{
    kExecErrorOutOfMemory = 1,
    kExecErrorNoSecurityLibrary = 720,
};

} // namespace

void RyExecSecurity::EvalRandomBytes(RyExecContext &context, uint32_t count, RyDataRef &r_bytes)
{
    // The bytes are the system's, but the function belongs to the security library, and
    // scripts that use it expect the library's other functions beside it.
    if (!RySslInitialize())
    {
        context.Throw(kExecErrorNoSecurityLibrary);
        return;
    }
    RyDataRef bytes = nullptr;
    if (!RySRandomData(count, bytes))
    {
        // A count beyond what memory holds lands here too: a soft failure, never an abort.
        RyErrorReset();
        context.SetTheResultToStaticCString("error: could not get random bytes");
        return;
    }
    context.SetTheResultToEmpty();
    r_bytes = bytes;
}

void RyExecSecurity::EvalCipherNames(RyExecContext &context, RyStringRef &r_names)
{
    RySslFailure failure;
    RyOwned<RyString> names;
    if (RySslGetCipherNames(names.out(), failure))
    {
        context.SetTheResultToEmpty();
        r_names = names.take();
        return;
    }
    if (failure.message == nullptr)
    {
        context.Throw(kExecErrorOutOfMemory);
        return;
    }
    context.SetTheResultToValue(RyValueOf(failure.message));
    r_names = RyValueRetain(kRyEmptyString);
}

void RyExecSecurity::EvalAlternateLanguages(RyExecContext &context, RyStringRef &r_names)
{
    RyOwned<RyValue> list;
    if (!RySecureModeCanDoAlternate())
        r_names = RyValueRetain(kRyEmptyString);
    else if (!RySystemGetAlternateLanguages(list.out()) || !context.ConvertToString(list, r_names))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void RyExecSecurity::EvalRyEncrypt(RyExecContext &context, RyStringRef, RyStringRef &)
{
    context.SetStatus(kRyExecStatusError);
}
