// The interpreter's frames and executions, shared by the instruction steps, the foreign call
// path and the handler values.
#pragma once

#include <bit>
#include <cstring>

#include "foundation/types/foreign_internal.h"
#include "vm/bytecode.h"
#include "vm/vm_state.h"

struct RyScriptFrame
{
    RyScriptFrame *caller;
    // Held for the frame's life, by this frame or its caller's, so that a call cannot outlive
    // its instance.
    RyScriptInstance *instance;
    bool holds_instance;
    RyScriptModule *module;
    RyScriptHandlerDefinition *handler;
    // The module's decoded instructions, read for every step.
    const RyScriptDecodedInstruction *decoded;
    // In the caller's bytecode: where execution resumes after this frame returns.
    uint32_t return_address;
    // Where this frame stands: the instruction after the one running.
    uint32_t address;
    RyValueRef *slots;
    // Beside each slot, the contents of an unboxed value (see RyScriptIsUnboxed).
    uint64_t *scalars;
    uint32_t slot_count;
    uint32_t result_register;
    // Null, or the caller's register for each parameter.
    uint32_t *by_reference;
    // The spare list the frame's block returns to, or kRyScriptSpareFrameClasses for none.
    uint32_t size_class;
    // A bit for each register that may hold a value (the last bit for all registers from it
    // on), so that a finished frame lets go of those only; unboxed and empty ones hold none.
    uint64_t boxed;
};

struct RyScriptExecution
{
    bool error;
    RyScriptFrame *frame;
    uint32_t depth;
    uint32_t next;
    // The running instruction, as decoded in its module.
    const RyScriptDecodedInstruction *instruction;
    RyValueRef *arguments;
    uint32_t argument_count;
    RyValueRef *result;
};

// A spare frame block of a size class with room for the registers, its slots cleared, or null
// when none is kept. A block holds its slots then its scalars; scalars are read only where
// their slot says so and need no clearing.
inline RyScriptFrame *RyScriptTakeSpareFrameOfClass(uint32_t size_class, uint32_t registers)
{
    if (size_class >= kRyScriptSpareFrameClasses) return nullptr;
    RyScriptFrame *frame = g_ry_script.spare_frames[size_class];
    if (frame == nullptr) return nullptr;
    g_ry_script.spare_frames[size_class] = frame->caller;
    g_ry_script.spare_frame_counts[size_class]--;
    // The small classes, nearly every call's, are cleared by stores of a known size, in halves
    // small enough to be compiled into plain stores rather than a string instruction.
    if (size_class == 0)
        std::memset(static_cast<void *>(frame->slots), 0, sizeof(RyValueRef) * 8);
    else if (size_class == 1)
    {
        std::memset(static_cast<void *>(frame->slots), 0, sizeof(RyValueRef) * 8);
        std::memset(static_cast<void *>(frame->slots + 8), 0, sizeof(RyValueRef) * 8);
    }
    else
        std::memset(static_cast<void *>(frame->slots), 0, sizeof(RyValueRef) * registers);
    return frame;
}
// Puts back a block just taken, before it was made a frame; whoever takes it next clears its
// slots, as for any spare block.
inline void RyScriptGiveBackSpareFrame(RyScriptFrame *frame, uint32_t size_class)
{
    frame->caller = g_ry_script.spare_frames[size_class];
    g_ry_script.spare_frames[size_class] = frame;
    g_ry_script.spare_frame_counts[size_class]++;
}
inline RyScriptFrame *RyScriptTakeSpareFrame(uint32_t registers)
{
    return RyScriptTakeSpareFrameOfClass(RyScriptFrameSizeClass(registers), registers);
}
// Sets every field of a frame taken for a handler but its links to the caller.
inline void RyScriptInitializeFrame(RyScriptFrame *frame, RyScriptInstance *instance,
                                    bool holds_instance, RyScriptModule *module,
                                    RyScriptHandlerDefinition *handler)
{
    frame->holds_instance = holds_instance;
    frame->instance = instance;
    frame->module = module;
    frame->handler = handler;
    frame->decoded = module->decoded;
    frame->slot_count = handler->register_count;
    frame->caller = nullptr;
    frame->return_address = 0;
    frame->address = 0;
    frame->result_register = 0;
    frame->by_reference = nullptr;
    frame->boxed = 0;
}
// Makes a frame the current one; its handler starts.
inline void RyScriptPushFrame(RyScriptExecution &x_execution, RyScriptFrame *frame)
{
    frame->caller = x_execution.frame;
    x_execution.frame = frame;
    x_execution.depth++;
    x_execution.next = frame->handler->start_address;
}

