// The math foundation module's C handlers: rounding to nearest (halves away from zero), floor,
// ceiling and pi. The number forms answer real numbers.
#pragma once

#include "foundation/api.h"

RY_API [[nodiscard]] bool RyMathFoundationExecRoundRealToNearest(double &x_target);
RY_API [[nodiscard]] bool RyMathFoundationExecRoundNumberToNearest(RyNumberRef &x_target);
RY_API [[nodiscard]] bool RyMathFoundationEvalRoundedRealToNearest(double operand,
                                                                   double &r_output);
RY_API [[nodiscard]] bool RyMathFoundationEvalRoundedNumberToNearest(RyNumberRef operand,
                                                                     RyNumberRef &r_output);
RY_API [[nodiscard]] bool RyMathFoundationEvalFloorReal(double operand, double &r_output);
RY_API [[nodiscard]] bool RyMathFoundationEvalFloorNumber(RyNumberRef operand,
                                                          RyNumberRef &r_output);
RY_API [[nodiscard]] bool RyMathFoundationEvalCeilingReal(double operand, double &r_output);
RY_API [[nodiscard]] bool RyMathFoundationEvalCeilingNumber(RyNumberRef operand,
                                                            RyNumberRef &r_output);
RY_API [[nodiscard]] bool RyMathFoundationEvalPi(double &r_output);
