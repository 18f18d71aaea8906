// Parsing module text into the assembler's model. Definitions may be named before they are
// defined (a first pass numbers them); types, values and jump labels are numbered as they
// appear. Every reference can also be written raw (%register, @definition, #index, ~operand)
// so that a text can say what no compiler would.
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "vm/assembler/assembler.h"
#include "vm/assembler/assembler_lexer.h"
#include "vm/assembler/assembler_model.h"
#include "vm/bytecode.h"
#include "vm/module.h"

namespace
{

// Thrown at the first error and caught in RyAssembleModule, which puts the file name and line in
// front of the message.
struct Failure
{
    std::string message;
};

// No line number is passed: the parser's current line at the moment of the throw is the one
// reported.
[[noreturn]] void Throw(const std::string &message)
{
    throw Failure{message};
}

// An operand is either a finished number or a label that Layout replaces with an encoded offset
// once addresses are known.
struct Operand
{
    bool is_label = false;
    uint32_t value = 0;
    std::string label;
};

// One line of a body, kept until the whole body is read because a jump may name a label further
// down.
struct Instruction
{
    // The one-based source line, used for automatic positions.
    uint32_t line;
    int opcode;
    // Raw bytes instead of an instruction.
    std::vector<uint8_t> bytes;
    // Left empty for raw bytes, which Encode copies as they stand.
    std::vector<Operand> operands;
    // Which operand is a jump target (-1: none).
    int target = -1;
};

// The spellings must match those the lister writes. "bytes" and "op" are missing because
// ParseInstruction handles them before it looks here.
const std::map<std::string, int> kMnemonics = {
    {"jump", kRyScriptOpcodeJump},
    {"jumpiffalse", kRyScriptOpcodeJumpIfFalse},
    {"jumpiftrue", kRyScriptOpcodeJumpIfTrue},
    {"assignconst", kRyScriptOpcodeAssignConstant},
    {"assign", kRyScriptOpcodeAssign},
    {"return", kRyScriptOpcodeReturn},
    {"invoke", kRyScriptOpcodeInvoke},
    {"invokeindirect", kRyScriptOpcodeInvokeIndirect},
    {"fetch", kRyScriptOpcodeFetch},
    {"store", kRyScriptOpcodeStore},
    {"list", kRyScriptOpcodeAssignList},
    {"array", kRyScriptOpcodeAssignArray},
    {"reset", kRyScriptOpcodeReset},
};

// Kind words for import statements. "foreignhandler" is one word here, although the definition
// statement itself is written "foreign handler".
const std::map<std::string, int32_t> kKinds = {
    {"external", kRyScriptDefinitionKindExternal},
    {"type", kRyScriptDefinitionKindType},
    {"constant", kRyScriptDefinitionKindConstant},
    {"variable", kRyScriptDefinitionKindVariable},
    {"handler", kRyScriptDefinitionKindHandler},
    {"foreignhandler", kRyScriptDefinitionKindForeignHandler},
    {"property", kRyScriptDefinitionKindProperty},
    {"event", kRyScriptDefinitionKindEvent},
    {"syntax", kRyScriptDefinitionKindSyntax},
    {"group", kRyScriptDefinitionKindGroup},
};

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
// The loop tests at the end so that zero still gets its one byte.
void AppendVarint(std::vector<uint8_t> &x_bytes, uint32_t value)
{
    do
    {
        uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value != 0) byte |= 0x80;
        x_bytes.push_back(byte);
    } while (value != 0);
}

// The sign goes into the lowest bit and the distance above it, so short backward jumps stay short:
// 5 becomes 10 and -3 becomes 7.
uint32_t EncodeOffset(int64_t offset)
{
    return offset < 0 ? uint32_t((-offset) << 1) | 1 : uint32_t(offset << 1);
}

// Operands are passed separately because labels have been replaced by numbers in them. The layout
// has to agree with the lister's Decode.
void Encode(const Instruction &instruction, const std::vector<uint32_t> &operands,
            std::vector<uint8_t> &x_bytes)
{
    // A negative opcode marks a "bytes" line.
    if (instruction.opcode < 0)
    {
        x_bytes.insert(x_bytes.end(), instruction.bytes.begin(), instruction.bytes.end());
        return;
    }
    size_t count = operands.size();
    // Opcode 3 with 2 operands gives 3 | (2 << 4) = 0x23.
    if (count < 15)
        x_bytes.push_back(uint8_t(instruction.opcode | (count << 4)));
    else
    {
        // A count field of 15 announces an extra byte holding the rest: 20 operands are written as
        // 15 and then 5.
        x_bytes.push_back(uint8_t(instruction.opcode | 0xF0));
        x_bytes.push_back(uint8_t(count - 15));
    }
    for (uint32_t operand : operands)
        AppendVarint(x_bytes, operand);
}

// Reads the text in two passes: the first numbers the definitions, the second fills the model
// statement by statement. The methods share one current line and a cursor into its tokens, and the
// first error leaves by exception. The model is held by reference, so it must outlive the parser,
// and after an error it is partly filled.
class Parser
{
  public:
    Parser(const std::string &file_name, RyAsmModule &x_module)
        : m_file(file_name), m_module(x_module)
    {
    }

