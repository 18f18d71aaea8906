// The script environment functions: queries without arguments, me, target, param, the
// command line's arguments and hasMemory.
#include "statements/functions/environment_functions.h"

#include <bit>
#include <new>

#include "exec/engine/engine.h"
#include "exec/engine/legacy.h"
#include "exec/interface/interface.h"
#include "exec/security/security.h"
#include "foundation/values/error.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/keyword_tables.h"
#include "script/token_scanner.h"

namespace
{

// Implements the queries about the running script and its surroundings. Most take no operand: a
// template over the answer type holds their Parse and Eval, and each constructor binds the routine
// to call. The others parse an optional or required operand into a slot, evaluate it, and then
// call their routine. Answers reach r_value through the Store overloads or, where the type is not
// fixed, through a helper that takes it from the value. After an error in the context r_value is
// left alone.
void Store(RyStringRef text, RyExecValue &r_value)
{
    r_value.value = RyValueOf(text);
    r_value.type = kRyExecValueTypeStringRef;
}

void Store(RyNameRef name, RyExecValue &r_value)
{
    r_value.value = RyValueOf(name);
    r_value.type = kRyExecValueTypeNameRef;
}

// The small payloads fill the whole slot in one store: a caller reading the slot back as a
// reference (as the release does) then takes the stored bytes at once instead of stalling on a
// partial write.
static_assert(std::endian::native == std::endian::little,
              "a small payload is the slot's low bytes");

// The cast to unsigned keeps the sign from spreading into the upper part of the slot: -1 is stored
// as 0xFFFFFFFF, and its low four bytes read as a signed number give -1 again.
void Store(int32_t number, RyExecValue &r_value)
{
    r_value.bits = uint32_t(number);
    r_value.type = kRyExecValueTypeInt;
}

void Store(uint32_t number, RyExecValue &r_value)
{
    r_value.bits = number;
    r_value.type = kRyExecValueTypeUInt;
}

// The flag becomes exactly 1 or 0 in the slot's lowest byte, where a read as bool finds it.
void Store(bool flag, RyExecValue &r_value)
{
    r_value.bits = flag ? 1 : 0;
    r_value.type = kRyExecValueTypeBool;
}

// Whether a query's answer holds nothing to store: a reference routine that failed to make one.
template <typename T> bool IsMissing(T)
{
    // Numbers and flags have no value that means missing, so 0 and false are stored like any other
    // answer.
    return false;
}
// The specialisations for references have to stand before the Eval below, since a specialisation
// must be declared ahead of the use that would instantiate the general template.
template <> bool IsMissing(RyStringRef text)
{
    return text == nullptr;
}
template <> bool IsMissing(RyNameRef name)
{
    return name == nullptr;
}

} // namespace

// The written form is the same for all queries, so the answer type plays no part in parsing.
template <typename T>
RyParseStatus RyQueryFunction<T>::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

template <typename T> void RyQueryFunction<T>::Eval(RyExecContext &context, RyExecValue &r_value)
{
    // The braces give null, 0 or false to start with, so a routine that returns without setting
    // its answer leaves a defined value: null is skipped, 0 or false is stored.
    T answer{};
    m_routine(context, answer);
    if (context.HasError() || IsMissing(answer)) return;
    Store(answer, r_value);
}

// The template's members are defined here, so their code exists for the types listed. A new answer
// type needs a line here and a Store overload, and, if it is a reference, an IsMissing
// specialisation too, as the general one would let null through.
template class RyQueryFunction<RyStringRef>;
template class RyQueryFunction<RyNameRef>;
template class RyQueryFunction<int32_t>;
template class RyQueryFunction<uint32_t>;
template class RyQueryFunction<bool>;

