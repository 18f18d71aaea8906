// The validator: the operand rules of every opcode, the register count it fixes, and the
// refusals that keep the interpreter's unchecked decoder inside the handler.
#include "vm/module.h"
#include "vm/tests/vm_test_support.h"

namespace
{

class ValidatorTest : public ModuleTest
{
  protected:
    // A module with a variable v, an imported handler other.h and a handler h of no parameters.
    static std::string WithBody(const std::string &body)
    {
        // Type #0 is foreign and type #1 is the handler type that h uses. No values are declared,
        // so even #0 is out of range as a constant. The definitions v, imported and h give the
        // rows one target of each kind to name.
        return "module m\nuse other\ntype = foreign \"x\"\ntype = () returns #0\n"
               "variable v as #0\nimport imported = other handler h\nhandler h as #1\n" +
               body + "\nend handler\n";
    }

    // Reads the module and validates it; answers the fault message or "".
    std::string Validate(const std::string &text, uint32_t *r_registers = nullptr)
    {
        RyScriptModuleRef module = Load(text);
        // Text that no valid or faulty result can equal, so a row that fails in the reader is not
        // taken for a refusal by the validator.
        if (module == nullptr) return "not read";
        bool valid = RyScriptValidateModule(module);
        // The count is written only after validation succeeds; otherwise the caller's variable
        // keeps its old value. It has to be read before ReleaseAll, while the module still exists.
        if (valid && r_registers != nullptr)
            for (uint32_t i = 0; i < module->record.definition_count; i++)
                if (module->record.definitions[i]->kind == kRyScriptDefinitionKindHandler)
                    *r_registers = RyScriptDefinitionAs<RyScriptHandlerDefinition>(
                                       module->record.definitions[i])
                                       ->register_count;
        std::string message = TakeErrorMessage();
        // The texts all name their module m, so the next one could not load while this one
        // remains.
        ReleaseAll();
        return valid ? "" : message;
    }
};

struct BodyRow
{
    const char *name;
    const char *body;
    bool valid;
};

TEST_F(ValidatorTest, AppliesTheOperandRules)
{
    // Several rows come in pairs on either side of a bound: 256 operands against 257, and register
    // 65535 against 65536. Register 0xFFFFFFFF is tried as well because the count is the highest
    // register plus one, which would wrap to 0 in 32 bits and look small.
    const BodyRow rows[] = {
        {"a lone return", "return", true},
        {"a jump back with no return at the end", "top:\n jump top", false},
        {"a jump to itself", "op 0 1\n return", true},
        {"register 0xFFFFFFFF", "bytes 0x15 0xFF 0xFF 0xFF 0xFF 0x0F", false},
        {"a constant index equal to the value count", "assignconst %0, #0\n return", false},
        {"an invoke of a variable", "invoke v, %0\n return", false},
        {"an invoke through an imported handler", "invoke imported, %0\n return", true},
        {"a fetch of a variable", "fetch %0, v\n return %0", true},
        {"a store into a handler", "store %0, h\n return", false},
        {"an opcode above 12", "op 13\n return", false},
        {"an even assign array", "op 11 0 1\n return", false},
        {"a jump out of the handler", "jump +9\n return", false},
        {"a jump into an operand", "op 0 8\n assign %200, %0\n return", false},
        {"an operand running past the finish", "bytes 0x15 0x80", false},
        {"256 operands", "op 12 0*256\n return", true},
        {"257 operands", "op 12 0*257\n return", false},
        {"the highest register allowed", "reset %65535\n return", true},
        {"a register beyond the bound", "reset %65536\n return", false},
    };
    for (const BodyRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string fault = Validate(WithBody(row.body));
        if (row.valid)
        {
            EXPECT_EQ(fault, "");
        }
        else
        {
            // Every refusal gives the same message, so the trace with the row's name is what tells
            // the rules apart.
            EXPECT_EQ(fault, "m is not valid - malformed bytecode");
        }
    }
}

TEST_F(ValidatorTest, CountsRegistersFromTheHighestOneNamed)
{
    uint32_t registers = 0;
    EXPECT_EQ(Validate(WithBody("bytes 0x15 0x00"), &registers), "");
    EXPECT_EQ(registers, 1u);
    // Naming register 7 alone gives a count of 8, since registers 0 to 6 are counted whether or
    // not the body names them.
    EXPECT_EQ(Validate(WithBody("reset %7\n return"), &registers), "");
    EXPECT_EQ(registers, 8u);
}

struct RangeRow
{
    const char *name;
    const char *range;
};

TEST_F(ValidatorTest, RefusesHandlerRangesOutsideTheBytecode)
{
    // The bytecode below holds a single return, so a finish of 5 runs past its end, while the
    // other two rows have no instruction between start and finish.
    const RangeRow rows[] = {
        {"an empty range", "0 0"},
        {"a finish past the bytecode", "0 5"},
        {"a start above the finish", "1 0"},
    };
    for (const RangeRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string text = std::string("module m\ntype = foreign \"x\"\ntype = () returns #0\n") +
                           "handler h as #1 at " + row.range +
                           "\nbytecode\n  return\nend bytecode\n";
        // The message also shows that the module was read: the reader lets these ranges through,
        // and the validator is what refuses them.
        EXPECT_EQ(Validate(text), "m is not valid - malformed bytecode");
    }
}

} // namespace
