// The nodes the expression parser makes whose own work comes with later parts of the
// language: chunks and properties. Their
// parses fail without an error of their own, so the parser's fallback paths decide.
#include "script/nodes/chunk.h"
#include "script/nodes/property.h"

RyParseStatus RyChunk::Parse(RyTokenScanner &, bool)
{
    return kRyParseStatusError;
}

RyParseStatus RyProperty::Parse(RyTokenScanner &, bool)
{
    return kRyParseStatusError;
}
