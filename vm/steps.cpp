// The thirteen instructions and the loop that runs them, in one place so that each step is
// compiled into the loop. Each runs on the current frame of an execution and, on failure, leaves
// one error pending and sets the execution's error flag.
#include <cstring>

#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/types/handler.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "vm/interpreter.h"
#include "vm/shaped_shim_call.h"

namespace
{

bool Fail(RyScriptExecution &x_execution)
{
    x_execution.error = true;
    return false;
}

// What the loop reads at every step, kept in its own variables rather than in the execution,
// which the calls a step makes could change: the current frame (also the execution's, which
// the loop sets whenever it changes) and its decoded instructions, the running instruction and
// the address after it. Steps outside the loop's fast paths read the execution; RunOutside
// hands it the last two first.
struct Cursor
{
    RyScriptFrame *frame;
    const RyScriptDecodedInstruction *decoded;
    const RyScriptDecodedInstruction *instruction;
    uint32_t next;
};

template <typename Step>
[[gnu::always_inline]] inline void RunOutside(RyScriptExecution &x_execution, Cursor &x_cursor,
                                              Step step)
{
    x_execution.instruction = x_cursor.instruction;
    x_execution.next = x_cursor.next;
    step(x_execution);
    x_cursor.frame = x_execution.frame;
    if (x_cursor.frame != nullptr) x_cursor.decoded = x_cursor.frame->decoded;
    x_cursor.next = x_execution.next;
}

// A definition of the current module followed through externals, with its instance.
struct Target
{
    RyScriptModule *module = nullptr;
    RyScriptInstance *instance = nullptr;
    RyScriptDefinition *definition = nullptr;
};

Target Resolve(RyScriptExecution &x_execution, uint32_t index)
{
    RyScriptFrame *frame = x_execution.frame;
    const RyScriptResolvedDefinition &resolved = frame->module->resolved[index];
    RyScriptInstance *instance =
        resolved.module == frame->module ? frame->instance : resolved.module->shared_instance;
    return {resolved.module, instance, resolved.definition};
}

// Foreign booleans other than the builtin names, and the error for any other value.
[[gnu::noinline]] bool IsTrueOtherwise(RyScriptExecution &x_execution, RyValueRef value,
                                       bool &r_true)
{
    if (RyValueTypeCodeOf(value) == kRyValueTypeCodeForeignValue)
    {
        auto *foreign = static_cast<RyForeignValueRef>(value);
        RyTypeInfoRef type = RyTypeInfoFollowNamed(foreign->type);
        if (type == g_ry_script.bool_type || type == g_ry_script.c_bool_type)
        {
            uint8_t byte = *static_cast<uint8_t *>(RyForeignValueContents(foreign));
            if (byte <= 1)
            {
                r_true = byte == 1;
                return true;
            }
        }
    }
    RyErrorCreateAndThrow(RyScriptErrorType(kRyScriptErrorNotABooleanValue), "value", value,
                          nullptr);
    return Fail(x_execution);
}

// An unboxed builtin boolean, the usual condition, read in place; false for any other.
inline bool IsUnboxedTrue(RyScriptFrame *frame, uint32_t index, bool &r_true)
{
    RyValueRef slot = frame->slots[index];
    if (!RyScriptIsUnboxed(slot)) return false;
    RyTypeInfoRef type = RyScriptUnboxedType(slot);
    uint8_t byte = *reinterpret_cast<const uint8_t *>(&frame->scalars[index]);
    if ((type != kRyBoolTypeInfo && type != kRyCBoolTypeInfo) || byte > 1) return false;
    r_true = byte == 1;
    return true;
}

inline bool IsTrue(RyScriptExecution &x_execution, RyScriptFrame *frame, uint32_t index,
                   bool &r_true)
{
    if (IsUnboxedTrue(frame, index, r_true)) return true;
    RyValueRef value = RyScriptFetchRegister(x_execution, index);
    if (value == nullptr) return false;
    uint32_t code = RyValueTypeCodeOf(value);
    if (code == kRyValueTypeCodeBoolean)
    {
        r_true = value == kRyTrue;
        return true;
    }
    // The builtin boolean names themselves are the usual case and need no following.
    if (code == kRyValueTypeCodeForeignValue)
    {
        auto *foreign = static_cast<RyForeignValueRef>(value);
        if (foreign->type == kRyBoolTypeInfo || foreign->type == kRyCBoolTypeInfo)
        {
            uint8_t byte = *static_cast<uint8_t *>(RyForeignValueContents(foreign));
            if (byte <= 1)
            {
                r_true = byte == 1;
                return true;
            }
        }
    }
    return IsTrueOtherwise(x_execution, value, r_true);
}

// Constants are immutable, so the converted form of one (a number made a foreign integer, say)
// is kept per module and used again; the cache's reference also keeps registers from changing
// the value in place.
[[gnu::noinline]] void AssignUncachedConstant(RyScriptExecution &x_execution, uint32_t target,
                                              uint32_t index, RyTypeInfoRef type)
{
    RyScriptModule *module = x_execution.frame->module;
    RyValueRef value = module->record.values[index];
    if (type == nullptr || RyValueGetTypeInfo(value) == type)
    {
        RyScriptStoreRegister(x_execution, target, value);
        return;
    }
    if (module->constants == nullptr)
    {
        void *block;
        if (!RyMemoryNewArray(module->record.value_count, sizeof(RyScriptConstantCacheEntry),
                              block))
        {
            Fail(x_execution);
            return;
        }
        module->constants = static_cast<RyScriptConstantCacheEntry *>(block);
    }
    RyScriptConstantCacheEntry &entry = module->constants[index];
    if (entry.type != type)
    {
        RyValueRef converted;
        if (RyScriptTransfer(type, value, converted) != kRyScriptTransferDone)
        {
            RyErrorReset();
            RyScriptStoreRegister(x_execution, target, value);
            return;
        }
        RyValueRelease(entry.value);
        entry = {type, converted, 0, 0};
        if (RyValueTypeCodeOf(converted) == kRyValueTypeCodeForeignValue)
        {
            auto *foreign = static_cast<RyForeignValueRef>(converted);
            entry.scalar_size = RyScriptPlainScalarSize(foreign->type);
            if (entry.scalar_size != 0)
                std::memcpy(&entry.contents, RyForeignValueContents(foreign), entry.scalar_size);
        }
    }
    RyScriptStoreRegister(x_execution, target, entry.value);
}

// A constant already converted for a register of its type, the usual case, goes in here. True
// when it went in unboxed, which cannot fail.
[[gnu::always_inline]] inline bool AssignConstant(RyScriptExecution &x_execution,
                                                  const Cursor &cursor)
{
    RyScriptFrame *frame = cursor.frame;
    RyScriptModule *module = frame->module;
    uint32_t target = cursor.instruction->operands[0];
    uint32_t index = cursor.instruction->operands[1];
    RyTypeInfoRef type = RyScriptRegisterType(module, frame->handler, target);
    if (type != nullptr && module->constants != nullptr && module->constants[index].type == type)
    {
        const RyScriptConstantCacheEntry &entry = module->constants[index];
        if (entry.scalar_size != 0)
        {
            RyTypeInfoRef own = static_cast<RyForeignValueRef>(entry.value)->type;
            if (RyScriptRegisterTakesUnboxed(frame, target, own))
            {
                RyScriptSetUnboxed(frame, target, own, entry.contents);
                // Constants do not change, nor do the handler's register types: from now on
                // the instruction puts in this scalar itself, kept in its spare operands.
                if ((cursor.instruction->flags & kRyScriptInstructionShared) == 0)
                {
                    uint32_t *room = module->decoded_operands +
                                     (cursor.instruction->operands - module->decoded_operands) + 2;
                    std::memcpy(room, &own, sizeof own);
                    std::memcpy(room + 2, &entry.contents, sizeof entry.contents);
                    module->decoded[cursor.instruction - frame->decoded].opcode =
                        kRyScriptStepAssignScalar;
                }
                return true;
            }
        }
        RyScriptStoreRegister(x_execution, target, entry.value);
        return false;
    }
    AssignUncachedConstant(x_execution, target, index, type);
    return false;
}

// Jump operands hold their target address once decoded. True when the condition was an
// unboxed boolean, which cannot fail.
inline bool ConditionalJump(RyScriptExecution &x_execution, Cursor &x_cursor, bool when)
{
    bool value;
    uint32_t index = x_cursor.instruction->operands[0];
    bool usual = IsUnboxedTrue(x_cursor.frame, index, value);
    if ((usual || IsTrue(x_execution, x_cursor.frame, index, value)) && value == when)
        x_cursor.next = x_cursor.instruction->operands[1];
    return usual;
}

void Fetch(RyScriptExecution &x_execution)
{
    uint32_t target = x_execution.instruction->operands[0];
    Target source = Resolve(x_execution, x_execution.instruction->operands[1]);
    switch (source.definition->kind)
    {
    case kRyScriptDefinitionKindConstant:
        RyScriptStoreRegister(
            x_execution, target,
            source.module->record.values
                [RyScriptDefinitionAs<RyScriptConstantDefinition>(source.definition)->value]);
        return;
    case kRyScriptDefinitionKindVariable:
    {
        RyValueRef value =
            source.instance
                ->slots[RyScriptDefinitionAs<RyScriptVariableDefinition>(source.definition)->slot];
        if (value == nullptr)
        {
            RyErrorCreateAndThrow(
                RyScriptErrorType(kRyScriptErrorVariableUsedBeforeAssigned), "module",
                RyValueOf(source.module->record.name), "variable",
                RyValueOf(RyScriptDefinitionName(source.module, source.definition)), nullptr);
            Fail(x_execution);
            return;
        }
        RyScriptStoreRegister(x_execution, target, value);
        return;
    }
    case kRyScriptDefinitionKindForeignHandler:
    {
        bool bound = false;
        if (!RyScriptTryToBindForeignHandler(
                source.module,
                RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(source.definition), bound))
        {
            Fail(x_execution);
            return;
        }
        if (!bound)
        {
            RyScriptStoreRegister(x_execution, target, kRyNull);
            return;
        }
        [[fallthrough]];
    }
    case kRyScriptDefinitionKindHandler:
    {
        RyHandlerRef value;
        if (!RyScriptGetHandlerValueOfInstance(source.instance, source.definition, value))
        {
            Fail(x_execution);
            return;
        }
        RyScriptStoreRegister(x_execution, target, RyValueOf(value));
        return;
    }
    default:
        RyErrorThrowGeneric(RySTR("definition cannot be fetched"));
        Fail(x_execution);
    }
}

void Store(RyScriptExecution &x_execution)
{
    RyValueRef value = RyScriptFetchRegister(x_execution, x_execution.instruction->operands[0]);
    if (value == nullptr) return;
    Target target = Resolve(x_execution, x_execution.instruction->operands[1]);
    if (target.definition->kind != kRyScriptDefinitionKindVariable)
    {
        RyErrorThrowGeneric(RySTR("definition cannot be stored"));
        Fail(x_execution);
        return;
    }
    auto *variable = RyScriptDefinitionAs<RyScriptVariableDefinition>(target.definition);
    RyTypeInfoRef type = target.module->record.types[variable->type]->built;
    RyValueRef transferred;
    switch (RyScriptTransfer(type, value, transferred))
    {
    case kRyScriptTransferDone:
        RyValueRelease(target.instance->slots[variable->slot]);
        target.instance->slots[variable->slot] = transferred;
        return;
    case kRyScriptTransferMismatch:
        RyErrorCreateAndThrow(RyScriptErrorType(kRyScriptErrorVariableValueType), "module",
                              RyValueOf(target.module->record.name), "variable",
                              RyValueOf(RyScriptDefinitionName(target.module, target.definition)),
                              "type", RyValueOf(type), "value", value, nullptr);
        Fail(x_execution);
        return;
    default:
        Fail(x_execution);
    }
}

void AssignList(RyScriptExecution &x_execution)
{
    RyOwned<RyProperList> list;
    if (!RyProperListCreateMutable(list.out()))
    {
        Fail(x_execution);
        return;
    }
    for (uint32_t i = 1; i < x_execution.instruction->count; i++)
    {
        RyValueRef value = RyScriptFetchRegister(x_execution, x_execution.instruction->operands[i]);
        if (value == nullptr) return;
        RyOwned<RyValue> boxed;
        if (!RyScriptBox(value, boxed.out()) || !RyProperListPushElementOntoBack(list, boxed))
        {
            Fail(x_execution);
            return;
        }
    }
    RyOwned<RyProperList> frozen;
    if (!RyProperListCopyAndRelease(list.take(), frozen.out()))
    {
        Fail(x_execution);
        return;
    }
    RyScriptStoreRegister(x_execution, x_execution.instruction->operands[0],
                          RyValueOf(frozen.get()));
}

void AssignArray(RyScriptExecution &x_execution)
{
    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out()))
    {
        Fail(x_execution);
        return;
    }
    for (uint32_t i = 1; i + 1 < x_execution.instruction->count; i += 2)
    {
        RyValueRef key = RyScriptFetchRegister(x_execution, x_execution.instruction->operands[i]);
        if (key == nullptr) return;
        RyValueRef value =
            RyScriptFetchRegister(x_execution, x_execution.instruction->operands[i + 1]);
        if (value == nullptr) return;
        if (RyValueGetTypeCode(key) != kRyValueTypeCodeString)
        {
            RyErrorCreateAndThrow(RyScriptErrorType(kRyScriptErrorNotAStringValue), "value", key,
                                  nullptr);
            Fail(x_execution);
            return;
        }
        RyOwned<RyName> name;
        RyOwned<RyValue> boxed;
        if (!RyNameCreate(RyValueAs<RyString>(key), name.out()) ||
            !RyScriptBox(value, boxed.out()) || !RyArrayStoreValue(array, false, name, boxed))
        {
            Fail(x_execution);
            return;
        }
    }
    RyOwned<RyArray> frozen;
    if (!RyArrayCopyAndRelease(array.take(), frozen.out()))
    {
        Fail(x_execution);
        return;
    }
    RyScriptStoreRegister(x_execution, x_execution.instruction->operands[0],
                          RyValueOf(frozen.get()));
}

