// Declarations parse their names and values and declare them into the scope being parsed:
// the handler's inside a handler, the script's at script level.
#include "statements/language/declaration_statements.h"

#include <memory>

#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "script/diagnostic_list.h"
#include "script/explicit_variables.h"
#include "script/handler_list.h"
#include "script/variable_ref.h"
#include "statements/language/statement_words.h"

namespace
{

// Turns a declaration line into entries of a scope. Both Parse methods loop over a comma list:
// ReadName takes a name, a duplicate check runs against the scope, the name is entered into the
// handler or, with none open, into the handler list, and AfterDeclaration decides whether to loop,
// finish or fail. The local form also accepts "=" and a value through ReadValue. A failure ends
// the statement with an error code, and names entered earlier on the line are not withdrawn here.
enum : uint16_t
{
    kParseErrorConstantValue = 56,
    kParseErrorConstantWithoutValue = 57,
    kParseErrorGlobalName = 148,
    kParseErrorLocalValue = 218,
    kParseErrorName = 219,
    kParseErrorDeclaredTwice = 220,
    kParseErrorAfterName = 399,
    kParseErrorGlobalExists = 555,
};

// Whether the current token is a constant, declared or built in.
bool IsConstant(RyTokenScanner &scanner)
{
    // The lookup can hand back an expression node, deleted here because just the match matters. An
    // error raised by the lookup is cleared and counts as no constant, so it does not linger into
    // the rest of the parse.
    RyExpression *literal = nullptr;
    RyParseStatus status = scanner.LookupConstant(literal);
    delete literal;
    if (status == kRyParseStatusError) RyErrorReset();
    return status == kRyParseStatusNormal;
}

// The next token as a name to declare: an identifier that is no factor-table keyword and no
// constant. Answers 1 with the name, 2 at the end of the line or script, 0 otherwise.
int ReadName(RyTokenScanner &scanner, RyOwned<RyName> &r_name)
{
    // The end answers 2 even where a name was due, so a trailing comma is accepted: after "local
    // a," the comma makes the caller loop, this returns 2 and the statement ends normally. The
    // keyword and constant checks read the current token, so they must run before the scanner
    // moves on.
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    if (status == kRyParseStatusEndOfLine || status == kRyParseStatusEndOfScript) return 2;
    if (status != kRyParseStatusNormal || token_class != kRyCharClassIdentifier) return 0;
    const RyKeywordRow *row = nullptr;
    if (scanner.LookupKeyword(kRyKeywordTableFactors, row) == kRyParseStatusNormal) return 0;
    if (IsConstant(scanner)) return 0;
    r_name.reset(RyValueRetain(scanner.GetTokenName()));
    return 1;
}

// A variable of that name declared in the scope itself (not one found further out).
bool DeclaredHere(RyTokenScanner &scanner, RyNameRef name)
{
    // A handler's parameter does not count as declared, so this check lets a local share its name.
    // The reference handed back is deleted here after its scope has been read. With neither a
    // handler nor a list the answer is false.
    RyObjectHandler *handler = scanner.GetHandler();
    RyVariableRef *found = nullptr;
    bool here = false;
    if (handler != nullptr)
    {
        if (handler->FindVariable(name, found) == kRyParseStatusNormal)
            here = found->GetScope() == handler && !found->IsParameter();
    }
    else if (scanner.GetHandlerList() != nullptr)
        here = scanner.GetHandlerList()->FindVariable(name, true, found) == kRyParseStatusNormal;
    delete found;
    return here;
}

// The handler's constants are consulted when a handler is open, the script's otherwise, never
// both. The literal is deleted because the status alone answers the question.
bool ConstantDeclaredHere(RyTokenScanner &scanner, RyNameRef name)
{
    RyExpression *literal = nullptr;
    RyParseStatus status = scanner.GetHandler() != nullptr
                               ? scanner.GetHandler()->FindConstant(name, literal)
                           : scanner.GetHandlerList() != nullptr
                               ? scanner.GetHandlerList()->FindConstant(name, literal)
                               : kRyParseStatusNoMatch;
    delete literal;
    return status == kRyParseStatusNormal;
}

// The value after "=": a signed number, a quoted literal, a number or a word (only a
// built-in constant's name while variables must be declared). False when there is none.
bool ReadValue(RyTokenScanner &scanner, RyOwned<RyValue> &r_value)
{
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return false;
    // A sign must be followed by a number token, so "-abc" fails. "+5" is stored as "5" with the
    // sign dropped, while for "-5" the digits are joined behind a "-" separator.
    bool minus = scanner.IsToken("-"), plus = scanner.IsToken("+");
    if (minus || plus)
    {
        if (scanner.Next(token_class) != kRyParseStatusNormal || token_class != kRyCharClassNumber)
            return false;
        RyStringRef digits = scanner.GetTokenString();
        if (plus)
        {
            r_value.reset(RyValueRetain(RyValueOf(digits)));
            return true;
        }
        RyStringRef text = nullptr;
        if (!RyStringCreateWithStringsAndSeparator(text, u'-', kRyEmptyString, digits))
        {
            RyErrorReset();
            return false;
        }
        // The string was created here, so its reference passes straight to the holder. The
        // branches that share the token's text retain it instead; a retain here would leak the new
        // string.
        r_value.reset(RyValueOf(text));
        return true;
    }
    if (token_class == kRyCharClassLiteral || token_class == kRyCharClassNumber)
    {
        r_value.reset(RyValueRetain(RyValueOf(scanner.GetTokenString())));
        return true;
    }
    if (token_class != kRyCharClassIdentifier) return false;
    RyValueRef constant = nullptr;
    // Built-in constants are tried before the word is taken as its own text, otherwise their names
    // would be stored as plain words. The constant goes into the holder without a retain, so the
    // lookup must hand over a reference.
    RyParseStatus status = scanner.LookupBuiltinConstant(constant);
    if (status == kRyParseStatusNormal)
    {
        r_value.reset(constant);
        return true;
    }
    if (status == kRyParseStatusError) RyErrorReset();
    // A bare word is text when variables need no declaration: "local x = abc" stores "abc". With
    // RyExplicitVariables set it is refused, and the caller reports its bad-value code.
    if (RyExplicitVariables) return false;
    r_value.reset(RyValueRetain(RyValueOf(scanner.GetTokenString())));
    return true;
}

// After a declaration: 1 for a comma, 2 at the end, 0 for anything else.
int AfterDeclaration(RyTokenScanner &scanner)
{
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    if (status == kRyParseStatusEndOfLine || status == kRyParseStatusEndOfScript) return 2;
    if (status == kRyParseStatusNormal && token_class == kRyCharClassComma) return 1;
    return 0;
}

} // namespace

