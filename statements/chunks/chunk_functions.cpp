// The text and chunk functions.
#include "statements/chunks/chunk_functions.h"

#include <memory>
#include <new>

#include "exec/interface/interface.h"
#include "exec/math/logic.h"
#include "exec/text/filters.h"
#include "exec/text/strings.h"
#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "script/diagnostic_list.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "statements/chunks/chunk.h"
#include "statements/language/statement_words.h"

namespace
{

// The kParse codes go into the diagnostic list while a written form is parsed, and the kExec codes
// go to the context while its operands are evaluated. Some codes serve two callers:
// kParseErrorCharToNum and kExecErrorCharToNum belong to both the native and the code point
// conversion, so changing one of them changes both functions.
enum : uint16_t
{
    kParseErrorCharToNum = 31,
    kParseErrorIsNumber = 207,
    kParseErrorMatch = 237,
    kParseErrorMerge = 244,
    kParseErrorNumToChar = 257,
    kParseErrorOpen = 124,
    kParseErrorClose = 125,
    kParseErrorOffset = 258,
    kParseErrorReplaceText = 342,
    kParseErrorToLower = 420,
    kParseErrorToUpper = 422,
    kParseErrorNumToByte = 474,
    kParseErrorByteToNum = 475,
    kParseErrorMeasureObject = 531,
    kParseErrorMeasureText = 532,
    kParseErrorMeasureMode = 533,
    kParseErrorNormalizeText = 544,
    kParseErrorCodepointProperty = 545,
    kParseErrorBidiDirection = 552,

    kExecErrorCharToNum = 59,
    kExecErrorMeasureOperand = 73,
    kExecErrorIsNumber = 273,
    kExecErrorMatchContainer = 299,
    kExecErrorMatchText = 300,
    kExecErrorMatchPattern = 301,
    kExecErrorMerge = 310,
    kExecErrorNumToChar = 341,
    kExecErrorOffsetSkip = 364,
    kExecErrorOffsetNeedle = 365,
    kExecErrorOffsetText = 366,
    kExecErrorReplacePattern = 501,
    kExecErrorReplaceText = 502,
    kExecErrorToLower = 597,
    kExecErrorToUpper = 599,
    kExecErrorByteToNum = 667,
    kExecErrorNumToByte = 668,
    kExecErrorNormalForm = 838,
    kExecErrorNormalizeText = 839,
    kExecErrorMeasureObject = 797,
    kExecErrorCodepoint = 840,
    kExecErrorPropertyName = 841,
    kExecErrorBidiDirection = 844,
};

using OffsetRoutine = void (*)(RyExecContext &, RyStringRef, RyStringRef, uint32_t, uint32_t &);

// Maps a chunk type to the routine that searches in units of that type. All the routines share one
// signature, so Eval can call the result without knowing the type. A type with no case of its own
// goes to EvalOffset. The byte type never gets here, because Eval handles it first with data
// operands instead of text.
OffsetRoutine OffsetRoutineOf(uint32_t chunk_type)
{
    switch (chunk_type)
    {
    case RyExecStrings::kChunkLine:
        return RyExecStrings::EvalLineOffset;
    case RyExecStrings::kChunkParagraph:
        return RyExecStrings::EvalParagraphOffset;
    case RyExecStrings::kChunkSentence:
        return RyExecStrings::EvalSentenceOffset;
    case RyExecStrings::kChunkItem:
        return RyExecStrings::EvalItemOffset;
    case RyExecStrings::kChunkWord:
        return RyExecStrings::EvalWordOffset;
    case RyExecStrings::kChunkTrueWord:
        return RyExecStrings::EvalTrueWordOffset;
    case RyExecStrings::kChunkToken:
        return RyExecStrings::EvalTokenOffset;
    case RyExecStrings::kChunkCodepoint:
        return RyExecStrings::EvalCodepointOffset;
    case RyExecStrings::kChunkCodeunit:
        return RyExecStrings::EvalCodeunitOffset;
    default:
        return RyExecStrings::EvalOffset;
    }
}

// Reads the next token when it has the class; any other token is given back.
bool SkipClass(RyTokenScanner &scanner, RyTokenClass wanted)
{
    RyTokenClass token_class;
    // When Next itself fails there is no token to give back, so Backup is called only for a token
    // that was read and has the wrong class. Callers can therefore test for an optional comma and
    // carry on from the same place.
    if (scanner.Next(token_class) != kRyParseStatusNormal) return false;
    if (token_class == wanted) return true;
    (void)scanner.Backup();
    return false;
}

} // namespace