void Reset(RyScriptExecution &x_execution)
{
    RyScriptFrame *frame = x_execution.frame;
    for (uint32_t i = 0; i < x_execution.instruction->count; i++)
    {
        uint32_t index = x_execution.instruction->operands[i];
        RyTypeInfoRef type = RyScriptRegisterType(frame->module, frame->handler, index);
        RyValueRef initial = type != nullptr ? RyTypeInfoGetDefault(type) : nullptr;
        if (!RyScriptIsUnboxed(frame->slots[index])) RyValueRelease(frame->slots[index]);
        frame->slots[index] = initial != nullptr ? RyValueRetain(initial) : nullptr;
        RyScriptNoteBoxed(frame, index);
    }
}

// The usual call, pushed within the loop: a plain call (see kRyScriptInstructionPlainCall) in
// the caller's instance, with every argument unboxed and taken by its parameter as it is, into a
// spare frame. False, with nothing done, for any other call.
[[gnu::always_inline]] inline bool PushUnboxedCall(RyScriptExecution &x_execution, Cursor &x_cursor,
                                                   RyScriptHandlerDefinition *handler,
                                                   uint32_t result, const uint32_t *arguments,
                                                   uint32_t count)
{
    RyScriptFrame *caller = x_cursor.frame;
    if (x_execution.depth >= kRyScriptFrameDepthLimit) return false;
    uint32_t size_class = handler->frame_size_class;
    RyScriptFrame *frame = RyScriptTakeSpareFrameOfClass(size_class, handler->register_count);
    if (frame == nullptr) return false;
    // Each argument is checked as it is copied; one that is not unboxed or not taken as it is
    // gives the block back, holding copies of scalars only. A copy of a scalar is as good as a
    // share of it, since a shared value is never changed in place.
    for (uint32_t i = 0; i < count; i++)
    {
        RyValueRef slot = caller->slots[arguments[i]];
        if (!RyScriptIsUnboxed(slot) ||
            !RyScriptHandlerTakesUnboxed(handler, i, RyScriptUnboxedType(slot))) [[unlikely]]
        {
            RyScriptGiveBackSpareFrame(frame, size_class);
            return false;
        }
        frame->slots[i] = slot;
        frame->scalars[i] = caller->scalars[arguments[i]];
    }
    RyScriptInitializeFrame(frame, caller->instance, false, caller->module, handler);
    frame->result_register = result;
    frame->return_address = x_cursor.next;
    caller->address = x_cursor.next;
    frame->caller = caller;
    x_execution.frame = frame;
    x_execution.depth++;
    // The callee's instructions are its module's, which is the caller's: the table stays.
    x_cursor.frame = frame;
    x_cursor.next = handler->start_address;
    return true;
}

