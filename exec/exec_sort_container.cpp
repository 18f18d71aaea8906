// The sort command over a container's text, and the card and field sorts that wait for the
// stack's and the field's own ordering. A text that ends with its line delimiter keeps that
// final line break: the empty last line stays out of the sort and the delimiter goes back on.
#include <new>

#include "exec/exec_interface.h"
#include "exec/exec_strings.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/values/owned.h"

namespace
{

constexpr uint16_t kSortFailed = 551;

// Owns pieces of a split until they go out of scope.
struct Pieces
{
    RyStringRef *strings = nullptr;
    uint32_t count = 0;
    ~Pieces()
    {
        for (uint32_t i = 0; i < count; i += 1)
            RyValueRelease(strings[i]);
        delete[] strings;
    }
};

struct SortedValues
{
    RyValueRef *values = nullptr;
    uint32_t count = 0;
    ~SortedValues()
    {
        for (uint32_t i = 0; i < count; i += 1)
            RyValueRelease(values[i]);
        delete[] values;
    }
};

} // namespace

bool RyExecInterface::SortText(RyExecContext &context, RyStringRef text, uint32_t chunk_kind,
                               uint32_t direction, uint32_t sort_type, RyExpression *key,
                               RyStringRef &r_sorted)
{
    if (RyStringIsEmpty(text))
    {
        r_sorted = RyValueRetain(kRyEmptyString);
        return true;
    }
    bool items = chunk_kind == RyExecStrings::kChunkItem;
    RyStringRef delimiter = items ? context.GetItemDelimiter() : context.GetLineDelimiter();
    if (delimiter == nullptr || RyStringIsEmpty(delimiter)) return false;
    Pieces pieces;
    if (!RyExecStrings::SplitByString(text, delimiter, pieces.strings, pieces.count)) return false;
    uint32_t sorted_count = pieces.count;
    bool final_break = !items && RyStringIsEmpty(pieces.strings[pieces.count - 1]);
    if (final_break) sorted_count -= 1;
    SortedValues sorted;
    RyExecStrings::SortValues(context, direction, sort_type,
                              reinterpret_cast<RyValueRef const *>(pieces.strings), sorted_count,
                              key, sorted.values, sorted.count);
    if (sorted.count != sorted_count) return false;
    RyOwned<RyString> joined;
    if (!RyStringCreateMutable(0, joined.out())) return false;
    for (uint32_t i = 0; i < sorted.count; i += 1)
    {
        if (i != 0 && !RyStringAppend(joined, delimiter)) return false;
        if (!RyStringAppend(joined, RyValueAs<RyString>(sorted.values[i]))) return false;
    }
    if (final_break && !RyStringAppend(joined, delimiter)) return false;
    if (!RyStringCopyAndRelease(joined, r_sorted)) return false;
    joined.forget();
    return true;
}

void RyExecInterface::ExecSortContainer(RyExecContext &context, RyStringRef &x_text,
                                        uint32_t chunk_kind, bool ascending, uint32_t sort_type,
                                        RyExpression *key)
{
    uint32_t direction = ascending ? RyExecStrings::kSortAscending : RyExecStrings::kSortDescending;
    RyStringRef sorted;
    if (!SortText(context, x_text, chunk_kind, direction, sort_type, key, sorted))
    {
        context.Throw(kSortFailed);
        return;
    }
    RyValueRelease(x_text);
    x_text = sorted;
}

// The stack orders its own cards and the field its own paragraphs; until they can, the sort
// is refused and nothing moves.
void RyExecInterface::ExecSortCards(RyExecContext &context, RyStack *, bool, uint32_t,
                                    RyExpression *, bool)
{
    context.Throw(kSortFailed);
}

void RyExecInterface::ExecSortField(RyExecContext &context, RyFieldChunk *, uint32_t, bool,
                                    uint32_t, RyExpression *)
{
    context.Throw(kSortFailed);
}
