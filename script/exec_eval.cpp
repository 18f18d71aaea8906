// Typed evaluation of operands: every statement and function evaluates its operands here, so
// the execution-error list reads as a chain from the innermost failure out to the operand
// that carried it. The debugger forms repeat their step while an attached debugger takes the
// failure.
#include "foundation/collections/array.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "script/exec_context.h"
#include "script/parameter.h"
#include "script/run_state.h"
#include "script/syntax_node.h"
#include "script/value_helpers.h"
#include "script/variable_ref.h"

namespace
{

// The node's result converted to the tag; false, with the code recorded, on failure.
bool EvalToTag(RyExecContext &context, RyExpression *expression, RyExecValueType tag, uint16_t code,
               RyExecValue &r_value)
{
    RyExecValue value = RyExecValueEmpty();
    expression->Eval(context, value);
    if (!context.HasError())
    {
        // A node that answered in the tag asked for (a comparison's flag) needs no conversion.
        if (value.type == tag)
        {
            r_value = value;
            return true;
        }
        context.ConvertExecValue(value.type, value, tag, r_value);
    }
    if (!context.HasError()) return true;
    // Whatever a node left in the slot of a failed step is dropped.
    RyExecValueRelease(value);
    context.Throw(code);
    return false;
}

template <typename T>
bool EvalRef(RyExecContext &context, RyExpression *expression, RyExecValueType tag, uint16_t code,
             T *&r_value)
{
    RyExecValue value;
    if (!EvalToTag(context, expression, tag, code, value)) return false;
    r_value = RyValueAs<T>(value.value);
    return true;
}

} // namespace

bool RyExecContext::EvalExprToExecValue(RyExpression *expression, uint16_t code,
                                        RyExecValue &r_value)
{
    RyExecValue value = RyExecValueEmpty();
    expression->Eval(*this, value);
    if (HasError())
    {
        RyExecValueRelease(value);
        Throw(code);
        return false;
    }
    r_value = value;
    return true;
}

bool RyExecContext::EvalExprAsValue(RyExpression *expression, uint16_t code, RyValueRef &r_value)
{
    return EvalRef(*this, expression, kRyExecValueTypeValueRef, code, r_value);
}

bool RyExecContext::EvalExprAsBooleanRef(RyExpression *expression, uint16_t code,
                                         RyBooleanRef &r_value)
{
    return EvalRef(*this, expression, kRyExecValueTypeBooleanRef, code, r_value);
}

bool RyExecContext::EvalExprAsString(RyExpression *expression, uint16_t code, RyStringRef &r_value)
{
    // Quoted text (a message sent, an object's name) is the text of its literal's name, taken
    // without the conversion the other values go through.
    if (RyNameRef constant = expression->GetConstantName())
    {
        r_value = RyValueRetain(RyNameGetString(constant));
        return true;
    }
    return EvalRef(*this, expression, kRyExecValueTypeStringRef, code, r_value);
}

bool RyExecContext::EvalExprAsMutableString(RyExpression *expression, uint16_t code,
                                            RyStringRef &r_value)
{
    RyStringRef text;
    if (!EvalExprAsString(expression, code, text)) return false;
    if (RyStringMutableCopyAndRelease(text, r_value)) return true;
    RyErrorReset();
    RyValueRelease(text);
    Throw(code);
    return false;
}

bool RyExecContext::EvalExprAsName(RyExpression *expression, uint16_t code, RyNameRef &r_value)
{
    return EvalRef(*this, expression, kRyExecValueTypeNameRef, code, r_value);
}

bool RyExecContext::EvalExprAsData(RyExpression *expression, uint16_t code, RyDataRef &r_value)
{
    return EvalRef(*this, expression, kRyExecValueTypeDataRef, code, r_value);
}

bool RyExecContext::EvalExprAsArray(RyExpression *expression, uint16_t code, RyArrayRef &r_value)
{
    return EvalRef(*this, expression, kRyExecValueTypeArrayRef, code, r_value);
}

bool RyExecContext::EvalExprAsNumber(RyExpression *expression, uint16_t code, RyNumberRef &r_value)
{
    return EvalRef(*this, expression, kRyExecValueTypeNumberRef, code, r_value);
}

#define RY_EVAL_INLINE(Form, Type, tag, member)                                                    \
    bool RyExecContext::EvalExprAs##Form(RyExpression *expression, uint16_t code, Type &r_value)   \
    {                                                                                              \
        RyExecValue value;                                                                         \
        if (!EvalToTag(*this, expression, tag, code, value)) return false;                         \
        r_value = value.member;                                                                    \
        return true;                                                                               \
    }

RY_EVAL_INLINE(UInt, uint32_t, kRyExecValueTypeUInt, uint_value)
RY_EVAL_INLINE(Int, int32_t, kRyExecValueTypeInt, int_value)
RY_EVAL_INLINE(Bool, bool, kRyExecValueTypeBool, flag)
RY_EVAL_INLINE(Double, double, kRyExecValueTypeDouble, number)
RY_EVAL_INLINE(Char, char, kRyExecValueTypeChar, character)
RY_EVAL_INLINE(Point, RyPoint, kRyExecValueTypePoint, point)
RY_EVAL_INLINE(Color, RyColor, kRyExecValueTypeColor, color)
RY_EVAL_INLINE(Rectangle, RyRectangle, kRyExecValueTypeRectangle, rectangle)

