// The interpreter: one execution per call from outside the VM, a chain of frames for the
// calls between handlers within it, and one loop that decodes and runs instructions until the
// outermost frame returns or an error stops it. Frames, nested executions and the instruction
// count are bounded, so that no image can exhaust the C stack or run forever under a budget.
#include <bit>
#include <cstring>
#include <new>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "vm/interpreter.h"

namespace
{

RyTypeInfoRef HandlerType(RyScriptModule *module, RyScriptHandlerDefinition *handler)
{
    return module->record.types[handler->type]->built;
}

// A frame block with room for the registers: a spare one, else a new one (see
// RyScriptTakeSpareFrame).
[[gnu::always_inline]] inline bool TakeFrameBlock(uint32_t registers, RyScriptFrame *&r_frame)
{
    RyScriptFrame *frame = RyScriptTakeSpareFrame(registers);
    if (frame == nullptr)
    {
        uint32_t size_class = RyScriptFrameSizeClass(registers);
        size_t room = size_class < kRyScriptSpareFrameClasses ? 8u << size_class : registers;
        void *block;
        if (!RyMemoryNew(sizeof(RyScriptFrame) + (sizeof(RyValueRef) + sizeof(uint64_t)) * room,
                         block))
            return false;
        frame = static_cast<RyScriptFrame *>(block);
        frame->size_class = size_class;
        frame->slots = reinterpret_cast<RyValueRef *>(frame + 1);
        frame->scalars = reinterpret_cast<uint64_t *>(frame->slots + room);
    }
    r_frame = frame;
    return true;
}

bool Fail(RyScriptExecution &x_execution)
{
    x_execution.error = true;
    return false;
}

bool ThrowTyped(RyScriptErrorKind kind, RyScriptModule *module, RyScriptDefinition *handler,
                const char *key, RyValueRef name, RyTypeInfoRef type, RyValueRef value)
{
    return RyErrorCreateAndThrow(RyScriptErrorType(kind), "module", RyValueOf(module->record.name),
                                 "handler", RyValueOf(RyScriptDefinitionName(module, handler)), key,
                                 name, "type", RyValueOf(type), "value", value, nullptr);
}

// Makes a frame for a handler; arguments are transferred by the caller. The outermost frame of
// an execution needs no hold of its instance when the execution holds it (held_outside).
[[gnu::always_inline]] inline bool NewFrame(RyScriptExecution &x_execution,
                                            RyScriptInstance *instance, RyScriptModule *module,
                                            RyScriptHandlerDefinition *handler,
                                            RyScriptFrame *&r_frame, bool held_outside = false)
{
    if (x_execution.depth >= kRyScriptFrameDepthLimit)
        return RyErrorThrowGeneric(RySTR("handler calls nested too deeply"));
    // The slots follow the frame in the same block.
    RyScriptFrame *frame = nullptr;
    if (!TakeFrameBlock(handler->register_count, frame)) return false;
    // A call within the caller's instance needs no hold of its own: the caller's frame holds it
    // and outlives this one.
    RyScriptFrame *caller = x_execution.frame;
    bool holds_instance = caller == nullptr ? !held_outside : caller->instance != instance;
    RyScriptInitializeFrame(frame, holds_instance ? RyScriptRetainInstance(instance) : instance,
                            holds_instance, module, handler);
    r_frame = frame;
    return true;
}

RyScriptFrame *PopFrame(RyScriptExecution &x_execution)
{
    RyScriptFrame *frame = x_execution.frame;
    x_execution.frame = frame->caller;
    x_execution.depth--;
    return frame;
}

// Transfers a value into a parameter register of a new frame.
bool TransferArgument(RyScriptFrame *frame, uint32_t index, RyValueRef value)
{
    RyTypeInfoRef type = RyScriptRegisterType(frame->module, frame->handler, index);
    RyValueRef transferred;
    switch (RyScriptTransferWithIdentity(type, RyScriptRegisterIdentity(frame->handler, index, 0),
                                         RyScriptRegisterIdentity(frame->handler, index, 1), value,
                                         transferred))
    {
    case kRyScriptTransferDone:
        RyScriptDiscardSlot(frame->slots[index]);
        frame->slots[index] = transferred;
        RyScriptNoteBoxed(frame, index);
        return true;
    case kRyScriptTransferMismatch:
        return RyScriptThrowArgumentType(
            frame->module, reinterpret_cast<RyScriptDefinition *>(frame->handler),
            RyScriptRegisterName(frame->module, frame->handler, index), type, value);
    default:
        return false;
    }
}

// The position entry for an address: the last one below it, else the first.
const RyScriptPosition *FindPosition(RyScriptModule *module, uint32_t address)
{
    RyScriptModuleRecord &record = module->record;
    if (record.position_count == 0) return nullptr;
    const RyScriptPosition *found = &record.positions[0];
    for (uint32_t i = 0; i < record.position_count; i++)
        if (record.positions[i].address < address) found = &record.positions[i];
    return found;
}

bool Unwind(RyScriptExecution &x_execution)
{
    RyErrorRef caught = nullptr;
    if (!RyErrorCatch(caught))
    {
        RyErrorCreateAndThrow(kRyGenericErrorTypeInfo, "reason",
                              RyValueOf(RySTR("error propagated without error object")), nullptr);
        if (!RyErrorCatch(caught)) return false;
    }
    bool innermost = true;
    while (x_execution.frame != nullptr)
    {
        RyScriptFrame *frame = PopFrame(x_execution);
        uint32_t address = innermost ? x_execution.next : frame->address;
        innermost = false;
        const RyScriptPosition *position = FindPosition(frame->module, address);
        if (position != nullptr)
        {
            // A backtrace entry that cannot be added leaves the error as it is.
            if (!RyErrorUnwind(caught,
                               RyValueOf(frame->module->record.source_files[position->file]),
                               position->line, 1))
                RyErrorReset();
        }
        RyScriptFreeFrame(frame);
    }
    RyErrorThrow(caught);
    RyValueRelease(caught);
    return false;
}

class Nesting
{
  public:
    Nesting() { g_ry_script.execution_depth++; }
    ~Nesting() { g_ry_script.execution_depth--; }
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;
};

} // namespace

