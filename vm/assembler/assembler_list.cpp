// Listing an image as module text: every table in index order with raw references, and the
// bytecode as one section of instructions, so that assembling the listing gives the same bytes.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "vm/assembler/assembler.h"
#include "vm/assembler/assembler_lexer.h"
#include "vm/assembler/assembler_model.h"
#include "vm/bytecode.h"
#include "vm/module.h"

namespace
{

// Carries an error out of the nested text builders to RyListModule, which turns it into r_error.
struct Failure
{
    std::string message;
};

// Being noreturn, it can end a branch of a function that returns a value, as in Literal, without a
// dummy return.
[[noreturn]] void Throw(const std::string &message)
{
    throw Failure{message};
}

// A failed conversion is reported by the exception alone, so the pending foundation error is
// cleared before throwing.
std::string Utf8(RyStringRef string)
{
    char *bytes = nullptr;
    uint32_t count = 0;
    if (!RyStringConvertToUTF8(string, bytes, count))
    {
        RyErrorReset();
        Throw("a string cannot be converted");
    }
    // The length is passed explicitly so that zero bytes inside the string are kept.
    std::string text(bytes, count);
    // The converted buffer belongs to this function; the text above is already a copy of it.
    std::free(bytes);
    return text;
}

// Names are written quoted even when a bare word would do, so spaces, punctuation or a spelling
// such as "as" cannot be taken for syntax when the listing is parsed.
std::string Name(RyNameRef name)
{
    return RyAsmQuote(Utf8(RyNameGetString(name)));
}

// Writes a value in the syntax that the parser's Literal reads, calling itself for the elements of
// lists and arrays. A value with no such syntax throws, which ends the whole listing.
std::string Literal(RyValueRef value)
{
    if (value == nullptr) Throw("a value reads back as nothing");
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeNull:
        return "null";
    case kRyValueTypeCodeBoolean:
        return value == kRyTrue ? "true" : "false";
    case kRyValueTypeCodeNumber:
    {
        auto *number = RyValueAs<RyNumber>(value);
        // Integers and reals are separate literals in module text, so the distinction has to show
        // in what is written.
        if (RyNumberIsInteger(number)) return std::to_string(RyNumberFetchAsInteger(number));
        double real = RyNumberFetchAsReal(number);
        // Infinity and NaN would print as words, which the parser does not read as numbers.
        if (!std::isfinite(real)) Throw("a real that is not finite");
        char text[64];
        // Seventeen significant digits are enough for a double to read back as exactly the same
        // value.
        std::snprintf(text, sizeof text, "%.17g", real);
        std::string written = text;
        // A whole real such as 2.0 prints as "2", which would assemble to an integer, so it
        // becomes "2.0". A text like 1e+20 already has its e and is left alone.
        if (written.find_first_of(".e") == std::string::npos) written += ".0";
        return written;
    }
    case kRyValueTypeCodeName:
        return "name " + Name(RyValueAs<RyName>(value));
    case kRyValueTypeCodeString:
        return RyAsmQuote(Utf8(RyValueAs<RyString>(value)));
    case kRyValueTypeCodeData:
    {
        auto *data = RyValueAs<RyData>(value);
        static const char kHex[] = "0123456789abcdef";
        std::string hex;
        // Two digits a byte, high half first, as the parser reads them back in pairs: 0xA7 is
        // written "a7".
        for (uint32_t i = 0; i < RyDataGetLength(data); i++)
        {
            hex += kHex[RyDataGetBytePtr(data)[i] >> 4];
            hex += kHex[RyDataGetBytePtr(data)[i] & 15];
        }
        return "data \"" + hex + "\"";
    }
    case kRyValueTypeCodeProperList:
    {
        auto *list = RyValueAs<RyProperList>(value);
        std::string text = "[";
        for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
            text += (i == 0 ? "" : ", ") + Literal(RyProperListFetchElementAtIndex(list, i));
        return text + "]";
    }
    case kRyValueTypeCodeArray:
    {
        auto *array = RyValueAs<RyArray>(value);
        std::string text = "{";
        uint64_t cursor = 0;
        RyNameRef key;
        RyValueRef element;
        bool first = true;
        while (RyArrayIterate(array, cursor, key, element))
        {
            text += (first ? "" : ", ") + Name(key) + ": " + Literal(element);
            first = false;
        }
        return text + "}";
    }
    case kRyValueTypeCodeTypeInfo:
    {
        // The rows hold addresses of the type information variables, because the table is static:
        // reading through the pointer at each comparison gives the variable's current value. The
        // words must match the ones the parser's typeinfo literal knows.
        static const struct
        {
            RyTypeInfoRef *type;
            const char *word;
        } kTypes[] = {{&kRyAnyTypeInfo, "any"},         {&kRyNullTypeInfo, "undefined"},
                      {&kRyBooleanTypeInfo, "boolean"}, {&kRyNumberTypeInfo, "number"},
                      {&kRyNameTypeInfo, "name"},       {&kRyStringTypeInfo, "string"},
                      {&kRyDataTypeInfo, "data"},       {&kRyArrayTypeInfo, "array"},
                      {&kRyProperListTypeInfo, "list"}};
        // The match is by identity with one of the builtin type values, not by comparing contents.
        for (const auto &row : kTypes)
            if (value == RyValueOf(*row.type)) return std::string("typeinfo ") + row.word;
        Throw("a type information value without a literal form");
    }
    default:
        Throw("a value without a literal form");
    }
}

