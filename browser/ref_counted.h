// The base of every object the library hands out. Counts change atomically: a list built while
// a page's signal runs may be released by the code that built it and by the host, each on its
// own thread.
#pragma once

#include <atomic>
#include <cstdint>

class RyBrowserRefCounted
{
  public:
    RyBrowserRefCounted() = default;
    RyBrowserRefCounted(const RyBrowserRefCounted &) = delete;
    RyBrowserRefCounted &operator=(const RyBrowserRefCounted &) = delete;
    virtual ~RyBrowserRefCounted() = default;

    // Frees the object; an implementation that must close something native first overrides it.
    virtual void Destroy() { delete this; }

    void Retain() { m_references.fetch_add(1, std::memory_order_relaxed); }
    // Destroys the object when the count before the release was 1 or less.
    void Release()
    {
        if (m_references.fetch_sub(1, std::memory_order_acq_rel) <= 1) Destroy();
    }

  private:
    std::atomic<uint32_t> m_references{1};
};

// Holds one reference and lets go of it on every way out.
template <typename T> class RyBrowserHeld
{
  public:
    explicit RyBrowserHeld(T *object = nullptr) : m_object(object) {}
    RyBrowserHeld(const RyBrowserHeld &) = delete;
    RyBrowserHeld &operator=(const RyBrowserHeld &) = delete;
    ~RyBrowserHeld()
    {
        if (m_object != nullptr) m_object->Release();
    }
    T *Get() const { return m_object; }
    T *&Out() { return m_object; }
    T *Take()
    {
        T *object = m_object;
        m_object = nullptr;
        return object;
    }

  private:
    T *m_object;
};