    void Run(const std::string &text)
    {
        std::vector<std::string> lines;
        std::istringstream input(text);
        std::string line;
        while (std::getline(input, line))
            lines.push_back(line);
        // This has to come before the statements, since any of them may refer to a definition
        // further down.
        NumberDefinitions(lines);
        // The counter is a member because Body moves it past the lines of a handler or bytecode
        // section, so this loop resumes after the "end" line.
        for (m_line = 0; m_line < lines.size(); m_line++)
        {
            Tokenize(lines[m_line]);
            if (m_tokens.empty()) continue;
            Statement(lines);
        }
        if (m_module.name.empty()) Throw("no module line");
        // Automatic positions refer to source file 0, so that entry must exist; the name of the
        // text itself is used when no source line gave one.
        if (m_auto_positions && !m_module.positions.empty() && m_module.sources.empty())
            m_module.sources.push_back(m_file);
    }

    // One-based, for messages and positions.
    uint32_t Line() const { return uint32_t(m_line + 1); }

  private:
    // Replaces the tokens of the previous line, so references returned by Peek or Next must not be
    // used after this call.
    void Tokenize(const std::string &line)
    {
        std::string error;
        if (!RyAsmTokenize(line, m_tokens, error)) Throw(error);
        m_at = 0;
    }

    // Definitions are numbered in text order before anything else, so they can be named
    // before they appear.
    void NumberDefinitions(const std::vector<std::string> &lines)
    {
        // This count must rise in step with the definitions that the second pass appends, because
        // the number given here is taken as the index there. A new definition statement has to be
        // added in both places.
        uint32_t next = 0;
        // Lines of a handler body or bytecode section are skipped, so nothing in them is counted
        // as a definition.
        bool in_body = false;
        for (m_line = 0; m_line < lines.size(); m_line++)
        {
            Tokenize(lines[m_line]);
            if (m_tokens.empty()) continue;
            const std::string &first = m_tokens[0].text;
            if (in_body || first == "bytecode")
            {
                if (first == "end") in_body = false;
                if (first == "bytecode") in_body = true;
                continue;
            }
            // The name is the second token, except in "foreign handler f", where it is the third.
            size_t name_at = 1;
            if (first == "foreign")
                name_at = 2;
            else if (!(first == "typedef" || first == "constant" || first == "variable" ||
                       first == "handler" || first == "property" || first == "event" ||
                       first == "syntax" || first == "group" || first == "import" ||
                       first == "external"))
                continue;
            // A handler that gives its addresses with "at" has no body, so the next line is an
            // ordinary statement. HandlerDefinition decides in the same way.
            if (first == "handler" && !HasWord("at")) in_body = true;
            if (name_at >= m_tokens.size()) Throw("a definition needs a name");
            // The first definition of a name keeps it. The counter still advances for a repeated
            // name, so later numbers stay right and the repeat can be reached as @number.
            m_definitions.emplace(m_tokens[name_at].text, next++);
        }
    }

    // Looks at the whole line, not just what follows the cursor. Quoted strings do not count, so a
    // handler named "at" in quotes is not mistaken for a raw one.
    bool HasWord(const char *word) const
    {
        for (const RyAsmToken &token : m_tokens)
            if (token.kind == RyAsmTokenKind::Word && token.text == word) return true;
        return false;
    }

    bool AtEnd() const { return m_at >= m_tokens.size(); }

    // Throws at the end of the line, so callers can read on without testing for it.
    const RyAsmToken &Peek() const
    {
        if (AtEnd()) Throw("line ends too soon");
        return m_tokens[m_at];
    }

    // The reference stays valid while the cursor moves, up to the next Tokenize.
    const RyAsmToken &Next()
    {
        const RyAsmToken &token = Peek();
        m_at++;
        return token;
    }

    // Gives false at the end of the line instead of throwing. The kind is compared too, so a
    // quoted "(" is not punctuation.
    bool IsPunct(const char *punct) const
    {
        return !AtEnd() && m_tokens[m_at].kind == RyAsmTokenKind::Punct &&
               m_tokens[m_at].text == punct;
    }

    // A quoted string with the same text does not match, which lets names spell keywords.
    bool IsWord(const char *word) const
    {
        return !AtEnd() && m_tokens[m_at].kind == RyAsmTokenKind::Word &&
               m_tokens[m_at].text == word;
    }

    // Moves the cursor only on a match. Many callers ignore the result to make a comma or a word
    // such as "as" optional.
    bool Accept(const char *text)
    {
        if (IsPunct(text) || IsWord(text))
        {
            m_at++;
            return true;
        }
        return false;
    }

    void Expect(const char *text)
    {
        if (!Accept(text)) Throw(std::string("expected ") + text);
    }

    // Ends a statement, so that leftover tokens are an error and not silently dropped.
    void ExpectEnd()
    {
        if (!AtEnd()) Throw("unexpected " + m_tokens[m_at].text);
    }

    // Takes a bare word or a quoted string; quotes are needed for names with spaces or other
    // characters that end a word.
    std::string NameToken()
    {
        const RyAsmToken &token = Next();
        if (token.kind != RyAsmTokenKind::Word && token.kind != RyAsmTokenKind::String)
            Throw("expected a name");
        return token.text;
    }

    uint32_t Number()
    {
        const RyAsmToken &token = Next();
        if (token.kind != RyAsmTokenKind::Number) Throw("expected a number");
        char *end;
        // Base 0 reads 0x10 as 16 and, with a leading zero, 010 as 8.
        unsigned long long value = std::strtoull(token.text.c_str(), &end, 0);
        // The end test refuses texts such as 1.5 or 12abc, which the lexer passes as numbers. A
        // value of -1 wraps to the largest 64-bit number and fails the range test.
        if (*end != '\0' || value > UINT32_MAX) Throw("bad number " + token.text);
        return uint32_t(value);
    }

