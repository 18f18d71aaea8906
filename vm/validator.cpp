// The validator: runs once when a module is made usable, numbers its variables and checks
// every handler's instructions, so that the interpreter can decode without bounds checks.
// Beyond the operand rules it insists that jumps land on the first byte of an instruction and
// that a handler's range lies inside the bytecode: an image may come from anywhere.
#include <new>
#include <vector>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "vm/bytecode.h"
#include "vm/vm_state.h"

namespace
{

// Numbers a module's variables and proves each handler's bytecode well formed in one forward pass.
// The pass decodes an instruction, checks its operands by opcode, and notes where it starts and
// where it jumps. Jump targets are compared with the starts only after the pass, since a forward
// jump points at code not yet read. Register operands raise a running count, which becomes the
// handler's register count once everything has passed. The first bad handler ends the validation
// with an error that names the module.
struct Instruction
{
    uint32_t address;
    uint8_t opcode;
    uint32_t count;
    uint32_t operands[kRyScriptOperandLimit];
};

// Reads one instruction at address, refusing anything past finish.
bool ReadInstruction(const uint8_t *code, uint32_t &x_address, uint32_t finish,
                     Instruction &r_instruction)
{
    r_instruction.address = x_address;
    if (x_address >= finish) return false;
    // The low four bits are the opcode and the high four the operand count: 0x23 is opcode 3 with
    // two operands. A count of 15 adds the next byte, so 0xF1 0x05 means opcode 1 with 20
    // operands.
    uint8_t first = code[x_address++];
    r_instruction.opcode = first & 0x0F;
    uint32_t count = first >> 4;
    if (count == 15)
    {
        if (x_address >= finish) return false;
        count += code[x_address++];
    }
    // Keeps the loop below inside the fixed operands array.
    if (count > kRyScriptOperandLimit) return false;
    r_instruction.count = count;
    for (uint32_t i = 0; i < count; i++)
    {
        // Operands hold seven bits per byte, lowest first, and a set top bit means more follow:
        // 0x96 0x01 is 22 + (1 << 7) = 150.
        uint64_t value = 0;
        uint32_t shift = 0;
        uint8_t byte;
        do
        {
            // Shifts of 0 to 28 allow five bytes; a sixth is refused.
            if (x_address >= finish || shift > 28) return false;
            byte = code[x_address++];
            value |= uint64_t(byte & 0x7F) << shift;
            shift += 7;
        } while ((byte & 0x80) != 0);
        // Five bytes carry 35 bits, so the sum is kept in 64 bits and checked. FF FF FF FF 0F is
        // exactly UINT32_MAX, while a last byte of 1F is too large.
        if (value > UINT32_MAX) return false;
        r_instruction.operands[i] = uint32_t(value);
    }
    return true;
}

// The kind a definition has for the operand rules: an external counts as its import's kind.
int32_t KindForRules(const RyScriptModuleRecord &record, uint32_t index)
{
    // The index must already be in range; Definition checks it first.
    RyScriptDefinition *definition = record.definitions[index];
    if (definition->kind != kRyScriptDefinitionKindExternal) return definition->kind;
    uint32_t import = RyScriptDefinitionAs<RyScriptExternalDefinition>(definition)->index;
    return int32_t(record.imported_definitions[import].kind);
}

// Checks one handler and is used once, because m_registers only grows. The handler's record is
// written only when every check has passed.
class HandlerCheck
{
  public:
    HandlerCheck(const RyScriptModuleRecord &record, RyScriptHandlerDefinition &handler)
        : m_record(record), m_handler(handler)
    {
    }

    bool Run()
    {
        uint32_t start = m_handler.start_address;
        uint32_t finish = m_handler.finish_address;
        // An empty range is refused too, so the subtraction below is positive and the loop runs at
        // least once.
        if (start >= finish || finish > m_record.bytecode_size) return false;
        auto *type = reinterpret_cast<RyScriptHandlerType *>(m_record.types[m_handler.type]);
        // Counting starts with the parameters and typed locals; the 64-bit sum cannot wrap before
        // it meets the limit.
        m_registers = uint64_t(type->parameter_count) + m_handler.local_type_count;
        if (m_registers > kRyScriptRegisterLimit) return false;
        // One flag for each byte of the handler, indexed from its start: with start 100, an
        // instruction at 107 sets flag 7.
        std::vector<bool> starts(finish - start, false);
        std::vector<uint32_t> targets;
        uint32_t address = start;
        uint8_t last_opcode = 0xFF;
        while (address < finish)
        {
            starts[address - start] = true;
            if (!ReadInstruction(m_record.bytecode, address, finish, m_instruction) ||
                !CheckOperands(targets))
                return false;
            last_opcode = m_instruction.opcode;
        }
        // Ending on a return keeps execution from running past the handler's last byte.
        if (last_opcode != kRyScriptOpcodeReturn) return false;
        for (uint32_t target : targets)
            if (!starts[target - start]) return false;
        m_handler.register_count = uint32_t(m_registers);
        return true;
    }

  private:
    // Registers beyond the typed ones are allowed and raise the count: with 3 parameters and 2
    // locals, using register 7 lifts it from 5 to 8.
    bool Register(uint32_t index)
    {
        if (index == kRyScriptNoRegister || index >= kRyScriptRegisterLimit) return false;
        if (uint64_t(index) + 1 > m_registers) m_registers = uint64_t(index) + 1;
        return true;
    }

