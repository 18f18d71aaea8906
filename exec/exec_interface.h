// The interface commands of the runtime library: each takes the execution context first,
// records its execution error and leaves what it works on unchanged when it fails.
#pragma once

#include "script/exec_context.h"

class RyExpression;
class RyStack;
struct RyFieldChunk;

struct RyExecInterface
{
    // Sorting (exec_sort_container.cpp). Chunk kind 64 sorts items, any other kind lines; the
    // direction and the sort type are the keywords' identifiers (RyExecStrings::SortDirection,
    // RyExecStrings::SortKind) and the key expression is evaluated once per piece with "each"
    // set to it. A sort that cannot be done raises 551.
    static void ExecSortCards(RyExecContext &context, RyStack *stack, bool ascending,
                              uint32_t sort_type, RyExpression *key, bool marked);
    static void ExecSortField(RyExecContext &context, RyFieldChunk *chunk, uint32_t chunk_kind,
                              bool ascending, uint32_t sort_type, RyExpression *key);
    // x_text is replaced by a new sorted text only when the sort succeeds.
    static void ExecSortContainer(RyExecContext &context, RyStringRef &x_text, uint32_t chunk_kind,
                                  bool ascending, uint32_t sort_type, RyExpression *key);
    // The text cut at the delimiter, sorted and joined again; a text ending in the line
    // delimiter keeps it. False for an empty delimiter or when memory runs out.
    [[nodiscard]] static bool SortText(RyExecContext &context, RyStringRef text,
                                       uint32_t chunk_kind, uint32_t direction, uint32_t sort_type,
                                       RyExpression *key, RyStringRef &r_sorted);
};
