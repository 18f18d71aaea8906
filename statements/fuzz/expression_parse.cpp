// Fuzz entry of the expression parser: the bytes are taken as UTF-8 script text, parsed as
// one expression with commas joining, as statements do, and the tree is destroyed. Whatever
// the text, the parse gives a tree or a parse error, and destroying either frees everything.
#include <cstddef>
#include <cstdint>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "script/diagnostic_list.h"
#include "script/syntax_node.h"
#include "statements/statements_install.h"

// Run once by the fuzzer before any input: the engine's start-up as far as parsing needs it,
// the statements' nodes installed.
// Whoever replays inputs otherwise (the corpus test) has started the same already.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RyStatementsInstall();
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    return 0;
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
    RyTokenScanner scanner;
    bool ready = scanner.InitWithObject(nullptr, nullptr, text);
    RyValueRelease(text);
    if (!ready)
    {
        RyErrorReset();
        return 0;
    }
    RyExpression *root;
    (void)scanner.ParseExpression(false, true, root);
    delete root;
    RyParseErrors->Clear();
    return 0;
}
