// The control structures: if, repeat in all its forms, switch and try, and break. Each owns
// its statement lists and parses them itself, line by line, up to its closing "end" line; at
// run time it hands its parts to one engine routine, which runs the lists.
#pragma once

#include "script/node_parts.h"
#include "script/variable_ref.h"

// How deeply structures may nest inside one another while a script is parsed: far beyond
// real scripts, well within the stack. A structure past it fails with its inner-statement
// code.
constexpr uint32_t kRyMaxBlockDepth = 256;

class RyIfStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_condition;
    RyStatementChain m_then;
    RyStatementChain m_else;
};

class RyRepeatStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

    // 2 count or for each, 3 forever, 5 until, 6 while, 7 with.
    uint16_t loop_form = 3;

  private:
    RyParseStatus ParseForm(RyTokenScanner &scanner);
    RyParseStatus ParseFor(RyTokenScanner &scanner);
    RyParseStatus ParseWith(RyTokenScanner &scanner);
    RyParseStatus ParseBody(RyTokenScanner &scanner);

    // The count, the condition, the for-each source or the end value.
    RyExpressionSlot m_main;
    RyExpressionSlot m_start;
    RyExpressionSlot m_step;
    std::unique_ptr<RyVariableRef> m_variable;
    double m_direction = 1.0;
    // An id of the for-each chunk words; 0 for a plain count.
    uint16_t m_chunk_type = 0;
    RyStatementChain m_body;
};

class RySwitchStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

    // The switch value, or none for "true".
    RyExpressionSlot condition;
    RyExpressionArray cases;
    // Each case's first statement, an index into the one chain of all cases' statements.
    RyNumberArray case_starts;
    RyStatementChain bodies;

  private:
    int32_t m_default_start = -1;
};

class RyTryStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyStatementChain m_try;
    RyStatementChain m_catch;
    RyStatementChain m_finally;
    std::unique_ptr<RyVariableRef> m_catch_variable;
};

// "break": leaves the switch (status 5).
class RyBreakStatement : public RyStatement
{
  public:
    void Exec(RyExecContext &context) override;
};

// The statement a body line starts with, not yet parsed: a literal-text output for a text
// token, the command's node for a command word, a handler call for any other word; null for
// a token that starts no statement or when memory runs out.
RyStatement *RyNewBodyStatement(RyTokenScanner &scanner, RyTokenClass token_class);
