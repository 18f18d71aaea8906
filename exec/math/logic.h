// The script's comparisons, logic and type tests. Script equality here is the one the whole
// engine uses for script values: numbers compare with a tolerance (relative for ordinary
// magnitudes, absolute near zero), arrays compare element by element, and everything else
// compares as text under the context's compare options.
#pragma once

#include <cmath>

#include "script/exec_context.h"

struct RyExecLogic
{
    // Equality and ordering; false when the comparison could not be made (a text form that
    // could not be built), with nothing recorded.
    [[nodiscard]] static bool CompareValues(RyExecContext &context, RyValueRef left,
                                            RyValueRef right, bool &r_equal);
    [[nodiscard]] static bool CompareForOrder(RyExecContext &context, RyValueRef left,
                                              RyValueRef right, int32_t &r_order);
    // Ten double epsilons: 5 x 2^-51.
    static constexpr double kCloseness = 2.220446049250313e-15;
    // Whether two numbers are equal within ten double epsilons. Inline: every numeric
    // comparison of a script asks it.
    static bool NumbersAreClose(double left, double right)
    {
        if (left == right) return true;
        double a = std::fabs(left), b = std::fabs(right);
        // A NaN on either side makes the difference NaN and the answer false, whichever
        // magnitude is taken as the lesser.
        double least = a < b ? a : b;
        double difference = std::fabs(left - right);
        if (least < kCloseness) return difference < kCloseness;
        // A difference as large as the lesser magnitude divides to 1 or more, which is never
        // close: most comparisons are of numbers far apart, and are answered without dividing.
        if (difference >= least) return false;
        return difference / least < kCloseness;
    }

    // The comparison operators; a comparison that cannot be made sets the status to error.
    static void EvalIsEqualTo(RyExecContext &context, RyValueRef left, RyValueRef right,
                              bool &r_result);
    static void EvalIsNotEqualTo(RyExecContext &context, RyValueRef left, RyValueRef right,
                                 bool &r_result);
    static void EvalIsLessThan(RyExecContext &context, RyValueRef left, RyValueRef right,
                               bool &r_result);
    static void EvalIsLessThanOrEqualTo(RyExecContext &context, RyValueRef left, RyValueRef right,
                                        bool &r_result);
    static void EvalIsGreaterThan(RyExecContext &context, RyValueRef left, RyValueRef right,
                                  bool &r_result);
    static void EvalIsGreaterThanOrEqualTo(RyExecContext &context, RyValueRef left,
                                           RyValueRef right, bool &r_result);

    static void EvalAnd(RyExecContext &context, bool left, bool right, bool &r_result);
    static void EvalOr(RyExecContext &context, bool left, bool right, bool &r_result);
    static void EvalNot(RyExecContext &context, bool operand, bool &r_result);

    // Loose type tests look at the text form; one that cannot be made sets the status to error.
    static void EvalIsABoolean(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsNotABoolean(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsAColor(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsNotAColor(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsAPoint(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsNotAPoint(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsARectangle(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsNotARectangle(RyExecContext &context, RyValueRef value, bool &r_result);

    // The right and bottom edges lie outside the rectangle.
    static void EvalIsWithin(RyExecContext &context, RyPoint point, RyRectangle rectangle,
                             bool &r_result);
    static void EvalIsNotWithin(RyExecContext &context, RyPoint point, RyRectangle rectangle,
                                bool &r_result);

    // Strict type tests look at the kind of the value only.
    static void EvalIsStrictlyNothing(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsNotStrictlyNothing(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsStrictlyABoolean(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsNotStrictlyABoolean(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsStrictlyAnInteger(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsNotStrictlyAnInteger(RyExecContext &context, RyValueRef value,
                                           bool &r_result);
    static void EvalIsStrictlyAReal(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsNotStrictlyAReal(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsStrictlyAString(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsNotStrictlyAString(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsStrictlyABinaryString(RyExecContext &context, RyValueRef value,
                                            bool &r_result);
    static void EvalIsNotStrictlyABinaryString(RyExecContext &context, RyValueRef value,
                                               bool &r_result);
    static void EvalIsStrictlyAnArray(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsNotStrictlyAnArray(RyExecContext &context, RyValueRef value, bool &r_result);

    // Whether the text is a number, octal forms read as decimal.
    static void EvalIsNumber(RyExecContext &context, RyStringRef text, bool &r_result);
};
