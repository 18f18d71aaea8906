// Parsing one handler: its name, parameters and statements up to its "end", and the name
// lookups that bind the statements' variables to the handler's slots.
#include <new>

#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/handler_list.h"
#include "script/literal_text_statement.h"
#include "script/scope_changes.h"
#include "script/syntax_node_factories.h"
#include "script/variable_ref.h"

namespace
{

// This one command word stays usable as a handler or parameter name; IsReservedName refuses the
// other command words.
constexpr uint16_t kLogCommand = 64;

// Tests the scanner's current token, so it must be called before the next one is read. A word is
// reserved if it is a command other than kLogCommand or names a function in the factor table; rows
// of other types do not reserve it.
bool IsReservedName(const RyTokenScanner &scanner)
{
    const RyKeywordRow *row;
    if (scanner.LookupKeyword(kRyKeywordTableCommands, row) == kRyParseStatusNormal &&
        row->type == kRyKeywordTypeCommand && row->id != kLogCommand)
        return true;
    return scanner.LookupKeyword(kRyKeywordTableFactors, row) == kRyParseStatusNormal &&
           row->type == kRyKeywordTypeFunction;
}

// Records the error at the scanner's present position and returns the error status, so a caller
// can fail in one statement. Callers often add their own entry after a nested one, which leaves a
// trail from the inner cause to the outer construct.
RyParseStatus Fail(RyTokenScanner &scanner, uint16_t code)
{
    RyParseErrors->AddFromScanner(code, scanner);
    return kRyParseStatusError;
}

} // namespace

RyObjectHandler::RyObjectHandler(RyHandlerKind kind, bool is_private)
    : m_private(is_private), m_kind(kind)
{
}

// The scopes are announced as changed before any name or slot goes away. Spare frames are raw
// blocks whose variables were ended with their calls, so only their memory is left to free.
RyObjectHandler::~RyObjectHandler()
{
    RyScopesChanged();
    DeleteSpareFrames();
    RyValueRelease(m_name);
    for (RyDeclaration &local : m_locals)
    {
        RyValueRelease(local.name);
        RyValueRelease(local.value);
    }
    for (RyDeclaration &constant : m_constants)
    {
        RyValueRelease(constant.name);
        RyValueRelease(constant.value);
    }
    // A parameter declaration owns just its name; its values live in the frame of a call.
    for (ParameterDeclaration &parameter : m_parameters)
        RyValueRelease(parameter.name);
}

bool RyObjectHandler::HasName(RyNameRef name) const
{
    for (uint32_t i = 0; i < m_parameters.GetCount(); i++)
        if (RyNameIsEqualToCaseless(m_parameters[i].name, name)) return true;
    return false;
}

RyParseStatus RyObjectHandler::AddParameter(RyTokenScanner &scanner)
{
    // Stays null unless the last of the three tests below finds a constant, because the tests stop
    // at the first that refuses the token.
    RyValueRef constant = nullptr;
    if (scanner.GetLastClass() != kRyCharClassIdentifier || IsReservedName(scanner) ||
        scanner.LookupBuiltinConstant(constant) == kRyParseStatusNormal)
    {
        RyValueRelease(constant);
        return Fail(scanner, kRyParseErrorHandlerParameter);
    }
    // "@" is a word character: a leading one marks the parameter by reference.
    const char16_t *chars = scanner.GetTokenChars();
    uint32_t length = scanner.GetTokenLength();
    bool by_reference = length > 0 && chars[0] == u'@';
    if (by_reference && length == 1) return Fail(scanner, kRyParseErrorHandlerParameter);
    RyOwned<RyName> name;
    // Both branches yield true on failure. For "@value" the name is built from the 5 characters
    // after the mark; a plain word shares the token's own name, and the comma expression then
    // yields false.
    if (by_reference ? !RyNameCreateWithChars(chars + 1, length - 1, name.out())
                     : (name.reset(RyValueRetain(scanner.GetTokenName())), false))
    {
        RyErrorReset();
        return Fail(scanner, kRyParseErrorHandlerParameter);
    }
    // The comparison ignores case and the "@" is already gone, so "x" and "@X" clash.
    if (HasName(name)) return Fail(scanner, kRyParseErrorParameterTwice);
    // The limit keeps slot indexes within the 16 bits that RyVariableRef and the call's counts
    // use.
    if (m_parameters.GetCount() >= kRyMaxDeclarations)
        return Fail(scanner, kRyParseErrorHandlerParameter);
    ParameterDeclaration parameter = {name.get(), by_reference};
    // The array takes over the reference only once the append has succeeded; before that, each
    // early return lets the owner release the name.
    if (!m_parameters.Append(parameter)) return Fail(scanner, kRyParseErrorHandlerParameter);
    (void)name.take();
    return kRyParseStatusNormal;
}