RyParseStatus RyChunkOffsetFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    RyExpression *needle = nullptr, *text = nullptr, *skip = nullptr;
    RyParseStatus status = ParseTwoOrThreeParams(scanner, needle, text, skip);
    // The slots take the parsed expressions before the status is tested, so operands read ahead of
    // a syntax error belong to the node and go away with it. With only two arguments skip stays
    // null, which Eval reads as nothing to skip.
    m_needle.reset(needle);
    m_text.reset(text);
    m_skip.reset(skip);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(kParseErrorOffset, scanner);
    return kRyParseStatusError;
}

// Evaluates the skip count first, then the needle, then the text, and stops at the first operand
// that fails. r_value is written only at the end, after the search has finished without an error.
void RyChunkOffsetFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    uint32_t skip = 0;
    // A missing third argument leaves skip at 0. One that is present but does not evaluate to an
    // unsigned number ends the function under its own code.
    if (m_skip != nullptr && !context.EvalExprAsUInt(m_skip.get(), kExecErrorOffsetSkip, skip))
        return;
    uint32_t offset = 0;
    // Bytes are searched in data, not in text, so both operands are evaluated as data and no
    // character conversion comes between the caller's bytes and the search.
    if (chunk_type == RyExecStrings::kChunkByte)
    {
        RyOwned<RyData> needle, data;
        if (!context.EvalExprAsData(m_needle.get(), kExecErrorOffsetNeedle, needle.out()) ||
            !context.EvalExprAsData(m_text.get(), kExecErrorOffsetText, data.out()))
            return;
        RyExecStrings::EvalByteOffset(context, needle, data, skip, offset);
    }
    else
    {
        RyTextOperand needle, text;
        if (!EvalText(context, m_needle.get(), kExecErrorOffsetNeedle, needle) ||
            !EvalText(context, m_text.get(), kExecErrorOffsetText, text))
            return;
        OffsetRoutineOf(chunk_type)(context, needle, text, skip, offset);
    }
    if (context.HasError()) return;
    // The value and its type tag are set together, since the tag tells readers of r_value which
    // member holds the result.
    r_value.uint_value = offset;
    r_value.type = kRyExecValueTypeUInt;
}

// Parses a free list of parameters instead of a fixed number of expressions, because any number of
// containers may follow the text and the pattern. The first two are required and the rest are
// optional.
RyParseStatus RyMatchFunction::Parse(RyTokenScanner &scanner, bool)
{
    // A backslash before a quote stays inside the literal, as regular expressions need.
    scanner.SetEscapes(true);
    RyParseStatus status = ParseFreeList(scanner, kParseErrorMatch, parameters.Slot());
    // Escapes are switched off before the status is tested. If an early return came first, a
    // failed list would leave the scanner reading the literals after it with escapes on.
    scanner.SetEscapes(false);
    if (status != kRyParseStatusNormal) return status;
    RyParameter *first = parameters.GetFirst();
    // The list may parse well and still be too short. A text without a pattern is rejected here,
    // and Eval relies on this when it uses the first and second parameters without a null check.
    if (first == nullptr || first->GetNext() == nullptr)
    {
        RyParseErrors->Add(kParseErrorMatch, GetLine(), GetColumn());
        return kRyParseStatusError;
    }
    return kRyParseStatusNormal;
}