void RyScriptFreeFrameRest(RyScriptFrame *frame)
{
    if (frame->by_reference != nullptr) RyMemoryDeleteArray(frame->by_reference);
    if (frame->holds_instance) RyScriptReleaseInstance(frame->instance);
    uint32_t size_class = frame->size_class;
    if (size_class < kRyScriptSpareFrameClasses &&
        g_ry_script.spare_frame_counts[size_class] < kRyScriptSpareFrameLimit)
    {
        frame->caller = g_ry_script.spare_frames[size_class];
        g_ry_script.spare_frames[size_class] = frame;
        g_ry_script.spare_frame_counts[size_class]++;
        return;
    }
    RyMemoryDelete(frame);
}

void RyScriptReleaseSpareFrames(void)
{
    for (uint32_t i = 0; i < kRyScriptSpareFrameClasses; i++)
    {
        while (g_ry_script.spare_frames[i] != nullptr)
        {
            RyScriptFrame *frame = g_ry_script.spare_frames[i];
            g_ry_script.spare_frames[i] = frame->caller;
            RyMemoryDelete(frame);
        }
        g_ry_script.spare_frame_counts[i] = 0;
    }
}

bool RyScriptThrowArgumentType(RyScriptModule *module, RyScriptDefinition *handler,
                               RyNameRef parameter, RyTypeInfoRef type, RyValueRef value)
{
    return ThrowTyped(kRyScriptErrorArgumentValueType, module, handler, "parameter",
                      RyValueOf(parameter), type, value);
}

bool RyScriptThrowWrongArgumentCount(RyScriptModule *module, RyScriptDefinition *handler)
{
    return RyErrorCreateAndThrow(RyScriptErrorType(kRyScriptErrorWrongNumberOfArguments), "module",
                                 RyValueOf(module->record.name), "handler",
                                 RyValueOf(RyScriptDefinitionName(module, handler)), nullptr);
}

bool RyScriptThrowUnassigned(RyScriptExecution &x_execution, uint32_t index)
{
    RyScriptFrame *frame = x_execution.frame;
    RyErrorCreateAndThrow(
        RyScriptErrorType(kRyScriptErrorVariableUsedBeforeAssigned), "module",
        RyValueOf(frame->module->record.name), "handler",
        RyValueOf(RyScriptDefinitionName(frame->module,
                                         reinterpret_cast<RyScriptDefinition *>(frame->handler))),
        "variable", RyValueOf(RyScriptRegisterName(frame->module, frame->handler, index)), nullptr);
    return Fail(x_execution);
}

