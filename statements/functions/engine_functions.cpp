// The engine, clock and run-time evaluation functions.
#include "statements/functions/engine_functions.h"

#include <new>

#include "exec/date/date.h"
#include "exec/engine/engine.h"
#include "foundation/values/error.h"
#include "script/diagnostic_list.h"
#include "script/keyword_tables.h"
#include "script/token_scanner.h"

namespace
{

// Answers the clock, the environment, the last result and the value of a text. The clock functions
// share one Parse and Eval and differ by the routine bound at construction; environment and result
// call the engine directly. The value function alone keeps operands: Parse fills a text slot and
// perhaps an object slot, and Eval chooses the evaluation context by whether the object is there.
enum : uint16_t
{
    kParseErrorNoOpenParenthesis = 124,
    kParseErrorNoCloseParenthesis = 125,
    kParseErrorValue = 440,
    kParseErrorValueObject = 441,
    kExecErrorValueText = 617,
    kExecErrorValueObject = 619,
};

} // namespace

RyMillisecondsFunction::RyMillisecondsFunction() : RyClockFunction(RyExecDate::EvalMilliseconds) {}

RySecondsFunction::RySecondsFunction() : RyClockFunction(RyExecDate::EvalSeconds) {}

RyParseStatus RyClockFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

void RyClockFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    double now = 0;
    m_routine(context, now);
    if (context.HasError()) return;
    // The double sits in r_value itself, not behind a reference, so there is no null answer to
    // test for.
    r_value.number = now;
    r_value.type = kRyExecValueTypeDouble;
}

RyParseStatus RyEnvironmentFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

void RyEnvironmentFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyStringRef environment = nullptr;
    RyExecEngine::EvalEnvironment(context, environment);
    if (context.HasError() || environment == nullptr) return;
    r_value.value = RyValueOf(environment);
    r_value.type = kRyExecValueTypeStringRef;
}

RyParseStatus RyResultFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

void RyResultFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyValueRef result = nullptr;
    RyExecEngine::EvalResult(context, result);
    if (context.HasError() || result == nullptr) return;
    // The result may be of any type, so the helper sets r_value from the value instead of a fixed
    // tag being written here.
    RyExecValueSetWithValueRef(r_value, result);
}

RyParseStatus RyValueFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    // With "the" a single argument is read and the object slot stays empty.
    if (the_form)
    {
        RyParseStatus status = ParseOneArgument(scanner, the_form, kParseErrorValue, parsed);
        text.reset(parsed);
        return status;
    }
    InitPosition(scanner);
    auto fail = [&scanner](uint16_t code)
    {
        RyParseErrors->AddFromScanner(code, scanner);
        return kRyParseStatusError;
    };
    if (scanner.SkipKeyword(kRyKeywordTableFactors, kRyKeywordTypeOpenParenthesis, 0) !=
        kRyParseStatusNormal)
        return fail(kParseErrorNoOpenParenthesis);
    RyParseStatus status = scanner.ParseExpression(false, false, parsed);
    text.reset(parsed);
    if (status != kRyParseStatusNormal) return fail(kParseErrorValue);
    RyTokenClass token_class;
    status = scanner.Next(token_class);
    // The token after the text decides: a closing parenthesis ends the call, a comma starts an
    // object. After the object another token is read, so the closing check below serves both
    // paths.
    if (status == kRyParseStatusNormal && token_class == kRyCharClassComma)
    {
        // A failed allocation gives null and is reported with the same code as an object that does
        // not parse.
        object.reset(new (std::nothrow) RyChunk(false));
        if (object == nullptr || object->Parse(scanner, false) != kRyParseStatusNormal)
            return fail(kParseErrorValueObject);
        status = scanner.Next(token_class);
    }
    if (status == kRyParseStatusNormal && token_class == kRyCharClassCloseParenthesis)
        return kRyParseStatusNormal;
    return fail(kParseErrorNoCloseParenthesis);
}

void RyValueFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> source;
    if (!context.EvalExprAsString(text.get(), kExecErrorValueText, source.out())) return;
    if (object == nullptr)
    {
        RyExecEngine::EvalValue(context, source, r_value);
        return;
    }
    // Tested before the object is resolved, so an empty text answers empty even when the object
    // does not exist.
    if (RyStringIsEmpty(source))
    {
        // Retained because r_value takes over a reference, and the empty string is shared.
        r_value.value = RyValueOf(RyValueRetain(kRyEmptyString));
        r_value.type = kRyExecValueTypeStringRef;
        return;
    }
    RyObjectPart target;
    RyErrorLock++;
    // The outcome is kept and tested after the lock is lowered; a return between the two steps
    // would leave the lock raised.
    bool found = object->GetObjectPtr(context, target);
    RyErrorLock--;
    if (!found || target.object == nullptr)
    {
        context.Throw(kExecErrorValueObject);
        return;
    }
    RyExecEngine::EvalValueOfTextWithObject(context, source, target.object, r_value);
}
