// C function pointers of handler values: a libffi closure per handler value that converts the
// C arguments to values, invokes the handler and hands its result back to C.
#include <cstring>

#include "foundation/strings/string_internal.h"
#include "foundation/strings/strings.h"
#include "foundation/types/foreign_internal.h"
#include "foundation/types/handler_internal.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

// C code may call a function pointer at any time after it was handed out, so every handler
// value with a closure is kept alive here until the foundation shuts down.
struct KeptHandler
{
    KeptHandler *next;
    RyHandlerRef handler;
};

KeptHandler *s_kept = nullptr;

// The value a C argument of a foreign type arrives as.
bool ImportArgument(const RyResolvedTypeInfo &resolved, void *slot, RyValueRef &r_value)
{
    const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(resolved.type);
    if (descriptor->defined != nullptr && !descriptor->defined(slot))
    {
        r_value = RyValueRetain(kRyNull);
        return true;
    }
    if (descriptor->bridge != kRyNullTypeInfo)
        return descriptor->import_value(descriptor, slot, false, r_value);
    RyTypeInfoRef type = resolved.named_type != nullptr ? resolved.named_type : resolved.type;
    RyForeignValueRef value;
    if (!RyForeignValueCreate(type, slot, value)) return false;
    r_value = value;
    return true;
}

bool MakeArguments(RyTypeInfoRef type, uint32_t count, void **slots, RyValueRef *r_arguments,
                   uint32_t &r_made)
{
    for (r_made = 0; r_made < count; r_made++)
    {
        if (RyHandlerTypeInfoGetParameterMode(type, r_made) != kRyHandlerTypeFieldModeIn)
            return RyErrorThrowUnimplemented(RySTR("closures only support in arguments"));
        RyResolvedTypeInfo resolved;
        if (!RyHandlerResolveSignatureType(RyHandlerTypeInfoGetParameterType(type, r_made),
                                           resolved))
            return false;
        if (RyTypeInfoIsForeign(resolved.type))
        {
            if (!ImportArgument(resolved, slots[r_made], r_arguments[r_made])) return false;
        }
        else
            r_arguments[r_made] = RyValueRetain(*static_cast<RyValueRef *>(slots[r_made]));
    }
    return true;
}

// Writes the handler's result into the C return slot; a value that is not C data passes its
// reference to the caller.
void ReturnResult(const RyResolvedTypeInfo &resolved, RyValueRef &x_result, void *slot)
{
    if (!RyTypeInfoIsForeign(resolved.type))
    {
        *static_cast<RyValueRef *>(slot) = x_result;
        x_result = nullptr;
        return;
    }
    RyTypeInfoRef type = resolved.named_type != nullptr ? resolved.named_type : resolved.type;
    if (RyForeignWriteValue(type, x_result, slot)) return;
    // The C caller has no way to see a failure, so it must stay pending for the engine.
    if (!RyErrorIsPending())
        RyErrorCreateAndThrow(kRyForeignExportErrorTypeInfo, "type", static_cast<RyValueRef>(type),
                              "reason", static_cast<RyValueRef>(RySTR("type mismatch")), nullptr);
    const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(type);
    std::memset(slot, 0, descriptor->size);
}

// Whatever happens, the C caller finds a defined return value: zero unless the handler's
// result is written over it.
void ClearReturnSlot(const ffi_cif *cif, void *slot)
{
    const ffi_type *type = cif->rtype;
    if (type->type == FFI_TYPE_VOID) return;
    // Scalar results are widened to a whole register's worth of bytes.
    size_t size = type->type == FFI_TYPE_STRUCT || type->size > sizeof(ffi_arg) ? type->size
                                                                                : sizeof(ffi_arg);
    std::memset(slot, 0, size);
}

void CallHandler(ffi_cif *cif, void *r_return, void **slots, void *user_data)
{
    ClearReturnSlot(cif, r_return);
    auto *handler = static_cast<RyHandlerRef>(user_data);
    RyTypeInfoRef type = handler->type;
    uint32_t count = RyHandlerTypeInfoGetParameterCount(type);
    if (count > kRyHandlerClosureParameterLimit)
    {
        RyErrorThrowUnimplemented(
            RySTR("closures only supported for handlers with at most 16 parameters"));
        return;
    }
    RyResolvedTypeInfo return_type;
    if (!RyHandlerResolveSignatureType(RyHandlerTypeInfoGetReturnType(type), return_type)) return;
    RyValueRef arguments[kRyHandlerClosureParameterLimit];
    uint32_t made;
    if (MakeArguments(type, count, slots, arguments, made))
    {
        RyValueRef result = nullptr;
        if (handler->callbacks->invoke(RyHandlerContext(handler), arguments, count, result) &&
            return_type.named_type != kRyNullTypeInfo)
            ReturnResult(return_type, result, r_return);
        RyValueRelease(result);
    }
    for (uint32_t i = 0; i < made; i++)
        RyValueRelease(arguments[i]);
}

} // namespace

bool RyHandlerGetFunctionPtrWithAbi(RyHandlerRef handler, int32_t, void *&r_function)
{
    if (handler->function != nullptr)
    {
        r_function = handler->function;
        return true;
    }
    ffi_cif *cif;
    if (!RyHandlerTypeInfoGetLayoutType(handler->type, kRyHandlerAbiDefault, cif)) return false;
    KeptHandler *kept;
    if (!RyMemoryNew(kept)) return false;
    void *function;
    auto *closure = static_cast<ffi_closure *>(ffi_closure_alloc(sizeof(ffi_closure), &function));
    if (closure == nullptr)
    {
        RyMemoryDelete(kept);
        return RyErrorThrowOutOfMemory();
    }
    if (ffi_prep_closure_loc(closure, cif, CallHandler, handler, function) != FFI_OK)
    {
        ffi_closure_free(closure);
        RyMemoryDelete(kept);
        return RyErrorThrowGeneric(RySTR("unexpected libffi failure"));
    }
    handler->closure = closure;
    handler->function = function;
    kept->handler = RyValueRetain(handler);
    kept->next = s_kept;
    s_kept = kept;
    r_function = function;
    return true;
}

bool RyHandlerGetFunctionPtr(RyHandlerRef handler, void *&r_function)
{
    return RyHandlerGetFunctionPtrWithAbi(handler, kRyHandlerAbiDefault, r_function);
}

void RyHandlerFinalize(void)
{
    KeptHandler *kept = s_kept;
    s_kept = nullptr;
    while (kept != nullptr)
    {
        KeptHandler *next = kept->next;
        RyValueRelease(kept->handler);
        RyMemoryDelete(kept);
        kept = next;
    }
}