// Runs one handler definition on an instance: the entry from outside the VM.
bool RyScriptCallHandlerInternal(RyScriptInstance *instance, RyScriptDefinition *definition,
                                 RyValueRef *x_arguments, uint32_t count, RyValueRef *r_result);

// Runs decoded instructions until the outermost frame returns or an error stops the execution.
void RyScriptRun(RyScriptExecution &x_execution);
// Pushes a frame for a handler invoked from the current frame with argument registers.
bool RyScriptPushHandlerCall(RyScriptExecution &x_execution, RyScriptInstance *instance,
                             RyScriptModule *module, RyScriptHandlerDefinition *handler,
                             uint32_t result_register, const uint32_t *arguments, uint32_t count);
// The return instruction; the interpreter's loop returns an unboxed scalar itself first.
void RyScriptReturn(RyScriptExecution &x_execution);

// A register of a plain scalar type holds its value unboxed wherever the interpreter makes or
// moves one (direct shim results, arguments, returns): the slot then carries the value's type
// with the low bit set and the frame's scalar beside it holds the contents, so that calls and
// arithmetic on such registers allocate, count and free no values. Type descriptors are values
// and so aligned, which leaves the bit free. Whatever needs a register's value as a value boxes
// it first, in its register (RyScriptFetchRegister does), so the rest of the VM sees values only.
// The null value is unboxed too where a binary shim step leaves it, with the null type's mark.
inline bool RyScriptIsUnboxed(RyValueRef slot)
{
    return (reinterpret_cast<uintptr_t>(slot) & 1) != 0;
}
inline RyTypeInfoRef RyScriptUnboxedType(RyValueRef slot)
{
    return reinterpret_cast<RyTypeInfoRef>(reinterpret_cast<uintptr_t>(slot) & ~uintptr_t(1));
}
inline RyValueRef RyScriptUnboxedMark(RyTypeInfoRef type)
{
    return reinterpret_cast<RyValueRef>(reinterpret_cast<uintptr_t>(type) | 1);
}
// Notes that a register may hold a value; every store of one into a frame slot comes here.
constexpr uint32_t kRyScriptBoxedBits = 64;
inline void RyScriptNoteBoxed(RyScriptFrame *frame, uint32_t index)
{
    frame->boxed |=
        uint64_t(1) << (index < kRyScriptBoxedBits - 1 ? index : kRyScriptBoxedBits - 1);
}
// Lets go of what a slot holds.
inline void RyScriptDiscardSlot(RyValueRef slot)
{
    if (!RyScriptIsUnboxed(slot)) RyScriptDiscardValue(slot);
}
// Puts an unboxed value into a register, letting go of what it held.
inline void RyScriptSetUnboxed(RyScriptFrame *frame, uint32_t reg, RyTypeInfoRef type,
                               uint64_t contents)
{
    RyScriptDiscardSlot(frame->slots[reg]);
    frame->slots[reg] = RyScriptUnboxedMark(type);
    frame->scalars[reg] = contents;
}
// Lets go of a finished frame: what its registers hold, then the block, kept for the next call.
// The usual frame, of a call within its caller's instance and without outputs, is let go of in
// place; the rest comes to RyScriptFreeFrameRest.
void RyScriptFreeFrameRest(RyScriptFrame *frame);
inline void RyScriptFreeFrame(RyScriptFrame *frame)
{
    // Only the registers that may hold a value, few of a finished call's, have one to let go of.
    RyValueRef *slots = frame->slots;
    for (uint64_t boxed = frame->boxed; boxed != 0; boxed &= boxed - 1)
    {
        uint32_t first = uint32_t(std::countr_zero(boxed));
        uint32_t last = first < kRyScriptBoxedBits - 1 ? first + 1 : frame->slot_count;
        for (uint32_t i = first; i < last; i++)
            RyScriptDiscardSlot(slots[i]);
    }
    uint32_t size_class = frame->size_class;
    if (frame->by_reference != nullptr || frame->holds_instance ||
        size_class >= kRyScriptSpareFrameClasses ||
        g_ry_script.spare_frame_counts[size_class] >= kRyScriptSpareFrameLimit) [[unlikely]]
    {
        RyScriptFreeFrameRest(frame);
        return;
    }
    frame->caller = g_ry_script.spare_frames[size_class];
    g_ry_script.spare_frames[size_class] = frame;
    g_ry_script.spare_frame_counts[size_class]++;
}
// Makes an unboxed register's value a value of its own in the register; false with the error
// pending when it cannot be made.
bool RyScriptBoxSlot(RyScriptFrame *frame, uint32_t index);

