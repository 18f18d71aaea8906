// The numeric functions' codes and routines.
#include "statements/functions/real_functions.h"

#include "exec/math/math.h"
#include "script/diagnostic_list.h"

// In these one-argument constructors the first number is the parse error and the second the
// argument's error: a malformed acos call records 5, an argument that is no number records 6.
RyAcosFunction::RyAcosFunction() : RyUnaryRealFunction(5, 6, RyExecMath::EvalAcos) {}

RyAsinFunction::RyAsinFunction() : RyUnaryRealFunction(18, 26, RyExecMath::EvalAsin) {}

RyAtanFunction::RyAtanFunction() : RyUnaryRealFunction(23, 34, RyExecMath::EvalAtan) {}

RyCosFunction::RyCosFunction() : RyUnaryRealFunction(64, 129, RyExecMath::EvalCos) {}

RySinFunction::RySinFunction() : RyUnaryRealFunction(382, 548, RyExecMath::EvalSin) {}

RyTanFunction::RyTanFunction() : RyUnaryRealFunction(415, 588, RyExecMath::EvalTan) {}

RySqrtFunction::RySqrtFunction() : RyUnaryRealFunction(387, 554, RyExecMath::EvalSqrt) {}

RyExpFunction::RyExpFunction() : RyUnaryRealFunction(120, 195, RyExecMath::EvalExp) {}

RyExp1Function::RyExp1Function() : RyUnaryRealFunction(100, 184, RyExecMath::EvalExp1) {}

RyExp2Function::RyExp2Function() : RyUnaryRealFunction(101, 186, RyExecMath::EvalExp2) {}

RyExp10Function::RyExp10Function() : RyUnaryRealFunction(99, 182, RyExecMath::EvalExp10) {}

RyLnFunction::RyLnFunction() : RyUnaryRealFunction(215, 286, RyExecMath::EvalLn) {}

RyLn1Function::RyLn1Function() : RyUnaryRealFunction(214, 284, RyExecMath::EvalLn1) {}

RyLog2Function::RyLog2Function() : RyUnaryRealFunction(225, 293, RyExecMath::EvalLog2) {}

RyLog10Function::RyLog10Function() : RyUnaryRealFunction(224, 291, RyExecMath::EvalLog10) {}

// Parse and argument codes are numbered separately, so a number can occur on both sides: 554 is
// the parse code here and the argument code of sqrt.
RyCeilingFunction::RyCeilingFunction() : RyUnaryRealFunction(554, 861, RyExecMath::EvalCeil) {}

RyFloorFunction::RyFloorFunction() : RyUnaryRealFunction(553, 860, RyExecMath::EvalFloor) {}

RyTruncFunction::RyTruncFunction() : RyUnaryRealFunction(424, 602, RyExecMath::EvalTrunc) {}

RyRandomFunction::RyRandomFunction() : RyUnaryRealFunction(304, 469, RyExecMath::EvalRandom) {}

// The three numbers are the parse code, the first argument's code and the second's, so a bad
// second argument records 32.
RyAtan2Function::RyAtan2Function() : RyBinaryRealFunction(22, 31, 32, RyExecMath::EvalAtan2) {}

RyAnnuityFunction::RyAnnuityFunction() : RyBinaryRealFunction(10, 19, 18, RyExecMath::EvalAnnuity)
{
}

// Both arguments share 113, so the code alone does not tell which of them failed.
RyCompoundFunction::RyCompoundFunction()
    : RyBinaryRealFunction(55, 113, 113, RyExecMath::EvalCompound)
{
}

RyParseStatus RyBinaryRealFunction::Parse(RyTokenScanner &scanner, bool)
{
    // Has to come before the parameters are read, because a failure below is reported at this
    // stored position and not where the scanner stopped.
    InitPosition(scanner);
    RyExpression *first = nullptr, *second = nullptr;
    RyParseStatus status = ParseTwoParams(scanner, first, second);
    // The slots take ownership before the status is looked at, so a failed parse leaks neither
    // node.
    m_first.reset(first);
    m_second.reset(second);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->Add(m_parse_code, GetLine(), GetColumn());
    return kRyParseStatusError;
}

// Evaluates the operands from left to right, each with its own code, and stops at the first that
// is no number; the routine runs only when both are ready.
void RyBinaryRealFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    double first, second, result;
    if (!context.EvalExprAsDouble(m_first.get(), m_first_code, first)) return;
    if (!context.EvalExprAsDouble(m_second.get(), m_second_code, second)) return;
    m_routine(context, first, second, result);
    // The result has no starting value, so it may be read only once the context shows that the
    // routine succeeded.
    if (context.HasError()) return;
    r_value.number = result;
    r_value.type = kRyExecValueTypeDouble;
}

namespace
{

// The exec code covers both the value and the number of places.
enum : uint16_t
{
    kParseErrorStatRound = 354,
    kExecErrorStatRound = 469,
};

} // namespace

RyParseStatus RyStatRoundFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    RyExpression *first = nullptr, *second = nullptr;
    RyParseStatus status = ParseOneOrTwoParams(scanner, the_form, first, second);
    m_value.reset(first);
    m_precision.reset(second);
    if (status == kRyParseStatusNormal) return status;
    // Takes the position from the scanner, unlike the two-argument functions, which report at the
    // start of the node.
    RyParseErrors->AddFromScanner(kParseErrorStatRound, scanner);
    return kRyParseStatusError;
}

void RyStatRoundFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    double operand, places = 0, result;
    if (!context.EvalExprAsDouble(m_value.get(), kExecErrorStatRound, operand)) return;
    // A call with one argument uses a routine of its own instead of a precision of 0:
    // statRound(2.5) goes to EvalStatRound, while statRound(2.5, 0) goes to
    // EvalStatRoundToPrecision with places at 0.
    if (m_precision != nullptr)
    {
        if (!context.EvalExprAsDouble(m_precision.get(), kExecErrorStatRound, places)) return;
        RyExecMath::EvalStatRoundToPrecision(context, operand, places, result);
    }
    else
        RyExecMath::EvalStatRound(context, operand, result);
    if (context.HasError()) return;
    r_value.number = result;
    r_value.type = kRyExecValueTypeDouble;
}
