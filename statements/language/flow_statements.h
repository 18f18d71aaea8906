// The statements that steer a handler: "exit", "next repeat", "pass" and "throw". Each leaves
// a status that the handler runner or an enclosing loop turns into control flow.
#pragma once

#include "script/node_parts.h"

// "exit repeat" (3), "exit switch" (5), "exit" with the handler's name (4), "exit to top"
// (raises the engine's exit-to-top flag and leaves 1).
class RyExitStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExecStatus m_status = kRyExecStatusExitHandler;
};

// "next repeat": status 2.
class RyNextStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
};

// "pass" and the handler's name, optionally "to top": status 8 or 9.
class RyPassStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    bool to_top = false;
};

// "throw" and an expression: the text replaces the execution-error list (592 when the
// expression cannot become text).
class RyThrowStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_error;
};