// Expects the scanner just after the word that starts the handler and reads up to its "end" line.
// The order matters: parameters come before "it", which may be one of them, and both come before
// the statements, whose variables are bound as they are parsed.
RyParseStatus RyObjectHandler::Parse(RyTokenScanner &scanner, bool property_handler)
{
    m_first_line = scanner.GetLine();
    // Needed before any statement is parsed: FindVariable and FindConstant fall back to this list
    // for names the handler does not declare.
    m_handler_list = scanner.GetHandlerList();
    m_property_handler = property_handler;
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return Fail(scanner, kRyParseErrorNoHandlerName);
    if (token_class != kRyCharClassIdentifier || IsReservedName(scanner))
        return Fail(scanner, kRyParseErrorBadHandlerName);
    m_name = RyValueRetain(scanner.GetTokenName());

    if (property_handler)
    {
        RyParseStatus status = scanner.Next(token_class);
        if (status == kRyParseStatusNormal && token_class == kRyCharClassOpenBracket)
        {
            if (scanner.Next(token_class) != kRyParseStatusNormal ||
                AddParameter(scanner) != kRyParseStatusNormal)
                return Fail(scanner, kRyParseErrorHandlerParameter);
            if (scanner.Next(token_class) != kRyParseStatusNormal ||
                token_class != kRyCharClassCloseBracket)
                return Fail(scanner, kRyParseErrorHandlerParameter);
            // Exec reads this flag: without a key parameter, a property handler skips its first
            // argument when binding, so the first declared parameter receives the second argument.
            m_has_key_parameter = true;
        }
        else if (status == kRyParseStatusNormal)
            (void)scanner.Backup();
    }
    for (;;)
    {
        RyParseStatus status = scanner.Next(token_class);
        if (status == kRyParseStatusError) return kRyParseStatusError;
        if (status != kRyParseStatusNormal) break;
        // Commas are simply passed over, so parameters may be separated by commas or by space
        // alone.
        if (token_class == kRyCharClassComma) continue;
        if (AddParameter(scanner) != kRyParseStatusNormal) return kRyParseStatusError;
    }

    RyOwned<RyName> it;
    if (!RyNameCreateWithNativeChars("it", 2, it.out()))
    {
        RyErrorReset();
        return Fail(scanner, kRyParseErrorHandlerParameter);
    }
    uint32_t it_slot = 0;
    bool it_is_parameter = false;
    for (uint32_t i = 0; i < m_parameters.GetCount(); i++)
        if (RyNameIsEqualToCaseless(m_parameters[i].name, it))
        {
            it_slot = i;
            it_is_parameter = true;
        }
    // "it" always has a slot, either the parameter of that name or the first local, index 0. The
    // empty name given as its initial value is a marker that Exec compares against to leave the
    // variable unmade until it is asked for.
    RyVariableRef *it_reference = nullptr;
    if (it_is_parameter)
        it_reference = new (std::nothrow) RyVariableRef(this, uint16_t(it_slot), true);
    else if (NewLocal(it, RyValueOf(kRyEmptyName), it_reference) != kRyParseStatusNormal)
        it_reference = nullptr;
    if (it_reference == nullptr) return Fail(scanner, kRyParseErrorHandlerParameter);
    m_it.reset(it_reference);

    if (scanner.SkipEndOfLine() != kRyParseStatusNormal)
        return Fail(scanner, kRyParseErrorParameterLine);
    // Set only now, so that the statements' lookups find a handler with its parameters and "it" in
    // place. ParseString clears it again before the handler can be deleted.
    scanner.SetHandler(this);
    return ParseStatements(scanner);
}

