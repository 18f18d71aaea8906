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
#include "script/error_numbers.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "statements/chunks/chunk.h"
#include "statements/language/statement_words.h"

namespace
{

using OffsetRoutine = void (*)(RyExecContext &, RyStringRef, RyStringRef, uint32_t, uint32_t &);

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
    m_needle.reset(needle);
    m_text.reset(text);
    m_skip.reset(skip);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(kRyParseErrorOffset, scanner);
    return kRyParseStatusError;
}

void RyChunkOffsetFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    uint32_t skip = 0;
    if (m_skip != nullptr && !context.EvalExprAsUInt(m_skip.get(), kRyExecErrorOffsetSkip, skip))
        return;
    uint32_t offset = 0;
    if (chunk_type == RyExecStrings::kChunkByte)
    {
        RyOwned<RyData> needle, data;
        if (!context.EvalExprAsData(m_needle.get(), kRyExecErrorOffsetNeedle, needle.out()) ||
            !context.EvalExprAsData(m_text.get(), kRyExecErrorOffsetText, data.out()))
            return;
        RyExecStrings::EvalByteOffset(context, needle, data, skip, offset);
    }
    else
    {
        RyTextOperand needle, text;
        if (!EvalText(context, m_needle.get(), kRyExecErrorOffsetNeedle, needle) ||
            !EvalText(context, m_text.get(), kRyExecErrorOffsetText, text))
            return;
        OffsetRoutineOf(chunk_type)(context, needle, text, skip, offset);
    }
    if (context.HasError()) return;
    r_value.uint_value = offset;
    r_value.type = kRyExecValueTypeUInt;
}

RyParseStatus RyMatchFunction::Parse(RyTokenScanner &scanner, bool)
{
    // A backslash before a quote stays inside the literal, as regular expressions need.
    scanner.SetEscapes(true);
    RyParseStatus status = ParseFreeList(scanner, kRyParseErrorMatch, parameters.Slot());
    scanner.SetEscapes(false);
    if (status != kRyParseStatusNormal) return status;
    RyParameter *first = parameters.GetFirst();
    if (first == nullptr || first->GetNext() == nullptr)
    {
        RyParseErrors->Add(kRyParseErrorMatch, GetLine(), GetColumn());
        return kRyParseStatusError;
    }
    return kRyParseStatusNormal;
}

void RyMatchFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyParameter *first = parameters.GetFirst();
    RyOwned<RyValue> source;
    if (!first->EvalArgument(context, source.out()))
    {
        context.Throw(kRyExecErrorMatchText);
        return;
    }
    // Binary data is matched as one character per byte.
    RyOwned<RyString> text;
    bool converted;
    if (RyValueGetTypeCode(source) == kRyValueTypeCodeData)
    {
        converted = RyStringCreateWithDataAsLatin1(RyValueAs<RyData>(source.get()), text.out());
        if (!converted) RyErrorReset();
    }
    else
        converted = context.ConvertToString(source, text.out());
    if (!converted)
    {
        context.Throw(kRyExecErrorMatchText);
        return;
    }
    RyParameter *second = first->GetNext();
    RyOwned<RyString> pattern;
    if (!second->EvalAsString(context, pattern.out()))
    {
        context.Throw(kRyExecErrorMatchPattern);
        return;
    }
    uint32_t count = 0;
    for (RyParameter *p = second->GetNext(); p != nullptr; p = p->GetNext())
        count++;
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
    for (uint32_t i = 0; i < count; i++)
        held[i].reset(slots[i]);
    if (context.HasError()) return;
    if (matched)
    {
        uint32_t index = 0;
        for (RyParameter *p = second->GetNext(); p != nullptr; p = p->GetNext(), index++)
        {
            RyContainer container;
            RyValueRef value =
                held[index] != nullptr ? RyValueOf(held[index].get()) : RyValueOf(kRyEmptyString);
            if (!p->EvalContainer(context, container) || !container.SetValue(value))
            {
                context.Throw(kRyExecErrorMatchContainer);
                return;
            }
        }
    }
    r_value.flag = matched;
    r_value.type = kRyExecValueTypeBool;
}

RyParseStatus RyReplaceTextFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    RyExpression *text = nullptr, *pattern = nullptr, *replacement = nullptr;
    RyParseStatus status = ParseThreeParams(scanner, text, pattern, replacement);
    m_text.reset(text);
    m_pattern.reset(pattern);
    m_replacement.reset(replacement);
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(kRyParseErrorReplaceText, scanner);
    return kRyParseStatusError;
}

void RyReplaceTextFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> text, pattern, replacement, result;
    if (!context.EvalExprAsString(m_text.get(), kRyExecErrorReplaceText, text.out()) ||
        !context.EvalExprAsString(m_pattern.get(), kRyExecErrorReplacePattern, pattern.out()) ||
        !context.EvalExprAsString(m_replacement.get(), kRyExecErrorReplaceText, replacement.out()))
        return;
    RyExecFilters::EvalReplaceText(context, text, pattern, replacement, result.out());
    if (context.HasError() || result == nullptr) return;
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
    RyParseErrors->AddFromScanner(kRyParseErrorNormalizeText, scanner);
    return kRyParseStatusError;
}

void RyNormalizeTextFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> text, form, result;
    if (!context.EvalExprAsString(m_text.get(), kRyExecErrorNormalizeText, text.out()) ||
        !context.EvalExprAsString(m_form.get(), kRyExecErrorNormalForm, form.out()))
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
    RyParseErrors->AddFromScanner(kRyParseErrorCodepointProperty, scanner);
    return kRyParseStatusError;
}

void RyCodepointPropertyFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> character, property;
    if (!context.EvalExprAsString(m_character.get(), kRyExecErrorCodepoint, character.out()) ||
        !context.EvalExprAsString(m_property.get(), kRyExecErrorCodepointProperty, property.out()))
        return;
    RyValueRef value = nullptr;
    RyExecStrings::EvalCodepointProperty(context, character, property, value);
    if (context.HasError() || value == nullptr) return;
    RyExecValueSetWithValueRef(r_value, value);
}

RyParseStatus RyMeasureTextFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    if (!SkipClass(scanner, kRyCharClassOpenParenthesis))
        return RyStatementFail(scanner, kRyParseErrorNoOpenParenthesis);
    RyExpression *text = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, false, text);
    m_text.reset(text);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kRyParseErrorMeasureText);
    if (!SkipClass(scanner, kRyCharClassComma))
        return RyStatementFail(scanner, kRyParseErrorMeasureObject);
    auto *object = new (std::nothrow) RyChunk(false);
    m_object.reset(object);
    if (object == nullptr || object->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorMeasureObject);
    if (SkipClass(scanner, kRyCharClassComma))
    {
        RyExpression *mode = nullptr;
        status = scanner.ParseExpression(false, false, mode);
        m_mode.reset(mode);
        if (status != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorMeasureMode);
    }
    if (!SkipClass(scanner, kRyCharClassCloseParenthesis))
        return RyStatementFail(scanner, kRyParseErrorNoCloseParenthesis);
    return kRyParseStatusNormal;
}

void RyMeasureTextFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyObjectPart object;
    if (!m_object->GetObjectPtr(context, object))
    {
        context.Throw(kRyExecErrorMeasureObject);
        return;
    }
    RyOwned<RyValue> text;
    RyOwned<RyString> mode, result;
    if (!context.EvalExprAsValue(m_text.get(), kRyExecErrorMeasureOperand, text.out())) return;
    if (m_mode != nullptr &&
        !context.EvalExprAsString(m_mode.get(), kRyExecErrorMeasureOperand, mode.out()))
        return;
    RyExecInterface::EvalMeasureText(context, text, object.object, mode, unicode, result.out());
    if (context.HasError() || result == nullptr) return;
    RyExecValueSetWithValueRef(r_value, RyValueOf(result.take()));
}

RyToUpperFunction::RyToUpperFunction()
    : RyConversionFunction(kRyParseErrorToUpper, kRyExecErrorToUpper, RyExecStrings::EvalToUpper)
{
}

RyToLowerFunction::RyToLowerFunction()
    : RyConversionFunction(kRyParseErrorToLower, kRyExecErrorToLower, RyExecStrings::EvalToLower)
{
}

RyMergeFunction::RyMergeFunction()
    : RyConversionFunction(kRyParseErrorMerge, kRyExecErrorMerge, RyExecStrings::EvalMerge)
{
}

RyBidiDirectionFunction::RyBidiDirectionFunction()
    : RyConversionFunction(kRyParseErrorBidiDirection, kRyExecErrorBidiDirection,
                           RyExecStrings::EvalBidiDirection)
{
}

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
    if (m_signed)
    {
        r_value.int_value = static_cast<int32_t>(number);
        r_value.type = kRyExecValueTypeInt;
        return;
    }
    r_value.uint_value = number;
    r_value.type = kRyExecValueTypeUInt;
}

RyNativeCharToNumFunction::RyNativeCharToNumFunction()
    : RyTextToNumberFunction(kRyParseErrorCharToNum, kRyExecErrorCharToNum,
                             RyExecStrings::EvalNativeCharToNum, false)
{
}

RyCodepointToNumFunction::RyCodepointToNumFunction()
    : RyTextToNumberFunction(kRyParseErrorCharToNum, kRyExecErrorCharToNum,
                             RyExecStrings::EvalCodepointToNum, false)
{
}

RyByteToNumFunction::RyByteToNumFunction()
    : RyTextToNumberFunction(kRyParseErrorByteToNum, kRyExecErrorByteToNum,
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
    : RyNumberToTextFunction(kRyParseErrorNumToChar, kRyExecErrorNumToChar,
                             RyExecStrings::EvalNumToNativeChar)
{
}

RyNumToCodepointFunction::RyNumToCodepointFunction()
    : RyNumberToTextFunction(kRyParseErrorNumToChar, kRyExecErrorNumToChar,
                             RyExecStrings::EvalNumToCodepoint)
{
}

RyParseStatus RyNumToByteFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kRyParseErrorNumToByte, parsed);
    m_argument.reset(parsed);
    return status;
}

void RyNumToByteFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    int32_t number;
    if (!context.EvalExprAsInt(m_argument.get(), kRyExecErrorNumToByte, number)) return;
    RyOwned<RyData> result;
    RyExecStrings::EvalNumToByte(context, number, result.out());
    if (context.HasError() || result == nullptr) return;
    RyExecValueSetWithValueRef(r_value, RyValueOf(result.take()));
}

RyParseStatus RyIsNumberFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kRyParseErrorIsNumber, parsed);
    m_argument.reset(parsed);
    return status;
}

void RyIsNumberFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> text;
    if (!context.EvalExprAsString(m_argument.get(), kRyExecErrorIsNumber, text.out())) return;
    bool result = false;
    RyExecLogic::EvalIsNumber(context, text, result);
    if (context.HasError()) return;
    r_value.flag = result;
    r_value.type = kRyExecValueTypeBool;
}