// Works in four steps: the source becomes a string, the pattern is evaluated, the filter fills one
// slot for each container, and the slots are stored if there was a match. The containers are
// evaluated only in the last step, so a failed match leaves them untouched.
void RyMatchFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyParameter *first = parameters.GetFirst();
    RyOwned<RyValue> source;
    if (!first->EvalArgument(context, source.out()))
    {
        context.Throw(kExecErrorMatchText);
        return;
    }
    // Binary data is matched as one character per byte.
    RyOwned<RyString> text;
    bool converted;
    if (RyValueGetTypeCode(source) == kRyValueTypeCodeData)
    {
        converted = RyStringCreateWithDataAsLatin1(RyValueAs<RyData>(source.get()), text.out());
        // The failed conversion left an error of the foundation library behind. It is cleared so
        // that the failure is reported once, through the context, by the Throw below.
        if (!converted) RyErrorReset();
    }
    else
        converted = context.ConvertToString(source, text.out());
    if (!converted)
    {
        context.Throw(kExecErrorMatchText);
        return;
    }
    RyParameter *second = first->GetNext();
    RyOwned<RyString> pattern;
    if (!second->EvalAsString(context, pattern.out()))
    {
        context.Throw(kExecErrorMatchPattern);
        return;
    }
    uint32_t count = 0;
    // Counts the containers after the pattern. With a text, a pattern and two containers the count
    // is 2, and with only the text and the pattern it is 0.
    for (RyParameter *p = second->GetNext(); p != nullptr; p = p->GetNext())
        count++;
    // The trailing parentheses set every slot to null, so a group the filter does not fill can be
    // told apart later. The extra element keeps the array from having zero length when there are
    // no containers.
    std::unique_ptr<RyStringRef[]> slots(new (std::nothrow) RyStringRef[count + 1]());
    std::unique_ptr<RyOwned<RyString>[]> held(new (std::nothrow) RyOwned<RyString>[count + 1]);
    if (slots == nullptr || held == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    bool matched = false;
    if (chunk)
        RyExecFilters::EvalMatchChunk(context, text, pattern, slots.get(), count, matched);
    else
        RyExecFilters::EvalMatchText(context, text, pattern, slots.get(), count, matched);
    // The strings the filter made are handed to their owners before the error test. Testing first
    // would return with the filled slots still bare references that nothing releases.
    for (uint32_t i = 0; i < count; i++)
        held[i].reset(slots[i]);
    if (context.HasError()) return;
    if (matched)
    {
        uint32_t index = 0;
        // The containers and the held strings are walked in step, so the first container after the
        // pattern gets index 0.
        for (RyParameter *p = second->GetNext(); p != nullptr; p = p->GetNext(), index++)
        {
            RyContainer container;
            // A slot the filter left null, such as that of a group that took no part in the match,
            // is stored as the empty string, so the container does not keep its old value.
            RyValueRef value =
                held[index] != nullptr ? RyValueOf(held[index].get()) : RyValueOf(kRyEmptyString);
            // Containers are set one after another from left to right. If the third cannot be set,
            // the first two already have their new values and stay that way.
            if (!p->EvalContainer(context, container) || !container.SetValue(value))
            {
                context.Throw(kExecErrorMatchContainer);
                return;
            }
        }
    }
    // A text that does not match is an ordinary false result, not an error.
    r_value.flag = matched;
    r_value.type = kRyExecValueTypeBool;
}

RyParseStatus RyReplaceTextFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    RyExpression *text = nullptr, *pattern = nullptr, *replacement = nullptr;
    RyParseStatus status = ParseThreeParams(scanner, text, pattern, replacement);
    // All three slots are filled whatever the status, so a list that breaks off after the first
    // argument still has an owner for what was read.
    m_text.reset(text);
    m_pattern.reset(pattern);
    m_replacement.reset(replacement);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(kParseErrorReplaceText, scanner);
    return kRyParseStatusError;
}

void RyReplaceTextFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> text, pattern, replacement, result;
    // The operands are evaluated in written order. The text and the replacement report the same
    // code when they fail, and only the pattern has a code of its own.
    if (!context.EvalExprAsString(m_text.get(), kExecErrorReplaceText, text.out()) ||
        !context.EvalExprAsString(m_pattern.get(), kExecErrorReplacePattern, pattern.out()) ||
        !context.EvalExprAsString(m_replacement.get(), kExecErrorReplaceText, replacement.out()))
        return;
    RyExecFilters::EvalReplaceText(context, text, pattern, replacement, result.out());
    // A null result without an error also ends here, leaving r_value as the caller passed it.
    if (context.HasError() || result == nullptr) return;
    // take gives up the local ownership, so the reference passes to r_value and is not released
    // when result goes out of scope.
    RyExecValueSetWithValueRef(r_value, RyValueOf(result.take()));
}

RyParseStatus RyNormalizeTextFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    RyExpression *text = nullptr, *form = nullptr;
    RyParseStatus status = ParseTwoParams(scanner, text, form);
    m_text.reset(text);
    m_form.reset(form);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(kParseErrorNormalizeText, scanner);
    return kRyParseStatusError;
}

// Both operands are evaluated as strings. The name of the form is not checked here but handed on
// as it is to EvalNormalizeText, which reports through the context.
void RyNormalizeTextFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> text, form, result;
    if (!context.EvalExprAsString(m_text.get(), kExecErrorNormalizeText, text.out()) ||
        !context.EvalExprAsString(m_form.get(), kExecErrorNormalForm, form.out()))
        return;
    RyExecStrings::EvalNormalizeText(context, text, form, result.out());
    if (context.HasError() || result == nullptr) return;
    RyExecValueSetWithValueRef(r_value, RyValueOf(result.take()));
}

