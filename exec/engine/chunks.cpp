// Puts into variables and chunks of them. A chunk's span holds the variable's whole value, with
// any delimiters a put past the end needed already inserted, so the changed value is built in
// the span and stored back whole.
#include "exec/engine/engine.h"

#include "foundation/collections/data.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/values/owned.h"
#include "script/chunk_text.h"
#include "script/variable_ref.h"

namespace
{

constexpr uint16_t kExecErrorNoContainer = 65;
constexpr uint16_t kExecErrorContainerValue = 96;

RyStoreMode ModeOf(uint32_t preposition)
{
    if (preposition == kRyPutAfter) return kRyStoreAppend;
    if (preposition == kRyPutBefore) return kRyStorePrepend;
    return kRyStoreReplace;
}

bool IsData(RyValueRef value)
{
    return value != nullptr && RyValueGetTypeCode(value) == kRyValueTypeCodeData;
}

// The span's value with its range replaced by the value: bytes when both are data, text
// otherwise.
bool Replace(RyExecContext &ctxt, const RyChunkSpan &span, RyValueRef value, RyValueRef &r_whole)
{
    if (IsData(span.value) && IsData(value))
    {
        RyDataRef data = RyValueAs<RyData>(span.value);
        RyRange range = RyRangeClamp(span.GetRange(), RyDataGetLength(data));
        RyOwned<RyData> changed;
        if (!RyDataMutableCopy(data, changed.out()) ||
            !RyDataReplace(changed, range, RyValueAs<RyData>(value)))
            return false;
        r_whole = RyValueOf(changed.take());
        return true;
    }
    RyOwned<RyString> whole, text;
    if (!ctxt.ConvertToString(span.value != nullptr ? span.value : RyValueOf(kRyEmptyString),
                              whole.out()) ||
        !ctxt.ConvertToString(value, text.out()))
        return false;
    RyRange range = RyRangeClamp(span.GetRange(), RyStringGetLength(whole));
    RyOwned<RyString> changed;
    if (!RyStringMutableCopy(whole, changed.out()) || !RyStringReplace(changed, range, text))
        return false;
    r_whole = RyValueOf(changed.take());
    return true;
}

} // namespace

void RyExecEngine::EvalChunkContainerText(RyExecContext &ctxt, RyVariableRef *variable,
                                          bool as_data, RyChunkSpan &r_span)
{
    if (variable == nullptr)
    {
        ctxt.Throw(kExecErrorNoContainer);
        return;
    }
    RyOwned<RyValue> value;
    if (!ctxt.EvalExprAsValue(variable, kExecErrorContainerValue, value.out())) return;
    if (!SpanOfValue(ctxt, value, as_data, r_span)) ctxt.Throw(kExecErrorContainerValue);
}

bool RyExecEngine::SpanOfValue(RyExecContext &ctxt, RyValueRef value, bool as_data,
                               RyChunkSpan &r_span)
{
    if (as_data)
    {
        RyDataRef data;
        if (!ctxt.ConvertToData(value, data)) return false;
        r_span.Reset(RyValueOf(data), RyDataGetLength(data));
        return true;
    }
    RyStringRef text;
    if (!ctxt.ConvertToString(value, text)) return false;
    r_span.Reset(RyValueOf(text), RyStringGetLength(text));
    return true;
}

void RyExecEngine::ExecPutIntoVariableChunk(RyExecContext &ctxt, RyValueRef value,
                                            uint32_t preposition, RyVariableRef *variable,
                                            RyChunkSpan *span)
{
    if (variable == nullptr)
    {
        ctxt.Throw(kExecErrorNoContainer);
        return;
    }
    variable->ClearUnquotedLiteral(ctxt);
    if (span == nullptr)
    {
        variable->Set(ctxt, value, ModeOf(preposition));
        return;
    }
    RyValueRef whole;
    if (!PutIntoSpan(ctxt, *span, value, preposition, whole))
    {
        ctxt.SetStatus(kRyExecStatusError);
        return;
    }
    RyOwned<RyValue> owned(whole);
    variable->Set(ctxt, whole, kRyStoreReplace);
}

bool RyExecEngine::PutIntoSpan(RyExecContext &ctxt, RyChunkSpan &x_span, RyValueRef value,
                               uint32_t preposition, RyValueRef &r_whole)
{
    if (preposition == kRyPutBefore)
        x_span.end = x_span.start;
    else if (preposition == kRyPutAfter)
        x_span.start = x_span.end;
    return Replace(ctxt, x_span, value, r_whole);
}

void RyExecEngine::ExecPutExecValueIntoVariableChunk(RyExecContext &ctxt, RyExecValue &x_value,
                                                     uint32_t preposition, RyVariableRef *variable,
                                                     RyChunkSpan *span)
{
    if (variable != nullptr && span == nullptr)
    {
        variable->ClearUnquotedLiteral(ctxt);
        variable->SetExecValue(ctxt, x_value, ModeOf(preposition));
        return;
    }
    RyOwned<RyValue> value;
    ctxt.ConvertExecValueToValue(x_value.type, x_value, value.out());
    if (ctxt.HasError()) return;
    ExecPutIntoVariableChunk(ctxt, value, preposition, variable, span);
}

void RyExecEngine::ExecDeleteVariable(RyExecContext &ctxt, RyVariableRef *variable)
{
    if (variable == nullptr)
    {
        ctxt.Throw(kExecErrorNoContainer);
        return;
    }
    variable->Remove(ctxt);
}

void RyExecEngine::ExecDeleteVariableChunks(RyExecContext &ctxt, const VariableTextRange *ranges,
                                            uint32_t count)
{
    for (uint32_t index = 0; index < count && ctxt.Succeeded(); index++)
    {
        // Bytes are cut out of the data form, so the value stays data.
        RyValueRef empty =
            IsData(ranges[index].span->value) ? RyValueOf(kRyEmptyData) : RyValueOf(kRyEmptyString);
        ExecPutIntoVariableChunk(ctxt, empty, kRyPutInto, ranges[index].variable,
                                 ranges[index].span);
    }
}