RyParseStatus RyObjectHandler::ParseStatements(RyTokenScanner &scanner)
{
    for (;;)
    {
        RyTokenClass token_class;
        RyParseStatus status = scanner.Next(token_class);
        if (status == kRyParseStatusEndOfLine)
        {
            // Blank lines and the ends of finished statements both come through here. Running out
            // of script is an error, since only a matching "end" closes a handler.
            if (scanner.SkipEndOfLine() == kRyParseStatusEndOfScript)
                return Fail(scanner, kRyParseErrorScriptEndsInHandler);
            continue;
        }
        if (status != kRyParseStatusNormal) return Fail(scanner, kRyParseErrorNotTerminated);
        RyStatement *statement = nullptr;
        const RyKeywordRow *row;
        if (token_class == kRyCharClassTagText)
            statement = new (std::nothrow) RyHtmlLiteralStatement;
        else if (token_class != kRyCharClassIdentifier)
            return Fail(scanner, kRyParseErrorNotTerminated);
        else if (scanner.LookupKeyword(kRyKeywordTableCommands, row) == kRyParseStatusNormal)
        {
            if (row->type == kRyKeywordTypeEnd)
            {
                if (scanner.Next(token_class) != kRyParseStatusNormal)
                    return Fail(scanner, kRyParseErrorEndWithoutName);
                // The name after "end" must repeat the handler's own, though its case may differ.
                if (!RyNameIsEqualToCaseless(scanner.GetTokenName(), m_name))
                    return Fail(scanner, kRyParseErrorEndWithOtherName);
                m_last_line = scanner.GetLine();
                (void)scanner.SkipEndOfLine();
                return kRyParseStatusNormal;
            }
            // Words in the command table that only make sense inside another construct cannot
            // begin a statement.
            if (row->type != kRyKeywordTypeCommand)
                return Fail(scanner, kRyParseErrorMisplacedWord);
            statement = RyNewStatement(row->id);
        }
        else
            statement = RyNewHandlerCallStatement(scanner.GetTokenName());
        if (statement == nullptr) return Fail(scanner, kRyParseErrorStatementFailed);
        // Appended before it is parsed, so the list already holds the statement if parsing fails
        // and nothing has to be deleted here.
        m_statements.Append(statement);
        if (statement->Parse(scanner) != kRyParseStatusNormal)
            return Fail(scanner, kRyParseErrorStatementFailed);
    }
}

// Inner scopes hide outer ones: locals, then parameters, then globals declared in the handler,
// then the script. The caller receives a newly allocated reference.
RyParseStatus RyObjectHandler::FindVariable(RyNameRef name, RyVariableRef *&r_reference)
{
    RyVariableRef *reference = nullptr;
    for (uint32_t i = 0; reference == nullptr && i < m_locals.GetCount(); i++)
        if (RyNameIsEqualToCaseless(m_locals[i].name, name))
            reference = new (std::nothrow) RyVariableRef(this, uint16_t(i), false);
    for (uint32_t i = 0; reference == nullptr && i < m_parameters.GetCount(); i++)
        if (RyNameIsEqualToCaseless(m_parameters[i].name, name))
            reference = new (std::nothrow) RyVariableRef(this, uint16_t(i), true);
    for (uint32_t i = 0; reference == nullptr && i < m_globals.GetCount(); i++)
        if (RyNameIsEqualToCaseless(m_globals[i]->GetName(), name))
            reference = new (std::nothrow) RyVariableRef(m_globals[i]);
    if (reference != nullptr)
    {
        r_reference = reference;
        return kRyParseStatusNormal;
    }
    if (m_handler_list == nullptr) return kRyParseStatusNoMatch;
    // Passing true makes the script skip variables that are still unquoted literals, so such a
    // name counts as not found there.
    return m_handler_list->FindVariable(name, true, r_reference);
}

