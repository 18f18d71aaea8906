// The instruction encoding shared by the validator, the interpreter and the assembler: an
// opcode byte whose high nibble counts the operands (15 and up continue in a second byte),
// then each operand as an unsigned LEB128 number.
#pragma once

#include <cstdint>

enum RyScriptOpcode : uint8_t
{
    kRyScriptOpcodeJump = 0,
    kRyScriptOpcodeJumpIfFalse = 1,
    kRyScriptOpcodeJumpIfTrue = 2,
    kRyScriptOpcodeAssignConstant = 3,
    kRyScriptOpcodeAssign = 4,
    kRyScriptOpcodeReturn = 5,
    kRyScriptOpcodeInvoke = 6,
    kRyScriptOpcodeInvokeIndirect = 7,
    kRyScriptOpcodeFetch = 8,
    kRyScriptOpcodeStore = 9,
    kRyScriptOpcodeAssignList = 10,
    kRyScriptOpcodeAssignArray = 11,
    kRyScriptOpcodeReset = 12,
};

constexpr uint32_t kRyScriptOpcodeCount = 13;
// Steps the interpreter puts in place of an instruction once it knows what the instruction
// calls; never read from an image.
constexpr uint8_t kRyScriptStepInvokeHandler = kRyScriptOpcodeCount;
constexpr uint8_t kRyScriptStepInvokeForeign = kRyScriptOpcodeCount + 1;
constexpr uint8_t kRyScriptStepRepeatCounted = kRyScriptOpcodeCount + 2;
constexpr uint8_t kRyScriptStepInvokeBinary = kRyScriptOpcodeCount + 3;
constexpr uint8_t kRyScriptStepAssignScalar = kRyScriptOpcodeCount + 4;
constexpr uint8_t kRyScriptStepInvokeBinaryInPlace = kRyScriptOpcodeCount + 5;
constexpr uint8_t kRyScriptStepInvokeValueShim = kRyScriptOpcodeCount + 6;
// What the operand buffer holds; the encoding could count up to 270.
constexpr uint32_t kRyScriptOperandLimit = 256;
// No compiled handler comes near this many registers; more is taken as a hostile image.
constexpr uint32_t kRyScriptRegisterLimit = 65536;
constexpr uint32_t kRyScriptNoRegister = 0xFFFFFFFF;

// Decodes one instruction that the validator has accepted; answers the address after it.
inline const uint8_t *RyScriptDecodeInstruction(const uint8_t *cursor, uint8_t &r_opcode,
                                                uint32_t *r_operands, uint32_t &r_count)
{
    uint8_t first = *cursor++;
    r_opcode = first & 0x0F;
    uint32_t count = first >> 4;
    if (count == 15) count += *cursor++;
    for (uint32_t i = 0; i < count; i++)
    {
        uint32_t value = 0;
        uint32_t shift = 0;
        uint8_t byte;
        do
        {
            byte = *cursor++;
            value |= uint32_t(byte & 0x7F) << shift;
            shift += 7;
        } while ((byte & 0x80) != 0);
        r_operands[i] = value;
    }
    r_count = count;
    return cursor;
}

// A jump operand as a signed offset: u >> 1, negated when u is odd.
inline int64_t RyScriptJumpOffset(uint32_t operand)
{
    int64_t magnitude = operand >> 1;
    return (operand & 1) != 0 ? -magnitude : magnitude;
}
