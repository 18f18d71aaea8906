// Fuzz entry of the script compiler: the bytes are taken as UTF-8 script text and compiled into
// a handler list, which is then destroyed. Whatever the text, the compile gives handlers or
// numbered parse errors (a failed compile without one is a fault), and destroying the list
// frees everything it made.
#include <cstdlib>

#include "foundation/values/error.h"
#include "script/fuzz/script_fuzz_support.h"
#include "script/handler_list.h"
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
        RyObjectHandlerList list;
        if (!list.ParseString(nullptr, text) && RyParseErrors->IsEmpty()) abort();
    }
    RyValueRelease(text);
    RyErrorReset();
    RyParseErrors->Clear();
    return 0;
}
