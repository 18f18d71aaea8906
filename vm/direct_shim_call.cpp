// Direct shim calls: a builtin shim whose parameters and result are all plain C scalars (the
// integer, boolean and floating types, whose contents are their bytes) needs none of the
// general foreign call's conversions. Its arguments are copied from the registers' unboxed
// scalars or foreign values straight into a small array, and its results go into the registers
// unboxed where the register takes the result's type as it is. Whatever this path
// cannot take as it stands (an unassigned register, a plain value, a value of another type) goes
// to the general path before anything has happened, so both answer alike. The value headers are
// read in place, as the foundation's own accessors read them, since this runs for every result.
#include <bit>
#include <cstring>

#include "foundation/strings/strings.h"
#include "foundation/types/foreign_internal.h"
#include "foundation/types/handler.h"
#include "foundation/types/typeinfo_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "vm/direct_shim_parts.h"
#include "vm/shaped_shim_call.h"

namespace ry_direct_shim
{

// A result for a register that does not take its type as it is: a value, which the store may
// convert or refuse.
[[gnu::noinline]] bool DeliverNew(RyScriptExecution &x_execution, const RyScriptDirectShim &direct,
                                  uint32_t index, uint32_t reg, void *storage)
{
    RyTypeInfoRef identity = direct.made[index];
    RyValueRef spare = RyScriptTakeSpareValue(direct.spare[index], identity);
    if (spare != nullptr)
    {
        CopyScalar(RyForeignValueContents(static_cast<RyForeignValueRef>(spare)), storage,
                   direct.sizes[index]);
        RyOwned<RyValue> value(spare);
        return RyScriptStoreRegister(x_execution, reg, value);
    }
    RyForeignValueRef made;
    if (!RyForeignValueCreateAndRelease(identity, storage, made))
    {
        if (!RyErrorIsPending()) RyErrorThrowGeneric(RySTR("foreign result cannot be kept"));
        x_execution.error = true;
        return false;
    }
    RyOwned<RyValue> value(RyValueOf(made));
    return RyScriptStoreRegister(x_execution, reg, value);
}

// The descriptor a scalar or C value of a type imports by, as the general path asks it, kept
// for the next value of that type. The type is held, so that no other can come at its address.
[[gnu::noinline]] const RyForeignTypeDescriptor *Importer(RyScriptDirectShim &x_direct,
                                                          uint32_t index, RyTypeInfoRef type)
{
    const RyForeignTypeDescriptor *descriptor =
        RyForeignTypeInfoGetDescriptor(RyTypeInfoFollowNamed(type));
    if (descriptor == nullptr || descriptor->bridge == kRyNullTypeInfo ||
        descriptor->import_value == nullptr)
        return nullptr;
    if (x_direct.imported[index] != nullptr) RyValueRelease(x_direct.imported[index]);
    x_direct.imported[index] = RyValueRetain(type);
    x_direct.importers[index] = descriptor;
    return descriptor;
}

} // namespace ry_direct_shim

using namespace ry_direct_shim;

