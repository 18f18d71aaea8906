// Test-only nodes and the loan of a factory entry to them: for as long as a LentCreator lives,
// the factory makes the test's node for that id, and the real entry comes back afterwards.
#pragma once

#include <cstdint>

#include "script/syntax_node_factories.h"

template <typename Creator, uint32_t count> class LentCreator
{
  public:
    LentCreator(Creator (&table)[count], uint16_t id, Creator creator)
        : m_slot(table[id]), m_saved(table[id])
    {
        m_slot = creator;
    }
    ~LentCreator() { m_slot = m_saved; }
    LentCreator(const LentCreator &) = delete;
    LentCreator &operator=(const LentCreator &) = delete;

  private:
    Creator &m_slot;
    Creator m_saved;
};

// A function that reads "(" and up to seven parameters, owning what it read.
class ParameterFunction : public RyExpression
{
  public:
    ~ParameterFunction() override { DeleteParameters(m_parameters, m_count); }
    RyParseStatus Parse(RyTokenScanner &scanner, bool) override
    {
        return ParseParameters(scanner, m_parameters, m_count);
    }
    static RyExpression *Create() { return new ParameterFunction; }

  private:
    RyExpression *m_parameters[kMaxParameters] = {};
    uint32_t m_count = 0;
};

// A function whose parse fails without recording anything, as a wrong count does.
class SilentlyFailingFunction : public RyExpression
{
  public:
    RyParseStatus Parse(RyTokenScanner &, bool) override { return kRyParseStatusError; }
    static RyExpression *Create() { return new SilentlyFailingFunction; }
};