#undef RY_EVAL_INLINE

namespace
{

// Whether a result stands for no number at all: no value, or an empty one.
bool IsNothing(const RyExecValue &value)
{
    if (value.type == kRyExecValueTypeNone) return true;
    return RyExecValueIsValueRef(value.type) && RyValueIsEmpty(value.value);
}

// A number of the tag that no value or an empty one does not stand for.
bool EvalStrict(RyExecContext &context, RyExpression *expression, RyExecValueType tag,
                uint16_t code, RyExecValue &r_number)
{
    RyExecValue value;
    if (!context.EvalExprToExecValue(expression, code, value)) return false;
    if (IsNothing(value))
    {
        RyExecValueRelease(value);
        context.Throw(code);
        return false;
    }
    context.ConvertExecValue(value.type, value, tag, r_number);
    if (!context.HasError()) return true;
    context.Throw(code);
    return false;
}

} // namespace

bool RyExecContext::EvalExprAsStrictInt(RyExpression *expression, uint16_t code, int32_t &r_value)
{
    RyExecValue number;
    if (!EvalStrict(*this, expression, kRyExecValueTypeInt, code, number)) return false;
    r_value = number.int_value;
    return true;
}

bool RyExecContext::EvalExprAsStrictUInt(RyExpression *expression, uint16_t code, uint32_t &r_value)
{
    RyExecValue number;
    if (!EvalStrict(*this, expression, kRyExecValueTypeUInt, code, number)) return false;
    r_value = number.uint_value;
    return true;
}

bool RyExecContext::EvalExprAsLooseBool(RyExpression *expression, uint16_t code, bool &r_value)
{
    RyStringRef text;
    if (!EvalExprAsString(expression, code, text)) return false;
    r_value = RyStringIsEqualTo(text, kRyTrueString, kRyStringOptionCaseless);
    RyValueRelease(text);
    return true;
}

void RyExecContext::EvalExprAsArrayOrEmpty(RyExpression *expression, RyArrayRef &r_value)
{
    RyExecValue value = RyExecValueEmpty(), array = RyExecValueEmpty();
    expression->Eval(*this, value);
    if (!HasError()) ConvertExecValue(value.type, value, kRyExecValueTypeArrayRef, array);
    if (HasError())
    {
        RyExecValueRelease(value);
        m_status = kRyExecStatusNormal;
        r_value = RyValueRetain(kRyEmptyArray);
        return;
    }
    r_value = RyValueAs<RyArray>(array.value);
}

// One optional form: without an expression the default stands, made the caller's by `keep`
// where it is a value the caller releases; the nullable forms deliver null instead.
#define RY_EVAL_OPTIONAL(Form, Parameter, Type, keep)                                              \
    bool RyExecContext::EvalOptionalExprAs##Form(RyExpression *expression, Parameter fallback,     \
                                                 uint16_t code, Type &r_value)                     \
    {                                                                                              \
        if (expression != nullptr) return EvalExprAs##Form(expression, code, r_value);             \
        r_value = keep(fallback);                                                                  \
        return true;                                                                               \
    }
#define RY_EVAL_OPTIONAL_NULLABLE(Form, Type)                                                      \
    bool RyExecContext::EvalOptionalExprAsNullable##Form(RyExpression *expression, uint16_t code,  \
                                                         Type &r_value)                            \
    {                                                                                              \
        if (expression != nullptr) return EvalExprAs##Form(expression, code, r_value);             \
        r_value = nullptr;                                                                         \
        return true;                                                                               \
    }

RY_EVAL_OPTIONAL(Bool, bool, bool, )
RY_EVAL_OPTIONAL(Int, int32_t, int32_t, )
RY_EVAL_OPTIONAL(UInt, uint32_t, uint32_t, )
RY_EVAL_OPTIONAL(Double, double, double, )
RY_EVAL_OPTIONAL(Char, char, char, )
RY_EVAL_OPTIONAL(Point, const RyPoint &, RyPoint, )
RY_EVAL_OPTIONAL(Color, const RyColor &, RyColor, )
RY_EVAL_OPTIONAL(Rectangle, const RyRectangle &, RyRectangle, )
RY_EVAL_OPTIONAL(Value, RyValueRef, RyValueRef, RyValueRetain)
RY_EVAL_OPTIONAL(String, RyStringRef, RyStringRef, RyValueRetain)
RY_EVAL_OPTIONAL(BooleanRef, RyBooleanRef, RyBooleanRef, RyValueRetain)
RY_EVAL_OPTIONAL(Name, RyNameRef, RyNameRef, RyValueRetain)
RY_EVAL_OPTIONAL(Data, RyDataRef, RyDataRef, RyValueRetain)
RY_EVAL_OPTIONAL(Array, RyArrayRef, RyArrayRef, RyValueRetain)
RY_EVAL_OPTIONAL(Number, RyNumberRef, RyNumberRef, RyValueRetain)
RY_EVAL_OPTIONAL_NULLABLE(String, RyStringRef)
RY_EVAL_OPTIONAL_NULLABLE(Name, RyNameRef)
RY_EVAL_OPTIONAL_NULLABLE(Data, RyDataRef)
RY_EVAL_OPTIONAL_NULLABLE(Array, RyArrayRef)

