// The base of the statistics functions ("average", "sum", "max" and their kin): each takes a
// parameter list of any length, which the base owns and frees, and evaluates it into numbers.
#pragma once

#include "statements/language/function_node.h"

class RyNumberListFunction : public RyFunction
{
  public:
    // One array parameter gives its elements; one other parameter is read as text split at
    // ","; several are each evaluated. A value that is no number records 220 and answers
    // false. The numbers are the caller's, allocated with new[].
    [[nodiscard]] bool EvalNumbers(RyExecContext &context, double *&r_numbers, uint32_t &r_count);

    RyParameterChain parameters;
};
