/*
 * Parses and evaluates the script functions that relate objects to each other or to points, and
 * those that query fonts. Each Parse stores its operands in the node's slots, and the matching
 * Eval later reads those slots, so a node must be parsed before it is evaluated. Eval turns the
 * operands into objects, points or strings, stopping at the first failure, then calls a
 * RyExecInterface routine. An answer is written to r_value, value and type tag together, only when
 * the context holds no error; otherwise r_value is left alone.
 */
#include "statements/functions/geometry_functions.h"

#include <new>

#include "exec/interface/interface.h"
#include "foundation/strings/strings.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/token_scanner.h"
#include "statements/language/statement_words.h"

namespace
{

// Records the code at the scanner's current position and hands back the error status, so a caller
// can report and leave in one return.
RyParseStatus Fail(RyTokenScanner &scanner, uint16_t code)
{
    RyParseErrors->AddFromScanner(code, scanner);
    return kRyParseStatusError;
}

// The next token when it is of the class; otherwise it is given back.
bool SkipClass(RyTokenScanner &scanner, RyTokenClass wanted)
{
    RyTokenClass token_class;
    // When the scanner gives no normal token, Backup is not called. Callers get the same false as
    // for a token of another class and report the missing piece either way.
    if (scanner.Next(token_class) != kRyParseStatusNormal) return false;
    if (token_class == wanted) return true;
    (void)scanner.Backup();
    return false;
}

RyParseStatus ParseReference(RyTokenScanner &scanner, RyChunkSlot &r_slot, uint16_t code)
{
    // The slot owns the chunk before it is parsed, so a failed parse leaves nothing for this
    // function to free. A failed allocation is reported with the same code as a bad reference.
    r_slot.reset(new (std::nothrow) RyChunk(false));
    if (r_slot == nullptr || r_slot->Parse(scanner, false) != kRyParseStatusNormal)
        return Fail(scanner, code);
    return kRyParseStatusNormal;
}

// The object the operand names, with the code recorded when it names none.
[[nodiscard]] bool Resolve(RyExecContext &context, RyChunk *chunk, uint16_t code,
                           RyObject *&r_object)
{
    // r_object is written only on success. Callers pass uninitialised pointers and must not read
    // them after a false.
    RyObjectPart found;
    if (!RyStatementResolveObject(context, chunk, code, found)) return false;
    r_object = found.object;
    return true;
}

// Sets the payload and the type tag together, since the tag decides how the value is read. Call it
// only once the context is known to hold no error.
void StoreBool(bool flag, RyExecValue &r_value)
{
    r_value.flag = flag;
    r_value.type = kRyExecValueTypeBool;
}

// The reference is passed on in r_value and not released here.
void StoreText(RyStringRef text, RyExecValue &r_value)
{
    r_value.value = RyValueOf(text);
    r_value.type = kRyExecValueTypeStringRef;
}

} // namespace

// Takes two references and an optional threshold. A missing parenthesis has its own code, while a
// bad operand or a missing first comma gives the intersect code.
RyParseStatus RyIntersectFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    if (!SkipClass(scanner, kRyCharClassOpenParenthesis))
        return Fail(scanner, kRyParseErrorNoOpenParenthesis);
    if (ParseReference(scanner, m_first, kRyParseErrorIntersect) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!SkipClass(scanner, kRyCharClassComma)) return Fail(scanner, kRyParseErrorIntersect);
    if (ParseReference(scanner, m_second, kRyParseErrorIntersect) != kRyParseStatusNormal)
        return kRyParseStatusError;
    // A second comma is what announces a threshold. In "(button 1, button 2)" the token read here
    // is ")", which SkipClass gives back so that the closing test below can read it again;
    // m_threshold then stays null.
    if (SkipClass(scanner, kRyCharClassComma))
    {
        RyExpression *threshold = nullptr;
        RyParseStatus status = scanner.ParseExpression(false, false, threshold);
        // The slot takes the expression before the status is tested, so it is owned on the failing
        // path too.
        m_threshold.reset(threshold);
        if (status != kRyParseStatusNormal) return Fail(scanner, kRyParseErrorIntersect);
    }
    if (!SkipClass(scanner, kRyCharClassCloseParenthesis))
        return Fail(scanner, kRyParseErrorNoCloseParenthesis);
    return kRyParseStatusNormal;
}

void RyIntersectFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyObject *first, *second;
    // The second object is not looked up when the first fails. Both use the same code, so the
    // error does not tell which operand was wrong.
    if (!Resolve(context, m_first.get(), kRyExecErrorIntersectObject, first) ||
        !Resolve(context, m_second.get(), kRyExecErrorIntersectObject, second))
        return;
    bool result = false;
    // A null threshold means the two-operand form, which has a routine of its own; no default
    // threshold is supplied here.
    if (m_threshold != nullptr)
    {
        RyOwned<RyString> threshold;
        if (!context.EvalExprAsString(m_threshold.get(), kRyExecErrorIntersectThreshold,
                                      threshold.out()))
            return;
        RyExecInterface::EvalIntersectWithThreshold(context, first, second, threshold, result);
    }
    else
        RyExecInterface::EvalIntersect(context, first, second, result);
    if (!context.HasError()) StoreBool(result, r_value);
}

