// Fuzz entry of chunk expressions: the bytes before the first NUL are a text held in the
// variable v, the bytes after it a chunk expression, both UTF-8. The expression is parsed and
// evaluated over v, then parsed as a destination and "Q" put into it. Whatever the input, both
// end in a value or an error, a chunk read from v is a piece of v's text, and a put that
// succeeds leaves "Q" in v.
#include <cstring>
#include <memory>

#include "foundation/strings/string_compare.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "script/exec_context.h"
#include "script/fuzz/script_fuzz_support.h"
#include "script/handler_list.h"
#include "script/variable_ref.h"
#include "statements/chunks/chunk.h"
#include "statements/statements_install.h"

namespace
{

// Larger inputs add nothing the fuzzer cannot reach with small ones.
constexpr size_t kMaxInput = 4096;

bool Scan(RyTokenScanner &scanner, RyObjectHandlerList &list, RyStringRef text)
{
    return scanner.InitWithObject(nullptr, &list, text);
}

void FetchChunk(RyObjectHandlerList &list, RyStringRef expression, RyVariable *variable,
                RyStringRef held)
{
    RyTokenScanner scanner;
    if (!Scan(scanner, list, expression)) return;
    RyExpression *root = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, false, root);
    std::unique_ptr<RyExpression> owned(root);
    if (status != kRyParseStatusNormal) return;
    RyExecContext context;
    RyOwned<RyString> value;
    if (!context.EvalExprAsString(root, 1, value.out())) return;
    // A text chunk of v itself, without bytes, is a piece of v's text.
    auto *chunk = dynamic_cast<RyChunk *>(root);
    if (chunk == nullptr || !chunk->HasTextLevels() || chunk->HasByteLevel() ||
        chunk->GetSourceKind() != kRyChunkSourceExpression || RyStringGetLength(value) == 0)
        return;
    auto *source = dynamic_cast<RyVariableRef *>(chunk->GetSourceExpression());
    if (source != nullptr && source->GetFixedVariable() == variable)
        RY_FUZZ_CHECK(RyStringContains(held, value, kRyStringOptionExact));
}

void PutIntoChunk(RyObjectHandlerList &list, RyStringRef expression, RyVariable *variable)
{
    RyTokenScanner scanner;
    if (!Scan(scanner, list, expression)) return;
    RyChunk chunk(true);
    if (chunk.Parse(scanner, false) != kRyParseStatusNormal) return;
    RyExecContext context;
    if (!chunk.SetText(context, 7, RySTR("Q"), false)) return;
    if (chunk.GetSourceKind() != kRyChunkSourceVariable) return;
    RyOwned<RyString> text;
    if (chunk.GetSourceVariable()->GetVariable(context) != variable ||
        !context.ConvertToString(variable->GetValueRef(), text.out()))
        return;
    RY_FUZZ_CHECK(RyStringContains(text, RySTR("Q"), kRyStringOptionExact));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RyStatementsInstall();
    return RyFuzzInitializeScript();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput) return 0;
    const uint8_t *split = static_cast<const uint8_t *>(std::memchr(data, 0, size));
    size_t held_size = split != nullptr ? size_t(split - data) : 0;
    size_t skip = split != nullptr ? held_size + 1 : 0;
    RyOwned<RyString> held, expression;
    if (!RyFuzzTextFromBytes(data, held_size, held.out()) ||
        !RyFuzzTextFromBytes(data + skip, size - skip, expression.out()))
        return 0;
    {
        RyObjectHandlerList list;
        RyVariableRef *reference = nullptr;
        RyOwned<RyName> key;
        if (RyNameCreateWithNativeChars("v", 1, key.out()) &&
            list.NewScriptLocal(key, nullptr, reference, false) == kRyParseStatusNormal)
        {
            std::unique_ptr<RyVariableRef> owned(reference);
            RyVariable *variable = reference->GetFixedVariable();
            if (variable->SetValue(RyValueOf(held.get())))
            {
                variable->ClearUnquotedLiteral();
                FetchChunk(list, expression, variable, held);
                if (variable->SetValue(RyValueOf(held.get())))
                    PutIntoChunk(list, expression, variable);
            }
        }
    }
    RyErrorReset();
    RyParseErrors->Clear();
    RyExecErrors->Clear();
    return 0;
}