// Adds a slot to the handler's declarations and, while a call is running, to that call as well. A
// null initial value means the variable starts as an unquoted literal.
RyParseStatus RyObjectHandler::NewLocal(RyNameRef name, RyValueRef initial,
                                        RyVariableRef *&r_reference)
{
    uint32_t index = m_locals.GetCount();
    if (index >= kRyMaxDeclarations) return kRyParseStatusError;
    RyScopesChanged();
    RyVariableRef *reference = new (std::nothrow) RyVariableRef(this, uint16_t(index), false);
    if (reference == nullptr) return kRyParseStatusError;
    RyVariable *running = nullptr;
    if (m_depth > 0)
    {
        // Text evaluated inside a running call declares its locals at once.
        RyVariable **grown = new (std::nothrow) RyVariable *[index + 1];
        // This variable is allocated on its own, not placed in the frame. If a call began with 2
        // locals, the one declared here gets index 2, and EndLocals deletes it because 2 is not
        // below the frame's count.
        if (grown == nullptr || !RyVariable::CreateWithName(name, running))
        {
            RyErrorReset();
            delete[] grown;
            delete reference;
            return kRyParseStatusError;
        }
        // The pointers move to the larger array but the variables stay where they are, so
        // references to them remain good.
        for (uint32_t i = 0; i < index; i++)
            grown[i] = m_call.locals[i];
        grown[index] = running;
        if (initial == nullptr)
            running->SetUnquotedLiteral();
        else if (!running->SetValue(initial))
            RyErrorReset();
        // The first array of a call lives in its frame.
        if (m_call.locals != m_call.frame_locals) delete[] m_call.locals;
        m_call.locals = grown;
    }
    // The declaration holds its own references, which Exec releases when the call that evaluated
    // the text ends, or the destructor does.
    RyDeclaration local = {RyValueRetain(name),
                           initial != nullptr ? RyValueRetain(initial) : nullptr};
    if (!m_locals.Append(local))
    {
        RyValueRelease(local.name);
        RyValueRelease(local.value);
        delete reference;
        return kRyParseStatusError;
    }
    r_reference = reference;
    return kRyParseStatusNormal;
}

// Each use of a constant gets a literal node of its own with its own reference to the value. A
// handler's constant hides a script constant of the same name.
RyParseStatus RyObjectHandler::FindConstant(RyNameRef name, RyExpression *&r_literal)
{
    for (RyDeclaration &constant : m_constants)
        if (RyNameIsEqualToCaseless(constant.name, name))
        {
            RyLiteral *literal = new (std::nothrow) RyLiteral(RyValueRetain(constant.value));
            if (literal == nullptr) return kRyParseStatusError;
            r_literal = literal;
            return kRyParseStatusNormal;
        }
    if (m_handler_list == nullptr) return kRyParseStatusNoMatch;
    return m_handler_list->FindConstant(name, r_literal);
}

bool RyObjectHandler::NewConstant(RyNameRef name, RyValueRef value)
{
    return RyDeclarationsAddConstant(m_constants, name, value);
}

bool RyObjectHandler::NewGlobal(RyNameRef name)
{
    return RyDeclarationsAddGlobal(m_globals, name);
}

// Index 0 is the handler's name and arguments count from 1. On success the caller owns a reference
// to the value.
bool RyObjectHandler::GetParam(RyExecContext &context, int32_t index, RyValueRef &r_value)
{
    if (index == 0)
    {
        r_value = RyValueRetain(RyValueOf(m_name));
        return true;
    }
    // Slots cover the larger of the declared and the bound count, so undeclared arguments can be
    // read too: with 2 parameters and 3 arguments, index 3 reads slot 2. A negative index is
    // caught before the unsigned cast, and an index out of range yields the empty string, not an
    // error.
    if (index < 0 || uint32_t(index) > m_call.slot_count || m_depth == 0)
    {
        r_value = RyValueRetain(RyValueOf(kRyEmptyString));
        return true;
    }
    RyContainer *slot = m_call.parameters[index - 1];
    slot->Eval(context, r_value);
    return !context.HasError();
}
