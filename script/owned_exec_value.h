// The owning holder of an execution value. A slot that may carry a reference is released on
// every way out of a scope, so code that converts or evaluates into slots needs no
// hand-written release before each return: it fills the holder through out(), reads it through
// get(), and hands the value over with take() when the caller is to own it.
#pragma once

#include "script/exec_value.h"

class RyOwnedExecValue
{
  public:
    RyOwnedExecValue() : m_value(RyExecValueEmpty()) {}
    // Takes over what the slot holds.
    explicit RyOwnedExecValue(const RyExecValue &value) : m_value(value) {}
    RyOwnedExecValue(RyOwnedExecValue &&other) noexcept : m_value(other.take()) {}
    RyOwnedExecValue &operator=(RyOwnedExecValue &&other) noexcept
    {
        RyExecValueRelease(m_value);
        m_value = other.take();
        return *this;
    }
    RyOwnedExecValue(const RyOwnedExecValue &) = delete;
    RyOwnedExecValue &operator=(const RyOwnedExecValue &) = delete;
    ~RyOwnedExecValue() { RyExecValueRelease(m_value); }

    const RyExecValue &get() const { return m_value; }
    const RyExecValue *operator->() const { return &m_value; }

    // The slot an evaluation or conversion writes into; what was held before is released.
    RyExecValue &out()
    {
        RyExecValueRelease(m_value);
        return m_value;
    }
    // The slot as it stands, for a function that reads what it holds and may take it over (an
    // x_ parameter: the conversions leave the slot empty when they consume it).
    RyExecValue &slot() { return m_value; }
    // Gives up the value to the caller, who now owns it; the holder is left empty.
    [[nodiscard]] RyExecValue take()
    {
        RyExecValue value = m_value;
        m_value = RyExecValueEmpty();
        return value;
    }

  private:
    RyExecValue m_value;
};