// Each constructor from here on names its routine and inherits the rest. The routine's answer
// parameter must match the template argument of the class, or the pointer does not convert.
RyParamsFunction::RyParamsFunction() : RyQueryFunction(RyExecEngine::EvalParams) {}
RyParamCountFunction::RyParamCountFunction() : RyQueryFunction(RyExecEngine::EvalParamCount) {}
RyLocalNamesFunction::RyLocalNamesFunction() : RyQueryFunction(RyExecEngine::EvalLocalNames) {}
RyVariableNamesFunction::RyVariableNamesFunction()
    : RyQueryFunction(RyExecEngine::EvalVariableNames)
{
}
RyGlobalNamesFunction::RyGlobalNamesFunction() : RyQueryFunction(RyExecEngine::EvalGlobalNames) {}
RyConstantNamesFunction::RyConstantNamesFunction()
    : RyQueryFunction(RyExecEngine::EvalConstantNames)
{
}
RyCommandNamesFunction::RyCommandNamesFunction() : RyQueryFunction(RyExecEngine::EvalCommandNames)
{
}
RyFunctionNamesFunction::RyFunctionNamesFunction()
    : RyQueryFunction(RyExecEngine::EvalFunctionNames)
{
}
RyPropertyNamesFunction::RyPropertyNamesFunction()
    : RyQueryFunction(RyExecEngine::EvalPropertyNames)
{
}
RyInterruptFunction::RyInterruptFunction() : RyQueryFunction(RyExecEngine::EvalInterrupt) {}
RyCommandNameFunction::RyCommandNameFunction() : RyQueryFunction(RyExecEngine::EvalCommandName) {}
RyVersionFunction::RyVersionFunction() : RyQueryFunction(RyExecEngine::EvalVersion) {}
RyBuildNumberFunction::RyBuildNumberFunction() : RyQueryFunction(RyExecEngine::EvalBuildNumber) {}
RyPlatformFunction::RyPlatformFunction() : RyQueryFunction(RyExecEngine::EvalPlatform) {}
RyProcessorFunction::RyProcessorFunction() : RyQueryFunction(RyExecEngine::EvalProcessor) {}
RyMachineFunction::RyMachineFunction() : RyQueryFunction(RyExecEngine::EvalMachine) {}
RySystemVersionFunction::RySystemVersionFunction()
    : RyQueryFunction(RyExecEngine::EvalSystemVersion)
{
}
RySysErrorFunction::RySysErrorFunction() : RyQueryFunction(RyExecEngine::EvalSysError) {}
RyHeapSpaceFunction::RyHeapSpaceFunction() : RyQueryFunction(RyExecEngine::EvalHeapSpace) {}
RyStackSpaceFunction::RyStackSpaceFunction() : RyQueryFunction(RyExecEngine::EvalStackSpace) {}
RyDnsServersFunction::RyDnsServersFunction() : RyQueryFunction(RyExecEngine::EvalDnsServers) {}
RyScriptLimitsFunction::RyScriptLimitsFunction() : RyQueryFunction(RyExecEngine::EvalScriptLimits)
{
}
RyPendingMessagesFunction::RyPendingMessagesFunction()
    : RyQueryFunction(RyExecEngine::EvalPendingMessages)
{
}
RyWaitDepthFunction::RyWaitDepthFunction() : RyQueryFunction(RyExecInterface::EvalWaitDepth) {}
RyMainStacksFunction::RyMainStacksFunction() : RyQueryFunction(RyExecInterface::EvalMainStacks) {}
RyFocusedObjectFunction::RyFocusedObjectFunction()
    : RyQueryFunction(RyExecInterface::EvalFocusedObject)
{
}
RyOpenStacksFunction::RyOpenStacksFunction() : RyQueryFunction(RyExecInterface::EvalOpenStacks) {}
RyStacksFunction::RyStacksFunction() : RyQueryFunction(RyExecInterface::EvalStacks) {}
RyColorNamesFunction::RyColorNamesFunction() : RyQueryFunction(RyExecInterface::EvalColorNames) {}
RyCipherNamesFunction::RyCipherNamesFunction() : RyQueryFunction(RyExecSecurity::EvalCipherNames) {}
RyAlternateLanguagesFunction::RyAlternateLanguagesFunction()
    : RyQueryFunction(RyExecSecurity::EvalAlternateLanguages)
{
}

RyParseStatus RyMeFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    // The bare word is complete as it stands: no token is read after it, so whatever follows is
    // left to the caller. The form with "the" is an error.
    if (!the_form) return kRyParseStatusNormal;
    RyParseErrors->AddFromScanner(kRyParseErrorMe, scanner);
    return kRyParseStatusError;
}

void RyMeFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyStringRef text = nullptr;
    RyExecEngine::EvalMe(context, text);
    if (context.HasError() || text == nullptr) return;
    Store(text, r_value);
}

RyParseStatus RyTargetFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    // There are three spellings. "the target" and "target()" return without setting the contents
    // flag; the bare word sets it and makes Eval call a different routine.
    if (the_form) return kRyParseStatusNormal;
    RyParseStatus status =
        scanner.SkipKeyword(kRyKeywordTableFactors, kRyKeywordTypeOpenParenthesis, 0);
    // A scanner error is passed on at once; treated as a mere absence of the parenthesis it would
    // pass for the bare word.
    if (status == kRyParseStatusError) return status;
    if (status != kRyParseStatusNormal)
    {
        contents = true;
        return kRyParseStatusNormal;
    }
    // Once the parenthesis is open nothing but its partner is accepted, so target(x) fails with
    // the code for a missing closing parenthesis.
    status = scanner.SkipKeyword(kRyKeywordTableFactors, kRyKeywordTypeCloseParenthesis, 0);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(kRyParseErrorNoCloseParenthesis, scanner);
    return kRyParseStatusError;
}

void RyTargetFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyStringRef text = nullptr;
    // The flag set by Parse chooses between the two routines; both answer a string, so the rest is
    // shared.
    if (contents)
        RyExecEngine::EvalTarget(context, text);
    else
        RyExecEngine::EvalTheTarget(context, text);
    if (context.HasError() || text == nullptr) return;
    Store(text, r_value);
}

RyParseStatus RyParamFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kRyParseErrorParam, parsed);
    index.reset(parsed);
    return status;
}

void RyParamFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    int32_t number;
    // The index is signed and its range is not checked here: param(-1) hands -1 to the routine.
    if (!context.EvalExprAsInt(index.get(), kRyExecErrorParamIndex, number)) return;
    RyValueRef value = nullptr;
    RyExecEngine::EvalParam(context, number, value);
    if (context.HasError() || value == nullptr) return;
    // A parameter can hold any type of value, so the type comes from the value and not from a
    // fixed tag.
    RyExecValueSetWithValueRef(r_value, value);
}

RyParseStatus RyCommandArgumentsFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    // Returning here leaves the index empty, so the form with "the" asks for the whole array, as
    // does an empty argument list.
    if (the_form) return kRyParseStatusNormal;
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOptionalParam(scanner, false, parsed);
    // The slot takes whatever was parsed before the status is checked, which gives the expression
    // an owner on the failing path as well.
    index.reset(parsed);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(kRyParseErrorBadParameter, scanner);
    return kRyParseStatusError;
}

void RyCommandArgumentsFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    // The two forms answer different types: without an index an array of all arguments, with one a
    // single string.
    if (index == nullptr)
    {
        RyArrayRef arguments = nullptr;
        RyExecEngine::EvalCommandArguments(context, arguments);
        if (context.HasError() || arguments == nullptr) return;
        r_value.value = RyValueOf(arguments);
        r_value.type = kRyExecValueTypeArrayRef;
        return;
    }
    uint32_t number;
    // number has no value until this succeeds, so the return on failure must stay ahead of its
    // use.
    if (!context.EvalExprAsUInt(index.get(), kRyExecErrorCommandArgumentIndex, number)) return;
    RyStringRef argument = nullptr;
    RyExecEngine::EvalCommandArgumentAt(context, number, argument);
    if (context.HasError() || argument == nullptr) return;
    Store(argument, r_value);
}

RyParseStatus RyHasMemoryFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kRyParseErrorHasMemory, parsed);
    bytes.reset(parsed);
    return status;
}

void RyHasMemoryFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    uint32_t count;
    // The count is an unsigned 32-bit number, so the largest amount a script can ask about is
    // 4294967295.
    if (!context.EvalExprAsUInt(bytes.get(), kRyExecErrorHasMemory, count)) return;
    bool available = false;
    RyExecEngine::EvalHasMemory(context, count, available);
    // The error alone is tested, because false is a proper answer and must be stored.
    if (context.HasError()) return;
    Store(available, r_value);
}

RyParseStatus RyFlushEventsFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kRyParseErrorFlushEvents, parsed);
    kind.reset(parsed);
    return status;
}

void RyFlushEventsFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyName> events;
    // The kind of event is evaluated to a name, which the node holds for the length of the call
    // and releases on each return.
    if (!context.EvalExprAsName(kind.get(), kRyExecErrorFlushEvents, events.out())) return;
    RyStringRef result = nullptr;
    RyExecInterface::EvalFlushEvents(context, events, result);
    if (context.HasError() || result == nullptr) return;
    Store(result, r_value);
}

RyParseStatus RyRyEncryptFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kRyParseErrorRyEncrypt, parsed);
    value.reset(parsed);
    return status;
}

void RyRyEncryptFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> text;
    // If the operand cannot be made a string the routine is not called, and the code given here
    // marks the failure.
    if (!context.EvalExprAsString(value.get(), kRyExecErrorRyEncrypt, text.out())) return;
    RyStringRef encrypted = nullptr;
    RyExecSecurity::EvalRyEncrypt(context, text, encrypted);
    if (context.HasError() || encrypted == nullptr) return;
    Store(encrypted, r_value);
}

RyParseStatus RyOwnerFunction::Parse(RyTokenScanner &scanner, bool)
{
    // The flag for "the" is ignored, so both forms go to the same helper. It fills the object
    // slot, which Eval relies on without a null check.
    return ParseObjectArgument(scanner, object);
}

void RyOwnerFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    // The resolver records why an object cannot be found.
    RyObjectPart target;
    // Both tests are needed: the resolver may report success and still leave the object null, and
    // the routine is handed that pointer.
    if (!object->GetObjectPtr(context, target) || target.object == nullptr)
    {
        // The status is set without a code of this function's own, unlike in the text height
        // function below, so the reason already recorded stands.
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyStringRef owner = nullptr;
    RyExecEngine::EvalOwner(context, target.object, owner);
    if (context.HasError() || owner == nullptr) return;
    Store(owner, r_value);
}

RyParseStatus RyTextHeightSumFunction::Parse(RyTokenScanner &scanner, bool)
{
    return ParseObjectArgument(scanner, object);
}

void RyTextHeightSumFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyObjectPart target;
    if (!object->GetObjectPtr(context, target) || target.object == nullptr)
    {
        // Here an object that cannot be resolved gets this function's own code.
        context.Throw(kRyExecErrorTextHeightSumObject);
        return;
    }
    uint32_t height = 0;
    // The part id goes along with the object, since the resolver fills both and the routine takes
    // the pair. A height of 0 is stored as a normal answer.
    RyExecLegacy::EvalTextHeightSum(context, target.object, target.part_id, height);
    if (context.HasError()) return;
    Store(height, r_value);
}

RyParseStatus RyExistsFunction::Parse(RyTokenScanner &scanner, bool)
{
    return ParseObjectArgument(scanner, object);
}

void RyExistsFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    bool exists = false;
    // The unresolved object expression itself goes to the routine. Resolving it here first, as the
    // two functions above do, would turn a missing object into an error before the question could
    // be answered.
    RyExecInterface::EvalThereIsObject(context, object.get(), exists);
    if (context.HasError()) return;
    Store(exists, r_value);
}

RyParseStatus RyTopStackFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    RyExpression *parsed = nullptr;
    // The form with "the" is passed on to the helper here, where the command arguments function
    // deals with it beforehand. An index that was not written leaves the slot empty.
    RyParseStatus status = ParseOptionalParam(scanner, the_form, parsed);
    index.reset(parsed);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(kRyParseErrorTopStack, scanner);
    return kRyParseStatusError;
}

void RyTopStackFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyStringRef name = nullptr;
    // An absent index and an index of 0 are different requests: topStack() calls the plain
    // routine, while topStack(0) hands 0 to the one that takes a number.
    if (index == nullptr)
        RyExecInterface::EvalTopStack(context, name);
    else
    {
        uint32_t number;
        if (!context.EvalExprAsUInt(index.get(), kRyExecErrorTopStackIndex, number)) return;
        RyExecInterface::EvalTopStackOf(context, number, name);
    }
    // Both branches meet here, so a name that stayed null is not stored, whichever routine was
    // asked.
    if (context.HasError() || name == nullptr) return;
    Store(name, r_value);
}
