// Owning holders of blocks that are not values: memory buffers, and records that come with a
// destroy function of their own. Like RyOwned for values, a holder lets go of its block on every
// way out of a scope, so a function that makes several needs no hand-written free-on-failure
// tail: it fills holders through out(), and hands the results over with take() once all has
// gone well.
#pragma once

#include "foundation/values/memory.h"

// Holds one block that `Destroy` frees; Destroy takes null as nothing to do.
template <typename T, auto Destroy> class RyOwnedBlock
{
  public:
    RyOwnedBlock() = default;
    // Takes over a block the caller owns.
    explicit RyOwnedBlock(T *block) : m_block(block) {}
    RyOwnedBlock(RyOwnedBlock &&other) noexcept : m_block(other.take()) {}
    RyOwnedBlock &operator=(RyOwnedBlock &&other) noexcept
    {
        reset(other.take());
        return *this;
    }
    RyOwnedBlock(const RyOwnedBlock &) = delete;
    RyOwnedBlock &operator=(const RyOwnedBlock &) = delete;
    ~RyOwnedBlock() { Destroy(m_block); }

    T *get() const { return m_block; }
    operator T *() const { return m_block; }
    T *operator->() const { return m_block; }

    // The slot an out-parameter writes into; what was held before is freed.
    T *&out()
    {
        reset(nullptr);
        return m_block;
    }
    // Gives the block up to the caller, who now owns it.
    [[nodiscard]] T *take()
    {
        T *block = m_block;
        m_block = nullptr;
        return block;
    }
    // Frees what is held and takes over `block`.
    void reset(T *block = nullptr)
    {
        T *old = m_block;
        m_block = block;
        Destroy(old);
    }

  private:
    T *m_block = nullptr;
};

// A buffer from the RyMemory… functions (or from any function documented to hand out a block
// the caller frees with RyMemoryDeallocate).
template <typename T> using RyOwnedBuffer = RyOwnedBlock<T, RyMemoryDeallocate>;