// Calls a handler definition with the argument registers.
[[gnu::always_inline]] inline void CallHandler(RyScriptExecution &x_execution, const Target &target,
                                               uint32_t result, const uint32_t *arguments,
                                               uint32_t count)
{
    // The callee's module is current while its arguments go in.
    RyScriptModule *saved = g_ry_script.current;
    g_ry_script.current = target.module;
    RyScriptPushHandlerCall(x_execution, target.instance, target.module,
                            RyScriptDefinitionAs<RyScriptHandlerDefinition>(target.definition),
                            result, arguments, count);
    g_ry_script.current = saved;
}

// Calls a foreign handler definition with the argument registers.
[[gnu::always_inline]] inline void CallForeign(RyScriptExecution &x_execution, const Target &target,
                                               uint32_t result, const uint32_t *arguments,
                                               uint32_t count)
{
    auto *foreign = RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(target.definition);
    // A builtin shim over plain scalars, the usual call in a loop, goes straight there;
    // whatever it cannot take goes the general way, which decides that shim at its first
    // call.
    if (foreign->direct.state == kRyScriptDirectShimUsable)
        switch (RyScriptCallDirectShim(x_execution, foreign, result, arguments, count))
        {
        case kRyScriptDirectDone:
            return;
        case kRyScriptDirectFailed:
            Fail(x_execution);
            return;
        case kRyScriptDirectNotPossible:
            break;
        }
    RyScriptCallForeignHandler(x_execution, target.module, foreign, result, arguments, count);
}

