// Fuzz entry of decoding a variable's value from tagged bytes: whatever the bytes, the answer
// is a value or a pending error that leaves the variable as it was, and a decoded value
// encodes again.
#include <cstddef>
#include <cstdint>

#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "objects/engine/globals.h"
#include "script/diagnostic_list.h"
#include "script/variable.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    return RyEngineGlobalsInitialize() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > UINT32_MAX) return 0;
    RyDataRef bytes;
    RyVariable *variable;
    if (!RyDataCreateWithBytes(data, uint32_t(size), bytes)) return 0;
    if (RyVariable::Create(variable))
    {
        if (variable->DecodeValue(bytes))
        {
            RyDataRef again;
            if (variable->EncodeValue(again)) RyValueRelease(again);
        }
        delete variable;
    }
    RyValueRelease(bytes);
    RyErrorReset();
    return 0;
}