RyParseStatus RyCodepointPropertyFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    RyExpression *character = nullptr, *property = nullptr;
    RyParseStatus status = ParseTwoParams(scanner, character, property);
    m_character.reset(character);
    m_property.reset(property);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(kParseErrorCodepointProperty, scanner);
    return kRyParseStatusError;
}

void RyCodepointPropertyFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> character, property;
    if (!context.EvalExprAsString(m_character.get(), kExecErrorCodepoint, character.out()) ||
        !context.EvalExprAsString(m_property.get(), kExecErrorPropertyName, property.out()))
        return;
    // The property's value may be of any type, so it is a plain value reference instead of an
    // owned string. It goes directly into r_value once the error and null tests have passed.
    RyValueRef value = nullptr;
    RyExecStrings::EvalCodepointProperty(context, character, property, value);
    if (context.HasError() || value == nullptr) return;
    RyExecValueSetWithValueRef(r_value, value);
}

// Reads the parentheses and commas itself, because the second argument is an object chunk and not
// an expression, which the shared parameter helpers do not handle. The form is a text, an object
// and an optional mode, and each part that goes wrong has its own parse code.
RyParseStatus RyMeasureTextFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    if (!SkipClass(scanner, kRyCharClassOpenParenthesis))
        return RyStatementFail(scanner, kParseErrorOpen);
    RyExpression *text = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, false, text);
    m_text.reset(text);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorMeasureText);
    if (!SkipClass(scanner, kRyCharClassComma))
        return RyStatementFail(scanner, kParseErrorMeasureObject);
    auto *object = new (std::nothrow) RyChunk(false);
    // The slot owns the chunk before it is parsed, so a failed parse leaves nothing behind. The
    // null test comes first in the condition below because the allocation may fail.
    m_object.reset(object);
    if (object == nullptr || object->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorMeasureObject);
    // The chunk parser gives back the first token it cannot use once its object is complete, so a
    // comma after the object is still there to be read. Without a comma m_mode stays null.
    if (SkipClass(scanner, kRyCharClassComma))
    {
        RyExpression *mode = nullptr;
        status = scanner.ParseExpression(false, false, mode);
        m_mode.reset(mode);
        if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorMeasureMode);
    }
    if (!SkipClass(scanner, kRyCharClassCloseParenthesis))
        return RyStatementFail(scanner, kParseErrorClose);
    return kRyParseStatusNormal;
}

// Resolves the object before it evaluates the text or the mode, so a missing object is reported
// even when the other operands would fail too. m_object is used without a null test because Parse
// succeeds only with a chunk in place.
void RyMeasureTextFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyObjectPart object;
    if (!m_object->GetObjectPtr(context, object))
    {
        context.Throw(kExecErrorMeasureObject);
        return;
    }
    RyOwned<RyValue> text;
    RyOwned<RyString> mode, result;
    if (!context.EvalExprAsValue(m_text.get(), kExecErrorMeasureOperand, text.out())) return;
    // Without a mode argument the mode string stays null and is passed on like that, which leaves
    // the choice of the default to the measuring routine.
    if (m_mode != nullptr &&
        !context.EvalExprAsString(m_mode.get(), kExecErrorMeasureOperand, mode.out()))
        return;
    RyExecInterface::EvalMeasureText(context, text, object.object, mode, unicode, result.out());
    if (context.HasError() || result == nullptr) return;
    RyExecValueSetWithValueRef(r_value, RyValueOf(result.take()));
}

// The conversion classes differ only in the two codes and the routine they give to their base,
// which does the parsing and the evaluation. A new conversion from text to text needs no more than
// another constructor like this one.
RyToUpperFunction::RyToUpperFunction()
    : RyConversionFunction(kParseErrorToUpper, kExecErrorToUpper, RyExecStrings::EvalToUpper)
{
}

RyToLowerFunction::RyToLowerFunction()
    : RyConversionFunction(kParseErrorToLower, kExecErrorToLower, RyExecStrings::EvalToLower)
{
}

RyMergeFunction::RyMergeFunction()
    : RyConversionFunction(kParseErrorMerge, kExecErrorMerge, RyExecStrings::EvalMerge)
{
}