// Calls a handler or foreign handler definition with the argument registers.
[[gnu::always_inline]] inline void CallDefinition(RyScriptExecution &x_execution,
                                                  const Target &target, uint32_t result,
                                                  const uint32_t *arguments, uint32_t count)
{
    if (target.definition->kind == kRyScriptDefinitionKindHandler)
        CallHandler(x_execution, target, result, arguments, count);
    else if (target.definition->kind == kRyScriptDefinitionKindForeignHandler)
        CallForeign(x_execution, target, result, arguments, count);
    else
    {
        RyErrorThrowGeneric(RySTR("definition cannot be invoked"));
        Fail(x_execution);
    }
}

bool Describe(RyValueRef value, RyStringRef &r_text)
{
    return RyValueCopyDescription(value, r_text);
}

bool ThrowNoMatch(RyScriptExecution &x_execution, RyScriptGroupDefinition *group,
                  const uint32_t *arguments, uint32_t count)
{
    RyOwned<RyString> handlers, types;
    if (!RyStringCreateMutable(0, handlers.out()) || !RyStringCreateMutable(0, types.out()))
        return Fail(x_execution);
    for (uint32_t i = 0; i < group->handler_count; i++)
    {
        Target member = Resolve(x_execution, group->handlers[i]);
        if (!RyStringAppendFormat(handlers, "%s%@", i == 0 ? "" : ",",
                                  RyScriptDefinitionName(member.module, member.definition)))
            return Fail(x_execution);
    }
    for (uint32_t i = 0; i < count; i++)
    {
        RyValueRef value = x_execution.frame->slots[arguments[i]];
        RyTypeInfoRef type = value == nullptr           ? kRyNullTypeInfo
                             : RyScriptIsUnboxed(value) ? RyScriptUnboxedType(value)
                                                        : RyValueGetTypeInfo(value);
        RyOwned<RyString> text;
        if (!Describe(RyValueOf(type), text.out()) ||
            !RyStringAppendFormat(types, "%s%@", i == 0 ? "" : ",", text.get()))
            return Fail(x_execution);
    }
    RyErrorCreateAndThrow(RyScriptErrorType(kRyScriptErrorNoMatchingHandler), "handlers",
                          RyValueOf(handlers.get()), "types", RyValueOf(types.get()), nullptr);
    return Fail(x_execution);
}

// Narrows a group to the member whose parameters fit the arguments most closely.
bool ChooseMember(RyScriptExecution &x_execution, RyScriptGroupDefinition *group,
                  const uint32_t *arguments, uint32_t count, Target &r_member)
{
    bool found = false;
    bool ambiguous = false;
    uint32_t best = 0;
    for (uint32_t m = 0; m < group->handler_count; m++)
    {
        Target member = Resolve(x_execution, group->handlers[m]);
        if (member.definition->kind != kRyScriptDefinitionKindHandler &&
            member.definition->kind != kRyScriptDefinitionKindForeignHandler)
            continue;
        RyTypeInfoRef type = RyScriptTypeOfDefinition(member.module, member.definition);
        if (RyHandlerTypeInfoGetParameterCount(type) != count) continue;
        uint32_t score = 0;
        bool fits = true;
        for (uint32_t i = 0; i < count && fits; i++)
        {
            if (RyHandlerTypeInfoGetParameterMode(type, i) == kRyHandlerTypeFieldModeOut) continue;
            RyValueRef value = RyScriptFetchRegister(x_execution, arguments[i]);
            if (value == nullptr) return false;
            RyTypeInfoRef parameter = RyHandlerTypeInfoGetParameterType(type, i);
            RyTypeInfoRef own = RyValueGetTypeInfo(value);
            if (own == parameter) continue;
            if (!RyTypeInfoConforms(own, parameter))
            {
                RyErrorReset();
                fits = false;
            }
            else
                score++;
        }
        if (!fits) continue;
        if (!found || score < best)
        {
            found = true;
            ambiguous = false;
            best = score;
            r_member = member;
        }
        else if (score == best)
            ambiguous = true;
    }
    if (found && !ambiguous) return true;
    return ThrowNoMatch(x_execution, group, arguments, count);
}

void Invoke(RyScriptExecution &x_execution)
{
    Target target = Resolve(x_execution, x_execution.instruction->operands[0]);
    const uint32_t *arguments = x_execution.instruction->operands + 2;
    uint32_t count = x_execution.instruction->count - 2;
    if (target.definition->kind == kRyScriptDefinitionKindGroup)
    {
        Target member;
        if (!ChooseMember(x_execution,
                          RyScriptDefinitionAs<RyScriptGroupDefinition>(target.definition),
                          arguments, count, member))
            return;
        target = member;
    }
    CallDefinition(x_execution, target, x_execution.instruction->operands[1], arguments, count);
}

