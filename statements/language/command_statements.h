// Core commands that read a value and hand it to one engine routine: "get", "set", "wait" and
// "assert".
#pragma once

#include <cstdint>

#include "script/node_parts.h"

class RyProperty;

// "get" and an expression: the value goes into "it".
class RyGetStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_value;
};

// "set" ["the"] property "to" expression.
class RySetStatement : public RyStatement
{
  public:
    RySetStatement();
    ~RySetStatement() override;
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    std::unique_ptr<RyProperty> m_property;
    RyExpressionSlot m_value;
    // The value when it is a literal, which holds it for as long as the statement lives: handed
    // to the property as it stands instead of a reference taken and dropped on every run.
    RyValueRef m_constant = nullptr;
};

// "wait" for a duration, until or while a condition holds, or for messages alone.
class RyWaitStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    enum : uint8_t
    {
        kFormDuration = 2,
        kFormUntil = 5,
        kFormWhile = 6,
    };
    RyParseStatus ParseUnit(RyTokenScanner &scanner);

    RyExpressionSlot m_expression;
    uint8_t m_form = kFormDuration;
    // The time-clause unit of a duration; ticks unless another is written.
    uint16_t m_unit = kTimeUnitTicks;
    bool m_with_messages = false;
};

// "assert" [form word] expression: 0 and "true" fail unless true, "false" unless false,
// "success" when the expression cannot be evaluated, "failure" when it can.
class RyAssertStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_expression;
    uint8_t m_form = 0;
};