    // Checks the operands from the given position to the last; with none left it passes.
    bool Registers(uint32_t first)
    {
        for (uint32_t i = first; i < m_instruction.count; i++)
            if (!Register(m_instruction.operands[i])) return false;
        return true;
    }

    bool Target(uint32_t operand, std::vector<uint32_t> &x_targets)
    {
        // The offset counts from the instruction's first byte, not its end: at address 40 an
        // offset of -12 leads to 28. Signed 64-bit arithmetic keeps a backward jump from wrapping.
        int64_t target = int64_t(m_instruction.address) + RyScriptJumpOffset(operand);
        // The range check also keeps the later lookup by target minus start within the flags.
        if (target < m_handler.start_address || target >= m_handler.finish_address) return false;
        x_targets.push_back(uint32_t(target));
        return true;
    }

    bool Definition(uint32_t index, std::initializer_list<int32_t> kinds)
    {
        // Has to precede KindForRules, which indexes the definitions unchecked.
        if (index >= m_record.definition_count) return false;
        int32_t kind = KindForRules(m_record, index);
        for (int32_t allowed : kinds)
            if (kind == allowed) return true;
        return false;
    }

    bool CheckOperands(std::vector<uint32_t> &x_targets)
    {
        const uint32_t *operand = m_instruction.operands;
        uint32_t n = m_instruction.count;
        switch (m_instruction.opcode)
        {
        case kRyScriptOpcodeJump:
            return n == 1 && Target(operand[0], x_targets);
        case kRyScriptOpcodeJumpIfFalse:
        case kRyScriptOpcodeJumpIfTrue:
            return n == 2 && Register(operand[0]) && Target(operand[1], x_targets);
        case kRyScriptOpcodeAssignConstant:
            // A constant that reads back as nothing cannot be assigned.
            return n == 2 && Register(operand[0]) && operand[1] < m_record.value_count &&
                   m_record.values[operand[1]] != nullptr;
        case kRyScriptOpcodeAssign:
            return n == 2 && Registers(0);
        // A return names one register or none.
        case kRyScriptOpcodeReturn:
            return n <= 1 && Registers(0);
        // The first operand is a definition, not a register, so the register check starts at the
        // second.
        case kRyScriptOpcodeInvoke:
            return n >= 2 &&
                   Definition(operand[0], {kRyScriptDefinitionKindHandler,
                                           kRyScriptDefinitionKindForeignHandler,
                                           kRyScriptDefinitionKindGroup}) &&
                   Registers(1);
        case kRyScriptOpcodeInvokeIndirect:
            return n >= 2 && Registers(0);
        case kRyScriptOpcodeFetch:
            return n == 2 && Register(operand[0]) &&
                   Definition(operand[1],
                              {kRyScriptDefinitionKindConstant, kRyScriptDefinitionKindVariable,
                               kRyScriptDefinitionKindHandler,
                               kRyScriptDefinitionKindForeignHandler});
        // Narrower than a fetch: constants and handlers can be read but not stored to.
        case kRyScriptOpcodeStore:
            return n == 2 && Register(operand[0]) &&
                   Definition(operand[1], {kRyScriptDefinitionKindVariable});
        case kRyScriptOpcodeAssignList:
            return n >= 1 && Registers(0);
        // The count must be odd, one register followed by pairs: 1, 3 and 5 pass, 4 does not.
        case kRyScriptOpcodeAssignArray:
            return n % 2 == 1 && Registers(0);
        case kRyScriptOpcodeReset:
            return Registers(0);
        default:
            return false;
        }
    }

    const RyScriptModuleRecord &m_record;
    RyScriptHandlerDefinition &m_handler;
    uint64_t m_registers = 0;
    Instruction m_instruction;
};

} // namespace

bool RyScriptValidateModule(RyScriptModuleRef module)
{
    RyScriptModuleRecord &record = module->record;
    uint32_t variables = 0;
    for (uint32_t i = 0; i < record.definition_count; i++)
    {
        RyScriptDefinition *definition = record.definitions[i];
        // Slots follow definition order, so three variables get 0, 1 and 2 and the count ends at
        // 3. An external definition takes no slot, even if it imports a variable.
        if (definition->kind == kRyScriptDefinitionKindVariable)
            RyScriptDefinitionAs<RyScriptVariableDefinition>(definition)->slot = variables++;
        else if (definition->kind == kRyScriptDefinitionKindHandler)
        {
            bool valid;
            try
            {
                HandlerCheck check(record,
                                   *RyScriptDefinitionAs<RyScriptHandlerDefinition>(definition));
                valid = check.Run();
            }
            catch (const std::bad_alloc &)
            {
                return RyErrorThrowOutOfMemory();
            }
            if (!valid)
                return RyErrorThrowGenericWithMessage(
                    RySTR("%{name} is not valid - malformed bytecode"), "name",
                    RyValueOf(record.name), nullptr);
        }
    }
    // Set only on success, though slots and register counts written before a failure remain in the
    // definitions.
    module->variable_count = variables;
    return true;
}
