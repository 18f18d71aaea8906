// The merge function: a template whose "[[expression]]" and "<?statements?>" blocks are replaced
// by what they evaluate to. The scanner copies the template into a new text as it goes, so a
// replacement is never looked at again and the work stays linear in the template's length.
#include "exec/text/strings.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "script/result_variable.h"
#include "script/variable.h"

namespace
{

// The end (just past the closing pair) of a block opening at `start`, or 0 when it never closes.
uint32_t BlockEnd(RyStringRef text, uint32_t start, uint32_t length, bool &r_statements)
{
    char16_t first = RyStringGetCharAtIndex(text, start);
    char16_t second = RyStringGetCharAtIndex(text, start + 1);
    if (first == u'<' && second == u'?')
    {
        r_statements = true;
        for (uint32_t i = start + 2; i + 1 < length; i += 1)
            if (RyStringGetCharAtIndex(text, i) == u'?' &&
                RyStringGetCharAtIndex(text, i + 1) == u'>')
                return i + 2;
        return 0;
    }
    if (first == u'[' && second == u'[')
    {
        r_statements = false;
        uint32_t depth = 0;
        for (uint32_t i = start + 2; i < length; i += 1)
        {
            char16_t unit = RyStringGetCharAtIndex(text, i);
            if (unit == u'[')
                depth += 1;
            else if (unit == u']' && depth > 0)
                depth -= 1;
            else if (unit == u']' && i + 1 < length && RyStringGetCharAtIndex(text, i + 1) == u']')
                return i + 2;
        }
    }
    return 0;
}

struct MergeState
{
    RyExecContext *context;
};

// A block run in a copy of the context with recording locked; false leaves it in place.
bool EvaluateBlock(void *state, RyStringRef inner, bool statements, RyStringRef &r_replacement,
                   bool &r_failed)
{
    RyExecContext &context = *static_cast<MergeState *>(state)->context;
    RyExecContext copy(context);
    RyOwned<RyValue> value;
    RyErrorLock += 1;
    if (statements)
    {
        copy.DoScript(inner, context.GetLine(), context.GetColumn());
        if (copy.Succeeded() && RyTheResult != nullptr)
            value.reset(RyValueRetain(RyTheResult->GetValueRef()));
        if (copy.Succeeded()) copy.SetTheResultToEmpty();
    }
    else if (!copy.EvalExpressionText(inner, value.out()))
        copy.SetStatus(kRyExecStatusError);
    RyErrorLock -= 1;
    if (copy.HasError() || value == nullptr)
    {
        RyErrorReset();
        return false;
    }
    if (!context.ConvertToString(value, r_replacement))
    {
        r_failed = true;
        return false;
    }
    return true;
}

} // namespace

bool RyExecStrings::MergeWith(RyStringRef text, MergeEvaluator evaluate, void *state,
                              RyStringRef &r_result)
{
    uint32_t length = RyStringGetLength(text);
    if (length < 2) return RyStringCopy(text, r_result);
    RyOwned<RyString> merged;
    if (!RyStringCreateMutable(length, merged.out())) return false;
    // Text up to `copied` is in the result; `position` is where the next block may open.
    uint32_t copied = 0, position = 0;
    while (position + 1 < length)
    {
        bool statements = false;
        uint32_t end = BlockEnd(text, position, length, statements);
        if (end == 0)
        {
            position += 1;
            continue;
        }
        RyOwned<RyString> replacement;
        bool replaced = true, failed = false;
        if (end - position > 4)
        {
            RyOwned<RyString> inner;
            if (!RyStringCopySubstring(text, RyRange{position + 2, end - position - 4},
                                       inner.out()))
                return false;
            replaced = evaluate(state, inner, statements, replacement.out(), failed);
            if (failed) return false;
        }
        if (replaced)
        {
            if (!RyStringAppendSubstring(merged, text, RyRange{copied, position - copied}) ||
                (replacement != nullptr && !RyStringAppend(merged, replacement)))
                return false;
            copied = end;
        }
        position = end;
    }
    if (!RyStringAppendSubstring(merged, text, RyRange{copied, length - copied})) return false;
    if (!RyStringCopyAndRelease(merged, r_result)) return false;
    merged.forget();
    return true;
}

bool RyExecStrings::MergeTemplate(RyExecContext &context, RyStringRef text, RyStringRef &r_result)
{
    MergeState state{&context};
    return MergeWith(text, EvaluateBlock, &state, r_result);
}

void RyExecStrings::EvalMerge(RyExecContext &context, RyStringRef text, RyStringRef &r_result)
{
    if (!MergeTemplate(context, text, r_result))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}