// Builds a handler type's text with raw type indices, for example (in "x" as #1, out "y" as #2)
// returns #0. The parser's Signature reads the same form.
std::string Signature(const RyScriptHandlerType *type)
{
    static const char *const kModes[] = {"in", "out", "inout", "variadic"};
    // Names come for all parameters or for none, the same rule the parser enforces. With no
    // parameters the counts are both zero and the loop below does not run.
    bool named = type->parameter_name_count == type->parameter_count;
    if (!named && type->parameter_name_count != 0) Throw("parameter names do not match");
    std::string text = "(";
    for (uint32_t i = 0; i < type->parameter_count; i++)
    {
        // The mode indexes kModes, which has four words, so it is checked first.
        if (type->parameters[i].mode > 3) Throw("a parameter mode without a word");
        text += (i == 0 ? "" : ", ") + std::string(kModes[type->parameters[i].mode]) + " ";
        if (named && type->parameter_count != 0) text += Name(type->parameter_names[i]) + " ";
        text += "as #" + std::to_string(type->parameters[i].type);
    }
    return text + ") returns #" + std::to_string(type->return_type);
}

// The tag says which structure the pointer leads to, and it has to be tested before the cast.
// Component types are written as #index and never expanded, so each entry takes one line and the
// table keeps its numbering. The record form is what remains after the tags named above it.
std::string Type(RyScriptType *type)
{
    switch (type->tag)
    {
    case kRyScriptTypeTagDefined:
        return "defined @" + std::to_string(reinterpret_cast<RyScriptDefinedType *>(type)->index);
    case kRyScriptTypeTagForeign:
        return "foreign " +
               RyAsmQuote(Utf8(reinterpret_cast<RyScriptForeignType *>(type)->binding));
    case kRyScriptTypeTagOptional:
        return "optional #" + std::to_string(reinterpret_cast<RyScriptOptionalType *>(type)->type);
    case kRyScriptTypeTagHandler:
        return Signature(reinterpret_cast<RyScriptHandlerType *>(type));
    case kRyScriptTypeTagForeignHandler:
        return "foreign " + Signature(reinterpret_cast<RyScriptHandlerType *>(type));
    default:
    {
        auto *rec = reinterpret_cast<RyScriptRecordType *>(type);
        std::string text = "record (";
        for (uint32_t i = 0; i < rec->field_count; i++)
            text += (i == 0 ? "" : ", ") + Name(rec->fields[i].name) + " as #" +
                    std::to_string(rec->fields[i].type);
        return text + ")";
    }
    }
}

// The prefix is "#" for type indices and empty for plain numbers; a count of zero gives "()".
std::string List(const uint32_t *values, uint32_t count, const char *prefix)
{
    std::string text = "(";
    for (uint32_t i = 0; i < count; i++)
        text += (i == 0 ? "" : ", ") + std::string(prefix) + std::to_string(values[i]);
    return text + ")";
}

