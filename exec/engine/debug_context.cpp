// The debugger's choice of the running context it inspects, read and set as "the
// debugContext" over the execution-context stack.
#include "exec/engine/debugging.h"
#include "exec/engine/engine.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/context_stack.h"
#include "objects/engine/state.h"
#include "objects/object/object.h"
#include "objects/utilities/numbers.h"
#include "script/chunk_level.h"
#include "script/diagnostic_list.h"
#include "script/handler_list.h"

namespace
{

// Retains the shared empty string, so the caller releases this result exactly as it would a
// freshly formatted one.
void Empty(RyStringRef &r_value)
{
    r_value = RyValueRetain(kRyEmptyString);
}

} // namespace

// Answers the inspected context as long id, handler name and line joined by commas, or empty when
// no context is inspected or it has no object.
void RyExecDebugging::GetDebugContext(RyExecContext &context, RyStringRef &r_value)
{
    RyExecContext *inspected = RyDebugGetInspectedContext();
    if (inspected == nullptr || inspected->GetObject() == nullptr) return Empty(r_value);
    RyOwned<RyString> long_id;
    if (!inspected->GetObject()->FormatNameProperty(kRyPropertyLongId, inspected->GetPartId(),
                                                    long_id.out()))
    {
        RyErrorReset();
        return Empty(r_value);
    }
    RyObjectHandler *handler = inspected->GetHandler();
    // A context without a handler still gets its field, so the text then has two commas in a row,
    // as in "id,,12".
    RyStringRef name = handler != nullptr ? RyNameGetString(handler->GetName()) : kRyEmptyString;
    if (!RyStringFormat(r_value, "%@,%@,%u", long_id.get(), name, unsigned(inspected->GetLine())))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

// Takes either a bare position in the context stack or an object and line joined by a comma.
void RyExecDebugging::SetDebugContext(RyExecContext &context, RyStringRef value)
{
    uint32_t depth = RyExecContextStackDepth();
    uint32_t comma;
    if (!RyStringLastIndexOfChar(value, ',', RyStringGetLength(value), kRyStringOptionExact, comma))
    {
        uint32_t n;
        // Positions count from 1 but the stack is indexed from 0: with a depth of 3, "3" stores 2,
        // while "0", "4" or a non-number stores kRyDebugNoContext.
        RyDebugInspectedContext =
            RyParseUInt32(value, n) && n >= 1 && n <= depth ? uint16_t(n - 1) : kRyDebugNoContext;
        return;
    }
    // The split is at the last comma, so earlier commas stay with the object: "ab,7" has its comma
    // at 2 and gives the ranges {0, 2} and {3, 1}.
    RyOwned<RyString> object_text, line_text;
    uint32_t length = RyStringGetLength(value), line;
    if (!RyStringCopySubstring(value, {0, comma}, object_text.out()) ||
        !RyStringCopySubstring(value, {comma + 1, length - comma - 1}, line_text.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyObjectPart object;
    RyErrorLock++;
    RyExecEngine::ResolveObjectText(context, RyValueOf(object_text.get()), object);
    RyErrorLock--;
    if (context.HasError() || !RyParseUInt32(line_text, line))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // The lowest matching index wins, and when nothing matches the earlier choice stays in place
    // with no error.
    for (uint32_t index = 0; index < depth; index++)
    {
        RyExecContext *entry = RyExecContextStackAt(index);
        if (entry->GetObject() == object.object && entry->GetLine() == line)
        {
            RyDebugInspectedContext = uint16_t(index);
            return;
        }
    }
}
