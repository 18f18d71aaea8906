// The math module's C handlers: powers, logarithms, trigonometry, magnitudes, extremes, random
// reals, square roots and base conversion, each over reals and over number values (number
// variants answer real numbers). Power, the logarithms, arc sine and arc cosine throw
// com.vantrel.math.DomainError when they make a NaN out of operands that are no NaN; the real
// variants still store the NaN.
#pragma once

#include "foundation/api.h"

// The module's initialiser creates its domain error type and its finaliser releases it.
RY_API [[nodiscard]] bool RyMathModuleInitialize(void);
RY_API void RyMathModuleFinalize(void);
RY_API RyTypeInfoRef RyMathDomainErrorTypeInfo(void);

#define RY_MATH_UNARY(F)                                                                           \
    RY_API [[nodiscard]] bool RyMathEval##F##Real(double operand, double &r_output);               \
    RY_API [[nodiscard]] bool RyMathEval##F##Number(RyNumberRef operand, RyNumberRef &r_output);
#define RY_MATH_BINARY(F, Real, Number)                                                            \
    RY_API [[nodiscard]] bool RyMathEval##Real(double left, double right, double &r_output);       \
    RY_API [[nodiscard]] bool RyMathEval##Number(RyNumberRef left, RyNumberRef right,              \
                                                 RyNumberRef &r_output);
RY_MATH_BINARY(Power, RealToPowerOfReal, NumberToPowerOfNumber)
RY_MATH_UNARY(Base10Log)
RY_MATH_UNARY(NaturalLog)
RY_MATH_UNARY(Exp)
RY_MATH_UNARY(Sin)
RY_MATH_UNARY(Cos)
RY_MATH_UNARY(Tan)
RY_MATH_UNARY(Asin)
RY_MATH_UNARY(Acos)
RY_MATH_UNARY(Atan)
RY_MATH_BINARY(Atan2, Atan2Real, Atan2Number)
RY_MATH_UNARY(Abs)
RY_MATH_UNARY(Trunc)
RY_MATH_BINARY(Min, MinReal, MinNumber)
RY_MATH_BINARY(Max, MaxReal, MaxNumber)
#undef RY_MATH_UNARY
#undef RY_MATH_BINARY

// The magnitude of INT_MIN does not fit: it throws "integer overflow".
RY_API [[nodiscard]] bool RyMathEvalAbsInteger(int32_t operand, int32_t &r_output);
RY_API [[nodiscard]] bool RyMathEvalTruncInteger(int32_t operand, int32_t &r_output);
RY_API [[nodiscard]] bool RyMathEvalMinInteger(int32_t left, int32_t right, int32_t &r_output);
RY_API [[nodiscard]] bool RyMathEvalMaxInteger(int32_t left, int32_t right, int32_t &r_output);
// The smallest or largest of a non-empty list of numbers, as a real number; ties keep the
// earlier element.
RY_API [[nodiscard]] bool RyMathEvalMinList(RyProperListRef list, RyNumberRef &r_output);
RY_API [[nodiscard]] bool RyMathEvalMaxList(RyProperListRef list, RyNumberRef &r_output);
RY_API [[nodiscard]] bool RyMathEvalRandomReal(double &r_output);
RY_API [[nodiscard]] bool RyMathEvalSqrtReal(double operand, double &r_output);
RY_API [[nodiscard]] bool RyMathEvalSqrtNumber(RyNumberRef operand, RyNumberRef &r_output);

// Bases run from 2 to 32; digits past 9 are letters of either case.
RY_API [[nodiscard]] bool RyMathEvalConvertBase(RyStringRef operand, int32_t source_base,
                                                int32_t destination_base, RyStringRef &r_output);
RY_API [[nodiscard]] bool RyMathEvalConvertToBase10(RyStringRef operand, int32_t source_base,
                                                    int32_t &r_output);
RY_API [[nodiscard]] bool RyMathEvalConvertFromBase10(int32_t operand, int32_t destination_base,
                                                      RyStringRef &r_output);