    uint32_t DefinitionRef()
    {
        const RyAsmToken &token = Next();
        // A raw @number is taken as written, without a check that such a definition exists.
        if (token.kind == RyAsmTokenKind::Definition) return uint32_t(token.number);
        auto found = m_definitions.find(token.text);
        if (found == m_definitions.end()) Throw("no definition " + token.text);
        return found->second;
    }

    // Looks through the dependencies read so far, so a "use" line must come before an import that
    // names it. If a name is repeated, the first entry is taken.
    uint32_t DependencyRef()
    {
        const RyAsmToken &token = Next();
        if (token.kind == RyAsmTokenKind::Index) return uint32_t(token.number);
        for (size_t i = 0; i < m_module.dependencies.size(); i++)
            if (m_module.dependencies[i].name == token.text) return uint32_t(i);
        Throw("no dependency " + token.text);
    }

    uint32_t KindWord()
    {
        const RyAsmToken &token = Next();
        // Listings give the kind as a number, which is passed on without a check against kKinds.
        if (token.kind == RyAsmTokenKind::Number)
            return uint32_t(std::strtoul(token.text.c_str(), nullptr, 10));
        auto found = kKinds.find(token.text);
        if (found == kKinds.end()) Throw("no definition kind " + token.text);
        return uint32_t(found->second);
    }

    // Literals.
    RyValueRef Check(bool ok, RyValueRef value)
    {
        // Turns a failed foundation call into the parser's exception, clearing the pending error
        // first. On success it hands the value through; callers that need only the test pass
        // nullptr.
        if (!ok)
        {
            RyErrorReset();
            Throw("cannot make the value");
        }
        return value;
    }

    // Returns a reference that the caller must own, as the RyOwned wrappers around the calls show.
    // The length is passed along, so zero bytes in the text are kept.
    RyValueRef StringValue(const std::string &text)
    {
        RyStringRef string = nullptr;
        bool ok = RyStringCreateWithBytes(text.data(), uint32_t(text.size()), kRyStringEncodingUTF8,
                                          false, string);
        return Check(ok, RyValueOf(string));
    }