// A shim with plain values among its parameters: each value passes by its reference, held for
// the call, except that a register alone holding an in-out value lends it (as the general path
// does, so that the callee may change it in place). Scalars pass as on the scalar path. What
// this path cannot take goes to the general one before anything has happened. The parameters'
// kinds were sorted into masks when the shim was decided, so each pass visits only its own.
RyScriptDirectResult RyScriptCallValueShim(RyScriptExecution &x_execution,
                                           RyScriptForeignHandlerDefinition *handler,
                                           uint32_t result_register, const uint32_t *registers,
                                           uint32_t count)
{
    RyScriptDirectShim &direct = handler->direct;
    RyScriptFrame *frame = x_execution.frame;
    uint64_t storage[kRyScriptDirectShimArgumentLimit + 1];
    RyValueRef values[kRyScriptDirectShimArgumentLimit + 1];
    void *slots[kRyScriptDirectShimArgumentLimit];
    void *pointers[kRyScriptDirectShimArgumentLimit];
    // The scalars and the in-out values are looked at first, where one this path cannot take
    // still stops it with nothing held.
    for (uint32_t i = 0; i < count; i++)
    {
        storage[i] = 0;
        values[i] = nullptr;
        if (direct.value[i])
        {
            pointers[i] = &values[i];
            if (direct.modes[i] == kRyHandlerTypeFieldModeInOut &&
                !TakesValue(direct, i, frame->slots[registers[i]]))
                return kRyScriptDirectNotPossible;
        }
        else
        {
            pointers[i] = &storage[i];
            if (direct.modes[i] != kRyHandlerTypeFieldModeOut &&
                !ScalarArgument(frame, direct, i, registers[i], storage[i]))
                return kRyScriptDirectNotPossible;
        }
    }
    storage[count] = 0;
    values[count] = nullptr;
    // In values next, so that an in-out register that is also an in argument is not lent.
    for (uint32_t mask = direct.in_values; mask != 0; mask &= mask - 1)
    {
        uint32_t i = uint32_t(std::countr_zero(mask));
        if (!InValue(direct, i, frame, registers[i], values[i]) ||
            !TakesValue(direct, i, values[i]))
        {
            RyErrorReset();
            for (uint32_t held = direct.in_values; held != 0; held &= held - 1)
                RyValueRelease(values[std::countr_zero(held)]);
            return kRyScriptDirectNotPossible;
        }
    }
    for (uint32_t mask = direct.outputs; mask != 0; mask &= mask - 1)
    {
        uint32_t i = uint32_t(std::countr_zero(mask));
        slots[i] = pointers[i];
        pointers[i] = &slots[i];
    }
    uint32_t lent = 0;
    for (uint32_t mask = direct.in_out_values; mask != 0; mask &= mask - 1)
    {
        uint32_t i = uint32_t(std::countr_zero(mask));
        RyValueRef &slot = frame->slots[registers[i]];
        if (slot->references == 1)
        {
            values[i] = slot;
            slot = nullptr;
            lent |= 1u << i;
        }
        else
            values[i] = RyScriptHold(slot);
    }
    void *result = direct.value[count] ? static_cast<void *>(&values[count]) : &storage[count];
    reinterpret_cast<RyBuiltinShim>(handler->function)(result, pointers);
    bool ok = !RyErrorIsPending();
    if (!ok)
        // A failing callee leaves its in-out values as they were given.
        for (; lent != 0; lent &= lent - 1)
        {
            uint32_t i = uint32_t(std::countr_zero(lent));
            if (frame->slots[registers[i]] == nullptr)
            {
                frame->slots[registers[i]] = values[i];
                values[i] = nullptr;
            }
        }
    // Every value held here now has one reference of ours: the held in values, the in-out
    // values as the callee left them, the out values and the result it made. Those delivered
    // go into their registers with that reference.
    auto deliver_value = [&](uint32_t index, uint32_t reg)
    {
        RyValueRef value = values[index];
        values[index] = nullptr;
        if (value == nullptr) return RyScriptStoreRegister(x_execution, reg, kRyNull);
        return RyScriptStoreTakenRegister(x_execution, reg, value);
    };
    if (ok)
        ok = direct.value[count]
                 ? deliver_value(count, result_register)
                 : Deliver(x_execution, direct, count, result_register, &storage[count]);
    for (uint32_t mask = direct.outputs; ok && mask != 0; mask &= mask - 1)
    {
        uint32_t i = uint32_t(std::countr_zero(mask));
        ok = direct.value[i] ? deliver_value(i, registers[i])
                             : Deliver(x_execution, direct, i, registers[i], &storage[i]);
    }
    // Most are delivered by now; what is left goes without a call per empty entry.
    for (uint32_t mask = direct.in_values | direct.in_out_values | direct.outputs; mask != 0;
         mask &= mask - 1)
    {
        uint32_t i = uint32_t(std::countr_zero(mask));
        if (values[i] != nullptr) RyValueRelease(values[i]);
    }
    if (values[count] != nullptr) RyValueRelease(values[count]);
    return ok ? kRyScriptDirectDone : kRyScriptDirectFailed;
}

// The binary shape without the general one's loops over parameter modes.
RyScriptDirectResult RyScriptCallBinaryShim(RyScriptExecution &x_execution,
                                            RyScriptForeignHandlerDefinition *handler,
                                            uint32_t result_register, const uint32_t *registers)
{
    const RyScriptDirectShim &direct = handler->direct;
    RyScriptFrame *frame = x_execution.frame;
    uint64_t storage[4] = {};
    if (!ReadArgument(frame, direct, 0, registers[0], storage[0]) ||
        !ReadArgument(frame, direct, 1, registers[1], storage[1]))
        return kRyScriptDirectNotPossible;
    void *output = &storage[2];
    void *pointers[3] = {&storage[0], &storage[1], &output};
    reinterpret_cast<RyBuiltinShim>(handler->function)(&storage[3], pointers);
    if (RyErrorIsPending() || !Deliver(x_execution, direct, 3, result_register, &storage[3]) ||
        !Deliver(x_execution, direct, 2, registers[2], &storage[2]))
        return kRyScriptDirectFailed;
    return kRyScriptDirectDone;
}