// The definition an invoke instruction calls, known when the module was decoded.
inline Target DecodedTarget(RyScriptFrame *frame, const RyScriptDecodedInstruction *instruction)
{
    const RyScriptResolvedDefinition &resolved = *instruction->target;
    return {resolved.module,
            resolved.module == frame->module ? frame->instance : resolved.module->shared_instance,
            resolved.definition};
}
inline Target DecodedTarget(RyScriptExecution &x_execution)
{
    return DecodedTarget(x_execution.frame, x_execution.instruction);
}

// Whether a handler invoke is a plain call, noted on the instruction when it is.
[[gnu::noinline]] bool DecidePlainCall(RyScriptFrame *frame,
                                       const RyScriptDecodedInstruction *instruction)
{
    auto *handler =
        RyScriptDefinitionAs<RyScriptHandlerDefinition>(instruction->target->definition);
    if (instruction->target->module != frame->module ||
        instruction->count - 2u != handler->parameter_count || handler->has_outputs)
        return false;
    frame->module->decoded[instruction - frame->decoded].flags |= kRyScriptInstructionPlainCall;
    return true;
}

// An invoke of a handler definition: the usual call is pushed here, which cannot fail (true),
// any other outside.
inline bool InvokeHandler(RyScriptExecution &x_execution, Cursor &x_cursor)
{
    const RyScriptDecodedInstruction *instruction = x_cursor.instruction;
    if (((instruction->flags & kRyScriptInstructionPlainCall) != 0 ||
         DecidePlainCall(x_cursor.frame, instruction)) &&
        PushUnboxedCall(
            x_execution, x_cursor,
            RyScriptDefinitionAs<RyScriptHandlerDefinition>(instruction->target->definition),
            instruction->operands[1], instruction->operands + 2, instruction->count - 2u))
        return true;
    Target target = DecodedTarget(x_cursor.frame, instruction);
    RunOutside(x_execution, x_cursor,
               [&](RyScriptExecution &x_outside)
               {
                   CallHandler(x_outside, target, instruction->operands[1],
                               instruction->operands + 2, instruction->count - 2u);
               });
    return false;
}

// An invoke of a foreign handler definition.
inline void InvokeForeign(RyScriptExecution &x_execution)
{
    const RyScriptDecodedInstruction *instruction = x_execution.instruction;
    Target target = DecodedTarget(x_execution);
    uint32_t count = instruction->count - 2u;
    if (RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(target.definition)
            ->direct.repeat_counted &&
        count == 1)
        // Links do not change while the module is usable, so this instruction always calls the
        // helper: from now on it runs as the helper's own step.
        x_execution.frame->module->decoded[instruction - x_execution.frame->decoded].opcode =
            kRyScriptStepRepeatCounted;
    auto *foreign = RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(target.definition);
    RyScriptFrame *frame = x_execution.frame;
    ptrdiff_t current = instruction - frame->decoded;
    CallForeign(x_execution, target, instruction->operands[1], instruction->operands + 2, count);
    // Likewise a builtin shim with values, once its first call has decided it, whose every call
    // checks its registers itself, and one of the binary shape; what the binary one's result and
    // output registers take is the handler's and so is asked now, once.
    if (foreign->direct.state == kRyScriptDirectShimUsable && foreign->direct.has_values &&
        foreign->binding_kind == kRyScriptBindingKindBuiltinShim && count == foreign->direct.count)
        frame->module->decoded[current].opcode = kRyScriptStepInvokeValueShim;
    if (foreign->direct.state == kRyScriptDirectShimUsable && foreign->direct.binary &&
        foreign->binding_kind == kRyScriptBindingKindBuiltinShim && count == 3)
    {
        RyScriptDecodedInstruction &decoded = frame->module->decoded[current];
        const uint32_t *registers = decoded.operands + 2;
        decoded.opcode = (decoded.flags & kRyScriptInstructionShared) == 0 &&
                                 RyScriptRegisterType(frame->module, frame->handler,
                                                      decoded.operands[1]) == nullptr &&
                                 RyScriptTakesAsItIs(frame, foreign->direct.made[2], registers[2])
                             ? kRyScriptStepInvokeBinaryInPlace
                             : kRyScriptStepInvokeBinary;
    }
}

inline RyScriptDirectResult InvokeValueShim(RyScriptExecution &x_execution,
                                            RyScriptForeignHandlerDefinition *foreign,
                                            const RyScriptDecodedInstruction *instruction)
{
    if (foreign->shaped != nullptr)
        return foreign->shaped->call(x_execution, foreign, instruction->operands[1],
                                     instruction->operands + 2);
    return RyScriptCallValueShim(x_execution, foreign, instruction->operands[1],
                                 instruction->operands + 2, instruction->count - 2u);
}

// The usual way for a value shim's step whose registers hold what it cannot take, kept out of
// the loop, which has the usual way inline for its own step already.
[[gnu::noinline]] void InvokeValueShimTheUsualWay(RyScriptExecution &x_execution)
{
    InvokeForeign(x_execution);
}

