// The numeric functions' codes and routines.
#include "statements/functions/real_functions.h"

#include "exec/math/math.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"

RyAcosFunction::RyAcosFunction()
    : RyUnaryRealFunction(kRyParseErrorAcos, kRyExecErrorAcos, RyExecMath::EvalAcos)
{
}

RyAsinFunction::RyAsinFunction()
    : RyUnaryRealFunction(kRyParseErrorAsin, kRyExecErrorAsin, RyExecMath::EvalAsin)
{
}

RyAtanFunction::RyAtanFunction()
    : RyUnaryRealFunction(kRyParseErrorAtan, kRyExecErrorAtan, RyExecMath::EvalAtan)
{
}

RyCosFunction::RyCosFunction()
    : RyUnaryRealFunction(kRyParseErrorCos, kRyExecErrorCos, RyExecMath::EvalCos)
{
}

RySinFunction::RySinFunction()
    : RyUnaryRealFunction(kRyParseErrorSin, kRyExecErrorSin, RyExecMath::EvalSin)
{
}

RyTanFunction::RyTanFunction()
    : RyUnaryRealFunction(kRyParseErrorTan, kRyExecErrorTan, RyExecMath::EvalTan)
{
}

RySqrtFunction::RySqrtFunction()
    : RyUnaryRealFunction(kRyParseErrorSqrt, kRyExecErrorSqrt, RyExecMath::EvalSqrt)
{
}

RyExpFunction::RyExpFunction()
    : RyUnaryRealFunction(kRyParseErrorExp, kRyExecErrorExp, RyExecMath::EvalExp)
{
}

RyExp1Function::RyExp1Function()
    : RyUnaryRealFunction(kRyParseErrorExp1, kRyExecErrorExp1, RyExecMath::EvalExp1)
{
}

RyExp2Function::RyExp2Function()
    : RyUnaryRealFunction(kRyParseErrorExp2, kRyExecErrorExp2, RyExecMath::EvalExp2)
{
}

RyExp10Function::RyExp10Function()
    : RyUnaryRealFunction(kRyParseErrorExp10, kRyExecErrorExp10, RyExecMath::EvalExp10)
{
}

RyLnFunction::RyLnFunction()
    : RyUnaryRealFunction(kRyParseErrorLn, kRyExecErrorLn, RyExecMath::EvalLn)
{
}

RyLn1Function::RyLn1Function()
    : RyUnaryRealFunction(kRyParseErrorLn1, kRyExecErrorLn1, RyExecMath::EvalLn1)
{
}

RyLog2Function::RyLog2Function()
    : RyUnaryRealFunction(kRyParseErrorLog2, kRyExecErrorLog2, RyExecMath::EvalLog2)
{
}

RyLog10Function::RyLog10Function()
    : RyUnaryRealFunction(kRyParseErrorLog10, kRyExecErrorLog10, RyExecMath::EvalLog10)
{
}

RyCeilingFunction::RyCeilingFunction()
    : RyUnaryRealFunction(kRyParseErrorCeiling, kRyExecErrorCeiling, RyExecMath::EvalCeil)
{
}

RyFloorFunction::RyFloorFunction()
    : RyUnaryRealFunction(kRyParseErrorFloor, kRyExecErrorFloor, RyExecMath::EvalFloor)
{
}

RyTruncFunction::RyTruncFunction()
    : RyUnaryRealFunction(kRyParseErrorTrunc, kRyExecErrorTrunc, RyExecMath::EvalTrunc)
{
}

RyRandomFunction::RyRandomFunction()
    : RyUnaryRealFunction(kRyParseErrorRandom, kRyExecErrorNumericArgument, RyExecMath::EvalRandom)
{
}

RyAtan2Function::RyAtan2Function()
    : RyBinaryRealFunction(kRyParseErrorAtan2, kRyExecErrorAtan2First, kRyExecErrorAtan2Second,
                           RyExecMath::EvalAtan2)
{
}

RyAnnuityFunction::RyAnnuityFunction()
    : RyBinaryRealFunction(kRyParseErrorAnnuity, kRyExecErrorAnnuityFirst,
                           kRyExecErrorAnnuitySecond, RyExecMath::EvalAnnuity)
{
}

RyCompoundFunction::RyCompoundFunction()
    : RyBinaryRealFunction(kRyParseErrorCompound, kRyExecErrorCompound, kRyExecErrorCompound,
                           RyExecMath::EvalCompound)
{
}

RyParseStatus RyBinaryRealFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    RyExpression *first = nullptr, *second = nullptr;
    RyParseStatus status = ParseTwoParams(scanner, first, second);
    m_first.reset(first);
    m_second.reset(second);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->Add(m_parse_code, GetLine(), GetColumn());
    return kRyParseStatusError;
}

void RyBinaryRealFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    double first, second, result;
    if (!context.EvalExprAsDouble(m_first.get(), m_first_code, first)) return;
    if (!context.EvalExprAsDouble(m_second.get(), m_second_code, second)) return;
    m_routine(context, first, second, result);
    if (context.HasError()) return;
    r_value.number = result;
    r_value.type = kRyExecValueTypeDouble;
}

RyParseStatus RyStatRoundFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    RyExpression *first = nullptr, *second = nullptr;
    RyParseStatus status = ParseOneOrTwoParams(scanner, the_form, first, second);
    m_value.reset(first);
    m_precision.reset(second);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(kRyParseErrorRound, scanner);
    return kRyParseStatusError;
}

void RyStatRoundFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    double operand, places = 0, result;
    if (!context.EvalExprAsDouble(m_value.get(), kRyExecErrorNumericArgument, operand)) return;
    if (m_precision != nullptr)
    {
        if (!context.EvalExprAsDouble(m_precision.get(), kRyExecErrorNumericArgument, places))
            return;
        RyExecMath::EvalStatRoundToPrecision(context, operand, places, result);
    }
    else
        RyExecMath::EvalStatRound(context, operand, result);
    if (context.HasError()) return;
    r_value.number = result;
    r_value.type = kRyExecValueTypeDouble;
}
