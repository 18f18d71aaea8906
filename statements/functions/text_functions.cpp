// The text, digest, binary-record and rounding functions.
#include "statements/functions/text_functions.h"

#include <memory>
#include <new>

#include "exec/clipboard/pasteboard.h"
#include "exec/math/math.h"
#include "exec/text/arrays.h"
#include "exec/text/filters.h"
#include "exec/text/strings.h"
#include "script/diagnostic_list.h"
#include "script/keyword_tables.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "statements/chunks/data_property_word.h"

namespace
{

// Parse codes are recorded while the script is read, execution codes while it runs. binaryDecode
// has one parse code but three execution codes, so that a failure tells the format, the data and
// the variables apart.
enum : uint16_t
{
    kParseErrorBinaryDecode = 28,
    kParseErrorCharToNum = 31,
    kParseErrorFormat = 140,
    kParseErrorKeys = 209,
    kParseErrorLength = 213,
    kParseErrorMax = 239,
    kParseErrorMd5Digest = 241,
    kParseErrorMin = 245,
    kParseErrorNumToChar = 257,
    kParseErrorRound = 354,
    kParseErrorSha1Digest = 498,

    kExecErrorBinaryDecodeVariable = 45,
    kExecErrorBinaryDecodeData = 47,
    kExecErrorBinaryDecodeFormat = 48,
    kExecErrorCharToNum = 59,
    kExecErrorFormat = 218,
    kExecErrorLength = 281,
    kExecErrorMax = 306,
    kExecErrorMd5Digest = 308,
    kExecErrorMin = 316,
    kExecErrorNumToChar = 341,
    kExecErrorRound = 469,
    kExecErrorSha1Digest = 718,
};

// Serves the routines that answer with a general value; where the type is fixed, Eval sets the
// value and its type directly.
void StoreValue(RyValueRef value, RyExecValue &r_value)
{
    RyExecValueSetWithValueRef(r_value, value);
}

// The value of one parameter, owned by the caller; false with `code` recorded on failure.
bool EvalParameterValue(RyExecContext &context, RyParameter *parameter, uint16_t code,
                        RyValueRef &r_value)
{
    if (parameter->EvalArgument(context, r_value)) return true;
    context.Throw(code);
    return false;
}

} // namespace

// ParseOneArgument is given the parse code, so its status is returned unchanged, unlike in
// RyRoundFunction::Parse, which records its code itself. The slot takes the expression whatever
// the status.
RyParseStatus RyLengthFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kParseErrorLength, parsed);
    argument.reset(parsed);
    return status;
}

void RyLengthFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyTextOperand text;
    if (!EvalText(context, argument.get(), kExecErrorLength, text)) return;
    uint32_t length = 0;
    RyExecStrings::EvalLength(context, text, length);
    if (context.HasError()) return;
    r_value.int_value = static_cast<int32_t>(length);
    r_value.type = kRyExecValueTypeInt;
}

RyParseStatus RyCharToNumFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kParseErrorCharToNum, parsed);
    argument.reset(parsed);
    return status;
}

void RyCharToNumFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyValue> operand;
    if (!context.EvalExprAsValue(argument.get(), kExecErrorCharToNum, operand.out())) return;
    RyValueRef result = nullptr;
    RyExecStrings::EvalCharToNum(context, operand, result);
    if (context.HasError() || result == nullptr) return;
    StoreValue(result, r_value);
}

RyParseStatus RyNumToCharFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kParseErrorNumToChar, parsed);
    argument.reset(parsed);
    return status;
}

void RyNumToCharFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    uint32_t code;
    if (!context.EvalExprAsUInt(argument.get(), kExecErrorNumToChar, code)) return;
    RyValueRef result = nullptr;
    RyExecStrings::EvalNumToChar(context, static_cast<int32_t>(code), result);
    if (context.HasError() || result == nullptr) return;
    StoreValue(result, r_value);
}

RyParseStatus RyFormatFunction::Parse(RyTokenScanner &scanner, bool)
{
    // A backslash before a quote stays inside the literal: the routine reads the escapes.
    scanner.SetEscapes(true);
    RyParseStatus status = ParseFreeList(scanner, kParseErrorFormat, parameters.Slot());
    // Switched off before the status is looked at, so that a failed parse does not leave escapes
    // on in the scanner.
    scanner.SetEscapes(false);
    // A normal status can still mean an empty list, but a format is required. Eval relies on this
    // check: it uses the first parameter without a null test.
    if (status == kRyParseStatusNormal && parameters.GetFirst() == nullptr)
    {
        RyParseErrors->Add(kParseErrorFormat, GetLine(), GetColumn());
        return kRyParseStatusError;
    }
    return status;
}

void RyFormatFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyParameter *first = parameters.GetFirst();
    RyOwned<RyString> format;
    if (!first->EvalAsString(context, format.out()))
    {
        context.Throw(kExecErrorFormat);
        return;
    }
    // The format is already evaluated, so the values start at the second parameter, which is null
    // when only a format was written.
    RyParameterValues values;
    if (!values.Eval(context, first->GetNext(), kExecErrorFormat)) return;
    RyStringRef result = nullptr;
    RyExecStrings::EvalFormat(context, format, values.Get(), values.GetCount(), result);
    if (context.HasError() || result == nullptr) return;
    r_value.value = RyValueOf(result);
    r_value.type = kRyExecValueTypeStringRef;
}

// The base class does the parsing and evaluation, with the two codes and the routine given here.
RyMd5DigestFunction::RyMd5DigestFunction()
    : RyConversionFunction(kParseErrorMd5Digest, kExecErrorMd5Digest, RyExecFilters::EvalMD5Digest)
{
}

RySha1DigestFunction::RySha1DigestFunction()
    : RyConversionFunction(kParseErrorSha1Digest, kExecErrorSha1Digest,
                           RyExecFilters::EvalSHA1Digest)
{
}

RyParseStatus RyBinaryDecodeFunction::Parse(RyTokenScanner &scanner, bool)
{
    RyParseStatus status = ParseFreeList(scanner, kParseErrorBinaryDecode, parameters.Slot());
    // As in RyFormatFunction, an empty list is refused because Eval uses the first parameter
    // unchecked. The bytes and the variables may be left out, and Eval tests for that.
    if (status == kRyParseStatusNormal && parameters.GetFirst() == nullptr)
    {
        RyParseErrors->Add(kParseErrorBinaryDecode, GetLine(), GetColumn());
        return kRyParseStatusError;
    }
    return status;
}

// Evaluates the format and the bytes, lets the routine fill an array with one slot for each
// variable, takes over those values and then stores them. The containers are resolved last, so a
// decode that ends in an error changes none of them.
void RyBinaryDecodeFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyParameter *first = parameters.GetFirst();
    RyOwned<RyString> format;
    if (!first->EvalAsString(context, format.out()))
    {
        context.Throw(kExecErrorBinaryDecodeFormat);
        return;
    }
    RyParameter *bytes_parameter = first->GetNext();
    RyOwned<RyData> bytes;
    if (bytes_parameter != nullptr)
    {
        RyOwned<RyValue> value;
        if (!EvalParameterValue(context, bytes_parameter, kExecErrorBinaryDecodeData, value.out()))
            return;
        if (!context.ConvertToData(value, bytes.out()))
        {
            context.Throw(kExecErrorBinaryDecodeData);
            return;
        }
    }
    RyParameter *variables = bytes_parameter != nullptr ? bytes_parameter->GetNext() : nullptr;
    uint32_t count = 0;
    for (RyParameter *p = variables; p != nullptr; p = p->GetNext())
        count++;
    // The trailing () sets the slots to null, so one that the routine leaves alone can be told
    // apart later. Three variables give a count of 3 and an array of 4; the extra element keeps
    // the array from being empty when no variable was written.
    std::unique_ptr<RyValueRef[]> slots(new (std::nothrow) RyValueRef[count + 1]());
    if (slots == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    uint32_t converted = 0;
    RyExecFilters::EvalBinaryDecode(context, format, bytes, slots.get(), count, converted);
    // The slots are ours whatever the routine answered.
    std::unique_ptr<RyOwned<RyValue>[]> held(new (std::nothrow) RyOwned<RyValue>[count + 1]);
    // This has to come before the error check below, which would otherwise return with the values
    // unreleased, since slots holds bare references. If the second array could not be allocated,
    // they are released one by one instead.
    for (uint32_t i = 0; i < count; i++)
    {
        if (held != nullptr)
            held[i].reset(slots[i]);
        else if (slots[i] != nullptr)
            RyValueRelease(slots[i]);
    }
    if (context.HasError()) return;
    if (held == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    uint32_t index = 0;
    // The variable and the index advance together, also on continue, so a null slot leaves its own
    // variable unchanged without shifting the rest. With variables a, b and c, a converted count
    // of 2 reaches a and b and leaves c alone. The test of p ends the loop if converted is larger
    // than the number of variables.
    for (RyParameter *p = variables; p != nullptr && index < converted; p = p->GetNext(), index++)
    {
        RyContainer container;
        if (held[index] == nullptr) continue;
        // Each container is resolved just before its store, so when one fails, the variables
        // before it have already been set and keep their new values.
        if (!p->EvalContainer(context, container))
        {
            context.Throw(kExecErrorBinaryDecodeVariable);
            break;
        }
        container.Set(context, held[index], kRyStoreReplace);
        if (context.HasError())
        {
            context.Throw(kExecErrorBinaryDecodeVariable);
            break;
        }
    }
    // The result is the routine's own count, so null slots that were skipped above do not lower
    // it.
    r_value.int_value = static_cast<int32_t>(converted);
    r_value.type = kRyExecValueTypeInt;
}

RyParseStatus RyRoundFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    RyExpression *first = nullptr, *second = nullptr;
    RyParseStatus status = ParseOneOrTwoParams(scanner, the_form, first, second);
    value.reset(first);
    precision.reset(second);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(kParseErrorRound, scanner);
    return kRyParseStatusError;
}

void RyRoundFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    double operand, places = 0, result;
    if (!context.EvalExprAsDouble(value.get(), kExecErrorRound, operand)) return;
    // A precision that was not written selects the one-argument routine; a written 0 still goes
    // through EvalRoundToPrecision.
    if (precision != nullptr)
    {
        if (!context.EvalExprAsDouble(precision.get(), kExecErrorRound, places)) return;
        RyExecMath::EvalRoundToPrecision(context, operand, places, result);
    }
    else
        RyExecMath::EvalRound(context, operand, result);
    // result has no initial value, so it is read only once the routine is known to have raised no
    // error.
    if (context.HasError()) return;
    r_value.number = result;
    r_value.type = kRyExecValueTypeDouble;
}

RyMaxFunction::RyMaxFunction()
    : RyStatisticsFunction(kParseErrorMax, kExecErrorMax, RyExecMath::EvalMax)
{
}

// Differs from the maximum only in its codes and routine; the base class does the rest for both.
RyMinFunction::RyMinFunction()
    : RyStatisticsFunction(kParseErrorMin, kExecErrorMin, RyExecMath::EvalMin)
{
}

RyParseStatus RyKeysFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    // "of the" or "(the" and a drag or clipboard data property; "the" and another word is 209.
    RyTokenScanner::Mark start = scanner.GetMark();
    // Becomes true only when an opening parenthesis was the token taken. That test sits behind
    // !the_form, so the "the" form looks only for "of" here.
    bool parenthesis = false;
    if (scanner.SkipKeyword(kRyKeywordTableFactors, kRyKeywordTypeOf, 0) == kRyParseStatusNormal ||
        (!the_form &&
         (parenthesis = scanner.SkipKeyword(kRyKeywordTableFactors, kRyKeywordTypeOpenParenthesis,
                                            0) == kRyParseStatusNormal)))
    {
        // A negative answer is a parse error, a positive one is the data property, and zero means
        // that an ordinary argument follows.
        int32_t property = RyReadDataPropertyWord(scanner);
        if (property < 0)
        {
            RyParseErrors->AddFromScanner(kParseErrorKeys, scanner);
            return kRyParseStatusError;
        }
        if (property > 0)
        {
            // argument stays null in this case; Eval tests data_property first and returns without
            // using it.
            data_property = uint32_t(property);
            if (parenthesis)
                (void)scanner.SkipKeyword(kRyKeywordTableFactors, kRyKeywordTypeCloseParenthesis,
                                          0);
            return kRyParseStatusNormal;
        }
    }
    // Gives back the "of" or the parenthesis taken above, because ParseOneArgument has to read the
    // argument from its beginning, with that token included.
    scanner.ReturnTo(start);
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kParseErrorKeys, parsed);
    argument.reset(parsed);
    return status;
}

void RyKeysFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    if (data_property != 0)
    {
        RyStringRef keys = nullptr;
        RyExecPasteboard::EvalDataKeys(context, data_property, keys);
        if (context.HasError() || keys == nullptr) return;
        r_value.value = RyValueOf(keys);
        r_value.type = kRyExecValueTypeStringRef;
        return;
    }
    RyOwned<RyArray> array;
    // No result is tested here: an error raised by the argument is caught by the HasError check
    // after the routine has run.
    context.EvalExprAsArrayOrEmpty(argument.get(), array.out());
    RyStringRef keys = nullptr;
    RyExecArrays::EvalKeys(context, array, keys);
    if (context.HasError() || keys == nullptr) return;
    r_value.value = RyValueOf(keys);
    r_value.type = kRyExecValueTypeStringRef;
}