// Writes one definition statement. References go out raw, as @definition or #index, so they do not
// depend on names being present or unique.
std::string Definition(const RyScriptModuleRecord &record, uint32_t index)
{
    // The parser wants a name on each definition, so an image without names gets made-up ones such
    // as "_d3". ListRecord then writes "names off" so that they do not reach the image.
    std::string name = record.definition_name_count != 0 ? Name(record.definition_names[index])
                                                         : "\"_d" + std::to_string(index) + "\"";
    RyScriptDefinition *definition = record.definitions[index];
    auto n = [](uint32_t value) { return std::to_string(value); };
    switch (definition->kind)
    {
    // Written as "external" rather than "import", because "import" would add another entry to the
    // import table, which the importentry lines already fill.
    case kRyScriptDefinitionKindExternal:
        return "external " + name + " = #" +
               n(RyScriptDefinitionAs<RyScriptExternalDefinition>(definition)->index);
    case kRyScriptDefinitionKindType:
        return "typedef " + name + " = #" +
               n(RyScriptDefinitionAs<RyScriptTypeDefinition>(definition)->type);
    case kRyScriptDefinitionKindConstant:
        return "constant " + name + " = #" +
               n(RyScriptDefinitionAs<RyScriptConstantDefinition>(definition)->value);
    case kRyScriptDefinitionKindVariable:
        return "variable " + name + " as #" +
               n(RyScriptDefinitionAs<RyScriptVariableDefinition>(definition)->type);
    case kRyScriptDefinitionKindHandler:
    {
        // The "at" part gives the code range as numbers. It also tells the parser that no body
        // follows, so the instructions can go into the separate bytecode section.
        auto *handler = RyScriptDefinitionAs<RyScriptHandlerDefinition>(definition);
        std::string text = "handler " + name + " as #" + n(handler->type) + " attributes " +
                           n(handler->attributes) + " at " + n(handler->start_address) + " " +
                           n(handler->finish_address) + " localtypes " +
                           List(handler->local_types, handler->local_type_count, "#") +
                           " localnames (";
        for (uint32_t i = 0; i < handler->local_name_count; i++)
            text += (i == 0 ? "" : ", ") + Name(handler->local_names[i]);
        return text + ")";
    }
    case kRyScriptDefinitionKindForeignHandler:
    {
        auto *handler = RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(definition);
        return "foreign handler " + name + " as #" + n(handler->type) + " binds " +
               RyAsmQuote(Utf8(handler->binding));
    }
    case kRyScriptDefinitionKindProperty:
    {
        auto *property = RyScriptDefinitionAs<RyScriptPropertyDefinition>(definition);
        std::string text = "property " + name;
        // Accessors are stored as definition index plus one, with zero for none: a stored 4 is
        // written "get @3". The parser's AccessorRef adds the one back.
        if (property->getter != 0) text += " get @" + n(property->getter - 1);
        if (property->setter != 0) text += " set @" + n(property->setter - 1);
        return text;
    }
    case kRyScriptDefinitionKindEvent:
        return "event " + name + " as #" +
               n(RyScriptDefinitionAs<RyScriptEventDefinition>(definition)->type);
    case kRyScriptDefinitionKindSyntax:
    {
        auto *syntax = RyScriptDefinitionAs<RyScriptSyntaxDefinition>(definition);
        std::string text = "syntax " + name + " variables " + n(syntax->variable_count);
        for (uint32_t i = 0; i < syntax->method_count; i++)
            text += " method @" + n(syntax->methods[i].handler) + " " +
                    List(syntax->methods[i].arguments, syntax->methods[i].argument_count, "");
        return text;
    }
    default:
    {
        auto *group = RyScriptDefinitionAs<RyScriptGroupDefinition>(definition);
        std::string text = "group " + name;
        // The first member follows the name after a space and the later ones after commas; a group
        // without members ends at its name.
        for (uint32_t i = 0; i < group->handler_count; i++)
            text += std::string(i == 0 ? " @" : ", @") + n(group->handlers[i]);
        return text;
    }
    }
}

