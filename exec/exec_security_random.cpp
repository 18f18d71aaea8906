// Random bytes for scripts, straight from the system's cryptographic source: the engine's own
// generator is for "random" and repeats its sequence from a seed, so it is never used here.
#include "exec/exec_security.h"
#include "foundation/system/system.h"
#include "foundation/values/error.h"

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
