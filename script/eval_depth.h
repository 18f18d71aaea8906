// Operators evaluate their operands recursively, one level of the stack per level of the
// tree, and a long chain of operators in one expression builds a tree as deep as the chain.
// Each operator counts itself for as long as it evaluates; past the bound it fails with its
// own code instead of exhausting the stack.
#pragma once

#include <cstdint>

class RyEvalDepth
{
  public:
    // Far beyond real expressions, well within the stack.
    static constexpr uint32_t kMax = 2000;
    RyEvalDepth() { s_depth++; }
    ~RyEvalDepth() { s_depth--; }
    RyEvalDepth(const RyEvalDepth &) = delete;
    RyEvalDepth &operator=(const RyEvalDepth &) = delete;
    bool Exceeded() const { return s_depth > kMax; }

  private:
    static inline uint32_t s_depth = 0;
};