bool RyScriptStoreRegisterConverting(RyScriptExecution &x_execution, uint32_t index,
                                     RyValueRef value)
{
    RyScriptFrame *frame = x_execution.frame;
    RyTypeInfoRef type = RyScriptRegisterType(frame->module, frame->handler, index);
    RyValueRef transferred;
    switch (RyScriptTransferWithIdentity(type, RyScriptRegisterIdentity(frame->handler, index, 0),
                                         RyScriptRegisterIdentity(frame->handler, index, 1), value,
                                         transferred))
    {
    case kRyScriptTransferDone:
        RyScriptDiscardSlot(frame->slots[index]);
        frame->slots[index] = transferred;
        RyScriptNoteBoxed(frame, index);
        return true;
    case kRyScriptTransferMismatch:
        ThrowTyped(kRyScriptErrorVariableValueType, frame->module,
                   reinterpret_cast<RyScriptDefinition *>(frame->handler), "variable",
                   RyValueOf(RyScriptRegisterName(frame->module, frame->handler, index)), type,
                   value);
        return Fail(x_execution);
    default:
        return Fail(x_execution);
    }
}

// Pushes a frame for a handler invoked from the current frame with argument registers.
bool RyScriptPushHandlerCall(RyScriptExecution &x_execution, RyScriptInstance *instance,
                             RyScriptModule *module, RyScriptHandlerDefinition *handler,
                             uint32_t result_register, const uint32_t *arguments, uint32_t count)
{
    uint32_t parameters = handler->parameter_count;
    if (count != parameters)
    {
        RyScriptThrowWrongArgumentCount(module, reinterpret_cast<RyScriptDefinition *>(handler));
        return Fail(x_execution);
    }
    RyScriptFrame *frame = nullptr;
    if (!NewFrame(x_execution, instance, module, handler, frame)) return Fail(x_execution);
    bool by_reference = handler->has_outputs;
    RyTypeInfoRef type = by_reference ? HandlerType(module, handler) : nullptr;
    for (uint32_t i = 0; i < parameters; i++)
    {
        if (by_reference &&
            RyHandlerTypeInfoGetParameterMode(type, i) == kRyHandlerTypeFieldModeOut)
            continue;
        // An unboxed argument the parameter takes as it is stays unboxed; a copy of a scalar is
        // as good as a share of it, since a shared value is never changed in place.
        RyValueRef slot = x_execution.frame->slots[arguments[i]];
        if (RyScriptIsUnboxed(slot) &&
            RyScriptRegisterTakesUnboxed(frame, i, RyScriptUnboxedType(slot)))
        {
            frame->slots[i] = slot;
            frame->scalars[i] = x_execution.frame->scalars[arguments[i]];
            continue;
        }
        RyValueRef value = RyScriptFetchRegister(x_execution, arguments[i]);
        if (value == nullptr || !TransferArgument(frame, i, value))
        {
            RyScriptFreeFrame(frame);
            return Fail(x_execution);
        }
    }
    if (by_reference)
    {
        void *map;
        if (!RyMemoryNewArray(parameters, sizeof(uint32_t), map))
        {
            RyScriptFreeFrame(frame);
            return Fail(x_execution);
        }
        frame->by_reference = static_cast<uint32_t *>(map);
        for (uint32_t i = 0; i < parameters; i++)
            frame->by_reference[i] = arguments[i];
    }
    frame->result_register = result_register;
    frame->return_address = x_execution.next;
    x_execution.frame->address = x_execution.next;
    RyScriptPushFrame(x_execution, frame);
    return true;
}

