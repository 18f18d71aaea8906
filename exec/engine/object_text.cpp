// A text read as an object reference ("card 2 of stack \"Tools\""), as the stack lookups and the
// debugger's choice of a context use it: it must be one complete reference naming a live object.
#include <memory>

#include "exec/engine/engine.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "script/statement_node_hooks.h"
#include "script/syntax_node_factories.h"
#include "script/token_scanner.h"

namespace
{

enum : uint16_t
{
    kExecErrorNoObject = 69,
};

// The reference parsed and resolved in a fresh context, so that nothing of the caller's
// handler is in view; null when the text is no complete reference or names nothing.
RyObject *Resolve(RyStringRef text, uint32_t &r_part)
{
    RyTokenScanner scanner;
    if (!scanner.InitWithContext(nullptr, nullptr, nullptr, text))
    {
        RyErrorReset();
        return nullptr;
    }
    std::unique_ptr<RyExpression> chunk(RyNewChunk());
    if (chunk == nullptr) return nullptr;
    RyTokenClass token_class;
    if (chunk->Parse(scanner, false) != kRyParseStatusNormal ||
        scanner.Next(token_class) != kRyParseStatusEndOfScript)
        return nullptr;
    RyExecContext fresh;
    RyObjectPart found;
    if (!RyChunkNodeGetObjectPtr(*chunk, fresh, found) || fresh.HasError()) return nullptr;
    r_part = found.part_id;
    return found.object;
}

} // namespace

void RyExecEngine::ResolveObjectText(RyExecContext &context, RyValueRef text,
                                     RyObjectPart &r_object)
{
    RyOwned<RyString> string;
    RyObject *object = nullptr;
    uint32_t part = 0;
    RyErrorLock++;
    if (context.ConvertToString(text, string.out())) object = Resolve(string, part);
    RyErrorLock--;
    if (object == nullptr)
    {
        context.Throw(kExecErrorNoObject);
        return;
    }
    r_object.object = object;
    r_object.part_id = part;
}
