// Parsing and running "get", "set", "wait" and "assert".
#include "statements/language/command_statements.h"

#include "exec/engine/debugging.h"
#include "exec/engine/engine.h"
#include "script/diagnostic_list.h"
#include "statements/chunks/property.h"
#include "statements/language/statement_words.h"

namespace
{

// The parse codes go to RyStatementFail while a script is read, the exec codes to the context
// while it runs. The two kinds overlap in number: 372 is a bad "set" value here, but the bit-or
// operator throws 372 for its left operand, so a number means something only together with its
// kind.
enum : uint16_t
{
    kParseErrorGetExpression = 147,
    kParseErrorSetValue = 372,
    kParseErrorSetProperty = 373,
    kParseErrorSetStart = 374,
    kParseErrorSetTo = 375,
    kParseErrorWaitExpression = 449,
    kParseErrorWaitNothing = 450,
    kParseErrorAssert = 538,
    kExecErrorGetValue = 223,
    kExecErrorSetValue = 534,
    kExecErrorWaitDuration = 625,
};

} // namespace

RyParseStatus RyGetStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyExpression *value = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, value);
    // The slot takes over the pointer before the status is checked, so anything a failed parse has
    // built is freed along with the statement.
    m_value.reset(value);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorGetExpression);
    return kRyParseStatusNormal;
}

void RyGetStatement::Exec(RyExecContext &context)
{
    RyExecValue value;
    // A failed evaluation ends the statement here with code 223, and ExecGet is not called.
    if (!context.EvalExprToExecValue(m_value.get(), kExecErrorGetValue, value)) return;
    RyExecEngine::ExecGet(context, value);
}

// Defined here and not in the header, where RyProperty is only declared: the unique_ptr member
// needs the complete type to destroy it.
RySetStatement::RySetStatement() = default;
RySetStatement::~RySetStatement() = default;

RyParseStatus RySetStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorSetStart);
    // "the" is optional. Any other token is put back, so "set the width to 5" and "set width to 5"
    // reach the property parser at the same word.
    if (token_class != kRyCharClassIdentifier || !scanner.IsToken("the")) (void)scanner.Backup();
    m_property.reset(new (std::nothrow) RyProperty);
    // A failed allocation and a property that does not parse both end in 373; the null test must
    // come first.
    if (m_property == nullptr || m_property->Parse(scanner, true) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorSetProperty);
    if (!RyStatementSkipWord(scanner, {"to"})) return RyStatementFail(scanner, kParseErrorSetTo);
    RyExpression *value = nullptr;
    status = scanner.ParseExpression(false, true, value);
    m_value.reset(value);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorSetValue);
    // Only a tree whose root is a literal qualifies; "2 + 3" has an operator at its root and is
    // evaluated on every run. The pointer is borrowed from the node in m_value, so replacing that
    // tree would leave m_constant dangling.
    if (auto literal = dynamic_cast<RyLiteral *>(value); literal != nullptr)
        m_constant = literal->GetValue();
    return kRyParseStatusNormal;
}

void RySetStatement::Exec(RyExecContext &context)
{
    if (m_constant != nullptr)
    {
        // A literal cannot read "the result", so here it may be emptied at once.
        context.SetTheResultToEmpty();
        RyExecValue constant = RyExecValueEmpty();
        constant.value = m_constant;
        constant.type = kRyExecValueTypeValueRef;
        RyExecEngine::ExecSetConstantProperty(context, m_property.get(), constant);
        return;
    }
    RyExecValue value;
    if (!context.EvalExprToExecValue(m_value.get(), kExecErrorSetValue, value)) return;
    // Emptied only after the evaluation, because the expression may itself read "the result", as
    // in "set the width to the result".
    context.SetTheResultToEmpty();
    RyExecEngine::ExecSetProperty(context, m_property.get(), value);
}

RyParseStatus RyWaitStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorWaitNothing);
    const RyKeywordRow *row = nullptr;
    // Only "until" and "while" change the form. Any other repeat-form word, such as "for", is
    // consumed and the form stays a duration, so "wait for 2 seconds" and "wait 2 seconds" parse
    // alike.
    if (token_class == kRyCharClassIdentifier &&
        scanner.LookupKeyword(kRyKeywordTableRepeatForms, row) == kRyParseStatusNormal)
    {
        if (row->id == kFormUntil || row->id == kFormWhile) m_form = uint8_t(row->id);
    }
    else
        (void)scanner.Backup();
    // Tried before the expression, which would otherwise take "messages" as its first word. This
    // return leaves m_expression null, and Exec recognises the form by that.
    if (m_form == kFormDuration && RyStatementSkipWord(scanner, {"messages"}))
    {
        m_with_messages = true;
        return kRyParseStatusNormal;
    }
    RyExpression *expression = nullptr;
    status = scanner.ParseExpression(false, true, expression);
    m_expression.reset(expression);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorWaitExpression);
    // Units belong to durations only. "wait for 2 seconds with messages" leaves the expression 2,
    // the unit seconds and m_with_messages true.
    if (m_form == kFormDuration) (void)ParseUnit(scanner);
    if (RyStatementSkipWord(scanner, {"with"}))
    {
        if (!RyStatementSkipWord(scanner, {"messages"}))
            return RyStatementFail(scanner, kParseErrorWaitExpression);
        m_with_messages = true;
    }
    return kRyParseStatusNormal;
}