    // Reads one value and returns a reference owned by the caller. Lists and arrays call it again
    // for their elements, so literals can be nested.
    RyValueRef Literal()
    {
        const RyAsmToken &token = Next();
        if (token.kind == RyAsmTokenKind::String) return StringValue(token.text);
        if (token.kind == RyAsmTokenKind::Number)
        {
            // A point or an exponent makes a real. The hex test is needed because 0x1E contains an
            // E but is the integer 30.
            bool real = token.text.find_first_of(".eE") != std::string::npos &&
                        token.text.rfind("0x", 0) != 0;
            if (real)
            {
                RyNumberRef number = nullptr;
                bool ok = RyNumberCreateWithReal(std::strtod(token.text.c_str(), nullptr), number);
                return Check(ok, RyValueOf(number));
            }
            long long value = std::strtoll(token.text.c_str(), nullptr, 0);
            // Integers are 32 bits wide. strtoll stops at its own limits for longer digit strings,
            // so those fail this test too.
            if (value < INT32_MIN || value > INT32_MAX) Throw("integer out of range");
            RyNumberRef number = nullptr;
            bool ok = RyNumberCreateWithInteger(int32_t(value), number);
            return Check(ok, RyValueOf(number));
        }
        if (token.kind == RyAsmTokenKind::Punct && token.text == "[")
        {
            RyProperListRef list = nullptr;
            bool made = RyProperListCreateMutable(list);
            Check(made, RyValueOf(list));
            // The guard releases the unfinished list if an element further on throws.
            RyOwned<RyProperList> owned(list);
            while (!Accept("]"))
            {
                // Holds the new element's reference until the end of this pass, even if the push
                // fails.
                RyOwned<RyValue> element(Literal());
                Check(RyProperListPushElementOntoBack(list, element), nullptr);
                // Commas are optional: [1 2] and [1, 2] read the same.
                Accept(",");
            }
            RyProperListRef frozen = nullptr;
            // take() gives up the guard's reference, since the call releases the mutable list
            // itself; without it the list would be released twice.
            bool frozen_made = RyProperListCopyAndRelease(owned.take(), frozen);
            return Check(frozen_made, RyValueOf(frozen));
        }
        if (token.kind == RyAsmTokenKind::Punct && token.text == "{")
        {
            RyArrayRef array = nullptr;
            bool made = RyArrayCreateMutable(array);
            Check(made, RyValueOf(array));
            RyOwned<RyArray> owned(array);
            while (!Accept("}"))
            {
                // A key may be bare or quoted.
                std::string key = NameToken();
                Expect(":");
                RyOwned<RyValue> element(Literal());
                RyNameRef name;
                // The key passes through a string and a name, each held by its own guard, so a
                // failure at any step releases what was made before it.
                RyOwned<RyValue> key_value(StringValue(key));
                Check(RyNameCreate(RyValueAs<RyString>(key_value.get()), name), nullptr);
                RyOwned<RyName> owned_name(name);
                Check(RyArrayStoreValue(array, false, name, element), nullptr);
                Accept(",");
            }
            RyArrayRef frozen = nullptr;
            // As with lists, the guard lets go of the mutable array because the call releases it.
            bool frozen_made = RyArrayCopyAndRelease(owned.take(), frozen);
            return Check(frozen_made, RyValueOf(frozen));
        }
        if (token.kind != RyAsmTokenKind::Word) Throw("expected a value");
        // The shared constants are retained so that the caller can release them like a newly made
        // value.
        if (token.text == "null") return RyValueRetain(kRyNull);
        if (token.text == "true") return RyValueRetain(kRyTrue);
        if (token.text == "false") return RyValueRetain(kRyFalse);
        if (token.text == "name")
        {
            RyOwned<RyValue> string(StringValue(NameToken()));
            RyNameRef name = nullptr;
            bool made = RyNameCreate(RyValueAs<RyString>(string.get()), name);
            return Check(made, RyValueOf(name));
        }
        if (token.text == "data")
        {
            std::string hex = NameToken();
            std::vector<uint8_t> bytes;
            // Two hex digits make a byte: "a7ff" gives 0xA7 and 0xFF.
            for (size_t i = 0; i + 1 < hex.size(); i += 2)
                bytes.push_back(uint8_t(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
            RyDataRef data = nullptr;
            bool made = RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data);
            return Check(made, RyValueOf(data));
        }
        if (token.text == "typeinfo")
        {
            // The static map keeps addresses, so each lookup reads the variable's current value
            // and not the one it had when the map was built.
            static const std::map<std::string, RyTypeInfoRef *> kTypes = {
                {"any", &kRyAnyTypeInfo},         {"undefined", &kRyNullTypeInfo},
                {"boolean", &kRyBooleanTypeInfo}, {"number", &kRyNumberTypeInfo},
                {"name", &kRyNameTypeInfo},       {"string", &kRyStringTypeInfo},
                {"data", &kRyDataTypeInfo},       {"array", &kRyArrayTypeInfo},
                {"list", &kRyProperListTypeInfo}};
            auto found = kTypes.find(NameToken());
            if (found == kTypes.end()) Throw("no such builtin type");
            return RyValueOf(RyValueRetain(*found->second));
        }
        Throw("expected a value, not " + token.text);
    }

    // Takes over the caller's reference. Equal values are not merged: each call adds an entry,
    // which keeps the value lines of a listing at their own indices.
    uint32_t AddValue(RyValueRef value)
    {
        m_module.values.emplace_back(value);
        return uint32_t(m_module.values.size() - 1);
    }

    // Accepts #index, the label of an earlier value line, or a literal, which is added to the
    // table on the spot.
    uint32_t ConstantRef()
    {
        if (Peek().kind == RyAsmTokenKind::Index) return uint32_t(Next().number);
        if (Peek().kind == RyAsmTokenKind::Word)
        {
            // Labels are looked up before literals, so a value labelled "true" hides the constant.
            // A word that is no label, such as null, goes on to Literal.
            auto found = m_value_labels.find(Peek().text);
            if (found != m_value_labels.end())
            {
                m_at++;
                return found->second;
            }
        }
        return AddValue(Literal());
    }

    // Types.
    uint32_t AddType(const RyAsmType &type, const std::string &key)
    {
        // An empty key asks for a new entry. Such an entry is not recorded by key either, so a
        // later inline type with the same spelling does not find it.
        if (!key.empty())
        {
            auto found = m_type_keys.find(key);
            if (found != m_type_keys.end()) return found->second;
        }
        m_module.types.push_back(type);
        uint32_t index = uint32_t(m_module.types.size() - 1);
        if (!key.empty()) m_type_keys.emplace(key, index);
        return index;
    }

    // Reads a parameter list and return type, as in (x as #1, out y as #2) returns #0; a parameter
    // without a mode word is "in". Types written inline are added as they are met, so they get
    // lower indices than the signature itself.
    void Signature(RyAsmType &x_type)
    {
        Expect("(");
        bool named = false, unnamed = false;
        while (!Accept(")"))
        {
            RyAsmParameter parameter{0, 0, ""};
            if (Accept("in"))
                parameter.mode = 0;
            else if (Accept("out"))
                parameter.mode = 1;
            else if (Accept("inout"))
                parameter.mode = 2;
            else if (Accept("variadic"))
                parameter.mode = 3;
            // What follows the mode is a name unless it is "as", a closing mark or a #index. An
            // unnamed parameter whose type is a word therefore needs "as": in (in T), T is read as
            // the name.
            if (!IsWord("as") && !IsPunct(",") && !IsPunct(")") &&
                Peek().kind != RyAsmTokenKind::Index)
            {
                parameter.name = NameToken();
                named = true;
            }
            else
                unnamed = true;
            Accept("as");
            parameter.type = TypeRef();
            x_type.parameters.push_back(parameter);
            Accept(",");
        }
        // The image has names for all parameters or none. An empty list sets neither flag and
        // counts as unnamed.
        if (named && unnamed) Throw("name every parameter or none");
        x_type.parameter_names = named;
        Expect("returns");
        x_type.return_type = TypeRef();
    }

    // A type expression; fresh asks for a new entry even when an equal one exists.
    uint32_t TypeRef(bool fresh = false)
    {
        const RyAsmToken &token = Peek();
        if (token.kind == RyAsmTokenKind::Index && !fresh)
        {
            m_at++;
            return uint32_t(token.number);
        }
        // Remembers where the expression begins, because its tokens become the key for finding an
        // equal type again.
        size_t start = m_at;
        RyAsmType type{};
        if (Accept("optional"))
        {
            type.tag = kRyScriptTypeTagOptional;
            type.index = TypeRef();
        }
        else if (Accept("foreign"))
        {
            // A quoted string after "foreign" is a binding; anything else must be the signature of
            // a foreign handler type.
            if (Peek().kind == RyAsmTokenKind::String)
            {
                type.tag = kRyScriptTypeTagForeign;
                type.binding = Next().text;
            }
            else
            {
                type.tag = kRyScriptTypeTagForeignHandler;
                Signature(type);
            }
        }
        else if (IsPunct("("))
        {
            type.tag = kRyScriptTypeTagHandler;
            Signature(type);
        }
        else if (Accept("record"))
        {
            type.tag = kRyScriptTypeTagRecord;
            Expect("(");
            while (!Accept(")"))
            {
                RyAsmParameter field{0, 0, NameToken()};
                Accept("as");
                field.type = TypeRef();
                type.parameters.push_back(field);
                Accept(",");
            }
        }
        else
        {
            // The word is optional, so a plain definition name is enough. It is tried first as the
            // label of a type line, then as a definition.
            Accept("defined");
            if (!fresh && Peek().kind == RyAsmTokenKind::Word)
            {
                auto label = m_type_labels.find(Peek().text);
                if (label != m_type_labels.end())
                {
                    m_at++;
                    return label->second;
                }
            }
            type.tag = kRyScriptTypeTagDefined;
            type.index = DefinitionRef();
        }
        // The key is the spelling of the expression, not its meaning: "(x as #1) returns #0" and
        // "(in x as #1) returns #0" describe the same type but get separate entries.
        std::string key;
        if (!fresh)
            for (size_t i = start; i < m_at; i++)
                key += m_tokens[i].text + "\x1f" + std::to_string(m_tokens[i].number) + " ";
        return AddType(type, key);
    }

    // Statements.
    void Statement(const std::vector<std::string> &lines)
    {
        // A copy, because reading a handler body replaces the tokens while this word may still be
        // in use.
        std::string word = Next().text;
        if (word == "module")
        {
            m_module.name = NameToken();
            // The number form is what listings use. With "plain", or nothing at all, the kind
            // stays 0.
            if (Accept("kind"))
                m_module.kind = Number();
            else if (Accept("library"))
                m_module.kind = kRyScriptModuleKindLibrary;
            else if (Accept("widget"))
                m_module.kind = kRyScriptModuleKindWidget;
            else
                Accept("plain");
        }
        else if (word == "use")
        {
            RyAsmDependency dependency{NameToken(), 0};
            if (Accept("version")) dependency.version = Number();
            m_module.dependencies.push_back(dependency);
        }
        else if (word == "source")
            m_module.sources.push_back(NameToken());
        else if (word == "names")
        {
            Expect("off");
            // Names are still needed in the text to refer to definitions; the flag is for writing
            // the image.
            m_module.definition_names = false;
        }
        else if (word == "positions")
        {
            Expect("off");
            // Layout tests this flag as each body ends, so the line affects only the bodies after
            // it.
            m_auto_positions = false;
        }
        else if (word == "position")
        {
            // Positions given by hand replace the automatic ones for the bodies that follow.
            m_auto_positions = false;
            RyAsmPosition position{Number(), 0, 0};
            position.file = Number();
            position.line = Number();
            m_module.positions.push_back(position);
        }
        else if (word == "value")
        {
            std::string label;
            if (!IsPunct("=")) label = NameToken();
            Expect("=");
            uint32_t index = AddValue(Literal());
            // If a label is repeated, the first value keeps it.
            if (!label.empty()) m_value_labels.emplace(label, index);
        }
        else if (word == "type")
        {
            std::string label;
            if (!IsPunct("=")) label = NameToken();
            Expect("=");
            // A type line makes a new entry even when an equal one exists, so the n-th type line
            // of a listing is entry n and its raw indices hold.
            uint32_t index = TypeRef(true);
            // Unlike value labels, a repeated type label refers to the latest entry.
            if (!label.empty()) m_type_labels[label] = index;
        }
        else if (word == "importentry")
        {
            // Adds to the import table without making a definition; an "external" definition can
            // point at the entry.
            RyAsmImport import{DependencyRef(), 0, ""};
            import.kind = KindWord();
            import.name = NameToken();
            m_module.imports.push_back(import);
        }
        else if (word == "export")
        {
            std::string name = NameToken();
            uint32_t index;
            // With "=" the exported name may differ from the definition's name; without it the two
            // are the same.
            if (Accept("="))
                index = DefinitionRef();
            else
            {
                auto found = m_definitions.find(name);
                if (found == m_definitions.end()) Throw("no definition " + name);
                index = found->second;
            }
            m_module.exports.push_back({name, index});
        }
        else if (word == "bytecode")
        {
            ExpectEnd();
            // Body reads on through the section's "end" line and checks the end of that line
            // itself, hence the early return.
            Body(lines, nullptr, "bytecode");
            return;
        }
        else
        {
            Definition(word, lines);
            return;
        }
        ExpectEnd();
    }

    // The reference lasts until another definition is appended, since the vector may then move its
    // elements.
    RyAsmDefinition &NewDefinition(int32_t kind, const std::string &name)
    {
        m_module.definitions.push_back({});
        RyAsmDefinition &definition = m_module.definitions.back();
        definition.kind = kind;
        definition.name = name;
        return definition;
    }

    // Zero means no accessor, so the index is stored plus one: @0 becomes 1.
    uint32_t AccessorRef() { return DefinitionRef() + 1; }

    void Definition(const std::string &word, const std::vector<std::string> &lines)
    {
        // The statement is two words, "foreign handler", and the second is consumed here so that
        // the name comes next for every form.
        if (word == "foreign") Expect("handler");
        std::string name = NameToken();
        if (word == "typedef")
        {
            Expect("=");
            NewDefinition(kRyScriptDefinitionKindType, name).index = TypeRef();
        }
        else if (word == "constant")
        {
            Expect("=");
            // A literal here also adds an entry to the value table.
            NewDefinition(kRyScriptDefinitionKindConstant, name).index = ConstantRef();
        }
        else if (word == "variable")
        {
            Expect("as");
            NewDefinition(kRyScriptDefinitionKindVariable, name).index = TypeRef();
        }
        else if (word == "import")
        {
            Expect("=");
            RyAsmImport import{DependencyRef(), 0, ""};
            import.kind = KindWord();
            import.name = NameToken();
            // One import statement fills two tables: the entry goes in first, and the definition
            // then holds its index.
            m_module.imports.push_back(import);
            NewDefinition(kRyScriptDefinitionKindExternal, name).index =
                uint32_t(m_module.imports.size() - 1);
        }
        else if (word == "external")
        {
            Expect("=");
            const RyAsmToken &token = Next();
            if (token.kind != RyAsmTokenKind::Index) Throw("expected #import");
            NewDefinition(kRyScriptDefinitionKindExternal, name).index = uint32_t(token.number);
        }
        else if (word == "foreign")
        {
            // Either "as" with a type, or the signature written directly after the name.
            uint32_t type = Accept("as") ? TypeRef() : HandlerSignature(true);
            Expect("binds");
            RyAsmDefinition &definition =
                NewDefinition(kRyScriptDefinitionKindForeignHandler, name);
            definition.index = type;
            definition.binding = Next().text;
        }
        else if (word == "event")
        {
            uint32_t type = Accept("as") ? TypeRef() : HandlerSignature(false);
            NewDefinition(kRyScriptDefinitionKindEvent, name).index = type;
        }
        else if (word == "property")
        {
            RyAsmDefinition &definition = NewDefinition(kRyScriptDefinitionKindProperty, name);
            // Both accessors are optional, but "get" has to come before "set".
            if (Accept("get")) definition.getter = AccessorRef();
            if (Accept("set")) definition.setter = AccessorRef();
        }
        else if (word == "syntax")
        {
            RyAsmDefinition &definition = NewDefinition(kRyScriptDefinitionKindSyntax, name);
            Expect("variables");
            definition.variable_count = Number();
            while (Accept("method"))
            {
                // Each method gives a handler and a list of plain numbers, as in: method @3 (0,
                // 1).
                RyAsmSyntaxMethod method{DefinitionRef(), {}};
                Expect("(");
                while (!Accept(")"))
                {
                    method.arguments.push_back(Number());
                    Accept(",");
                }
                definition.methods.push_back(method);
            }
        }
        else if (word == "group")
        {
            std::vector<uint32_t> members;
            // Members run to the end of the line, with or without commas, and there may be none.
            while (!AtEnd())
            {
                members.push_back(DefinitionRef());
                Accept(",");
            }
            NewDefinition(kRyScriptDefinitionKindGroup, name).members = members;
        }
        else if (word == "handler")
        {
            // Reads its own body, so the closing ExpectEnd does not apply.
            HandlerDefinition(name, lines);
            return;
        }
        else
            Throw("unknown statement " + word);
        ExpectEnd();
    }

    // Forms its key as TypeRef does for a handler type, so a signature written after an event or
    // handler name shares the entry of the same spelling used elsewhere. The prefix keeps foreign
    // signatures apart from ordinary ones with equal tokens.
    uint32_t HandlerSignature(bool foreign)
    {
        RyAsmType type{};
        type.tag = foreign ? kRyScriptTypeTagForeignHandler : kRyScriptTypeTagHandler;
        size_t start = m_at;
        Signature(type);
        std::string key = foreign ? "foreign " : "";
        for (size_t i = start; i < m_at; i++)
            key += m_tokens[i].text + "\x1f" + std::to_string(m_tokens[i].number) + " ";
        return AddType(type, key);
    }

    // Reads type expressions when types is set, otherwise plain numbers. Values are added to what
    // r_values already holds.
    void UIntList(std::vector<uint32_t> &r_values, bool types)
    {
        Expect("(");
        while (!Accept(")"))
        {
            r_values.push_back(types ? TypeRef() : Number());
            Accept(",");
        }
    }

    void HandlerDefinition(const std::string &name, const std::vector<std::string> &lines)
    {
        uint32_t type = Accept("as") ? TypeRef() : HandlerSignature(false);
        // The position is kept instead of a reference because Body needs it later, and it stays
        // right if the vector moves.
        size_t index = m_module.definitions.size();
        NewDefinition(kRyScriptDefinitionKindHandler, name).index = type;
        bool raw = false;
        while (!AtEnd())
        {
            RyAsmDefinition &definition = m_module.definitions[index];
            // "unsafe" adds its bit while "attributes" replaces the whole value, so when both are
            // used the order on the line matters.
            if (Accept("unsafe"))
                definition.attributes |= kRyScriptHandlerAttributeUnsafe;
            else if (Accept("attributes"))
                definition.attributes = Number();
            else if (Accept("at"))
            {
                // The addresses refer to code written in a bytecode section, so no body is read
                // for this handler.
                raw = true;
                definition.start = Number();
                definition.finish = Number();
            }
            else if (Accept("localtypes"))
                UIntList(definition.local_types, true);
            else if (Accept("localnames"))
            {
                Expect("(");
                while (!Accept(")"))
                {
                    definition.local_names.push_back(NameToken());
                    Accept(",");
                }
            }
            else
                Throw("unexpected " + Peek().text);
        }
        // The body starts on the next line; its start and finish addresses are filled in by
        // Layout.
        if (!raw) Body(lines, &index, "handler");
    }

    // Registers of the handler being assembled, by name.
    uint32_t RegisterRef(const std::vector<std::string> &names)
    {
        // A name's place in the list is its register number: with parameters a and b and a local
        // c, c is register 2. If a name is repeated, the first is taken.
        const RyAsmToken &token = Next();
        if (token.kind == RyAsmTokenKind::Register) return uint32_t(token.number);
        for (size_t i = 0; i < names.size(); i++)
            if (names[i] == token.text) return uint32_t(i);
        Throw("no register " + token.text);
    }

    // A jump target can be ~7, the operand exactly as stored; -3, a distance that is encoded here
    // to the same 7; or a label.
    Operand TargetRef()
    {
        const RyAsmToken &token = Next();
        Operand operand;
        if (token.kind == RyAsmTokenKind::Operand)
            operand.value = uint32_t(token.number);
        else if (token.kind == RyAsmTokenKind::Number)
            operand.value = EncodeOffset(std::strtoll(token.text.c_str(), nullptr, 10));
        else
        {
            operand.is_label = true;
            operand.label = token.text;
        }
        return operand;
    }

    Operand Value(uint32_t value)
    {
        Operand operand;
        operand.value = value;
        return operand;
    }

    void ParseInstruction(const std::vector<std::string> &registers, Instruction &x_instruction)
    {
        std::string word = Next().text;
        if (word == "bytes")
        {
            // Marks the line as raw bytes, so Encode copies them and adds no opcode or count.
            x_instruction.opcode = -1;
            while (!AtEnd())
                x_instruction.bytes.push_back(uint8_t(Number()));
            return;
        }
        // The general form takes an opcode number and bare operands, which may be written with or
        // without "~".
        if (word == "op")
        {
            x_instruction.opcode = int(Number());
            while (!AtEnd())
            {
                uint32_t value =
                    Peek().kind == RyAsmTokenKind::Operand ? uint32_t(Next().number) : Number();
                uint32_t repeat = 1;
                // A repeat applies to the value before it: "5 * 3" gives the operands 5, 5 and 5.
                if (Accept("*")) repeat = Number();
                for (uint32_t i = 0; i < repeat; i++)
                    x_instruction.operands.push_back(Value(value));
                Accept(",");
            }
            return;
        }
        auto found = kMnemonics.find(word);
        if (found == kMnemonics.end()) Throw("unknown instruction " + word);
        x_instruction.opcode = found->second;
        // One register and an optional comma. Names are resolved at once, so a local must be
        // declared above its first use by name.
        auto reg = [&]()
        {
            x_instruction.operands.push_back(Value(RegisterRef(registers)));
            Accept(",");
        };
        auto registers_to_end = [&]()
        {
            while (!AtEnd())
                reg();
        };
        switch (found->second)
        {
        case kRyScriptOpcodeJump:
            x_instruction.target = 0;
            x_instruction.operands.push_back(TargetRef());
            break;
        case kRyScriptOpcodeJumpIfFalse:
        case kRyScriptOpcodeJumpIfTrue:
            reg();
            x_instruction.target = 1;
            x_instruction.operands.push_back(TargetRef());
            break;
        case kRyScriptOpcodeAssignConstant:
            reg();
            // A literal in this place is added to the value table, so the constant needs no value
            // line of its own.
            x_instruction.operands.push_back(Value(ConstantRef()));
            break;
        case kRyScriptOpcodeInvoke:
            // The definition comes first and the registers after it, as many as the line holds.
            x_instruction.operands.push_back(Value(DefinitionRef()));
            Accept(",");
            registers_to_end();
            break;
        case kRyScriptOpcodeFetch:
        case kRyScriptOpcodeStore:
            reg();
            x_instruction.operands.push_back(Value(DefinitionRef()));
            break;
        // The remaining instructions take just registers, and their number is not checked here.
        default:
            registers_to_end();
            break;
        }
    }

    // A handler body (definition set) or a bytecode section, up to its "end" line.
    void Body(const std::vector<std::string> &lines, const size_t *definition, const char *closing)
    {
        // Grows in register order: the handler's parameters first, then each local as it is
        // declared.
        std::vector<std::string> registers;
        if (definition != nullptr)
        {
            RyAsmDefinition &handler = m_module.definitions[*definition];
            // A raw #index may point past the types read so far; the parameters then have no names
            // here and their registers have to be written as %number.
            if (handler.index < m_module.types.size())
                for (const RyAsmParameter &parameter : m_module.types[handler.index].parameters)
                    registers.push_back(parameter.name);
        }
        std::vector<Instruction> instructions;
        std::map<std::string, size_t> labels;
        // Starts on the line after the statement and stops on the "end" line, which the loop in
        // Run then steps over.
        for (m_line++; m_line < lines.size(); m_line++)
        {
            Tokenize(lines[m_line]);
            if (m_tokens.empty()) continue;
            if (IsWord("end"))
            {
                m_at++;
                Expect(closing);
                ExpectEnd();
                break;
            }
            // A label stands alone on its line as a name and a colon. It is kept as the index of
            // the instruction that follows, which for a label at the end of the body is one past
            // the last.
            if (m_tokens.size() == 2 && m_tokens[1].text == ":" &&
                m_tokens[1].kind == RyAsmTokenKind::Punct)
            {
                labels[m_tokens[0].text] = instructions.size();
                continue;
            }
            if (IsWord("local"))
            {
                if (definition == nullptr) Throw("locals belong to handlers");
                m_at++;
                std::string name = NameToken();
                Expect("as");
                // Reading the type below may add types but not definitions, so this reference
                // stays valid.
                RyAsmDefinition &handler = m_module.definitions[*definition];
                handler.local_names.push_back(name);
                handler.local_types.push_back(TypeRef());
                // The local takes the next free register, after the parameters and earlier locals.
                registers.push_back(name);
                ExpectEnd();
                continue;
            }
            Instruction instruction{Line(), 0, {}, {}, -1};
            ParseInstruction(registers, instruction);
            ExpectEnd();
            instructions.push_back(instruction);
        }
        // The loop above leaves early only at an "end" line, so getting here with no lines left
        // means there was none.
        if (m_line >= lines.size()) Throw(std::string("no end ") + closing);
        Layout(instructions, labels, definition);
    }

    // Places the instructions, growing jump operands until every label's address is stable.
    void Layout(const std::vector<Instruction> &instructions,
                const std::map<std::string, size_t> &labels, const size_t *definition)
    {
        // Bodies are laid one after another, so this one starts where the bytecode ends so far.
        uint32_t base = uint32_t(m_module.bytecode.size());
        // There is one address more than there are instructions, for labels at the end of the
        // body. They all start at base, so the first pass sees every label jump as distance 0 and
        // gives it the shortest encoding.
        std::vector<uint32_t> addresses(instructions.size() + 1, base);
        std::vector<uint8_t> code;
        // A pass encodes the jumps with the addresses of the pass before. Longer distances can
        // lengthen a jump and move what follows it: 63 is encoded as 126 and takes one byte, while
        // 64 becomes 128 and takes two. At most 16 passes are made.
        for (int pass = 0; pass < 16; pass++)
        {
            code.clear();
            std::vector<uint32_t> placed(instructions.size() + 1, base);
            for (size_t i = 0; i < instructions.size(); i++)
            {
                placed[i] = base + uint32_t(code.size());
                std::vector<uint32_t> operands;
                for (size_t j = 0; j < instructions[i].operands.size(); j++)
                {
                    const Operand &operand = instructions[i].operands[j];
                    if (!operand.is_label)
                    {
                        operands.push_back(operand.value);
                        continue;
                    }
                    auto found = labels.find(operand.label);
                    if (found == labels.end()) Throw("no label " + operand.label);
                    // Distances count from the first byte of the jump itself: a jump at address 10
                    // to a label at 4 is -6, encoded as 13.
                    operands.push_back(
                        EncodeOffset(int64_t(addresses[found->second]) - int64_t(addresses[i])));
                }
                Encode(instructions[i], operands, code);
            }
            placed[instructions.size()] = base + uint32_t(code.size());
            // Equal addresses mean that the code just produced was encoded with its own final
            // addresses, so it can be kept.
            if (placed == addresses) break;
            addresses = placed;
        }
        m_module.bytecode.insert(m_module.bytecode.end(), code.begin(), code.end());
        // Each position gives the address where code from a new source line begins, in file 0. An
        // instruction on the same line as the last position adds none.
        if (m_auto_positions)
            for (size_t i = 0; i < instructions.size(); i++)
                if (m_module.positions.empty() ||
                    m_module.positions.back().line != instructions[i].line)
                    m_module.positions.push_back({addresses[i], 0, instructions[i].line});
        if (definition != nullptr)
        {
            // The range is half open: start is the first byte of the body and finish is one past
            // its last.
            m_module.definitions[*definition].start = base;
            m_module.definitions[*definition].finish = uint32_t(m_module.bytecode.size());
        }
    }

    std::string m_file;
    RyAsmModule &m_module;
    // Zero-based index of the current line, shared by both passes and Body; Line() reads it for
    // error messages.
    size_t m_line = 0;
    std::vector<RyAsmToken> m_tokens;
    // The next token to read on the current line; Tokenize sets it back to the start.
    size_t m_at = 0;
    // Filled completely by the first pass, which is what makes forward references work. The maps
    // below grow during the second pass, so what they hold must be written before it is used.
    std::map<std::string, uint32_t> m_definitions;
    std::map<std::string, uint32_t> m_type_labels;
    // Types written inline, by the spelling of their tokens, so that a repeated expression uses
    // one entry.
    std::map<std::string, uint32_t> m_type_keys;
    std::map<std::string, uint32_t> m_value_labels;
    bool m_auto_positions = true;
};

} // namespace

bool RyAssembleModule(const std::string &text, const std::string &file_name,
                      std::vector<uint8_t> &r_image, std::string &r_error)
{
    RyAsmModule module;
    // Declared outside the try block so that the handler below can still ask it for the current
    // line.
    Parser parser(file_name, module);
    try
    {
        parser.Run(text);
    }
    catch (const Failure &failure)
    {
        r_error = file_name + ":" + std::to_string(parser.Line()) + ": " + failure.message;
        return false;
    }
    catch (const std::bad_alloc &)
    {
        // Reported without a line, since running out of memory is not tied to a statement of the
        // text.
        r_error = file_name + ": out of memory";
        return false;
    }
    if (!RyAsmWriteImage(module, r_image, r_error))
    {
        // Writing happens after parsing, so these errors belong to the module as a whole and get
        // just the file name in front.
        r_error = file_name + ": " + r_error;
        return false;
    }
    return true;
}