// Serves both "local" and "constant"; the flag picks the duplicate check, the error code for a bad
// value and the call that declares. The flag must therefore be set before parsing starts.
RyParseStatus RyLocalStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyObjectHandler *handler = scanner.GetHandler();
    RyObjectHandlerList *list = scanner.GetHandlerList();
    for (;;)
    {
        RyOwned<RyName> name;
        int read = ReadName(scanner, name);
        if (read == 2) return kRyParseStatusNormal;
        if (read == 0) return RyStatementFail(scanner, kParseErrorName);
        // Tested now because the next call to the scanner replaces the current token. Declaring
        // "it" again is no error for a local: the existing variable is kept and NewLocal is not
        // called a second time.
        bool is_it = scanner.IsToken("it");
        bool twice = constant ? ConstantDeclaredHere(scanner, name) : DeclaredHere(scanner, name);
        if (twice && !is_it) return RyStatementFail(scanner, kParseErrorDeclaredTwice);
        uint16_t value_code = constant ? kParseErrorConstantValue : kParseErrorLocalValue;
        RyOwned<RyValue> value;
        bool given = false;
        RyTokenClass token_class;
        RyParseStatus status = scanner.Next(token_class);
        // A token other than "=" is put back so that AfterDeclaration sees it. In "local a, b" the
        // comma is read here, backed up, and read again there to continue the loop.
        if (status == kRyParseStatusNormal && scanner.IsToken("="))
        {
            if (!ReadValue(scanner, value)) return RyStatementFail(scanner, value_code);
            given = true;
        }
        else if (status == kRyParseStatusNormal)
            (void)scanner.Backup();
        if (constant && !given) return RyStatementFail(scanner, kParseErrorConstantWithoutValue);
        bool declared;
        if (constant)
            declared = handler != nullptr ? handler->NewConstant(name, value)
                                          : list != nullptr && list->NewConstant(name, value);
        else if (is_it && twice)
            declared = true;
        else
        {
            RyVariableRef *reference = nullptr;
            // Without a value a local starts empty, not as its own name.
            RyValueRef initial = given ? value.get() : kRyNull;
            // The script-level call gets a null pointer and the `given` flag when there is no
            // value, where the handler's call gets kRyNull. The reference that comes back is not
            // needed, since only the status counts, and is deleted.
            status = handler != nullptr ? handler->NewLocal(name, initial, reference)
                     : list != nullptr  ? list->NewScriptLocal(name, given ? value.get() : nullptr,
                                                               reference, given)
                                        : kRyParseStatusError;
            declared = status == kRyParseStatusNormal;
            delete reference;
        }
        if (!declared) return RyStatementFail(scanner, kParseErrorName);
        int after = AfterDeclaration(scanner);
        if (after == 2) return kRyParseStatusNormal;
        if (after == 0) return RyStatementFail(scanner, kParseErrorAfterName);
    }
}

// No value is accepted: in "global g = 1" the name is declared first, then AfterDeclaration meets
// "=" and the statement fails with 399.
RyParseStatus RyGlobalStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyObjectHandler *handler = scanner.GetHandler();
    RyObjectHandlerList *list = scanner.GetHandlerList();
    for (;;)
    {
        RyOwned<RyName> name;
        int read = ReadName(scanner, name);
        if (read == 2) return kRyParseStatusNormal;
        if (read == 0) return RyStatementFail(scanner, kParseErrorGlobalName);
        // A clash with a variable of the same scope is an error just while variables must be
        // declared; otherwise NewGlobal alone decides whether the name can be used.
        if (RyExplicitVariables && DeclaredHere(scanner, name))
            return RyStatementFail(scanner, kParseErrorGlobalExists);
        bool declared = handler != nullptr ? handler->NewGlobal(name)
                                           : list != nullptr && list->NewGlobal(name);
        if (!declared) return RyStatementFail(scanner, kParseErrorGlobalName);
        int after = AfterDeclaration(scanner);
        if (after == 2) return kRyParseStatusNormal;
        if (after == 0) return RyStatementFail(scanner, kParseErrorAfterName);
    }
}