#undef RY_EVAL_OPTIONAL
#undef RY_EVAL_OPTIONAL_NULLABLE

void RyExecContext::EvalOptionalExprAsNullableColor(RyExpression *expression,
                                                    const RyColor *fallback, uint16_t code,
                                                    RyColor &r_storage, const RyColor *&r_color)
{
    if (expression == nullptr)
    {
        r_color = fallback;
        return;
    }
    if (EvalExprAsColor(expression, code, r_storage))
    {
        r_color = &r_storage;
        return;
    }
    m_status = kRyExecStatusNormal;
    r_color = nullptr;
}

namespace
{

// Runs the step; while it fails and an attached debugger takes the failure, runs it again.
// A failure not taken records the code.
template <typename Step>
bool RetryUnderDebugger(RyExecContext &context, uint16_t line, uint16_t column, uint16_t code,
                        Step step)
{
    for (;;)
    {
        if (step() && !context.HasError()) return true;
        if (RyDebugIsActive() && RyTryDepth == 0 && !RyLockErrorDialogs &&
            RyDebugTraceError(context, line, column, code))
        {
            context.SetStatus(kRyExecStatusNormal);
            continue;
        }
        context.Throw(code);
        return false;
    }
}

// Evaluation with no code of its own: the caller's retry loop records one.
bool EvalQuietly(RyExecContext &context, RyExpression *expression, RyExecValueType tag,
                 RyExecValue &r_value)
{
    RyExecValue value = RyExecValueEmpty();
    expression->Eval(context, value);
    if (!context.HasError())
    {
        // A node that answered in the tag asked for (a comparison's flag) needs no conversion.
        if (value.type == tag)
        {
            r_value = value;
            return true;
        }
        context.ConvertExecValue(value.type, value, tag, r_value);
    }
    if (!context.HasError()) return true;
    RyExecValueRelease(value);
    return false;
}

} // namespace

bool RyExecContext::TryToEvaluateExpression(RyExpression *expression, uint16_t line,
                                            uint16_t column, uint16_t code, RyValueRef &r_value)
{
    return RetryUnderDebugger(
        *this, line, column, code,
        [&]
        {
            RyExecValue value;
            if (!EvalQuietly(*this, expression, kRyExecValueTypeValueRef, value)) return false;
            r_value = value.value;
            return true;
        });
}

bool RyExecContext::TryToEvaluateExpressionAsDouble(RyExpression *expression, uint16_t line,
                                                    uint16_t column, uint16_t code, double &r_value)
{
    return RetryUnderDebugger(
        *this, line, column, code,
        [&]
        {
            RyExecValue value;
            if (!EvalQuietly(*this, expression, kRyExecValueTypeDouble, value)) return false;
            r_value = value.number;
            return true;
        });
}

bool RyExecContext::TryToEvaluateExpressionAsLooseBool(RyExpression *expression, uint16_t line,
                                                       uint16_t column, uint16_t code,
                                                       bool &r_value)
{
    return RetryUnderDebugger(
        *this, line, column, code,
        [&]
        {
            RyExecValue value;
            if (!EvalQuietly(*this, expression, kRyExecValueTypeStringRef, value)) return false;
            r_value = RyStringIsEqualTo(RyValueAs<RyString>(value.value), kRyTrueString,
                                        kRyStringOptionCaseless);
            RyExecValueRelease(value);
            return true;
        });
}

bool RyExecContext::TryToEvaluateParameter(RyParameter *parameter, uint16_t line, uint16_t column,
                                           uint16_t code, RyExecValue &r_value)
{
    return RetryUnderDebugger(*this, line, column, code,
                              [&]
                              {
                                  RyExecValue value = RyExecValueEmpty();
                                  parameter->EvalExec(*this, value);
                                  if (HasError()) return false;
                                  r_value = value;
                                  return true;
                              });
}

bool RyExecContext::TryToSetVariable(RyVariableRef *variable, uint16_t line, uint16_t column,
                                     uint16_t code, const RyExecValue &value)
{
    return RetryUnderDebugger(*this, line, column, code,
                              [&]
                              {
                                  RyExecValue copy;
                                  if (!RyExecValueCopy(value, copy))
                                  {
                                      RyErrorReset();
                                      m_status = kRyExecStatusError;
                                      return false;
                                  }
                                  variable->SetExecValue(*this, copy, kRyStoreReplace);
                                  return !HasError();
                              });
}
