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

    // The loose type tests: whether the value converts.
    static void EvalIsABoolean(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsNotABoolean(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsAColor(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsNotAColor(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsAPoint(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsNotAPoint(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsARectangle(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsNotARectangle(RyExecContext &c, RyValueRef a, bool &r);
    // The right and bottom edges are outside.
    static void EvalIsWithin(RyExecContext &c, RyPoint point, RyRectangle rectangle, bool &r);
    static void EvalIsNotWithin(RyExecContext &c, RyPoint point, RyRectangle rectangle, bool &r);

    // The strict type tests look at the kind of value only.
    static void EvalIsStrictlyNothing(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsNotStrictlyNothing(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsStrictlyABoolean(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsNotStrictlyABoolean(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsStrictlyAnInteger(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsNotStrictlyAnInteger(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsStrictlyAReal(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsNotStrictlyAReal(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsStrictlyAString(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsNotStrictlyAString(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsStrictlyABinaryString(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsNotStrictlyABinaryString(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsStrictlyAnArray(RyExecContext &c, RyValueRef a, bool &r);
    static void EvalIsNotStrictlyAnArray(RyExecContext &c, RyValueRef a, bool &r);

    static void EvalAnd(RyExecContext &c, bool a, bool b, bool &r);
    static void EvalOr(RyExecContext &c, bool a, bool b, bool &r);
    static void EvalNot(RyExecContext &c, bool a, bool &r);
};
