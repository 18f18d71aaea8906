// Comparison and logic of the script language: script equality, which the rest of the engine
// also uses for script values, the ordering of the comparison operators and the three logical
// operators. The nodes convert their operands; these routines only compare and combine.
#pragma once

#include "script/exec_context.h"

struct RyExecLogic
{
    // Script equality: numbers by closeness, empty against empty, data byte for byte, arrays
    // element by element, everything else as text under the compare options. False when a
    // text form or an element cannot be made.
    [[nodiscard]] static bool CompareValues(RyExecContext &c, RyValueRef a, RyValueRef b,
                                            bool &r_equal);
    // -1, 0 or 1: as numbers when both convert (the empty text as 0), else as text.
    [[nodiscard]] static bool CompareForOrder(RyExecContext &c, RyValueRef a, RyValueRef b,
                                              int32_t &r_order);

    static void EvalIsEqualTo(RyExecContext &c, RyValueRef a, RyValueRef b, bool &r);
    static void EvalIsNotEqualTo(RyExecContext &c, RyValueRef a, RyValueRef b, bool &r);
    static void EvalIsLessThan(RyExecContext &c, RyValueRef a, RyValueRef b, bool &r);
    static void EvalIsLessThanOrEqualTo(RyExecContext &c, RyValueRef a, RyValueRef b, bool &r);
    static void EvalIsGreaterThan(RyExecContext &c, RyValueRef a, RyValueRef b, bool &r);
    static void EvalIsGreaterThanOrEqualTo(RyExecContext &c, RyValueRef a, RyValueRef b, bool &r);

    static void EvalAnd(RyExecContext &c, bool a, bool b, bool &r);
    static void EvalOr(RyExecContext &c, bool a, bool b, bool &r);
    static void EvalNot(RyExecContext &c, bool a, bool &r);
};