RyBidiDirectionFunction::RyBidiDirectionFunction()
    : RyConversionFunction(kParseErrorBidiDirection, kExecErrorBidiDirection,
                           RyExecStrings::EvalBidiDirection)
{
}

// ParseOneArgument is given the parse code to report with, so nothing is added to the diagnostics
// here. The argument is stored before the status is returned, and a failed parse cannot lose it.
RyParseStatus RyTextToNumberFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, m_parse_code, parsed);
    m_argument.reset(parsed);
    return status;
}

void RyTextToNumberFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> text;
    if (!context.EvalExprAsString(m_argument.get(), m_code, text.out())) return;
    uint32_t number = 0;
    m_routine(context, text, number);
    if (context.HasError()) return;
    // The routine always fills an unsigned number, and m_signed decides only which member and tag
    // carry it. Small results such as 65 are the same either way, while 4294967295 would read as
    // -1 with the integer tag.
    if (m_signed)
    {
        r_value.int_value = static_cast<int32_t>(number);
        r_value.type = kRyExecValueTypeInt;
        return;
    }
    r_value.uint_value = number;
    r_value.type = kRyExecValueTypeUInt;
}

// Shares its codes with the code point version below, so an error does not tell the two apart.
// They differ in the routine alone.
RyNativeCharToNumFunction::RyNativeCharToNumFunction()
    : RyTextToNumberFunction(kParseErrorCharToNum, kExecErrorCharToNum,
                             RyExecStrings::EvalNativeCharToNum, false)
{
}

RyCodepointToNumFunction::RyCodepointToNumFunction()
    : RyTextToNumberFunction(kParseErrorCharToNum, kExecErrorCharToNum,
                             RyExecStrings::EvalCodepointToNum, false)
{
}

// The only one of these conversions that passes true, so its result is tagged as an integer. Its
// argument is still evaluated as a string, like the others.
RyByteToNumFunction::RyByteToNumFunction()
    : RyTextToNumberFunction(kParseErrorByteToNum, kExecErrorByteToNum,
                             RyExecStrings::EvalByteToNum, true)
{
}

RyParseStatus RyNumberToTextFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, m_parse_code, parsed);
    m_argument.reset(parsed);
    return status;
}

// The mirror of the text to number conversion: the argument must evaluate to an unsigned number,
// or the function ends with m_code before the routine is called.
void RyNumberToTextFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    uint32_t number;
    if (!context.EvalExprAsUInt(m_argument.get(), m_code, number)) return;
    RyOwned<RyString> result;
    m_routine(context, number, result.out());
    if (context.HasError() || result == nullptr) return;
    RyExecValueSetWithValueRef(r_value, RyValueOf(result.take()));
}

RyNumToNativeCharFunction::RyNumToNativeCharFunction()
    : RyNumberToTextFunction(kParseErrorNumToChar, kExecErrorNumToChar,
                             RyExecStrings::EvalNumToNativeChar)
{
}

RyNumToCodepointFunction::RyNumToCodepointFunction()
    : RyNumberToTextFunction(kParseErrorNumToChar, kExecErrorNumToChar,
                             RyExecStrings::EvalNumToCodepoint)
{
}

// Does not derive from RyNumberToTextFunction, because the argument is signed and the result is
// data, and that base fixes both as an unsigned number and a string.
RyParseStatus RyNumToByteFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kParseErrorNumToByte, parsed);
    m_argument.reset(parsed);
    return status;
}

void RyNumToByteFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    int32_t number;
    if (!context.EvalExprAsInt(m_argument.get(), kExecErrorNumToByte, number)) return;
    RyOwned<RyData> result;
    RyExecStrings::EvalNumToByte(context, number, result.out());
    if (context.HasError() || result == nullptr) return;
    RyExecValueSetWithValueRef(r_value, RyValueOf(result.take()));
}

RyParseStatus RyIsNumberFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kParseErrorIsNumber, parsed);
    m_argument.reset(parsed);
    return status;
}

// The operand only has to evaluate as a string. A text that is not a number gives false and no
// error, so scripts can test a value before they use it.
void RyIsNumberFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> text;
    if (!context.EvalExprAsString(m_argument.get(), kExecErrorIsNumber, text.out())) return;
    bool result = false;
    RyExecLogic::EvalIsNumber(context, text, result);
    if (context.HasError()) return;
    r_value.flag = result;
    r_value.type = kRyExecValueTypeBool;
}
