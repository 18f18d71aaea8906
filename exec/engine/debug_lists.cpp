// The debugger's lists as scripts set and read them: breakpoints, watched variables and the
// running contexts. A list's lines are split and their objects resolved with errors
// suppressed; a line that does not resolve is skipped, whatever its length or bytes.
#include "exec/engine/debugging.h"
#include "exec/engine/engine.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/breakpoints.h"
#include "objects/engine/context_stack.h"
#include "objects/engine/debug_list_text.h"
#include "objects/engine/watched_variables.h"
#include "objects/object/object.h"
#include "objects/utilities/numbers.h"
#include "script/behavior_table.h"
#include "script/chunk_level.h"
#include "script/diagnostic_list.h"
#include "script/handler_list.h"

namespace
{

void Empty(RyStringRef &r_value)
{
    r_value = RyValueRetain(kRyEmptyString);
}

// The object the text names, or null; nothing of the attempt is left in the context or the
// error lines.
RyObject *Resolve(RyExecContext &context, RyStringRef text)
{
    RyExecContext scratch(context);
    RyObjectPart object;
    // The lock is a counter, raised and lowered in pairs, so it nests inside a lock already held.
    RyErrorLock++;
    RyExecEngine::ResolveObjectText(scratch, RyValueOf(text), object);
    RyErrorLock--;
    RyErrorReset();
    return scratch.HasError() ? nullptr : object.object;
}

// Calls `line` for each line of the text that has a comma outside quotes, with its parts;
// false when memory ran out.
template <uint32_t kParts, typename Line> bool ForEachLine(RyStringRef text, Line line)
{
    // Rows exclude their newline, and a final newline adds no extra row. For "a,1\nb,2", 7
    // characters long, the rows are {0, 3} and {4, 3}; start then becomes 8 and the loop ends.
    uint32_t length = RyStringGetLength(text);
    for (uint32_t start = 0; start < length;)
    {
        uint32_t end = start;
        while (end < length && RyStringGetCharAtIndex(text, end) != u'\n')
            end++;
        RyOwned<RyString> row;
        if (!RyStringCopySubstring(text, {start, end - start}, row.out())) return false;
        // Moved on before the split is tested, since the continue below would otherwise read the
        // same row forever.
        start = end + 1;
        RyRange ranges[kParts];
        if (!RyDebugSplitListLine(row, kParts, ranges)) continue;
        RyOwned<RyString> parts[kParts];
        for (uint32_t i = 0; i < kParts; i++)
            if (!RyStringCopySubstring(row, ranges[i], parts[i].out())) return false;
        // The callback answers true both for a line it used and for one it skipped; false abandons
        // the rest of the text. It may index only the first kParts entries, which are released
        // when this pass ends.
        if (!line(parts)) return false;
    }
    return true;
}

} // namespace

// A failed read gives an empty list and leaves the context's status alone, whereas the setter
// reports failure through the status.
void RyExecDebugging::GetBreakpoints(RyExecContext &, RyStringRef &r_value)
{
    if (!RyDebugGetBreakpoints(r_value))
    {
        RyErrorReset();
        Empty(r_value);
    }
}

void RyExecDebugging::SetBreakpoints(RyExecContext &context, RyStringRef value)
{
    // Cleared before any line is read, so the text replaces the list instead of adding to it. If a
    // later line fails, the breakpoints added before it remain.
    RyDebugClearBreakpoints(nullptr);
    bool made = ForEachLine<3>(value,
                               [&context](RyOwned<RyString> *parts)
                               {
                                   uint32_t line;
                                   // A line number that is zero or does not parse skips the row
                                   // before its object is looked up.
                                   if (!RyParseUInt32(parts[1], line) || line == 0) return true;
                                   RyObject *object = Resolve(context, parts[0]);
                                   // An unresolved object counts as a skipped row; only a failing
                                   // add stops the walk.
                                   return object == nullptr ||
                                          RyDebugAddBreakpoint(*object, line, parts[2]);
                               });
    if (!made)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void RyExecDebugging::GetWatchedVariables(RyExecContext &, RyStringRef &r_value)
{
    if (!RyDebugGetWatchedVariables(r_value))
    {
        RyErrorReset();
        Empty(r_value);
    }
}

// Replaces the whole list from rows of four parts: object, handler, variable, and a last part
// handed on unchanged.
void RyExecDebugging::SetWatchedVariables(RyExecContext &context, RyStringRef value)
{
    RyDebugClearWatchedVariables();
    bool made =
        ForEachLine<4>(value,
                       [&context](RyOwned<RyString> *parts)
                       {
                           // Stays null for a row with an empty object part, which is accepted
                           // only if its handler part is empty too. So ",,x," is added without an
                           // object, while ",h,x," is skipped.
                           RyObject *object = nullptr;
                           if (!RyStringIsEmpty(parts[0]))
                           {
                               object = Resolve(context, parts[0]);
                               if (object == nullptr) return true;
                           }
                           else if (!RyStringIsEmpty(parts[1]))
                               return true;
                           // The variable part is the one part that must not be empty in every
                           // row.
                           if (RyStringIsEmpty(parts[2])) return true;
                           RyOwned<RyName> handler, variable;
                           return RyNameCreate(parts[1], handler.out()) &&
                                  RyNameCreate(parts[2], variable.out()) &&
                                  RyDebugAddWatchedVariable(object, handler, variable, parts[3]);
                       });
    if (!made)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

// Builds one row per stack entry, starting at index 0: long id, handler name if there is one,
// line, then the behaviour's long id if there is one. Unlike the debug context's text, a missing
// handler leaves no empty field, so a row has two to four parts.
void RyExecDebugging::GetExecutionContexts(RyExecContext &context, RyStringRef &r_value)
{
    // Pushed before the depth is read and held until return, so the stack stays the same
    // throughout the walk.
    RyExecContextPush push(context);
    RyOwned<RyString> text;
    bool made = RyStringCreateMutable(0, text.out());
    uint32_t depth = RyExecContextStackDepth();
    for (uint32_t index = 0; made && index < depth; index++)
    {
        RyExecContext *entry = RyExecContextStackAt(index);
        RyObject *object = entry->GetObject();
        RyOwned<RyString> long_id;
        // An entry without an object fails the whole list, not just its own row. The newline goes
        // before every row but the first, so the text never ends in one.
        made = object != nullptr &&
               object->FormatNameProperty(kRyPropertyLongId, entry->GetPartId(), long_id.out()) &&
               RyStringAppendFormat(text.get(), index == 0 ? "%@" : "\n%@", long_id.get());
        if (made && entry->GetHandler() != nullptr)
            made = RyStringAppendFormat(text.get(), ",%@",
                                        RyNameGetString(entry->GetHandler()->GetName()));
        if (made) made = RyStringAppendFormat(text.get(), ",%u", unsigned(entry->GetLine()));
        // Each link to the behaviour's object may be null, and then the row simply ends after the
        // line number.
        RyBehaviorUse *use = entry->GetBehaviour();
        RyObject *behaviour =
            use != nullptr && use->GetKey() != nullptr ? use->GetKey()->GetObject() : nullptr;
        if (made && behaviour != nullptr)
        {
            RyOwned<RyString> behaviour_id;
            made = behaviour->FormatNameProperty(kRyPropertyLongId, 0, behaviour_id.out()) &&
                   RyStringAppendFormat(text.get(), ",%@", behaviour_id.get());
        }
    }
    // A partly built text is never handed out: the owned string is released on return and the
    // caller gets an empty list, with the status unchanged.
    if (!made)
    {
        RyErrorReset();
        return Empty(r_value);
    }
    r_value = text.take();
}