uint8_t RyScriptPlainScalarSize(RyTypeInfoRef type)
{
    RyTypeInfoRef concrete = RyTypeInfoFollowNamed(type);
    if (!RyTypeInfoIsForeign(concrete)) return 0;
    const RyForeignTypeDescriptor *plain =
        RyForeignTypeInfoGetDescriptor(RyTypeInfoFollowNamed(kRySIntTypeInfo));
    const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(concrete);
    bool bytes = descriptor->size >= 1 && descriptor->size <= sizeof(uint64_t) &&
                 descriptor->initialize == nullptr && descriptor->defined == nullptr &&
                 descriptor->copy == plain->copy && descriptor->move == plain->move &&
                 descriptor->finalize == plain->finalize;
    return bytes ? uint8_t(descriptor->size) : 0;
}

bool RyScriptShapedShimFits(const RyBuiltinShapedShim &shaped, const RyScriptDirectShim &direct)
{
    if (shaped.count != direct.count || shaped.value_result != direct.value[direct.count])
        return false;
    for (uint32_t i = 0; i < direct.count; i++)
    {
        bool by_reference = direct.modes[i] != kRyHandlerTypeFieldModeIn;
        if (((shaped.values >> i) & 1) != direct.value[i] ||
            ((shaped.references >> i) & 1) != by_reference)
            return false;
    }
    return true;
}

void RyScriptDecideDirectShim(RyScriptModule *module, RyScriptForeignHandlerDefinition *handler)
{
    RyScriptDirectShim &direct = handler->direct;
    direct.state = kRyScriptDirectShimRefused;
    // The caller made for the shim's signature serves only a handler whose kinds fit it.
    const RyBuiltinShapedShim *shaped = handler->shaped;
    handler->shaped = nullptr;
    RyTypeInfoRef type = module->record.types[handler->type]->built;
    uint32_t parameters = RyHandlerTypeInfoGetParameterCount(type);
    if (handler->binding_kind != kRyScriptBindingKindBuiltinShim ||
        handler->resolved_types == nullptr || RyHandlerTypeInfoIsVariadic(type) ||
        parameters > kRyScriptDirectShimArgumentLimit)
        return;
    direct.has_values = false;
    for (uint32_t i = 0; i <= parameters; i++)
    {
        const RyResolvedTypeInfo &resolved = handler->resolved_types[i];
        direct.named[i] = resolved.named_type;
        direct.concrete[i] = resolved.type;
        direct.made[i] = resolved.named_type != nullptr ? resolved.named_type : resolved.type;
        direct.value[i] = false;
        direct.optional[i] = resolved.is_optional;
        if (i < parameters) direct.modes[i] = uint8_t(RyHandlerTypeInfoGetParameterMode(type, i));
        if (i == parameters && resolved.named_type == kRyNullTypeInfo)
        {
            direct.sizes[i] = 0;
            continue;
        }
        direct.sizes[i] = RyScriptPlainScalarSize(resolved.type);
        if (direct.sizes[i] != 0) continue;
        if (RyTypeInfoIsForeign(resolved.type) || RyTypeInfoIsHandler(resolved.type)) return;
        direct.value[i] = true;
        direct.has_values = true;
    }
    direct.in_values = direct.in_out_values = direct.outputs = 0;
    for (uint32_t i = 0; i < parameters; i++)
    {
        direct.taken_kinds[i] = kNoKindTaken;
        direct.imported[i] = nullptr;
        direct.importers[i] = nullptr;
        uint16_t bit = uint16_t(1u << i);
        if (direct.modes[i] != kRyHandlerTypeFieldModeIn) direct.outputs |= bit;
        if (!direct.value[i]) continue;
        if (direct.modes[i] == kRyHandlerTypeFieldModeIn) direct.in_values |= bit;
        if (direct.modes[i] == kRyHandlerTypeFieldModeInOut) direct.in_out_values |= bit;
    }
    direct.count = uint8_t(parameters);
    direct.state = kRyScriptDirectShimUsable;
    if (direct.has_values && shaped != nullptr && RyScriptShapedShimFits(*shaped, direct))
        handler->shaped = shaped;
    uint32_t index;
    direct.repeat_counted = !direct.has_values && RyScriptParseShimIndex(handler->binding, index) &&
                            index == kRyScriptShimRepeatCounted && parameters == 1 &&
                            direct.modes[0] == kRyHandlerTypeFieldModeInOut &&
                            direct.sizes[0] == sizeof(uint32_t) && direct.sizes[1] == sizeof(bool);
    direct.binary = !direct.has_values && parameters == 3 &&
                    direct.modes[0] == kRyHandlerTypeFieldModeIn &&
                    direct.modes[1] == kRyHandlerTypeFieldModeIn &&
                    direct.modes[2] == kRyHandlerTypeFieldModeOut && direct.sizes[3] == 0;
    // The types results are made of, whose values may then be kept for the next results.
    direct.has_outputs = false;
    for (uint32_t i = 0; i <= parameters; i++)
    {
        direct.spare[i] = nullptr;
        bool output = i < parameters && direct.modes[i] != kRyHandlerTypeFieldModeIn;
        direct.has_outputs = direct.has_outputs || output;
        if (direct.sizes[i] != 0 && (i == parameters || output))
            direct.spare[i] = RyScriptAdmitSpareValueType(direct.made[i]);
    }
}

