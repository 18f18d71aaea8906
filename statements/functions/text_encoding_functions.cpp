// The text-encoding functions: named encodings, and UTF-16 with or without a language. The
// encoding name or the language is an optional second argument; the language is evaluated
// before the value it applies to.
#include "exec/text/filters.h"
#include "exec/text/text_encodings.h"
#include "script/diagnostic_list.h"
#include "statements/functions/encoding_functions.h"

namespace
{

// The two UTF-16 functions share one parse code, while at run time each operand of each function
// has its own, so an error tells which argument failed.
enum : uint16_t
{
    kParseErrorUniCoding = 432,
    kParseErrorTextDecode = 542,
    kParseErrorTextEncode = 543,

    kExecErrorUniDecodeLanguage = 608,
    kExecErrorUniDecodeBytes = 609,
    kExecErrorUniEncodeLanguage = 610,
    kExecErrorUniEncodeValue = 611,
    kExecErrorTextDecodeBytes = 832,
    kExecErrorTextDecodeName = 833,
    kExecErrorTextEncodeText = 835,
    kExecErrorTextEncodeName = 836,
};

// Records the function's own code from the scanner's position for a failed parse, and turns any
// abnormal status into kRyParseStatusError. A normal status passes through and nothing is
// recorded.
RyParseStatus WithCode(RyParseStatus status, uint16_t code, RyTokenScanner &scanner)
{
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(code, scanner);
    return kRyParseStatusError;
}

// The encoding name, "native" when none was written.
bool EvalEncodingName(RyExecContext &context, RyExpression *expression, uint16_t code,
                      RyStringRef &r_name)
{
    // A null expression means that the argument was not written. Failing to create the default
    // name records no code: only the error status is set.
    if (expression != nullptr) return context.EvalExprAsString(expression, code, r_name);
    if (RyStringCreateWithCString("native", r_name)) return true;
    context.SetStatus(kRyExecStatusError);
    return false;
}

// The empty language is the plain form, between text and UTF-16.
bool IsNoLanguage(RyNameRef language)
{
    return RyNameIsEmpty(language);
}

} // namespace

// Reads the text and an optional encoding name. Both slots are filled before the status is
// checked, so the node holds whatever a failed parse had already built. With one argument written,
// encoding stays null.
RyParseStatus RyTextEncodeFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *first = nullptr, *second = nullptr;
    RyParseStatus status = ParseOneOrTwoParams(scanner, the_form, first, second);
    text.reset(first);
    encoding.reset(second);
    return WithCode(status, kParseErrorTextEncode, scanner);
}

void RyTextEncodeFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> source, name;
    // The || stops at the first failure: the name is not evaluated when the text fails, and
    // r_value is left unwritten.
    if (!context.EvalExprAsString(text.get(), kExecErrorTextEncodeText, source.out()) ||
        !EvalEncodingName(context, encoding.get(), kExecErrorTextEncodeName, name.out()))
        return;
    RyDataRef bytes = nullptr;
    RyExecStrings::EvalTextEncode(context, name, source, bytes);
    // A null result is dropped as well as an error, so r_value is never marked as data over a null
    // pointer.
    if (context.HasError() || bytes == nullptr) return;
    r_value.value = RyValueOf(bytes);
    r_value.type = kRyExecValueTypeDataRef;
}

RyParseStatus RyTextDecodeFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *first = nullptr, *second = nullptr;
    RyParseStatus status = ParseOneOrTwoParams(scanner, the_form, first, second);
    bytes.reset(first);
    encoding.reset(second);
    return WithCode(status, kParseErrorTextDecode, scanner);
}

