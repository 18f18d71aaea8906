// Evaluating "there is" and "there is not" over objects, files, folders and processes.
#include "exec/files/files.h"
#include "exec/interface/interface.h"
#include "foundation/values/owned.h"
#include "statements/chunks/chunk.h"
#include "statements/language/logic_operators.h"

namespace
{

// These values must agree with the form and kind numbers the parser leaves in the node. Folder has
// no name here because Eval reaches it as its last branch.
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
    // The engine has a separate routine for each negated test, so the result is stored as it comes
    // and must not be flipped again: form 5 with kind 2 calls EvalThereIsNoFile.
    bool negated = form == kFormThereIsNot, result = false;
    RyOwned<RyString> operand;
    if (object != nullptr)
        negated ? RyExecInterface::EvalThereIsNotObject(context, object.get(), result)
                : RyExecInterface::EvalThereIsObject(context, object.get(), result);
    else if (!context.EvalExprAsString(GetRight(), kExecErrorThereIsOperand, operand.out()))
        return;
    else if (kind == kKindFile)
        negated ? RyExecFiles::EvalThereIsNoFile(context, operand.get(), result)
                : RyExecFiles::EvalThereIsAFile(context, operand.get(), result);
    else if (kind == kKindProcess)
        negated ? RyExecFiles::EvalThereIsNoProcess(context, operand.get(), result)
                : RyExecFiles::EvalThereIsAProcess(context, operand.get(), result);
    else
        negated ? RyExecFiles::EvalThereIsNoFolder(context, operand.get(), result)
                : RyExecFiles::EvalThereIsAFolder(context, operand.get(), result);
    // On an error the caller's value stays as it was; it is rewritten only once the test has given
    // an answer.
    if (context.HasError()) return;
    r_value = RyExecValueEmpty();
    r_value.flag = result;
    r_value.type = kRyExecValueTypeBool;
}
