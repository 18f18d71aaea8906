// The parts of a direct shim call that the general value path and the callers made per shim
// signature share: reading arguments from registers, checking values against parameters and
// delivering results, each as the general foreign call would. The small ones are inlined into
// every caller, since a call per parameter would cost as much as the work.
#pragma once

#include <cstring>

#include "foundation/types/foreign_internal.h"
#include "foundation/types/typeinfo_internal.h"
#include "foundation/values/error.h"
#include "vm/interpreter.h"

namespace ry_direct_shim
{

// A result for a register that does not take its type as it is: a value, which the store may
// convert or refuse.
bool DeliverNew(RyScriptExecution &x_execution, const RyScriptDirectShim &direct, uint32_t index,
                uint32_t reg, void *storage);
// The descriptor a scalar or C value of a type imports by, kept for the next value of that type.
const RyForeignTypeDescriptor *Importer(RyScriptDirectShim &x_direct, uint32_t index,
                                        RyTypeInfoRef type);

// The sizes are tiny and few; a fixed-size copy per size avoids a general copy's start-up cost.
[[gnu::always_inline]] inline void CopyScalar(void *target, const void *source, uint8_t size)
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

[[gnu::always_inline]] inline bool Deliver(RyScriptExecution &x_execution,
                                           const RyScriptDirectShim &direct, uint32_t index,
                                           uint32_t reg, uint64_t *storage)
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
[[gnu::always_inline]] inline bool ReadArgument(RyScriptFrame *frame,
                                                const RyScriptDirectShim &direct, uint32_t index,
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
[[gnu::always_inline]] inline bool TakesValue(RyScriptDirectShim &x_direct, uint32_t index,
                                              RyValueRef value)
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

// The value an in register passes to a value parameter, with a reference of its own: the
// register's value, or the plain value a scalar or C value of a bridging type imports to, as the
// general path passes it.
[[gnu::always_inline]] inline bool InValue(RyScriptDirectShim &x_direct, uint32_t index,
                                           RyScriptFrame *frame, uint32_t reg, RyValueRef &r_value)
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

// A double, unboxed or as a value, for a float parameter, as arithmetic hands coordinates to
// the canvas: narrowed as the general path narrows the number it would make of it, without
// making one.
inline bool IsDouble(RyTypeInfoRef type)
{
    return type == kRyDoubleTypeInfo || type == g_ry_script.c_double_type;
}
[[gnu::always_inline]] inline bool NarrowDouble(RyScriptFrame *frame, uint32_t reg,
                                                uint64_t &r_storage)
{
    RyValueRef slot = frame->slots[reg];
    const void *wide = nullptr;
    if (RyScriptIsUnboxed(slot))
    {
        if (IsDouble(RyScriptUnboxedType(slot))) wide = &frame->scalars[reg];
    }
    else if (slot != nullptr && RyValueTypeCodeOf(slot) == kRyValueTypeCodeForeignValue &&
             IsDouble(static_cast<RyForeignValueRef>(slot)->type))
        wide = RyForeignValueContents(static_cast<RyForeignValueRef>(slot));
    if (wide == nullptr) return false;
    double value = 0;
    std::memcpy(&value, wide, sizeof value);
    auto narrow = float(value);
    r_storage = 0;
    std::memcpy(&r_storage, &narrow, sizeof narrow);
    return true;
}

// A scalar argument as the general path takes it: the register's scalar or C value, else a plain
// value written into the C form, as a constant false goes to a C boolean.
[[gnu::always_inline]] inline bool ScalarArgument(RyScriptFrame *frame,
                                                  const RyScriptDirectShim &direct, uint32_t index,
                                                  uint32_t reg, uint64_t &r_storage)
{
    if (ReadArgument(frame, direct, index, reg, r_storage)) return true;
    RyValueRef slot = frame->slots[reg];
    if (direct.concrete[index] == g_ry_script.c_float_type && NarrowDouble(frame, reg, r_storage))
        return true;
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

} // namespace ry_direct_shim
