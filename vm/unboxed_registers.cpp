// Boxing an unboxed register: the slow path of reading a register as a value. The box replaces
// the unboxed value in its register, so that reading it again finds the same value, and comes
// from the spare values of its type where there is one, as a direct shim's new result would.
#include <cstring>

#include "foundation/strings/strings.h"
#include "foundation/types/foreign.h"
#include "foundation/values/error.h"
#include "vm/interpreter.h"

bool RyScriptBoxSlot(RyScriptFrame *frame, uint32_t index)
{
    RyTypeInfoRef type = RyScriptUnboxedType(frame->slots[index]);
    // The null result of a binary shim step, unboxed so that its frame has nothing to let go of.
    if (type == kRyNullTypeInfo)
    {
        frame->slots[index] = RyScriptHold(kRyNull);
        RyScriptNoteBoxed(frame, index);
        return true;
    }
    void *contents = &frame->scalars[index];
    RyValueRef spare = nullptr;
    for (RyScriptSpareValues &entry : g_ry_script.spare_values)
        if (entry.type == type)
        {
            spare = RyScriptTakeSpareValue(&entry, type);
            break;
        }
    if (spare != nullptr)
    {
        size_t size = RyForeignTypeInfoGetDescriptor(RyTypeInfoFollowNamed(type))->size;
        std::memcpy(RyForeignValueContents(static_cast<RyForeignValueRef>(spare)), contents, size);
        frame->slots[index] = spare;
        RyScriptNoteBoxed(frame, index);
        return true;
    }
    RyForeignValueRef made;
    if (!RyForeignValueCreate(type, contents, made))
    {
        if (!RyErrorIsPending()) RyErrorThrowGeneric(RySTR("foreign result cannot be kept"));
        return false;
    }
    frame->slots[index] = RyValueOf(made);
    RyScriptNoteBoxed(frame, index);
    return true;
}

RyValueRef RyScriptFetchUnboxedRegister(RyScriptExecution &x_execution, uint32_t index)
{
    if (!RyScriptBoxSlot(x_execution.frame, index))
    {
        x_execution.error = true;
        return nullptr;
    }
    return x_execution.frame->slots[index];
}