// How a value goes into a typed place.
enum RyScriptTransferResult
{
    kRyScriptTransferDone,
    // The value does not conform; no error is pending and the caller raises its own.
    kRyScriptTransferMismatch,
    // A conversion failed with its error pending.
    kRyScriptTransferFailed,
};
// The general case of a transfer, for values not of exactly the place's type.
RyScriptTransferResult RyScriptTransferConverting(RyTypeInfoRef type, RyValueRef value,
                                                  RyValueRef &r_value);
// A value's type, read in place for foreign values, which registers hold most.
inline RyTypeInfoRef RyScriptTypeOfValue(RyValueRef value)
{
    uint32_t kind = RyValueTypeCodeOf(value);
    if (kind == kRyValueTypeCodeForeignValue) return static_cast<RyForeignValueRef>(value)->type;
    // Lists and strings, which library calls hand back most, have one type each.
    if (kind == kRyValueTypeCodeProperList) return kRyProperListTypeInfo;
    if (kind == kRyValueTypeCodeString) return kRyStringTypeInfo;
    return RyValueGetTypeInfo(value);
}
// A reference more, taken in place as the foundation's retain takes it, since every register
// store takes one.
inline RyValueRef RyScriptHold(RyValueRef value)
{
    if (value != nullptr) value->references += 1;
    return value;
}
// A value of exactly the place's type, the usual case, needs no resolution.
inline RyScriptTransferResult RyScriptTransfer(RyTypeInfoRef type, RyValueRef value,
                                               RyValueRef &r_value)
{
    if (type == nullptr || RyScriptTypeOfValue(value) == type)
    {
        r_value = RyScriptHold(value);
        return kRyScriptTransferDone;
    }
    return RyScriptTransferConverting(type, value, r_value);
}
// The same into a place whose type resolves to a named foreign type, given the named and the
// concrete type that go in as they are (either may be null).
inline RyScriptTransferResult RyScriptTransferWithIdentity(RyTypeInfoRef type, RyTypeInfoRef named,
                                                           RyTypeInfoRef concrete, RyValueRef value,
                                                           RyValueRef &r_value)
{
    RyTypeInfoRef own = RyScriptTypeOfValue(value);
    if (type == nullptr || own == type ||
        (own != nullptr && (own == named || own == concrete) &&
         RyValueTypeCodeOf(value) == kRyValueTypeCodeForeignValue))
    {
        r_value = RyScriptHold(value);
        return kRyScriptTransferDone;
    }
    return RyScriptTransferConverting(type, value, r_value);
}