// An invoke of a builtin shim of the binary shape; whatever it cannot take goes the usual way.
// The usual case, decided before anything happens: both arguments unboxed of their parameters'
// types, a result register that is untyped and holds the null value or nothing yet, and an
// output register that takes the output's type as it is (the last two decided when the
// instruction became this step).
enum class InPlace
{
    Done,
    Failed,
    NotTaken,
};
// What a binary shim reads and writes, through pointers set once per run: the two inputs, the
// output and the engine function's answer.
struct BinaryShimBlock
{
    uint64_t storage[4];
    void *output;
    void *pointers[3];
};
inline void PrepareBinaryShimBlock(BinaryShimBlock &r_block)
{
    r_block.output = &r_block.storage[2];
    r_block.pointers[0] = &r_block.storage[0];
    r_block.pointers[1] = &r_block.storage[1];
    r_block.pointers[2] = &r_block.output;
}
// The output as the engine function wrote it, read at its own width: a wider read of a narrower
// store just made cannot take the value from the store and waits for it to reach the cache.
// The rest of the storage was cleared before the call, so the value is the same either way.
// It is read through the pointer the shim was given, which the compiler cannot load from ahead
// of the width's test, as it would the storage itself.
[[gnu::always_inline]] inline uint64_t ReadOutput(const uint64_t *output, uint8_t size)
{
    switch (size)
    {
    case 1:
    {
        uint8_t value;
        std::memcpy(&value, output, sizeof value);
        return value;
    }
    case 2:
    {
        uint16_t value;
        std::memcpy(&value, output, sizeof value);
        return value;
    }
    case 4:
    {
        uint32_t value;
        std::memcpy(&value, output, sizeof value);
        return value;
    }
    default:
        return *output;
    }
}
inline InPlace TryBinaryInPlace(RyScriptExecution &x_execution, const Cursor &cursor,
                                BinaryShimBlock &x_block, RyScriptForeignHandlerDefinition *foreign,
                                uint32_t result, const uint32_t *registers)
{
    const RyScriptDirectShim &direct = foreign->direct;
    RyScriptFrame *frame = cursor.frame;
    RyValueRef left = frame->slots[registers[0]];
    RyValueRef right = frame->slots[registers[1]];
    RyValueRef held = frame->slots[result];
    RyValueRef null_mark = RyScriptUnboxedMark(kRyNullTypeInfo);
    if ((left != RyScriptUnboxedMark(direct.named[0]) &&
         left != RyScriptUnboxedMark(direct.concrete[0])) ||
        (right != RyScriptUnboxedMark(direct.named[1]) &&
         right != RyScriptUnboxedMark(direct.concrete[1])) ||
        (held != null_mark && held != nullptr && held != kRyNull))
        return InPlace::NotTaken;
    uint64_t *storage = x_block.storage;
    storage[2] = 0;
    // An engine function that answers true has left no error; one that answers false, or a
    // shim over a function that answers nothing, leaves the pending error to say.
    bool succeeded = false;
    if (foreign->binary_function != nullptr)
        succeeded = foreign->binary_function(frame->scalars[registers[0]],
                                             frame->scalars[registers[1]], x_block.output);
    else
    {
        storage[0] = frame->scalars[registers[0]];
        storage[1] = frame->scalars[registers[1]];
        storage[3] = 0;
        reinterpret_cast<RyBuiltinShim>(foreign->function)(&storage[3], x_block.pointers);
        std::memcpy(&succeeded, &storage[3], sizeof succeeded);
    }
    if (!succeeded && RyErrorIsPending()) [[unlikely]]
    {
        Fail(x_execution);
        return InPlace::Failed;
    }
    // The result, null, goes in unboxed into an empty register, and stays as it is in one that
    // holds it already: the shim sees only its scalars, so the register is as it was before.
    if (held == nullptr)
    {
        frame->slots[result] = null_mark;
        frame->scalars[result] = 0;
    }
    RyScriptSetUnboxed(frame, registers[2], direct.made[2],
                       ReadOutput(static_cast<const uint64_t *>(x_block.output), direct.sizes[2]));
    return InPlace::Done;
}

inline void InvokeBinary(RyScriptExecution &x_execution)
{
    const RyScriptDecodedInstruction *instruction = x_execution.instruction;
    auto *foreign =
        RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(instruction->target->definition);
    switch (RyScriptCallBinaryShim(x_execution, foreign, instruction->operands[1],
                                   instruction->operands + 2))
    {
    case kRyScriptDirectDone:
        return;
    case kRyScriptDirectFailed:
        Fail(x_execution);
        return;
    case kRyScriptDirectNotPossible:
        InvokeForeign(x_execution);
        return;
    }
}

// The builtin counted repeat on an unboxed counter, which a loop's counter is after the first
// pass, which cannot fail (true); any other case takes the general call, which answers alike.
inline bool RepeatCounted(RyScriptExecution &x_execution, Cursor &x_cursor, bool &r_repeat)
{
    RyScriptFrame *frame = x_cursor.frame;
    const uint32_t *operands = x_cursor.instruction->operands;
    const RyScriptDirectShim &direct = RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(
                                           x_cursor.instruction->target->definition)
                                           ->direct;
    RyValueRef count = frame->slots[operands[2]];
    if (count != RyScriptUnboxedMark(direct.made[0]) ||
        !RyScriptTakesUnboxedResult(frame, direct.made[1], operands[1]))
    {
        RunOutside(x_execution, x_cursor, InvokeForeign);
        return false;
    }
    uint32_t counter;
    std::memcpy(&counter, &frame->scalars[operands[2]], sizeof counter);
    bool repeat = RyScriptBuiltinRepeatCounted(counter);
    std::memcpy(&frame->scalars[operands[2]], &counter, sizeof counter);
    uint64_t more = 0;
    std::memcpy(&more, &repeat, sizeof repeat);
    RyScriptSetUnboxed(frame, operands[1], direct.made[1], more);
    r_repeat = repeat;
    return true;
}

// A counted repeat's answer is mostly tested by a conditional jump right after it, which is then
// taken here on the answer just stored rather than as a step of its own.
inline void TakeCountedBranch(Cursor &x_cursor, bool repeat)
{
    const RyScriptDecodedInstruction &branch = x_cursor.decoded[x_cursor.next];
    bool when_true = branch.opcode == kRyScriptOpcodeJumpIfTrue;
    if ((!when_true && branch.opcode != kRyScriptOpcodeJumpIfFalse) ||
        branch.operands[0] != x_cursor.instruction->operands[1])
        return;
    x_cursor.next = repeat == when_true ? branch.operands[1] : branch.next;
}