// A missing unit is no error: nothing is consumed and m_unit keeps its default of ticks. The
// status is normal on every path, which is why the caller drops it.
RyParseStatus RyWaitStatement::ParseUnit(RyTokenScanner &scanner)
{
    if (RyStatementSkipWord(scanner, {"milliseconds", "millisecond", "millisecs", "millisec"}))
        m_unit = kTimeUnitMilliseconds;
    else if (RyStatementSkipWord(scanner, {"seconds", "second", "secs", "sec"}))
        m_unit = kTimeUnitSeconds;
    else if (RyStatementSkipWord(scanner, {"ticks", "tick"}))
        m_unit = kTimeUnitTicks;
    return kRyParseStatusNormal;
}

void RyWaitStatement::Exec(RyExecContext &context)
{
    if (m_expression == nullptr)
    {
        RyExecEngine::ExecWaitForMessages(context);
        return;
    }
    if (m_form == kFormUntil)
    {
        // The condition is passed as a tree and not as a value, so that the engine can evaluate it
        // again while it waits.
        RyExecEngine::ExecWaitUntil(context, m_expression.get(), m_with_messages);
        return;
    }
    if (m_form == kFormWhile)
    {
        RyExecEngine::ExecWaitWhile(context, m_expression.get(), m_with_messages);
        return;
    }
    // A duration, unlike a condition, is evaluated once, before the wait begins. If it is not a
    // number the statement ends with 625 and does not wait.
    double duration = 0;
    if (!context.EvalExprAsDouble(m_expression.get(), kExecErrorWaitDuration, duration)) return;
    RyExecEngine::ExecWaitFor(context, duration, m_unit, m_with_messages);
}

RyParseStatus RyAssertStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    // The order is significant, because m_form is the index plus one: "true" is 1, "false" 2,
    // "success" 3 and "failure" 4.
    static const char *const kForms[] = {"true", "false", "success", "failure"};
    // Taken before the first token is read, since that token is consumed whether or not it proves
    // to be a form word.
    RyTokenScanner::Mark start = scanner.GetMark();
    RyTokenClass token_class;
    if (scanner.Next(token_class) == kRyParseStatusNormal && token_class == kRyCharClassIdentifier)
        for (uint8_t form = 0; form < 4; form++)
            if (scanner.IsToken(kForms[form])) m_form = uint8_t(form + 1);
    RyExpression *expression = nullptr;
    if (m_form != 0 && scanner.PeekClass() != kRyCharClassUnclassified)
    {
        // This parse is only a trial. The lock is held around it because a failure here is not
        // final: the second attempt below decides.
        RyErrorLock++;
        RyParseStatus status = scanner.ParseExpression(false, true, expression);
        RyErrorLock--;
        m_expression.reset(expression);
        if (status == kRyParseStatusNormal) return kRyParseStatusNormal;
        m_expression.reset();
    }
    // A form word with nothing that parses after it is the expression itself: "assert true"
    // asserts the constant.
    scanner.ReturnTo(start);
    // Cleared because the word matched above now counts as part of the expression. For "assert
    // true" the trial finds nothing after "true", the scanner goes back, and the constant is
    // asserted with form 0.
    m_form = 0;
    expression = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, expression);
    m_expression.reset(expression);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorAssert);
    return kRyParseStatusNormal;
}

void RyAssertStatement::Exec(RyExecContext &context)
{
    bool value = false;
    // A failed evaluation is a possible outcome of the test and not an error of this statement, so
    // it is caught in `evaluated` and passed on.
    RyErrorLock++;
    bool evaluated = context.EvalExprAsBool(m_expression.get(), 0, value);
    RyErrorLock--;
    // Wipes out the status that a failed evaluation leaves. It has to come before ExecAssert, or
    // it would also wipe out the status of the assertion itself.
    context.SetStatus(kRyExecStatusNormal);
    RyExecDebugging::ExecAssert(context, m_form, evaluated, value);
}
