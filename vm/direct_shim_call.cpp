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
#include "vm/interpreter.h"

namespace
{

// The sizes are tiny and few; a fixed-size copy per size avoids a general copy's start-up cost.
void CopyScalar(void *target, const void *source, uint8_t size)
{
    switch (size)
    {
    case 1:
        std::memcpy(target, source, 1);
        return;
    case 2:
        std::memcpy(target, source, 2);
        return;
    case 4:
        std::memcpy(target, source, 4);
        return;
    case 8:
        std::memcpy(target, source, 8);
        return;
    default:
        std::memcpy(target, source, size);
    }
}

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

inline bool Deliver(RyScriptExecution &x_execution, const RyScriptDirectShim &direct,
                    uint32_t index, uint32_t reg, uint64_t *storage)
{
    RyScriptFrame *frame = x_execution.frame;
    if (direct.sizes[index] == 0)
    {
        // An untyped register that holds the null value already would only get it again.
        if (frame->slots[reg] == kRyNull &&
            RyScriptRegisterType(frame->module, frame->handler, reg) == nullptr)
            return true;
        return RyScriptStoreRegister(x_execution, reg, kRyNull);
    }
    // The usual case: the register takes the result unboxed.
    if (RyScriptTakesAsItIs(frame, direct.made[index], reg))
    {
        RyScriptSetUnboxed(frame, reg, direct.made[index], *storage);
        return true;
    }
    return DeliverNew(x_execution, direct, index, reg, storage);
}

// An argument's contents: an unboxed scalar or a foreign value of the parameter's type.
inline bool ReadArgument(RyScriptFrame *frame, const RyScriptDirectShim &direct, uint32_t index,
                         uint32_t reg, uint64_t &r_storage)
{
    RyValueRef slot = frame->slots[reg];
    if (slot == RyScriptUnboxedMark(direct.named[index]) ||
        slot == RyScriptUnboxedMark(direct.concrete[index]))
    {
        r_storage = frame->scalars[reg];
        return true;
    }
    if (slot == nullptr || RyScriptIsUnboxed(slot) ||
        RyValueTypeCodeOf(slot) != kRyValueTypeCodeForeignValue)
        return false;
    auto *foreign = static_cast<RyForeignValueRef>(slot);
    if (foreign->type != direct.named[index] && foreign->type != direct.concrete[index])
        return false;
    r_storage = 0;
    CopyScalar(&r_storage, RyForeignValueContents(foreign), direct.sizes[index]);
    return true;
}

// A value of a type that extends the parameter's, as a solid paint goes to a paint parameter.
// A custom type (or a name bound to one) reaches the parameter's named type up its chain of
// bases, as the conformance check walks it; whatever the walk meets besides named and custom types
// goes to that check, which may leave an error the general path raises again.
inline bool Conforms(RyTypeInfoRef own, RyTypeInfoRef named, RyTypeInfoRef concrete)
{
    if (own == nullptr) return false;
    RyTypeInfoKind kind = RyTypeInfoKindOf(own);
    if (named != nullptr && (kind == kRyTypeInfoKindCustom || kind == kRyTypeInfoKindNamed))
        for (RyTypeInfoRef current = own; current != nullptr && current != kRyNullTypeInfo;)
        {
            if (current == named) return true;
            if (RyTypeInfoKindOf(current) == kRyTypeInfoKindNamed)
            {
                current = current->named.bound;
                if (current == nullptr) return false;
            }
            if (RyTypeInfoKindOf(current) == kRyTypeInfoKindCustom)
                current = current->custom.base;
            else if (RyTypeInfoKindOf(current) == kRyTypeInfoKindForeign)
                break;
            else
                return false;
            if (current == nullptr || current == kRyNullTypeInfo) return false;
        }
    if (RyTypeInfoConforms(own, named != nullptr ? named : concrete)) return true;
    RyErrorReset();
    return false;
}

// Whether a register's value goes to a value parameter as it is, as the general path would
// pass it: of the parameter's own type or one conforming to it, or anything but C data to a
// parameter of any type.
// A value of the kind the parameter last took as it is, the usual case, needs no type asked.
constexpr uint8_t kNoKindTaken = 0xFF;
inline bool TakesValue(RyScriptDirectShim &x_direct, uint32_t index, RyValueRef value)
{
    if (value == nullptr || RyScriptIsUnboxed(value)) return false;
    uint32_t kind = RyValueTypeCodeOf(value);
    if (kind == x_direct.taken_kinds[index]) return true;
    if (kind == kRyValueTypeCodeForeignValue) return false;
    bool any =
        x_direct.concrete[index] == kRyAnyTypeInfo || x_direct.named[index] == kRyAnyTypeInfo;
    if (value == kRyNull) return x_direct.optional[index] && any;
    if (any) return true;
    RyTypeInfoRef own = RyValueGetTypeInfo(value);
    if (own == x_direct.concrete[index] || (own != nullptr && own == x_direct.named[index]))
    {
        if (kind <= kRyValueTypeCodeProperList) x_direct.taken_kinds[index] = uint8_t(kind);
        return true;
    }
    return Conforms(own, x_direct.named[index], x_direct.concrete[index]);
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

// The value an in register passes to a value parameter, with a reference of its own: the
// register's value, or the plain value a scalar or C value of a bridging type imports to, as the
// general path passes it.
inline bool InValue(RyScriptDirectShim &x_direct, uint32_t index, RyScriptFrame *frame,
                    uint32_t reg, RyValueRef &r_value)
{
    RyValueRef slot = frame->slots[reg];
    if (slot == nullptr) return false;
    const void *contents;
    RyTypeInfoRef type;
    if (RyScriptIsUnboxed(slot))
    {
        type = RyScriptUnboxedType(slot);
        contents = &frame->scalars[reg];
    }
    else if (RyValueTypeCodeOf(slot) == kRyValueTypeCodeForeignValue)
    {
        type = static_cast<RyForeignValueRef>(slot)->type;
        contents = RyForeignValueContents(static_cast<RyForeignValueRef>(slot));
    }
    else
    {
        r_value = RyScriptHold(slot);
        return true;
    }
    const RyForeignTypeDescriptor *descriptor = type == x_direct.imported[index]
                                                    ? x_direct.importers[index]
                                                    : Importer(x_direct, index, type);
    return descriptor != nullptr &&
           descriptor->import_value(descriptor, const_cast<void *>(contents), false, r_value);
}

// A scalar argument as the general path takes it: the register's scalar or C value, else a plain
// value written into the C form, as a constant false goes to a C boolean.
inline bool ScalarArgument(RyScriptFrame *frame, const RyScriptDirectShim &direct, uint32_t index,
                           uint32_t reg, uint64_t &r_storage)
{
    if (ReadArgument(frame, direct, index, reg, r_storage)) return true;
    RyValueRef slot = frame->slots[reg];
    if (slot == nullptr || RyScriptIsUnboxed(slot) ||
        RyValueTypeCodeOf(slot) == kRyValueTypeCodeForeignValue)
        return false;
    const RyForeignTypeDescriptor *descriptor =
        RyForeignTypeInfoGetDescriptor(direct.concrete[index]);
    r_storage = 0;
    if (descriptor->export_value == nullptr ||
        !descriptor->export_value(descriptor, slot, false, &r_storage))
    {
        RyErrorReset();
        return false;
    }
    return true;
}

} // namespace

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

void RyScriptDecideDirectShim(RyScriptModule *module, RyScriptForeignHandlerDefinition *handler)
{
    RyScriptDirectShim &direct = handler->direct;
    direct.state = kRyScriptDirectShimRefused;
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
        return RyScriptCallValueShim(x_execution, handler, result_register, registers, count);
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