// Decodes one instruction within the bytecode; false at bytes that are not one.
bool Decode(const RyScriptModuleRecord &record, uint32_t &x_address, uint8_t &r_opcode,
            std::vector<uint32_t> &r_operands)
{
    // The first byte below is read without a bounds check, so x_address must be less than the
    // bytecode size. The loop in Bytecode guarantees that.
    const uint8_t *code = record.bytecode;
    uint32_t size = record.bytecode_size;
    uint32_t at = x_address;
    // The low four bits are the opcode and the high four the operand count: 0x23 is opcode 3 with
    // 2 operands.
    uint8_t first = code[at++];
    r_opcode = first & 0x0F;
    uint32_t count = first >> 4;
    // A count field of 15 means that the next byte is added to it, so 20 operands are stored as 15
    // and then 5.
    if (count == 15)
    {
        if (at >= size) return false;
        count += code[at++];
    }
    r_operands.clear();
    for (uint32_t i = 0; i < count; i++)
    {
        uint64_t value = 0;
        uint32_t shift = 0;
        uint32_t begin = at;
        uint8_t byte;
        do
        {
            // Shifts of 0, 7, 14, 21 and 28 allow at most five bytes, which is what a 32-bit value
            // can need.
            if (at >= size || shift > 28) return false;
            byte = code[at++];
            // Seven bits a byte, lowest group first: 0xAC 0x02 gives 44 + (2 << 7) = 300.
            value |= uint64_t(byte & 0x7F) << shift;
            shift += 7;
        } while ((byte & 0x80) != 0);
        // Five groups hold 35 bits, so the sum is kept in 64 bits and checked against the 32-bit
        // range.
        if (value > UINT32_MAX) return false;
        // Only the shortest encodings list back to the same bytes.
        uint32_t shortest = 1;
        // One byte plus one for each further group of seven bits in use: 300 >> 7 is 2, so 300
        // needs two bytes.
        for (uint64_t rest = value >> 7; rest != 0; rest >>= 7)
            shortest++;
        // Zero stored as 0x80 0x00 would be assembled again as the single byte 0x00, so it is
        // refused here and listed as raw bytes instead.
        if (at - begin != shortest) return false;
        r_operands.push_back(uint32_t(value));
    }
    // The address moves only on success, which lets the caller fall back to a raw byte at the same
    // place.
    x_address = at;
    return true;
}

// Uses the mnemonic when the operand count fits the form the parser reads for it, and otherwise
// the general "op" form, which can carry any opcode and operand count that Decode returns.
std::string Instruction(uint8_t opcode, const std::vector<uint32_t> &operands)
{
    // Indexed by opcode number, so the order matters; the spellings are those of the parser's
    // kMnemonics.
    static const char *const kNames[] = {
        "jump",           "jumpiffalse", "jumpiftrue", "assignconst", "assign", "return", "invoke",
        "invokeindirect", "fetch",       "store",      "list",        "array",  "reset"};
    size_t n = operands.size();
    auto reg = [&](size_t i)
    {
        std::string text = "%";
        text += std::to_string(operands[i]);
        return text;
    };
    // The text starts with a space when there are registers and is empty when there are none, so
    // it can follow the mnemonic directly.
    auto join = [&](size_t from)
    {
        std::string text;
        for (size_t i = from; i < n; i++)
        {
            text += i == from ? " " : ", ";
            text += reg(i);
        }
        return text;
    };
    // The opcode field can reach 15 but the table ends at 12; higher opcodes get no name and fall
    // through to the "op" form.
    std::string name = opcode <= 12 ? kNames[opcode] : "";
    switch (opcode)
    {
    case kRyScriptOpcodeJump:
        // The target is written as the encoded operand, not as a label, so the stored number comes
        // back unchanged.
        if (n == 1) return name + " ~" + std::to_string(operands[0]);
        break;
    case kRyScriptOpcodeJumpIfFalse:
    case kRyScriptOpcodeJumpIfTrue:
        if (n == 2) return name + " " + reg(0) + ", ~" + std::to_string(operands[1]);
        break;
    case kRyScriptOpcodeAssignConstant:
        if (n == 2) return name + " " + reg(0) + ", #" + std::to_string(operands[1]);
        break;
    case kRyScriptOpcodeInvoke:
        // The first operand is a definition and the rest are registers: operands 3, 0, 1 give
        // "invoke @3, %0, %1".
        if (n >= 1) return name + " @" + std::to_string(operands[0]) + (n > 1 ? "," : "") + join(1);
        break;
    case kRyScriptOpcodeFetch:
    case kRyScriptOpcodeStore:
        if (n == 2) return name + " " + reg(0) + ", @" + std::to_string(operands[1]);
        break;
    case kRyScriptOpcodeAssign:
    case kRyScriptOpcodeReturn:
    case kRyScriptOpcodeInvokeIndirect:
    case kRyScriptOpcodeAssignList:
    case kRyScriptOpcodeAssignArray:
    case kRyScriptOpcodeReset:
        // Longer register lists go out in the "op" form, which encodes to the same bytes.
        if (n < 15) return name + join(0);
        break;
    default:
        break;
    }
    // For example, opcode 13 with operands 4 and 300 is listed as "op 13 4 300".
    std::string text = "op ";
    text += std::to_string(opcode);
    for (uint32_t operand : operands)
    {
        text += ' ';
        text += std::to_string(operand);
    }
    return text;
}

