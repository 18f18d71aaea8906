// Calls of a script's own handlers: a statement whose first word is no command keyword calls
// the command handler of that name, and a word followed by "(" that is no built-in function
// calls the function handler. Both own their parameter chain; each argument that names a
// variable is passed as that variable's container, so a by-reference parameter can write
// through it, and every other argument as its value.
#pragma once

#include "script/nodes/node_parts.h"

// Evaluates the arguments of a call, sends it to the running object and answers the handler's
// status; not handled when there is no object.
RyExecStatus RyCallHandler(RyExecContext &context, uint8_t kind, RyNameRef name,
                           RyParameter *first_argument);

class RyHandlerCallFunction : public RyExpression
{
  public:
    // Takes a reference of its own to the name.
    explicit RyHandlerCallFunction(RyNameRef name);
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    // The value of "the result" after the function handler ran.
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyNameRef GetName() const { return m_name; }

  private:
    RyOwned<RyName> m_name;
    RyParameterChain m_parameters;
};

class RyCommandCall : public RyStatement
{
  public:
    // Takes a reference of its own to the name.
    explicit RyCommandCall(RyNameRef name);
    // The arguments, separated by commas, up to the end of the statement.
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    RyNameRef GetName() const { return m_name; }

  private:
    RyOwned<RyName> m_name;
    RyParameterChain m_parameters;
};
