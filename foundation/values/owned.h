// The one owning holder of value references. It releases what it holds on every way out of a
// scope, so a function that makes several values needs no hand-written release-on-failure tail:
// it fills holders through out(), and hands the results over with take() once all has gone well.
#pragma once

#include "foundation/values/value.h"

template <typename T> class RyOwned
{
  public:
    RyOwned() = default;
    // Takes over one reference the caller already holds.
    explicit RyOwned(T *value) : m_value(value) {}
    RyOwned(RyOwned &&other) noexcept : m_value(other.take()) {}
    RyOwned &operator=(RyOwned &&other) noexcept
    {
        reset(other.take());
        return *this;
    }
    RyOwned(const RyOwned &) = delete;
    RyOwned &operator=(const RyOwned &) = delete;
    ~RyOwned() { RyValueRelease(m_value); }

    T *get() const { return m_value; }
    operator T *() const { return m_value; }
    T *operator->() const { return m_value; }

    // The slot an out-parameter writes into; what was held before is released.
    T *&out()
    {
        reset(nullptr);
        return m_value;
    }
    // Gives up the reference to the caller, who now owns it.
    [[nodiscard]] T *take()
    {
        T *value = m_value;
        m_value = nullptr;
        return value;
    }
    // Lets go of the reference without releasing it, once a function that takes references over
    // on success (the …AndRelease ones) has taken it.
    void forget() { m_value = nullptr; }
    // Releases what is held and takes over `value`'s reference.
    void reset(T *value = nullptr)
    {
        T *old = m_value;
        m_value = value;
        RyValueRelease(old);
    }

  private:
    T *m_value = nullptr;
};