void InvokeIndirect(RyScriptExecution &x_execution)
{
    RyValueRef value = RyScriptFetchRegister(x_execution, x_execution.instruction->operands[0]);
    if (value == nullptr) return;
    if (RyValueGetTypeCode(value) != kRyValueTypeCodeHandler)
    {
        RyErrorCreateAndThrow(RyScriptErrorType(kRyScriptErrorNotAHandlerValue), "value", value,
                              nullptr);
        Fail(x_execution);
        return;
    }
    auto *handler = RyValueAs<RyHandler>(value);
    const uint32_t *arguments = x_execution.instruction->operands + 2;
    uint32_t count = x_execution.instruction->count - 2;
    RyScriptInstance *instance;
    RyScriptDefinition *definition;
    if (RyScriptHandlerGetInfo(handler, instance, definition))
    {
        CallDefinition(x_execution, {instance->module, instance, definition},
                       x_execution.instruction->operands[1], arguments, count);
        return;
    }
    if (RyScriptHandlerIsInternal(handler))
    {
        RyErrorThrowGeneric(RySTR("handler's module instance no longer exists"));
        Fail(x_execution);
        return;
    }
    RyValueRef values[kRyScriptOperandLimit];
    for (uint32_t i = 0; i < count; i++)
    {
        values[i] = RyScriptFetchRegister(x_execution, arguments[i]);
        if (values[i] == nullptr)
        {
            for (uint32_t j = 0; j < i; j++)
                RyValueRelease(values[j]);
            return;
        }
        RyValueRetain(values[i]);
    }
    RyOwned<RyHandler> keep(RyValueRetain(handler));
    RyValueRef result = nullptr;
    bool ok = RyHandlerInvoke(handler, values, count, result);
    if (ok)
    {
        RyTypeInfoRef type = RyValueGetTypeInfo(value);
        uint32_t parameters = RyHandlerTypeInfoGetParameterCount(type);
        for (uint32_t i = 0; ok && i < count && i < parameters; i++)
            if (RyHandlerTypeInfoGetParameterMode(type, i) != kRyHandlerTypeFieldModeIn)
                ok = RyScriptStoreRegister(x_execution, arguments[i], values[i]);
        if (ok)
            RyScriptStoreRegister(x_execution, x_execution.instruction->operands[1],
                                  result != nullptr ? result : kRyNull);
    }
    else
        Fail(x_execution);
    RyValueRelease(result);
    for (uint32_t i = 0; i < count; i++)
        RyValueRelease(values[i]);
}

// An unboxed result that the return type and the caller's register take as they are goes
// across unboxed, from a handler without outputs: the usual return of a scalar, done within
// the loop. False, with nothing done, for any other return.
[[gnu::always_inline]] inline bool ReturnUnboxed(RyScriptExecution &x_execution, Cursor &x_cursor)
{
    RyScriptFrame *frame = x_cursor.frame;
    RyScriptHandlerDefinition *handler = frame->handler;
    RyScriptFrame *caller = frame->caller;
    if (x_cursor.instruction->count != 1 || caller == nullptr || handler->has_outputs) return false;
    uint32_t reg = x_cursor.instruction->operands[0];
    RyValueRef slot = frame->slots[reg];
    RyTypeInfoRef own = RyScriptUnboxedType(slot);
    if (!RyScriptIsUnboxed(slot) ||
        !RyScriptAcceptsAsItIs(handler->return_type, handler->return_identities[0],
                               handler->return_identities[1], own) ||
        !RyScriptRegisterTakesUnboxed(caller, frame->result_register, own))
        return false;
    x_execution.frame = caller;
    x_execution.depth--;
    x_cursor.frame = caller;
    x_cursor.decoded = caller->decoded;
    x_cursor.next = frame->return_address;
    RyScriptSetUnboxed(caller, frame->result_register, own, frame->scalars[reg]);
    RyScriptFreeFrame(frame);
    return true;
}

// The outermost frame returning nothing from a handler without outputs whose return type takes
// the null value as it is, the end of nearly every call from outside (an event handler's): the
// null value is the result, with no transfer to make. False, with nothing done, for any other.
[[gnu::always_inline]] inline bool ReturnNothingOutermost(RyScriptExecution &x_execution,
                                                          Cursor &x_cursor)
{
    RyScriptFrame *frame = x_cursor.frame;
    RyScriptHandlerDefinition *handler = frame->handler;
    if (x_cursor.instruction->count != 0 || frame->caller != nullptr || handler->has_outputs ||
        (handler->return_type != nullptr && handler->return_type != kRyNullTypeInfo))
        return false;
    x_execution.frame = nullptr;
    x_execution.depth--;
    if (x_execution.result != nullptr) *x_execution.result = RyValueRetain(kRyNull);
    RyScriptFreeFrame(frame);
    return true;
}

// What Advance answers once the execution has ended or failed: the index past every step.
constexpr uint8_t kStop = kRyScriptStepInvokeValueShim + 1;

// Moves to the next instruction: its step's index, or kStop. Only a return ends the outermost
// frame, and it looks for that itself. The budget is counted only by the loop that has one, and
// the error flag read only after a step that may have set it.
template <bool kBudgeted, bool kMayHaveFailed = true>
[[gnu::always_inline]] inline uint8_t Advance(RyScriptExecution &x_execution, Cursor &x_cursor)
{
    if (kMayHaveFailed && x_execution.error) [[unlikely]]
        return kStop;
    if constexpr (kBudgeted)
    {
        if (--g_ry_script.instruction_budget == 0) [[unlikely]]
        {
            g_ry_script.instruction_budget = 1;
            RyErrorThrowGeneric(RySTR("instruction budget exhausted"));
            x_execution.error = true;
            return kStop;
        }
    }
    const RyScriptDecodedInstruction *instruction = &x_cursor.decoded[x_cursor.next];
    x_cursor.next = instruction->next;
    x_cursor.instruction = instruction;
    return instruction->opcode;
}