// The return instruction: checks the frame's outputs and hands them to the caller.
void RyScriptReturn(RyScriptExecution &x_execution)
{
    RyScriptFrame *frame = x_execution.frame;
    RyValueRef value = kRyNull;
    if (x_execution.instruction->count == 1)
    {
        value = RyScriptFetchRegister(x_execution, x_execution.instruction->operands[0]);
        if (value == nullptr) return;
    }
    // Only a handler with out or in-out parameters needs its type's parameter modes.
    uint32_t parameters = frame->handler->has_outputs ? frame->handler->parameter_count : 0;
    RyTypeInfoRef type = parameters != 0 ? HandlerType(frame->module, frame->handler) : nullptr;
    for (uint32_t i = 0; i < parameters; i++)
        if (RyHandlerTypeInfoGetParameterMode(type, i) != kRyHandlerTypeFieldModeIn &&
            frame->slots[i] == nullptr)
        {
            RyScriptThrowUnassigned(x_execution, i);
            return;
        }
    // Outputs go out as values.
    for (uint32_t i = 0; i < parameters; i++)
        if (RyHandlerTypeInfoGetParameterMode(type, i) != kRyHandlerTypeFieldModeIn &&
            RyScriptIsUnboxed(frame->slots[i]) && !RyScriptBoxSlot(frame, i))
        {
            Fail(x_execution);
            return;
        }
    RyTypeInfoRef return_type = frame->handler->return_type;
    RyValueRef transferred;
    switch (RyScriptTransferWithIdentity(return_type, frame->handler->return_identities[0],
                                         frame->handler->return_identities[1], value, transferred))
    {
    case kRyScriptTransferDone:
        break;
    case kRyScriptTransferMismatch:
        RyErrorCreateAndThrow(
            RyScriptErrorType(kRyScriptErrorReturnValueType), "module",
            RyValueOf(frame->module->record.name), "handler",
            RyValueOf(RyScriptDefinitionName(
                frame->module, reinterpret_cast<RyScriptDefinition *>(frame->handler))),
            "type", RyValueOf(return_type), "value", value, nullptr);
        Fail(x_execution);
        return;
    default:
        Fail(x_execution);
        return;
    }
    PopFrame(x_execution);
    if (x_execution.frame != nullptr)
    {
        x_execution.next = frame->return_address;
        bool ok = RyScriptStoreRegister(x_execution, frame->result_register, transferred);
        RyScriptDiscardValue(transferred);
        for (uint32_t i = 0; ok && frame->by_reference != nullptr && i < parameters; i++)
            if (RyHandlerTypeInfoGetParameterMode(type, i) != kRyHandlerTypeFieldModeIn)
                ok = RyScriptStoreRegister(x_execution, frame->by_reference[i], frame->slots[i]);
        RyScriptFreeFrame(frame);
        return;
    }
    RyValueRelease(transferred);
    if (x_execution.result != nullptr) *x_execution.result = RyValueRetain(value);
    for (uint32_t i = 0; i < parameters && i < x_execution.argument_count; i++)
        if (RyHandlerTypeInfoGetParameterMode(type, i) != kRyHandlerTypeFieldModeIn)
        {
            RyValueRelease(x_execution.arguments[i]);
            x_execution.arguments[i] = RyValueRetain(frame->slots[i]);
        }
    RyScriptFreeFrame(frame);
}

bool RyScriptCallHandlerInternal(RyScriptInstance *instance, RyScriptDefinition *definition,
                                 RyValueRef *x_arguments, uint32_t count, RyValueRef *r_result)
{
    if (definition->kind != kRyScriptDefinitionKindHandler)
        return RyErrorThrowGeneric(RySTR("not a handler"));
    if (g_ry_script.execution_depth >= kRyScriptNestingLimit)
        return RyErrorThrowGeneric(RySTR("handler calls nested too deeply"));
    Nesting nesting;
    RyScriptModule *module = instance->module;
    auto *handler = RyScriptDefinitionAs<RyScriptHandlerDefinition>(definition);
    // The execution lives on the C stack: the nesting limit bounds how many there are.
    RyScriptExecution run{};
    RyScriptExecution *execution = &run;
    execution->arguments = x_arguments;
    execution->argument_count = count;
    execution->result = r_result;

    // Held for the whole call, hooks included, rather than by the outermost frame: the frame then
    // goes back to the spare blocks without the slow path of a frame holding its instance.
    RyScriptRetainInstance(instance);
    bool widget = module->record.module_kind == kRyScriptModuleKindWidget;
    void *cookie = nullptr;
    if (widget && g_ry_script.before_hook != nullptr)
        cookie = g_ry_script.before_hook(instance, instance->host, x_arguments, count);
    RyScriptModule *saved = g_ry_script.current;
    g_ry_script.current = module;

    // The handler keeps its parameter count beside its type, which only arguments need.
    RyScriptFrame *frame = nullptr;
    if (count != handler->parameter_count)
        execution->error = !RyScriptThrowWrongArgumentCount(module, definition);
    else if (!NewFrame(*execution, instance, module, handler, frame, true))
        execution->error = true;
    else
    {
        RyTypeInfoRef type = count != 0 ? HandlerType(module, handler) : nullptr;
        for (uint32_t i = 0; i < count && !execution->error; i++)
            // An empty entry passed for an in or in-out parameter is taken as the null value.
            if (RyHandlerTypeInfoGetParameterMode(type, i) != kRyHandlerTypeFieldModeOut &&
                !TransferArgument(frame, i, x_arguments[i] != nullptr ? x_arguments[i] : kRyNull))
                execution->error = true;
        if (execution->error)
            RyScriptFreeFrame(frame);
        else
            RyScriptPushFrame(*execution, frame);
    }

    RyScriptRun(*execution);

    if (widget && g_ry_script.after_hook != nullptr)
        g_ry_script.after_hook(instance, instance->host, cookie);
    g_ry_script.current = saved;
    bool ok = !execution->error || Unwind(*execution);
    RyScriptReleaseInstance(instance);
    return ok;
}
