// One argument of a handler or function call, in the chain a parameter list is read into. The
// record owns its expression and the value it is given when the call runs; a chain is freed by
// its holder, one record after another.
#pragma once

#include <memory>

#include "foundation/values/owned.h"
#include "script/exec_context.h"
#include "script/syntax_node.h"

class RyParameter
{
  public:
    RyParameter() = default;
    RyParameter(const RyParameter &) = delete;
    RyParameter &operator=(const RyParameter &) = delete;
    ~RyParameter();

    // Records the position and parses one expression, commas not joining; a failure records
    // 265 at the parameter's position and leaves what was parsed with the record.
    RyParseStatus Parse(RyTokenScanner &scanner);

    uint16_t GetLine() const { return m_line; }
    uint16_t GetColumn() const { return m_column; }
    RyExpression *GetExpression() const { return m_expression; }
    RyParameter *GetNext() const { return m_next; }
    void SetNext(RyParameter *next) { m_next = next; }
    // Takes over the value's reference or payload. Inline, as is Clear: every argument of a
    // call is set and cleared once per call.
    void SetExecValue(const RyExecValue &value)
    {
        RyExecValueRelease(m_value);
        m_value = value;
    }
    const RyExecValue &GetExecValue() const { return m_value; }
    // The setters of callers that build argument lists: each replaces the parameter's own
    // value. The value forms answer false, with an error pending, when no copy can be made.
    [[nodiscard]] bool SetExecValueCopy(const RyExecValue &value);
    // Takes over the reference.
    void SetValueRef(RyValueRef value);
    [[nodiscard]] bool SetValue(RyValueRef value);
    void SetNumber(double number);
    void SetRectangle(const RyRectangle &rectangle);
    // Back to no value and no container.
    void Clear()
    {
        RyExecValueRelease(m_value);
        m_container = nullptr;
    }
    // The own value as a value, a typed one boxed in place first; null when it cannot be.
    RyValueRef GetValueRef();
    // A bound container of a by-reference argument; not owned.
    RyContainer *GetContainer() const { return m_container; }
    void SetContainer(RyContainer *container) { m_container = container; }

    // The bound container's value, else the parameter's own value, else the empty string.
    void EvalExec(RyExecContext &context, RyExecValue &r_value);
    // The same as one value the caller then owns; a failure sets the status to error.
    void Eval(RyExecContext &context, RyValueRef &r_value);
    // For callers that evaluate the arguments themselves: what the expression designates, and
    // its value (failing with 380); without an expression the empty string.
    bool EvalContainer(RyExecContext &context, RyContainer &r_container);
    [[nodiscard]] bool EvalArgument(RyExecContext &context, RyValueRef &r_value);
    [[nodiscard]] bool EvalAsString(RyExecContext &context, RyStringRef &r_value);

    // Frees every record of a chain and leaves the slot empty.
    static void DeleteChain(RyParameter *&x_first);

  private:
    uint16_t m_line = 0;
    uint16_t m_column = 0;
    RyExpression *m_expression = nullptr;
    RyParameter *m_next = nullptr;
    RyContainer *m_container = nullptr;
    RyExecValue m_value = RyExecValueEmpty();
};

// How many parameters of a chain have an expression that designates a variable.
uint32_t RyParameterCountVariables(const RyParameter *first);

// The values of a chain of parameters, each evaluated as an argument and held here, in the
// array a routine of any number of operands takes.
class RyParameterValues
{
  public:
    // False with `code` recorded when a parameter does not evaluate, and with the status error
    // when memory runs out.
    [[nodiscard]] bool Eval(RyExecContext &context, RyParameter *first, uint16_t code);
    RyValueRef *Get() const { return m_values.get(); }
    uint32_t GetCount() const { return m_count; }

  private:
    std::unique_ptr<RyOwned<RyValue>[]> m_held;
    std::unique_ptr<RyValueRef[]> m_values;
    uint32_t m_count = 0;
};