RyScriptDirectResult RyScriptCallDirectShim(RyScriptExecution &x_execution,
                                            RyScriptForeignHandlerDefinition *handler,
                                            uint32_t result_register, const uint32_t *registers,
                                            uint32_t count)
{
    const RyScriptDirectShim &direct = handler->direct;
    if (handler->binding_kind != kRyScriptBindingKindBuiltinShim || count != direct.count)
        return kRyScriptDirectNotPossible;
    if (direct.binary)
        return RyScriptCallBinaryShim(x_execution, handler, result_register, registers);
    if (direct.has_values)
        return handler->shaped != nullptr
                   ? handler->shaped->call(x_execution, handler, result_register, registers)
                   : RyScriptCallValueShim(x_execution, handler, result_register, registers, count);
    uint64_t storage[kRyScriptDirectShimArgumentLimit + 1] = {};
    void *slots[kRyScriptDirectShimArgumentLimit];
    void *pointers[kRyScriptDirectShimArgumentLimit];
    RyValueRef *values = x_execution.frame->slots;
    for (uint32_t i = 0; i < count; i++)
    {
        pointers[i] = &storage[i];
        if (direct.modes[i] != kRyHandlerTypeFieldModeOut)
        {
            RyValueRef value = values[registers[i]];
            if (RyScriptIsUnboxed(value))
            {
                RyTypeInfoRef own = RyScriptUnboxedType(value);
                if (own != direct.named[i] && own != direct.concrete[i])
                    return kRyScriptDirectNotPossible;
                storage[i] = x_execution.frame->scalars[registers[i]];
            }
            else
            {
                if (value == nullptr || RyValueTypeCodeOf(value) != kRyValueTypeCodeForeignValue)
                    return kRyScriptDirectNotPossible;
                auto *foreign = static_cast<RyForeignValueRef>(value);
                if (foreign->type != direct.named[i] && foreign->type != direct.concrete[i])
                    return kRyScriptDirectNotPossible;
                CopyScalar(&storage[i], RyForeignValueContents(foreign), direct.sizes[i]);
            }
        }
        if (direct.modes[i] != kRyHandlerTypeFieldModeIn)
        {
            slots[i] = &storage[i];
            pointers[i] = &slots[i];
        }
    }
    reinterpret_cast<RyBuiltinShim>(handler->function)(&storage[count], pointers);
    if (RyErrorIsPending() ||
        !Deliver(x_execution, direct, count, result_register, &storage[count]))
        return kRyScriptDirectFailed;
    for (uint32_t i = 0; direct.has_outputs && i < count; i++)
        if (direct.modes[i] != kRyHandlerTypeFieldModeIn &&
            !Deliver(x_execution, direct, i, registers[i], &storage[i]))
            return kRyScriptDirectFailed;
    return kRyScriptDirectDone;
}
