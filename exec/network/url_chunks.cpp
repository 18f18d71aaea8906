// Chunks of a URL's contents: read through the URL's own fetch, changed in a copy, and the whole
// changed contents stored back through the URL, as a put into a variable's chunk stores the
// variable's whole value. The span covers the contents' own length, so that the levels narrow
// within it.
#include "exec/engine/engine.h"
#include "exec/network/network.h"
#include "foundation/values/owned.h"
#include "objects/utilities/utilities.h"
#include "script/chunk_text.h"

namespace
{

constexpr uint16_t kExecErrorUrlValue = 79;

} // namespace

void RyExecNetwork::EvalUrlIntoSpan(RyExecContext &context, RyStringRef url, bool as_data,
                                    RyChunkSpan &r_span)
{
    RyValueRef contents = nullptr;
    RyGetUrlContents(context, url, contents);
    RyOwned<RyValue> owned(contents);
    if (context.HasError()) return;
    if (!RyExecEngine::SpanOfValue(context, contents, as_data, r_span))
        context.Throw(kExecErrorUrlValue);
}

void RyExecNetwork::ExecPutIntoUrlChunk(RyExecContext &context, RyValueRef value,
                                        uint32_t preposition, RyStringRef url, RyChunkSpan *span)
{
    if (span == nullptr && preposition == kRyPutInto)
    {
        RyPutUrlContents(context, url, value);
        return;
    }
    RyChunkSpan whole_contents;
    if (span == nullptr)
    {
        EvalUrlIntoSpan(context, url, RyValueGetTypeCode(value) == kRyValueTypeCodeData,
                        whole_contents);
        if (context.HasError()) return;
        span = &whole_contents;
    }
    RyValueRef whole;
    if (!RyExecEngine::PutIntoSpan(context, *span, value, preposition, whole))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyOwned<RyValue> owned(whole);
    RyPutUrlContents(context, url, whole);
}