// A value as an element of a list or an array: foreign values with an import become plain.
bool RyScriptBox(RyValueRef value, RyValueRef &r_value);

// Register access within the current frame; failures set the execution's error flag.
// A store into a register: a value of exactly the register's type (or into an untyped one) goes
// in as it is, here; any other goes through the transfer, which may convert or refuse it.
bool RyScriptStoreRegisterConverting(RyScriptExecution &x_execution, uint32_t index,
                                     RyValueRef value);
// Whether a value goes into a register as it is: any into an untyped one, else one of exactly
// the register's type, or a foreign value of one of its identities.
inline bool RyScriptRegisterTakesValue(RyScriptFrame *frame, uint32_t index, RyValueRef value)
{
    RyTypeInfoRef type = RyScriptRegisterType(frame->module, frame->handler, index);
    if (type == nullptr) return true;
    if (value == nullptr) return false;
    RyTypeInfoRef own = RyScriptTypeOfValue(value);
    return own == type || (RyValueTypeCodeOf(value) == kRyValueTypeCodeForeignValue &&
                           (own == RyScriptRegisterIdentity(frame->handler, index, 0) ||
                            own == RyScriptRegisterIdentity(frame->handler, index, 1)));
}
inline bool RyScriptStoreRegister(RyScriptExecution &x_execution, uint32_t index, RyValueRef value)
{
    RyScriptFrame *frame = x_execution.frame;
    if (!RyScriptRegisterTakesValue(frame, index, value))
        return RyScriptStoreRegisterConverting(x_execution, index, value);
    // Held before the old value goes, which may be the same one.
    RyScriptHold(value);
    RyScriptDiscardSlot(frame->slots[index]);
    frame->slots[index] = value;
    RyScriptNoteBoxed(frame, index);
    return true;
}
// The same with a value whose reference the caller gives up, as a call's new result: it goes in
// with that reference, and is let go of once stored (or refused) otherwise.
inline bool RyScriptStoreTakenRegister(RyScriptExecution &x_execution, uint32_t index,
                                       RyValueRef value)
{
    RyScriptFrame *frame = x_execution.frame;
    if (!RyScriptRegisterTakesValue(frame, index, value))
    {
        bool stored = RyScriptStoreRegisterConverting(x_execution, index, value);
        RyValueRelease(value);
        return stored;
    }
    RyScriptDiscardSlot(frame->slots[index]);
    frame->slots[index] = value;
    RyScriptNoteBoxed(frame, index);
    return true;
}
bool RyScriptThrowUnassigned(RyScriptExecution &x_execution, uint32_t index);
RyValueRef RyScriptFetchUnboxedRegister(RyScriptExecution &x_execution, uint32_t index);
// A register's value, borrowed; null, with the error thrown, for one never assigned.
inline RyValueRef RyScriptFetchRegister(RyScriptExecution &x_execution, uint32_t index)
{
    RyValueRef value = x_execution.frame->slots[index];
    if (value == nullptr) [[unlikely]]
        RyScriptThrowUnassigned(x_execution, index);
    else if (RyScriptIsUnboxed(value))
        return RyScriptFetchUnboxedRegister(x_execution, index);
    return value;
}
// Whether a value of a foreign type goes into a place as it is: the place's type is none or that
// type, or one of the named and concrete identities that go in as they are.
inline bool RyScriptAcceptsAsItIs(RyTypeInfoRef place, RyTypeInfoRef named, RyTypeInfoRef concrete,
                                  RyTypeInfoRef own)
{
    return place == nullptr || own == place || own == named || own == concrete;
}
bool RyScriptThrowArgumentType(RyScriptModule *module, RyScriptDefinition *handler,
                               RyNameRef parameter, RyTypeInfoRef type, RyValueRef value);
bool RyScriptThrowWrongArgumentCount(RyScriptModule *module, RyScriptDefinition *handler);

