// The base of the statistics functions ("average", "sum", "max" and their kin): each takes a
// parameter list of any length, which the base owns and frees. Evaluating the list into
// numbers comes with the functions themselves.
#pragma once

#include "script/nodes/node_parts.h"

class RyNumberListFunction : public RyExpression
{
  public:
    RyParameterChain parameters;
};
