// The owned parts of syntax nodes, each a holder that frees what it holds when the node is
// destroyed: single nodes, counted arrays of expressions, statement chains, parameter chains,
// arrays of plain numbers, nested statements and retained values. A node kind declares its
// parts as members and needs no destructor of its own, so each kind owns exactly what it
// declares and empty parts cost nothing to free. The chunk parts are the chunk node's, in
// statements/chunks/chunk.h.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/values/owned.h"
#include "script/parameter.h"
#include "script/syntax_node.h"

using RyExpressionSlot = std::unique_ptr<RyExpression>;
using RyStatementSlot = std::unique_ptr<RyStatement>;
using RyValueSlot = RyOwned<RyValue>;

// A counted array of owned expressions; empty elements are skipped when it is freed.
class RyExpressionArray
{
  public:
    RyExpressionArray() = default;
    RyExpressionArray(const RyExpressionArray &) = delete;
    RyExpressionArray &operator=(const RyExpressionArray &) = delete;
    ~RyExpressionArray() { Clear(); }

    // Appends an expression the array then owns; false, leaving it with the caller, when
    // the array cannot grow.
    [[nodiscard]] bool Append(RyExpression *expression);
    void Clear();
    uint16_t GetCount() const { return m_count; }
    RyExpression *Get(uint16_t index) const { return m_items[index]; }
    RyExpression *const *GetItems() const { return m_items; }

  private:
    RyExpression **m_items = nullptr;
    uint16_t m_count = 0;
};

// A counted array of 16-bit numbers, freed without looking at them.
class RyNumberArray
{
  public:
    RyNumberArray() = default;
    RyNumberArray(const RyNumberArray &) = delete;
    RyNumberArray &operator=(const RyNumberArray &) = delete;
    ~RyNumberArray() { delete[] m_items; }

    [[nodiscard]] bool Append(uint16_t number);
    uint16_t GetCount() const { return m_count; }
    uint16_t Get(uint16_t index) const { return m_items[index]; }
    const uint16_t *GetItems() const { return m_items; }

  private:
    uint16_t *m_items = nullptr;
    uint16_t m_count = 0;
};

// A chain of statements linked through their next links.
class RyStatementChain
{
  public:
    RyStatementChain() = default;
    RyStatementChain(const RyStatementChain &) = delete;
    RyStatementChain &operator=(const RyStatementChain &) = delete;
    ~RyStatementChain() { RyStatement::DeleteList(m_first); }

    RyStatement *GetFirst() const { return m_first; }
    // Appends a statement the chain then owns.
    void Append(RyStatement *statement);

  private:
    RyStatement *m_first = nullptr;
    RyStatement *m_last = nullptr;
};

// A chain of parameters as a parameter list reads it.
class RyParameterChain
{
  public:
    RyParameterChain() = default;
    RyParameterChain(const RyParameterChain &) = delete;
    RyParameterChain &operator=(const RyParameterChain &) = delete;
    ~RyParameterChain() { RyParameter::DeleteChain(m_first); }

    RyParameter *&Slot() { return m_first; }
    RyParameter *GetFirst() const { return m_first; }

  private:
    RyParameter *m_first = nullptr;
};

// The effect arguments of a visual effect: each a name kept as plain text and its value.
class RyEffectArgumentList
{
  public:
    RyEffectArgumentList() = default;
    RyEffectArgumentList(const RyEffectArgumentList &) = delete;
    RyEffectArgumentList &operator=(const RyEffectArgumentList &) = delete;
    ~RyEffectArgumentList();

    // Appends a copy of the name and takes the value expression; false, leaving the value
    // with the caller, when the record cannot be made.
    [[nodiscard]] bool Append(const char16_t *name, uint32_t length, RyExpression *value);
    uint32_t GetCount() const;

  private:
    struct Argument
    {
        std::unique_ptr<char16_t[]> name;
        RyExpressionSlot value;
        Argument *next;
    };
    Argument *m_first = nullptr;
};