// Mirrors the encoder with the types swapped: data goes in and a string comes out, while a missing
// name falls back to "native" in the same way.
void RyTextDecodeFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyData> source;
    RyOwned<RyString> name;
    if (!context.EvalExprAsData(bytes.get(), kExecErrorTextDecodeBytes, source.out()) ||
        !EvalEncodingName(context, encoding.get(), kExecErrorTextDecodeName, name.out()))
        return;
    RyStringRef decoded = nullptr;
    RyExecStrings::EvalTextDecode(context, name, source, decoded);
    if (context.HasError() || decoded == nullptr) return;
    r_value.value = RyValueOf(decoded);
    r_value.type = kRyExecValueTypeStringRef;
}

RyParseStatus RyUniEncodeFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *first = nullptr, *second = nullptr;
    RyParseStatus status = ParseOneOrTwoParams(scanner, the_form, first, second);
    value.reset(first);
    language.reset(second);
    return WithCode(status, kParseErrorUniCoding, scanner);
}

void RyUniEncodeFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    // An omitted language becomes kRyEmptyName, so leaving it out and writing an empty one take
    // the same path below.
    RyOwned<RyName> chosen;
    if (!context.EvalOptionalExprAsName(language.get(), kRyEmptyName, kExecErrorUniEncodeLanguage,
                                        chosen.out()))
        return;
    // The operand is fetched as a plain value because its conversion depends on the language: with
    // one it has to become data, without one a string. The result is data either way.
    RyOwned<RyValue> operand;
    if (!context.EvalExprAsValue(value.get(), kExecErrorUniEncodeValue, operand.out())) return;
    if (!IsNoLanguage(chosen))
    {
        RyOwned<RyData> source;
        if (!context.ConvertToData(operand, source.out()))
        {
            // A value that evaluates but cannot become data reports the same code as one that
            // fails to evaluate.
            context.Throw(kExecErrorUniEncodeValue);
            return;
        }
        RyDataRef units = nullptr;
        RyExecFilters::EvalUniEncodeFromLanguage(context, source, chosen, units);
        if (context.HasError() || units == nullptr) return;
        r_value.value = RyValueOf(units);
        r_value.type = kRyExecValueTypeDataRef;
        return;
    }
    RyOwned<RyString> text;
    if (!context.ConvertToString(operand, text.out()))
    {
        context.Throw(kExecErrorUniEncodeValue);
        return;
    }
    RyDataRef bytes = nullptr;
    RyExecFilters::EvalUniEncode(context, text, bytes);
    if (context.HasError() || bytes == nullptr) return;
    r_value.value = RyValueOf(bytes);
    r_value.type = kRyExecValueTypeDataRef;
}

RyParseStatus RyUniDecodeFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *first = nullptr, *second = nullptr;
    RyParseStatus status = ParseOneOrTwoParams(scanner, the_form, first, second);
    bytes.reset(first);
    language.reset(second);
    return WithCode(status, kParseErrorUniCoding, scanner);
}

void RyUniDecodeFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyName> chosen;
    if (!context.EvalOptionalExprAsName(language.get(), kRyEmptyName, kExecErrorUniDecodeLanguage,
                                        chosen.out()))
        return;
    RyOwned<RyData> source;
    // Unlike in the encoder, the operand is data on both paths, so it is converted at once, before
    // the language is tested.
    if (!context.EvalExprAsData(bytes.get(), kExecErrorUniDecodeBytes, source.out())) return;
    // Here the language decides the type of the result: data when one is named, a string when
    // there is none.
    if (!IsNoLanguage(chosen))
    {
        RyDataRef converted = nullptr;
        RyExecFilters::EvalUniDecodeToLanguage(context, source, chosen, converted);
        if (context.HasError() || converted == nullptr) return;
        r_value.value = RyValueOf(converted);
        r_value.type = kRyExecValueTypeDataRef;
        return;
    }
    RyStringRef text = nullptr;
    RyExecFilters::EvalUniDecode(context, source, text);
    if (context.HasError() || text == nullptr) return;
    r_value.value = RyValueOf(text);
    r_value.type = kRyExecValueTypeStringRef;
}
