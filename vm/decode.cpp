// Decoding once: when a module becomes usable, every instruction of its handlers is decoded into
// a table indexed by address, so that the interpreter reads an opcode, its operands and the
// address after it without decoding the bytecode on every pass. Every definition is followed
// through its import at the same time, since links do not change while the module is usable.
#include "foundation/values/memory.h"
#include "vm/bytecode.h"
#include "vm/vm_state.h"

namespace
{

// Walks every handler's instructions, as the validator accepted them, calling the visitor with
// each address, the decoded instruction and its operands.
template <typename Visitor> void VisitInstructions(RyScriptModule *module, Visitor &&visit)
{
    RyScriptModuleRecord &record = module->record;
    uint32_t operands[kRyScriptOperandLimit];
    for (uint32_t i = 0; i < record.definition_count; i++)
    {
        if (record.definitions[i]->kind != kRyScriptDefinitionKindHandler) continue;
        auto *handler = RyScriptDefinitionAs<RyScriptHandlerDefinition>(record.definitions[i]);
        uint32_t address = handler->start_address;
        while (address < handler->finish_address)
        {
            uint8_t opcode;
            uint32_t count;
            uint32_t next = uint32_t(
                RyScriptDecodeInstruction(record.bytecode + address, opcode, operands, count) -
                record.bytecode);
            visit(address, next, opcode, operands, count);
            address = next;
        }
    }
}

// An invoke of a handler or a foreign handler keeps what it calls and runs as a step of its
// own; one of a group still chooses its member at every call.
void DecodeInvoke(RyScriptModule *module, RyScriptDecodedInstruction &x_entry)
{
    x_entry.target = &module->resolved[x_entry.operands[0]];
    int32_t kind = x_entry.target->definition->kind;
    if (kind == kRyScriptDefinitionKindHandler)
        x_entry.opcode = kRyScriptStepInvokeHandler;
    else if (kind == kRyScriptDefinitionKindForeignHandler)
        x_entry.opcode = kRyScriptStepInvokeForeign;
}

// Operands kept beyond an instruction's own.
uint32_t Room(uint8_t opcode)
{
    return opcode == kRyScriptOpcodeAssignConstant ? kRyScriptScalarConstantRoom : 0;
}

} // namespace

bool RyScriptDecodeModule(RyScriptModule *module)
{
    RyScriptModuleRecord &record = module->record;
    // Handlers may share code; counting every visit over-reserves for those only.
    size_t operand_total = 0;
    VisitInstructions(module, [&](uint32_t, uint32_t, uint8_t opcode, const uint32_t *,
                                  uint32_t count) { operand_total += count + Room(opcode); });
    void *table;
    if (!RyMemoryNewArray(record.bytecode_size, sizeof(RyScriptDecodedInstruction), table))
        return false;
    void *pool;
    if (!RyMemoryNewArray(operand_total, sizeof(uint32_t), pool))
    {
        RyMemoryDeleteArray(table);
        return false;
    }
    void *resolved;
    if (!RyMemoryNewArray(record.definition_count, sizeof(RyScriptResolvedDefinition), resolved))
    {
        RyMemoryDeleteArray(table);
        RyMemoryDeleteArray(pool);
        return false;
    }
    module->decoded = static_cast<RyScriptDecodedInstruction *>(table);
    module->decoded_operands = static_cast<uint32_t *>(pool);
    module->resolved = static_cast<RyScriptResolvedDefinition *>(resolved);
    for (uint32_t i = 0; i < record.definition_count; i++)
    {
        RyScriptResolvedDefinition &entry = module->resolved[i];
        entry = {module, record.definitions[i]};
        RyScriptResolveDefinition(entry.module, entry.definition);
    }
    uint32_t used = 0;
    VisitInstructions(
        module,
        [&](uint32_t address, uint32_t next, uint8_t opcode, const uint32_t *operands,
            uint32_t count)
        {
            RyScriptDecodedInstruction &entry = module->decoded[address];
            // The table starts zeroed: operands already there mean another handler's visit.
            uint8_t flags = entry.operands != nullptr ? kRyScriptInstructionShared : 0;
            entry = {
                module->decoded_operands + used, nullptr, next, uint16_t(count), opcode, flags};
            uint32_t *decoded = module->decoded_operands + used;
            for (uint32_t i = 0; i < count; i++)
                decoded[i] = operands[i];
            used += count + Room(opcode);
            // A jump's offset becomes the address it lands on, which the validator checked
            // starts an instruction of the handler.
            if (opcode == kRyScriptOpcodeJump)
                decoded[0] = uint32_t(int64_t(address) + RyScriptJumpOffset(operands[0]));
            else if (opcode == kRyScriptOpcodeJumpIfFalse || opcode == kRyScriptOpcodeJumpIfTrue)
                decoded[1] = uint32_t(int64_t(address) + RyScriptJumpOffset(operands[1]));
            if (opcode == kRyScriptOpcodeInvoke) DecodeInvoke(module, entry);
        });
    return true;
}

void RyScriptReleaseDecodedModule(RyScriptModule *module)
{
    RyMemoryDeleteArray(module->decoded);
    RyMemoryDeleteArray(module->decoded_operands);
    RyMemoryDeleteArray(module->resolved);
    module->decoded = nullptr;
    module->decoded_operands = nullptr;
    module->resolved = nullptr;
}
