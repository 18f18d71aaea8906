// The nodes the expression parser makes whose own work comes with later parts of the
// language: chunks, properties, variable references and calls of script functions. Their
// parses fail without an error of their own, so the parser's fallback paths decide.
#include "script/nodes/chunk.h"
#include "script/nodes/handler_call.h"
#include "script/nodes/property.h"
#include "script/nodes/variable_ref.h"

RyParseStatus RyChunk::Parse(RyTokenScanner &, bool)
{
    return kRyParseStatusError;
}

RyParseStatus RyProperty::Parse(RyTokenScanner &, bool)
{
    return kRyParseStatusError;
}

RyHandlerCallFunction::RyHandlerCallFunction(RyNameRef name) : m_name(RyValueRetain(name)) {}

RyParseStatus RyHandlerCallFunction::Parse(RyTokenScanner &, bool)
{
    return kRyParseStatusError;
}

RyParseStatus RyVariableRef::Parse(RyTokenScanner &, bool)
{
    return kRyParseStatusError;
}

RyParseStatus RyVariableRef::ParseArrayIndexes(RyTokenScanner &)
{
    return kRyParseStatusError;
}
