// The execution contexts of the handler calls and "do" texts under way, innermost last, at
// most 100 deep: a call past that runs without being recorded. "do … in caller" and the
// debugger read it.
#pragma once

#include <cstdint>

class RyExecContext;

// Pushes the context for its own lifetime; one that found the stack full pops nothing. Inline:
// every handler call pushes one.
class RyExecContextPush
{
  public:
    explicit RyExecContextPush(RyExecContext &context) : m_pushed(s_count < kSize)
    {
        if (m_pushed) s_contexts[s_count++] = &context;
    }
    ~RyExecContextPush()
    {
        if (m_pushed) s_count--;
    }
    RyExecContextPush(const RyExecContextPush &) = delete;
    RyExecContextPush &operator=(const RyExecContextPush &) = delete;
    // Whether the stack had room for it.
    bool Pushed() const { return m_pushed; }

  private:
    static constexpr uint32_t kSize = 100;
    static RyExecContext *s_contexts[kSize];
    static uint32_t s_count;
    bool m_pushed;

    friend uint32_t RyExecContextStackDepth();
    friend RyExecContext *RyExecContextStackAt(uint32_t index);
};

uint32_t RyExecContextStackDepth();
// The entry at the index, 0 the outermost; null past the top.
RyExecContext *RyExecContextStackAt(uint32_t index);
