// The property node the expression parser makes, whose own work comes with a later part of the
// language. Its parse fails without an error of its own, so the parser's fallback paths decide.
#include "script/nodes/property.h"

RyParseStatus RyProperty::Parse(RyTokenScanner &, bool)
{
    return kRyParseStatusError;
}
