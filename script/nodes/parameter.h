// One argument of a handler or function call, in the chain a parameter list is read into. The
// record owns its expression and the value it is given when the call runs; a chain is freed by
// its holder, one record after another.
#pragma once

#include "script/exec_context.h"
#include "script/nodes/syntax_node.h"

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
    // Takes over the value's reference or payload.
    void SetExecValue(const RyExecValue &value);
    const RyExecValue &GetExecValue() const { return m_value; }
    // A bound container of a by-reference argument; not owned.
    RyContainer *GetContainer() const { return m_container; }
    void SetContainer(RyContainer *container) { m_container = container; }

    // The bound container's value, else the parameter's own value, else the empty string.
    void EvalExec(RyExecContext &context, RyExecValue &r_value);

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