// Foreign handlers.
bool RyScriptBindForeignHandler(RyScriptModule *module, RyScriptForeignHandlerDefinition *handler);
bool RyScriptTryToBindForeignHandler(RyScriptModule *module,
                                     RyScriptForeignHandlerDefinition *handler, bool &r_bound);
// The general call, with every conversion; the interpreter tries a direct shim first.
bool RyScriptCallForeignHandler(RyScriptExecution &x_execution, RyScriptModule *module,
                                RyScriptForeignHandlerDefinition *handler, uint32_t result_register,
                                const uint32_t *argument_registers, uint32_t argument_count);

// Builtin shims over plain C scalars, called without the general conversions. Not possible
// means nothing happened and the general path must run.
enum RyScriptDirectResult
{
    kRyScriptDirectDone,
    kRyScriptDirectFailed,
    kRyScriptDirectNotPossible,
};
// Whether a register takes a foreign value of a type as it is, as a store would, and so an
// unboxed value of that type too.
// The identities are read only when the type itself does not decide, as for a register of
// exactly the value's type, the usual one.
inline bool RyScriptHandlerTakesUnboxed(RyScriptHandlerDefinition *handler, uint32_t index,
                                        RyTypeInfoRef own)
{
    RyTypeInfoRef place = RyScriptRegisterType(nullptr, handler, index);
    if (place == nullptr || place == own) return true;
    return own == RyScriptRegisterIdentity(handler, index, 0) ||
           own == RyScriptRegisterIdentity(handler, index, 1);
}
inline bool RyScriptRegisterTakesUnboxed(RyScriptFrame *frame, uint32_t index, RyTypeInfoRef own)
{
    return RyScriptHandlerTakesUnboxed(frame->handler, index, own);
}
// Whether a register takes a value of a foreign type as it is, without a transfer.
inline bool RyScriptTakesAsItIs(RyScriptFrame *frame, RyTypeInfoRef identity, uint32_t reg)
{
    RyTypeInfoRef slot_type = RyScriptRegisterType(frame->module, frame->handler, reg);
    return slot_type == nullptr || slot_type == identity ||
           RyScriptRegisterIdentity(frame->handler, reg, 0) == identity;
}
// The size of a type whose contents are only bytes, copied, moved and finalised as the builtin
// integers are (the integer, boolean and floating types); 0 for any other.
uint8_t RyScriptPlainScalarSize(RyTypeInfoRef type);
// The same for an unboxed result: a register that holds an unboxed value of the type already
// took that type once, as a loop's condition does after its first pass, and needs no asking.
inline bool RyScriptTakesUnboxedResult(RyScriptFrame *frame, RyTypeInfoRef identity, uint32_t reg)
{
    return frame->slots[reg] == RyScriptUnboxedMark(identity) ||
           RyScriptTakesAsItIs(frame, identity, reg);
}
void RyScriptDecideDirectShim(RyScriptModule *module, RyScriptForeignHandlerDefinition *handler);
// A usable direct shim of the binary shape (see RyScriptDirectShim) with its three registers.
RyScriptDirectResult RyScriptCallBinaryShim(RyScriptExecution &x_execution,
                                            RyScriptForeignHandlerDefinition *handler,
                                            uint32_t result_register, const uint32_t *registers);
// A usable direct shim with values among its parameters (has_values), called with its count.
RyScriptDirectResult RyScriptCallValueShim(RyScriptExecution &x_execution,
                                           RyScriptForeignHandlerDefinition *handler,
                                           uint32_t result_register, const uint32_t *registers,
                                           uint32_t count);
RyScriptDirectResult RyScriptCallDirectShim(RyScriptExecution &x_execution,
                                            RyScriptForeignHandlerDefinition *handler,
                                            uint32_t result_register, const uint32_t *registers,
                                            uint32_t count);

// Handler values cached per instance; a dying instance marks its values dead.
void RyScriptForgetHandlerValues(RyScriptInstance *instance);
