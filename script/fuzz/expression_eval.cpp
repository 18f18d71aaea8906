// Fuzz entry of expression text evaluation: the bytes are taken as UTF-8 text and evaluated as
// one expression in a context without an object, as "value" does. Whatever the text, the answer
// is a value or an execution error, and nothing made on the way outlives the call.
#include <cstddef>
#include <cstdint>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "objects/engine_globals.h"
#include "script/diagnostic_list.h"
#include "script/exec_context.h"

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
    RyStringRef text;
    if (!RyStringCreateWithBytes(data, uint32_t(size), kRyStringEncodingUTF8, false, text))
    {
        RyErrorReset();
        return 0;
    }
    {
        RyExecContext context;
        RyValueRef value;
        if (context.EvalExpressionText(text, value)) RyValueRelease(value);
    }
    RyValueRelease(text);
    RyErrorReset();
    RyParseErrors->Clear();
    RyExecErrors->Clear();
    return 0;
}
