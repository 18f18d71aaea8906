// The sort command over a container's text and a field's, and the card sort that waits for the
// stack's own ordering. A text that ends with its line delimiter keeps that final line break:
// the empty last line stays out of the sort and the delimiter goes back on.
#include <algorithm>
#include <memory>
#include <new>

#include "exec/interface/interface.h"
#include "exec/text/strings.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "stack/control/field_control.h"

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

// The pieces and delimiters copied into one buffer, when every one of them is stored as native
// bytes; false, with nothing made, when one is not or memory runs out.
bool JoinNative(const SortedValues &sorted, RyStringRef delimiter, bool final_break,
                RyStringRef &r_joined)
{
    if (!RyStringIsNative(delimiter)) return false;
    uint32_t delimiter_length;
    const char *delimiter_chars = RyStringGetNativeCharPtrAndLength(delimiter, delimiter_length);
    uint64_t total = uint64_t(delimiter_length) * (sorted.count - 1 + (final_break ? 1 : 0));
    for (uint32_t i = 0; i < sorted.count; i += 1)
    {
        RyStringRef piece = RyValueAs<RyString>(sorted.values[i]);
        if (!RyStringIsNative(piece)) return false;
        total += RyStringGetLength(piece);
    }
    if (total > UINT32_MAX) return false;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[total == 0 ? 1 : total]);
    if (buffer == nullptr) return false;
    char *out = buffer.get();
    for (uint32_t i = 0; i < sorted.count; i += 1)
    {
        if (i != 0) out = std::copy_n(delimiter_chars, delimiter_length, out);
        uint32_t length;
        const char *chars =
            RyStringGetNativeCharPtrAndLength(RyValueAs<RyString>(sorted.values[i]), length);
        out = std::copy_n(chars, length, out);
    }
    if (final_break) out = std::copy_n(delimiter_chars, delimiter_length, out);
    return RyStringCreateWithNativeChars(buffer.get(), uint32_t(total), r_joined);
}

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
    // The common case, an exact sort of native text by its lines or items, needs no piece
    // strings: the same order comes from the text's own bytes.
    if (sort_type == RyExecStrings::kSortText && key == nullptr &&
        context.GetCompareOptions() == kRyStringOptionExact && RyStringIsNative(text) &&
        RyStringIsNative(delimiter))
        return RyExecStrings::SortNativePieces(
            text, delimiter, !items, direction == RyExecStrings::kSortDescending, r_sorted);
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
    if (JoinNative(sorted, delimiter, final_break, r_sorted)) return true;
    RyErrorReset();
    RyOwned<RyString> joined;
    if (!RyStringCreateMutable(RyStringGetLength(text), joined.out())) return false;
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

namespace
{

// Lines of a field sort as its paragraphs, which keep their styles: their texts give the
// order, an empty last line staying last, and the field relinks them. A line whose key cannot
// be made sorts by the lowest key, as cards do, so a key that fails for every line leaves
// them as they were. False when the range is not whole paragraphs (another line delimiter, a
// range inside a line) or the order is not made.
bool SortFieldParagraphs(RyExecContext &context, RyFieldChunk &chunk, uint32_t from, uint32_t to,
                         uint32_t direction, uint32_t sort_type, RyExpression *key)
{
    RyStringRef delimiter = context.GetLineDelimiter();
    if (delimiter == nullptr || RyStringGetLength(delimiter) != 1 ||
        RyStringGetCharAtIndex(delimiter, 0) != u'\n')
        return false;
    Pieces pieces;
    if (!chunk.field->CopyLineTexts(chunk.part_id, from, to, pieces.strings, pieces.count))
    {
        RyErrorReset();
        return false;
    }
    uint32_t count = pieces.count;
    if (count > 1 && RyStringIsEmpty(pieces.strings[count - 1])) count -= 1;
    std::unique_ptr<uint32_t[]> order(new (std::nothrow) uint32_t[count == 0 ? 1 : count]);
    if (order == nullptr ||
        !RyExecStrings::SortOrder(context, direction, sort_type,
                                  reinterpret_cast<RyValueRef const *>(pieces.strings), count, key,
                                  true, order.get()))
    {
        RyErrorReset();
        return false;
    }
    return chunk.field->ReorderParagraphs(chunk.part_id, from, order.get(), count);
}

} // namespace

// The range of the field's text, clamped to it, sorted and put back in its place; the text
// stays as it was when the sort fails. Sorted as text (items, words), the whole text comes
// back plain, its styles gone, and a range of it takes the styles where it goes.
void RyExecInterface::ExecSortField(RyExecContext &context, RyFieldChunk *chunk,
                                    uint32_t chunk_kind, bool ascending, uint32_t sort_type,
                                    RyExpression *key)
{
    uint32_t direction = ascending ? RyExecStrings::kSortAscending : RyExecStrings::kSortDescending;
    if (chunk == nullptr || chunk->field == nullptr)
    {
        context.Throw(kSortFailed);
        return;
    }
    bool lines =
        chunk_kind == RyExecStrings::kChunkLine || chunk_kind == RyExecStrings::kChunkParagraph;
    // A range past the end reaches the last line; one that starts past it is no whole line.
    if (lines && chunk->start <= chunk->end &&
        SortFieldParagraphs(context, *chunk, chunk->start, chunk->end, direction, sort_type, key))
        return;
    RyOwned<RyString> text, range, sorted;
    if (!chunk->field->ExportText(chunk->part_id, text.out()))
    {
        context.Throw(kSortFailed);
        return;
    }
    uint32_t to = std::min(chunk->end, RyStringGetLength(text));
    uint32_t from = std::min(chunk->start, to);
    if (!RyStringCopySubstring(text, {from, to - from}, range.out()))
    {
        context.Throw(kSortFailed);
        return;
    }
    if (!SortText(context, range, chunk_kind, direction, sort_type, key, sorted.out()))
    {
        context.Throw(kSortFailed);
        return;
    }
    bool whole = from == 0 && to == RyStringGetLength(text);
    if (whole ? !chunk->field->SetText(chunk->part_id, sorted, false)
              : chunk->field->ReplaceRange(chunk->part_id, int32_t(from), int32_t(to), sorted,
                                           false, 1) != 1)
        context.Throw(kSortFailed);
}
