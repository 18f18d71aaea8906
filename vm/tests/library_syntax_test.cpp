// The syntax definitions of the builtin library modules as a compiler reads them: every method
// names a handler of the module whose parameters the method's arguments fill one to one, and a
// module that calls a method's handler with the syntax's variables in the method's order gets
// the phrase's answer.
#include <cstdio>
#include <set>
#include <string>

#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/value.h"
#include "vm/module.h"
#include "vm/tests/vm_test_support.h"
#include "vm/vm_state.h"

namespace
{

// The module names the first test walks through. A module left out of this list has its syntaxes
// unchecked by that test, while the phrase rows further down name their modules themselves.
const char *const kLibraryModules[] = {
    "com.vantrel.arithmetic",     "com.vantrel.logic",    "com.vantrel.math",
    "com.vantrel.mathfoundation", "com.vantrel.bitwise",  "com.vantrel.string",
    "com.vantrel.char",           "com.vantrel.codeunit", "com.vantrel.byte",
    "com.vantrel.binary",         "com.vantrel.list",     "com.vantrel.array",
    "com.vantrel.sort",           "com.vantrel.type",     "com.vantrel.typeconvert",
    "com.vantrel.file",           "com.vantrel.stream",   "com.vantrel.system",
    "com.vantrel.date",
};

// Answers a name as UTF-8 text. A null name and a failed conversion both give the empty string, so
// a caller can't tell them apart from a name that is itself empty.
std::string Text(RyNameRef name)
{
    char *bytes = nullptr;
    // The null check comes first and short-circuits, so RyNameGetString is not reached with a null
    // name.
    if (name == nullptr || !RyStringConvertToUTF8String(RyNameGetString(name), bytes)) return "";
    std::string text = bytes;
    // The conversion hands over a buffer of its own. The string above has already copied it, so it
    // can be freed before returning.
    std::free(bytes);
    return text;
}

// Looks a module up by name. A failed lookup is recorded as a test failure, but the function still
// returns, because a fatal assertion can't be used in a function that returns a value. The caller
// gets whatever is in module, which starts as null.
RyScriptModuleRef Builtin(const std::string &name)
{
    RyScriptModuleRef module = nullptr;
    EXPECT_TRUE(RyScriptLookupModule(Name(name.c_str()), module)) << name;
    return module;
}

// Finds a syntax by its exported name and its kind, so an export of another kind doesn't count as
// a match. The answer is null when nothing is found. The pointer belongs to the module and is not
// released here.
const RyScriptSyntaxDefinition *FindSyntax(RyScriptModuleRef module, const std::string &name)
{
    RyScriptDefinition *definition =
        RyScriptFindExport(module, Name(name.c_str()), kRyScriptDefinitionKindSyntax);
    return definition == nullptr ? nullptr
                                 : RyScriptDefinitionAs<RyScriptSyntaxDefinition>(definition);
}

// Answers the signature of the handler a method calls, or null when the method points at something
// other than a foreign handler or when that handler's type entry is not a handler type. The first
// test turns the null into a failure that names the method number.
const RyScriptHandlerType *MethodType(RyScriptModuleRef module, const RyScriptSyntaxMethod &method)
{
    // A method stores its handler as an index into the module's definitions, and the handler in
    // turn stores its type as an index into the module's types. Both lookups must use the same
    // module's record.
    RyScriptDefinition *handler = module->record.definitions[method.handler];
    if (handler->kind != kRyScriptDefinitionKindForeignHandler) return nullptr;
    RyScriptType *type =
        module->record.types[RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(handler)->type];
    if (type->tag != kRyScriptTypeTagHandler && type->tag != kRyScriptTypeTagForeignHandler)
        return nullptr;
    // The tag check above is what permits this cast, since the entry is only known as the general
    // type until then.
    return reinterpret_cast<const RyScriptHandlerType *>(type);
}

TEST(LibrarySyntaxTest, EveryMethodFillsItsHandlersParametersFromDistinctVariables)
{
    for (const char *name : kLibraryModules)
    {
        // Every failure below is reported with the module's name, and with the syntax's name once
        // the inner trace is set.
        SCOPED_TRACE(name);
        RyScriptModuleRef module = Builtin(name);
        // A fatal assertion ends the whole test, so the modules after the failing one are not
        // looked at in that run.
        ASSERT_NE(module, nullptr);
        RyScriptModuleRecord &record = module->record;
        // Counts the syntaxes met in this module, for the check after the loop.
        uint32_t syntaxes = 0;
        for (uint32_t i = 0; i < record.definition_count; i++)
        {
            if (record.definitions[i]->kind != kRyScriptDefinitionKindSyntax) continue;
            syntaxes++;
            // The name read from the definition is looked up again and the two pointers are
            // compared, so a syntax whose name leads to nothing or to another definition fails.
            std::string syntax_name = Text(RyScriptDefinitionName(module, record.definitions[i]));
            SCOPED_TRACE(syntax_name);
            // A compiler finds a syntax by its exported name.
            EXPECT_EQ(FindSyntax(module, syntax_name),
                      RyScriptDefinitionAs<RyScriptSyntaxDefinition>(record.definitions[i]));
            auto *syntax = RyScriptDefinitionAs<RyScriptSyntaxDefinition>(record.definitions[i]);
            // Without this check a syntax with no methods would pass, because the loop below would
            // have nothing to test.
            ASSERT_GT(syntax->method_count, 0u);
            for (uint32_t m = 0; m < syntax->method_count; m++)
            {
                const RyScriptSyntaxMethod &method = syntax->methods[m];
                const RyScriptHandlerType *type = MethodType(module, method);
                ASSERT_NE(type, nullptr) << "method " << m;
                // The method must supply as many arguments as the handler has parameters. Together
                // with the two checks below this makes the match one to one.
                EXPECT_EQ(method.argument_count, type->parameter_count) << "method " << m;
                // The set drops repeats, so its size shows whether one variable is passed twice:
                // arguments 0, 1, 1 give a set of two against a count of three, and the check
                // fails.
                std::set<uint32_t> used(method.arguments, method.arguments + method.argument_count);
                EXPECT_EQ(used.size(), method.argument_count) << "method " << m;
                // Arguments are indexes into the syntax's variables and count from zero, so with
                // three variables 0, 1 and 2 pass and 3 fails.
                for (uint32_t argument : used)
                    EXPECT_LT(argument, syntax->variable_count) << "method " << m;
            }
        }
        // Keeps the test from passing on a module that declares no syntax at all, where the loop
        // above would check nothing.
        EXPECT_GT(syntaxes, 0u);
    }
}

// One phrase: the syntax, which of its methods the operand kinds choose, the variables' types
// and starting values (empty: an output the handler writes), and the description of the
// handler's answer then each variable after the call. An empty answer is a failure with that
// error message in `error`.
struct Phrase
{
    const char *module;
    const char *syntax;
    // Zero-based position in the syntax's list of methods. In the SingleChar rows, 0 fetches a
    // character and 1 stores one.
    uint32_t method;
    // "type=literal" or "type" per variable, separated by "; ".
    const char *variables;
    // Compared as a whole with what Describe makes of the result list, so spacing and number
    // format matter.
    const char *answer;
    // Read only when answer is empty. The rows that expect an answer leave it blank.
    const char *error;
};

// The name of the handler a method of a library's syntax calls, its arguments and the syntax's
// variable count.
std::string MethodHandler(const char *module_name, const char *syntax_name, uint32_t index,
                          std::vector<uint32_t> &r_arguments, uint32_t &r_variables)
{
    // The module is looked up again on each call, so the caller needs no module of its own to ask
    // about a method.
    RyScriptModuleRef library = Builtin(module_name);
    const RyScriptSyntaxDefinition *syntax = FindSyntax(library, syntax_name);
    // A missing syntax and an index past the last method both give an empty name, and both output
    // parameters then keep their earlier values. Caller stops on the empty name.
    if (syntax == nullptr || index >= syntax->method_count) return "";
    const RyScriptSyntaxMethod &method = syntax->methods[index];
    // Replaces whatever the vector held, so the same vector can be passed again.
    r_arguments.assign(method.arguments, method.arguments + method.argument_count);
    r_variables = syntax->variable_count;
    // The caller gets the handler's name, not its index, because the generated module text imports
    // it by name.
    return Text(RyScriptDefinitionName(library, library->record.definitions[method.handler]));
}

// A phrase's variables as (type, literal) pairs.
std::vector<std::pair<std::string, std::string>> Variables(const char *text)
{
    std::vector<std::pair<std::string, std::string>> variables;
    std::string rest = text;
    // Each round takes one item off the front. "sint=2; string" gives the item "sint=2", leaves
    // "string", and then ends with an empty rest. An empty text gives no variables.
    while (!rest.empty())
    {
        size_t end = rest.find("; ");
        std::string item = rest.substr(0, end);
        // The separator is two characters long, hence the plus two. The last item has no separator
        // after it, and the rest must then be emptied or the loop would not end.
        rest = end == std::string::npos ? "" : rest.substr(end + 2);
        size_t equals = item.find('=');
        // The split is at the first equals sign, so a literal may contain another one but not the
        // separator "; ". Without an equals sign the substring runs to the end, making the whole
        // item the type with an empty literal.
        variables.emplace_back(item.substr(0, equals),
                               equals == std::string::npos ? "" : item.substr(equals + 1));
    }
    return variables;
}

// Runs library handlers from generated assembly. Caller turns a Phrase into a module with one
// exported handler, Run, which makes the call and returns everything that can be observed. The
// tests then load that text, call Run and inspect the list.
class LibrarySyntaxPhraseTest : public ModuleTest
{
  protected:
    // Assembles a module that calls the method's handler the way compiled code does and answers
    // the list of the handler's return value and every variable.
    std::string Caller(const Phrase &phrase, uint32_t serial)
    {
        std::vector<uint32_t> arguments;
        // Receives the syntax's variable count and stays zero if the method isn't found.
        uint32_t count = 0;
        std::string handler =
            MethodHandler(phrase.module, phrase.syntax, phrase.method, arguments, count);
        auto variables = Variables(phrase.variables);
        EXPECT_FALSE(handler.empty());
        // A row must describe every variable of the syntax, outputs included. A mismatch is
        // recorded here, but the text is still built.
        EXPECT_EQ(count, variables.size());
        // The empty text tells the caller that there is no module to load.
        if (handler.empty()) return "";
        // The serial keeps the module names apart, since all rows are loaded within one test: the
        // first row becomes test.syntax.p0 and the second test.syntax.p1.
        std::string text = "module test.syntax.p" + std::to_string(serial) + "\n" +
                           BuiltinImports() + "use " + phrase.module + "\n" +
                           "import Method = " + phrase.module + " handler " + handler + "\n" +
                           "handler Run() returns list\n";
        // Locals are named after the variable's index, so an argument index from the method can be
        // written straight into the call as v0, v1 and so on.
        for (size_t i = 0; i < variables.size(); i++)
            text += "  local v" + std::to_string(i) + " as " + variables[i].first + "\n";
        // The answer is optional because many of the handlers return nothing. It is then null,
        // which shows up as the leading <null> in the expected lists.
        text += "  local answer as optional any\n  local result as list\n";
        // A variable without a literal gets no assignment, so the handler is the first to give it
        // a value.
        for (size_t i = 0; i < variables.size(); i++)
            if (!variables[i].second.empty())
                text += "  assignconst v" + std::to_string(i) + ", " + variables[i].second + "\n";
        // The arguments follow the method's order, not the order of the variables. Arguments 1, 0
        // would give "invoke Method, answer, v1, v0".
        text += "  invoke Method, answer";
        for (uint32_t argument : arguments)
            text += ", v" + std::to_string(argument);
        text += "\n  list result, answer";
        // Here the variables go in the syntax's own order, whatever order the call used. Element 0
        // of the result is the handler's answer and element i + 1 is variable i.
        for (size_t i = 0; i < variables.size(); i++)
            text += ", v" + std::to_string(i);
        return text + "\n  return result\nend handler\nexport Run\n";
    }
};

// The value's own description, but lists element by element and data as its bytes in hex.
std::string Describe(RyValueRef value)
{
    // A null value passes by both special cases and gets its text from RyValueCopyDescription
    // below.
    if (value != nullptr && RyValueGetTypeCode(value) == kRyValueTypeCodeProperList)
    {
        RyProperListRef list = RyValueAs<RyProperList>(value);
        std::string text = "[";
        // The recursion handles nested lists and data inside lists, which is how the result of
        // Run, itself a list, can show <data 01ff> as an element.
        for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
            text += (i == 0 ? "" : ", ") + Describe(RyProperListFetchElementAtIndex(list, i));
        return text + "]";
    }
    if (value != nullptr && RyValueGetTypeCode(value) == kRyValueTypeCodeData)
    {
        RyDataRef data = RyValueAs<RyData>(value);
        std::string text = "<data ";
        for (uint32_t i = 0; i < RyDataGetLength(data); i++)
        {
            // Two hex digits and the terminator, so a byte of 1 is written as 01. Empty data gives
            // "<data >".
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02x", RyDataGetBytePtr(data)[i]);
            text += pair;
        }
        return text + ">";
    }
    RyStringRef description = nullptr;
    if (!RyValueCopyDescription(value, description)) return "?";
    // Takes over the copied description, so it is released on both of the returns that follow.
    RyOwned<RyValue> owned(RyValueOf(description));
    char *bytes = nullptr;
    if (!RyStringConvertToUTF8String(description, bytes)) return "?";
    std::string text = bytes;
    std::free(bytes);
    return text;
}

TEST_F(LibrarySyntaxPhraseTest, EachFormAnswersThroughItsMethod)
{
    // In the Wrap row v0 is 8, v1 is 7 and v2 is left unset, and the answer reads: null return,
    // the two inputs unchanged, the output 1. MultiplyBy has no separate output, so its first
    // variable changes from 6 to 42. The FileContents and OperatingSystem rows depend on the host:
    // one expects the system's own wording for a missing file, the other "linux".
    const Phrase phrases[] = {
        // Operators and statements: the variables in the phrase's order, the output last.
        {"com.vantrel.arithmetic", "Wrap", 0, "sint=8; sint=7; sint", "[<null>, 8, 7, 1]", ""},
        {"com.vantrel.arithmetic", "MultiplyBy", 0, "sint=6; sint=7", "[<null>, 42, 7]", ""},
        {"com.vantrel.arithmetic", "Over", 0, "sint=1; sint=0; sint", "", "division by zero"},
        {"com.vantrel.arithmetic", "Plus", 2, "number=2; number=0.5; number",
         "[<null>, 2, 0.500000, 2.500000]", ""},
        {"com.vantrel.math", "Abs", 0, "sint=-2147483648; sint", "", "integer overflow"},
        {"com.vantrel.math", "Max", 2, "number=3; number=-1; number", "[<null>, 3, -1, 3.000000]",
         ""},
        {"com.vantrel.mathfoundation", "RoundedToNearest", 1, "number=-0.5; number",
         "[<null>, -0.500000, -1.000000]", ""},
        {"com.vantrel.mathfoundation", "RoundToNearest", 0, "double=0.49999", "[<null>, 0.000000]",
         ""},
        {"com.vantrel.logic", "Negation", 0, "bool=true; bool", "[<null>, true, false]", ""},
        {"com.vantrel.logic", "ParseAsBool", 0, "string=\"false\"", "[false, \"false\"]", ""},
        {"com.vantrel.bitwise", "ShiftRight", 0, "sint=-8; uint=1; sint", "[<null>, -8, 1, -4]",
         ""},
        {"com.vantrel.bitwise", "ShiftLeft", 0, "sint=1; uint=40; sint", "",
         "overflow in bitwise operation"},
        {"com.vantrel.string", "PutBefore", 0, "string=\"ab\"; optional string=\"cd\"",
         "[<null>, \"ab\", \"abcd\"]", ""},
        {"com.vantrel.string", "ReplaceIn", 0, "string=\"b\"; string=\"x\"; string=\"abcb\"",
         "[<null>, \"b\", \"x\", \"axcx\"]", ""},
        {"com.vantrel.string", "EqualTo", 0, "string=\"a\"; string=\"A\"; bool",
         "[<null>, \"a\", \"A\", false]", ""},
        // Chunks: the fetch and the store of one form share index, target and value.
        {"com.vantrel.char", "SingleChar", 0, "sint=-1; string=\"abc\"; string",
         "[<null>, -1, \"abc\", \"c\"]", ""},
        {"com.vantrel.char", "SingleChar", 1, "sint=2; string=\"abc\"; string=\"xy\"",
         "[<null>, 2, \"axyc\", \"xy\"]", ""},
        {"com.vantrel.char", "SingleChar", 0, "sint=0; string=\"abc\"; string", "",
         "chunk index out of range"},
        {"com.vantrel.char", "FirstChar", 1, "string=\"abc\"; string=\"z\"",
         "[<null>, \"zbc\", \"z\"]", ""},
        {"com.vantrel.char", "DeleteRangeOfChars", 0, "sint=2; sint=3; string=\"abcd\"",
         "[<null>, 2, 3, \"ad\"]", ""},
        {"com.vantrel.char", "CharOffset", 0, "bool=true; string=\"b\"; string=\"abcb\"; uint",
         "[<null>, true, \"b\", \"abcb\", 4]", ""},
        {"com.vantrel.char", "CharCode", 0, "string=\"A\"; uint", "[<null>, \"A\", 65]", ""},
        {"com.vantrel.codeunit", "LastCodeunit", 1, "string=\"abc\"; string=\"z\"",
         "[<null>, \"abz\", \"z\"]", ""},
        {"com.vantrel.codeunit", "RangeOfCodeunits", 0, "sint=2; sint=-1; string=\"abc\"; string",
         "[<null>, 2, -1, \"abc\", \"bc\"]", ""},
        {"com.vantrel.byte", "RangeOfBytes", 0, "sint=3; sint=2; data=data \"010203\"; data", "",
         "chunk index out of range"},
        {"com.vantrel.byte", "RangeOfBytes", 0, "sint=3; sint=1; data=data \"010203\"; data",
         "[<null>, 3, 1, <data 010203>, <data >]", ""},
        {"com.vantrel.byte", "SingleByte", 1, "sint=-1; data=data \"0102\"; data=data \"ff\"",
         "[<null>, -1, <data 01ff>, <data ff>]", ""},
        {"com.vantrel.binary", "PutBytesAfter", 0, "data=data \"02\"; optional data=data \"01\"",
         "[<null>, <data 02>, <data 0102>]", ""},
        // Lists: storing into a range nests, splicing flattens.
        {"com.vantrel.list", "RangeOfElements", 1,
         "sint=2; sint=3; list=[1, 2, 3, 4]; optional any=[9, 9]",
         "[<null>, 2, 3, [1, [9, 9], 4], [9, 9]]", ""},
        {"com.vantrel.list", "SpliceIntoRange", 0, "list=[9, 9]; sint=2; sint=3; list=[1, 2, 3, 4]",
         "[<null>, [9, 9], 2, 3, [1, 9, 9, 4]]", ""},
        {"com.vantrel.list", "ListIndex", 1, "list=[1, 2]; sint=2; optional any=5",
         "[<null>, [1, 5], 2, 5]", ""},
        {"com.vantrel.list", "BeforeElement", 0, "optional any=0; sint=3; list=[1, 2]",
         "[<null>, 0, 3, [1, 2, 0]]", ""},
        {"com.vantrel.list", "AfterElement", 0, "optional any=0; sint=3; list=[1, 2]", "",
         "chunk index out of range"},
        {"com.vantrel.list", "ElementIndexAfter", 0,
         "bool=false; optional any=2; sint=2; list=[2, 1, 2]; uint",
         "[<null>, false, 2, 2, [2, 1, 2], 3]", ""},
        {"com.vantrel.list", "ElementIndexBefore", 0,
         "bool=false; optional any=2; sint=3; list=[2, 1, 2]; uint",
         "[<null>, false, 2, 3, [2, 1, 2], 1]", ""},
        {"com.vantrel.list", "Pop", 0, "bool=true; list=[1, 2]", "[1, true, [2]]", ""},
        {"com.vantrel.array", "ElementOfArray", 1, "array={}; string=\"K\"; optional any=1",
         "[<null>, {K: 1}, \"K\", 1]", ""},
        {"com.vantrel.sort", "SortAscendingNumeric", 0, "list=[3, 1, 2]", "[<null>, [1, 2, 3]]",
         ""},
        {"com.vantrel.type", "EqualTo", 1, "optional any=null; optional any=1; bool",
         "[<null>, <null>, 1, false]", ""},
        {"com.vantrel.type", "EqualTo", 2, "optional any=null; optional any=null; bool",
         "[<null>, <null>, <null>, true]", ""},
        {"com.vantrel.typeconvert", "SplitBy", 0, "string=\"ab\"; string=\"\"",
         "[[\"ab\"], \"ab\", \"\"]", ""},
        {"com.vantrel.typeconvert", "CombineWith", 0, "list=[\"a\", \"b\"]; string=\"-\"",
         "[\"a-b\", [\"a\", \"b\"], \"-\"]", ""},
        {"com.vantrel.file", "FileContents", 0, "string=\"/nonexistent/file\"; data", "",
         "Failed to open file '/nonexistent/file': No such file or directory"},
        {"com.vantrel.system", "OperatingSystem", 0, "string", "[<null>, \"linux\"]", ""},
    };
    uint32_t serial = 0;
    for (const Phrase &phrase : phrases)
    {
        // Several rows share a syntax, so the trace adds the method number.
        SCOPED_TRACE(std::string(phrase.syntax) + " method " + std::to_string(phrase.method));
        std::string text = Caller(phrase, serial++);
        ASSERT_FALSE(text.empty());
        RyScriptModuleRef caller = LoadUsable(text);
        ASSERT_NE(caller, nullptr);
        RyOwned<RyValue> result;
        bool ok = Call(caller, "Run", {}, result);
        // An empty answer marks a row whose call must fail. Expected results can't collide with
        // it, because Describe puts at least brackets around a list.
        if (*phrase.answer == '\0')
        {
            EXPECT_FALSE(ok);
            EXPECT_EQ(TakeErrorMessage(), phrase.error);
            // After a failed call there is no result to describe.
            continue;
        }
        // The error message is taken only if the assertion fails, and the remaining rows are then
        // skipped.
        ASSERT_TRUE(ok) << TakeErrorMessage();
        EXPECT_EQ(Describe(result), phrase.answer);
    }
}

TEST_F(LibrarySyntaxPhraseTest, TheStandardOutputsFormTakesWhatTheWriteFormWrites)
{
    std::vector<uint32_t> output_arguments, write_arguments;
    uint32_t count = 0;
    // Both calls write to the same count, which this test has no use for. Only the names and the
    // arguments matter.
    std::string output =
        MethodHandler("com.vantrel.stream", "StandardOutput", 0, output_arguments, count);
    std::string write = MethodHandler("com.vantrel.stream", "WriteTo", 0, write_arguments, count);
    // write <bytes> to <stream>
    ASSERT_EQ(output_arguments, std::vector<uint32_t>{0});
    // The module text below writes the two calls out by hand, stream for Output and then bytes and
    // stream for Write. These assertions stop the test if the methods order their arguments
    // differently.
    ASSERT_EQ(write_arguments, (std::vector<uint32_t>{0, 1}));
    // The stream that Output stores in a local is passed on to Write without leaving the VM. The
    // bytes 6f 6b 0a are "ok" and a line feed.
    RyScriptModuleRef caller = LoadUsable(
        "module test.syntax.stream\n" + BuiltinImports() + "use com.vantrel.stream\n" +
        "import Output = com.vantrel.stream handler " + output + "\n" +
        "import Write = com.vantrel.stream handler " + write + "\n" +
        "handler Run() returns optional any\n"
        "  local stream as optional any\n  local bytes as data\n  local answer as optional any\n"
        "  assignconst bytes, data \"6f6b0a\"\n"
        "  invoke Output, answer, stream\n"
        "  invoke Write, answer, bytes, stream\n"
        "  return answer\nend handler\nexport Run\n");
    ASSERT_NE(caller, nullptr);
    RyOwned<RyValue> result;
    std::string text;
    {
        // The capture covers only this block, so the text has to be read before the closing brace,
        // and the comparison runs after the capture has ended.
        CapturedOutput captured;
        ASSERT_TRUE(Call(caller, "Run", {}, result)) << TakeErrorMessage();
        text = captured.Text();
    }
    EXPECT_EQ(text, "ok\n");
}

TEST_F(LibrarySyntaxPhraseTest, TheUniversalDatesFormAnswersSevenElementsWithoutOffset)
{
    // The single variable has no literal, so it is an output. Answer and error stay empty because
    // the date changes from run to run, and Caller reads neither.
    Phrase phrase{"com.vantrel.date", "UniversalDate", 0, "list", "", ""};
    RyScriptModuleRef caller = LoadUsable(Caller(phrase, 0));
    ASSERT_NE(caller, nullptr);
    RyOwned<RyValue> result;
    ASSERT_TRUE(Call(caller, "Run", {}, result)) << TakeErrorMessage();
    // Element 0 is the handler's return value and element 1 the date. The date is read while
    // result still holds the outer list.
    RyValueRef date = RyProperListFetchElementAtIndex(RyValueAs<RyProperList>(result.get()), 1);
    ASSERT_EQ(RyValueGetTypeCode(date), kRyValueTypeCodeProperList);
    RyProperListRef elements = RyValueAs<RyProperList>(date);
    // Fatal, because the checks below fetch elements 6 and 0 and need the list to be that long.
    ASSERT_EQ(RyProperListGetLength(elements), 7u);
    EXPECT_EQ(IntegerOf(RyProperListFetchElementAtIndex(elements, 6)), 0);
    // The year can only be given a lower bound, so this line relies on the clock of the machine
    // being set.
    EXPECT_GE(IntegerOf(RyProperListFetchElementAtIndex(elements, 0)), 2024);
}

} // namespace
