// Evaluating "there is" and "there is not" over files, folders and processes.
#include "exec/exec_files.h"
#include "foundation/values/owned.h"
#include "script/nodes/chunk.h"
#include "script/nodes/logic_operators.h"

namespace
{

enum : uint16_t
{
    kExecErrorThereIsOperand = 591,
    kFormThereIsNot = 5,
    kKindFile = 2,
    kKindProcess = 3,
};

} // namespace

void RyThereIsOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    if (object != nullptr) return RyExpression::Eval(context, r_value);
    RyOwned<RyString> operand;
    if (!context.EvalExprAsString(GetRight(), kExecErrorThereIsOperand, operand.out())) return;
    bool negated = form == kFormThereIsNot, result = false;
    if (kind == kKindFile)
        negated ? RyExecFiles::EvalThereIsNoFile(context, operand.get(), result)
                : RyExecFiles::EvalThereIsAFile(context, operand.get(), result);
    else if (kind == kKindProcess)
        negated ? RyExecFiles::EvalThereIsNoProcess(context, operand.get(), result)
                : RyExecFiles::EvalThereIsAProcess(context, operand.get(), result);
    else
        negated ? RyExecFiles::EvalThereIsNoFolder(context, operand.get(), result)
                : RyExecFiles::EvalThereIsAFolder(context, operand.get(), result);
    if (context.HasError()) return;
    r_value = RyExecValueEmpty();
    r_value.flag = result;
    r_value.type = kRyExecValueTypeBool;
}