// Each step ends in a jump of its own to the next one, rather than all sharing the jump of one
// switch, so that the processor learns which step follows which.
template <bool kBudgeted> void Run(RyScriptExecution &x_execution)
{
    static const void *const steps[] = {
        &&jump,
        &&jump_if_false,
        &&jump_if_true,
        &&assign_constant,
        &&assign,
        &&return_,
        &&invoke,
        &&invoke_indirect,
        &&fetch,
        &&store,
        &&assign_list,
        &&assign_array,
        &&reset,
        &&invoke_handler,
        &&invoke_foreign,
        &&repeat_counted,
        &&invoke_binary,
        &&assign_scalar,
        &&invoke_binary_in_place,
        &&invoke_value_shim,
        &&stop,
    };
    static_assert(sizeof steps / sizeof steps[0] == kStop + 1);
    Cursor cursor = {x_execution.frame, x_execution.frame->decoded, x_execution.instruction,
                     x_execution.next};
    BinaryShimBlock block;
    PrepareBinaryShimBlock(block);
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
jump:
    cursor.next = cursor.instruction->operands[0];
    goto *steps[Advance<kBudgeted, false>(x_execution, cursor)];
jump_if_false:
    if (ConditionalJump(x_execution, cursor, false))
        goto *steps[Advance<kBudgeted, false>(x_execution, cursor)];
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
jump_if_true:
    if (ConditionalJump(x_execution, cursor, true))
        goto *steps[Advance<kBudgeted, false>(x_execution, cursor)];
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
assign_constant:
    if (AssignConstant(x_execution, cursor))
        goto *steps[Advance<kBudgeted, false>(x_execution, cursor)];
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
assign:
{
    const uint32_t *operands = cursor.instruction->operands;
    RyValueRef value = RyScriptFetchRegister(x_execution, operands[1]);
    if (value != nullptr) RyScriptStoreRegister(x_execution, operands[0], value);
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
}
return_:
    if (ReturnUnboxed(x_execution, cursor))
        goto *steps[Advance<kBudgeted, false>(x_execution, cursor)];
    if (ReturnNothingOutermost(x_execution, cursor)) return;
    RunOutside(x_execution, cursor, RyScriptReturn);
    if (cursor.frame == nullptr) return;
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
invoke:
    RunOutside(x_execution, cursor, Invoke);
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
invoke_indirect:
    RunOutside(x_execution, cursor, InvokeIndirect);
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
fetch:
    RunOutside(x_execution, cursor, Fetch);
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
store:
    RunOutside(x_execution, cursor, Store);
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
assign_list:
    RunOutside(x_execution, cursor, AssignList);
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
assign_array:
    RunOutside(x_execution, cursor, AssignArray);
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
reset:
    RunOutside(x_execution, cursor, Reset);
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
invoke_handler:
    if (InvokeHandler(x_execution, cursor))
        goto *steps[Advance<kBudgeted, false>(x_execution, cursor)];
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
invoke_foreign:
    RunOutside(x_execution, cursor, InvokeForeign);
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
repeat_counted:
{
    bool repeat;
    if (RepeatCounted(x_execution, cursor, repeat))
    {
        // A budgeted run counts each instruction, the jump too.
        if constexpr (!kBudgeted) TakeCountedBranch(cursor, repeat);
        goto *steps[Advance<kBudgeted, false>(x_execution, cursor)];
    }
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
}
invoke_binary:
    RunOutside(x_execution, cursor, InvokeBinary);
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
invoke_binary_in_place:
    switch (TryBinaryInPlace(x_execution, cursor, block,
                             RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(
                                 cursor.instruction->target->definition),
                             cursor.instruction->operands[1], cursor.instruction->operands + 2))
    {
    case InPlace::Done:
        goto *steps[Advance<kBudgeted, false>(x_execution, cursor)];
    case InPlace::Failed:
        goto stop;
    case InPlace::NotTaken:
        break;
    }
    RunOutside(x_execution, cursor, InvokeBinary);
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
invoke_value_shim:
    // A builtin shim with values: called here, the usual case, by the caller made for its
    // signature where it has one, and the usual way when its registers hold what it cannot take.
    switch (InvokeValueShim(x_execution,
                            RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(
                                cursor.instruction->target->definition),
                            cursor.instruction))
    {
    case kRyScriptDirectDone:
        goto *steps[Advance<kBudgeted, false>(x_execution, cursor)];
    case kRyScriptDirectFailed:
        Fail(x_execution);
        goto stop;
    case kRyScriptDirectNotPossible:
        break;
    }
    RunOutside(x_execution, cursor, InvokeValueShimTheUsualWay);
    goto *steps[Advance<kBudgeted>(x_execution, cursor)];
assign_scalar:
{
    const uint32_t *operands = cursor.instruction->operands;
    RyTypeInfoRef type;
    uint64_t contents;
    std::memcpy(&type, operands + 2, sizeof type);
    std::memcpy(&contents, operands + 4, sizeof contents);
    RyScriptSetUnboxed(cursor.frame, operands[0], type, contents);
    goto *steps[Advance<kBudgeted, false>(x_execution, cursor)];
}
stop:
    // A failure's backtrace starts at the address after the running instruction.
    x_execution.instruction = cursor.instruction;
    x_execution.next = cursor.next;
}

} // namespace

void RyScriptRun(RyScriptExecution &x_execution)
{
    if (x_execution.frame == nullptr) return;
    if (g_ry_script.instruction_budget != 0)
        Run<true>(x_execution);
    else
        Run<false>(x_execution);
}
