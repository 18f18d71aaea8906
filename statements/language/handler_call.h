// Calls of a script's own handlers: a statement whose first word is no command keyword calls
// the command handler of that name, and a word followed by "(" that is no built-in function
// calls the function handler. Both own their parameter chain; each argument that names a
// variable is passed as that variable's container, so a by-reference parameter can write
// through it, and every other argument as its value.
#pragma once

#include "exec/engine/argument_containers.h"
#include "objects/object/direct_call.h"
#include "script/node_parts.h"

class RyObjectHandler;

// What both call nodes hold: the name, the arguments, and the private handler of the running
// script looked up at the first call and kept.
class RyHandlerCall
{
  public:
    // Takes a reference of its own to the name.
    explicit RyHandlerCall(RyNameRef name);
    RyNameRef GetName() const { return m_name; }
    RyParameter *&Parameters() { return m_parameters.Slot(); }
    // Counts the arguments that are plain variable references; false past the 16 bits the
    // count is kept in.
    [[nodiscard]] bool CountVariableArguments();
    uint16_t GetVariableArgumentCount() const { return m_variable_arguments; }
    // Evaluates the arguments and calls the handler of that kind, leaving the call's status.
    void Invoke(RyExecContext &context, uint8_t kind, uint16_t line, uint16_t column);

  private:
    RyOwned<RyName> m_name;
    RyParameterChain m_parameters;
    RyArgumentContainers m_containers;
    RyObjectHandler *m_private_handler = nullptr;
    RyDirectCall m_direct;
    uint16_t m_variable_arguments = 0;
    bool m_looked_up = false;
};

class RyHandlerCallFunction : public RyExpression
{
  public:
    explicit RyHandlerCallFunction(RyNameRef name) : m_call(name) {}
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    // The value of "the result" after the function handler ran.
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyNameRef GetName() const { return m_call.GetName(); }

  private:
    RyHandlerCall m_call;
};

class RyHandlerCallStatement : public RyStatement
{
  public:
    explicit RyHandlerCallStatement(RyNameRef name) : m_call(name) {}
    // The arguments, separated by commas, up to the end of the statement.
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    // A handler that returned "for value" leaves its value in "it" and "the result" empty;
    // one that returned "for error" empties "it".
    void Exec(RyExecContext &context) override;
    RyNameRef GetName() const { return m_call.GetName(); }

  private:
    RyHandlerCall m_call;
};
