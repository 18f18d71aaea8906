// Fuzz entry of expression text evaluation: the bytes are taken as UTF-8 text and evaluated as
// one expression in a context without an object, as "value" does. Whatever the text, the answer
// is a value or an execution error, and nothing made on the way outlives the call.
#include "foundation/values/error.h"
#include "script/exec_context.h"
#include "script/fuzz/script_fuzz_support.h"
#include "statements/statements_install.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RyStatementsInstall();
    return RyFuzzInitializeScript();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyStringRef text;
    if (!RyFuzzTextFromBytes(data, size, text)) return 0;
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