// Lists the bytecode as one section regardless of handler boundaries, since the handlers carry
// their own addresses.
void Bytecode(const RyScriptModuleRecord &record, std::string &x_text)
{
    if (record.bytecode_size == 0) return;
    x_text += "bytecode\n";
    uint32_t address = 0;
    while (address < record.bytecode_size)
    {
        uint32_t at = address;
        uint8_t opcode;
        std::vector<uint32_t> operands;
        if (Decode(record, at, opcode, operands))
        {
            x_text += "  " + Instruction(opcode, operands) + "\n";
            address = at;
            continue;
        }
        // When decoding fails, a single byte is written as data and decoding is tried again at the
        // next one. The output may then split an instruction differently, but the bytes stay in
        // order and none is dropped.
        x_text += "  bytes " + std::to_string(record.bytecode[address]) + "\n";
        address++;
    }
    x_text += "end bytecode\n";
}

// Writes the tables in index order, one line an entry. The parser appends entries as it meets
// them, so line order is what keeps the raw indices valid. The text goes to r_text only at the
// end, so a throw leaves r_text as it was.
void ListRecord(const RyScriptModuleRecord &record, std::string &r_text)
{
    auto n = [](uint32_t value) { return std::to_string(value); };
    std::string text = "module " + Name(record.name) + " kind " + n(record.module_kind) + "\n";
    // Without this line the parser would make positions of its own from the lines of the bytecode
    // section, unless explicit position lines came first.
    text += "positions off\n";
    if (record.definition_name_count == 0 && record.definition_count != 0) text += "names off\n";
    for (uint32_t i = 0; i < record.dependency_count; i++)
        text += "use " + Name(record.dependencies[i].name) + " version " +
                n(record.dependencies[i].version) + "\n";
    for (uint32_t i = 0; i < record.source_file_count; i++)
        text += "source " + Name(record.source_files[i]) + "\n";
    for (uint32_t i = 0; i < record.value_count; i++)
        text += "value = " + Literal(record.values[i]) + "\n";
    for (uint32_t i = 0; i < record.type_count; i++)
        text += "type = " + Type(record.types[i]) + "\n";
    // The kind goes out as a number, which the parser's KindWord takes as readily as a word.
    for (uint32_t i = 0; i < record.imported_definition_count; i++)
        text += "importentry #" + n(record.imported_definitions[i].module) + " " +
                n(record.imported_definitions[i].kind) + " " +
                Name(record.imported_definitions[i].name) + "\n";
    for (uint32_t i = 0; i < record.definition_count; i++)
        text += Definition(record, i) + "\n";
    for (uint32_t i = 0; i < record.exported_definition_count; i++)
        text += "export " + Name(record.exported_definitions[i].name) + " = @" +
                n(record.exported_definitions[i].index) + "\n";
    for (uint32_t i = 0; i < record.position_count; i++)
        text += "position " + n(record.positions[i].address) + " " + n(record.positions[i].file) +
                " " + n(record.positions[i].line) + "\n";
    Bytecode(record, text);
    r_text = text;
}

} // namespace

bool RyListModule(const std::vector<uint8_t> &image, std::string &r_text, std::string &r_error)
{
    // The size is tested first so that the four signature bytes can be read.
    if (image.size() < 4 || image[0] != 'V' || image[1] != 'N' || image[2] != 2 || image[3] != 0)
    {
        r_error = "not a module image";
        return false;
    }
    RyScriptModuleRecord record = {};
    if (!RyAsmReadModuleRecord(image, record))
    {
        r_error = "the image does not read";
        return false;
    }
    bool ok = true;
    // A Failure is caught here, so the record is released below whether or not the listing worked.
    try
    {
        ListRecord(record, r_text);
    }
    catch (const Failure &failure)
    {
        r_error = failure.message;
        ok = false;
    }
    RyPickleRelease(&kRyScriptModuleRecordPickleInfo, &record);
    return ok;
}
