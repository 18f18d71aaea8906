// What a two-operand node learns once about its operands: whether each always reads as one
// number, and which. A parsed tree does not change, so the first evaluation asks and every
// later one reads the answer, instead of asking each operand again on every evaluation.
#pragma once

#include "script/syntax_node.h"

class RyConstantOperands
{
  public:
    // Asks the operands on the first call only; a missing operand is no constant.
    void Learn(const RyExpression *left, const RyExpression *right)
    {
        if (m_known) return;
        m_left = left != nullptr && left->GetConstantNumber(m_left_number);
        m_right = right != nullptr && right->GetConstantNumber(m_right_number);
        m_known = true;
    }
    // The side's constant, or null when it must be evaluated.
    const double *Left() const { return m_left ? &m_left_number : nullptr; }
    const double *Right() const { return m_right ? &m_right_number : nullptr; }

  private:
    double m_left_number = 0;
    double m_right_number = 0;
    bool m_known = false;
    bool m_left = false;
    bool m_right = false;
};