RyParseStatus RyWithinFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    if (!SkipClass(scanner, kRyCharClassOpenParenthesis))
        return Fail(scanner, kRyParseErrorNoOpenParenthesis);
    if (ParseReference(scanner, m_object, kRyParseErrorWithinObject) != kRyParseStatusNormal)
        return kRyParseStatusError;
    // A missing comma is reported as a missing point, not as a bad object.
    if (!SkipClass(scanner, kRyCharClassComma)) return Fail(scanner, kRyParseErrorWithinPoint);
    RyExpression *point = nullptr;
    // The first flag is true here but false for the intersect threshold: the point is read as one
    // factor. With an unquoted "10,20" the factor ends after 10, and the comma left over fails the
    // parenthesis test below.
    RyParseStatus status = scanner.ParseExpression(true, false, point);
    m_point.reset(point);
    if (status != kRyParseStatusNormal) return Fail(scanner, kRyParseErrorWithinPoint);
    if (!SkipClass(scanner, kRyCharClassCloseParenthesis))
        return Fail(scanner, kRyParseErrorNoCloseParenthesis);
    return kRyParseStatusNormal;
}

void RyWithinFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyObject *object;
    RyPoint point;
    // The object is resolved before the point is evaluated, so when both are bad the object's
    // error is the one raised.
    if (!Resolve(context, m_object.get(), kRyExecErrorWithinObject, object) ||
        !context.EvalExprAsPoint(m_point.get(), kRyExecErrorWithinPoint, point))
        return;
    bool result = false;
    RyExecInterface::EvalWithin(context, object, point, result);
    if (!context.HasError()) StoreBool(result, r_value);
}

// Serves both the card and the screen form; the screen flag is not set here, only read by Eval.
RyParseStatus RyControlAtLocFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *point = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kRyParseErrorControlAtLoc, point);
    m_point.reset(point);
    return status;
}

void RyControlAtLocFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyPoint point;
    if (!context.EvalExprAsPoint(m_point.get(), kRyExecErrorControlAtLocPoint, point)) return;
    RyStringRef control = nullptr;
    if (screen)
        RyExecInterface::EvalControlAtScreenLoc(context, point, control);
    else
        RyExecInterface::EvalControlAtLoc(context, point, control);
    // A null control without an error means there is nothing to store, and r_value keeps what the
    // caller gave it.
    if (!context.HasError() && control != nullptr) StoreText(control, r_value);
}

RyParseStatus RyFontNamesFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    // The "the" form has no argument, so m_type stays null and Eval falls back to its default.
    if (the_form) return kRyParseStatusNormal;
    RyExpression *type = nullptr;
    // Zero parameters are accepted as well as one; type then remains null, as in the "the" form.
    if (ParseParamsInRange(scanner, 0, 1, &type) != kRyParseStatusNormal)
        return Fail(scanner, kRyParseErrorFontNames);
    m_type.reset(type);
    return kRyParseStatusNormal;
}

void RyFontNamesFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> type;
    // An omitted type is replaced by kRyEmptyString, so the routine below receives a string in
    // both forms.
    if (!context.EvalOptionalExprAsString(m_type.get(), kRyEmptyString, kRyExecErrorFontNamesType,
                                          type.out()))
        return;
    RyStringRef names = nullptr;
    RyExecInterface::EvalFontNames(context, type, names);
    if (!context.HasError() && names != nullptr) StoreText(names, r_value);
}

RyParseStatus RyFontSizesFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *font = nullptr;
    // ParseOneArgument is given the code, so its status is returned without a call to Fail.
    RyParseStatus status = ParseOneArgument(scanner, the_form, kRyParseErrorFontSizes, font);
    m_font.reset(font);
    return status;
}

void RyFontSizesFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> font;
    if (!context.EvalExprAsString(m_font.get(), kRyExecErrorFontSizesFont, font.out())) return;
    RyStringRef sizes = nullptr;
    RyExecInterface::EvalFontSizes(context, font, sizes);
    if (!context.HasError() && sizes != nullptr) StoreText(sizes, r_value);
}

// The form flag is ignored: font and size are both required, however the function was written.
RyParseStatus RyFontStylesFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    RyExpression *font = nullptr, *size = nullptr;
    if (ParseTwoParams(scanner, font, size) != kRyParseStatusNormal)
        return Fail(scanner, kRyParseErrorFontStyles);
    m_font.reset(font);
    m_size.reset(size);
    return kRyParseStatusNormal;
}

void RyFontStylesFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> font, size_text;
    // The size is evaluated here as text only to detect an empty one; the number comes from a
    // second evaluation below. An expression with side effects therefore runs them twice.
    if (!context.EvalExprAsString(m_font.get(), kRyExecErrorFontStylesFont, font.out()) ||
        !context.EvalExprAsString(m_size.get(), kRyExecErrorFontStylesSize, size_text.out()))
        return;
    // An empty size is refused, though an empty text would read as 0 elsewhere.
    uint32_t size;
    if (RyStringIsEmpty(size_text) ||
        !context.EvalExprAsUInt(m_size.get(), kRyExecErrorFontStylesSize, size))
    {
        // An empty size stops the condition before the conversion runs, so no error exists yet and
        // one is thrown here. A failed conversion that raised its own error keeps it.
        if (!context.HasError()) context.Throw(kRyExecErrorFontStylesSize);
        return;
    }
    RyStringRef styles = nullptr;
    RyExecInterface::EvalFontStyles(context, font, int32_t(size), styles);
    if (!context.HasError() && styles != nullptr) StoreText(styles, r_value);
}

RyParseStatus RyFontLanguageFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *font = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kRyParseErrorFontLanguage, font);
    m_font.reset(font);
    return status;
}

void RyFontLanguageFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> font;
    if (!context.EvalExprAsString(m_font.get(), kRyExecErrorFontLanguageFont, font.out())) return;
    // The language comes back as a name, not a string, so StoreText cannot be used: the value
    // needs the name tag.
    RyNameRef language = nullptr;
    RyExecInterface::EvalFontLanguage(context, font, language);
    if (context.HasError() || language == nullptr) return;
    r_value.value = RyValueOf(language);
    r_value.type = kRyExecValueTypeNameRef;
}
