// The node the expression parser makes whose own work comes with a later part of the
// language: the chunk. Its parse fails without an error of its own, so the parser's fallback
// paths decide.
#include "script/nodes/chunk.h"

RyParseStatus RyChunk::Parse(RyTokenScanner &, bool)
{
    return kRyParseStatusError;
}
