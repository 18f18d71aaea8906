// "assert": a failing assertion becomes an "assertError" message to the running object.
#include "exec/engine/debugging.h"
#include "foundation/strings/strings.h"
#include "foundation/values/number.h"
#include "objects/object/object.h"
#include "script/diagnostic_list.h"
#include "script/handler_list.h"

namespace
{

enum : uint8_t
{
    kFormPlain = 0,
    kFormTrue = 1,
    kFormFalse = 2,
    kFormSuccess = 3,
    kFormFailure = 4,
};

bool Fails(uint8_t form, bool evaluated, bool value)
{
    switch (form)
    {
    case kFormPlain:
    case kFormTrue:
        return !evaluated || !value;
    case kFormFalse:
        return !evaluated || value;
    case kFormSuccess:
        return !evaluated;
    case kFormFailure:
        return evaluated;
    default:
        return false;
    }
}

} // namespace

void RyExecDebugging::ExecAssert(RyExecContext &context, uint8_t form, bool evaluated, bool value)
{
    if (!Fails(form, evaluated, value)) return;
    if (!evaluated && form <= kFormFalse) context.SetStatus(kRyExecStatusError);
    if (RyExecErrors != nullptr) RyExecErrors->Clear();
    RyObject *object = context.GetObject();
    RyObjectHandler *handler = context.GetHandler();
    if (object == nullptr) return;
    RyExecStatus status = context.GetStatus();
    RyOwned<RyString> long_id;
    if (!object->GetStringProp(context, 0, kRyPropertyLongId, false, long_id.out()))
        long_id.reset(RyValueRetain(kRyEmptyString));
    RyOwned<RyName> message;
    RyOwned<RyNumber> line, column;
    if (!RyNameCreateWithNativeChars("assertError", 11, message.out()) ||
        !RyNumberCreateWithInteger(context.GetLine(), line.out()) ||
        !RyNumberCreateWithInteger(context.GetColumn(), column.out()))
        return;
    RyValueRef name = handler != nullptr ? RyValueOf(handler->GetName()) : RyValueOf(kRyEmptyName);
    (void)object->MessageWithFourValues(message, name, RyValueOf(line.get()),
                                        RyValueOf(column.get()), RyValueOf(long_id.get()));
    context.SetStatus(status);
}
