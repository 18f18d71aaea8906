// The security routines that need no security library: random bytes straight from the
// system's cryptographic source (the engine's own generator is for "random" and repeats its
// sequence from a seed, so it is never used here), and the answers of the routines that would
// need one, or the deploy mode's encryption, which this build has neither of.
#include "exec/exec_security.h"
#include "exec/secure_mode.h"
#include "foundation/system/system.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system_facade.h"

void RyExecSecurity::EvalRandomBytes(RyExecContext &context, uint32_t count, RyDataRef &r_bytes)
{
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
    context.SetTheResultToStaticCString("ssl library not found");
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
